#include "game/enemies/cut_piece.h"

#include <utility>
#include <vector>

#include "game/app/game_random.h"
#include "game/app/world_context.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/parted_cut_record.h"

namespace vosk {

namespace {

CutPart::Rules partedRules() {
    CutPart::Rules r;
    r.finishTime = 2.0f;
    r.fadeSplit = 0.5f;
    r.slashableEntering = false;
    // As the crew piece: the slash meets the piece where it is drawn.
    r.mirrorSlash = true;
    r.velocityFirst = true;
    // Slow motion does not shorten its entrance.
    r.rollBase = 900;
    r.rollSpread = 201;
    r.rollAngle = 1.7951958020513104;
    return r;
}

}  // namespace

CutPiece::CutPiece(ActorManager* manager, ActorPlace* map, const PartedCutRecord& record)
    : CutPart(manager, map, partedRules()) {
    std::vector<CutLayer> layers;
    layers.push_back(
        cutLayer(record.layerPointsC, record.imageC, record.layerOffsetC, record.hasLayerC));
    layers.push_back(
        cutLayer(record.layerPointsB, record.imageB, record.layerOffsetB, record.hasLayerB));
    layers.push_back(
        cutLayer(record.layerPointsA, record.imageA, record.layerOffsetA, record.hasLayerA));
    buildPiece(record, std::move(layers));
}

void CutPiece::handOver(const CutPartSide& side) {
    const CutLayer& c = layers_[kLayerC];
    const CutLayer& b = layers_[kLayerB];
    const CutLayer& a = layers_[kLayerA];
    PartedCutRecord record;
    fillRecord(record, side);
    record.layerOffsetC = c.paintPosition;
    record.layerOffsetA = a.paintPosition;
    record.layerOffsetB = b.paintPosition;
    record.layerPointsC = side.layerPoints[kLayerC];
    record.layerPointsA = side.layerPoints[kLayerA];
    record.layerPointsB = side.layerPoints[kLayerB];
    record.imageC = c.image;
    record.imageA = a.image;
    record.imageB = b.image;
    record.hasLayerC = side.layerPresent[kLayerC];
    record.hasLayerA = side.layerPresent[kLayerA];
    record.hasLayerB = side.layerPresent[kLayerB];
    // A full pool leaves this piece out.
    actorManager_->spawnCutPiece(record);
}

}  // namespace vosk

#include "game/enemies/crew_cut_piece.h"

#include <utility>
#include <vector>

#include "game/app/game_random.h"
#include "game/app/world_context.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/crew_cut_record.h"

namespace vosk {

namespace {

CutPart::Rules crewRules() {
    CutPart::Rules r;
    r.finishTime = 1.0f;
    r.fadeSplit = 0.5f;
    r.slashableEntering = true;
    r.mirrorSlash = true;
    r.rollBase = 980;
    r.rollSpread = 41;
    r.rollAngle = 2.0943951023931953;
    r.quickInSlowMotion = true;
    return r;
}

}  // namespace

CrewCutPiece::CrewCutPiece(ActorManager* manager, ActorPlace* map, const CrewCutRecord& record)
    : CutPart(manager, map, crewRules()) {
    std::vector<CutLayer> layers;
    layers.push_back(
        cutLayer(record.backPoints, record.backImage, record.backOffset, record.hasBack));
    layers.push_back(
        cutLayer(record.frontPoints, record.frontImage, record.frontOffset, record.hasFront));
    buildPiece(record, std::move(layers));
}

void CrewCutPiece::handOver(const CutPartSide& side) {
    const CutLayer& back = layers_[kBackLayer];
    const CutLayer& front = layers_[kFrontLayer];
    CrewCutRecord record;
    fillRecord(record, side);
    record.frontOffset = front.paintPosition;
    record.backOffset = back.paintPosition;
    record.frontPoints = side.layerPoints[kFrontLayer];
    record.backPoints = side.layerPoints[kBackLayer];
    record.frontImage = front.image;
    record.backImage = back.image;
    record.hasFront = side.layerPresent[kFrontLayer];
    record.hasBack = side.layerPresent[kBackLayer];
    // A full pool leaves this piece out.
    actorManager_->spawnCrewCutPiece(record);
}

}  // namespace vosk

#include "game/enemies/crew_cut_piece.h"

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
    return r;
}

}  // namespace

CrewCutPiece::CrewCutPiece(ActorManager* manager, ActorPlace* map, const CrewCutRecord& record)
    : CutPart(manager, map, crewRules()) {
    enterTime_ = record.generation == 0 ? 0.5f : 0.1f;
    rollLimit_ =
        static_cast<float>((980 + context().random().next() % 41) * 0.001 * 2.0943951023931953);
    if (manager && manager->isSlowMotion())
        enterTime_ = 0.001f;
    CutPartStart start = startOfRecord(record);
    start.layers.push_back(
        cutLayer(record.backPoints, record.backImage, record.backOffset, record.hasBack));
    start.layers.push_back(
        cutLayer(record.frontPoints, record.frontImage, record.frontOffset, record.hasFront));
    const auto throwSpeed = static_cast<float>(12 + context().random().next() % 4);
    build(std::move(start), throwSpeed);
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

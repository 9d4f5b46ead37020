#include "game/enemies/cut_piece.h"

#include "game/enemies/actor_manager.h"

namespace vosk {

namespace {

using Parted = LayeredCutPiece<PartedCutRecord>;

const Parted::Family& partedFamily() {
    static const Parted::Family family = [] {
        Parted::Family f;
        // Slashable once it flies; slow motion does not shorten its entrance. Half of its fade
        // is to the death colour, as the rules have it.
        f.rules = Parted::rolling(900, 201, 1.7951958020513104);
        f.rules.finishTime = 2.0f;
        // As the crew piece: the slash meets the piece where it is drawn.
        f.rules.mirrorSlash = true;
        f.rules.velocityFirst = true;
        f.layers = {
            {&PartedCutRecord::layerOffsetC, &PartedCutRecord::layerPointsC,
             &PartedCutRecord::imageC, &PartedCutRecord::hasLayerC},
            {&PartedCutRecord::layerOffsetB, &PartedCutRecord::layerPointsB,
             &PartedCutRecord::imageB, &PartedCutRecord::hasLayerB},
            {&PartedCutRecord::layerOffsetA, &PartedCutRecord::layerPointsA,
             &PartedCutRecord::imageA, &PartedCutRecord::hasLayerA},
        };
        f.spawn = [](ActorManager& pool, const PartedCutRecord& r) {
            return pool.spawnCutPiece(r);
        };
        return f;
    }();
    return family;
}

}  // namespace

CutPiece::CutPiece(ActorManager* manager, ActorPlace* map, const PartedCutRecord& record)
    : LayeredCutPiece(manager, map, record, partedFamily()) {}

}  // namespace vosk

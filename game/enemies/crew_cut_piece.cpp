#include "game/enemies/crew_cut_piece.h"

#include "game/enemies/actor_manager.h"

namespace vosk {

namespace {

using Crew = LayeredCutPiece<CrewCutRecord>;

const Crew::Family& crewFamily() {
    static const Crew::Family family = [] {
        Crew::Family f;
        // Up to a third of a turn; it fades in the rules' 1 s, half of it to the death colour.
        f.rules = Crew::rolling(980, 41, 2.0943951023931953);
        f.rules.slashableEntering = true;
        f.rules.mirrorSlash = true;
        f.rules.quickInSlowMotion = true;
        f.layers = {
            {&CrewCutRecord::backOffset, &CrewCutRecord::backPoints, &CrewCutRecord::backImage,
             &CrewCutRecord::hasBack},
            {&CrewCutRecord::frontOffset, &CrewCutRecord::frontPoints, &CrewCutRecord::frontImage,
             &CrewCutRecord::hasFront},
        };
        f.spawn = [](ActorManager& pool, const CrewCutRecord& r) {
            return pool.spawnCrewCutPiece(r);
        };
        return f;
    }();
    return family;
}

}  // namespace

CrewCutPiece::CrewCutPiece(ActorManager* manager, ActorPlace* map, const CrewCutRecord& record)
    : LayeredCutPiece(manager, map, record, crewFamily()) {}

}  // namespace vosk

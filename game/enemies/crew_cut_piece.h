#pragma once

#include "game/enemies/crew_cut_record.h"
#include "game/enemies/layered_cut_piece.h"

namespace vosk {

// Built once, in the layered piece's own file.
extern template class LayeredCutPiece<CrewCutRecord>;

// The cut part of the crew kinds: its share of the back and the front layer, the front on
// top. It enters for 0.5 s (a piece of a piece 0.1 s, any piece made in slow motion 0.001 s),
// can be slashed already while it stands, and fades in 1 s.
class CrewCutPiece : public LayeredCutPiece<CrewCutRecord> {
  public:
    static constexpr int kBackLayer = 0;
    static constexpr int kFrontLayer = 1;

    CrewCutPiece(ActorManager* manager, ActorPlace* map, const CrewCutRecord& record);

    bool hasFront() const { return layers_[kFrontLayer].present; }
    bool hasBack() const { return layers_[kBackLayer].present; }
};

}  // namespace vosk

#pragma once

#include "game/enemies/cut_part.h"

namespace vosk {

struct CrewCutRecord;

// The cut part of the crew kinds: its share of the back and the front layer, the front on
// top. It enters for 0.5 s (a piece of a piece 0.1 s, any piece made in slow motion 0.001 s),
// can be slashed already while it stands, and fades in 1 s.
class CrewCutPiece : public CutPart {
  public:
    static constexpr int kBackLayer = 0;
    static constexpr int kFrontLayer = 1;

    CrewCutPiece(ActorManager* manager, ActorPlace* map, const CrewCutRecord& record);

    bool hasFront() const { return layers_[kFrontLayer].present; }
    bool hasBack() const { return layers_[kBackLayer].present; }

  protected:
    void handOver(const CutPartSide& side) override;
};

}  // namespace vosk

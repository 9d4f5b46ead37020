#pragma once

#include "game/enemies/cut_part.h"

namespace vosk {

struct BodyCutRecord;

// The cut part of the single-body kinds: its piece of the one picture. It enters for 0.1 s
// (0.001 s in slow motion), is thrown off the slash the faster the lighter it is, stops where
// it lands, lies until a second after its entrance (a piece of a piece not at all), then sinks
// slowly while it fades for 2 s. The hangman's upper piece hangs still for 2 s instead.
class CutBody : public CutPart {
  public:
    static constexpr int kPicture = 0;
    // The hangman's cut part.
    static constexpr int kHangmanPiece = 27;
    static constexpr float kHangTime = 2.0f;

    CutBody(ActorManager* manager, ActorPlace* map, const BodyCutRecord& record);

    // The ground step: stopping on it.
    void keepInView(float dt) override;

    bool isCutUp() const { return isCutUp_; }
    bool hasPicture() const { return layers_[kPicture].present; }
    const CutLayer& picture() const { return layers_[kPicture]; }

  protected:
    void handOver(const CutPartSide& side) override;
    // The hangman's upper piece hangs still, then finishes; the others sink while finishing.
    void stepActive(float f) override;
    void stepFinishing(float f) override;

  private:
    // The hangman's upper piece stays where it was cut.
    bool hangs() const { return type_ == kHangmanPiece && isCutUp_; }
    void logHangmanPiece(const BodyCutRecord& record) const;

    bool isCutUp_ = false;
};

}  // namespace vosk

#pragma once

#include "game/app/game_over_tips.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/crew_kind.h"

namespace vosk {

// The crew kinds' looks by place: a few per place, any of four elsewhere.
int skipperVariant(ActorPlace& map);
int boatswainVariant(ActorPlace& map);

// The first crew kind: the common pattern, with a taunt at a hero it cannot reach. Four looks
// (clip folders 35, 37, 39, 41), one body {35, 11}.
class Skipper : public CrewKind {
  public:
    static constexpr uint16_t kClipFolder = pack::kSkipperFolder;
    static constexpr res::Id kBody{pack::kSkipperFolder, 11};
    static constexpr int kClipCount = 11;
    static constexpr uint16_t kSoundFolder = pack::kSkipperSoundFolder;
    static constexpr int kTauntClip = 7;

    static const CrewKindParams& kindParams();

    // The record of the running game's difficulty.
    Skipper(ActorManager* manager, ActorPlace* map, const Vec2<float>& position, bool enter);
    Skipper(ActorManager* manager, ActorPlace* map, const Vec2<float>& position, bool enter,
            const CrewRecordValues& record);

  protected:
    void outOfReach(const Vec2<float>& h) override;
    void startOwnStep() override;
};

// The second crew kind: the common pattern and nothing more. Four looks (clip folders 57, 59,
// 61, 63), one body {57, 10}.
class Boatswain : public CrewKind {
  public:
    static constexpr uint16_t kClipFolder = pack::kBoatswainFolder;
    static constexpr res::Id kBody{pack::kBoatswainFolder, 10};
    static constexpr int kClipCount = 10;
    static constexpr uint16_t kSoundFolder = pack::kBoatswainSoundFolder;

    static const CrewKindParams& kindParams();

    Boatswain(ActorManager* manager, ActorPlace* map, const Vec2<float>& position, bool enter);
    Boatswain(ActorManager* manager, ActorPlace* map, const Vec2<float>& position, bool enter,
              const CrewRecordValues& record);
};

// The third crew kind, one look (clips and body in folder 69): it turns slowly, keeps walking
// after entering, and guards: a hero in action face to face is shoved away, and his slash does
// no harm unless it comes from behind or soon after the last one.
class Chief : public CrewKind {
  public:
    static constexpr uint16_t kClipFolder = pack::kChiefFolder;
    static constexpr res::Id kBody{pack::kChiefFolder, 11};
    static constexpr int kClipCount = 11;
    static constexpr uint16_t kSoundFolder = pack::kChiefSoundFolder;
    static constexpr uint16_t kShoveSound = 4;
    static constexpr int kShoveClip = 10;
    // The hit cooldown must have fallen this far before the chief guards or turns again.
    static constexpr float kGuardReady = -0.5f;
    static constexpr float kShoveSpeed = 20;
    static constexpr float kShoveSoundPause = 1.0f;
    static constexpr double kShoveReach = 2.5;
    static constexpr float kGuardHalfSide = 500;
    // The game-over dialog's message when a chief's blow defeats the hero.
    static constexpr int kGameOverHint = game_over_tips::kGuardedFront;

    static const CrewKindParams& kindParams();

    Chief(ActorManager* manager, ActorPlace* map, const Vec2<float>& position, bool enter);
    Chief(ActorManager* manager, ActorPlace* map, const Vec2<float>& position, bool enter,
          const CrewRecordValues& record);

    void update(float realDt, float dt) override;
    // A face-to-face slash by a hero in action is blocked (false) and shoves him.
    bool takeDamage(float amount) override;

    float shoveSoundTimer() const { return shoveSoundTimer_; }

  protected:
    void onEntered() override {}
    bool mayTurn() override;
    void decideAttack(const Vec2<float>& h, const Vec2<float>& hv) override;
    void landBlow() override;
    void ownStepFrame(const Vec2<float>& h) override;
    void startOwnStep() override;
    void faceTargetOnStart() override;

  private:
    bool faceToFace(const Vec2<float>& h) const;
    // Pushes the heroes in area away along the line to h; plays the shove cue when one was.
    void shove(const Rect<float>& area, const Vec2<float>& h);
    void playShoveSound();
    bool heroPowerBlocks() const;

    float shoveSoundTimer_ = 0;
};

}  // namespace vosk

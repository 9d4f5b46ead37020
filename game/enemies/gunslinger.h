#pragma once

#include "game/app/game_over_tips.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/body_record.h"
#include "game/enemies/single_body_enemy.h"

namespace vosk {

class GunslingerConfig;

// One phase's firing rhythm: shots in a series, the wait after a series and between its shots,
// in seconds.
struct GunslingerPhase {
    int bulletsInSeries = 1;
    float timeBetweenSeries = 0;
    float timeBetweenBullets = 0;
};

struct GunslingerRecordValues : KillRecordValues {
    GunslingerPhase phases[4];
};

// The record's values; a series shorter than one shot becomes one, with a warning naming the
// record.
GunslingerRecordValues readGunslingerRecord(const GunslingerConfig& record);
// The gunslinger record the map's context holds for its profile's difficulty (the stairway ones in
// the quest on the stairway map).
GunslingerRecordValues gameGunslingerRecord(ActorPlace* map);

// The boss who shoots: it never walks, fires series of bullets at the hero by phase, jumps out
// of the picture when hurt and drops in near the far edge of the arena. It holds the hero
// until its first shot. Its health never reaches zero: the blow that would defeat it restores a
// fifth and posts the story event that ends the fight.
class Gunslinger : public SingleBodyEnemy {
  public:
    static constexpr uint16_t kFolder = pack::kGunslingerFolder;
    static constexpr int kShape = 9;
    static constexpr int kClipCount = 7;
    static constexpr uint16_t kSoundFolder = pack::kGunslingerSoundFolder;
    static constexpr int kSounds = 3;
    static constexpr int kGameOverHint = game_over_tips::kGunslinger;
    // It arrives from far left, this high above the ground; it drops in from this height.
    static constexpr float kStartX = -1000;
    static constexpr float kStartAbove = 500;
    static constexpr float kDropHeight = 500;
    // How far inside an arena edge it lands.
    static constexpr float kDropInset = 100;
    // The bullet leaves this high above its feet.
    static constexpr float kMuzzleHeight = 32;

    // Actions.
    static constexpr int kShoot = 1, kAfterShot = 2, kHurt = 100, kJumpAway = 101, kDropIn = 102,
                         kLanding = 103, kAim = 104;

    Gunslinger(ActorManager* pool, ActorPlace* map, const Vec2<float>& position);
    Gunslinger(ActorManager* pool, ActorPlace* map, const Vec2<float>& position,
               const GunslingerRecordValues& record);
    ~Gunslinger() override;

    // Hurts it outside the hurt, the jump and the drop; it never burns.
    void powerStrike(const Vec2<float>& origin) override;
    void update(float realDt, float dt) override;

    void setAction(int action) override;

    // The phase (0 to 3) of the current health; -1 without health.
    int phase() const;
    const GunslingerPhase& phaseValues(int phase) const { return phases_[phase]; }
    int shotCount() const { return shotCount_; }

  private:
    // The clock and the stun; false when the stun takes this frame.
    bool beginGunslingerFrame(float realDt, float dt);
    void shoot();
    void aim();
    void playVoiceCue();

    int shotCount_ = 0;
    GunslingerPhase phases_[4];
};

}  // namespace vosk

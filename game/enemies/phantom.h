#pragma once

#include "engine/core/rgba.h"
#include "game/app/game_over_tips.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/body_record.h"
#include "game/enemies/single_body_enemy.h"

namespace vosk {

class PhantomConfig;

// One phase's summons: how many monkeys a summon brings, and after how many seconds of idling
// with none alive it summons.
struct PhantomPhase {
    int monkeyNumber = 0;
    float monkeyStartTimer = 0;
};

struct PhantomRecordValues : KillRecordValues {
    PhantomPhase phases[4];
};

PhantomRecordValues readPhantomRecord(const PhantomConfig& record);
// The phantom record the map's context holds for its profile's difficulty (the stairway ones in the
// quest on the stairway map).
PhantomRecordValues gamePhantomRecord(ActorPlace* map);

// The boss who never strikes: it summons little monkeys and cannot be hurt while one lives (a
// blow only turns it translucent). Hurt, it runs to a side of the arena and summons again. A
// killing slash plays its dying clip; it is removed 3 s later, never cut into pieces.
class Phantom : public SingleBodyEnemy {
  public:
    static constexpr uint16_t kFolder = pack::kPhantomFolder;
    static constexpr int kShape = 7;
    static constexpr int kClipCount = 7;
    static constexpr uint16_t kSoundFolder = pack::kPhantomSoundFolder;
    static constexpr int kSounds = 6;
    static constexpr int kGameOverHint = game_over_tips::kPhantom;
    static constexpr const char* kTranslucentText = "77FFFFFF";
    static constexpr float kDyingTime = 3.0f;
    // The translucency lasts this many damage tints.
    static constexpr float kTranslucentTints = 4;

    // Actions.
    static constexpr int kIdle = 0, kHurt = 1, kSummonStart = 100, kSummonOne = 101,
                         kSummonEnd = 102, kRun = 103, kDying = 104;

    Phantom(ActorManager* pool, ActorPlace* map, const Vec2<float>& position);
    Phantom(ActorManager* pool, ActorPlace* map, const Vec2<float>& position,
            const PhantomRecordValues& record);
    ~Phantom() override;

    // Starts dying; nothing is cut off.
    void cutApart(const Vec2<float>& entry, const Vec2<float>& exit) override;
    // While a monkey lives a blow takes no health: it only turns it translucent.
    bool takeDamage(float amount) override;
    void update(float realDt, float dt) override;
    void draw(const Vec2<float>& offset, const Rect<float>& context,
              const Transform& transform) override;
    bool hasLiveSummons() const override;

    void setAction(int action) override;

    // The phase (0 to 3) of the current health; -1 below 0.
    int phase() const;
    int summonCount() const { return summonCount_; }
    float translucentTimer() const { return translucentTimer_; }
    const Rgba& translucentColor() const { return translucentColor_; }

  private:
    void act(int monkeys, double k);
    void playCue(uint16_t res);

    Rgba translucentColor_;
    int summonCount_ = 0;
    float translucentTimer_ = 0;
    PhantomPhase phases_[4];
};

}  // namespace vosk

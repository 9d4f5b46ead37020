#pragma once

#include "game/config/pack_numbers.h"
#include "game/enemies/body_record.h"
#include "game/enemies/single_body_enemy.h"

namespace vosk {

// The little-monkey record the map's context holds for its profile's difficulty.
OrbRecordValues gameLittleMonkeyRecord(ActorPlace* map);

// A small monkey that walks back and forth toward the nearest hero, turning now and then and
// at the arena's edges, and attacks by leaping: far when the hero is far, short when the hero
// is near and ahead. A leap that meets a hero hurts it and the monkey bounces back. A killing
// slash plays its dying clip; it is never cut into pieces.
class LittleMonkey : public SingleBodyEnemy {
  public:
    static constexpr uint16_t kFolder = pack::kMonkeyFolder;
    static constexpr int kShape = 8;
    static constexpr int kClipCount = 8;
    static constexpr uint16_t kSoundFolder = pack::kMonkeySoundFolder;
    static constexpr int kVoiceCues = 3;
    // Without a boss in play it drops in from this height.
    static constexpr float kDropHeight = 350;

    // Actions.
    static constexpr int kWalk = 100, kFall = 102, kLand = 103, kLeap = 104, kBounce = 105,
                         kRecover = 106, kDie = 107;

    LittleMonkey(ActorManager* pool, ActorPlace* map, const Vec2<float>& position);
    LittleMonkey(ActorManager* pool, ActorPlace* map, const Vec2<float>& position,
                 const OrbRecordValues& record);
    ~LittleMonkey() override;

    // Starts the dying clip; nothing is cut off.
    void cutApart(const Vec2<float>& entry, const Vec2<float>& exit) override;
    void update(float realDt, float dt) override;

    void setAction(int action) override;

    // The leap's reach in front: x from the monkey's x (the frame's start) and facing.
    Rect<float> leapRect() const;

  private:
    // Stops on the ground when it reached it in this frame; true then.
    bool land();
    void walk(double k);
    void playVoiceCue();
};

}  // namespace vosk

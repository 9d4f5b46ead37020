#pragma once

#include <cstdint>

#include "engine/core/rect.h"
#include "engine/core/rgba.h"
#include "engine/core/vec2.h"
#include "engine/render/transform.h"
#include "game/app/world_context.h"
#include "game/maps/place.h"

namespace vosk {

class ActorPool;
class HeroManager;

// A request to the map's effect pool. Callers fill the fields their effect needs and leave the
// others 0. For an animated effect vector is its direction, angle its rotation and mirrored its
// flip; for a particle vector is its velocity in units per 0.03 s step, scale the length of its
// flight and secondScale (spray) its size. The pool sets kind for animated effects; spray takes
// the caller's kind 0 to 4.
struct EffectSpawn {
    Vec2<float> position;
    float extra[2] = {0, 0};  // the drawing offset, which the pool sets per kind
    Vec2<float> vector;
    float angle = 0;  // degrees
    uint8_t mirrored = 0;
    float scale = 0;
    float secondScale = 0;
    int kind = 0;
};
using EffectParams = EffectSpawn;

// What the place is to the things in it, in three widening views. Each user takes the narrowest
// one it needs: an actor, the actor pool and the effect pool an ActorPlace; a hero and the heroes'
// manager a HeroPlace; the level a LevelPlace. Map implements all three; tests hand the users a
// recording place of their own instead of a map.

// What an actor asks of the place it plays in: the game around it, the ground and the arena's
// edges, where to enter, the colours, effects, orbs and shakes, the heroes and the other actors.
class ActorPlace {
  public:
    virtual ~ActorPlace() = default;

    // ---- The game and the place's rules ----
    virtual WorldContext& context() const = 0;
    virtual const Place& place() const = 0;
    virtual int levelNumber() = 0;
    virtual int arenaCount() const = 0;
    // -1 before the first wave.
    virtual int currentWave() = 0;
    // -1 outside the tutorial.
    virtual int tutorialStep() = 0;

    // ---- Ground and arena ----
    virtual float groundHeight() = 0;
    virtual float startedArenaLeft() = 0;
    virtual float startedArenaRight() = 0;
    virtual float currentArenaLeft() = 0;
    virtual float currentArenaRight() = 0;
    // A random point on the lower edge of a spawn area of the arena being started.
    virtual Vec2<float> pickSpawnPoint() = 0;

    // ---- Colours ----
    virtual Rgba spawnBeginColor() = 0;
    virtual Rgba spawnEndColor() = 0;
    virtual Rgba stageColor() = 0;
    virtual Rgba deathColor() = 0;

    // ---- Effects ----
    virtual void spawnEffectKind1(const EffectSpawn& e) = 0;
    virtual void spawnEffectKind2(const EffectSpawn& e) = 0;
    virtual void spawnEffectKind3(const EffectSpawn& e) = 0;
    virtual void spawnEffectKind4(const EffectSpawn& e) = 0;
    virtual void spawnEffectKind5(const EffectSpawn& e) = 0;
    virtual void spawnEffectKind6(const EffectSpawn& e) = 0;
    virtual void spawnEffectKind7(const EffectSpawn& e) = 0;
    virtual void spawnEffectKind8(const EffectSpawn& e) = 0;
    virtual void spawnEffectKind9(const EffectSpawn& e) = 0;
    virtual void spawnEffectKind10(const EffectSpawn& e) = 0;
    virtual void spawnEffectKind11(const EffectSpawn& e) = 0;
    virtual void spawnEffectKind12(const EffectSpawn& e) = 0;
    virtual void spawnEffectKind13(const EffectSpawn& e) = 0;
    virtual void spawnListEffectA(const EffectSpawn& e) = 0;
    virtual void spawnListEffectB(const EffectSpawn& e) = 0;

    // ---- Orbs ----
    virtual void spawnHealthOrb(const Vec2<float>& point) = 0;
    virtual void spawnXpOrb(const Vec2<float>& point) = 0;
    // The current wave's health-orb factor; 0 without a loaded wave.
    virtual float waveOrbFactor() = 0;

    // ---- Shakes ----
    // strong shake for 0.5 s, small shake for seconds.
    virtual void shake(float seconds) = 0;
    virtual void shakeMedium() = 0;
    virtual bool isShakingStrong() = 0;

    // ---- Heroes and actors ----
    virtual HeroManager* heroManager() = 0;
    virtual ActorPool* actorManager() = 0;
    virtual bool isSlowMotionState() = 0;
    virtual float heroHealthRatio() = 0;
    virtual void stopHeroLoopSounds() = 0;
};

// What a hero asks beyond what every actor asks: its arena and camera, the slash it draws, the
// hint, the story's events, the powers it sends to the actors.
class HeroPlace : public ActorPlace {
  public:
    virtual int arenaNumber() = 0;
    // The camera centres the current arena instead of following the hero.
    virtual bool isFixedCameraArena() = 0;
    // The current arena keeps 80 units free on its right.
    virtual bool hasRightMargin() = 0;

    // Tests the actors, then the heroes (both always); true when either was cut.
    virtual bool slash(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) = 0;
    virtual void beginSlash(int slashId) = 0;

    virtual bool isHintIdle() = 0;
    virtual void setHintState(int state) = 0;
    virtual void onStoryEvent(int event, bool finished) = 0;

    virtual void broadcastPowerEffect(float duration) = 0;
    virtual void broadcastPowerStrike(const Vec2<float>& origin) = 0;
    // The first boss's type code (-1 without one).
    virtual int bossTypeCode() = 0;
    // Whether a gunslinger stands left or right of the view's centre.
    virtual bool isGunslingerLeftOfCentre() = 0;
    virtual bool isGunslingerRightOfCentre() = 0;
};

// What the level asks of its place: the frame, drawing and input it hands on, the camera's
// limits, and what the HUD shows.
class LevelPlace : public HeroPlace {
  public:
    virtual void update(float dt) = 0;
    virtual void draw(const Vec2<float>& offset, const Rect<float>& rect,
                      const Transform& transform) = 0;

    // ---- Input; player 0 the first player, 1 the second ----
    virtual void leftButton(bool pressed, uint8_t player) = 0;
    virtual void rightButton(bool pressed, uint8_t player) = 0;
    virtual void touchBegan(const Vec2<float>& point, const Vec2<float>& viewOffset,
                            int finger) = 0;
    virtual void touchMoved(const Vec2<float>& point, const Vec2<float>& viewOffset,
                            int finger) = 0;
    virtual void touchEnded(const Vec2<float>& point, const Vec2<float>& viewOffset,
                            int finger) = 0;
    virtual void runTowardTouch(const Vec2<float>& point, const Vec2<float>& viewOffset,
                                int finger) = 0;
    virtual void powerButtonA() = 0;
    virtual void powerButtonB() = 0;

    // ---- Camera ----
    virtual float scrollLeftLimit() = 0;
    virtual float scrollRightLimit() = 0;
    virtual float cameraMaxY() = 0;
    virtual float cameraMinY() = 0;
    // The visible playfield: 480 x 320 units, 512 x 320 on a tablet.
    virtual float screenWidth() = 0;
    virtual float screenHeight() = 0;

    // ---- What the HUD and the level's sounds read ----
    virtual bool isShakingMedium() = 0;
    virtual bool isShakingSmall() = 0;
    // Remaining share of the checkpoint banner, 1 down to 0.
    virtual float timerFraction() = 0;
    virtual float heroStaminaRatio() = 0;
    virtual void refreshHeroLoopSounds() = 0;
    virtual bool anyLiveSummons() = 0;
};

}  // namespace vosk

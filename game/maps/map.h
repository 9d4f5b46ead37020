#pragma once

#include <cstdint>

#include "engine/core/rect.h"
#include "engine/core/rgba.h"
#include "engine/core/vec2.h"
#include "engine/render/transform.h"

namespace vosk {

class ActorManager;
class HeroManager;

// A request to the map's effect pool. Callers fill the fields their effect needs and leave the
// others 0.
struct EffectSpawn {
    Vec2<float> position;
    float extra[2] = {0, 0};
    Vec2<float> vector;
    float angle = 0;  // degrees
    uint8_t mirrored = 0;
    float scale = 0;
    float secondScale = 0;
    int kind = 0;
};

// The abstract base of every place that can be played.
class Map {
  public:
    virtual ~Map() = default;

    // What enemies, projectiles and cut pieces ask of their map.
    virtual HeroManager* heroManager() = 0;
    // y of the ground walking enemies stand on (y grows upward).
    virtual float groundHeight() = 0;
    virtual float currentArenaLeft() = 0;
    virtual float currentArenaRight() = 0;
    virtual float startedArenaLeft() = 0;
    virtual float startedArenaRight() = 0;
    virtual Vec2<float> pickSpawnPoint() = 0;
    virtual float heroHealthRatio() = 0;
    virtual Rgba spawnBeginColor() = 0;
    virtual Rgba spawnEndColor() = 0;
    virtual Rgba stageColor() = 0;
    virtual Rgba deathColor() = 0;
    virtual bool isTutorialMap() = 0;
    virtual bool isBambooForestMap() = 0;
    virtual bool isVillageMap() = 0;
    virtual bool isPortMap() = 0;
    virtual bool isShipMap() = 0;
    virtual bool isShipDungeonMap() = 0;
    virtual bool isShipCargoMap() = 0;
    virtual bool isStairwayMap() = 0;
    virtual bool isSakuraMap() = 0;
    virtual int levelNumber() = 0;
    // -1 before the first wave.
    virtual int currentWave() = 0;
    // -1 outside the tutorial.
    virtual int tutorialStep() = 0;
    virtual bool isSlowMotionState() = 0;
    virtual bool isShakingStrong() = 0;
    virtual void shakeMedium() = 0;
    virtual void stopHeroLoopSounds() = 0;
    virtual void spawnHealthOrb(const Vec2<float>& point) = 0;
    virtual void spawnXpOrb(const Vec2<float>& point) = 0;
    // The current wave's health-orb factor; 0 without a wave.
    virtual float waveOrbFactor() = 0;
    virtual void spawnEffectKind5(const EffectSpawn& e) = 0;
    virtual void spawnEffectKind8(const EffectSpawn& e) = 0;
    virtual void spawnEffectKind9(const EffectSpawn& e) = 0;
    virtual void spawnEffectKind10(const EffectSpawn& e) = 0;
    virtual void spawnEffectKind11(const EffectSpawn& e) = 0;
    virtual void spawnEffectKind12(const EffectSpawn& e) = 0;
    virtual void spawnEffectKind13(const EffectSpawn& e) = 0;
    virtual void spawnListEffectA(const EffectSpawn& e) = 0;
    virtual void spawnListEffectB(const EffectSpawn& e) = 0;

    // ---- What the heroes ask of their map ----
    // The answers given here are the base map's; the places override them.
    // The current arena keeps an 80-unit margin on its right.
    virtual bool hasRightMargin() { return false; }
    // The camera stands still over the current arena.
    virtual bool isFixedCameraArena() { return false; }
    virtual int arenaNumber() { return 0; }
    // The actor pool's answers: the first boss's type code (-1 without one) and whether a
    // gunslinger stands left or right of the view's centre.
    virtual int bossTypeCode() { return -1; }
    virtual bool isGunslingerLeftOfCentre() { return false; }
    virtual bool isGunslingerRightOfCentre() { return false; }
    // Clears every actor's slash points before a hero's new slash.
    virtual void beginSlash(int /*slashId*/) {}
    // The place's story hint.
    virtual void setHintState(int /*state*/) {}
    virtual bool isHintIdle() { return true; }
    virtual void onStoryEvent(int /*event*/, bool /*flag*/) {}
    // The hero's effects: landing dust, leap, the two running dusts, slash start.
    virtual void spawnEffectKind1(const EffectSpawn& /*e*/) {}
    virtual void spawnEffectKind2(const EffectSpawn& /*e*/) {}
    virtual void spawnEffectKind3(const EffectSpawn& /*e*/) {}
    virtual void spawnEffectKind4(const EffectSpawn& /*e*/) {}
    virtual void spawnEffectKind6(const EffectSpawn& /*e*/) {}

    // What the level asks of its map: the frame, the drawing, the player's input, the camera's
    // limits and the HUD's questions.
    virtual ActorManager* actorManager() = 0;
    virtual void update(float dt) = 0;
    // Draws the place with the view offset added to world coordinates.
    virtual void draw(const Vec2<float>& offset, const Rect<float>& context,
                      const Transform& transform) = 0;
    // player 0 the first player, 1 the second.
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
    virtual bool anyLiveSummons() = 0;
    virtual void refreshHeroLoopSounds() = 0;
    // Remaining share of the checkpoint banner, 1 down to 0.
    virtual float timerFraction() = 0;
    virtual float heroStaminaRatio() = 0;
    virtual bool isShakingMedium() = 0;
    virtual bool isShakingSmall() = 0;
    // The world x range the camera may show.
    virtual float scrollLeftLimit() = 0;
    virtual float scrollRightLimit() = 0;
    virtual float cameraMaxY() = 0;
    virtual float cameraMinY() = 0;
    // The visible playfield: 480 x 320 units, 512 x 320 on a tablet.
    virtual float screenWidth() = 0;
    virtual float screenHeight() = 0;
};

}  // namespace vosk

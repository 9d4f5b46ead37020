#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/core/rect.h"
#include "engine/core/vec2.h"
#include "engine/render/transform.h"
#include "game/app/level_numbers.h"
#include "game/ingame/game_level.h"
#include "game/maps/map_factory.h"

namespace vosk {

class EnemyCensus;
class GameApp;
class Hero;
class HeroManager;
class LevelPlace;
class Profile;
struct ChallengeRecord;

// One level being played. The game screen makes one per level and owns it; the level number
// decides the place: below 1000 a single-player place of the current mode, 1000 to 1999 the
// two-player host's variant, 2000 and above the guest's. The level owns the map, keeps the
// camera (the view offset) on the controlled hero, clamps the frame time, tells the screen when
// the level is over, shakes the drawing, forwards input and answers the HUD from the map, its
// hero manager and its actor pool. In challenge mode it also runs the challenge's goal.
//
// The two-player levels derive from it and replace update, the input operations and canRevive.
// A level whose place could not be built (no place class yet) runs without one: its frames
// change nothing and its queries answer as if nobody were there.
//
// The game screen drives it through GameLevel: update, draw, input and the HUD's queries below
// are that interface's operations.
class Level : public GameLevel {
  public:
    // Single-player level numbers stay below this; two-player guests start at kGuestLevels.
    static constexpr int kHostLevels = vosk::kHostLevels;
    static constexpr int kGuestLevels = vosk::kGuestLevels;
    // The frame time is held between these.
    static constexpr float kMinFrameTime = 1.0f / 120;
    static constexpr float kMaxFrameTime = 1.0f / 15;
    // Result codes of update.
    static constexpr int kRunning = 0;
    static constexpr int kLost = 1;
    static constexpr int kCompleted = 2;

    // The level of levelNumber in game, on the place makeMap builds. Without a maker it says so
    // and runs without a place.
    Level(GameApp& game, int levelNumber, const MapMaker& makeMap);
    virtual ~Level();

    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    // Puts the camera on the controlled hero at once, the vertical offset at 0.
    virtual void resetCamera();
    // One step of the camera toward the hero, within the map's limits.
    virtual void updateCamera(float dt);
    // One frame of play; 0 while the level runs, then 1 lost or 2 completed, for good.
    int update(float dt) override;
    // stopped: the level is paused or over, and the view does not shake.
    void draw(const Rect<float>& context, const Transform& transform, bool stopped) override;
    void leftButton(bool pressed) override;
    void rightButton(bool pressed) override;
    // Touch points are screen points; the map adds the view offset.
    void touchBegan(float x, float y, int finger) override;
    void touchMoved(float x, float y, int finger) override;
    void touchEnded(float x, float y, int finger) override;
    void runTowardTouch(float x, float y, int finger) override;
    // Nothing in hardcore mode or before the third power is available.
    void powerButtonA() override;
    void powerButtonB() override;
    bool anyLiveSummons() override;
    // The arena number of the entry being played; 0 in challenge mode.
    virtual int arenaEntryCount();
    virtual int currentWave();
    virtual int killCount();
    float survivalTime() override;

    // Challenge goals (challenge mode only).
    // 0 running, 1 failed, 2 completed; rates the value reached on success.
    virtual int evaluateChallenge();
    // Keeps the best value and rank of the challenge and stores the rank reached.
    virtual void rateChallengeHigherBetter(int challenge, int value);
    virtual void rateChallengeLowerBetter(int challenge, int value);
    // The HUD's line for the goal, e.g. "7/20 orbs"; empty for goals without one.
    virtual std::string objectiveText();
    // Seconds left before the limit; the elapsed time when the challenge has none.
    virtual float challengeTimeLeft();
    // The stars the value reached so far would earn, 0 to 3.
    virtual int challengeStars();

    int tutorialStep() override;
    bool hasStoryPanels() override;
    // Plays the time-running-out sound once per level for each of the two warnings.
    virtual void timeWarning(bool first);
    virtual bool canRevive();

    // The HUD's values of this frame, from the queries below.
    void fillHud(HudRecord& record) override;

    // For the game screen and its HUD.
    void stopHeroSounds(bool flag) override;
    void refreshHeroSounds() override;
    virtual float bannerFraction();
    float healthRatio() override;
    virtual float staminaRatio();
    virtual bool isThirdPowerActive();
    virtual bool isHeroEntering();
    // False on the tutorial map; while true the game screen ignores touches.
    bool isHeroUnavailable() override;
    // Only while the first player's hero exists.
    Hero* firstPlayerHero() override;
    // Carries out the events the world has appended since the last drain, in order: screens
    // posted, the save file written, kills counted, messages shown.
    void drainWorldEvents() override;
    virtual int lastComboBonus();
    virtual float comboTimerRatio();
    virtual int comboCount();
    virtual float heroHealth();
    virtual float maxHealthRatio();
    virtual float staminaCapRatio();
    virtual float bossHealthFraction();
    // 2, 18, 22, 26 or 32; -1 without a boss.
    int bossType() override;
    // Counted enemies beyond the left and the right edge of the view (30 units of margin);
    // (0, 0) while one of them is in view.
    virtual std::pair<int, int> enemiesOutsideView();
    const Vec2<float>& viewOffset() const { return viewOffset_; }

    int levelNumber() const { return levelNumber_; }
    LevelPlace* map() const { return map_.get(); }

  protected:
    // The map's hero manager, and what its actor pool tells of the enemies; null without a
    // place.
    HeroManager* heroes() const;
    EnemyCensus* actors() const;
    GameApp& app() const { return game_; }
    // One step of the place, then the events it asked for during the step, in order.
    void stepWorld(float dt);
    Profile& profile() const;

  private:
    // The class of place and what it is built with, by level number, mode and table entry.
    struct MapChoice {
        MapClass kind;
        int level;
        int arena;
    };
    MapChoice chooseMap();
    void resetCameraNow();
    // The camera's target, before the limits, and whether the hero is finishing the arena.
    Vec2<float> cameraTarget(HeroManager& heroes, bool& finishing);
    void clampToLimits(Vec2<float>& point, bool finishing);
    // The current challenge's record, or null when the index is outside the table.
    ChallengeRecord* challenge() const;
    // Keeps the best value and rank of the challenge and stores the rank v reached.
    void rateChallenge(int challengeIndex, float v, bool lowerBetter);

  protected:
    GameApp& game_;
    std::unique_ptr<LevelPlace> map_;
    Vec2<float> camera_;
    Vec2<float> cameraVelocity_;  // units per 1/30 s
    Vec2<float> cameraTarget_;
    float cameraMaxSpeed_ = 0;
    float cameraAcceleration_ = 0;
    // Added to world coordinates to get screen coordinates; x is 0 or below.
    Vec2<float> viewOffset_;
    // Where on the screen the camera holds the hero.
    Vec2<float> screenCentre_;
    int levelNumber_ = 0;
    int result_ = kRunning;
    bool longWarningPlayed_ = false;
    bool shortWarningPlayed_ = false;
};

}  // namespace vosk

#pragma once

#include "engine/core/rect.h"
#include "engine/render/transform.h"
#include "game/ingame/hud_level.h"

namespace vosk {

class Hero;

// The level as the game screen drives it: one frame, its drawing, the player's input in level
// coordinates (finger 0 or 1, the screen's touch slot), and the queries the screen reads on
// top of the HUD's. The level object implements it; tests drive the screen with a scripted
// one.
class GameLevel : public HudLevel {
  public:
    // Results of update.
    static constexpr int kRunning = 0;
    static constexpr int kLost = 1;
    static constexpr int kCompleted = 2;

    // One frame; kRunning while the level runs, then kLost or kCompleted.
    virtual int update(float dt) = 0;
    // stopped: the level is paused or over, and the view does not shake.
    virtual void draw(const Rect<float>& context, const Transform& transform, bool stopped) = 0;
    virtual void touchBegan(float x, float y, int finger) = 0;
    virtual void touchMoved(float x, float y, int finger) = 0;
    virtual void touchEnded(float x, float y, int finger) = 0;
    virtual void runTowardTouch(float x, float y, int finger) = 0;
    virtual void leftButton(bool pressed) = 0;
    virtual void rightButton(bool pressed) = 0;
    virtual void powerButtonA() = 0;
    virtual void powerButtonB() = 0;
    // Story panels on the place take the touches while the hero is out of reach.
    virtual bool hasStoryPanels() = 0;
    // A summoned enemy is still alive: the boss bar dims.
    virtual bool anyLiveSummons() = 0;
    virtual void stopHeroSounds(bool flag) = 0;
    virtual void refreshHeroSounds() = 0;
    // The first player's hero, or null.
    virtual Hero* firstPlayerHero() = 0;
    // What the screen itself reads as it goes, beside the HUD's record: the hero is out of
    // reach, his health ratio, the boss's type (-1 without one) and the seconds played.
    virtual bool isHeroUnavailable() = 0;
    virtual float healthRatio() = 0;
    virtual int bossType() = 0;
    virtual float survivalTime() = 0;
    // The tutorial map's step, -1 outside the tutorial.
    virtual int tutorialStep() { return -1; }
    // Carries out at once what the world asked for since the level's last step: an overlay that
    // acts on the hero while the level stands still (a story event's award) has it done then.
    virtual void drainWorldEvents() = 0;
};

}  // namespace vosk

#pragma once

#include "engine/core/rect.h"
#include "engine/core/vec2.h"

namespace vosk {

class Hero;

// The map's manager of its heroes. The first player's hero is the hero of the first player; the
// controlled hero is the second player's on the two-player guest and the first player's
// everywhere else.
class HeroManager {
  public:
    virtual ~HeroManager() = default;

    // What enemies, projectiles and cut pieces ask of the heroes.
    // Bookkeeping of a slash that hit an enemy; with killed also the kill counters.
    virtual void onEnemySlashed(int type, bool killed) = 0;
    virtual void countKill(int type) = 0;
    virtual void addQuestXp(float amount) = 0;
    // The controlled hero's; (0, 0) without one.
    virtual Vec2<float> heroPosition() = 0;
    virtual Vec2<float> heroVelocity() = 0;
    virtual float healthRatio() = 0;
    virtual float heroHealth() = 0;
    virtual Vec2<float> aimPoint() = 0;
    virtual Vec2<float> firstStrokePoint() = 0;
    // The point an enemy near from goes for.
    virtual void nearestHero(Vec2<float>& out, const Vec2<float>& from) = 0;
    virtual bool isHeroFacingLeft() = 0;
    virtual bool isHeroInAction() = 0;
    virtual bool isHeroKnockedBack() = 0;
    virtual bool isHeroTargetable() = 0;
    virtual bool isHeroUnavailable() = 0;
    virtual bool isAnyHeroAlive() = 0;
    virtual bool isDamageBoostActive() = 0;
    virtual bool isHeroPowerCode28to34() = 0;
    virtual int countComputerHeroes() = 0;
    // 32 when the computer-driven samurai hero is there, else -1.
    virtual int samuraiTypeCode() = 0;
    virtual float samuraiHealthRatio() = 0;
    // Hits on the heroes inside area; true when any hero was hit.
    virtual bool hitHeroesInRect(float damage, const Rect<float>& area) = 0;
    virtual bool hitHeroesKnockBack(float damage, const Rect<float>& area, float fall,
                                    float time) = 0;
    virtual bool hitHeroesPush(float damage, const Rect<float>& area, const Vec2<float>& direction,
                               float speed, int kind) = 0;
    virtual void freezeHero() = 0;
    virtual void unfreezeHero() = 0;
    virtual void setHeroEffectTimer(float seconds, int which) = 0;
    virtual bool finishArena() = 0;
    virtual bool samuraiDashTarget(const Vec2<float>& p) = 0;
    virtual bool samuraiDashStep() = 0;

    // ---- What a hero asks of its manager ----
    // The first player's hero; null before it is spawned.
    virtual Hero* firstPlayerHero() { return nullptr; }

    // What the level and its HUD ask of the heroes. The counters are the first player's hero's
    // for the level; the combo, stamina and health bars the controlled hero's.
    virtual bool isHeroEntering() = 0;
    virtual bool isHeroFinishingArena() = 0;
    virtual bool isSlowMotionState() = 0;
    // Every player's hero has been down for more than 1.5 s.
    virtual bool areHeroesDown() = 0;
    virtual float maxHealthRatio() = 0;
    virtual float staminaCapRatio() = 0;
    virtual int comboCount() = 0;
    virtual float comboTimerRatio() = 0;
    virtual int lastComboBonus() = 0;
    virtual int bestCombo() = 0;
    virtual int killCount() = 0;
    // XP and health orbs picked up.
    virtual int orbsCollected() = 0;
    // EARTH power uses.
    virtual int powerUseCount() = 0;
    // Seconds the first player's hero has been in play.
    virtual float survivalTime() = 0;
    virtual bool isThirdPowerActive() = 0;
};

}  // namespace vosk

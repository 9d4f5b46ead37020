#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/core/rect.h"
#include "engine/core/vec2.h"
#include "engine/render/transform.h"

namespace vosk {

class Hero;
class HeroPlace;
class Node;
class WorldContext;

// The map's manager of its heroes: up to three, the first player's hero, in a two-player game
// the second player's, and in the samurai fight the computer-driven samurai. It updates and
// draws them, passes touches and run buttons to the right one, and answers what the HUD, the
// maps and the enemies ask about them; nobody else reads a hero directly.
//
// The first player's hero is the hero of the first player; the controlled hero is the second
// player's on the two-player guest and the first player's everywhere else. A query without its
// hero answers a neutral value (0, false, (0, 0), or -1 for type codes). Everything runs on the
// frame thread.
class HeroManager {
  public:
    static constexpr int kCapacity = 3;
    static constexpr int kSamuraiTypeCode = 32;

    // The manager of owner's heroes, with the shadow picture, on owner's context.
    explicit HeroManager(HeroPlace* owner);
    virtual ~HeroManager();

    HeroManager(const HeroManager&) = delete;
    HeroManager& operator=(const HeroManager&) = delete;

    // ---- Heroes ----
    // Kind 0: the first player's hero, then the second player's; kind 1: the samurai. False
    // when every slot is taken (nothing changes then) or no samurai was made.
    virtual bool spawn(int kind, const Vec2<float>& position);
    // The first handed-out slot that is empty, or -1.
    virtual int findFreeSlot();
    virtual bool spawnHero(const Vec2<float>& position);
    virtual bool spawnSamuraiHero(const Vec2<float>& position);
    virtual void updateHeroes(float dt);
    // Bodies, trails and shadows, from the last slot to the first.
    virtual void drawHeroes(const Vec2<float>& offset, const Rect<float>& view,
                            const Transform& transform);
    virtual void drawTrails(const Vec2<float>& offset, const Rect<float>& view,
                            const Transform& transform);
    virtual void drawShadows(const Vec2<float>& offset, const Rect<float>& view,
                             const Transform& transform);
    virtual void stopLoopSounds();
    virtual void restartLoopSounds();
    // The hero in slot index, or null.
    Hero* hero(int index) const;
    int count() const { return count_; }
    // The first player's hero; null without it.
    virtual Hero* firstPlayerHero();
    Hero* secondPlayerHero() const;
    // The hero this device's player steers; null without it.
    Hero* controlledHero() const;

    // ---- Touches and run buttons; player 0 the first player's hero, 1 the second's ----
    // Virtual so that the two-player levels' tests can note what reaches the heroes.
    virtual void touchBegan(const Vec2<float>& point, const Vec2<float>& offset, int finger,
                            int player);
    virtual void touchMoved(const Vec2<float>& point, const Vec2<float>& offset, int finger,
                            int player);
    virtual void touchEnded(const Vec2<float>& point, const Vec2<float>& offset, int finger,
                            int player);
    virtual void runTowardTouch(const Vec2<float>& point, const Vec2<float>& offset, int finger,
                                int player);
    void runLeft(int player);
    void runRight(int player);
    void releaseLeft(int player);
    void releaseRight(int player);
    // The two power buttons, alike: the selected hero starts its power gesture, except while
    // EARTH or FIRE runs and on the ship cargo and sakura variant maps.
    virtual void powerButtonA(int player);
    virtual void powerButtonB(int player);

    // ---- Queries; virtual so that tests of the enemies can answer them ----
    // Of the controlled hero.
    virtual Vec2<float> heroPosition();
    virtual Vec2<float> heroVelocity();
    // Where enemies aim: the middle of the hero's height, ahead by its velocity.
    virtual Vec2<float> aimPoint();
    virtual float healthRatio();
    virtual float heroHealth();
    virtual bool isHeroInAction();
    virtual bool isHeroKnockedBack();
    virtual bool isSlowMotionState();
    virtual float maxHealthRatio();
    virtual float staminaRatio();
    virtual float staminaCapRatio();
    virtual int comboCount();
    virtual float comboTimerRatio();
    virtual int lastComboBonus();
    // Of the first player's hero.
    virtual Vec2<float> firstStrokePoint();
    virtual bool isHeroFacingLeft();
    virtual bool isHeroUnavailable();
    virtual bool isDamageBoostActive();
    virtual bool isHeroPowerCode28to34();
    virtual bool isHeroInExitState();
    virtual bool isHeroFinishingArena();
    virtual bool isHeroEntering();
    virtual bool isThirdPowerActive();
    virtual int bestCombo();
    virtual int killCount();
    virtual int orbsCollected();
    virtual int powerUseCount();
    virtual float survivalTime();
    // How dark the map draws the scene: the first running power timer of WATER, FURY, WIND
    // and EARTH; else 1 while a power is being made or runs; else 0.
    virtual float sceneDimLevel();
    // Of both players' heroes.
    // The point an enemy at from goes for; a random ground point while WIND hides a lone hero.
    virtual void nearestHero(Vec2<float>& out, const Vec2<float>& from);
    virtual bool isHeroTargetable();
    virtual bool isAnyHeroAlive();
    virtual bool areHeroesDown();
    virtual bool isFirstPlayerOnlyAlive();
    virtual bool isSecondPlayerOnlyAlive();
    // Of every hero.
    // 32 when the computer-driven samurai hero is there, else -1.
    virtual int samuraiTypeCode();
    virtual float samuraiHealthRatio();
    virtual int countComputerHeroes();

    // ---- What enemies and the map report ----
    // A slash that cut an enemy: combo, power charge and XP; with killed also the kill
    // counters. The type is the enemy's.
    virtual void onEnemySlashed(int type, bool killed);
    virtual void countKill(int type);
    virtual void addQuestXp(float amount);
    virtual void freezeHero();
    virtual void unfreezeHero();
    virtual void setHeroEffectTimer(float seconds, int which);
    // The first player's hero walks into the next arena (entryKind: the arena's transit flag);
    // false without it.
    virtual bool enterArena(int entryKind = 0);
    virtual bool finishArena();
    // A slash begins: every hero forgets the points of the previous one.
    void beginSlash(int slashId);
    // Player slashes reach only actors: tests no hero.
    bool slashHeroes(const Vec2<float>& p0, const Vec2<float>& p1, int slashId);
    // Attacks on the heroes: the first player's hero, then the second player's, each takes
    // the hit (Hero::takeHit and its knock-back and push forms) with the same arguments; true
    // when either was hit. area is the attack's lower-left corner and size.
    // The enemies' plain hit: the hit effect and the cry when it does damage, neither when it
    // only tests (damage 0).
    virtual bool hitHeroesInRect(float damage, const Rect<float>& area);
    // effect 0: the hit effect and the cry; 1: the cry; other values neither.
    bool hitHeroesInRect(float damage, const Rect<float>& area, int effect);
    // fall is the knock-back's lift, time its length in seconds.
    virtual bool hitHeroesKnockBack(float damage, const Rect<float>& area, float fall, float time);
    // kind 0 pushes into state 28, any other kind into 30.
    virtual bool hitHeroesPush(float damage, const Rect<float>& area, const Vec2<float>& direction,
                               float speed, int kind);
    // n orbs collected by the controlled hero; false without it or for n below 1.
    virtual bool addHealthOrbs(int n);
    virtual bool addXpOrbs(int n);
    // The controlled hero's combo ends (a count of 2 or more pays its bonus, after which the
    // shown bonus reads 0) and it gains heal health up to its maximum; false without it.
    virtual bool endCombo(float heal);
    // In a two-player game with exactly one hero down, the fallen one stands again with a
    // quarter of the living one's top health (at most its own); true when one was revived.
    virtual bool reviveFallenPartner();
    // The samurai duel's dashes of the first player's hero (Hero::samuraiDashTarget and
    // Hero::samuraiDashStep); false without that hero.
    virtual bool samuraiDashTarget(const Vec2<float>& p);
    virtual bool samuraiDashStep();

  protected:
    // For stand-ins in tests: no owner, no shadow, no context (so in no match).
    HeroManager();
    // The computer-driven samurai hero of spawn kind 1; null spawns nothing. Virtual so that
    // tests can spawn a stand-in.
    virtual std::unique_ptr<Hero> makeSamuraiHero(const Vec2<float>& position);

  private:
    // The match's roles from the context.
    bool isGuest() const;
    bool isHost() const;
    // The selected player's hero for the player-flag operations.
    Hero* playerHero(int player) const;
    Hero* at(int index) const { return index < 0 ? nullptr : hero(index); }
    // take on the first player's hero, then on the second player's; true when either was hit.
    bool hitBoth(const std::function<bool(Hero*)>& take);

    std::array<std::unique_ptr<Hero>, kCapacity> heroes_;
    HeroPlace* owner_ = nullptr;
    WorldContext* context_ = nullptr;
    int firstPlayerIndex_ = -1;
    int secondPlayerIndex_ = -1;
    int count_ = 0;
    int capacity_ = kCapacity;
    std::unique_ptr<Node> shadowNode_;
    float shadowWidth_ = 0;
};

}  // namespace vosk

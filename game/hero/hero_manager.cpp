/*
 * Owns the heroes in a fixed array of slots, tracks which slots hold the first and second player's
 * heroes, and forwards frame updates, drawing, touches and run buttons to them. Queries answer for
 * the controlled hero (the second player's on a guest, otherwise the first player's), for the
 * first player's hero, for both players or for every slot. Most queries return zero, false or an
 * empty vector when the hero is missing. Attacks go through hitBoth so one area can hurt both
 * players, and slots left empty are refilled by spawn before the count grows.
 */
#include "game/hero/hero_manager.h"

#include <algorithm>
#include <utility>

#include "engine/scene/image.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/app/game_random.h"
#include "game/app/profile.h"
#include "game/app/world_context.h"
#include "game/config/game_configs.h"
#include "game/config/pack_numbers.h"
#include "game/hero/hero.h"
#include "game/hero/samurai_hero.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

constexpr res::Id kShadowPicture(pack::kPicturesFolder, pack::kShadowPicture);
constexpr int kHeroKind = 0;
constexpr int kSamuraiKind = 1;
// The first player's hero slashes with id 0 and the second player's with this id, which keeps
// their slashes apart.
constexpr int kSecondPlayerSlashId = 10;
constexpr float kHeroHeight = 50;
// The seconds a hero must have spent in a down or dead state before isDown counts it. For example,
// a phase time of 1.4 is not yet down.
constexpr float kDownTime = 1.5f;
// The hit effects of Hero::takeHit.
constexpr int kHitEffectAndCry = 0;
constexpr int kNoHitEffect = 2;

float health(const Hero* h) {
    return h->vitals().health;
}

bool windRuns(const Hero* h) {
    return h->powers().timers[0] > 0;
}

// The phase time check keeps a hero that has only just fallen from counting as down.
bool isDown(const Hero* h) {
    const int s = h->state();
    return (s == kHeroDown || s == kHeroKnockedDownDead || s == kHeroLyingDead) &&
           h->phase().time > kDownTime;
}

// Modes in which a slash does not count toward the combo: the two-player games.
bool keepsCombo(GameMode mode) {
    return mode == GameMode::Coop || isCompetitiveMode(mode);
}

}  // namespace

// Without an owner the context stays null, so isGuest and isHost both answer false and no shadow
// is drawn.
HeroManager::HeroManager() = default;

// One shadow node is built here and reused for every hero, with its scale set for each one while
// drawing. The picture's width is kept as the divisor for that scale.
HeroManager::HeroManager(HeroPlace* owner) : owner_(owner), context_(&owner->context()) {
    const Image shadow(kShadowPicture);
    auto sprite = std::make_unique<SpriteDrawable>(shadow, Rgba(255, 255, 255, 255));
    // Drawn opaque black whatever the picture's colours.
    sprite->color = Rgba(0, 0, 0, 255);
    shadowNode_ = std::make_unique<Node>(std::move(sprite));
    shadowWidth_ = shadow.width;
}

HeroManager::~HeroManager() = default;

bool HeroManager::isGuest() const {
    return context_ && context_->isGuest();
}

bool HeroManager::isHost() const {
    return context_ && context_->isHost();
}

// ---- Heroes ----

bool HeroManager::spawn(int kind, const Vec2<float>& position) {
    if (kind != kHeroKind && kind != kSamuraiKind)
        return false;
    int index = findFreeSlot();
    // The array is full only when there is no empty slot and count_ has reached capacity_.
    if (index < 0 && count_ == capacity_)
        return false;
    const bool newSlot = index < 0;
    if (newSlot)
        index = count_;

    std::unique_ptr<Hero> made;
    bool first = false;
    if (kind == kHeroKind) {
        first = firstPlayerIndex_ < 0;
        made = first ? std::make_unique<Hero>(this, owner_, position, 0, kFirstPlayerHeroId)
                     : std::make_unique<Hero>(this, owner_, position, kSecondPlayerSlashId,
                                              kSecondPlayerHeroId);
    } else {
        made = makeSamuraiHero(position);
        if (!made)
            return false;
    }
    heroes_[static_cast<size_t>(index)] = std::move(made);
    if (newSlot)
        ++count_;
    if (kind == kHeroKind)
        (first ? firstPlayerIndex_ : secondPlayerIndex_) = index;
    return true;
}

std::unique_ptr<Hero> HeroManager::makeSamuraiHero(const Vec2<float>& position) {
    return std::make_unique<SamuraiHero>(this, owner_, position);
}

// Only slots below count_ are scanned, so a hole is reused before the array grows.
int HeroManager::findFreeSlot() {
    for (int i = 0; i < count_; ++i)
        if (!heroes_[static_cast<size_t>(i)])
            return i;
    return -1;
}

bool HeroManager::spawnHero(const Vec2<float>& position) {
    return spawn(kHeroKind, position);
}

bool HeroManager::spawnSamuraiHero(const Vec2<float>& position) {
    return spawn(kSamuraiKind, position);
}

Hero* HeroManager::hero(int index) const {
    // Any index at or past count_ gives null rather than reading an unused slot.
    return index < count_ ? heroes_[static_cast<size_t>(index)].get() : nullptr;
}

Hero* HeroManager::firstPlayerHero() {
    return at(firstPlayerIndex_);
}

Hero* HeroManager::secondPlayerHero() const {
    return at(secondPlayerIndex_);
}

Hero* HeroManager::controlledHero() const {
    // A guest controls the second player's hero, and every other device controls the first
    // player's.
    return at(isGuest() ? secondPlayerIndex_ : firstPlayerIndex_);
}

Hero* HeroManager::playerHero(int player) const {
    // Player 0 maps to the first player's index and player 1 to the second's. Any other number
    // passes -1 to at.
    return at(player == 0 ? firstPlayerIndex_ : player == 1 ? secondPlayerIndex_ : -1);
}

void HeroManager::updateHeroes(float dt) {
    for (int i = 0; i < count_; ++i)
        if (Hero* h = hero(i))
            h->update(dt);
}

void HeroManager::drawHeroes(const Vec2<float>& offset, const Rect<float>&,
                             const Transform& transform) {
    // The slots are drawn from the last to the first, so slot 0 is drawn last of all.
    for (int i = count_ - 1; i >= 0; --i)
        if (Hero* h = hero(i))
            h->drawBody(offset, transform);
}

void HeroManager::drawTrails(const Vec2<float>& offset, const Rect<float>&,
                             const Transform& transform) {
    for (int i = count_ - 1; i >= 0; --i)
        if (Hero* h = hero(i))
            h->drawTrail(offset, transform);
}

void HeroManager::drawShadows(const Vec2<float>& offset, const Rect<float>&,
                              const Transform& transform) {
    // Without its picture the shadow has no width to scale from.
    if (!shadowNode_ || shadowWidth_ <= 0)
        return;
    for (int i = count_ - 1; i >= 0; --i) {
        Hero* h = hero(i);
        if (!h)
            continue;
        const HeroShadow s = h->shadowParams();
        // A hidden value of -1 skips this hero's shadow.
        if (s.hidden == -1)
            continue;
        // The width is scaled to the hero's shadow width. For example, a width of 40 with a
        // picture 80 wide gives a scale of 0.5.
        shadowNode_->scaleX = s.width / shadowWidth_;
        shadowNode_->scaleY = s.scale;
        shadowNode_->drawAt(transform, Vec2<float>(s.x + offset.x, s.y + offset.y));
    }
}

void HeroManager::stopLoopSounds() {
    for (int i = 0; i < count_; ++i)
        if (Hero* h = hero(i))
            h->stopLoopSounds();
}

void HeroManager::restartLoopSounds() {
    for (int i = 0; i < count_; ++i)
        if (Hero* h = hero(i))
            h->restartLoopSounds();
}

// ---- Touches and run buttons ----

void HeroManager::touchBegan(const Vec2<float>& point, const Vec2<float>& offset, int finger,
                             int player) {
    // The touch goes to the given player's hero and is dropped when that player has none.
    if (Hero* h = playerHero(player))
        h->touchBegan(point, offset, finger);
}

void HeroManager::touchMoved(const Vec2<float>& point, const Vec2<float>& offset, int finger,
                             int player) {
    if (Hero* h = playerHero(player))
        h->touchMoved(point, offset, finger);
}

void HeroManager::touchEnded(const Vec2<float>& point, const Vec2<float>& offset, int finger,
                             int player) {
    if (Hero* h = playerHero(player))
        h->touchEnded(point, offset, finger);
}

void HeroManager::runTowardTouch(const Vec2<float>& point, const Vec2<float>& offset, int finger,
                                 int player) {
    if (Hero* h = playerHero(player))
        h->runTowardTouch(point, offset, finger);
}

void HeroManager::powerButtonA(int player) {
    Hero* h = playerHero(player);
    // Heroes holding the earth or fire power ignore the power buttons, as they ignore touches.
    if (!h || h->powers().code == kPowerEarth || h->powers().code == kPowerFire)
        return;
    // Without an owner the hero's own place decides whether power gestures are allowed.
    HeroPlace* map = owner_ ? owner_ : h->place();
    if (!map->place().powerGestures)
        return;
    h->startPowerGesture();
}

void HeroManager::powerButtonB(int player) {
    // Both buttons start the same power gesture.
    powerButtonA(player);
}

void HeroManager::runLeft(int player) {
    if (Hero* h = playerHero(player))
        h->runLeft();
}

void HeroManager::runRight(int player) {
    if (Hero* h = playerHero(player))
        h->runRight();
}

void HeroManager::releaseLeft(int player) {
    if (Hero* h = playerHero(player))
        h->releaseLeft();
}

void HeroManager::releaseRight(int player) {
    if (Hero* h = playerHero(player))
        h->releaseRight();
}

// ---- Queries of the controlled hero ----

Vec2<float> HeroManager::heroPosition() {
    const Hero* h = controlledHero();
    return h ? h->position() : Vec2<float>();
}

Vec2<float> HeroManager::heroVelocity() {
    const Hero* h = controlledHero();
    return h ? h->velocity() : Vec2<float>();
}

Vec2<float> HeroManager::aimPoint() {
    const Hero* h = controlledHero();
    if (!h)
        return Vec2<float>();
    // The x lies one frame's velocity ahead, and the y is (50 + 10) * 0.5 = 30 above the hero. For
    // example, a hero at (100, 0) moving at (4, 0) gives (104, 30).
    return Vec2<float>(h->position().x + h->velocity().x,
                       h->position().y + (kHeroHeight + 10) * 0.5f);
}

float HeroManager::healthRatio() {
    const Hero* h = controlledHero();
    // A hero without a top health (no tuning read) has no ratio: 0, never 0/0.
    return h && h->vitals().topMaxHealth > 0 ? h->vitals().health / h->vitals().topMaxHealth : 0;
}

float HeroManager::heroHealth() {
    const Hero* h = controlledHero();
    return h ? h->vitals().health : 0;
}

bool HeroManager::isHeroInAction() {
    const Hero* h = controlledHero();
    return h && h->state() >= kHeroRunToStroke && h->state() <= 24;
}

bool HeroManager::isHeroKnockedBack() {
    const Hero* h = controlledHero();
    return h && (h->state() == kHeroKnockedBack || h->state() == kHeroRecovering);
}

bool HeroManager::isSlowMotionState() {
    const Hero* h = controlledHero();
    // Slow motion covers the states from the gesture's beginning through kHeroPowerDone.
    return h && h->state() >= kHeroGestureBegin && h->state() <= kHeroPowerDone;
}

float HeroManager::maxHealthRatio() {
    const Hero* h = controlledHero();
    return h ? h->vitals().maxHealth / h->vitals().topMaxHealth : 0;
}

float HeroManager::staminaRatio() {
    const Hero* h = controlledHero();
    // Stamina can exceed its top value, so the ratio is capped at 1. For example, 90 of 80 gives
    // 1.
    return h ? std::min(1.0f, h->vitals().stamina / h->vitals().topStamina) : 0;
}

float HeroManager::staminaCapRatio() {
    const Hero* h = controlledHero();
    return h ? h->vitals().maxStamina / h->vitals().topStamina : 0;
}

int HeroManager::comboCount() {
    const Hero* h = controlledHero();
    return h ? h->score().combo.count : 0;
}

float HeroManager::comboTimerRatio() {
    const Hero* h = controlledHero();
    // The ratio is the combo timer's current value over its limit.
    return h ? h->score().combo.timer / h->score().combo.timeLimit : 0;
}

int HeroManager::lastComboBonus() {
    const Hero* h = controlledHero();
    return h ? h->score().combo.bonus : 0;
}

// ---- Queries of the first player's hero ----

Vec2<float> HeroManager::firstStrokePoint() {
    const Hero* h = firstPlayerHero();
    if (!h)
        return Vec2<float>();
    const StrokePoint& p = h->stroke().points.front();
    return Vec2<float>(p.x, p.y);
}

bool HeroManager::isHeroFacingLeft() {
    const Hero* h = firstPlayerHero();
    return h && h->facingLeft();
}

bool HeroManager::isHeroUnavailable() {
    const Hero* h = firstPlayerHero();
    return h && (isOutOfPlay(h->state()) || h->phase().frozen);
}

bool HeroManager::isDamageBoostActive() {
    const Hero* h = firstPlayerHero();
    return h && h->powers().timers[1] > 0;
}

bool HeroManager::isThirdPowerActive() {
    const Hero* h = firstPlayerHero();
    return h && h->powers().timers[2] > 0;
}

bool HeroManager::isHeroPowerCode28to34() {
    const Hero* h = firstPlayerHero();
    return h && h->powers().code >= 28 && h->powers().code <= 34;
}

bool HeroManager::isHeroInExitState() {
    const Hero* h = firstPlayerHero();
    return h && h->state() == kHeroLeaveArena;
}

bool HeroManager::isHeroFinishingArena() {
    const Hero* h = firstPlayerHero();
    return h && (h->state() == kHeroArenaCleared || h->state() == kHeroLeaveArena);
}

bool HeroManager::isHeroEntering() {
    const Hero* h = firstPlayerHero();
    return h && (h->state() == kHeroWalkIn || h->state() == kHeroStopWalkIn);
}

int HeroManager::bestCombo() {
    const Hero* h = firstPlayerHero();
    return h ? h->score().combo.best : 0;
}

int HeroManager::killCount() {
    const Hero* h = firstPlayerHero();
    return h ? h->score().killCount : 0;
}

int HeroManager::orbsCollected() {
    const Hero* h = firstPlayerHero();
    // Experience orbs and health orbs are counted together.
    return h ? h->score().xpOrbs + h->score().healthOrbs : 0;
}

int HeroManager::powerUseCount() {
    const Hero* h = firstPlayerHero();
    // The count reported is the hero's earth uses.
    return h ? h->score().earthUses : 0;
}

float HeroManager::survivalTime() {
    const Hero* h = firstPlayerHero();
    return h ? h->phase().survivalTime : 0;
}

float HeroManager::sceneDimLevel() {
    const Hero* h = firstPlayerHero();
    if (!h)
        return 0;
    // WATER, FURY, WIND, EARTH.
    for (int timer : {2, 1, 0, 3})
        if (h->powers().timers[static_cast<size_t>(timer)] > 0)
            return h->powers().timers[static_cast<size_t>(timer)];
    const int s = h->state();
    // With no timer running, the scene dims fully during the two gesture states or while any power
    // code other than none is held.
    return s == kHeroGestureBegin || s == kHeroGesture || h->powers().code != kPowerNone ? 1.0f
                                                                                         : 0.0f;
}

// ---- Queries of both players' heroes ----

void HeroManager::nearestHero(Vec2<float>& out, const Vec2<float>& from) {
    // With only one hero, a running wind timer makes the target a random ground spot in the arena.
    // With two heroes, exactly one alive is chosen, and when both are alive the one nearer to from
    // is chosen. When both are dead the second hero's position is used.
    Hero* first = firstPlayerHero();
    Hero* second = secondPlayerHero();
    if (!first) {
        out = Vec2<float>();
    } else if (!second) {
        if (windRuns(first) && owner_) {
            // A decoy on the ground somewhere in the arena.
            const long left = static_cast<long>(owner_->currentArenaLeft());
            const long right = static_cast<long>(owner_->currentArenaRight());
            // The span is at least 1, so the modulo never divides by zero. For example, left 100
            // and right 300 give a span of 201 and an x from 100 to 300.
            const long span = std::max(1L, right - left + 1);
            out = Vec2<float>(static_cast<float>(left + context_->random().next() % span),
                              owner_->groundHeight());
        } else {
            out = first->position();
        }
    } else if ((health(first) > 0) != (health(second) > 0)) {
        out = health(first) > 0 ? first->position() : second->position();
    } else if (health(first) > 0) {
        const bool firstNearer =
            heroLength(first->position() - from) < heroLength(second->position() - from);
        out = firstNearer ? first->position() : second->position();
    } else {
        out = second->position();
    }
}

bool HeroManager::isHeroTargetable() {
    Hero* first = firstPlayerHero();
    Hero* second = secondPlayerHero();
    // A guest only checks the second player's hero. A host with both heroes is targetable unless
    // both have wind running, and otherwise only the first player's hero counts.
    if (isGuest())
        return second && !windRuns(second);
    if (isHost() && first && second)
        return !windRuns(first) || !windRuns(second);
    return first && !windRuns(first);
}

bool HeroManager::isAnyHeroAlive() {
    Hero* first = firstPlayerHero();
    Hero* second = secondPlayerHero();
    // The answer is false when there is no first player's hero, even if a second one is alive.
    return first && (health(first) > 0 || (second && health(second) > 0));
}

bool HeroManager::areHeroesDown() {
    Hero* first = firstPlayerHero();
    Hero* second = secondPlayerHero();
    if (!first)
        return false;
    // A missing second hero counts as down, so a single player's fall is enough.
    return isDown(first) && (!second || isDown(second));
}

bool HeroManager::isFirstPlayerOnlyAlive() {
    Hero* first = firstPlayerHero();
    Hero* second = secondPlayerHero();
    return first && second && health(first) > 0 && health(second) <= 0;
}

bool HeroManager::isSecondPlayerOnlyAlive() {
    Hero* first = firstPlayerHero();
    Hero* second = secondPlayerHero();
    return first && second && health(first) <= 0 && health(second) > 0;
}

// ---- Queries of every hero ----

int HeroManager::samuraiTypeCode() {
    for (int i = 0; i < count_; ++i)
        if (Hero* h = hero(i); h && h->typeCode() == kSamuraiTypeCode)
            return kSamuraiTypeCode;
    return -1;
}

float HeroManager::samuraiHealthRatio() {
    for (int i = 0; i < count_; ++i)
        if (Hero* h = hero(i); h && h->typeCode() == kSamuraiTypeCode)
            return h->healthRatio();
    return 0;
}

int HeroManager::countComputerHeroes() {
    int n = 0;
    for (int i = 0; i < count_; ++i)
        if (Hero* h = hero(i); h && h->isComputerDriven())
            ++n;
    return n;
}

// ---- Reports ----

void HeroManager::onEnemySlashed(int, bool killed) {
    // Only the first player's hero is credited. A combo slash is counted outside the two-player
    // modes, and power charge is added only while its powers are idle and it is in play and not
    // frozen. Experience is always added, and kills also raise the achievement counters, with
    // slash kills counted only while the hero is slashing.
    Hero* h = firstPlayerHero();
    if (!h)
        return;
    const WorldContext& context = h->context();
    Profile& profile = context.profile();
    const HeroConfig& config = context.configs().hero();
    const GameMode mode = profile.play.gameMode;
    if (!keepsCombo(mode)) {
        h->countComboSlash();
    }
    if (h->powersIdle() && !isOutOfPlay(h->state()) && !h->phase().frozen)
        profile.addPowerCharge(config.power_value_per_slash, 0);
    h->addQuestXp(config.xp_per_slash);
    if (killed) {
        if (mode == GameMode::Quest)
            ++profile.achievements.zombieKilledInQuestModeNumber;
        ++profile.achievements.zombieKilledNumber;
        if (h->state() == kHeroSlashing)
            ++profile.achievements.slashKills;
    }
}

void HeroManager::countKill(int type) {
    if (Hero* h = firstPlayerHero())
        h->countKill(type);
}

void HeroManager::addQuestXp(float amount) {
    if (Hero* h = firstPlayerHero())
        h->addQuestXp(amount);
}

void HeroManager::freezeHero() {
    if (Hero* h = firstPlayerHero())
        h->freeze(true);
}

void HeroManager::unfreezeHero() {
    if (Hero* h = firstPlayerHero())
        h->freeze(false);
}

void HeroManager::setHeroEffectTimer(float seconds, int which) {
    if (Hero* h = firstPlayerHero())
        h->setEffectTimer(seconds, which);
}

bool HeroManager::enterArena(int) {
    Hero* h = firstPlayerHero();
    if (!h)
        return false;
    // The argument is ignored, and the hero simply starts walking in.
    h->setState(kHeroWalkIn);
    return true;
}

bool HeroManager::finishArena() {
    Hero* h = firstPlayerHero();
    if (!h)
        return false;
    const int s = h->state();
    // In a challenge the beaten samurai ends the stand-off itself. Elsewhere its defeat opens
    // the next level, so a stand-off with no samurai left to fight (waves without one, or a
    // cleared pool) must end like standing, or the hero stays in an empty arena for ever.
    const bool standOffOver =
        s == kHeroSamuraiStandOff && (h->context().profile().play.gameMode == GameMode::Challenge ||
                                      !owner_ || owner_->bossTypeCode() != kSamuraiTypeCode);
    // The arena finishes only from the walking, running, braking or standing states or from a
    // stand-off that is over. From any other state the call returns false and nothing changes.
    const bool finishes = s == kHeroWalkIn || s == kHeroStopWalkIn || s == kHeroRunning ||
                          s == kHeroBraking || s == kHeroStanding || standOffOver;
    if (finishes)
        h->setState(kHeroArenaCleared);
    return finishes;
}

void HeroManager::beginSlash(int slashId) {
    // The slash id reaches every slot, including the samurai.
    for (int i = 0; i < count_; ++i)
        if (Hero* h = hero(i))
            h->beginSlash(slashId);
}

bool HeroManager::slashHeroes(const Vec2<float>&, const Vec2<float>&, int) {
    return false;
}

bool HeroManager::hitHeroesInRect(float damage, const Rect<float>& area) {
    // Positive damage shows the hit effect and cry, while zero or negative damage shows no effect.
    return hitHeroesInRect(damage, area, damage > 0 ? kHitEffectAndCry : kNoHitEffect);
}

bool HeroManager::hitHeroesInRect(float damage, const Rect<float>& area, int effect) {
    return hitBoth([&](Hero* h) { return h->takeHit(damage, area, effect); });
}

bool HeroManager::hitHeroesKnockBack(float damage, const Rect<float>& area, float fall,
                                     float time) {
    return hitBoth([&](Hero* h) { return h->takeHitKnockBack(damage, area, fall, time); });
}

bool HeroManager::hitHeroesPush(float damage, const Rect<float>& area, const Vec2<float>& direction,
                                float speed, int kind) {
    return hitBoth([&](Hero* h) { return h->takeHitPush(damage, area, direction, speed, kind); });
}

bool HeroManager::hitBoth(const std::function<bool(Hero*)>& take) {
    // Both are always tested: one attack can hit both.
    bool hit = false;
    if (Hero* h = firstPlayerHero())
        hit = take(h);
    if (Hero* h = secondPlayerHero())
        hit = take(h) || hit;
    return hit;
}

bool HeroManager::addHealthOrbs(int n) {
    // Orbs go to the controlled hero, and the answer is false when there is none or it takes none.
    Hero* h = controlledHero();
    return h && h->addHealthOrbs(n);
}

bool HeroManager::addXpOrbs(int n) {
    Hero* h = controlledHero();
    return h && h->addXpOrbs(n);
}

bool HeroManager::endCombo(float heal) {
    Hero* h = controlledHero();
    if (!h)
        return false;
    h->closeComboAndHeal(heal);
    return true;
}

bool HeroManager::reviveFallenPartner() {
    Hero* first = firstPlayerHero();
    Hero* second = secondPlayerHero();
    // A revive happens only when both heroes exist and exactly one is alive. The fallen hero is
    // then revived beside the living one.
    if (!first || !second || (health(first) > 0) == (health(second) > 0))
        return false;
    Hero* living = health(first) > 0 ? first : second;
    Hero* fallen = living == first ? second : first;
    fallen->reviveBeside(*living);
    return true;
}

bool HeroManager::samuraiDashTarget(const Vec2<float>& p) {
    // Samurai dashes are handled by the first player's hero only, and the answer is false without
    // one.
    Hero* h = firstPlayerHero();
    return h && h->samuraiDashTarget(p);
}

bool HeroManager::samuraiDashStep() {
    Hero* h = firstPlayerHero();
    return h && h->samuraiDashStep();
}

}  // namespace vosk

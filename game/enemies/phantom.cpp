/*
 * Runs a boss that summons little monkeys and cannot be hurt while any of them lives. The
 * constructor reads four phases' monkey counts and start clocks from the play record, puts the
 * phantom on the ground and starts it summoning. Each frame, update fades the translucency,
 * handles a stun, may play a voice cue, and steps act's state machine through idle, summon start,
 * one monkey per pass, summon end, hurt and run. Burning is held back while monkeys live.
 * takeDamage turns away hits while monkeys live and restarts the translucent tint, which draw
 * applies.
 */
#include "game/enemies/phantom.h"

#include "engine/scene/node.h"
#include "game/app/game_random.h"
#include "game/app/world_context.h"
#include "game/config/boss_configs.h"
#include "game/config/color_text.h"
#include "game/enemies/actor_colour.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_math.h"
#include "game/enemies/actor_types.h"
#include "game/enemies/play_record.h"
#include "game/hero/hero_manager.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

// The clocks set on entering the first summon and its first monkey.
constexpr float kStartSummonClock = 10.0f;
constexpr float kFirstMonkeyClock = 5.0f;
// A monkey appears this far in front of it; it runs to within this of an arena edge.
constexpr float kMonkeyAhead = 10;
constexpr float kRunInset = 100;
// The voice every 240 sixtieths of a second of an action.
constexpr int kVoicePeriod = 240;
constexpr SingleBodyEnemy::BurnMargins kBurnMargins{1500, 1000, 4000};

// Its speed drawn and its side random.
EnemyKind phantomKind() {
    EnemyKind k(actor_types::kPhantom, res::Id(Phantom::kFolder, Phantom::kShape), Phantom::kFolder,
                Phantom::kClipCount, {Phantom::kSoundFolder, Phantom::kSounds},
                Phantom::kGameOverHint);
    k.spreadSpeed = true;
    k.randomFacing = true;
    return k;
}
const EnemyKind kKind = phantomKind();

}  // namespace

PhantomRecordValues readPhantomRecord(const PhantomConfig& record) {
    PhantomRecordValues v;
    // The kill-record part of the values is filled first; the loop below adds only the four
    // phases.
    static_cast<KillRecordValues&>(v) = readKillRecord(record);
    // Row p holds phase p+1's monkey count and its idle clock, so the loop can read the phases by
    // index.
    const ConfigField<float>* fields[4][2] = {
        {&record.phase1_monkey_number, &record.phase1_monkey_start_timer},
        {&record.phase2_monkey_number, &record.phase2_monkey_start_timer},
        {&record.phase3_monkey_number, &record.phase3_monkey_start_timer},
        {&record.phase4_monkey_number, &record.phase4_monkey_start_timer}};
    for (int p = 0; p < 4; ++p) {
        const float n = fields[p][0]->value();
        // Held within int's range; a summon brings one monkey at least in any case.
        v.phases[p].monkeyNumber = n > 0 ? static_cast<int>(n < 1000 ? n : 1000) : 0;
        v.phases[p].monkeyStartTimer = fields[p][1]->value();
    }
    return v;
}

PhantomRecordValues gamePhantomRecord(ActorPlace* map) {
    return readPhantomRecord(playRecord<PhantomConfig>(*map));
}

Phantom::Phantom(ActorManager* pool, ActorPlace* map, const Vec2<float>& position)
    : Phantom(pool, map, position, gamePhantomRecord(map)) {}

Phantom::Phantom(ActorManager* pool, ActorPlace* map, const Vec2<float>& position,
                 const PhantomRecordValues& record)
    : SingleBodyEnemy(pool, map, kKind) {
    setUpBody(record);
    for (int p = 0; p < 4; ++p)
        phases_[p] = record.phases[p];
    translucentColor_ = parseColor(kTranslucentText);
    burnMargins_ = kBurnMargins;
    // Only the x of the given position is kept; y is always the pool's ground height.
    position_ = Vec2<float>(position.x, actorManager_->groundHeight());
    // Active at once, with a summon.
    startActive(kSummonStart);
    // setAction left the clock at 0; it starts at 10 instead.
    actionTimer_ = kStartSummonClock;
}

Phantom::~Phantom() = default;

bool Phantom::hasLiveSummons() const {
    return actorManager_->countLittleMonkeys() > 0;
}

// Actions

void Phantom::setAction(int action) {
    action_ = action;
    actionTimer_ = 0;
    // The hero's position is read once per action change, and the facing choices in setAction and
    // act use that stored value.
    target_ = actorManager_->heroPosition();
    const float left = actorManager_->arenaLeft();
    const float right = actorManager_->arenaRight();
    int clip = -1;
    bool looped = false;
    switch (action) {
        case kIdle:
            clip = 0;
            looped = true;
            break;
        case kHurt:
            clip = 4;
            break;
        case kSummonStart:
            // Faces the hero: 1 when the hero is to the right.
            facing_ = target_.x > position_.x ? 1 : 0;
            clip = 1;
            break;
        case kSummonOne:
            // The count rises before the spawn, and act compares it with the phase's number. With
            // a number of 3, the third pass reaches 3 and ends the summon. With 0, the first pass
            // already ends it.
            ++summonCount_;
            // A refused spawn still counts toward the summon.
            actorManager_->spawnLittleMonkey(
                Vec2<float>(facing_ == 0 ? position_.x + kMonkeyAhead : position_.x - kMonkeyAhead,
                            position_.y));
            clip = 2;
            looped = true;
            break;
        case kSummonEnd:
            clip = 3;
            break;
        case kRun:
            // Runs to the half away from the hero: a hero left of the arena's middle gives facing
            // 1 and a positive speed.
            facing_ = target_.x < (left + right) / 2 ? 1 : 0;
            enterTimer_ = 0;
            velocity_.x = facing_ == 1 ? speed_ : -speed_;
            clip = 5;
            looped = true;
            break;
        case kDying:
            clip = 6;
            break;
        default:
            break;
    }
    if (clip >= 0)
        playClip(clip, looped);
}

void Phantom::playCue(uint16_t res) {
    HeroManager* h = heroes();
    // The cue plays when there are no heroes at all, and also when the hero is available.
    if (!(h && h->isHeroUnavailable()))
        context().sound().playCue(res::Id(kSoundFolder, res));
}

// Hurts and death

void Phantom::cutApart(const Vec2<float>&, const Vec2<float>&) {
    if (action_ != kDying)
        setAction(kDying);
}

bool Phantom::takeDamage(float amount) {
    if (actorManager_->countLittleMonkeys() > 0) {
        // Shielded: the translucency starts again, the chime only when it had run out.
        if (translucentTimer_ < 0)
            playCue(5);
        // Tint length is kTranslucentTints damage-timer periods; draw shows it while the timer is
        // positive.
        translucentTimer_ = kTranslucentTints * damageTimerMax_;
        return false;
    }
    HeroManager* h = loseHealth(amount);
    // Only these actions give way to the hurt clip, so a dying or already hurt phantom is not
    // restarted.
    if (health_ > 0 && (action_ == kIdle || action_ == kSummonStart || action_ == kSummonOne ||
                        action_ == kSummonEnd || action_ == kRun))
        setAction(kHurt);
    if (health_ <= 0 && h)
        h->countKill(type_);
    return true;
}

int Phantom::phase() const {
    const int p = healthPhase();
    // Past phase 3 with negative health the phase is -1, and act then uses a default phase.
    return p == 3 && health_ < 0 ? -1 : p;
}

// The frame

void Phantom::update(float realDt, float dt) {
    HeroManager* h = heroes();
    // Nothing moves while the hero is out of play, not even the picture.
    if (h && h->isHeroUnavailable()) {
        // The hit cooldown still runs on real time, so hits become possible again once the hero
        // returns.
        hitTimer_ -= realDt;
        return;
    }
    const Vec2<float> old = position_;
    // The translucency fades before beginFrame, so it wears off even on frames that beginFrame
    // stops.
    translucentTimer_ -= realDt;
    if (!beginFrame(realDt, dt))
        return;
    // A power hit is handled once. It sends a living phantom to idle and skips act for the frame.
    if (powerEffectHit_) {
        powerEffectHit_ = false;
        // The stun cannot bring a dying phantom back: it goes on dying.
        if (action_ == kDying) {
            stunTimer_ = -1;
        } else {
            if (action_ != kIdle)
                setAction(kIdle);
            return;
        }
    }
    // Counted once here and passed to act, so every branch this frame sees the same number.
    const int monkeys = actorManager_->countLittleMonkeys();
    // The clock in sixtieths is checked for a multiple of 240. For example, a clock of 4.0 gives
    // 240 and plays a cue, while 10.0 gives 600 with remainder 120 and plays none.
    if (static_cast<int>(static_cast<double>(actionTimer_) * 60.0) % kVoicePeriod == 0)
        playCue(static_cast<uint16_t>(3 + context().random().next() % 2));
    act(monkeys, actor_math::ticks(dt));
    // While monkeys live, the strike timer stays at 0 and no burn is checked; otherwise burn
    // compares against the position from before the move.
    if (hasLiveSummons())
        strikeTimer_ = 0;
    else
        burn(old);
}

void Phantom::act(int monkeys, double k) {
    const int p = phase();
    const PhantomPhase none;
    // Phase -1 falls back to a default phase, so the table is never indexed out of range.
    const PhantomPhase& ph = p >= 0 ? phases_[p] : none;
    const float left = actorManager_->arenaLeft();
    const float right = actorManager_->arenaRight();
    switch (action_) {
        case kIdle:
            if (stunTimer_ > 0)
                break;
            facing_ = target_.x > position_.x ? 1 : 0;
            enterTimer_ = 0;
            if (actorManager_->heroHealthRatio() > 0 && actorManager_->isHeroTargetable()) {
                // The idle clock runs only while no monkey lives.
                if (monkeys > 0) {
                    actionTimer_ = 0;
                } else if (actionTimer_ > ph.monkeyStartTimer) {
                    summonCount_ = 0;
                    setAction(kSummonStart);
                }
            }
            break;
        case kHurt:
            if (clipDone())
                setAction(kRun);
            break;
        case kSummonStart:
            if (clipDone()) {
                setAction(kSummonOne);
                actionTimer_ = kFirstMonkeyClock;
            }
            break;
        case kSummonOne:
            if (clipDone()) {
                // A stun ends the summon early, after the current clip finishes.
                if (stunTimer_ > 0 || summonCount_ >= ph.monkeyNumber) {
                    summonCount_ = 0;
                    setAction(kSummonEnd);
                } else {
                    setAction(kSummonOne);
                }
            }
            break;
        case kSummonEnd:
            if (clipDone())
                setAction(kIdle);
            break;
        case kRun:
            drift(k);
            // With arena edges 0 and 1000, the run ends once x drops below 100 or rises above 900.
            // If monkeys still live it returns to idle; otherwise a new summon begins.
            if (position_.x < left + kRunInset || position_.x > right - kRunInset) {
                if (monkeys > 0) {
                    setAction(kIdle);
                } else {
                    summonCount_ = 0;
                    setAction(kSummonStart);
                }
            }
            break;
        case kDying:
            // After kDyingTime on the dying clock, the state becomes cut apart.
            if (actionTimer_ > kDyingTime)
                setState(kCutApart);
            break;
        default:
            break;
    }
}

void Phantom::draw(const Vec2<float>& offset, const Rect<float>& context,
                   const Transform& transform) {
    // The damage tint takes precedence over the translucency.
    const bool translucent = !(damageTimer_ > 0) && translucentTimer_ > 0;
    if (translucent)
        actor_colour::setSpriteColour(Actor::context(), translucentColor_);
    SingleBodyEnemy::draw(offset, context, transform);
    // The stage colour is put back so that sprites drawn later are not tinted.
    if (translucent)
        actor_colour::setSpriteColour(Actor::context(), actorManager_->stageColor());
}

}  // namespace vosk

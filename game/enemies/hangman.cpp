/*
 * Drives the hanging mine-throwing boss. It reads and repairs four phase records, then runs a
 * two-mode state machine: setMode(kRun) freezes the hero and plans a run to the far side of the
 * arena. update then steps the actions set off, walk, stop, take mine, throw (once per mine) and
 * recover at each evenly spaced stop. Reaching the run's end switches to waiting, where wait
 * releases the hero after a short delay and starts the next run once the hero stays close.
 * groupsThrown_ counts the groups of the current run and, while waiting, also marks a release
 * still to come.
 */
#include "game/enemies/hangman.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/scene/animation.h"
#include "engine/scene/node.h"
#include "game/app/game_random.h"
#include "game/app/world_context.h"
#include "game/config/boss_configs.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_math.h"
#include "game/enemies/actor_types.h"
#include "game/enemies/play_record.h"
#include "game/enemies/record_warning.h"
#include "game/hero/hero_manager.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

constexpr int kSounds = 5;
// The walk cue is drawn from the first three of the kind's sounds.
constexpr int kWalkCues = 3;
constexpr float kWalkClipSpeed = 1.5f;
// The waiting clock jumps here when the hero first comes close.
constexpr float kCloseMark = 100000;
// Where a mine leaves the hand, from the hangman, and how far ahead the first lands and each
// next one beyond it.
constexpr float kThrowAhead = 20;
constexpr float kThrowBelow = 100;
constexpr double kFirstMine = 40;
constexpr double kMineSpacing = 55;
// The mine's launch speed: the unit aim direction is scaled by this.
constexpr float kMineSpeed = 15;

// A count from a record, truncated toward zero; not a number gives 0.
int wholeCount(float value) {
    // The value is clamped to the int range before the cast, since casting an out-of-range float
    // is undefined; 3.9 gives 3, -2.7 gives -2 and 1e12 gives the int maximum.
    if (std::isnan(value))
        return 0;
    const double limit = std::numeric_limits<int>::max();
    return static_cast<int>(std::fmax(-limit, std::fmin(limit, std::trunc(value))));
}

float topOf(const Polygon& p) {
    const Rect<float> r = p.boundingRect();
    // The largest y of the polygon's bounding box.
    return r.origin.y + r.size.y;
}

// The walk's clips 1 to 3 play faster; its shadow is twice its hit outline's width.
EnemyKind hangmanKind() {
    EnemyKind k(actor_types::kHangman, res::Id(Hangman::kFolder, 9), Hangman::kFolder,
                Hangman::kClipCount, {Hangman::kSoundFolder, kSounds}, Hangman::kGameOverHint);
    k.clips.speedFirst = 1;
    k.clips.speedLast = 3;
    k.clips.speed = kWalkClipSpeed;
    k.shadowShare = 2;
    return k;
}
// Built once and shared by every hangman.
const EnemyKind kKind = hangmanKind();

}  // namespace

HangmanRecordValues readHangmanRecord(const HangmanConfig& record) {
    HangmanRecordValues v;
    // Fills only the base kill-record part of the result.
    static_cast<KillRecordValues&>(v) = readKillRecord(record);
    // Each row is a phase, and its columns are the group count, the fewest mines and the most
    // mines, so one loop reads all four.
    const ConfigField<float>* fields[4][3] = {
        {&record.phase1_groups_number, &record.phase1_min_mine_number,
         &record.phase1_max_mine_number},
        {&record.phase2_groups_number, &record.phase2_min_mine_number,
         &record.phase2_max_mine_number},
        {&record.phase3_groups_number, &record.phase3_min_mine_number,
         &record.phase3_max_mine_number},
        {&record.phase4_groups_number, &record.phase4_min_mine_number,
         &record.phase4_max_mine_number}};
    for (int p = 0; p < 4; ++p) {
        v.phases[p].groups = wholeCount(fields[p][0]->value());
        v.phases[p].minMines = wholeCount(fields[p][1]->value());
        v.phases[p].maxMines = wholeCount(fields[p][2]->value());
    }
    return v;
}

HangmanRecordValues gameHangmanRecord(ActorPlace* map) {
    return readHangmanRecord(playRecord<HangmanConfig>(*map));
}

void mendHangmanPhases(HangmanRecordValues& record) {
    for (int p = 0; p < 4; ++p) {
        HangmanPhase& phase = record.phases[p];
        // "phase1" to "phase4", the prefix of the record fields named in the warnings.
        const std::string key = "phase" + std::to_string(p + 1);
        // A run of no groups would end without ever letting go of the hero.
        if (phase.groups < 1) {
            warnOnce("Configuration " + record.name + ": " + key + "_groups_number " +
                     std::to_string(phase.groups) + " is below 1, taken as 1");
            phase.groups = 1;
        }
        // With min 4 and max 2, max becomes 4, so every group of that phase has exactly 4 mines.
        if (phase.maxMines < phase.minMines) {
            warnOnce("Configuration " + record.name + ": " + key + "_max_mine_number " +
                     std::to_string(phase.maxMines) + " is below " + key + "_min_mine_number " +
                     std::to_string(phase.minMines) + ", taken as " +
                     std::to_string(phase.minMines));
            phase.maxMines = phase.minMines;
        }
    }
}

Hangman::Hangman(ActorManager* pool, ActorPlace* map, const Vec2<float>& position)
    : Hangman(pool, map, position, gameHangmanRecord(map)) {}

Hangman::Hangman(ActorManager* pool, ActorPlace* map, const Vec2<float>&,
                 const HangmanRecordValues& record)
    : SingleBodyEnemy(pool, map, kKind) {
    // The mended phases are kept on a copy; the caller's record is left as given.
    HangmanRecordValues mended = record;
    mendHangmanPhases(mended);
    for (int p = 0; p < 4; ++p)
        phases_[p] = mended.phases[p];
    setUpBody(record);
    // The cut outline's top is the rope's end: the figure hangs below its position.
    bodyOffset_.y = -topOf(cutOutline());
    facing_ = 1;
    // The position argument is ignored. target_ equals the position, so nothing is pending until
    // the first stop is chosen.
    position_ = target_ = Vec2<float>(map_->startedArenaLeft() + kStartInset, kHangHeight);
    // The fight opens with a run, which freezes the hero at once.
    setMode(kRun);
    startActive(kIdle);
}

Hangman::~Hangman() {
    // Removed while holding the hero (the pool cleared, the guest's copy gone): let go.
    if (state_ != kCutApart)
        releaseHold();
}

// Modes and actions

int Hangman::phase() const {
    return healthPhase();
}

int Hangman::drawMineCount(int p) const {
    const HangmanPhase& phase = phases_[p];
    // This also covers an unmended record whose most is below its fewest.
    if (phase.minMines >= phase.maxMines)
        return phase.minMines;
    // The span is widened to long so that max - min + 1 cannot overflow int. With min 2 and max 5
    // the span is 4, giving 2 + next() % 4, which lies in 2..5.
    const long span = static_cast<long>(phase.maxMines) - phase.minMines + 1;
    return static_cast<int>(phase.minMines + context().random().next() % span);
}

float Hangman::arenaMiddle() const {
    return (map_->startedArenaLeft() + map_->startedArenaRight()) / 2;
}

void Hangman::setMode(int mode) {
    mode_ = mode;
    // Every mode change restarts enterTimer_, which isHoldingHero measures against kHurtHoldTime.
    enterTimer_ = 0;
    if (mode != kRun)
        return;
    const int p = phase();
    // The group count is fixed for the whole run, while the group size is drawn again at each
    // stop.
    groupCount_ = phases_[p].groups;
    groupSize_ = drawMineCount(p);
    if (HeroManager* h = heroes())
        h->freezeHero();
    groupsThrown_ = 0;
    runStart_ = position_;
    // The run heads for the far side. With arena 0..700 and x at 220, the middle 350 lies to the
    // right, so the run ends at 540.
    runEnd_.x = arenaMiddle() > position_.x ? map_->startedArenaRight() - kRunEndInset
                                            : map_->startedArenaLeft() + kRunEndInset;
    runEnd_.y = position_.y;
}

void Hangman::setAction(int action) {
    // actionTimer_ restarts with each action, so wait measures time since idling began.
    actionTimer_ = 0;
    action_ = action;
    // Actions outside kIdle..kRecover are recorded but play no clip.
    if (action < kIdle || action > kRecover)
        return;
    switch (action) {
        case kIdle:
            playClip(0, true);
            break;
        case kSetOff:
            playWalkCue();
            // facing_ is 1 for right and 0 for left.
            facing_ = target_.x > position_.x ? 1 : 0;
            playClip(1, false);
            break;
        case kWalk:
            facing_ = target_.x > position_.x ? 1 : 0;
            playClip(2, true);
            break;
        default:
            // Stop, take a mine, throw and recover play once.
            playClip(action - kIdle, false);
            break;
    }
}

void Hangman::playWalkCue() {
    context().sound().playCue(
        res::Id(kSoundFolder, static_cast<uint16_t>(context().random().next() % kWalkCues)));
}

// The hold

bool Hangman::isHoldingHero() const {
    if (mode_ != kRun)
        return false;
    // The hold lasts while the hangman is unhurt or for the first kHurtHoldTime seconds of the
    // run. After that, every call unfreezes the hero again, even though the method is const.
    if (health_ == healthMax_ || enterTimer_ <= kHurtHoldTime)
        return true;
    if (HeroManager* h = heroes())
        h->unfreezeHero();
    return false;
}

void Hangman::releaseHold() {
    // In waiting mode, a positive groupsThrown_ means wait has not yet released the hero.
    if (mode_ != kRun && groupsThrown_ <= 0)
        return;
    if (HeroManager* h = heroes())
        h->unfreezeHero();
}

bool Hangman::takeDamage(float amount) {
    HeroManager* h = loseHealth(amount);
    // A surviving hit outside a run starts a fresh run from where the hangman stands. A hit during
    // a run leaves that run as it is.
    if (health_ > 0 && mode_ != kRun)
        setMode(kRun);
    if (health_ <= 0 && h)
        h->countKill(type_);
    // Damage is always accepted.
    return true;
}

void Hangman::cutApart(const Vec2<float>& entry, const Vec2<float>& exit) {
    SingleBodyEnemy::cutApart(entry, exit);
    // The hold is released only if the base call actually cut it apart.
    if (state_ == kCutApart)
        releaseHold();
}

// The frame

void Hangman::update(float realDt, float dt) {
    // The hit and damage timers count down in real time, while the mode and action timers count up
    // in game time.
    hitTimer_ -= realDt;
    enterTimer_ += dt;
    actionTimer_ += dt;
    damageTimer_ -= realDt;
    rootNode_->update(dt);
    const Vec2<float> hero = actorManager_->heroPosition();
    switch (action_) {
        case kIdle:
            // Idle means watching the hero while waiting, and heading for the next stop during a
            // run.
            if (mode_ == kWaiting)
                wait(hero);
            else
                setOffToNextStop();
            break;
        case kSetOff:
            velocity_.x = 0;
            if (clipDone())
                setAction(kWalk);
            break;
        case kWalk:
            walk(dt);
            break;
        case kStop:
            velocity_.x = 0;
            if (clipDone())
                arriveAtStop();
            break;
        case kTakeMine:
            if (clipDone())
                setAction(kThrow);
            break;
        case kThrow:
            if (clipDone() && mode_ == kRun)
                throwMine();
            break;
        case kRecover:
            if (clipDone())
                setAction(kIdle);
            break;
        default:
            break;
    }
}

void Hangman::wait(const Vec2<float>& hero) {
    HeroManager* h = heroes();
    // The pending release fires kReleaseDelay seconds after the idle began, then clears the
    // marker.
    if (groupsThrown_ > 0 && actionTimer_ > kReleaseDelay) {
        groupsThrown_ = 0;
        if (h)
            h->unfreezeHero();
    }
    // Only horizontal distance counts.
    const bool close = std::fabs(hero.x - position_.x) < kCloseDistance;
    // The clock jumps when the hero first comes close, and the delay counts from there.
    if (close && actionTimer_ < kCloseMark)
        actionTimer_ = kCloseMark;
    const bool heroReady =
        h && !h->isHeroInAction() && !h->isHeroPowerCode28to34() && !h->isHeroUnavailable();
    // A run starts enterTime_ seconds after the hero first came close, provided the hero is close
    // and ready at that moment. The jump is never undone, so leaving and returning does not
    // restart the delay. For example, with enterTime_ 2, a hero arriving at t = 1 raises the timer
    // to 100000, and the run can start once it passes 100002.
    if (static_cast<double>(actionTimer_) >
            static_cast<double>(enterTime_) + static_cast<double>(kCloseMark) &&
        health_ > 0 && heroReady && close)
        setMode(kRun);
}

void Hangman::setOffToNextStop() {
    // With n groups, the stops lie at (i + 1)/(n + 1) of the run, strictly between its start and
    // end. For n = 2 from 220 to 540, they are 326.7, 433.3 and then 540.
    if (groupsThrown_ < groupCount_) {
        // The phase may have changed since the last group.
        groupSize_ = drawMineCount(phase());
        const float f = static_cast<float>(groupsThrown_ + 1) / static_cast<float>(groupCount_ + 1);
        target_ = runStart_ + (runEnd_ - runStart_) * f;
    } else {
        target_ = runEnd_;
    }
    setAction(kSetOff);
}

void Hangman::walk(float dt) {
    velocity_.x = facing_ == 0 ? -speed_ : speed_;
    const double k = actor_math::ticks(dt);
    drift(k);
    // Reaching the stop exactly counts too: a stop where it stands is over at once.
    if ((facing_ == 1 && position_.x >= target_.x) || (facing_ == 0 && position_.x <= target_.x)) {
        // Snapping matters because arriveAtStop compares x with runEnd_.x exactly.
        position_.x = target_.x;
        setAction(kStop);
    }
}

void Hangman::arriveAtStop() {
    if (mode_ != kRun)
        return;
    // Every stop except the run's end throws a group.
    if (position_.x != runEnd_.x) {
        setAction(kTakeMine);
        return;
    }
    // While waiting, it faces the arena's middle.
    facing_ = arenaMiddle() > position_.x ? 1 : 0;
    // Every run lets go of the hero half a second after it ends, also one that threw nothing.
    if (groupsThrown_ < 1)
        groupsThrown_ = 1;
    setMode(kWaiting);
    setAction(kIdle);
}

void Hangman::throwMine() {
    const double g = actorManager_->groundHeight();
    // Mine i lands 40 + 55·i ahead, so 40, 95, 150 and so on.
    const double d = kFirstMine + throwIndex_ * kMineSpacing;
    const float side = facing_ == 1 ? 1.0f : -1.0f;
    const Vec2<float> from(position_.x + side * kThrowAhead, position_.y - kThrowBelow);
    const double aimX = position_.x + side * d;
    // The aim is from the hand to the ground. Facing right at (300, 310) with ground 70, the hand
    // is at (320, 210), the landing point at x 340, and the direction (20, -140).
    const Vec2<float> toward(static_cast<float>(aimX - from.x), static_cast<float>(g - from.y));
    actorManager_->spawnHangmanMine(from, actor_math::unit(toward) * kMineSpeed);
    ++throwIndex_;
    // The throw action is replayed once per mine of the group; then the count resets, the group is
    // counted and recover follows.
    if (throwIndex_ < groupSize_) {
        setAction(kThrow);
        return;
    }
    throwIndex_ = 0;
    ++groupsThrown_;
    setAction(kRecover);
}

}  // namespace vosk

/*
 * Runs the hero's state machine and its per-frame update. setState shifts the last two states into
 * the history, resets the state clock and calls the new state's entry from a table; runStateStep
 * calls the current state's step each frame. playerStates builds that table once from the entries
 * and steps in Hero::States. Hero::update drives a frame in a fixed order: upgrades and timers,
 * power charge, stroke payment, forced changes for death and new strokes, the state step, then
 * clampToView, which bounds the position and makes the landing and wall-slam changes. A host
 * publishes the world state at the end; a guest applies it before and after.
 */
#include <algorithm>
#include <cmath>

#include "engine/scene/animation_control.h"
#include "engine/scene/node.h"
#include "game/app/game_random.h"
#include "game/app/game_tables.h"
#include "game/app/profile.h"
#include "game/app/world_context.h"
#include "game/config/game_configs.h"
#include "game/enemies/actor_types.h"
#include "game/hero/hero.h"
#include "game/hero/hero_manager.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

// Degrees per radian, for turning the atan2 angle in the Slashing entry into a node rotation.
constexpr float kRadiansToDegrees = 57.29578f;
// Seconds of standing before fidget restarts the state clock and rolls for a fidget clip.
constexpr float kFidgetPeriod = 3.0f;
// State time between dust puffs; spawnDust resets the state clock itself to space them.
constexpr float kDustPeriod = 0.1f;
// Half the hero's width, kept between the hero's centre and each view edge.
constexpr float kHalfWidth = 20;
// With a fixed arena camera the view spans this far left and right of the arena's middle, 480
// units in all.
constexpr float kFixedCameraHalfView = 240;
// On a tablet the fixed view reaches this far right of the middle instead of 240.
constexpr float kFixedCameraTabletRight = 272;
constexpr float kRightMargin = 80;
// How far short of the stroke start arriveAtStrokeStart may stop when the next point lies beyond
// it.
constexpr float kEarlyArrival = 100;
// The height the fly-in starts from, 250 units left of the arena.
constexpr float kFlyInHeight = 350;
// The stroke time limit while in the Gesture state, replacing the stamina-scaled limit.
constexpr float kGestureStrokeTime = 0.2f;
// The hint state handed to the map when the fly-in lands.
constexpr int kLandedHint = 13;

// The remainder of the generator's next value by n; the callers use it as a roll out of 101.
long draw(GameRandom& random, long n) {
    return random.next() % n;
}

// A linear search of a short literal list of state numbers.
bool inList(int state, std::initializer_list<int> states) {
    return std::find(states.begin(), states.end(), state) != states.end();
}

// A gunslinger on either side of the arena's middle, as the place tells it.
bool gunslingerInArena(HeroPlace& place) {
    // True when the place reports a gunslinger on the left or the right side.
    return place.standsOnSide(actor_types::kGunslinger, ArenaSide::Left) ||
           place.standsOnSide(actor_types::kGunslinger, ArenaSide::Right);
}

}  // namespace

// History and clock change first, even for an out-of-range number, so previous and older always
// trace the last calls. Example: Standing then setState(kHeroRunToStroke) gives previous Standing
// and older whatever came before it.
void Hero::setState(int state) {
    phase_.older = phase_.previous;
    phase_.previous = phase_.state;
    phase_.state = state;
    phase_.time = 0;
    // An out-of-range state keeps the new number and zeroed clock but gets no reset and no entry;
    // runStateStep then does nothing.
    if (state < 0 || state >= kHeroStateCount)
        return;

    // The hit box before the change is kept for code that compares hit boxes across a change.
    motion_.previousHitBox = motion_.hitBox;
    effectQueue_->clear();
    bodyNode_->rotation = 0;
    updateRunSound();
    // The entry runs last so it sees the new state and clock; an entry may call setState again, as
    // SlashStart does, and the history then records the state it left. Slots with no entry, such
    // as LeaveArena, only get the reset.
    if (const auto enter = (*states_)[static_cast<size_t>(state)].enter)
        enter(*this);
}

// The same range check as setState; states whose table slot is unset, 22 to 24, have no step and
// stand still.
void Hero::runStateStep(float dt, float ticks) {
    if (phase_.state < 0 || phase_.state >= kHeroStateCount)
        return;
    if (const auto step = (*states_)[static_cast<size_t>(phase_.state)].step)
        step(*this, dt, ticks);
}

// The player's hero's entries (named after the state) and steps (named after what they do).
struct Hero::States {
    // ---- Entries ----

    static void walkIn(Hero& h) {
        // Walking in always faces right, and the launch keeps the current speeds with the
        // horizontal one made non-negative.
        h.turn(1);
        h.accelerateAhead();
        h.launch(Vec2<float>(std::fabs(h.motion().velocity.x), h.motion().velocity.y));
        h.clearStroke();
        h.playRunClips();
    }
    static void arenaCleared(Hero& h) {
        // The combo is closed before the walk out, then the walk-in entry sets up the run.
        h.closeComboForArena();
        walkIn(h);
    }
    static void stopWalkIn(Hero& h) {
        // Only Quest mode restarts the survival clock when the hero stops after walking in.
        if (h.context().profile().play.gameMode == GameMode::Quest)
            h.restartSurvivalClock();
        h.clearStroke();
        h.replayClip(kClipStop, false);
    }
    static void running(Hero& h) {
        h.clearStroke();
        h.playRunClips();
    }
    static void braking(Hero& h) {
        h.clearStroke();
        h.replayClip(kClipStop, false);
    }
    static void standing(Hero& h) {
        // Setting the run target to the current position leaves nothing to run toward.
        h.runTo(h.motion().position);
        h.clearStroke();
        h.halt();
        h.bodyQueue_->clear();
        // The landing clip plays once before the looping stand clip only when coming down from a
        // slash.
        if (h.phase().previous == kHeroFallAfterSlash)
            h.playClip(kClipLand, false);
        h.playClip(kClipStand, true);
    }
    static void down(Hero& h) {
        h.clearStroke();
        h.halt();
        h.replayClip(kClipDown, false);
    }
    static void runToStroke(Hero& h) {
        // Aims at the first uncut stroke point, falling back to point 0 when there is none.
        h.aimAt(h.firstCutPointAt());
        const int oldFacing = h.motion().facing;
        h.turnToward(h.stroke().start.x);
        // Turning round kills the horizontal speed so the hero does not slide the wrong way before
        // accelerating.
        if (h.motion().facing != oldFacing)
            h.haltRun();
        h.accelerateAhead();
        h.playRunClips();
    }
    static void brakeBeforeLeap(Hero& h) {
        h.aimSlashAt(h.firstCutPointAt());
        h.replayClip(kClipStop, false);
    }
    static void leap(Hero& h) {
        h.turnToward(h.stroke().start.x);
        h.launchToward(h.stroke().start, h.motion().jumpSpeed);
        h.replayClip(kClipDash, false);
        h.spawnEffect(kEffectLeap);
    }
    static void slashStart(Hero& h) {
        // SlashStart has no step, so it never lasts a frame: the slash begins on the map, the
        // blade restarts and the state moves on to Slashing at once. The start effect spawns after
        // the Slashing entry has run.
        h.map_->beginSlash(h.identity().slashId);
        h.restartBlade();
        h.setState(kHeroSlashing);
        h.spawnEffect(kEffectSlashStart);
    }
    static void slashing(Hero& h) {
        h.playSlashSound();
        const int k = h.firstCutPoint();
        // A guest does not aim from its own stroke points.
        if (k >= 0 && !h.context().isGuest()) {
            const StrokePoint& p = h.stroke().points[static_cast<size_t>(k)];
            h.aimAt(Vec2<float>(p.x, p.y));
        }
        const Vec2<float> d = h.stroke().start - h.motion().position;
        // The y difference is negated before atan2; the rotation was reset to 0 by setState.
        // Example: d = (10, -10) gives atan2(10, 10) = 45 degrees.
        h.bodyNode_->rotation = std::atan2(-d.y, d.x) * kRadiansToDegrees;
        // A stroke start straight above or below keeps the current facing.
        if (d.x != 0)
            h.turn(d.x > 0 ? 1 : 0);
        h.halt();
        h.bodyQueue_->clear();
        h.playClip(kClipSlash, true);
    }
    static void fallAfterSlash(Hero& h) {
        const float ground = h.map_->groundHeight();
        h.aimAt(Vec2<float>(h.motion().position.x, ground));
        // A hero found below ground is lifted onto it, then launched downward at jump speed only
        // if above ground; otherwise it gets no velocity.
        h.moveToY(std::max(h.motion().position.y, ground));
        h.launch(Vec2<float>(0, h.motion().position.y > ground ? -h.motion().jumpSpeed : 0));
        h.replayClip(kClipAir, true);
    }
    static void leapToCut(Hero& h) {
        h.aimSlashAt(h.firstCutPointAt());
        h.turnToward(h.stroke().start.x);
        h.launchToward(h.stroke().start, h.motion().jumpSpeed);
        h.replayClip(kClipAir, true);
    }
    static void runToCut(Hero& h) {
        h.aimSlashAt(h.firstCutPointAt());
        h.moveToY(h.map_->groundHeight());
        h.turnToward(h.stroke().start.x);
        h.launch(
            Vec2<float>(h.motion().facing == 1 ? h.motion().runSpeed : -h.motion().runSpeed, 0));
        h.replayClip(kClipRun, true);
    }
    static void lowSlashEnd(Hero& h) {
        h.moveToY(h.map_->groundHeight());
        h.aimAt(h.motion().position);
        // The hero slides at half run speed in its facing direction while braking to a stand.
        h.launch(Vec2<float>(h.motion().halfRunSpeed * (h.motion().facing == 1 ? 1.0f : -1.0f), 0));
        h.clearStroke();
        h.replayClip(kClipStop, false);
    }
    static void dropForGesture(Hero& h) {
        h.clearStroke();
        h.replayClip(kClipAir, true);
        h.launch(Vec2<float>(0, -h.motion().jumpSpeed));
    }
    static void landForGesture(Hero& h) {
        h.clearStroke();
        h.halt();
        h.moveToY(h.map_->groundHeight());
        h.replayClip(kClipLand, false);
    }
    static void gestureBegin(Hero& h) {
        h.playGestureShout();
        h.halt();
        h.clearStroke();
        h.replayClip(kClipGesture, false);
    }
    static void gesture(Hero& h) {
        // Gesture has no step; it only asks for the power-gesture view while alive and stays until
        // other code changes the state.
        if (h.vitals().health > 0)
            h.context().post(WorldEvent::powerGestureView());
    }
    static void powerDone(Hero& h) {
        h.halt();
        h.clearStroke();
        h.replayClip(kClipPowerDone, false);
    }
    // A hit's state: no stroke, the horizontal motion stopped or kept, and its clip.
    template <int Clip, bool Looped, bool StopX>
    static void hit(Hero& h) {
        h.clearStroke();
        if (StopX)
            h.haltRun();
        h.replayClip(Clip, Looped);
    }
    static void knockedDownDead(Hero& h) {
        // The knock-back clip goes on.
        h.clearStroke();
        h.haltRun();
    }
    static void slammed(Hero& h) {
        h.clearStroke();
        h.halt();
        h.replayClip(kClipSlammed, false);
    }
    static void standOff(Hero& h) {
        h.playGestureShout();
        h.turn(1);
        h.clearStroke();
        // The duel always starts facing right, 50 units inside the arena's left edge.
        h.moveToX(h.map_->currentArenaLeft() + 50);
        h.bodyQueue_->clear();
        // Coming back from a samurai return, the landing clip plays before the gesture.
        if (h.phase().previous == kHeroSamuraiReturn)
            h.playClip(kClipLand, false);
        h.playClip(kClipGesture, false);
    }
    static void samuraiDash(Hero& h) {
        h.clearStroke();
        h.replayClip(kClipAir, false);
    }
    static void samuraiWait(Hero& h) { h.clearStroke(); }
    static void samuraiPass(Hero& h) {
        h.clearStroke();
        h.replayClip(kClipSlash, true);
    }
    static void flyIn(Hero& h) {
        const float left = h.map_->currentArenaLeft();
        // The fly-in starts 250 units left of the arena at the fly-in height and aims at the
        // ground 50 units inside the left edge, at half slash speed.
        h.moveTo(Vec2<float>(left - 250, kFlyInHeight));
        h.runTo(Vec2<float>(left + 50, h.map_->groundHeight()));
        h.launchToward(h.motion().runTarget, 0.5f * h.motion().slashSpeed);
        h.clearStroke();
        h.replayClip(kClipAir, false);
    }
    static void landed(Hero& h) {
        // Sets the hint state that waitForHint then waits on.
        h.map_->setHintState(kLandedHint);
        h.clearStroke();
        h.halt();
        h.bodyQueue_->clear();
        h.playClip(kClipLand, false);
        h.playClip(kClipStand, true);
    }

    // ---- Steps ----

    // Walking in or running: once past the run target, stop (1 from 0, 5 from 4).
    static void runToTarget(Hero& h, float, float ticks) {
        h.run(ticks);
        // Only travel toward the target counts: at zero horizontal speed neither test holds.
        // Example: velocity.x 3, position 510, target 500 gives past, so WalkIn moves to
        // StopWalkIn and Running to Braking.
        const bool past =
            (h.motion().velocity.x > 0 && h.motion().position.x > h.motion().runTarget.x) ||
            (h.motion().velocity.x < 0 && h.motion().position.x < h.motion().runTarget.x);
        if (past) {
            h.stopAccelerating();
            h.turn(h.motion().velocity.x > 0 ? 1 : 0);
            h.setState(h.phase().state == kHeroWalkIn ? kHeroStopWalkIn : kHeroBraking);
        } else {
            h.spawnDust();
        }
    }
    // Leaving the arena: the view clamp sees the target passed.
    static void runOn(Hero& h, float, float ticks) {
        h.run(ticks);
        h.spawnDust();
    }
    static void brakeToStand(Hero& h, float, float ticks) {
        // Factor 1 brakes at the base rate; the state changes only once the speed reaches zero.
        if (h.brake(ticks, 1))
            h.setState(kHeroStanding);
    }
    static void brakeAndClipToStand(Hero& h, float, float ticks) {
        // brake is the left operand, so it runs every frame, whether or not the clip has ended.
        if (h.brake(ticks, 1) && h.clipEnded())
            h.setState(kHeroStanding);
    }
    static void brakeToLeap(Hero& h, float, float ticks) {
        // Factor 2 brakes twice as hard before the leap.
        if (h.brake(ticks, 2))
            h.setState(kHeroLeap);
    }
    static void fidget(Hero& h, float, float ticks) {
        h.move(ticks);
        // Each full period restarts the state clock, and a roll under 50 queues a fidget followed
        // by the looping stand.
        if (h.phase().time < kFidgetPeriod)
            return;
        h.restartStateClock();
        if (draw(h.context().random(), 101) < 50) {
            h.bodyQueue_->clear();
            h.playClip(kClipFidget, false);
            h.playClip(kClipStand, true);
        }
    }
    static void runToStrokeStart(Hero& h, float, float ticks) {
        h.run(ticks);
        h.spawnDust();
        // May change the state to BrakeBeforeLeap or SlashStart through reachStrokeStart.
        h.arriveAtStrokeStart();
    }
    static void leapToStrokeStart(Hero& h, float, float ticks) {
        h.move(ticks);
        // passed also snaps the hero onto the stroke start.
        if (h.passed(h.stroke().start))
            h.setState(kHeroSlashStart);
    }
    static void slash(Hero& h, float, float ticks) { h.slashStep(ticks); }
    static void landAfterSlash(Hero& h, float, float ticks) {
        h.move(ticks);
        h.clearStroke();
        if (h.passed(h.stroke().start))
            h.setState(kHeroStanding);
    }
    static void leapToNextCut(Hero& h, float, float ticks) {
        // Ground is read before moving. Arrival also counts when the hero has no velocity left,
        // and the landing dust appears only when it arrives within jump height of the ground.
        const float ground = h.groundHeight();
        h.move(ticks);
        if (h.passed(h.stroke().start) || h.motion().velocity == Vec2<float>()) {
            if (h.motion().position.y - ground < h.motion().jumpHeight)
                h.spawnEffect(kEffectLandingDust);
            h.setState(kHeroSlashStart);
        }
    }
    static void runToNextCut(Hero& h, float, float ticks) {
        h.move(ticks);
        if (h.passed(h.stroke().start))
            h.setState(kHeroSlashStart);
        else
            h.spawnDust();
    }
    static void dropToGround(Hero& h, float, float ticks) {
        const float ground = h.groundHeight();
        h.clearStroke();
        h.move(ticks);
        // At or below ground the hero is put on it and lands for the gesture.
        if (h.motion().position.y <= ground) {
            h.moveToY(ground);
            h.setState(kHeroLandForGesture);
        }
    }
    // A state that lasts its clip: no stroke meanwhile, then Next.
    template <int Next>
    static void untilClipEnds(Hero& h, float, float) {
        h.clearStroke();
        if (h.clipEnded())
            h.setState(Next);
    }
    static void knockedBack(Hero& h, float, float ticks) {
        h.fall(ticks);
        // The knock-back lasts knockBackLength seconds of state time, 2 by default, then the hero
        // recovers if alive or stays down dead.
        if (h.phase().time >= h.vitals().knockBackLength)
            h.setState(h.vitals().health > 0 ? kHeroRecovering : kHeroKnockedDownDead);
    }
    template <int Next>
    static void fallUntilClipEnds(Hero& h, float, float ticks) {
        h.fall(ticks);
        if (h.clipEnded())
            h.setState(Next);
    }
    static void fall(Hero& h, float, float ticks) { h.fall(ticks); }
    static void duelSlash(Hero& h, float dt, float) { h.samuraiDuelSlash(dt); }
    static void dash(Hero& h, float, float ticks) { h.dashToTarget(ticks); }
    static void dashBack(Hero& h, float, float ticks) { h.dashBackToTarget(ticks); }
    static void noStroke(Hero& h, float, float) { h.clearStroke(); }
    static void passThrough(Hero& h, float, float ticks) {
        h.clearStroke();
        h.move(ticks);
        // The pass ends 60 units beyond the arena edge the hero is moving toward; a hero with no
        // horizontal speed never finishes it.
        const bool beyond =
            (h.motion().velocity.x < 0 &&
             h.motion().position.x < h.map_->currentArenaLeft() - 60) ||
            (h.motion().velocity.x > 0 && h.motion().position.x > h.map_->currentArenaRight() + 60);
        if (beyond)
            h.setState(kHeroSamuraiWait);
    }
    static void flyOn(Hero& h, float, float ticks) {
        h.clearStroke();
        h.move(ticks);
    }
    // The stand-off is the samurai's duel; a hero landing among his crew alone stands and
    // fights as in any arena.
    static void waitForHint(Hero& h, float, float) {
        // Polled every frame until the map's hint goes idle.
        if (h.map_->isHintIdle())
            h.setState(h.map_->bossTypeCode() == actor_types::kSamurai ? kHeroSamuraiStandOff
                                                                       : kHeroStanding);
    }
};

const HeroStateTable& Hero::playerStates() {
    using S = States;
    // Built once on first call; slots not set stay value-initialised, with no entry and no step. A
    // null entry or step is skipped by setState and runStateStep.
    static const HeroStateTable table = [] {
        HeroStateTable t{};
        t[kHeroWalkIn] = {S::walkIn, S::runToTarget};
        t[kHeroStopWalkIn] = {S::stopWalkIn, S::brakeToStand};
        t[kHeroArenaCleared] = {S::arenaCleared, S::runOn};
        t[kHeroLeaveArena] = {nullptr, S::runOn};
        t[kHeroRunning] = {S::running, S::runToTarget};
        t[kHeroBraking] = {S::braking, S::brakeToStand};
        t[kHeroStanding] = {S::standing, S::fidget};
        t[kHeroDown] = {S::down, nullptr};
        t[kHeroRunToStroke] = {S::runToStroke, S::runToStrokeStart};
        t[kHeroBrakeBeforeLeap] = {S::brakeBeforeLeap, S::brakeToLeap};
        t[kHeroLeap] = {S::leap, S::leapToStrokeStart};
        t[kHeroSlashStart] = {S::slashStart, nullptr};
        t[kHeroSlashing] = {S::slashing, S::slash};
        t[kHeroFallAfterSlash] = {S::fallAfterSlash, S::landAfterSlash};
        t[kHeroLeapToCut] = {S::leapToCut, S::leapToNextCut};
        t[kHeroRunToCut] = {S::runToCut, S::runToNextCut};
        t[kHeroLowSlashEnd] = {S::lowSlashEnd, S::brakeAndClipToStand};
        t[kHeroDropForGesture] = {S::dropForGesture, S::dropToGround};
        t[kHeroLandForGesture] = {S::landForGesture, S::untilClipEnds<kHeroGestureBegin>};
        t[kHeroGestureBegin] = {S::gestureBegin, S::untilClipEnds<kHeroGesture>};
        t[kHeroGesture] = {S::gesture, nullptr};
        t[kHeroPowerDone] = {S::powerDone, S::untilClipEnds<kHeroStanding>};
        t[kHeroKnockedBack] = {S::hit<kClipKnockedBack, false, false>, S::knockedBack};
        t[kHeroRecovering] = {S::hit<kClipRecover, false, true>,
                              S::fallUntilClipEnds<kHeroStanding>};
        t[kHeroKnockedDownDead] = {S::knockedDownDead, S::fall};
        t[kHeroPushed] = {S::hit<kClipPushed, false, false>,
                          S::fallUntilClipEnds<kHeroPushedThroughAir>};
        t[kHeroPushedThroughAir] = {S::hit<kClipPushedAir, true, false>, S::fall};
        t[kHeroPushedFar] = {S::hit<kClipPushed, false, false>,
                             S::fallUntilClipEnds<kHeroPushedFarThroughAir>};
        t[kHeroPushedFarThroughAir] = {S::hit<kClipPushedAir, true, false>, S::fall};
        t[kHeroSlammed] = {S::slammed, S::untilClipEnds<kHeroFallFromEdge>};
        t[kHeroFallFromEdge] = {S::hit<kClipLying, true, false>, S::fall};
        t[kHeroGettingUp] = {S::hit<kClipGetUp, false, true>, S::fallUntilClipEnds<kHeroStanding>};
        t[kHeroLyingDead] = {S::hit<kClipDead, false, true>, S::fall};
        t[kHeroSamuraiStandOff] = {S::standOff, S::duelSlash};
        t[kHeroSamuraiDash] = {S::samuraiDash, S::dash};
        t[kHeroSamuraiWait] = {S::samuraiWait, S::noStroke};
        t[kHeroSamuraiPass] = {S::samuraiPass, S::passThrough};
        t[kHeroSamuraiReturn] = {S::samuraiDash, S::dashBack};
        t[kHeroFlyIn] = {S::flyIn, S::flyOn};
        t[kHeroLanded] = {S::landed, S::waitForHint};
        return t;
    }();
    return table;
}

void Hero::replayClip(int clip, bool looped) {
    // Clearing the queue makes the clip play now instead of after any queued clips.
    bodyQueue_->clear();
    playClip(clip, looped);
}

void Hero::playRunClips() {
    bodyQueue_->clear();
    // The run-start clip plays only when the run begins from standing.
    if (phase_.previous == kHeroStanding)
        playClip(kClipRunStart, false);
    playClip(kClipRun, true);
}

Vec2<float> Hero::firstCutPointAt() const {
    const int k = firstCutPoint();
    // With no uncut point, point 0 is used, so the stroke must hold at least one point.
    const StrokePoint& p = stroke_.points[static_cast<size_t>(k < 0 ? 0 : k)];
    return Vec2<float>(p.x, p.y);
}

void Hero::reachStrokeStart() {
    playAttackShout();
    // A stroke start at least jump height above the hero needs a brake and a leap; a lower one is
    // slashed from where the hero stands. Example: jump height 40 and the start 55 units higher
    // gives BrakeBeforeLeap.
    if (stroke_.start.y - motion_.position.y >= motion_.jumpHeight) {
        setState(kHeroBrakeBeforeLeap);
    } else {
        setState(kHeroSlashStart);
        spawnEffect(kEffectLandingDust);
    }
}

void Hero::spawnEffect(int kind) {
    EffectSpawn e;
    e.position = motion_.position;
    // Effects are mirrored when the hero faces left.
    e.mirrored = motion_.facing == 0 ? 1 : 0;
    e.scale = 1.0f;
    // The hero's effect numbers are the pool's.
    map_->spawnEffect(static_cast<EffectKind>(kind), e);
}

// ---- The frame ----

void Hero::update(float dt) {
    const WorldContext& world = context();
    Profile& profile = world.profile();
    const HeroConfig& config = world.configs().hero();
    // dt in seconds becomes the tick count that motion steps multiply by.
    const float ticks = dt * kTicksPerSecond;
    const GameMode mode = profile.play.gameMode;

    // A guest takes the shared world state before its own frame.
    if (world.isGuest())
        applyWorldState(false);

    // With a samurai boss, walking in, stopping or standing turns straight into the stand-off.
    if (map_->bossTypeCode() == actor_types::kSamurai &&
        (phase_.state == kHeroWalkIn || phase_.state == kHeroStopWalkIn ||
         phase_.state == kHeroStanding))
        setState(kHeroSamuraiStandOff);

    // The tap timer counts down each frame with no floor here.
    stroke_.tapTimer -= dt;
    const float staminaShare = share(vitals_.maxStamina, vitals_.topStamina);
    // The stroke time limit and the stamina regained per second both scale by share(maxStamina,
    // topStamina); the gesture uses its fixed limit.
    stroke_.timeLimit = phase_.state == kHeroGesture ? kGestureStrokeTime
                                                     : config.one_slash_timer_max * staminaShare;
    vitals_.staminaPerSecond = config.stamina_increase_per_second * staminaShare;

    // Multiplayer and Hardcore runs keep their vitals instead of reading the profile's upgrades.
    if (!world.isMultiplayer() && mode != GameMode::Hardcore)
        readUpgradeLevels();

    bodyNode_->update(dt);
    effectNode_->update(dt);

    const bool inPlay = !isOutOfPlay(phase_.state);
    if (inPlay && !phase_.frozen) {
        // Survival time, and in Quest mode the chapter time, advance only while in play and not
        // frozen.
        phase_.survivalTime += dt;
        if (mode == GameMode::Quest)
            profile.story.chapterTime += dt;
    }
    countStateTime(dt);

    chargeAndCountDown(dt, inPlay);
    countAchievements();

    // Timer 1 is FURY: it stops stroke payment and doubles the run, jump and slash speeds.
    // Example: a run speed of 6 becomes 12.
    const bool fury = powers_.timers[1] > 0;
    // Strokes are also free while making a power gesture.
    payForStrokes(!fury && phase_.state != kHeroGesture);
    healUnderWater(dt);
    const float boost = fury ? 2.0f : 1.0f;
    motion_.runSpeed = config.speed_run_max * boost;
    motion_.jumpSpeed = config.jump_speed_max * boost;
    motion_.slashSpeed = config.slash_speed_max * boost;

    // Kept before the state step changes the velocity.
    rememberVelocity();

    if (vitals_.health <= 0) {
        // A dead hero busy with a cut still pending stops the stroke and lets chooseAfterSlash
        // pick the next state; otherwise idle and duel states go Down.
        if (isBusy(phase_.state) && firstCutPoint() >= 0) {
            clearStroke();
            chooseAfterSlash();
        } else {
            clearStroke();
            if (inList(phase_.state,
                       {kHeroRunning, kHeroBraking, kHeroStanding, kHeroSamuraiStandOff}))
                setState(kHeroDown);
        }
    }

    // Walking in, arena cleared and leaving the arena re-pick the run target every frame and never
    // keep a stroke.
    if (phase_.state >= kHeroWalkIn && phase_.state <= kHeroLeaveArena) {
        updateRunSound();
        chooseWalkTarget();
        clearStroke();
    }

    updatePower(dt);

    if (vitals_.health > 0) {
        // A live hero running, braking or standing with an uncut stroke point starts running to
        // the stroke.
        if (!isBusy(phase_.state) && firstCutPoint() >= 0 &&
            inList(phase_.state, {kHeroRunning, kHeroBraking, kHeroStanding}))
            setState(kHeroRunToStroke);
        regainStamina(dt);
    }

    // The step runs before clampToView, which may still change the state through a landing, an
    // edge slam or leaving the arena.
    runStateStep(dt, ticks);
    clampToView(ticks);

    if (phase_.state == kHeroWalkIn || phase_.state == kHeroArenaCleared ||
        phase_.state == kHeroRunning) {
        // In running states the run clip's speed follows the hero's speed as share(velocity.x,
        // runSpeed) times the base clip speed.
        AnimationControl(bodyNode_.get())
            .setSpeed(share(motion_.velocity.x, motion_.runSpeed) * runClipSpeed_);
    }

    countFrame(dt);

    if (score_.combo.count > 0) {
        score_.combo.timer += dt;
        // The combo stays open while its timer is under the limit, 4 seconds by default; then the
        // bonus is paid and count and timer go back to 0.
        if (score_.combo.timer >= score_.combo.timeLimit) {
            payComboBonus();
            score_.combo.count = 0;
            score_.combo.timer = 0;
        }
    }

    spawnEffects();

    // This achievement needs Quest mode, a dead hero, arena number 3 and wave 0 or 1.
    if (mode == GameMode::Quest && vitals_.health <= 0 && map_->arenaNumber() == 3 &&
        (map_->currentWave() == 0 || map_->currentWave() == 1))
        profile.achievements.dieInLevelOneInFirstWave = 1;
    // Above 14, that is 15 or more fire kills.
    if (profile.achievements.fireKills > 14)
        profile.achievements.kill15ZombiesWithFirePowerUp = 1;

    rememberPosition();
    // Waves mode carries health and kill count in the profile.
    if (mode == GameMode::Waves) {
        profile.play.carriedHealth = vitals_.health;
        profile.play.carriedKillCount = score_.killCount;
    }

    // The host shares this frame's result; a guest applies the shared state again after its own
    // frame.
    if (world.isHost())
        publishWorldState();
    if (world.isGuest())
        applyWorldState(true);
}

// The power charge grows while no power runs (steps 7 and 8 of the frame); the flash, effect
// and power timers count down.
void Hero::chargeAndCountDown(float dt, bool inPlay) {
    const WorldContext& world = context();
    Profile& profile = world.profile();
    const GameMode mode = profile.play.gameMode;
    // Charge grows only while no power runs, in play, unfrozen and outside Waves and Hardcore.
    if (powersIdle() && inPlay && !phase_.frozen && mode != GameMode::Waves &&
        mode != GameMode::Hardcore) {
        // Single player always charges; in multiplayer the host charges only for the first
        // player's hero and a guest only for the second's.
        const bool charges = !world.isMultiplayer() ||
                             (world.isHost() && identity_.heroId == kFirstPlayerHeroId) ||
                             (world.isGuest() && identity_.heroId == kSecondPlayerHeroId);
        if (charges)
            profile.addPowerCharge(dt * world.configs().hero().power_value_per_second, 0);
    }

    powers_.effectTimerA -= dt;
    powers_.effectTimerB -= dt;
    // Leaving play or freezing zeroes all four power timers and stops the power sound.
    if (!inPlay || phase_.frozen) {
        powers_.timers.fill(0);
        stopPowerSound();
    }
    countDown(dt);
    // Once the FURY timer has dropped below zero its sound stops.
    if (powers_.timers[1] < 0)
        stopPowerSound();
}

void Hero::countFrame(float dt) {
    ++phase_.frameCount;
    // A guest does not advance the stroke clocks.
    if (!context().isGuest()) {
        stroke_.pointTimer -= dt;
        stroke_.time += dt;
    }
}

void Hero::healUnderWater(float dt) {
    // Timer 2 is WATER. Healing per second is regenerationShare times topMaxHealth, capped at
    // maxHealth. Example: 0.05 of 200 heals 10 per second, 0.16 in a 0.016 second frame.
    if (powers_.timers[2] > 0)
        vitals_.health =
            std::min(vitals_.health + vitals_.regenerationShare * vitals_.topMaxHealth * dt,
                     vitals_.maxHealth);
}

// Where walking in and leaving an arena run to.
void Hero::chooseWalkTarget() {
    const float left = map_->currentArenaLeft();
    const float right = map_->currentArenaRight();
    // Called only in states 0 to 3, so this branch is ArenaCleared and LeaveArena, which run 100
    // units past the right edge. The first test that holds wins: lessons, then a fixed camera,
    // then a gunslinger.
    if (phase_.state >= kHeroArenaCleared)
        motion_.runTarget.x = right + 100;
    else if (map_->place().lessons)
        motion_.runTarget.x = left + 380;
    else if (map_->camera().fixedArena)
        motion_.runTarget.x = (left + right) / 2;
    else if (gunslingerInArena(*map_))
        motion_.runTarget.x = right - 240;
    else
        motion_.runTarget.x = left + 100;
}

void Hero::readUpgradeLevels() {
    const WorldContext& world = context();
    const Profile& profile = world.profile();
    // Levels are clamped to 0 to kTopUpgradeLevel before indexing the tables.
    const int stamina = std::clamp(profile.upgrades.staminaLevel, 0, kTopUpgradeLevel);
    vitals_.maxStamina = tableValue(world.tables().staminaPrices, stamina);
    // Stamina refills only when the level changes, such as 2 to 3; the maximum is re-read every
    // call.
    if (stamina != vitals_.staminaLevel) {
        vitals_.staminaLevel = stamina;
        vitals_.stamina = vitals_.maxStamina;
    }
    const int health = std::clamp(profile.upgrades.healthLevel, 0, kTopUpgradeLevel);
    vitals_.maxHealth = tableValue(world.tables().lifePrices, health);
    if (health != vitals_.healthLevel) {
        vitals_.healthLevel = health;
        vitals_.health = vitals_.maxHealth;
    }
}

void Hero::countAchievements() {
    Profile& profile = context().profile();
    const GameMode mode = profile.play.gameMode;
    // Survival feats apply to the modes from Tower to Hardcore in enum order; the unwounded ones
    // also need the hurt flag still clear.
    if (mode >= GameMode::Tower && mode <= GameMode::Hardcore) {
        if (phase_.survivalTime >= 60)
            profile.achievements.survive1MinuteInHardcoreMode = 1;
        if (phase_.survivalTime >= 180)
            profile.achievements.survive3MinuteInHardcoreMode = 1;
        if (phase_.survivalTime >= 600)
            profile.achievements.survive5MinuteInHardcoreMode = 1;
        if (!vitals_.hurt && phase_.survivalTime >= 60)
            profile.achievements.survive1MinuteWithoutWoundInHardcoreMode = 1;
        if (!vitals_.hurt && phase_.survivalTime >= 180)
            profile.achievements.survive2MinuteWithoutWoundInHardcoreMode = 1;
    }
    // Kills of a slash are checked and reset whenever the hero is not slashing, so they count one
    // slash at a time; the thresholds are above 2, 9 and 19.
    if (phase_.state != kHeroSlashing) {
        const int kills = profile.achievements.slashKills;
        if (kills > 2)
            profile.achievements.kill5ZombiesWith1Slash = 1;
        if (kills > 9)
            profile.achievements.kill10ZombiesWith1Slash = 1;
        if (kills > 19)
            profile.achievements.kill20ZombiesWith1Slash = 1;
        profile.achievements.slashKills = 0;
    }
}

void Hero::run(float ticks) {
    motion_.velocity += motion_.runAcceleration * ticks;
    // Only the horizontal speed is capped, at plus or minus run speed.
    motion_.velocity.x = std::clamp(motion_.velocity.x, -motion_.runSpeed, motion_.runSpeed);
    move(ticks);
}

bool Hero::brake(float ticks, float factor) {
    // braking.x is -2 by default, so each tick removes 2 times factor. Example: velocity 5, factor
    // 1, one tick gives 3; speed stops at zero and never changes sign.
    const float slowing = -motion_.braking.x * factor * ticks;
    if (motion_.velocity.x > 0)
        motion_.velocity.x = std::max(0.0f, motion_.velocity.x - slowing);
    else if (motion_.velocity.x < 0)
        motion_.velocity.x = std::min(0.0f, motion_.velocity.x + slowing);
    move(ticks);
    // True when stopped, including at once for a hero already at rest.
    return motion_.velocity.x == 0;
}

void Hero::spawnDust() {
    if (phase_.time < kDustPeriod)
        return;
    // Resetting the state clock spaces puffs by kDustPeriod; a roll under 51 picks the first dust
    // kind.
    phase_.time = 0;
    spawnEffect(draw(context().random(), 101) < 51 ? kEffectRunDust : kEffectRunDustOther);
}

bool Hero::passed(const Vec2<float>& target) {
    // Passed means the hero now lies farther from the target than at its previous position;
    // standing still is not passing. On passing, the hero is snapped onto the target.
    if (heroLength(target - motion_.position) <= heroLength(target - motion_.previousPosition))
        return false;
    motion_.position = target;
    return true;
}

void Hero::arriveAtStrokeStart() {
    const int k = firstCutPoint();
    const float x = motion_.position.x;
    // At zero horizontal speed one of the two tests always holds, so a hero at rest reaches the
    // start at once.
    bool reached = (motion_.velocity.x >= 0 && x >= stroke_.start.x) ||
                   (motion_.velocity.x <= 0 && x <= stroke_.start.x);
    if (!reached && k >= 0 && k + 1 < stroke_.pointCount) {
        const float nextX = stroke_.points[static_cast<size_t>(k + 1)].x;
        // An early stop needs the next point beyond the start in the travel direction and the hero
        // within 100 units. Example: moving right, start.x 400, next point at 450 and the hero at
        // 320 stops there.
        const bool early = (motion_.velocity.x > 0 && nextX > stroke_.start.x &&
                            x >= stroke_.start.x - kEarlyArrival) ||
                           (motion_.velocity.x < 0 && nextX < stroke_.start.x &&
                            x <= stroke_.start.x + kEarlyArrival);
        if (early) {
            motion_.velocity.x = 0;
            reached = true;
        }
    }
    if (reached)
        reachStrokeStart();
}

void Hero::clampToView(float) {
    const bool tablet = context().onTablet();
    float left = map_->currentArenaLeft();
    float right = map_->currentArenaRight();
    const PlaceCamera camera = map_->camera();
    if (camera.fixedArena && !isOutOfPlay(phase_.state) && !phase_.frozen) {
        const float centre = (left + right) / 2;
        left = centre - kFixedCameraHalfView;
        right = centre + (tablet ? kFixedCameraTabletRight : kFixedCameraHalfView);
    }
    // The right margin of 80 applies unless the first player's hero is clearing or leaving the
    // arena; with no manager or first hero it always applies.
    if (camera.rightMargin) {
        Hero* first = manager_ ? manager_->firstPlayerHero() : nullptr;
        const int firstState = first ? first->phase_.state : -1;
        if (firstState != kHeroArenaCleared && firstState != kHeroLeaveArena)
            right -= kRightMargin;
    }
    const float ground = groundHeight();

    auto atEdge = [&] {
        return motion_.position.x - kHalfWidth <= left || motion_.position.x + kHalfWidth >= right;
    };
    auto clampX = [&] {
        if (motion_.position.x - kHalfWidth <= left)
            motion_.position.x = left + kHalfWidth;
        else if (motion_.position.x + kHalfWidth >= right)
            motion_.position.x = right - kHalfWidth;
    };
    // y grows upward here: below ground the hero is lifted onto it with its vertical speed zeroed,
    // and true is returned.
    auto landed = [&] {
        if (motion_.position.y >= ground)
            return false;
        motion_.position.y = ground;
        motion_.velocity.y = 0;
        return true;
    };

    const int s = phase_.state;
    // Running, braking, standing and the hit and lying states are kept inside the view; the
    // walk-in, leap, slash and push-through-air states are not.
    if ((s >= kHeroRunning && s <= kHeroStanding) ||
        (s >= kHeroKnockedBack && s <= kHeroKnockedDownDead) ||
        inList(s, {kHeroSlammed, kHeroFallFromEdge, kHeroGettingUp, kHeroLyingDead}))
        clampX();
    // These states cannot sink below ground; the air states use the landings in the switch
    // instead.
    if ((s >= kHeroWalkIn && s <= kHeroBrakeBeforeLeap) ||
        inList(s, {kHeroRunToCut, kHeroLowSlashEnd, kHeroKnockedBack, kHeroRecovering,
                   kHeroKnockedDownDead, kHeroPushedFarThroughAir, kHeroSlammed, kHeroGettingUp,
                   kHeroLyingDead}))
        landed();

    switch (s) {
        // The clearing run is not clamped, so it can pass the target beyond the right edge and
        // switch to LeaveArena.
        case kHeroArenaCleared: {
            const bool past =
                (motion_.velocity.x > 0 && motion_.position.x > motion_.runTarget.x) ||
                (motion_.velocity.x < 0 && motion_.position.x < motion_.runTarget.x);
            if (past)
                setState(kHeroLeaveArena);
            break;
        }
        case kHeroPushed:
        case kHeroPushedFar:
            // A push that reaches a view edge pins the hero there and slams it.
            if (atEdge()) {
                clampX();
                setState(kHeroSlammed);
            }
            break;
        case kHeroPushedThroughAir:
            if (atEdge()) {
                clampX();
                setState(kHeroSlammed);
            } else if (landed()) {
                // Landing from a push through the air gets the hero up if alive, otherwise leaves
                // it lying dead.
                setState(vitals_.health > 0 ? kHeroGettingUp : kHeroLyingDead);
            }
            break;
        case kHeroPushedFarThroughAir:
            if (atEdge()) {
                clampX();
                setState(kHeroSlammed);
            }
            break;
        case kHeroFallFromEdge:
            if (landed())
                setState(vitals_.health > 0 ? kHeroGettingUp : kHeroLyingDead);
            break;
        case kHeroFlyIn:
            if (landed())
                setState(kHeroLanded);
            break;
        default:
            break;
    }
}

}  // namespace vosk

/*
 * Drives the samurai: a Hero that draws its own strokes from fixed patterns and then runs, leaps
 * and slashes along them. The constructor takes vitals and movement from the SamuraiConfig for the
 * profile's difficulty, loads its clips and starts it standing. Each update either posts the
 * fight's ending when health is at or below 0, or runs the shared frame steps and then the step of
 * its state. The state table is a copy of the player's hero's table with the samurai's own entries
 * and steps swapped in, built once. Standing lasts a wait that shortens as health drops, and then
 * makeStroke lays down a new stroke, which the idle check in update turns into a run toward it.
 */
#include "game/hero/samurai_hero.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/animation.h"
#include "engine/scene/animation_control.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/node.h"
#include "game/app/game_random.h"
#include "game/app/profile.h"
#include "game/app/world_context.h"
#include "game/config/color_text.h"
#include "game/config/game_configs.h"
#include "game/config/pack_numbers.h"
#include "game/config/samurai_config.h"
#include "game/hero/hero_manager.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

constexpr uint16_t kArtFolder = pack::kSamuraiFolder;
// Clips 0 to 12 are loaded from the resource of the same number. Any further entries up to
// kClipCount keep a default HeroClip.
constexpr int kLoadedClips = 13;
// The run-start clip plays at four times normal speed, and every other loaded clip at normal
// speed.
constexpr float kRunStartSpeed = 4.0f;
constexpr float kStrokeTimeLimit = 0.2f;
constexpr float kRegenerationShare = 0.2f;
constexpr float kStaminaEachFrame = 10000;
// Converts radians to degrees, about 180 divided by pi.
constexpr float kRadiansToDegrees = 57.29578f;
// The run's first half second stops at its target or the arena's edge less this.
constexpr float kRunFirstPart = 0.5f;
constexpr float kEdgeMargin = 20;
// How far short of the stroke's start a run may stop when the stroke carries on in the run's
// direction.
constexpr float kEarlyArrival = 100;
// The standing fidget: from this long on, one frame in 101.
constexpr float kFidgetFrom = 1.5f;
constexpr int kFidgetChance = 101;
// The dive of a power gesture ends this high above the ground.
constexpr float kGestureLanding = 10;
// The story event and cutscene of the fight's end.
constexpr int kDefeatStoryEvent = -9994;
constexpr float kDefeatValue = 32.0f;
constexpr int kCutsceneFolder = pack::kRunnerFolder;
// Entries of the samurai's own clip table that the player's hero numbers otherwise.
constexpr int kSlashStartClip = 8;
constexpr int kDownClip = 10;
constexpr int kGestureClip = 11;
constexpr int kPowerDoneClip = 12;

// Difficulties 0 and 1 use their own records. Any other value, including a negative one, uses
// record 2.
const SamuraiConfig& record(const WorldContext& world) {
    const int d = world.profile().play.difficulty;
    return world.configs().samurai(d == 0 ? 0 : d == 1 ? 1 : 2);
}

// How long the samurai stands between patterns: shorter as it is hurt.
float standingWait(float health, float top) {
    if (health > 0.75f * top)
        return 3.5f;
    if (health > 0.5f * top)
        return 2.5f;
    if (health > 0.25f * top)
        return 1.5f;
    return 0.5f;
}

struct Pattern {
    // makeStroke only tests whether startX is 0, which starts at the left bound plus 20, or
    // anything else, which starts at the middle. startY is added to the ground height.
    float startX, startY;  // fractions of the arena: 0 left, 1 right, 0.5 the middle
    int legs;
    // Each leg's end: x as (from the left, from the right, from the middle) units and y above
    // the ground.
    struct Leg {
        int from;  // 0 the left bound, 1 the right bound, 2 the middle
        float dx, y;
    } ends[5];
    // Each leg is ten points, and each point advances the stroke's time by timeLimit times share
    // divided by 10. If timeLimit is the 0.2 given to allowStrokeTime, a 0.32 leg takes 0.064 s,
    // three legs take 0.192 s, and the five 0.2 legs take 0.2 s.
    float share;  // of the stroke time limit spread over a leg
};

// Pattern 0 traced: it starts at the left bound plus 20 and 210 above the ground, runs to the
// right bound less 20 at 210, then to the left bound plus 20 at 20, and ends at the right bound
// less 80 at 20.
const Pattern kPatterns[SamuraiHero::kPatternCount] = {
    {0, 210, 3, {{1, -20, 210}, {0, 20, 20}, {1, -80, 20}}, 0.32f},
    {0, 210, 3, {{1, -20, 20}, {0, 20, 20}, {1, -80, 210}}, 0.32f},
    {0, 210, 3, {{1, -80, 190}, {1, -20, 20}, {0, 80, 20}}, 0.32f},
    {0.5f, 210, 5, {{1, -80, 180}, {1, -20, 20}, {0, 20, 20}, {0, 80, 180}, {2, -40, 220}}, 0.2f},
};

}  // namespace

SamuraiHero::SamuraiHero(HeroManager* manager, HeroPlace* map, const Vec2<float>& position)
    : Hero(manager, map, HeroIdentity{kSkin, kHeroId, kSlashId}) {
    // The samurai's table must be set before setState below, so that entering kHeroStanding runs
    // the samurai's standing entry.
    states_ = &samuraiStates();
    const SamuraiConfig& c = record(context());
    takeFixedVitals(c, HeroFlash{0, c.damage_timer_max, parseColor(c.damage_color)},
                    kRegenerationShare);
    setupClips();

    // Only the given x is used; the samurai always starts on the ground.
    settleAt(Vec2<float>(position.x, map_->groundHeight()));
    takeMovement(c);

    effectQueue_->clear();
    setState(kHeroStanding);
    turn(0);
    initStroke();
    allowStrokeTime(kStrokeTimeLimit);
    buildNodes();
    measureBody();
    placeWindEffect(Vec2<float>(20, 35));
}

void SamuraiHero::setupClips() {
    // Resets every clip to its default first, so any index past the loaded ones holds an empty
    // HeroClip.
    clips_.assign(kClipCount, HeroClip());
    for (int i = 0; i < kLoadedClips; ++i)
        setClip(i, i, i == kClipRunStart ? kRunStartSpeed : 1.0f);
    // Kept so that update can scale the run clip by how fast the samurai actually runs.
    runClipSpeed_ = clips_[kClipRun].speed;
    loadEffectClips();
}

void SamuraiHero::setClip(int index, int res, float speed) {
    // An index outside the table is ignored.
    if (index < 0 || index >= static_cast<int>(clips_.size()))
        return;
    clips_[static_cast<size_t>(index)] = {
        getAnimation(res::Id(kArtFolder, static_cast<uint16_t>(res))), speed};
}

// ---- The frame ----

void SamuraiHero::update(float dt) {
    const float ticks = dt * kTicksPerSecond;
    // A dead samurai does nothing else in the frame. Every such update posts its ending again.
    if (vitals().health <= 0) {
        postDefeat();
        return;
    }
    allowStrokeTime(kStrokeTimeLimit);
    bodyNode_->update(dt);
    effectNode_->update(dt);
    countDown(dt);
    countStateTime(dt);
    payForStrokes(false);
    healUnderWater(dt);
    rememberVelocity();
    // A waiting stroke, meaning one that has a cut point, sends the samurai running to it, but
    // only while it is idle and running, braking or standing.
    if (!isBusy(state()) && firstCutPoint() >= 0 &&
        (state() == kHeroRunning || state() == kHeroBraking || state() == kHeroStanding))
        setState(kHeroRunToStroke);
    // It never tires: every frame starts it far above its top.
    regainStaminaFrom(kStaminaEachFrame, dt);
    updatePower(dt);

    runStateStep(dt, ticks);
    clampToView(ticks);
    // The run clip plays at the share of velocity.x over the run speed, times the clip's own
    // speed.
    if (state() == kHeroRunning)
        AnimationControl(bodyNode_.get())
            .setSpeed(share(velocity().x, motion().runSpeed) * runClipSpeed_);
    countFrame(dt);
    rememberPosition();
}

void SamuraiHero::postDefeat() {
    const WorldContext& world = context();
    // The place decides the ending. Both the cutscene and the plain level start point at the next
    // arena.
    const SamuraiEnding ending = map_->place().samuraiEnding;
    if (ending == SamuraiEnding::StoryEvent) {
        world.post(WorldEvent::storyEvent(kDefeatStoryEvent, kDefeatValue));
    } else if (ending == SamuraiEnding::HoldScene) {
        // Loop sounds are stopped before the cutscene is posted.
        map_->stopHeroLoopSounds();
        world.post(WorldEvent::cutscene(kCutsceneFolder, pack::kCargoEndPart, kCutsceneFolder,
                                        pack::kCargoLastPart, map_->arenaNumber() + 1));
    } else {
        world.post(WorldEvent::startLevel(map_->arenaNumber() + 1));
    }
}

float SamuraiHero::playerX() {
    // Without a manager the player counts as standing at x 0.
    return manager_ ? manager_->heroPosition().x : 0;
}

// When x equals the samurai's own x, its facing is kept.
void SamuraiHero::faceToward(float x) {
    if (x < position().x)
        turn(0);
    else if (x > position().x)
        turn(1);
}

// The samurai's own entries and steps; the rest of its table is the player's hero's.
struct SamuraiHero::States {
    // The static_cast assumes the hero passed in is a SamuraiHero.
    static SamuraiHero& self(Hero& h) { return static_cast<SamuraiHero&>(h); }

    // ---- Entries ----

    static void standing(Hero& hero) {
        SamuraiHero& h = self(hero);
        h.clearStroke();
        h.faceToward(h.playerX());
        h.halt();
        h.bodyQueue_->clear();
        // Coming down from a slash, the landing clip is queued first, and the looping stand clip
        // follows it.
        if (h.phase().previous == kHeroFallAfterSlash)
            h.playClip(kClipLand, false);
        h.playClip(kClipStand, true);
    }
    static void down(Hero& hero) {
        SamuraiHero& h = self(hero);
        h.clearStroke();
        h.halt();
        h.replayClip(kDownClip, false);
    }
    static void runToStroke(Hero& hero) {
        SamuraiHero& h = self(hero);
        const StrokePoint& p = h.stroke().points[0];
        h.aimAt(Vec2<float>(p.x, p.y));
        // When the target lies behind the samurai, a run facing the other way is halted before it
        // turns and accelerates. When the target's x is its own, it neither turns nor starts
        // running.
        if (h.motion().runTarget.x < h.motion().position.x) {
            if (h.motion().facing == 1)
                h.haltRun();
            h.turn(0);
            h.accelerateAhead();
        } else if (h.motion().runTarget.x > h.motion().position.x) {
            if (h.motion().facing == 0)
                h.haltRun();
            h.turn(1);
            h.accelerateAhead();
        }
        h.playRunClips();
    }
    static void brakeBeforeLeap(Hero& hero) { self(hero).replayClip(kClipStop, false); }
    static void leap(Hero& hero) {
        SamuraiHero& h = self(hero);
        h.faceToward(h.motion().runTarget.x);
        h.launchToward(h.motion().runTarget, h.motion().jumpSpeed);
        h.replayClip(kClipDash, false);
    }
    static void beginSlash(Hero& hero) {
        SamuraiHero& h = self(hero);
        // Starts the slash on the map under the samurai's slash id, restarts blade and piece, and
        // goes straight to slashing.
        h.map_->beginSlash(h.identity().slashId);
        h.restartBlade();
        h.restartPiece();
        h.setState(kHeroSlashing);
    }
    static void slashing(Hero& hero) {
        SamuraiHero& h = self(hero);
        h.aimAt(h.firstCutPointAt());
        const Vec2<float> d = h.motion().runTarget - h.motion().position;
        if (d.x != 0 || d.y != 0) {
            // The body leans along the way to the first cut. For d = (10, -10), atan2(10, 10)
            // gives 45 degrees.
            h.bodyNode_->rotation = std::atan2(-d.y, d.x) * kRadiansToDegrees;
            if (d.x != 0)
                h.turn(d.x > 0 ? 1 : 0);
        }
        h.halt();
        h.bodyQueue_->clear();
        h.playClip(kSlashStartClip, false);
        h.playClip(kClipSlash, true);
    }
    static void fallAfterSlash(Hero& hero) {
        SamuraiHero& h = self(hero);
        const float ground = h.map_->groundHeight();
        h.runTo(Vec2<float>(h.motion().position.x, ground));
        // Below the ground it is lifted onto it. Above the ground it drops at jump speed, and on
        // the ground it gets no vertical speed.
        if (h.motion().position.y < ground)
            h.moveToY(ground);
        h.launch(Vec2<float>(0, h.motion().position.y > ground ? -h.motion().jumpSpeed : 0));
        h.replayClip(kClipAir, true);
    }
    static void leapToCut(Hero& hero) {
        SamuraiHero& h = self(hero);
        h.aimAt(h.firstCutPointAt());
        h.faceToward(h.motion().runTarget.x);
        h.launchToward(h.motion().runTarget, h.motion().jumpSpeed);
        h.replayClip(kClipAir, true);
    }
    static void runToCut(Hero& hero) {
        SamuraiHero& h = self(hero);
        h.moveToY(h.map_->groundHeight());
        h.aimAt(h.firstCutPointAt());
        h.faceToward(h.motion().runTarget.x);
        // Runs at run speed toward the target's x and keeps its current vertical speed.
        h.launch(Vec2<float>(h.motion().runTarget.x < h.motion().position.x ? -h.motion().runSpeed
                                                                            : h.motion().runSpeed,
                             h.motion().velocity.y));
        h.replayClip(kClipRun, true);
    }
    static void lowSlashEnd(Hero& hero) {
        SamuraiHero& h = self(hero);
        const float ground = h.map_->groundHeight();
        h.moveToY(ground);
        h.runTo(Vec2<float>(h.motion().position.x, ground));
        h.launch(Vec2<float>(
            h.motion().facing == 1 ? h.motion().halfRunSpeed : -h.motion().halfRunSpeed, 0));
        h.clearStroke();
        h.replayClip(kClipStop, false);
    }
    // The gesture's beginning and end: standing still on the samurai's own clips.
    template <int Clip>
    static void stillOnClip(Hero& hero) {
        SamuraiHero& h = self(hero);
        h.halt();
        h.clearStroke();
        h.replayClip(Clip, false);
    }

    // ---- Steps ----

    // Running stops at its target or the arena's edge in the first half second, later at once.
    static void runAndStop(Hero& hero, float, float ticks) {
        SamuraiHero& h = self(hero);
        h.run(ticks);
        const float left = h.map_->currentArenaLeft();
        const float right = h.map_->currentArenaRight();
        const float x = h.motion().position.x;
        bool stop;
        // In the first half second it stops on passing the target or on coming within 20 of an
        // edge. After that, any horizontal motion stops it at once.
        if (h.phase().time < kRunFirstPart)
            stop = (h.motion().velocity.x > 0 &&
                    (x > h.motion().runTarget.x || x > right - kEdgeMargin)) ||
                   (h.motion().velocity.x < 0 &&
                    (x < h.motion().runTarget.x || x < left + kEdgeMargin));
        else
            stop = h.motion().velocity.x != 0;
        if (!stop)
            return;
        h.stopAccelerating();
        // It faces the way it was moving, and then brakes.
        h.turn(h.motion().velocity.x < 0 ? 0 : 1);
        h.setState(kHeroBraking);
    }
    static void stand(Hero& hero, float, float ticks) {
        SamuraiHero& h = self(hero);
        const float wait = standingWait(h.vitals().health, h.vitals().topMaxHealth);
        // A hit flash ends the wait at once, so a struck samurai draws a new stroke straight away.
        if (h.phase().time >= wait || h.vitals().hitFlash.time > 0) {
            h.makeStroke(static_cast<int>(h.context().random().next() % kPatternCount));
        } else if (h.phase().time >= kFidgetFrom &&
                   h.context().random().next() % kFidgetChance == 0) {
            const float px = h.playerX();
            // The fidget moves the run target's x to the player, keeps its y, and turns toward the
            // player.
            h.runTo(Vec2<float>(px, h.motion().runTarget.y));
            h.turn(px < h.motion().position.x ? 0 : 1);
            h.bodyQueue_->clear();
            h.playClip(kClipFidget, false);
            h.playClip(kClipStand, true);
        }
        h.move(ticks);
    }
    static void runToStrokeStart(Hero& hero, float, float ticks) {
        SamuraiHero& h = self(hero);
        h.run(ticks);
        const float x = h.motion().position.x;
        const float target = h.motion().runTarget.x;
        // Reaching or passing the target in the direction of travel counts as arrival. A velocity
        // of zero counts as arrival either way.
        if ((h.motion().velocity.x >= 0 && x >= target) ||
            (h.motion().velocity.x <= 0 && x <= target)) {
            h.reachStrokeStart();
            return;
        }
        const int p = h.firstCutPoint();
        // A point after the first cut point is needed to tell which way the stroke heads.
        if (p < 0 || p + 1 >= h.stroke().pointCount)
            return;
        const float here = h.stroke().points[static_cast<size_t>(p)].x;
        const float next = h.stroke().points[static_cast<size_t>(p + 1)].x;
        // Running right to a target at 500, with the stroke heading right from there, stopping at
        // x 400 is already enough.
        if ((h.motion().velocity.x >= 0 && next > here && x >= target - kEarlyArrival) ||
            (h.motion().velocity.x <= 0 && next < here && x <= target + kEarlyArrival)) {
            h.haltRun();
            h.reachStrokeStart();
        }
    }
    // Moves and lands on the run target once within two jump steps of it, then Next.
    template <int Next>
    static void closeIn(Hero& hero, float, float ticks) {
        SamuraiHero& h = self(hero);
        h.move(ticks);
        // With a jump speed of 10 and 1 tick, it snaps onto the target once within 20 units.
        if (heroLength(h.motion().runTarget - h.motion().position) >=
            2 * h.motion().jumpSpeed * ticks)
            return;
        h.moveTo(h.motion().runTarget);
        h.setState(Next);
    }
    static void landToStand(Hero& hero, float dt, float ticks) {
        hero.clearStroke();
        closeIn<kHeroStanding>(hero, dt, ticks);
    }
    static void slashWhenClipEnds(Hero& hero, float, float) {
        if (hero.clipEnded())
            beginSlash(hero);
    }
    static void runToNextCut(Hero& hero, float, float ticks) {
        SamuraiHero& h = self(hero);
        h.move(ticks);
        // Only x is compared, since this run stays on the ground.
        if (std::fabs(h.motion().position.x - h.motion().runTarget.x) <
            2 * h.motion().jumpSpeed * ticks) {
            h.moveTo(h.motion().runTarget);
            h.setState(kHeroSlashStart);
        }
    }
    // The dive of a power gesture ends above the ground.
    static void dropToGesture(Hero& hero, float, float ticks) {
        SamuraiHero& h = self(hero);
        // The dive ends 10 units above the ground, not on it.
        const float landing = h.map_->groundHeight() + kGestureLanding;
        h.clearStroke();
        h.move(ticks);
        if (h.motion().position.y <= landing) {
            h.moveToY(landing);
            h.setState(kHeroLandForGesture);
        }
    }
    static void knockedBack(Hero& hero, float, float ticks) {
        SamuraiHero& h = self(hero);
        h.clearStroke();
        h.fall(ticks);
        if (h.phase().time > h.vitals().knockBackLength)
            h.setState(h.vitals().health > 0 ? kHeroRecovering : kHeroKnockedDownDead);
    }
    // The player's hero's step of state, with the stroke dropped first.
    template <int State>
    static void dropStrokeThen(Hero& h, float dt, float ticks) {
        h.clearStroke();
        // Clears the stroke first, then runs the player's hero's step for the same state.
        playerStates()[State].step(h, dt, ticks);
    }

    static HeroStateTable table() {
        using S = States;
        // Starts from a copy of the player's table, so any state not changed here behaves as the
        // player's does.
        HeroStateTable t = playerStates();
        // The walk in and out of arenas, the duel and the fly-in are the player's alone.
        for (int s : {kHeroWalkIn, kHeroStopWalkIn, kHeroArenaCleared, kHeroLeaveArena,
                      kHeroSamuraiStandOff, kHeroSamuraiDash, kHeroSamuraiWait, kHeroSamuraiPass,
                      kHeroSamuraiReturn, kHeroFlyIn, kHeroLanded})
            t[static_cast<size_t>(s)] = HeroStateEntry();
        // Running, braking and the drop and landing before a gesture enter as the player's do;
        // braking, slashing and the states that last their clip step as the player's do.
        t[kHeroRunning].step = S::runAndStop;
        t[kHeroStanding] = {S::standing, S::stand};
        t[kHeroDown].enter = S::down;
        t[kHeroRunToStroke] = {S::runToStroke, S::runToStrokeStart};
        t[kHeroBrakeBeforeLeap].enter = S::brakeBeforeLeap;
        t[kHeroLeap] = {S::leap, S::closeIn<kHeroSlashStart>};
        t[kHeroSlashStart] = {S::beginSlash, S::slashWhenClipEnds};
        t[kHeroSlashing].enter = S::slashing;
        t[kHeroFallAfterSlash] = {S::fallAfterSlash, S::landToStand};
        t[kHeroLeapToCut] = {S::leapToCut, S::closeIn<kHeroSlashStart>};
        t[kHeroRunToCut] = {S::runToCut, S::runToNextCut};
        t[kHeroLowSlashEnd] = {S::lowSlashEnd, S::dropStrokeThen<kHeroLowSlashEnd>};
        t[kHeroDropForGesture].step = S::dropToGesture;
        t[kHeroGestureBegin].enter = S::stillOnClip<kGestureClip>;
        // Entering the gesture does nothing for the samurai.
        t[kHeroGesture].enter = nullptr;
        t[kHeroPowerDone].enter = S::stillOnClip<kPowerDoneClip>;
        // Hits only move the samurai, and its falls drop the stroke every frame.
        for (int s = kHeroKnockedBack; s <= kHeroLyingDead; ++s)
            t[static_cast<size_t>(s)].enter = nullptr;
        t[kHeroKnockedBack].step = S::knockedBack;
        t[kHeroRecovering].step = S::dropStrokeThen<kHeroRecovering>;
        t[kHeroKnockedDownDead].step = S::dropStrokeThen<kHeroKnockedDownDead>;
        t[kHeroPushed].step = S::dropStrokeThen<kHeroPushed>;
        t[kHeroPushedThroughAir].step = S::dropStrokeThen<kHeroPushedThroughAir>;
        t[kHeroPushedFar].step = S::dropStrokeThen<kHeroPushedFar>;
        t[kHeroPushedFarThroughAir].step = S::dropStrokeThen<kHeroPushedFarThroughAir>;
        t[kHeroFallFromEdge].step = S::dropStrokeThen<kHeroFallFromEdge>;
        t[kHeroGettingUp].step = S::dropStrokeThen<kHeroGettingUp>;
        t[kHeroLyingDead].step = S::dropStrokeThen<kHeroLyingDead>;
        return t;
    }
};

const HeroStateTable& SamuraiHero::samuraiStates() {
    // Built once, on the first call, and shared by every samurai after that.
    static const HeroStateTable table = States::table();
    return table;
}

// ---- Strokes ----

void SamuraiHero::makeStroke(int pattern) {
    // An out-of-range pattern leaves the current stroke as it is.
    if (pattern < 0 || pattern >= kPatternCount)
        return;
    const Pattern& p = kPatterns[pattern];
    const float left = map_->currentArenaLeft();
    const float right = map_->currentArenaRight();
    const float ground = map_->groundHeight();
    const float middle = (left + right) / 2;
    clearStroke();
    Vec2<float> from(p.startX == 0 ? left + 20 : middle, ground + p.startY);
    startStroke(from);
    for (int leg = 0; leg < p.legs; ++leg) {
        const Pattern::Leg& end = p.ends[leg];
        const float base = end.from == 0 ? left : end.from == 1 ? right : middle;
        const Vec2<float> to(base + end.dx, ground + end.y);
        Vec2<float> last = from;
        // Each leg adds ten points, each i tenths of the way from the leg's start to its end plus
        // an offset drawn from the context's random.
        for (int i = 1; i <= 10; ++i) {
            passStrokeTime(stroke().timeLimit * p.share / 10);
            const float jx = static_cast<float>(context().random().next() % 5 - 2);
            const float jy = static_cast<float>(context().random().next() % 5 - 2);
            last = from + (to - from) * (static_cast<float>(i) / 10) + Vec2<float>(jx, jy);
            addStrokePoint(last, false);
        }
        // The next leg starts from the last point actually laid, offset included, not from the
        // exact end.
        from = last;
    }
}

}  // namespace vosk

#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/polygon.h"
#include "engine/core/rect.h"
#include "engine/core/rgba.h"
#include "engine/core/vec2.h"
#include "engine/render/transform.h"
#include "engine/scene/animation_queue.h"
#include "engine/scene/resource_id.h"
#include "engine/sound/remote.h"
#include "game/hero/gesture_hero.h"
#include "game/hero/hero_records.h"
#include "game/hero/hero_state.h"

namespace vosk {

class Animation;
class Hero;
class HeroManager;
class HeroMovementConfig;
class HeroPlace;
class Node;
class SpriteDrawable;
class WorldContext;
struct UpgradePriceTable;

// Length of v with the fast inverse square root (two refinement steps), as every distance of
// the hero and camera code is measured.
float heroLength(const Vec2<float>& v);
// v scaled to length, measured as heroLength measures; zero stays zero.
Vec2<float> heroToward(const Vec2<float>& v, float length);

// A clip of the hero: a shared animation and the speed it plays at.
struct HeroClip {
    std::shared_ptr<Animation> animation;
    float speed = 1;
};

// Where and how large the hero's shadow is drawn; hidden -1 when it is too high for one.
struct HeroShadow {
    float x = 0, y = 0;
    float width = 0;
    float scale = 0;
    int hidden = 0;
};

// What a hero does on entering a state and in each frame it stays in it; an empty slot does
// nothing. setState runs the new state's enter, the frame its step.
struct HeroStateEntry {
    void (*enter)(Hero& hero) = nullptr;
    void (*step)(Hero& hero, float dt, float ticks) = nullptr;
};
using HeroStateTable = std::array<HeroStateEntry, kHeroStateCount>;

// The player's ninja: runs along the map's ground, leaps and dashes to the start of the
// player's stroke and cuts along it, takes hits, charges and fires powers. The hero manager
// creates, updates and draws heroes; the map owns the manager. A hero reads and reports through
// the context of the map it is built on. Everything runs on the frame thread.
//
// Its state lives in records (hero_records.h) that others read through const accessors and
// change through the hero's methods. The power-gesture overlay reaches it as a GestureHero.
class Hero : public GestureHero {
  public:
    static constexpr int kClipCount = 22;
    static constexpr int kUsedClips = 21;
    static constexpr int kEffectClipCount = 16;
    static constexpr int kStrokeCapacity = 1000;
    static constexpr float kTicksPerSecond = 100.0f / 3.0f;
    // Upgrade tables hold four levels.
    static constexpr int kTopUpgradeLevel = 3;

    // Clip table entries by use.
    enum Clip : int {
        kClipStand = 0,
        kClipFidget = 1,
        kClipRunStart = 2,
        kClipRun = 3,
        kClipStop = 4,
        kClipDash = 5,
        kClipAir = 6,
        kClipLand = 7,
        kClipSlash = 9,
        kClipKnockedBack = 10,
        kClipRecover = 11,
        kClipPushed = 12,
        kClipPushedAir = 13,
        kClipSlammed = 14,
        kClipLying = 15,
        kClipGetUp = 16,
        kClipDead = 17,
        kClipDown = 18,
        kClipGesture = 19,
        kClipPowerDone = 20,
    };

    // Effect kinds of the map's effect pool that the hero spawns.
    enum Effect : int {
        kEffectLandingDust = 1,
        kEffectLeap = 2,
        kEffectRunDust = 3,
        kEffectRunDustOther = 4,
        kEffectSlashStart = 6,
        // The hit effect of skin 0 and of skin 1.
        kEffectHit = 7,
        kEffectHitOther = 8,
    };

    // A hero at position, cutting with slashId, known as heroId (100 first player, 101 second).
    Hero(HeroManager* manager, HeroPlace* map, const Vec2<float>& position, int slashId,
         int heroId);
    ~Hero() override;

    Hero(const Hero&) = delete;
    Hero& operator=(const Hero&) = delete;

    // ---- Clips, state, outlines, drawing and sounds ----
    // Virtual where the samurai hero replaces them or a test listens in.
    virtual void setupClips();
    // Loads ANIMATION {skin folder, res} into entry index; any other skin stores only the speed.
    virtual void setClip(int index, int res, float speed);
    void releaseClips();
    // Notes the state change and enters state through the hero's state table; a state outside
    // the table is only noted.
    virtual void setState(int state);
    // Tests the segment against the target outline: a crossing notes the entry and exit
    // points and, outside the leap and slash states 10 to 14, takes 10 health and shows the
    // hit effect. True when the outline was crossed. No slash of the game reaches it: the
    // manager's share of the map's slash tests no hero.
    virtual bool slash(const Vec2<float>& p0, const Vec2<float>& p1, int slashId);
    bool hasSlashEntry() { return stroke_.slashEntry.flag == 1; }
    bool hasSlashExit() { return stroke_.slashExit.flag == 1; }
    void onSlashed(const HeroSlashPoint& /*entry*/, const HeroSlashPoint& /*exit*/) {}
    Vec2<float> bodyAnchor();
    Polygon animationOutline();
    Polygon feetOutline();
    virtual Polygon targetOutline();
    void buildNodes();
    virtual void update(float dt);
    void drawBody(const Vec2<float>& offset, const Transform& transform);
    // The stroke trail of the local player's hero.
    void drawTrail(const Vec2<float>& offset, const Transform& transform) override;
    void drawTrailAlways(const Vec2<float>& offset, const Transform& transform) override;
    void clampToView(float ticks);
    virtual int isComputerDriven() { return 0; }
    virtual int typeCode() { return -1; }
    virtual float healthRatio() { return share(vitals_.health, vitals_.topMaxHealth); }
    // False for the hero's own slash id; else slash, and true (after onSlashed) when both the
    // entry and the exit were noted.
    virtual bool hitBySlash(const Vec2<float>& p0, const Vec2<float>& p1, int slashId);
    void clearSlashPoints();
    // A slash of another hero begins: the points of the last one are forgotten.
    void beginSlash(int slashId);
    // which 1 sets effect timer B, anything else A.
    void setEffectTimer(float value, int which);
    void stopLoopSounds() override;
    virtual void restartLoopSounds();
    void updateRunSound();
    void playGestureShout();
    void playAttackShout();
    void playExtraShout();
    void playSlashSound();
    void playExtraSound();
    virtual void playPushedCry();
    virtual void playHurtCry();
    virtual void playPowerShout();
    virtual void playLandingSound();
    virtual void playEarthSound();
    virtual void playFireSound();
    void updatePowerSound();
    void stopPowerSound();
    virtual void playWindSound();
    virtual void playWaterSound();
    virtual void playOrbSound();
    virtual void playNoPowerSound();
    HeroShadow shadowParams();

    // ---- Steps owned by the input, slash, power and samurai code; the state table runs them ----
    void reachStrokeStart();
    void slashStep(float ticks);
    void chooseAfterSlash();
    // One frame of the running power: the WIND clip, the WATER strike, the EARTH and FIRE leap
    // and landing.
    void updatePower(float dt);
    void payComboBonus();
    // State 36: the stroke's pieces to be slashed are cut where they lie, every frame; the
    // lifted stroke is dropped once its first such point is older than half a tick.
    void samuraiDuelSlash(float dt);
    void dashToTarget(float ticks);
    void dashBackToTarget(float ticks);

    // ---- The samurai duel, steered by the samurai enemy ----
    // From the stand-off (36): dash toward point - (480, 0) (37). From the wait (38): reappear
    // 480 from point at up to 15 degrees, on the arena's left when already left of it, and dash
    // through it (39). True in those two states; any other state is left alone.
    bool samuraiDashTarget(const Vec2<float>& point);
    // From the wait (38) only: dash home to the arena's left + 50 on the ground (40).
    bool samuraiDashStep();

    // ---- Touches, strokes and run input ----
    // point is the touch as received; with the view offset o it is the map point
    // (x - o.x, y + o.y). Finger 0 draws strokes; finger 1 ends the segment being drawn.
    void touchBegan(const Vec2<float>& point, const Vec2<float>& offset, int finger) override;
    void touchMoved(const Vec2<float>& point, const Vec2<float>& offset, int finger) override;
    void touchEnded(const Vec2<float>& point, const Vec2<float>& offset, int finger);
    // A finger lifted over an overlay: the segment being drawn ends.
    void endStroke();
    // The overlay's lifted finger: the same whatever the point and the finger.
    void endStroke(const Vec2<float>&, const Vec2<float>&, int) override { endStroke(); }
    // A touch held on the ground: the hero runs toward it.
    void runTowardTouch(const Vec2<float>& point, const Vec2<float>& offset, int finger);
    // The run buttons, pressed and released.
    void runLeft();
    void runRight();
    void runLeftTo(const Vec2<float>& target);
    void runRightTo(const Vec2<float>& target);
    void releaseLeft();
    void releaseRight();
    // Adds the map point q to the segment being drawn when the stroke rules allow it.
    void continueStroke(const Vec2<float>& q);
    bool strokeGoesOn(const Vec2<float>& q);
    // Appends q to the stroke; first starts a new segment.
    void addStrokePoint(const Vec2<float>& q, bool first);
    // A kill of an enemy of that type code: the hero's and the profile's per-level counters.
    void countKill(int type) override;
    // XP in quest mode only, truncated; true when added.
    bool addQuestXp(float amount) override;
    float inPlayTime() override { return phase_.survivalTime; }

    // ---- Hits, orbs, combo and story events ----
    // An attack over area (lower-left corner and size, map units) hits when the hero box
    // (20 x 50 above the position) meets it at 0.2, 0.4, ... 1.0 of the way from the last
    // frame's position to this one. No hit without health, while WIND runs or with WATER,
    // EARTH or FIRE. A hit flashes the hero, takes the damage (not on the two-player guest)
    // and, with damage, ends the combo. effect 0 shows the hit effect and cries, 1 only cries,
    // any other value neither.
    bool takeHit(float damage, const Rect<float>& area, int effect);
    // The hit, then from states 4 to 6 and 8 to 24 a knock-back: falling at lift, for length
    // seconds (state 25).
    bool takeHitKnockBack(float damage, const Rect<float>& area, float lift, float length);
    // The hit, then from states 4 to 6 and 8 to 24 a push along direction at speed, facing
    // the attacker: state 28 for variant 0, else 30. A zero direction pushes with no speed.
    bool takeHitPush(float damage, const Rect<float>& area, const Vec2<float>& direction,
                     float speed, int variant);
    // n collected orbs (n of 1 or more, else false and nothing changes): health or XP by the
    // place's tuning in quest mode, none elsewhere; the orb sound.
    bool addHealthOrbs(int n);
    bool addXpOrbs(int n);
    // The end of the story event eventId (-10000 to -9995 act; value is not used).
    void onStoryEvent(int eventId, bool finished, float value = 0) override;
    // The XP bonus of a combo of count slashes: the first combo range holding it, else
    // range 0's.
    int comboBonusFor(int count) const;
    // A combo ended by a hit or a heal: a count of 2 or more pays its bonus; the combo clears.
    void closeCombo();
    // XP to the profile; reports the upgrade hint when the addition calls for it.
    void earnXp(int amount);
    // A slash of the player's counts toward the combo: one more, its pause clock restarted, the
    // level's longest run kept.
    void countComboSlash();
    // The combo closes as after a hit, but the shown bonus reads 0; then amount of health, up to
    // the hero's maximum.
    void closeComboAndHeal(float amount);
    // A fallen partner gets up beside living with a quarter of living's top health (at most its
    // own) and stands.
    void reviveBeside(const Hero& living);
    // The frozen hero neither charges powers nor counts time in play.
    void freeze(bool frozen) { phase_.frozen = frozen; }
    // No power timer runs.
    bool powersIdle() const;
    // ---- Powers ----
    // A power button: with a full charge and a power selected, the gesture states (19 near the
    // ground, 17 from higher up); without, the no-power sound.
    void startPowerGesture();
    // What the power-gesture overlay reports at its end: success fires the gesture's power,
    // failure goes to state 21 keeping the charge.
    void finishPowerGesture(int gestureCode, bool success) override;
    bool awaitsPowerGesture() override;
    // Gesture code 0 to 4: empties the charge and fires its power; anything else does nothing.
    void activatePowerOfGesture(int gestureCode);
    // Power code 0 to 5 (0 only ends the gesture); anything else does nothing.
    void activatePower(int code);
    // The duration of the power of a profile slot at the profile's level, in seconds.
    float powerDuration(int profileSlot) const;

    // ---- Power gesture and story guide lines; the overlays call these with screen points ----
    void addGestureSegment(int gestureClass, float x0, float y0, float x1, float y1) override;
    void addGuideSegment(float x0, float y0, float x1, float y1) override;
    // The gesture code of the first target class crossed (class 0 to 4 give 0, 2, 3, 1, 4), or
    // -1. While confirming only the stroke clocks run.
    int recogniseGesture(float dt, bool confirming) override;
    // True once every guide line is cut (at once with none).
    bool traceGuideSegments(float dt) override;
    // The gesture overlay closes: the hero back on the ground, no stroke, no targets.
    void clearStrokes() override;
    // A story event starts or ends: standing on the ground, no stroke, no guide lines.
    void resetToStanding() override;
    const std::vector<HeroSegment>& gestureSegments() const { return stroke_.gestureSegments; }
    const std::vector<HeroSegment>& guideSegments() const { return stroke_.guideSegments; }
    // A story event's bars are up: the stroke is traced across them.
    bool tracingGuides() const { return !stroke_.guideSegments.empty(); }

    // ---- Clips and stroke ----
    // Pushes clip index on the body queue, looped or once; callers clear the queue first when
    // it must start at once. An entry without an animation is skipped.
    void playClip(int index, bool looped);
    // The same on the effect node; the effect anchor moves to the hero.
    void playEffectClip(int index, bool looped);
    void initStroke();
    // Empties the stroke: no points, no length, no segments.
    void clearStroke();
    // The first point marked to be slashed, or -1.
    int firstCutPoint() const;
    bool inLessons() override;

    // part / whole, 0 for a whole of 0 or less (an upgrade table that did not load).
    static float share(float part, float whole) { return whole > 0 ? part / whole : 0; }

    // ---- Queries ----
    // The world's context, the map's.
    WorldContext& context() const { return *context_; }
    // The hero's records, read only; the hero's methods change them.
    const HeroIdentity& identity() const { return identity_; }
    const HeroVitals& vitals() const { return vitals_; }
    const HeroMotion& motion() const { return motion_; }
    const HeroStroke& stroke() const { return stroke_; }
    const HeroPowers& powers() const { return powers_; }
    const HeroPhase& phase() const { return phase_; }
    const HeroScore& score() const { return score_; }
    HeroPlace* place() const { return map_; }
    int state() const { return phase_.state; }
    int previousState() const { return phase_.previous; }
    const Vec2<float>& position() const { return motion_.position; }
    const Vec2<float>& velocity() const { return motion_.velocity; }
    bool facingLeft() const { return motion_.facing == 0; }
    Node* bodyNode() const { return bodyNode_.get(); }
    Node* effectNode() const { return effectNode_.get(); }
    Node* bodyComposition() const { return bodyComposition_.get(); }
    const HeroClip& clip(int index) const { return clips_[static_cast<size_t>(index)]; }
    const HeroClip& effectClip(int index) const { return effectClips_[static_cast<size_t>(index)]; }
    // Whether the body's current clip has run its length.
    bool clipEnded() const;
    // The hero's trail sprites (first, second, third).
    SpriteDrawable* trailSprite(int i) const { return trailSprites_[static_cast<size_t>(i)]; }

  protected:
    // The first construction step alone, for a hero known as identity: owners, nodes and
    // queues, cleared fields, empty sound handles. The samurai hero begins with it.
    Hero(HeroManager* manager, HeroPlace* map, const HeroIdentity& identity);
    void initBase(HeroManager* manager, HeroPlace* map);

    HeroPlace* map_ = nullptr;
    HeroManager* manager_ = nullptr;
    // Loop sounds, paused and resumed for the hero's whole life.
    snd::Remote runLoop_;
    snd::Remote powerLoop_;

  private:
    // Tests set up a situation in the records directly.
    friend struct HeroTestAccess;

    HeroIdentity identity_;
    HeroVitals vitals_;
    HeroMotion motion_;
    HeroStroke stroke_;
    HeroPowers powers_;
    HeroPhase phase_;
    HeroScore score_;

  protected:
    // Construction steps: the outfit; health, its level and the mode's start; stamina and the
    // stroke's costs; speeds and the hit box.
    void chooseSkin();
    void startHealth();
    void startStamina();
    void readMovement();
    // The speeds and the hit box from a hero's tuning record (the player's or the samurai's).
    template <typename Config>
    void takeMovement(const Config& config) {
        motion_.runConstants = Vec2<float>(config.acceleration_run, 0);
        motion_.runSpeed = config.speed_run_max;
        motion_.halfRunSpeed = 0.5f * config.speed_run_max;
        motion_.jumpSpeed = config.jump_speed_max;
        motion_.slashSpeed = config.slash_speed_max;
        motion_.jumpHeight = config.jump_to_slash_height;
        motion_.hitBox = motion_.previousHitBox = Rect<float>(0, 0, 20, 50);
    }
    // Health and stamina fixed at the tuning's top, with no upgrade levels; a hit flashes in
    // flash's colour for its length; WATER heals regenerationShare of the top health a second.
    void takeFixedVitals(const HeroMovementConfig& config, const HeroFlash& flash,
                         float regenerationShare);
    // Stands at point as if it stood there the frame before: the run target and the effect
    // anchor there too.
    void settleAt(const Vec2<float>& point) {
        motion_.position = point;
        motion_.runTarget = motion_.effectAnchor = motion_.previousPosition = motion_.position;
    }
    // The shadow's width, from the target outline.
    void measureBody() { motion_.bodyWidth = targetOutline().boundingRect().size.x; }
    // Where the WIND clip is drawn from the effect anchor.
    void placeWindEffect(const Vec2<float>& offset) { motion_.windEffectOffset = offset; }
    // Per-frame parts of update.
    void applyWorldState(bool repairStroke);
    void publishWorldState();
    void readUpgradeLevels();
    void chargeAndCountDown(float dt, bool inPlay);
    void chooseWalkTarget();
    void countAchievements();
    // The current state's step of the table.
    void runStateStep(float dt, float ticks);
    void spawnEffects();
    // ---- Changes the state entries and steps make, here and in the samurai's table ----
    // No motion at all.
    void halt() { motion_.velocity = Vec2<float>(); }
    // The motion along x stops; a rise or fall goes on.
    void haltRun() { motion_.velocity.x = 0; }
    // Moves at velocity (units per tick) from now on.
    void launch(const Vec2<float>& velocity) { motion_.velocity = velocity; }
    // Flies straight toward target at speed.
    void launchToward(const Vec2<float>& target, float speed) {
        motion_.velocity = heroToward(target - motion_.position, speed);
    }
    // Faces 0 left or 1 right.
    void turn(int facing) { motion_.facing = facing; }
    // Faces right toward an x at or ahead of the hero, else left.
    void turnToward(float x) { motion_.facing = x >= motion_.position.x ? 1 : 0; }
    // The run accelerates where the hero faces.
    void accelerateAhead() {
        motion_.runAcceleration = motion_.runConstants * (motion_.facing == 1 ? 1.0f : -1.0f);
    }
    void stopAccelerating() { motion_.runAcceleration = Vec2<float>(); }
    void moveTo(const Vec2<float>& point) { motion_.position = point; }
    void moveToX(float x) { motion_.position.x = x; }
    // Sets the hero down at height y (the ground, mostly).
    void moveToY(float y) { motion_.position.y = y; }
    // Where a run goes.
    void runTo(const Vec2<float>& target) { motion_.runTarget = target; }
    // Where the next slash starts; the run and the leap go there too.
    void aimAt(const Vec2<float>& point) { stroke_.start = motion_.runTarget = point; }
    // Where the next slash starts, the run target left as it is.
    void aimSlashAt(const Vec2<float>& point) { stroke_.start = point; }
    // The blade starts at the beginning of the stroke's first piece.
    void restartBlade() { stroke_.slashProgress = 0; }
    // The piece the blade runs along is found anew.
    void restartPiece() { stroke_.segmentEnd = 0; }
    // The arena is cleared: the combo pays its bonus and starts afresh, the shown bonus 0.
    void closeComboForArena();
    // The run's time in play starts again (a quest level's walk-in).
    void restartSurvivalClock() { phase_.survivalTime = 0; }
    // The time in the state starts again (a fidget, a dust puff, a pattern step).
    void restartStateClock() { phase_.time = 0; }
    void countStateTime(float dt) { phase_.time += dt; }
    // The power timers and the hit flash run down.
    void countDown(float dt) {
        for (float& timer : powers_.timers)
            timer -= dt;
        vitals_.hitFlash.time -= dt;
    }
    // One frame more; the stroke's clocks run where strokes are drawn (not on the guest).
    void countFrame(float dt);
    // This frame's velocity and position become the previous ones, at its start and its end.
    void rememberVelocity() { motion_.previousVelocity = motion_.velocity; }
    void rememberPosition() { motion_.previousPosition = motion_.position; }
    // While WATER runs, health grows by the regeneration share of the top health a second, up
    // to the maximum.
    void healUnderWater(float dt);
    // Stamina regained over dt, up to the maximum; from level rather than what is left for a
    // hero that never tires.
    void regainStamina(float dt) { regainStaminaFrom(vitals_.stamina, dt); }
    void regainStaminaFrom(float level, float dt) {
        vitals_.stamina = std::min(level + dt * vitals_.staminaPerSecond, vitals_.maxStamina);
    }
    // Whether drawing strokes costs stamina.
    void payForStrokes(bool pays) { vitals_.strokeCostFactor = pays ? 1.0f : 0.0f; }
    // A stroke must be drawn within seconds.
    void allowStrokeTime(float seconds) { stroke_.timeLimit = seconds; }
    // A new segment starts at first: the stroke's clocks start again, a point due at once.
    void startStroke(const Vec2<float>& first);
    // The stroke's clock moves on, as if its next points were drawn over seconds.
    void passStrokeTime(float seconds) { stroke_.time += seconds; }

    // Moves by the velocity for this many ticks.
    void move(float ticks) { motion_.position += motion_.velocity * ticks; }
    // Hit gravity, then the move.
    void fall(float ticks) {
        motion_.velocity += motion_.hitAcceleration * ticks;
        move(ticks);
    }
    void run(float ticks);
    // True once the hero stops.
    bool brake(float ticks, float factor);
    void spawnDust();
    // A map effect of one of the Effect kinds at the hero, mirrored when facing left.
    void spawnEffect(int kind);
    // The arrival test of the run to a stroke start.
    void arriveAtStrokeStart();
    // Particles of the map's second side list.
    void spawnSideParticle(const Vec2<float>& at, const Vec2<float>& velocity, float first,
                           float second, int kind);
    // Particles per emitter and frame: fewer at 60 frames per second.
    int particlesPerFrame() const;
    void spawnGatheringParticles();
    void spawnBurningParticles(int kind);
    void spawnAfterimages();
    // The partner's stroke from the two-player state's list; with repair, points above the
    // view or below 0 take a neighbour's position.
    void readPartnerStroke(bool repair);
    // Whether the step from the previous position to the current one passed target; when it
    // did, the hero stands on it.
    bool passed(const Vec2<float>& target);
    // Plays clip alone, dropping what was queued.
    void replayClip(int clip, bool looped);
    // The run clip, after the run start when starting from a stand.
    void playRunClips();
    // The first stroke point to be cut, or the first point when none is.
    Vec2<float> firstCutPointAt() const;
    // Puts the blade (the hero) on the segment ending at record end, at the slash progress,
    // searching from record first; turns the body along the piece.
    void placeBlade(int first, int end);
    // A run button's press (facing 0 left, 1 right) toward targetX, and its release.
    void runToward(int facing, float targetX);
    void releaseRun(int facing);
    // Trail drawing shared by drawTrail and drawTrailAlways.
    void drawTrailStamps(const Vec2<float>& offset, const Transform& transform);
    void stampTrail(int sprite, float x, float y, float rotation, float scale,
                    const Vec2<float>& offset, const Transform& transform);
    // Walks the stroke's pieces against list, marking the segments they cross; a finished
    // segment that crossed nothing is dropped.
    void traceStrokes(std::vector<HeroSegment>& list, float dt, float strokeTimeLimit);
    // The EARTH and FIRE leap, fall and landing.
    void updateLeapingPower();
    void updateWaterStrike(float dt);
    void setOverride(bool on, const Rgba& colour);
    // The effect clip table, the same for every hero.
    void loadEffectClips();
    float groundHeight();
    // The upgrade table value of a level (clamped to the four levels).
    static float tableValue(const UpgradePriceTable& table, int level);
    void playFile(int folder, int res);
    int skinFolder() const;

    std::unique_ptr<Node> bodyNode_;
    std::unique_ptr<AnimationQueue> bodyQueue_;
    std::unique_ptr<Node> effectNode_;
    std::unique_ptr<AnimationQueue> effectQueue_;
    std::unique_ptr<Node> bodyComposition_;
    std::vector<HeroClip> clips_;
    std::vector<HeroClip> effectClips_;
    std::array<SpriteDrawable*, 3> trailSprites_{};
    std::array<std::unique_ptr<Node>, 3> trailNodes_;
    // Clip 3's speed, which the run pace scales.
    float runClipSpeed_ = 1;

    // The player's hero's entries and steps; the samurai hero starts its own table from it.
    struct States;
    static const HeroStateTable& playerStates();
    // The table this hero runs.
    const HeroStateTable* states_ = &playerStates();

  private:
    WorldContext* context_ = nullptr;
};

}  // namespace vosk

/*
 * Runs the tutorial as a table of steps. Each frame, updateStep advances the step's time and the
 * three clip nodes and offers a clock moment to the current row's ending test. update then moves
 * the world only as far as the row allows and offers a world moment, and admit offers each player
 * action to the ending test before deciding whether the action reaches the hero. When an ending
 * test holds, setStep enters the next row: it clears and queues clips and runs the row's entry
 * action. The constructor picks the course before building arenas, because the arena count depends
 * on it, and endCourse fixes its destination only once, in posted_.
 */
#include "game/maps/tutorial_map.h"

#include <algorithm>
#include <iterator>

#include "engine/core/log_message.h"
#include "engine/render/color_quad_drawable.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_control.h"
#include "engine/scene/animation_queue.h"
#include "engine/scene/composition.h"
#include "engine/scene/node.h"
#include "engine/scene/resource_id.h"
#include "game/app/game_random.h"
#include "game/app/game_tables.h"
#include "game/app/profile.h"
#include "game/config/game_configs.h"
#include "game/config/map_configs.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/actor_manager.h"
#include "game/hero/hero_manager.h"
#include "game/maps/effect_pool.h"
#include "game/maps/orb_pool.h"

namespace vosk {

namespace {

constexpr int kPlace = 0;  // the tutorial's map group
constexpr int kThirdPower = 2;
constexpr int kBasicCourse = 0;
constexpr int kFullCourse = 1;
constexpr int kPowerLesson = 2;
constexpr int kBasicEntries = 2;
constexpr int kBasicCourseNext = 3;
constexpr int kPowerLessonLevel = 2;
constexpr int kOpeningCutscene = pack::kOpeningFolder;
constexpr int kPowerChapterPicture = 2;
constexpr uint16_t kClipFolder = pack::kTutorialFolder;
constexpr res::Id kEnemyPointer(pack::kGestureFolder, pack::kGestureHint);
// The hero is spawned this far left of the current arena's left edge.
constexpr float kHeroStart = 300;
// The scene time used in slow motion. A 1/30 s frame moves the layers, the place, the waves and
// the actors' scene clock by 1/3000 s, while the heroes and the actors' own dt keep the full
// frame.
constexpr float kSlowMotion = 0.01f;
constexpr int kDimAlpha = 155;
// Rising orbs are held at this height until they are taken, and the orb pointer is drawn
// kOrbPointerRise above them.
constexpr float kOrbStop = 170;
constexpr float kEnemyPointerRise = 40;
// The y of the "no orb" position. drawOverlay's y > 0 check rejects it, so a following pointer
// keeps its last place.
constexpr float kNoOrb = -100000;
// These are the rows of the XP and health orb lessons, which takeOrbsOfPastLessons compares
// against step_.
constexpr int kXpLessonStep = 13;
constexpr int kHealthLessonStep = 25;

// There is one source row per layer, in layer order. The bound kLayers (13) makes an extra row
// fail to compile.
const ForestSceneryMap::LayerSource kLayerSources[TutorialMap::kLayers] = {
    {10, 0, true},  {9, 12, true},  {9, 13, true},  {9, 14, true}, {10, 1, true},
    {10, 11, true}, {10, 12, true}, {10, 13, true}, {10, 7, true}, {10, 8, true},
    {10, 9, true},  {10, 2, false}, {10, 3, true},
};

// Holds once the node's current clip time has reached its length. With no clip queued, the node
// counts as done at once, which AMissingClipEndsAtOnce relies on.
bool clipEnded(Node* node) {
    const AnimationControl control(node);
    return control.time() >= control.length();
}

}  // namespace

// ---- The script ----

namespace {

// Where the orb pointer stands in a step.
enum OrbPointer { kNoOrbPointer, kOverXpOrb, kOverHealthOrb, kKeptOrbPointer };

// Gives the mask of one Input. Input values run from 0 to 7, so every mask fits in the low byte.
constexpr unsigned bit(TutorialMap::Input input) {
    return 1u << input;
}

// kButtons is bits 0 and 1, kTouches is bits 2 to 5 (run-toward counts as a touch) and kPowers is
// bits 6 and 7. Rows combine them with |.
constexpr unsigned kButtons = bit(TutorialMap::kLeftButton) | bit(TutorialMap::kRightButton);
constexpr unsigned kTouches = bit(TutorialMap::kTouchBegan) | bit(TutorialMap::kTouchMoved) |
                              bit(TutorialMap::kTouchEnded) | bit(TutorialMap::kRunToward);
constexpr unsigned kPowers = bit(TutorialMap::kPowerA) | bit(TutorialMap::kPowerB);

}  // namespace

// The step's clock (first in every frame), the world once it has moved, or a player's action.
struct TutorialMap::Moment {
    // kClock comes from updateStep, kWorld from update after the world has moved, and kAction from
    // admit. Only kAction carries an input and a point.
    enum Cue { kClock, kWorld, kAction };
    explicit Moment(Cue c, Input i = kLeftButton, const Vec2<float>& p = Vec2<float>())
        : cue(c), input(i), point(p) {}
    Cue cue;
    Input input;
    Vec2<float> point;
};

// Rows are built by chaining the builder methods on a default Step. Each builder returns a changed
// copy, so a whole row is one expression.
struct TutorialMap::Step {
    using Entry = void (*)(TutorialMap&);
    // Whether the step ends at the moment; it may act as it ends.
    using Ending = bool (*)(TutorialMap&, const Moment&);

    // On entry: what waits on the picture node (then the orb pointer's) is dropped, then the
    // clip {109, n} is queued there; -1 queues none.
    bool clearsPicture = false;
    int16_t pictureClip = -1;
    bool clearsPointer = false;
    int16_t pointerClip = -1;
    Entry entry = nullptr;
    // The player's actions that go on to the hero, a bit per Input.
    unsigned admits = 0;
    bool runsWaveClock = false;
    // Only the clip nodes move.
    bool standsStill = false;
    bool heroesWait = false;
    // Enemy pointers over the first enemy: the first turned 25 degrees, the second 155.
    int enemyPointers = 0;
    OrbPointer orbPointer = kNoOrbPointer;
    // The ending is tested once the step's time has passed this (strictly).
    float after = -1;
    Ending ending = nullptr;  // none: the step never ends
    int next = -1;            // -1: the following step
    // The action that ends the step goes on to the hero too.
    bool endingActionPasses = false;

    constexpr Step clearPicture() const { return with(&Step::clearsPicture, true); }
    constexpr Step picture(int16_t clip) const { return with(&Step::pictureClip, clip); }
    constexpr Step clearPointer() const { return with(&Step::clearsPointer, true); }
    constexpr Step pointer(int16_t clip) const { return with(&Step::pointerClip, clip); }
    constexpr Step onEntry(Entry e) const { return with(&Step::entry, e); }
    constexpr Step admit(unsigned inputs) const { return with(&Step::admits, inputs); }
    constexpr Step waveClock() const { return with(&Step::runsWaveClock, true); }
    constexpr Step still() const { return with(&Step::standsStill, true); }
    constexpr Step heroesWaiting() const { return with(&Step::heroesWait, true); }
    constexpr Step enemyPointer(int n) const { return with(&Step::enemyPointers, n); }
    constexpr Step orbPointerAt(OrbPointer at) const { return with(&Step::orbPointer, at); }
    constexpr Step waitFor(float seconds) const { return with(&Step::after, seconds); }
    constexpr Step endsWhen(Ending e) const { return with(&Step::ending, e); }
    constexpr Step thenStep(int step) const { return with(&Step::next, step); }
    constexpr Step passingEndingAction() const { return with(&Step::endingActionPasses, true); }

  private:
    // Copies this row and sets one member through a pointer to member, which lets every builder be
    // a one-line constexpr function.
    template <typename T, typename V>
    constexpr Step with(T Step::*field, V value) const {
        Step s = *this;
        s.*field = value;
        return s;
    }
};

// Entry actions and ending tests are static functions, so rows can hold them as plain function
// pointers. As a nested type, the struct reaches the map's private members.
struct TutorialMap::Script {
    // ---- Entry actions ----
    static void postPowerChapter(TutorialMap& map) {
        map.context().post(WorldEvent::chapterPicture(kPowerChapterPicture));
    }

    // ---- Ending tests ----
    static bool onClock(TutorialMap&, const Moment& m) { return m.cue == Moment::kClock; }
    // The picture node's clip has played to its end, also in the steps that queue theirs on
    // the orb pointer.
    static bool clipDone(TutorialMap& map, const Moment& m) {
        return m.cue == Moment::kClock && clipEnded(map.pictureNode_.get());
    }
    static bool heroUnavailable(TutorialMap& map) {
        // A missing hero manager counts as the hero being available, so heroBack holds and
        // heroGone never does.
        return map.heroManager_ && map.heroManager_->isHeroUnavailable();
    }
    static bool heroBack(TutorialMap& map, const Moment& m) {
        return m.cue == Moment::kClock && !heroUnavailable(map);
    }
    static bool heroGone(TutorialMap& map, const Moment& m) {
        return m.cue == Moment::kClock && heroUnavailable(map);
    }
    static int enemies(TutorialMap& map) {
        // With no actor manager the field counts as empty, so fieldCleared holds at once.
        return map.actorManager_ ? map.actorManager_->countActiveEnemies() : 0;
    }
    static bool fieldCleared(TutorialMap& map, const Moment& m) {
        return m.cue == Moment::kClock && enemies(map) == 0;
    }
    static bool enemyCame(TutorialMap& map, const Moment& m) {
        return m.cue == Moment::kClock && enemies(map) > 0;
    }
    // The arena's waves end at once: checkpoint, next arena, the hero walks on.
    static bool wavesFinished(TutorialMap& map, const Moment& m) {
        // Ending tests run only after the wait has passed. onWavesFinished is therefore called
        // once, on the first clock moment past 0.5 s in step 5, and the step then jumps to 9.
        if (m.cue != Moment::kClock)
            return false;
        map.onWavesFinished();
        return true;
    }
    // Takes the orbs at the hero: only in the orb lessons, once the world has moved.
    static bool xpOrbTaken(TutorialMap& map, const Moment& m) {
        // Collecting is this test's side effect: the orbs near the hero are taken and handed over,
        // and the step ends when at least one was taken.
        return m.cue == Moment::kWorld && map.collectOrbs(false) > 0;
    }
    static bool healthOrbTaken(TutorialMap& map, const Moment& m) {
        return m.cue == Moment::kWorld && map.collectOrbs(true) > 0;
    }
    static bool is(const Moment& m, Input input) {
        return m.cue == Moment::kAction && m.input == input;
    }
    static bool touchBegins(TutorialMap&, const Moment& m) { return is(m, kTouchBegan); }
    static bool tapTopRight(TutorialMap&, const Moment& m) {
        // The bounds are strict: (301, 159) ends step 0, while (300, 159) and (301, 160) do not.
        return is(m, kTouchEnded) && m.point.x > 300 && m.point.y < 160;
    }
    static bool runTowardTopLeft(TutorialMap&, const Moment& m) {
        // The bounds are strict here too: (159, 159) ends step 3, while (160, 100) and (100, 160)
        // do not.
        return is(m, kRunToward) && m.point.x < 160 && m.point.y < 160;
    }
    static bool powerPressed(TutorialMap&, const Moment& m) {
        return is(m, kPowerA) || is(m, kPowerB);
    }

    // The table is indexed by step number. thenStep targets, kPowerLessonStep and the lesson
    // constants all refer to rows by that index.
    static const Step kRows[kSteps];
};

// clang-format off
const TutorialMap::Step TutorialMap::Script::kRows[TutorialMap::kSteps] = {
    // Tap and run, with the waves running; the heroes stand until the first tap.
    /*  0 */ Step().picture(9).waveClock().heroesWaiting()
                 .waitFor(0.2f).endsWhen(tapTopRight).passingEndingAction(),
    /*  1 */ Step().picture(10).waveClock().endsWhen(clipDone),
    /*  2 */ Step().clearPicture().waveClock().waitFor(1.0f).endsWhen(onClock),
    /*  3 */ Step().picture(11).waveClock().endsWhen(runTowardTopLeft).passingEndingAction(),
    /*  4 */ Step().picture(12).waveClock().endsWhen(clipDone),
    /*  5 */ Step().clearPicture().waveClock().waitFor(0.5f).endsWhen(wavesFinished).thenStep(9),
    // No step leads to 6, 7 and 8.
    /*  6 */ Step().waveClock(),
    /*  7 */ Step().waveClock(),
    /*  8 */ Step().waveClock(),
    /*  9 */ Step().waveClock().endsWhen(heroBack),
    // The first fight and the XP orbs, with the waves stopped.
    /* 10 */ Step().picture(15).admit(kButtons | kTouches).enemyPointer(1).endsWhen(fieldCleared),
    /* 11 */ Step().picture(16).endsWhen(clipDone),
    /* 12 */ Step().waitFor(0.2f).endsWhen(onClock),
    /* 13 */ Step().pointer(17).admit(kButtons | kTouches).orbPointerAt(kOverXpOrb)
                 .waitFor(0.5f).endsWhen(xpOrbTaken),
    /* 14 */ Step().pointer(18).admit(kButtons | kTouches).orbPointerAt(kKeptOrbPointer)
                 .endsWhen(clipDone),
    /* 15 */ Step().clearPicture().clearPointer().endsWhen(onClock),
    /* 16 */ Step().picture(21).still().waitFor(0.5f).endsWhen(touchBegins),
    // The second fight.
    /* 17 */ Step().picture(22).waveClock().endsWhen(clipDone),
    /* 18 */ Step().clearPicture().picture(23).clearPointer().waveClock().endsWhen(enemyCame),
    /* 19 */ Step().admit(kButtons | kTouches).enemyPointer(2).endsWhen(fieldCleared),
    /* 20 */ Step().picture(24).endsWhen(clipDone),
    /* 21 */ Step().clearPicture().endsWhen(onClock),
    // The health orbs.
    /* 22 */ Step().picture(25).still().waitFor(0.5f).endsWhen(touchBegins),
    /* 23 */ Step().picture(26).endsWhen(clipDone),
    /* 24 */ Step().clearPicture().endsWhen(onClock),
    /* 25 */ Step().pointer(27).admit(kTouches).orbPointerAt(kOverHealthOrb)
                 .waitFor(0.5f).endsWhen(healthOrbTaken),
    /* 26 */ Step().pointer(28).orbPointerAt(kKeptOrbPointer).endsWhen(clipDone),
    /* 27 */ Step().clearPicture().clearPointer().admit(kButtons).endsWhen(onClock),
    /* 28 */ Step().waitFor(1.0f).endsWhen(onClock),
    /* 29 */ Step().picture(31).still().waitFor(1.0f).endsWhen(touchBegins),
    /* 30 */ Step().picture(32).endsWhen(clipDone),
    // On to the next arena, with the waves running again.
    /* 31 */ Step().clearPicture().waveClock().endsWhen(heroGone),
    /* 32 */ Step().waveClock().endsWhen(heroBack),
    // The power lesson.
    /* 33 */ Step().onEntry(postPowerChapter).waveClock().endsWhen(onClock),
    /* 34 */ Step().picture(33).waveClock().waitFor(1.0f).endsWhen(touchBegins),
    /* 35 */ Step().picture(34).waveClock().endsWhen(clipDone),
    /* 36 */ Step().picture(35).admit(kButtons | bit(kRunToward)).waveClock()
                 .endsWhen(powerPressed).passingEndingAction(),
    /* 37 */ Step().picture(36).waveClock().endsWhen(clipDone),
    /* 38 */ Step().clearPicture().waveClock().waitFor(1.0f).endsWhen(onClock),
    /* 39 */ Step().picture(39).admit(kButtons | kTouches | kPowers).endsWhen(fieldCleared),
    /* 40 */ Step().picture(40).endsWhen(clipDone),
    // The lesson is over; the course ends as the hero leaves the last arena.
    /* 41 */ Step().clearPicture().waveClock(),
};
// clang-format on

const TutorialMap::Step& TutorialMap::stepAt(int step) {
    // This shared default row serves steps outside 0 to 41. Being a default Step, it queues no
    // clip, stops the wave clock, admits nothing and has no ending.
    static const Step kOutside;
    return step >= 0 && step < kSteps ? Script::kRows[step] : kOutside;
}

// ---- Construction ----

TutorialMap::TutorialMap(WorldContext& context, int levelNumber, int arenaCode)
    : ForestSceneryMap(context, levelNumber, kLayers, kMiddleTile, kFrontTile) {
    setPlace(PlaceId::Tutorial);
    // Each clip node gets its own queue built on the node's raw pointer, so the destructor drops
    // each queue before the nodes go.
    pictureNode_ = std::make_unique<Node>(-1);
    pictureQueue_ = std::make_unique<AnimationQueue>(pictureNode_.get());
    orbPointerNode_ = std::make_unique<Node>(-1);
    orbPointerQueue_ = std::make_unique<AnimationQueue>(orbPointerNode_.get());
    enemyPointerNode_ = std::make_unique<Node>(-1);
    enemyPointerQueue_ = std::make_unique<AnimationQueue>(enemyPointerNode_.get());
    orbPointerPosition_ = Vec2<float>(0, 0);
    // The enemy pointer clip is copied and queued once, here. No step queues it again, and
    // drawOverEffects only draws it.
    if (std::shared_ptr<Animation> pointer = getAnimation(kEnemyPointer)) {
        stepAnimation_ = std::make_shared<Animation>(*pointer);
        enemyPointerQueue_->push(stepAnimation_, 1, 1);
    }
    pictureQueue_->clear();
    orbPointerQueue_->clear();
    arenaCode_ = arenaCode;
    // The course is chosen before buildArenas and the hero spawn. countedEntries, and so the arena
    // list, depends on tutorialKind_, and currentArena_ is set here.
    chooseCourse();
    setColors(context.configs().bambooForest());
    reloadLayers();
    buildArenas();
    startArena(currentArena_);
    if (heroManager_)
        heroManager_->spawnHero({currentArenaLeft() - kHeroStart, groundHeight_});
    // This reads the constructor's levelNumber, not levelNumber_ (which chooseCourse zeroes
    // outside the quest). Level 2 therefore starts at step 33 even on the full course, as in the
    // FullFromStep33 case.
    setStep(levelNumber == kPowerLessonLevel ? kPowerLessonStep : 0);
    loadArenaWaves(arenas_[currentArena_].entryIndex);
    Profile& p = context.profile();
    // The opening cutscene is asked for only when the tutorial was not opened from the quest menu
    // and the course starts in arena 0. Loop sounds stop first.
    if (!p.story.tutorialActive && currentArena_ == 0) {
        stopHeroLoopSounds();
        context.post(
            WorldEvent::cutscene(kOpeningCutscene, pack::kTutorialOpeningPart, -1, -1, -1));
    }
    p.story.resumeCheckpoint = false;
}

// Resetting the queues first keeps them from outliving their nodes, whatever order the members are
// declared in. The stepAnimation_ reset then drops the map's own reference to the last clip.
TutorialMap::~TutorialMap() {
    // Each queue goes before its node.
    pictureQueue_.reset();
    orbPointerQueue_.reset();
    enemyPointerQueue_.reset();
    stepAnimation_.reset();
}

int TutorialMap::countedEntries() const {
    // The basic course counts the first 2 entries and the other courses count the table's full
    // number. In the tests this gives 2 and 4 arenas.
    return Map::countedEntries(tutorialKind_ == kBasicCourse ? kBasicEntries
                                                             : ArenaTable::kEntries);
}

void TutorialMap::chooseCourse() {
    const Profile& p = context().profile();
    currentArena_ = 0;
    if (p.play.gameMode != GameMode::Quest) {
        // Outside the quest the map follows the full course's arenas and ending.
        tutorialKind_ = kFullCourse;
        levelNumber_ = 0;
        return;
    }
    // The third power is checked first, so level 2 with the third power active gets the full
    // course, not the power lesson.
    if (p.upgrades.powerActive[kThirdPower])
        tutorialKind_ = kFullCourse;
    else if (levelNumber_ == kPowerLessonLevel)
        tutorialKind_ = kPowerLesson;
    else
        tutorialKind_ = kBasicCourse;
    // In the tests the start arena matches the level number; for example, level 3 starts in arena
    // 3 and level 1 in arena 1.
    findQuestArena(kPlace, countedEntries());
}

// ---- Layers ----

void TutorialMap::buildLayers() {
    buildScenery(kLayerSources);
}

// ---- Arenas ----

void TutorialMap::buildArenas() {
    // The forest's arena pictures for codes 1 to 5; the tutorial's own boss arena.
    static const ArenaCode kCodes[] = {{1, 5}, {2, 6}, {3, 7}, {4, 8}, {5, 8}, {1000, 9}};
    // countedEntries decides how many of the place's arenas this course lists; in the tests that
    // is 2 for the basic course and 4 otherwise.
    buildArenaList({kPlace, kTransitLayer, "The tutorial", kCodes, std::size(kCodes)},
                   countedEntries());
}

void TutorialMap::onArenaStart(int arena) {
    // This uses the same condition as the constructor: no cutscene when opened from the quest menu
    // or past arena 0.
    if (context().profile().story.tutorialActive || arena != 0)
        return;
    stopHeroLoopSounds();
    context().post(WorldEvent::cutscene(kOpeningCutscene, pack::kTutorialOpeningPart, -1, -1, -1));
}

void TutorialMap::goToNextArena() {
    arenaFinished_ = false;
    // Once the ending has been posted, or when already past the last arena, each further call
    // repeats endCourse instead of moving on.
    if (posted_ != -1 || currentArena_ >= arenaCount_) {
        endCourse();
        return;
    }
    // Example with 2 arenas: from arena 0 the call enters arena 1. From arena 1 it reaches 2,
    // which equals arenaCount_, and ends the course.
    ++currentArena_;
    if (currentArena_ >= arenaCount_) {
        endCourse();
        return;
    }
    enterCurrentArena();
}

void TutorialMap::endCourse() {
    const Profile& p = context().profile();
    if (posted_ == -1) {
        // The power lesson is checked first, so even when opened from the quest menu it starts the
        // power's unlock level. Otherwise the destination is the quest menu (-2) when opened from
        // the menu, level 3 after the basic course, and levelNumber_ + currentArena_ after the
        // full course, for example 0 + 4 = 4 with four arenas.
        if (tutorialKind_ == kPowerLesson)
            posted_ = p.powers.unlockLevel;
        else if (p.story.tutorialActive)
            posted_ = -2;
        else
            posted_ =
                tutorialKind_ == kBasicCourse ? kBasicCourseNext : levelNumber_ + currentArena_;
    }
    // Posted again on every call until the game takes it.
    if (posted_ == -2)
        context().post(WorldEvent::questMenu());
    else
        startNextLevel(posted_);
}

// ---- Frame ----

Vec2<float> TutorialMap::firstOrb(bool health) const {
    // Scans the pool in index order and returns the first orb that is appearing or floating; orbs
    // in any other state are passed over.
    const OrbPool* pool = health ? healthOrbs_.get() : xpOrbs_.get();
    if (pool) {
        for (int i = 0; i < pool->count(); ++i) {
            const Orb& orb = pool->orb(i);
            if (orb.state == Orb::kAppearing || orb.state == Orb::kFloating)
                return {orb.x, orb.y};
        }
    }
    // No pool, or no such orb, gives the kNoOrb position, which drawOverlay's y > 0 check ignores.
    return {0, kNoOrb};
}

int TutorialMap::collectOrbs(bool health) {
    OrbPool* pool = health ? healthOrbs_.get() : xpOrbs_.get();
    // Without a pool or a hero manager nothing is taken and the result is 0, so the orb lessons
    // cannot end.
    if (!pool || !heroManager_)
        return 0;
    // The pool decides which orbs the hero's position reaches. The count goes to the hero manager
    // and back to the caller.
    const int n = pool->collect(heroManager_->heroPosition());
    if (health)
        heroManager_->addHealthOrbs(n);
    else
        heroManager_->addXpOrbs(n);
    return n;
}

// Once its lesson is over an orb is taken as on any map, so a second orb the enemies dropped
// does not hang at the stop line for the rest of the course. The health lesson keeps to its
// red orbs.
void TutorialMap::takeOrbsOfPastLessons() {
    // Example: in step 27 both kinds are taken, and in step 19 only XP is taken. In step 25
    // neither is taken here: healthOrbTaken takes the red orbs and XP waits.
    if (step_ > kHealthLessonStep)
        collectOrbs(true);
    if (step_ > kXpLessonStep && step_ != kHealthLessonStep)
        collectOrbs(false);
}

void TutorialMap::update(float dt) {
    // The clock moment comes first, so a step that ends now decides what the rest of this frame
    // runs.
    updateStep(dt);
    // Still steps skip the whole world, including the world moment and the exit check; only the
    // clip nodes moved, in updateStep.
    if (stepAt(step_).standsStill)
        return;
    updateTimers(dt);
    const float scene = isSlowMotionState() ? dt * kSlowMotion : dt;
    updateLayers(scene);
    updatePlace(scene);
    if (stepAt(step_).runsWaveClock)
        updateWaves(scene);
    // Heroes always get the real dt, never slowed, and step 0 holds them until its tap ends it.
    if (heroManager_ && !stepAt(step_).heroesWait)
        heroManager_->updateHeroes(dt);
    if (actorManager_)
        actorManager_->update(dt, scene);
    // Each orb that has risen to the stop line waits there until it is taken; the others go
    // on appearing, rising and finishing their collect clips.
    if (healthOrbs_)
        healthOrbs_->updateBelow(dt, kOrbStop);
    if (xpOrbs_)
        xpOrbs_->updateBelow(dt, kOrbStop);
    if (effectPool_)
        effectPool_->update(dt, scene);
    // The world moment comes after everything has moved, so the orb lessons collect at the hero's
    // new position. takeOrbsOfPastLessons then looks at the possibly new step.
    endStepAt(Moment(Moment::kWorld));
    takeOrbsOfPastLessons();
    const GameMode mode = context().profile().play.gameMode;
    // Leaving the arena on the hero's exit happens only outside the Challenge and TwoPlayerLevel
    // modes.
    if (heroManager_ && heroManager_->isHeroInExitState() && mode != GameMode::Challenge &&
        mode != GameMode::TwoPlayerLevel)
        goToNextArena();
}

void TutorialMap::drawNodeAt(Node& node, const Vec2<float>& at, float rotation,
                             const Transform& transform) {
    // The rotation is stored on the node and stays until the next draw sets it, so one node can be
    // drawn twice at two angles.
    node.rotation = rotation;
    node.drawAt(transform, at);
}

int TutorialMap::dimAlpha() {
    // Returns a fixed 155 regardless of mode; a dim level of 0.5 gives alpha 77 in the tests.
    return kDimAlpha;
}

void TutorialMap::drawOverEffects(const Vec2<float>& offset, const Rect<float>&,
                                  const Transform& transform) {
    // The trails after this are drawn in their own colours.
    overrideSprites(false);
    const int pointers = stepAt(step_).enemyPointers;
    if (pointers > 0 && actorManager_ && enemyPointerNode_) {
        const Vec2<float> enemy = actorManager_->firstEnemyPosition();
        // Example: an enemy at (200, 70) with offset (-30, 5) gives (170, 115), which is 40 above
        // the enemy.
        const Vec2<float> at(enemy.x + offset.x, enemy.y + kEnemyPointerRise + offset.y);
        drawNodeAt(*enemyPointerNode_, at, 25, transform);
        // Step 19 shows both pointers from the same node, at 25 and 155 degrees.
        if (pointers > 1)
            drawNodeAt(*enemyPointerNode_, at, 155, transform);
    }
}

void TutorialMap::drawOverlay(const Vec2<float>& offset, const Rect<float>&,
                              const Transform& transform) {
    // The clip is drawn at a fixed screen point without the scroll offset, unlike the pointers.
    if (pictureNode_)
        drawNodeAt(*pictureNode_,
                   context().onTablet() ? Vec2<float>(kTabletClipX, kTabletClipY)
                                        : Vec2<float>(kClipX, kClipY),
                   0, transform);

    const OrbPointer orbPointer = stepAt(step_).orbPointer;
    // Steps without an orb pointer reset its position to the kNoOrb sentinel and draw nothing.
    if (orbPointer == kNoOrbPointer) {
        orbPointerPosition_ = Vec2<float>(0, kNoOrb);
        return;
    }
    // Following steps track the first orb of their kind, and a missing orb leaves the last
    // position. kKeptOrbPointer keeps whatever position the last drawn frame left, even one from
    // the other lesson.
    if (orbPointer != kKeptOrbPointer) {
        const Vec2<float> orb = firstOrb(orbPointer == kOverHealthOrb);
        if (orb.y > 0)
            orbPointerPosition_ = orb;
    }
    if (orbPointerNode_) {
        // Example: an XP orb at (150, 100) with offset (-30, 5) and the 85 rise gives (120, 190).
        const Vec2<float> at(orbPointerPosition_.x + offset.x,
                             orbPointerPosition_.y + kOrbPointerRise + offset.y);
        drawNodeAt(*orbPointerNode_, at, 0, transform);
    }
}

// ---- Steps ----

void TutorialMap::playClip(uint16_t res, bool onPointer) {
    // Each play queues a fresh copy of the loaded clip, and stepAnimation_ holds the last clip
    // queued on either node.
    AnimationQueue* queue = onPointer ? orbPointerQueue_.get() : pictureQueue_.get();
    std::shared_ptr<Animation> clip = getAnimation(res::Id(kClipFolder, res));
    // A clip that fails to load leaves stepAnimation_ empty and queues nothing, so the node's clip
    // counts as done.
    stepAnimation_ = clip ? std::make_shared<Animation>(*clip) : nullptr;
    if (stepAnimation_ && queue)
        queue->push(stepAnimation_, 1, 1);
}

void TutorialMap::clearClip(bool onPointer) {
    AnimationQueue* queue = onPointer ? orbPointerQueue_.get() : pictureQueue_.get();
    if (queue)
        queue->clear();
}

void TutorialMap::setStep(int step) {
    // Time restarts at 0. The new row's ending is not tested here, only at the next moment.
    step_ = step;
    stepTime_ = 0;
    const Step& s = stepAt(step);
    // Clearing comes before queueing, so the new clip is not dropped. The order is picture, then
    // pointer, then entry action, as in step 18.
    if (s.clearsPicture)
        clearClip(false);
    if (s.pictureClip >= 0)
        playClip(static_cast<uint16_t>(s.pictureClip), false);
    if (s.clearsPointer)
        clearClip(true);
    if (s.pointerClip >= 0)
        playClip(static_cast<uint16_t>(s.pointerClip), true);
    if (s.entry)
        s.entry(*this);
}

void TutorialMap::updateStep(float dt) {
    // Time is added before the test, so a step with waitFor(0.2f) ends on the clock moment that
    // brings its time above 0.2.
    stepTime_ += dt;
    for (Node* node : {pictureNode_.get(), orbPointerNode_.get(), enemyPointerNode_.get()})
        if (node)
            node->update(dt);
    endStepAt(Moment(Moment::kClock));
}

bool TutorialMap::endStepAt(const Moment& moment) {
    const Step& s = stepAt(step_);
    // The ending test is called last, so tests with side effects (wavesFinished, orb collecting)
    // run only once the wait has passed.
    if (!s.ending || stepTime_ <= s.after || !s.ending(*this, moment))
        return false;
    setStep(s.next >= 0 ? s.next : step_ + 1);
    return true;
}

// ---- Gates ----

bool TutorialMap::admit(Input input, const Vec2<float>& point) {
    // The row is read before endStepAt changes the step. It refers into the static table, so it
    // stays valid and gives the ending step's endingActionPasses.
    const Step& s = stepAt(step_);
    if (endStepAt(Moment(Moment::kAction, input, point)))
        return s.endingActionPasses;
    // When the action does not end the step, its bit in the current row decides. For example, in
    // step 36 run-toward and the buttons pass without ending the step.
    return (s.admits & bit(input)) != 0;
}

// Casts the place input's kind straight to Input, which the header's static_assert ties to
// PlaceInput::Kind. Input the step refuses never reaches Map::input.
void TutorialMap::input(const PlaceInput& in) {
    // A button's input carries no point.
    if (admit(static_cast<Input>(in.kind), in.point))
        Map::input(in);
}

}  // namespace vosk

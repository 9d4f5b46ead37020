#include "game/maps/tutorial_map.h"

#include <algorithm>

#include "engine/app/app.h"
#include "engine/core/display_type.h"
#include "engine/core/log_message.h"
#include "engine/render/color_quad_drawable.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_control.h"
#include "engine/scene/animation_queue.h"
#include "engine/scene/composition.h"
#include "engine/scene/node.h"
#include "engine/scene/resource_id.h"
#include "game/app/game_app.h"
#include "game/app/game_random.h"
#include "game/config/map_configs.h"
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
constexpr int kOpeningCutscene = 86;
constexpr int kPowerChapterPicture = 2;
constexpr uint16_t kClipFolder = 109;
constexpr res::Id kEnemyPointer(84, 97);
constexpr float kHeroStart = 300;
constexpr float kSlowMotion = 0.01f;
constexpr float kDimAlpha = 155;
constexpr float kOrbStop = 170;
constexpr float kOrbPointerRise = 85;
constexpr float kEnemyPointerRise = 40;
constexpr float kNoOrb = -100000;

const ForestSceneryMap::LayerSource kLayerSources[TutorialMap::kLayers] = {
    {10, 0, true},  {9, 12, true},  {9, 13, true},  {9, 14, true}, {10, 1, true},
    {10, 11, true}, {10, 12, true}, {10, 13, true}, {10, 7, true}, {10, 8, true},
    {10, 9, true},  {10, 2, false}, {10, 3, true},
};

// The clip each step plays on entry: on the picture node, or on the orb pointer's node.
struct StepClip {
    int16_t picture;  // -1 none
    int16_t pointer;  // -1 none
    bool clearPicture;
    bool clearPointer;
};

const StepClip kStepClips[TutorialMap::kSteps] = {
    {9, -1, false, false},  {10, -1, false, false}, {-1, -1, true, false},  {11, -1, false, false},
    {12, -1, false, false}, {-1, -1, true, false},  {-1, -1, false, false}, {-1, -1, false, false},
    {-1, -1, false, false}, {-1, -1, false, false}, {15, -1, false, false}, {16, -1, false, false},
    {-1, -1, false, false}, {-1, 17, false, false}, {-1, 18, false, false}, {-1, -1, true, true},
    {21, -1, false, false}, {22, -1, false, false}, {23, -1, true, true},   {-1, -1, false, false},
    {24, -1, false, false}, {-1, -1, true, false},  {25, -1, false, false}, {26, -1, false, false},
    {-1, -1, true, false},  {-1, 27, false, false}, {-1, 28, false, false}, {-1, -1, true, true},
    {-1, -1, false, false}, {31, -1, false, false}, {32, -1, false, false}, {-1, -1, true, false},
    {-1, -1, false, false}, {-1, -1, false, false}, {33, -1, false, false}, {34, -1, false, false},
    {35, -1, false, false}, {36, -1, false, false}, {-1, -1, true, false},  {39, -1, false, false},
    {40, -1, false, false}, {-1, -1, true, false},
};

bool inSteps(int step, std::initializer_list<int> steps) {
    return std::find(steps.begin(), steps.end(), step) != steps.end();
}

GameApp& game() {
    return *GameApp::instance();
}

bool onTablet() {
    return App::instance() && App::instance()->displayType_ == kTabletDisplay;
}

void overrideSprites(bool on, const Rgba& colour = Rgba(0, 0, 0, 255)) {
    if (App* app = App::instance()) {
        app->overrideSpriteColour_ = on;
        if (on)
            app->spriteColour_ = colour;
    }
}

bool clipEnded(Node* node) {
    const AnimationControl control(node);
    return control.time() >= control.length();
}

}  // namespace

int TutorialMap::layerOfArenaCode(int code) {
    switch (code) {
        case 1:
            return 5;
        case 2:
            return 6;
        case 3:
            return 7;
        case 4:
        case 5:
            return 8;
        case 1000:
            return 9;
        default:
            return kTransitLayer;
    }
}

int TutorialMap::transitOfArenaCode(int code) {
    return layerOfArenaCode(code) == kTransitLayer ? 1 : 0;
}

bool TutorialMap::waveClockRuns(int step) {
    return (step >= 0 && step <= 9) || step == 17 || step == 18 || (step >= 31 && step <= 38) ||
           step == 41;
}

bool TutorialMap::worldStandsStill(int step) {
    return step == 16 || step == 22 || step == 29;
}

// ---- Construction ----

TutorialMap::TutorialMap(int levelNumber, int arenaCode)
    : ForestSceneryMap(levelNumber, kLayers, kMiddleTile, kFrontTile) {
    pictureNode_ = std::make_unique<Node>(-1);
    pictureQueue_ = std::make_unique<AnimationQueue>(pictureNode_.get());
    orbPointerNode_ = std::make_unique<Node>(-1);
    orbPointerQueue_ = std::make_unique<AnimationQueue>(orbPointerNode_.get());
    enemyPointerNode_ = std::make_unique<Node>(-1);
    enemyPointerQueue_ = std::make_unique<AnimationQueue>(enemyPointerNode_.get());
    orbPointerPosition_ = Vec2<float>(0, 0);
    if (std::shared_ptr<Animation> pointer = getAnimation(kEnemyPointer)) {
        stepAnimation_ = std::make_shared<Animation>(*pointer);
        enemyPointerQueue_->push(stepAnimation_, 1, 1);
    }
    pictureQueue_->clear();
    orbPointerQueue_->clear();
    arenaCode_ = arenaCode;
    chooseCourse();
    setColors(game().configs().bambooForest());
    reloadLayers();
    buildArenas();
    startArena(currentArena_);
    if (heroManager_)
        heroManager_->spawnHero({currentArenaLeft() - kHeroStart, groundHeight_});
    setStep(levelNumber == kPowerLessonLevel ? kPowerLessonStep : 0);
    loadArenaWaves(arenas_[currentArena_].entryIndex);
    Profile& p = game().profile();
    if (!p.tutorialActive_ && currentArena_ == 0) {
        stopHeroLoopSounds();
        game().postCutscene(kOpeningCutscene, 0, -1, -1, -1);
    }
    p.resumeCheckpoint_ = false;
}

TutorialMap::~TutorialMap() {
    // Each queue goes before its node.
    pictureQueue_.reset();
    orbPointerQueue_.reset();
    enemyPointerQueue_.reset();
    stepAnimation_.reset();
}

int TutorialMap::countedEntries() const {
    GameApp& g = game();
    const int slot = g.modeSlot();
    if (slot < 0 || slot >= GameApp::kModeSlots)
        return 0;
    int n = std::max(0, std::min(g.arenaTables_[slot].entryCount, ArenaTable::kEntries));
    if (tutorialKind_ == kBasicCourse)
        n = std::min(n, kBasicEntries);
    return n;
}

void TutorialMap::chooseCourse() {
    GameApp& g = game();
    const Profile& p = g.profile();
    currentArena_ = 0;
    if (p.gameMode_ != GameMode::Quest) {
        // Outside the quest the map follows the full course's arenas and ending.
        tutorialKind_ = kFullCourse;
        levelNumber_ = 0;
        return;
    }
    if (p.powerActive_[kThirdPower])
        tutorialKind_ = kFullCourse;
    else if (levelNumber_ == kPowerLessonLevel)
        tutorialKind_ = kPowerLesson;
    else
        tutorialKind_ = kBasicCourse;
    const int slot = g.modeSlot();
    const int n = countedEntries();
    int first = -1;
    for (int i = 0; i < n; ++i) {
        if (g.arenaTables_[slot].entries[i].group != kPlace)
            continue;
        if (first < 0)
            first = i;
        if (i == levelNumber_)
            break;
        ++currentArena_;
    }
    if (first >= 0)
        levelNumber_ = first;
}

// ---- Layers ----

void TutorialMap::buildLayers() {
    buildScenery(kLayerSources);
}

// ---- Arenas ----

void TutorialMap::buildArenas() {
    buildArenaList({kPlace, kTransitLayer, "The tutorial", &layerOfArenaCode, &transitOfArenaCode},
                   countedEntries());
}

void TutorialMap::onArenaStart(int arena) {
    if (game().profile().tutorialActive_ || arena != 0)
        return;
    stopHeroLoopSounds();
    game().postCutscene(kOpeningCutscene, 0, -1, -1, -1);
}

void TutorialMap::goToNextArena() {
    arenaFinished_ = false;
    if (posted_ != -1 || currentArena_ >= arenaCount_) {
        endCourse();
        return;
    }
    ++currentArena_;
    if (currentArena_ >= arenaCount_) {
        endCourse();
        return;
    }
    enterCurrentArena();
}

void TutorialMap::endCourse() {
    GameApp& g = game();
    const Profile& p = g.profile();
    if (posted_ == -1) {
        if (tutorialKind_ == kPowerLesson)
            posted_ = p.powerUnlockLevel_;
        else if (p.tutorialActive_)
            posted_ = -2;
        else
            posted_ =
                tutorialKind_ == kBasicCourse ? kBasicCourseNext : levelNumber_ + currentArena_;
    }
    // Posted again on every call until the App takes it.
    if (posted_ == -2)
        g.postQuestMenu();
    else
        startNextLevel(posted_);
}

// ---- Frame ----

Vec2<float> TutorialMap::firstOrb(bool health) const {
    const OrbPool* pool = health ? healthOrbs_.get() : xpOrbs_.get();
    if (pool) {
        for (int i = 0; i < pool->count(); ++i) {
            const Orb& orb = pool->orb(i);
            if (orb.state == Orb::kAppearing || orb.state == Orb::kFloating)
                return {orb.x, orb.y};
        }
    }
    return {0, kNoOrb};
}

int TutorialMap::collectOrbs(bool health) {
    OrbPool* pool = health ? healthOrbs_.get() : xpOrbs_.get();
    if (!pool || !heroManager_)
        return 0;
    const int n = pool->collect(heroManager_->heroPosition());
    if (health)
        heroManager_->addHealthOrbs(n);
    else
        heroManager_->addXpOrbs(n);
    return n;
}

void TutorialMap::update(float dt) {
    updateStep(dt);
    if (worldStandsStill(step_))
        return;
    updateTimers(dt);
    const float scene = isSlowMotionState() ? dt * kSlowMotion : dt;
    onUpdate(scene);
    updateLayers(scene);
    updatePlace(scene);
    if (waveClockRuns(step_))
        updateWaves(scene);
    if (heroManager_ && step_ != 0)
        heroManager_->updateHeroes(dt);
    if (actorManager_)
        actorManager_->update(dt, scene);
    // An orb that has risen to the stop line waits there until it is taken.
    if (healthOrbs_ && firstOrb(true).y < kOrbStop)
        healthOrbs_->update(dt);
    if (xpOrbs_ && firstOrb(false).y < kOrbStop)
        xpOrbs_->update(dt);
    if (effectPool_)
        effectPool_->update(dt, scene);
    if (step_ == 13 && stepTime_ > 0.5f) {
        if (collectOrbs(false) > 0)
            setStep(14);
    } else if (step_ == 25 && stepTime_ > 0.5f) {
        if (collectOrbs(true) > 0)
            setStep(26);
    }
    const GameMode mode = game().profile().gameMode_;
    if (heroManager_ && heroManager_->isHeroInExitState() && mode != GameMode::Challenge &&
        mode != GameMode::TwoPlayerLevel)
        goToNextArena();
}

void TutorialMap::drawNodeAt(Node& node, const Vec2<float>& at, float rotation,
                             const Transform& transform) {
    node.rotation = rotation;
    node.drawAt(transform, at);
}

void TutorialMap::draw(const Vec2<float>& offset, const Rect<float>& rect,
                       const Transform& transform) {
    drawBackLayers(offset, rect, transform);
    if (actorManager_)
        actorManager_->drawEntering(offset, rect, transform);
    overrideSprites(false);
    drawMiddleLayers(offset, rect, transform);

    if (dimLevel_ > 0 && dimNode_ && dimQuad_) {
        overrideSprites(false);
        dimQuad_->color =
            Rgba(0, 0, 0, static_cast<uint8_t>(static_cast<int>(dimLevel_ * kDimAlpha)));
        dimNode_->drawAt(transform, {0, 0});
    }

    overrideSprites(false);
    if (actorManager_)
        actorManager_->drawShadows(offset, rect, transform);
    if (heroManager_)
        heroManager_->drawShadows(offset, rect, transform);

    overrideSprites(true, stageColor());
    if (actorManager_)
        actorManager_->draw(offset, rect, transform);
    if (heroManager_)
        heroManager_->drawHeroes(offset, rect, transform);

    if (healthOrbs_)
        healthOrbs_->draw(offset, transform);
    if (xpOrbs_)
        xpOrbs_->draw(offset, transform);
    if (effectPool_)
        effectPool_->draw(offset, rect, transform);

    overrideSprites(false);
    if ((step_ == 10 || step_ == 19) && actorManager_ && enemyPointerNode_) {
        const Vec2<float> enemy = actorManager_->firstEnemyPosition();
        const Vec2<float> at(enemy.x + offset.x, enemy.y + kEnemyPointerRise + offset.y);
        drawNodeAt(*enemyPointerNode_, at, 25, transform);
        if (step_ == 19)
            drawNodeAt(*enemyPointerNode_, at, 155, transform);
    }
    if (heroManager_)
        heroManager_->drawTrails(offset, rect, transform);

    overrideSprites(false);
    drawFrontLayers(offset, rect, transform);
    if (pictureNode_)
        drawNodeAt(*pictureNode_, {onTablet() ? kTabletClipX : kClipX, kClipY}, 0, transform);

    const bool xpLesson = step_ == 13 || step_ == 14;
    const bool healthLesson = step_ == 25 || step_ == 26;
    if (!xpLesson && !healthLesson) {
        orbPointerPosition_ = Vec2<float>(0, kNoOrb);
    } else {
        if (step_ == 13 || step_ == 25) {
            const Vec2<float> orb = firstOrb(healthLesson);
            if (orb.y > 0)
                orbPointerPosition_ = orb;
        }
        if (orbPointerNode_) {
            const Vec2<float> at(orbPointerPosition_.x + offset.x,
                                 orbPointerPosition_.y + kOrbPointerRise + offset.y);
            drawNodeAt(*orbPointerNode_, at, 0, transform);
        }
    }
    overrideSprites(false);
}

// ---- Step script ----

void TutorialMap::playClip(uint16_t res, bool onPointer) {
    AnimationQueue* queue = onPointer ? orbPointerQueue_.get() : pictureQueue_.get();
    std::shared_ptr<Animation> clip = getAnimation(res::Id(kClipFolder, res));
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
    step_ = step;
    stepTime_ = 0;
    if (step < 0 || step >= kSteps)
        return;
    const StepClip& c = kStepClips[step];
    if (c.clearPicture)
        clearClip(false);
    if (c.picture >= 0)
        playClip(static_cast<uint16_t>(c.picture), false);
    if (c.clearPointer)
        clearClip(true);
    if (c.pointer >= 0)
        playClip(static_cast<uint16_t>(c.pointer), true);
    if (step == kPowerLessonStep)
        game().postChapterPicture(kPowerChapterPicture);
}

void TutorialMap::updateStep(float dt) {
    stepTime_ += dt;
    for (Node* node : {pictureNode_.get(), orbPointerNode_.get(), enemyPointerNode_.get()})
        if (node)
            node->update(dt);
    const bool done = clipEnded(pictureNode_.get());
    const bool unavailable = heroManager_ && heroManager_->isHeroUnavailable();
    const int enemies = actorManager_ ? actorManager_->countActiveEnemies() : 0;
    int next = -1;
    switch (step_) {
        case 1:
        case 4:
        case 11:
        case 14:
        case 17:
        case 20:
        case 23:
        case 26:
        case 30:
        case 35:
        case 37:
        case 40:
            if (done)
                next = step_ + 1;
            break;
        case 2:
        case 28:
        case 38:
            if (stepTime_ > 1.0f)
                next = step_ + 1;
            break;
        case 5:
            if (stepTime_ > 0.5f) {
                onWavesFinished();
                next = 9;
            }
            break;
        case 9:
        case 32:
            if (!unavailable)
                next = step_ + 1;
            break;
        case 31:
            if (unavailable)
                next = 32;
            break;
        case 10:
        case 19:
        case 39:
            if (enemies == 0)
                next = step_ + 1;
            break;
        case 12:
            if (stepTime_ > 0.2f)
                next = 13;
            break;
        case 15:
        case 21:
        case 24:
        case 27:
        case 33:
            next = step_ + 1;
            break;
        case 18:
            if (enemies > 0)
                next = 19;
            break;
        default:
            break;
    }
    if (next >= 0)
        setStep(next);
}

// ---- Gates ----

bool TutorialMap::admit(Input input, const Vec2<float>& point) {
    const int s = step_;
    switch (input) {
        case kLeftButton:
        case kRightButton:
            return inSteps(s, {10, 13, 14, 19, 27, 36, 39});
        case kTouchBegan:
            if ((s == 16 || s == 22) && stepTime_ > 0.5f) {
                setStep(s + 1);
                return false;
            }
            if ((s == 29 || s == 34) && stepTime_ > 1.0f) {
                setStep(s + 1);
                return false;
            }
            return inSteps(s, {10, 13, 14, 19, 25, 39});
        case kTouchMoved:
            return inSteps(s, {10, 13, 14, 19, 25, 39});
        case kTouchEnded:
            if (s == 0 && stepTime_ > 0.2f && point.x > 300 && point.y < 160) {
                setStep(1);
                return true;
            }
            return inSteps(s, {10, 13, 14, 19, 25, 39});
        case kRunToward:
            if (s == 3 && point.x < 160 && point.y < 160) {
                setStep(4);
                return true;
            }
            return inSteps(s, {10, 13, 14, 19, 25, 36, 39});
        case kPowerA:
        case kPowerB:
            if (s == 36) {
                setStep(37);
                return true;
            }
            return s == 39;
    }
    return false;
}

void TutorialMap::leftButton(bool pressed, uint8_t player) {
    if (admit(kLeftButton))
        Map::leftButton(pressed, player);
}

void TutorialMap::rightButton(bool pressed, uint8_t player) {
    if (admit(kRightButton))
        Map::rightButton(pressed, player);
}

void TutorialMap::touchBegan(const Vec2<float>& point, const Vec2<float>& viewOffset, int finger) {
    if (admit(kTouchBegan, point))
        Map::touchBegan(point, viewOffset, finger);
}

void TutorialMap::touchMoved(const Vec2<float>& point, const Vec2<float>& viewOffset, int finger) {
    if (admit(kTouchMoved, point))
        Map::touchMoved(point, viewOffset, finger);
}

void TutorialMap::touchEnded(const Vec2<float>& point, const Vec2<float>& viewOffset, int finger) {
    if (admit(kTouchEnded, point))
        Map::touchEnded(point, viewOffset, finger);
}

void TutorialMap::runTowardTouch(const Vec2<float>& point, const Vec2<float>& viewOffset,
                                 int finger) {
    if (admit(kRunToward, point))
        Map::runTowardTouch(point, viewOffset, finger);
}

void TutorialMap::powerButtonA() {
    if (admit(kPowerA))
        Map::powerButtonA();
}

void TutorialMap::powerButtonB() {
    if (admit(kPowerB))
        Map::powerButtonB();
}

}  // namespace vosk

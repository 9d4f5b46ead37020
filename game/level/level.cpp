/*
 * Runs one level: it picks and builds the map, steps it each frame, carries out the events the
 * world posts, moves a smoothed camera after the hero, and passes input and HUD queries to the
 * map, its hero manager and its enemy census. update clamps dt, then runs stepWorld, updateCamera,
 * the profile's counters and the result check, in that order. map_ stays null when no map maker is
 * given, so the methods here test map_ or heroes() before using them. result_ latches: once it
 * leaves kRunning, update keeps stepping but returns the same result.
 */
#include "game/level/level.h"

#include <algorithm>
#include <cmath>

#include "engine/core/fast_inv_sqrt.h"
#include "engine/core/log_message.h"
#include "game/app/game_app.h"
#include "game/app/game_over_tips.h"
#include "game/app/game_random.h"
#include "game/app/world_context.h"
#include "game/enemies/actor_pool.h"
#include "game/hero/hero_manager.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

// Camera speeds are in pixels per kCameraTick; updateCamera scales them by dt.
constexpr float kCameraMaxSpeed = 35.0f;
constexpr float kCameraAcceleration = 4.0f;
// The screen point the hero's aim is brought to; the camera offset is this minus the aim.
constexpr Vec2<float> kScreenCentre(240.0f, 160.0f);
// Frames of the camera's speeds.
constexpr float kCameraTick = 1.0f / 30;
// Shifts of the camera's target toward a gunslinger or away from the hangman, and ahead of a
// hero walking out of the arena.
constexpr float kBossShift = 150.0f;
constexpr float kFinishingShift = -100.0f;
// Taken off the right scroll limit when the place asks for a margin, except while the hero walks
// out.
constexpr float kRightMargin = 80.0f;
// Boss type codes as returned by bossTypeCode.
constexpr int kGunslinger = 18;
constexpr int kHangman = 26;
// Margin of the view that still counts as in view for the off-screen arrows.
constexpr float kOutsideMargin = 30.0f;
// The game-over tip is drawn from this range once per level.
constexpr int kFirstTip = game_over_tips::kFirstGeneral;
constexpr int kTipCount = game_over_tips::kGeneralCount;
// The power slot whose flag makes the power buttons work.
constexpr int kThirdPower = 2;

// Classes by place code: the single-player place, the host's and the guest's variant. A code
// outside the table takes the bamboo forest of its column.
struct PlaceClasses {
    MapClass single, host, guest;
};
// Row 0 is the tutorial; its multiplayer columns, like the last row's, reuse the bamboo forest
// variants.
constexpr PlaceClasses kPlaces[] = {
    {MapClass::TutorialMap, MapClass::BambooForestMapMultiplayerServer,
     MapClass::BambooForestMapMultiplayerClient},
    {MapClass::BambooForestMap, MapClass::BambooForestMapMultiplayerServer,
     MapClass::BambooForestMapMultiplayerClient},
    {MapClass::VillageMap, MapClass::VillageMapMultiplayerServer,
     MapClass::VillageMapMultiplayerClient},
    {MapClass::PortMap, MapClass::PortMapMultiplayerServer, MapClass::PortMapMultiplayerClient},
    {MapClass::ShipMap, MapClass::ShipMapMultiplayerServer, MapClass::ShipMapMultiplayerClient},
    {MapClass::ShipDungeonMap, MapClass::ShipDungeonMapMultiplayerServer,
     MapClass::ShipDungeonMapMultiplayerClient},
    {MapClass::ShipCargoMap, MapClass::ShipCargoMapMultiplayerServer,
     MapClass::ShipCargoMapMultiplayerClient},
    {MapClass::StairwayMap, MapClass::StairwayMapMultiplayerServer,
     MapClass::StairwayMapMultiplayerClient},
    {MapClass::SakuraMap, MapClass::SakuraMapMultiplayerServer,
     MapClass::SakuraMapMultiplayerClient},
    {MapClass::SakuraMapVariant, MapClass::BambooForestMapMultiplayerServer,
     MapClass::BambooForestMapMultiplayerClient},
};
constexpr int kPlaceCount = sizeof kPlaces / sizeof kPlaces[0];
// Index of the bamboo forest row, the fallback for any code outside the table.
constexpr int kBambooForest = 1;

enum class Role { Single, Host, Guest };

// Example: group 12 or -1 is out of range, so row 1 is used and Role::Single gives
// BambooForestMap.
MapClass classFor(int group, Role role) {
    const PlaceClasses& place = kPlaces[group >= 0 && group < kPlaceCount ? group : kBambooForest];
    switch (role) {
        case Role::Host:
            return place.host;
        case Role::Guest:
            return place.guest;
        case Role::Single:
            break;
    }
    return place.single;
}

// Approximate length, since fastSqrt is used; good enough for camera distances.
float length(const Vec2<float>& v) {
    return fastSqrt(dot(v, v));
}

}  // namespace

// The map is built before the camera is reset, because resetCameraNow reads the hero's aim through
// map_; the final drain carries out anything the world posted while the map was built.
Level::Level(GameApp& game, int levelNumber, const MapMaker& makeMap)
    : game_(game), screenCentre_(kScreenCentre), levelNumber_(levelNumber) {
    // Draws from the world's random source before the map is built, so the map's own draws come
    // after this one; the tip is kFirstTip plus 0 to kTipCount - 1.
    profile().play.gameOverTip =
        kFirstTip + static_cast<int>(app().worldContext().random().next() % kTipCount);
    const MapChoice choice = chooseMap();
    if (makeMap)
        map_ = makeMap(app().worldContext(), choice.kind, choice.level, choice.arena);
    else
        LogMessage(LOG_ERROR) << "No map maker is given: " << mapClassName(choice.kind)
                              << " (level " << choice.level << ", arena " << choice.arena
                              << ") is not built";
    cameraMaxSpeed_ = kCameraMaxSpeed;
    cameraAcceleration_ = kCameraAcceleration;
    cameraVelocity_ = Vec2<float>();
    resetCameraNow();
    drainWorldEvents();
}

Level::~Level() = default;

// Chosen in this order: multiplayer level numbers, then the two-player mode, then challenges, then
// the arena table of the mode's slot; each bad index falls back to the bamboo forest with a
// warning.
Level::MapChoice Level::chooseMap() {
    GameApp& game = app();
    Profile& p = profile();
    const int slot = game.modeSlot();
    if (levelNumber_ >= kHostLevels) {
        // The match's place; the arena of the first entry of the mode's list.
        const Role role = levelNumber_ >= kGuestLevels ? Role::Guest : Role::Host;
        // Without a mode slot the match uses arena 0; the level passed is always 0.
        const int arena = slot >= 0 ? game.tables().arenaTables[slot].entries[0].arena : 0;
        return {classFor(game.multiplayerMapGroup_, role), 0, arena};
    }
    if (p.play.gameMode == GameMode::TwoPlayerLevel) {
        p.challenges.lastResult = -1.0f;
        return {MapClass::BambooForestMap, 0, 0};
    }
    if (p.play.gameMode == GameMode::Challenge) {
        p.challenges.lastResult = -1.0f;
        const ChallengeRecord* record = challenge();
        if (!record) {
            LogMessage(LOG_WARNING) << "Challenge " << p.play.challengeIndex
                                    << " is not in the challenge table; playing the bamboo forest";
            return {MapClass::BambooForestMap, 0, 0};
        }
        // The tutorial is no challenge's place.
        const int group =
            record->group >= 1 && record->group < kPlaceCount ? record->group : kBambooForest;
        return {classFor(group, Role::Single), 0, 0};
    }
    // A negative slot reads the first arena table.
    const ArenaTable& table = game.tables().arenaTables[slot >= 0 ? slot : 0];
    // entryCount is capped at kEntries so a larger count cannot index past entries.
    const int filled = std::min(table.entryCount, ArenaTable::kEntries);
    if (levelNumber_ < 0 || levelNumber_ >= filled) {
        LogMessage(LOG_WARNING) << "Level " << levelNumber_ << " is not in the arena table of slot "
                                << slot << " (" << filled << " entries); playing the bamboo forest";
        return {MapClass::BambooForestMap, 0, 0};
    }
    const ArenaEntry& entry = table.entries[levelNumber_];
    // Example: level 3 with entry {group 2, arena 1} gives VillageMap, level 3, arena 1.
    return {classFor(entry.group, Role::Single), levelNumber_, entry.arena};
}

Profile& Level::profile() const {
    return app().profile();
}

HeroManager* Level::heroes() const {
    return map_ ? map_->heroManager() : nullptr;
}

EnemyCensus* Level::actors() const {
    return map_ ? map_->actorManager() : nullptr;
}

// Null when the profile's index lies outside both the table's count and its capacity.
ChallengeRecord* Level::challenge() const {
    GameApp& game = app();
    const int index = profile().play.challengeIndex;
    const int count = std::min(game.tables().challengeCount, GameTables::kChallenges);
    return index >= 0 && index < count ? &game.tables().challenges[index] : nullptr;
}

// Camera

void Level::resetCamera() {
    resetCameraNow();
}

// Jumps without easing: velocity is zeroed and the camera, its target and the view offset all take
// the same value. Example: aim.x 100 gives trunc(240 - 100) = 140, clamped to 0; aim.x 500 gives
// -260.
void Level::resetCameraNow() {
    cameraVelocity_ = Vec2<float>();
    HeroManager* h = heroes();
    const Vec2<float> aim = h ? h->aimPoint() : Vec2<float>();
    // The vertical offset always starts at 0; the map never scrolls past its left edge.
    cameraTarget_ = Vec2<float>(std::trunc(screenCentre_.x - aim.x), 0.0f);
    if (cameraTarget_.x > 0)
        cameraTarget_.x = 0;
    camera_ = cameraTarget_;
    viewOffset_ = camera_;
}

Vec2<float> Level::cameraTarget(HeroManager& h, bool& finishing) {
    EnemyCensus* pool = actors();
    const int boss = pool ? pool->bossTypeCode() : -1;
    const bool available = !h.isHeroUnavailable();
    Vec2<float> aim = h.aimPoint();
    // The hangman carrying the hero off: the camera follows the hangman.
    if (boss == kHangman && !available && !h.isSlowMotionState() && pool->bossHoldsHero())
        aim = pool->bossPosition();
    Vec2<float> target(std::trunc(screenCentre_.x - aim.x), std::trunc(screenCentre_.y - aim.y));

    float shift = 0;
    // A positive shift moves the map right on screen, bringing more of the arena's left side into
    // view, toward a gunslinger standing on the left.
    if (available && pool) {
        if (pool->standsOnSide(kGunslinger, ArenaSide::Left))
            shift += kBossShift;
        else if (pool->standsOnSide(kGunslinger, ArenaSide::Right))
            shift -= kBossShift;
    }
    if (boss == kHangman && available) {
        const float middle = (map_->currentArenaLeft() + map_->currentArenaRight()) * 0.5f;
        // The hangman on the arena's right half gives -150, on the left half +150.
        shift += middle < pool->bossPosition().x ? -kBossShift : kBossShift;
    }
    finishing = h.isHeroFinishingArena();
    if (finishing)
        shift += kFinishingShift;
    // The summed shift is added to both coordinates.
    target += Vec2<float>(shift, shift);

    // A fixed arena centres x on the arena's middle, discarding the x shifts; y keeps them.
    if (map_->camera().fixedArena && !finishing)
        target.x = screenCentre_.x - (map_->currentArenaLeft() + map_->currentArenaRight()) * 0.5f;
    return target;
}

// Offsets are kept in [screenWidth - right, -scrollLeft] for x and [minY, maxY] for y. Example:
// scrollLeft 0, scrollRight 2000, width 480 and a margin give right 1920, so x stays between -1440
// and 0.
void Level::clampToLimits(Vec2<float>& point, bool finishing) {
    const PlaceCamera camera = map_->camera();
    float right = camera.scrollRight;
    if (camera.rightMargin && !finishing)
        right -= kRightMargin;
    const float xMax = -camera.scrollLeft;
    const float xMin = camera.screenWidth - right;
    const float yMax = camera.maxY;
    const float yMin = camera.minY;
    // Upper bound first, so that the lower one wins when they cross.
    if (point.y > yMax)
        point.y = yMax;
    if (point.y < yMin)
        point.y = yMin;
    if (point.x > xMax)
        point.x = xMax;
    if (point.x < xMin)
        point.x = xMin;
}

// Eases camera_ toward a freshly clamped target, then publishes it as viewOffset_ for drawing,
// touches and the off-screen count.
void Level::updateCamera(float dt) {
    HeroManager* h = heroes();
    if (!h)
        return;
    // The camera holds still while the hero slashes.
    if (h->isHeroInAction()) {
        cameraVelocity_ = Vec2<float>();
        return;
    }
    // Example: dt 1/60 gives k 0.5, halving each per-tick step.
    const float k = dt / kCameraTick;
    bool finishing = false;
    cameraTarget_ = cameraTarget(*h, finishing);
    clampToLimits(cameraTarget_, finishing);

    const Vec2<float> d = cameraTarget_ - camera_;
    const float distance = length(d);
    // Far from the target: the velocity gains cameraAcceleration_ times k along the unit direction
    // d / distance and is capped at cameraMaxSpeed_. Example: distance 100 and k 1 add 4 pixels
    // per tick.
    if (distance > cameraMaxSpeed_) {
        cameraVelocity_ += d * (k * cameraAcceleration_ / distance);
        const float speed = length(cameraVelocity_);
        if (speed > cameraMaxSpeed_)
            cameraVelocity_ = cameraVelocity_ * (cameraMaxSpeed_ / speed);
        camera_ += cameraVelocity_ * k;
    } else if (h->heroVelocity() != Vec2<float>()) {
        cameraVelocity_ = Vec2<float>();
        camera_ = cameraTarget_;
    } else {
        // Close and the hero still: the velocity shrinks by k * 0.5 each frame and is dropped once
        // it falls to 3.5, a tenth of the 35 maximum.
        cameraVelocity_ = cameraVelocity_ * (k * 0.5f);
        if (length(cameraVelocity_) > 0.1f * cameraMaxSpeed_)
            camera_ += cameraVelocity_ * k;
        else
            cameraVelocity_ = Vec2<float>();
    }
    // Clamped again so that a step past the target cannot leave the bounds the target keeps.
    clampToLimits(camera_, finishing);
    viewOffset_ = camera_;
}

// Frame and drawing

void Level::stepWorld(float dt) {
    // What the world asked for outside a step (touches, buttons) goes first.
    drainWorldEvents();
    if (map_)
        map_->update(dt);
    // Carries out what the map's step asked for in the same frame, after the step has finished, so
    // no screen opens in the middle of an update.
    drainWorldEvents();
}

namespace {

// Carries out one event of the world on the game: a screen posted, the save written, a count or
// a HUD line.
struct CarryOut {
    // Each call operator is picked by std::visit on the event's payload alternative.
    GameApp& game;

    void operator()(const WorldEvent::StoryEvent& e) const {
        game.postStoryEvent(e.event, e.value);
    }
    void operator()(const WorldEvent::Cutscene& e) const {
        game.postCutscene(e.folder, e.part, e.nextFolder, e.nextPart, e.next);
    }
    void operator()(const WorldEvent::StartLevel& e) const { game.postStartLevel(e.level); }
    void operator()(const WorldEvent::LevelComplete&) const { game.postLevelComplete(); }
    void operator()(const WorldEvent::ChapterSummary& e) const {
        game.postChapterSummary(e.chapter);
    }
    void operator()(const WorldEvent::ChapterPicture& e) const {
        game.postChapterPicture(e.picture);
    }
    void operator()(const WorldEvent::PowerGestureView&) const { game.postPowerGestureView(); }
    void operator()(const WorldEvent::QuestMenu&) const { game.postQuestMenu(); }
    void operator()(const WorldEvent::SaveProgress&) const { game.profile().save(); }
    void operator()(const WorldEvent::Kill& e) const {
        Profile& p = game.profile();
        // Slash id 0 counts for the first player; any other id counts for the second.
        ++(e.slashId == 0 ? p.twoPlayer.firstPlayerKills : p.twoPlayer.secondPlayerKills);
    }
    void operator()(const WorldEvent::Message& e) const {
        game.profile().pushMessage(e.text, e.seconds);
    }
    void operator()(const WorldEvent::UpgradeHint&) const { game.postUpgradeHint(); }
};

}  // namespace

void Level::drainWorldEvents() {
    GameApp& game = app();
    // take hands over the whole queue; events posted while these are carried out are not in this
    // batch.
    std::vector<WorldEvent> events = game.worldContext().events().take();
    // The upgrade hint goes first: the profile once posted it the moment the XP crossed the
    // mark, ahead of what the rest of the step asked for, and the first post of a frame wins.
    std::stable_partition(events.begin(), events.end(), [](const WorldEvent& e) {
        return e.kind() == WorldEvent::Kind::UpgradeHint;
    });
    for (const WorldEvent& e : events)
        std::visit(CarryOut{game}, e.payload);
}

// Returns kRunning or the latched result; kill count and survival time are copied to the profile
// every frame, also after the result is set.
int Level::update(float dt) {
    if (dt < kMinFrameTime)
        dt = kMinFrameTime;
    else if (dt > kMaxFrameTime)
        dt = kMaxFrameTime;
    stepWorld(dt);
    updateCamera(dt);

    Profile& p = profile();
    HeroManager* h = heroes();
    p.play.killCount = h ? h->killCount() : 0;
    p.play.survivalTime = h ? h->survivalTime() : 0;
    if (result_ != kRunning)
        return result_;
    // A challenge is re-evaluated each frame until it ends, and the hero loop sounds stop on that
    // frame.
    if (p.play.gameMode == GameMode::Challenge) {
        result_ = evaluateChallenge();
        if (result_ != kRunning && map_)
            map_->stopHeroLoopSounds();
    } else if (h && h->areHeroesDown()) {
        map_->stopHeroLoopSounds();
        result_ = kLost;
    }
    return result_;
}

void Level::draw(const Rect<float>& context, const Transform& transform, bool stopped) {
    if (!map_)
        return;
    // Only y shakes; with stopped set the view offset is drawn unchanged and no random values are
    // drawn.
    Vec2<float> offset = viewOffset_;
    if (!stopped) {
        const PlaceShaking shaking = map_->shaking();
        if (shaking.strong)
            offset.y += static_cast<float>(app().worldContext().random().next() % 11 - 10);
        else if (shaking.medium)
            offset.y += static_cast<float>(app().worldContext().random().next() % 5 - 4);
        else if (shaking.small)
            offset.y += static_cast<float>(app().worldContext().random().next() % 3 - 2);
    }
    map_->draw(offset, context, transform);
}

// Input

void Level::leftButton(bool pressed) {
    if (map_)
        map_->input(PlaceInput::button(PlaceInput::Kind::LeftButton, pressed, 0));
}

void Level::rightButton(bool pressed) {
    if (map_)
        map_->input(PlaceInput::button(PlaceInput::Kind::RightButton, pressed, 0));
}

void Level::touchBegan(float x, float y, int finger) {
    // Touches carry the view offset so the map can turn screen points into world points.
    if (map_)
        map_->input(PlaceInput::touch(PlaceInput::Kind::TouchBegan, {x, y}, viewOffset_, finger));
}

void Level::touchMoved(float x, float y, int finger) {
    if (map_)
        map_->input(PlaceInput::touch(PlaceInput::Kind::TouchMoved, {x, y}, viewOffset_, finger));
}

void Level::touchEnded(float x, float y, int finger) {
    if (map_)
        map_->input(PlaceInput::touch(PlaceInput::Kind::TouchEnded, {x, y}, viewOffset_, finger));
}

void Level::runTowardTouch(float x, float y, int finger) {
    if (map_)
        map_->input(
            PlaceInput::touch(PlaceInput::Kind::RunTowardTouch, {x, y}, viewOffset_, finger));
}

void Level::powerButtonA() {
    const Profile& p = profile();
    // Both power buttons need a mode other than Hardcore and the third power slot's flag.
    if (map_ && p.play.gameMode != GameMode::Hardcore && p.upgrades.powerActive[kThirdPower])
        map_->input(PlaceInput::button(PlaceInput::Kind::PowerA, true, 0));
}

void Level::powerButtonB() {
    const Profile& p = profile();
    if (map_ && p.play.gameMode != GameMode::Hardcore && p.upgrades.powerActive[kThirdPower])
        map_->input(PlaceInput::button(PlaceInput::Kind::PowerB, true, 0));
}

// Queries

bool Level::anyLiveSummons() {
    return map_ && map_->anyLiveSummons();
}

// The number field of the arena table entry for the map's arena number; 0 without a slot or map,
// or for an arena number outside the table's capacity.
int Level::arenaEntryCount() {
    const int slot = app().modeSlot();
    if (slot < 0 || !map_)
        return 0;
    const int entry = map_->arenaNumber();
    if (entry < 0 || entry >= ArenaTable::kEntries)
        return 0;
    return app().tables().arenaTables[slot].entries[entry].number;
}

int Level::currentWave() {
    return map_ ? map_->currentWave() : -1;
}

int Level::killCount() {
    HeroManager* h = heroes();
    return h ? h->killCount() : 0;
}

float Level::survivalTime() {
    HeroManager* h = heroes();
    return h ? h->survivalTime() : 0;
}

int Level::tutorialStep() {
    return map_ ? map_->tutorialStep() : -1;
}

bool Level::hasStoryPanels() {
    // True only when the place's heroes fly in.
    return map_ && map_->place().heroesFlyIn;
}

bool Level::canRevive() {
    return false;
}

void Level::stopHeroSounds(bool flag) {
    // Every hero stops its looping sounds whatever the flag says.
    if (map_)
        map_->stopHeroLoopSounds();
}

void Level::refreshHeroSounds() {
    if (map_)
        map_->refreshHeroLoopSounds();
}

// Each field comes from one query below; without a map or manager the queries give 0, false or -1
// for the boss.
void Level::fillHud(HudRecord& record) {
    record.stamina = staminaRatio();
    record.staminaCap = staminaCapRatio();
    record.health = healthRatio();
    record.maxHealth = maxHealthRatio();
    record.heroHealthPoints = heroHealth();
    record.thirdPower = isThirdPowerActive();
    record.boss = bossType();
    record.bossHealth = bossHealthFraction();
    record.outside = enemiesOutsideView();
    record.unavailable = isHeroUnavailable();
    record.entering = isHeroEntering();
    record.combo = comboCount();
    record.comboBonus = lastComboBonus();
    record.comboTimer = comboTimerRatio();
    record.kills = killCount();
    record.survival = survivalTime();
    record.objective = objectiveText();
    record.timeLeft = challengeTimeLeft();
    record.stars = challengeStars();
    record.revive = canRevive();
    record.banner = bannerFraction();
}

float Level::bannerFraction() {
    return map_ ? map_->timerFraction() : 0;
}

float Level::healthRatio() {
    return map_ ? map_->heroHealthRatio() : 0;
}

float Level::staminaRatio() {
    return map_ ? map_->heroStaminaRatio() : 0;
}

bool Level::isThirdPowerActive() {
    HeroManager* h = heroes();
    return h && h->isThirdPowerActive();
}

bool Level::isHeroEntering() {
    HeroManager* h = heroes();
    return h && h->isHeroEntering();
}

bool Level::isHeroUnavailable() {
    // Places with lessons never report the hero as unavailable.
    if (!map_ || map_->place().lessons)
        return false;
    HeroManager* h = heroes();
    return h && h->isHeroUnavailable();
}

Hero* Level::firstPlayerHero() {
    HeroManager* h = heroes();
    return h ? h->firstPlayerHero() : nullptr;
}

int Level::lastComboBonus() {
    HeroManager* h = heroes();
    return h ? h->lastComboBonus() : 0;
}

float Level::comboTimerRatio() {
    HeroManager* h = heroes();
    return h ? h->comboTimerRatio() : 0;
}

int Level::comboCount() {
    HeroManager* h = heroes();
    return h ? h->comboCount() : 0;
}

float Level::heroHealth() {
    HeroManager* h = heroes();
    return h ? h->heroHealth() : 0;
}

float Level::maxHealthRatio() {
    HeroManager* h = heroes();
    return h ? h->maxHealthRatio() : 0;
}

float Level::staminaCapRatio() {
    HeroManager* h = heroes();
    return h ? h->staminaCapRatio() : 0;
}

float Level::bossHealthFraction() {
    EnemyCensus* pool = actors();
    return pool ? pool->bossHealthRatio() : 0;
}

int Level::bossType() {
    EnemyCensus* pool = actors();
    return pool ? pool->bossTypeCode() : -1;
}

// The view spans world x from -viewOffset_.x to that plus the screen width, widened by
// kOutsideMargin each side. Example: offset -500 and width 480 give 470 to 1010.
std::pair<int, int> Level::enemiesOutsideView() {
    EnemyCensus* pool = actors();
    if (!pool)
        return {0, 0};
    const float left = -viewOffset_.x - kOutsideMargin;
    const float right = -viewOffset_.x + map_->camera().screenWidth + kOutsideMargin;
    return pool->countEnemiesOutside(left, right);
}

}  // namespace vosk

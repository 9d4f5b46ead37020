/*
 * Implements the base map's set-up, teardown, scenery layers, wave and arena record storage, and
 * the forwarding of orbs, slashes, input and effects to the parts it owns. Every constructor first
 * runs setUpCommon through Map(context); the level constructors then take the one-player or
 * two-player set-up by the MapBuild, and both end in createParts, which makes the managers, effect
 * pool, orb pools and empty wave records. Layers are filled with allocateLayers and setLayer;
 * drawing marks animated layers as drawn, and updateLayers advances only those. Most forwarders
 * check their manager for null, because Map(context) alone leaves the managers unset.
 */
#include "game/maps/map.h"

#include "engine/core/log_message.h"
#include "engine/render/color_quad_drawable.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_queue.h"
#include "engine/scene/composition.h"
#include "engine/scene/node_content.h"
#include "game/app/game_random.h"
#include "game/app/game_tables.h"
#include "game/app/profile.h"
#include "game/app/two_player_state.h"
#include "game/app/world_context.h"
#include "game/config/color_text.h"
#include "game/config/game_configs.h"
#include "game/config/map_configs.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/actor_manager.h"
#include "game/hero/hero_manager.h"
#include "game/maps/effect_pool.h"
#include "game/maps/orb_pool.h"

namespace vosk {

namespace {

// Both orb pools read their frames from the effects folder: health orbs use frames 11 and 12, XP
// orbs 13 and 14.
constexpr uint16_t kOrbFolder = pack::kEffectFolder;
// The challenge goal value under which a challenge still drops XP orbs; orbsMayDrop compares the
// challenge's goal with it.
constexpr int kGoalOrbs = 12;
// The heroes start this far left of the start arena.
constexpr float kHeroStart = 300;

// Builds a plain colour quad whose scale is its size in units, with x and y as its centre, the
// same convention as the dim quad. The tablet bar built here is centred at (256, -32) and sized
// 512 by 64, so it spans y from -64 to 0, just below the playfield.
std::unique_ptr<Node> colourQuad(const Rgba& colour, float x, float y, float w, float h) {
    auto node = std::make_unique<Node>(std::make_unique<ColorQuadDrawable>(false, colour));
    node->x = x;
    node->y = y;
    node->scaleX = w;
    node->scaleY = h;
    return node;
}

}  // namespace

// activeLevel always takes the new level, even a lower one, while the two maxima only ever rise.
// For example, with globalLevelMax 10, level 12 raises it to 12 and unlocks challenges, but a
// later level 8 only sets activeLevel to 8.
void Map::noteStoryLevel(int levelNumber) {
    Profile& profile = context_->profile();
    profile.story.activeLevel = levelNumber;
    if (profile.story.activeLevelMax < levelNumber)
        profile.story.activeLevelMax = levelNumber;
    if (profile.story.activeLevel > profile.story.globalLevelMax) {
        profile.story.globalLevelMax = profile.story.activeLevel;
        const GameTables& tables = context_->tables();
        profile.unlockChallengesByStory(tables.challenges, tables.challengeCount);
    }
}

// The hint node is made before its queue because the queue is bound to that node. The tablet bar
// exists only on a tablet and stays null otherwise.
void Map::setUpCommon() {
    hintNode_ = std::make_unique<Node>(-1);
    hintQueue_ = std::make_unique<AnimationQueue>(hintNode_.get());
    if (context_->onTablet())
        tabletBarNode_ = colourQuad(Rgba(0, 0, 0, 255), 256, -32, 512, 64);
}

Map::Map(WorldContext& context) : context_(&context) {
    setUpCommon();
}

Map::Map(WorldContext& context, int levelNumber, float groundHeight)
    : Map(context, levelNumber, groundHeight, MapBuild()) {}

// The two-player set-up stores the ground height itself; the one-player path must store it here
// before setUpSingle runs.
Map::Map(WorldContext& context, int levelNumber, float groundHeight, const MapBuild& build)
    : Map(context) {
    if (build.twoPlayer()) {
        setUpTwoPlayer(levelNumber, groundHeight, build);
    } else {
        groundHeight_ = groundHeight;
        setUpSingle(levelNumber);
    }
}

void Map::setUpSingle(int levelNumber) {
    const bool tablet = context_->onTablet();
    // dimQuad_ keeps a raw pointer to the drawable before ownership moves into dimNode_, so the
    // quad's colour can still be changed later.
    auto dim = std::make_unique<ColorQuadDrawable>(false, Rgba(0, 0, 0, 155));
    dimQuad_ = dim.get();
    dimNode_ = std::make_unique<Node>(std::move(dim));
    dimNode_->x = tablet ? 256.0f : 240.0f;
    dimNode_->y = 160;
    dimNode_->scaleX = tablet ? 512.0f : 480.0f;
    dimNode_->scaleY = 320;

    Profile& profile = context_->profile();
    // Story progress is recorded only in quest mode and only for levels above 2.
    if (levelNumber > 2 && profile.play.gameMode == GameMode::Quest)
        noteStoryLevel(levelNumber);
    // Waves mode is the one mode that keeps the power charges it already has when a place starts.
    if (profile.play.gameMode != GameMode::Waves)
        profile.resetPowerCharges(0);
    context_->random().reseedForPlace();

    screenWidth_ = tablet ? 512.0f : 480.0f;
    screenHeight_ = 320;
    hitColor_ = Rgba(255, 100, 100, 255);
    levelNumber_ = levelNumber;
    // Layers are not built here; a place fills them later in buildLayers.
    layerCount_ = 0;
    createParts();
}

void Map::setUpTwoPlayer(int levelNumber, float groundHeight, const MapBuild& build) {
    // side_ is set first because loadStartWaves and spawnStartHeroes later read it. This path
    // makes no darkening quad and records no story progress.
    side_ = build.side;
    // Frames received before the match's map existed belong to no map of this match.
    if (build.guest())
        context_->twoPlayer().clearFrameQueue();
    levelNumber_ = levelNumber;
    // The log lines are written at error level and only when the build names a class.
    if (build.logName)
        LogMessage(LOG_ERROR) << build.logName << " init";
    groundHeight_ = groundHeight;
    context_->profile().resetPowerCharges(0);
    if (build.logName && build.side == MapBuild::Side::Host)
        LogMessage(LOG_ERROR) << build.logName << " init 1";
    // A match always starts in arena 0.
    currentArena_ = 0;

    context_->random().reseedForPlace();
    shakeMediumTime_ = 0;
    shakeSmallTime_ = 0;
    shakeStrongTime_ = 0;
    screenWidth_ = context_->onTablet() ? 512.0f : 480.0f;
    screenHeight_ = 320;
    layerCount_ = 0;
    createParts();
}

// The order is heroes, actors, effects, orbs, then waves; allocateWaves also resets every wave
// record to empty.
void Map::createParts() {
    heroManager_ = std::make_unique<HeroManager>(this);
    actorManager_ = std::make_unique<ActorManager>(this);
    effectPool_ = std::make_unique<EffectPool>(*this);
    createOrbPools();
    allocateWaves();
}

void Map::spawnStartHeroes() {
    if (!heroManager_)
        return;
    // Both heroes start 300 units left of the current arena, on the ground. For example, an arena
    // whose left edge is at 960 puts them at x = 660. A match spawns a second hero at the same
    // point.
    const Vec2<float> start(currentArenaLeft() - kHeroStart, groundHeight_);
    heroManager_->spawnHero(start);
    if (side_ != MapBuild::Side::Single)
        heroManager_->spawnHero(start);
}

void Map::loadStartWaves() {
    // A co-operative host loads nothing here and only starts the 5-second hold; the waves come
    // once the hold runs out.
    if (side_ == MapBuild::Side::Host) {
        if (context_->profile().play.gameMode == GameMode::Coop) {
            startWavesHold_ = kCoopStartHold;
            return;
        }
    }
    // Other match sides load the entry numbered by the level. One-player play loads the start
    // arena's own entry through the clamped index, and nothing at all when the place has no
    // arenas.
    if (side_ != MapBuild::Side::Single)
        loadArenaWaves(levelNumber_);
    else if (arenas_ && arenaCount_ > 0)
        loadArenaWaves(arenas_[arenaIndex(currentArena_)].entryIndex);
}

// The teardown order is explicit. The hint animation and queue go before the hint node they work
// on, and the effect pool, actors and heroes go in the reverse of their creation in createParts.
Map::~Map() {
    clearLayers();
    healthOrbs_.reset();
    xpOrbs_.reset();
    freeWaves();
    freeArenas();
    hintAnimation_.reset();
    hintQueue_.reset();
    effectPool_.reset();
    actorManager_.reset();
    heroManager_.reset();
    dimNode_.reset();
    tabletBarNode_.reset();
    hintNode_.reset();
    freeSpawnTable();
}

void Map::createOrbPools() {
    healthOrbs_ = std::make_unique<OrbPool>(*context_, kOrbFolder, 11, 12);
    xpOrbs_ = std::make_unique<OrbPool>(*context_, kOrbFolder, 13, 14);
}

// hitColor_ is replaced here, so the (255, 100, 100) default from setUpSingle lasts only until a
// place sets its colours.
void Map::setColors(const MapConfig& config) {
    spawnBeginColor_ = parseColor(config.spawn_begin_color.value());
    spawnEndColor_ = parseColor(config.spawn_end_color.value());
    stageColor_ = parseColor(config.stage_color.value());
    deathColor_ = parseColor(config.death_color.value());
    hitColor_ = parseColor(config.hit_color.value());
}

void Map::setColorsOf(const MapConfig& own, const MapBuild& build) {
    setColors(build.twoPlayer() ? own : context_->configs().bambooForest());
}

// ---- Layers ----

void Map::allocateLayers(int count) {
    // The old records are destroyed and the count zeroed before the new array exists, so
    // layerCount_ never covers a freed array.
    clearLayers();
    layers_ = std::make_unique<LayerRecord[]>(static_cast<size_t>(count));
    layerCount_ = count;
}

LayerRecord& Map::setLayer(bool animated, int index,
                           const std::shared_ptr<Composition>& composition) {
    // Every field except secondNode is overwritten. Without a composition the layer gets width 0,
    // which drawLayer never draws, and an empty node, so node is never null. For example, a 200 by
    // 100 composition gives halfWidth 100 and halfHeight 50.
    LayerRecord& layer = layers_[index];
    layer.width = composition ? composition->width : 0;
    layer.height = composition ? composition->height : 0;
    layer.halfWidth = layer.width * 0.5f;
    layer.halfHeight = layer.height * 0.5f;
    layer.offsetX = 0;
    layer.offsetY = 0;
    layer.node = composition ? createNode(*composition, Placement{}) : nullptr;
    if (!layer.node)
        layer.node = std::make_unique<Node>(-1);
    layer.pickChance = 100;
    layer.state = animated ? LayerRecord::kAnimated : LayerRecord::kStatic;
    return layer;
}

void Map::drawLayer(int index, const Vec2<float>& position, const Transform& transform) {
    LayerRecord& layer = layers_[index];
    // A layer is culled when it starts at or past the right screen edge or ends at or before x =
    // 0. With width 200, a layer at x = -200 ends at 0 and is skipped, while one at x = -199 is
    // drawn.
    if (layer.width <= 0 || position.x >= screenWidth_ || position.x + layer.width <= 0)
        return;
    // Marking an animated layer as drawn is what lets updateLayers advance it on the next update.
    if (layer.state != LayerRecord::kStatic)
        layer.state = LayerRecord::kAnimatedDrawn;
    layer.node->drawAt(transform, {position.x + layer.halfWidth + layer.offsetX,
                                   position.y + layer.halfHeight + layer.offsetY});
}

void Map::clearLayers() {
    layers_.reset();
    layerCount_ = 0;
}

void Map::reloadLayers() {
    buildLayers();
    // After the layers are rebuilt, the heroes' looping sounds are restarted.
    refreshHeroLoopSounds();
}

void Map::updateLayers(float dt) {
    for (int i = 0; i < layerCount_; ++i) {
        LayerRecord& layer = layers_[i];
        // Only layers drawn since the last update advance. Each is then set back to kAnimated, so
        // a layer that is off screen on the next frame stays frozen.
        if (layer.state == LayerRecord::kAnimatedDrawn) {
            layer.node->update(dt);
            layer.state = LayerRecord::kAnimated;
        }
    }
}

void Map::drawBackLayers(const Vec2<float>& offset, const Rect<float>& rect,
                         const Transform& transform) {
    // Every draw pass opens with the back group, so clearing the drawn marks here makes them
    // record only this pass.
    for (int i = 0; i < layerCount_; ++i)
        if (layers_[i].state != LayerRecord::kStatic)
            layers_[i].state = LayerRecord::kAnimated;
    drawLayerGroup(0, offset, rect, transform);
}

void Map::drawMiddleLayers(const Vec2<float>& offset, const Rect<float>& rect,
                           const Transform& transform) {
    drawLayerGroup(1, offset, rect, transform);
}

void Map::drawFrontLayers(const Vec2<float>& offset, const Rect<float>& rect,
                          const Transform& transform) {
    drawLayerGroup(2, offset, rect, transform);
}

// ---- Arena and wave records ----

void Map::freeSpawnTable() {
    spawnAreas_.reset();
}

void Map::allocateWaves() {
    waveCapacity_ = kWaveCapacity;
    waves_ = std::make_unique<WaveRecord[]>(kWaveCapacity);
    resetWaves();
}

void Map::resetWaves() {
    // No wave is current (-1) until startWave runs. A duration of -1 marks a record as unused.
    currentWave_ = -1;
    waveTime_ = 0;
    waveCount_ = 0;
    for (int i = 0; i < waveCapacity_; ++i) {
        WaveRecord& wave = waves_[i];
        wave.duration = -1.0f;
        wave.loop = 0;
        for (WaveEntry& entry : wave.entries)
            entry = WaveEntry{0, -1.0f, 0, 0, 0, 0};
    }
}

void Map::freeWaves() {
    waves_.reset();
    waveCapacity_ = 0;
}

void Map::freeArenas() {
    arenas_.reset();
    arenaCount_ = 0;
}

int Map::arenaNumber() {
    // The arena number is the level plus the current arena index. For example, level 40 in arena 1
    // gives 41.
    return levelNumber_ + currentArena_;
}

float Map::waveOrbFactor() {
    if (!waves_ || currentWave_ < 0 || currentWave_ >= waveCount_ || currentWave_ >= waveCapacity_)
        return 0;
    return waves_[currentWave_].orbFactor;
}

void Map::deleteActorsOfType(int type) {
    if (actorManager_)
        actorManager_->deleteType(type);
}

// ---- Orbs ----

bool Map::orbsMayDrop(bool health) {
    // No orbs drop in multiplayer, tower or hardcore play. Waves mode drops only health orbs. A
    // challenge drops only XP orbs, and only when its index is in range and its goal is kGoalOrbs.
    // Every other mode drops both kinds.
    if (context_->isMultiplayer())
        return false;
    const Profile& profile = context_->profile();
    switch (profile.play.gameMode) {
        case GameMode::Tower:
        case GameMode::Hardcore:
            return false;
        case GameMode::Waves:
            return health;
        case GameMode::Challenge: {
            if (health)
                return false;
            const int index = profile.play.challengeIndex;
            return index >= 0 && index < GameTables::kChallenges &&
                   context_->tables().challenges[index].goal == kGoalOrbs;
        }
        default:
            return true;
    }
}

void Map::spawnOrb(OrbKind kind, const Vec2<float>& point) {
    const bool health = kind == OrbKind::Health;
    OrbPool* pool = health ? healthOrbs_.get() : xpOrbs_.get();
    // The pool can be null on a map built with Map(context) alone; no orb is spawned then.
    if (pool && orbsMayDrop(health))
        pool->spawn(point, health ? OrbPool::kHealth : OrbPool::kXp);
}

// ---- Slashes ----

bool Map::slash(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) {
    // Both results are computed before they are combined, so the heroes are still tested when an
    // actor was already cut.
    const bool actors = actorManager_ && actorManager_->slashActors(p0, p1, slashId);
    const bool heroes = heroManager_ && heroManager_->slashHeroes(p0, p1, slashId);
    return actors || heroes;
}

void Map::beginSlash(int slashId) {
    // A new slash clears the actors' stored slash points and hands the new id to the heroes, so
    // cuts under the old id do not carry over.
    if (actorManager_)
        actorManager_->clearSlashPoints();
    if (heroManager_)
        heroManager_->beginSlash(slashId);
}

// ---- Input ----

void Map::input(const PlaceInput& in) {
    // With no hero manager every input is dropped.
    if (!heroManager_)
        return;
    HeroManager& h = *heroManager_;
    switch (in.kind) {
        case PlaceInput::Kind::LeftButton:
            if (in.pressed)
                h.runLeft(in.player);
            else
                h.releaseLeft(in.player);
            break;
        case PlaceInput::Kind::RightButton:
            if (in.pressed)
                h.runRight(in.player);
            else
                h.releaseRight(in.player);
            break;
        case PlaceInput::Kind::TouchBegan:
            h.touchBegan(in.point, in.viewOffset, in.finger, 0);
            break;
        case PlaceInput::Kind::TouchMoved:
            h.touchMoved(in.point, in.viewOffset, in.finger, 0);
            break;
        case PlaceInput::Kind::TouchEnded:
            h.touchEnded(in.point, in.viewOffset, in.finger, 0);
            break;
        case PlaceInput::Kind::RunTowardTouch:
            h.runTowardTouch(in.point, in.viewOffset, in.finger, 0);
            break;
        case PlaceInput::Kind::PowerA:
            h.powerButtonA(0);
            break;
        case PlaceInput::Kind::PowerB:
            h.powerButtonB(0);
            break;
    }
}

// ---- Heroes ----

float Map::heroStaminaRatio() {
    return heroManager_ ? heroManager_->staminaRatio() : 0;
}

float Map::heroHealthRatio() {
    return heroManager_ ? heroManager_->healthRatio() : 0;
}

bool Map::isSlowMotionState() {
    return heroManager_ && heroManager_->isSlowMotionState();
}

void Map::stopHeroLoopSounds() {
    if (heroManager_)
        heroManager_->stopLoopSounds();
}

void Map::refreshHeroLoopSounds() {
    if (heroManager_)
        heroManager_->restartLoopSounds();
}

// ---- Actors ----

void Map::broadcastPowerEffect(float duration) {
    if (actorManager_)
        actorManager_->broadcastPowerEffect(duration);
}

void Map::broadcastPowerStrike(const Vec2<float>& origin) {
    if (actorManager_)
        actorManager_->broadcastPowerStrike(origin);
}

bool Map::anyLiveSummons() {
    // This goes through the overridable actorManager() accessor rather than the field, and answers
    // false when that returns null.
    EnemyCensus* actors = actorManager();
    return actors && actors->anyLiveSummons();
}

int Map::bossTypeCode() {
    return actorManager_ ? actorManager_->bossTypeCode() : -1;
}

bool Map::standsOnSide(int typeCode, ArenaSide side) {
    return actorManager_ && actorManager_->standsOnSide(typeCode, side);
}

// ---- Shake and banner ----

void Map::shake(float seconds) {
    // The strong shake always lasts 0.5 seconds, whatever length is passed; only the small shake
    // uses seconds. Each shake flag is true while its timer is above 0.
    shakeSmallTime_ = seconds;
    shakeStrongTime_ = 0.5f;
}

void Map::shakeMedium() {
    shakeMediumTime_ = 0.5f;
}

PlaceCamera Map::camera() {
    // Every value is taken from the overridable answers, so a place's own scroll limits and camera
    // rules reach the record.
    PlaceCamera c;
    c.scrollLeft = scrollLeftLimit();
    c.scrollRight = scrollRightLimit();
    c.screenWidth = screenWidth_;
    c.screenHeight = screenHeight_;
    c.fixedArena = isFixedCameraArena();
    c.rightMargin = hasRightMargin();
    return c;
}

float Map::timerFraction() {
    // The result is bannerTime_ over bannerDuration_, which defaults to 2. For example, 0.5
    // seconds left gives 0.25.
    return bannerTime_ / bannerDuration_;
}

// ---- Effects ----

void Map::spawnEffect(EffectKind kind, const EffectSpawn& e) {
    if (effectPool_)
        effectPool_->spawn(kind, e);
}

}  // namespace vosk

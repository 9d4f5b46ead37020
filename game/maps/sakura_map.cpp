/*
 * Builds and runs the cherry grove map in two forms: SakuraMap plays map group 8 and
 * SakuraMapVariant plays group 9, the boss's. The constructor enters the place, seeds forty petals
 * across the current arena and starts the theme. After that, updatePlace spawns two petals each
 * time effectTimer_ drops below zero. Drawing lays three tiled rows, each at its own fraction of
 * the camera offset, around the arenas' pictures. On a tablet, buildArenas resizes the boss
 * group's arenas to 512 wide and moves the scroll limits with them.
 */
#include "game/maps/sakura_map.h"

#include <cmath>
#include <iterator>

#include "engine/scene/composition.h"
#include "engine/scene/resource_id.h"
#include "game/app/game_random.h"
#include "game/app/game_tables.h"
#include "game/app/profile.h"
#include "game/app/world_context.h"
#include "game/config/game_configs.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/actor_manager.h"
#include "game/hero/hero_manager.h"

namespace vosk {

namespace {

constexpr uint16_t kPack = pack::kSakuraSceneryFolder;
constexpr int kOpeningCutscene = pack::kSakuraStoryFolder;
// On a tablet, boss arena i spans i*512 to (i+1)*512.
constexpr float kTabletBossArena = 512;
// Falling petals start above the view and drift for 8 to 12 s.
constexpr float kPetalTop = 340;
// Falling petals spawn from this far left of the arena's left edge up to its right edge.
constexpr float kPetalLead = 100;

// Resource numbers in pack 31, by layer: the survival's scenery is 6, the boss's 5.
const uint16_t kLayerSources[SakuraMap::kLayers] = {0, 1, 2, 3, 4, 6, 5};
// Camera factors for the back, middle and front rows. At offset.x -100 the rows start at -60, -80
// and -150.
const float kRowFactors[] = {0.6f, 0.8f, 1.5f};

const Map::ArenaCode kCodes[] = {
    {90, SakuraMap::kSurvivalLayer}, {1000, SakuraMap::kBossLayer}, {1, SakuraMap::kGroveLayer}};
// A copy of this source, with its group changed, is what buildArenas uses.
const Map::ArenaSource kArenas = {SakuraMap::kPlace, SakuraMap::kGroveLayer, "The cherry grove",
                                  kCodes, std::size(kCodes)};

float groundOfGrove(const WorldContext& context) {
    return context.configs().sakura().map_ground_height.value();
}

// random() % n for n of at least 1.
float randomBelow(GameRandom& random, long n) {
    // Returns 0 to n-1 as a float.
    return static_cast<float>(random.next() % n);
}

}  // namespace

int SakuraMap::layerOfArenaCode(int code) {
    return Map::layerOfArenaCode(code, kArenas);
}

int SakuraMap::transitOfArenaCode(int code) {
    return Map::transitOfArenaCode(code, kArenas);
}

SakuraMap::SakuraMap(WorldContext& context, int levelNumber, int arenaCode, int /*ignored*/,
                     int mapType)
    : SakuraMap(context, levelNumber, arenaCode, mapType, MapBuild()) {}

SakuraMap::SakuraMap(WorldContext& context, int levelNumber, int arenaCode, const MapBuild& build)
    : SakuraMap(context, levelNumber, arenaCode, kPlace, build) {}

SakuraMap::SakuraMap(WorldContext& context, int levelNumber, int arenaCode, int mapType,
                     const MapBuild& build)
    : Map(context, levelNumber, groundOfGrove(context), build) {
    // Stored before enterPlace receives it. buildArenas later uses it as the group of entries to
    // play.
    mapType_ = mapType;
    // A resumed level starts in its own arena, as in the other places.
    enterPlace(PlaceId::Sakura, arenaCode, build, mapType_);
    setColorsOf(context.configs().sakura(), build);
    startPlace(build, StartEnd::PlaceOwn);
    // The start petals use the arena bounds without kPetalLead, truncated to whole numbers for
    // randomX.
    const float left = std::trunc(currentArenaLeft());
    const float right = std::trunc(currentArenaRight());
    for (int i = 0; i < kStartPetals; ++i) {
        EffectParams e;
        e.position.x = randomX(left, right);
        // y runs 180 to 320, vector.x -1 to 1, vector.y -3 to -1 and scale 4 to 6. A draw of 0
        // gives each minimum.
        e.position.y = randomBelow(context.random(), 141) + 180;
        e.vector.x = (randomBelow(context.random(), 201) - 100) * 0.01f;
        e.vector.y = randomBelow(context.random(), 3) - 3;
        e.scale = (randomBelow(context.random(), 201) + 400) * 0.01f;
        spawnEffect(EffectKind::Petal, e);
    }
    // Zero, so the first updatePlace spawns a pair at once.
    effectTimer_ = 0;
    playTheme();
}

SakuraMap::~SakuraMap() = default;

float SakuraMap::randomX(float left, float right) const {
    // The span is inclusive: 0 to 640 gives 641, so the draw covers 0..640.
    const float span = right - left + 1;
    // This also catches NaN and keeps the span within range for the cast to long. An empty or
    // reversed range returns left without drawing.
    if (!(span >= 1) || span > 2147483647.0f)
        return left;
    return left + randomBelow(context().random(), static_cast<long>(span));
}

// ---- Layers ----

void SakuraMap::buildLayers() {
    allocateLayers(kLayers);
    for (int i = 0; i < kLayers; ++i)
        setLayer(true, i, getComposition(res::Id(kPack, kLayerSources[i])));
}

void SakuraMap::updatePlace(float dt) {
    effectTimer_ -= dt;
    // A timer of exactly 0 still waits; the pair comes only below zero.
    if (effectTimer_ >= 0)
        return;
    // The timer is reset rather than carried over, so even a long frame yields just one pair.
    effectTimer_ = kPetalInterval;
    // The base's bounds stay inside the list, also after the last arena.
    const float left = std::trunc(currentArenaLeft() - kPetalLead);
    const float right = std::trunc(currentArenaRight());
    for (int i = 0; i < 2; ++i) {
        EffectParams e;
        e.position.x = randomX(left, right);
        e.position.y = kPetalTop;
        // vector.x runs -0.5 to 0.5 and scale 8 to 12, twice the start petals' scale. vector.y
        // keeps its default.
        e.vector.x = (randomBelow(context().random(), 201) - 100) * 0.01f * 0.5f;
        e.scale = (randomBelow(context().random(), 201) + 400) * 0.01f * 2;
        spawnEffect(EffectKind::Petal, e);
    }
}

void SakuraMap::drawRow(int layer, float factor, const Vec2<float>& offset, const Transform& t) {
    const float w = layers_[layer].width;
    for (int i = 0; i < kTiles; ++i) {
        // At factor 0.6, offset -100 and width 256, the tiles at -60, 196 and 452 overlap the
        // screen and are drawn; the one at 708 is not. y is scaled as well.
        const float x = factor * offset.x + static_cast<float>(i) * w;
        if (x < screenWidth_ && x + w >= 0)
            drawLayer(layer, {x, factor * offset.y}, t);
    }
}

void SakuraMap::drawLayerGroup(int group, const Vec2<float>& offset, const Rect<float>&,
                               const Transform& t) {
    if (!layers_ || layerCount_ < kLayers)
        return;
    if (group == 0) {
        drawLayer(kBackdrop, {0, 0}, t);
        drawRow(kBackRow, kRowFactors[0], offset, t);
        drawRow(kMiddleRow, kRowFactors[1], offset, t);
        // Arena pictures move one to one with the camera.
        for (int i = 0; i < arenaCount_; ++i)
            drawLayer(arenas_[i].layerIndex, {offset.x + arenas_[i].left, offset.y}, t);
    } else if (group == 2) {
        // Any other group draws nothing.
        drawRow(kFrontRow, kRowFactors[2], offset, t);
    }
}

// ---- Arenas ----

void SakuraMap::buildArenas() {
    // A copy, so changing its group leaves the shared kArenas intact for the static lookups.
    ArenaSource source = kArenas;
    source.group = mapType_;
    buildArenaList(source, countedEntries(ArenaTable::kEntries));
    // Only the boss group on a tablet is resized; the grove keeps its pictures' widths.
    if (mapType_ != kBossPlace || !context().onTablet())
        return;
    // The boss's arenas fill the tablet's wider view exactly.
    for (int i = 0; i < arenaCount_; ++i) {
        arenas_[i].left = static_cast<float>(i) * kTabletBossArena;
        arenas_[i].right = arenas_[i].left + kTabletBossArena;
    }
    // The limits are reset to the current arena's new bounds so they match the resized arenas.
    scrollLeftLimit_ = arenas_[currentArena_].left;
    scrollRightLimit_ = arenas_[currentArena_].right;
}

void SakuraMap::playTheme() {
    const int boss = actorManager_ ? actorManager_->bossTypeCode() : -1;
    context().sound().setTheme(res::Id(pack::kSakuraThemeFolder, boss < 0 ? 0 : 1));
}

// The grove group only plays the theme; SakuraMapVariant adds the cutscene.
void SakuraMap::onArenaStart(int /*arena*/) {
    playTheme();
}

// ---- The boss's arena ----

SakuraMapVariant::SakuraMapVariant(WorldContext& context, int levelNumber, int arenaCode,
                                   int ignored)
    : SakuraMap(context, levelNumber, arenaCode, ignored, kBossPlace) {
    setPlace(PlaceId::SakuraVariant);
    // The base constructor only plays the theme. This call runs the variant's override, which can
    // post the opening cutscene.
    onArenaStart(currentArena_);
    // Cleared after the call, so a resumed checkpoint skips the cutscene once and later arena
    // starts are not treated as resumed.
    context.profile().story.resumeCheckpoint = false;
}

SakuraMapVariant::~SakuraMapVariant() = default;

void SakuraMapVariant::onArenaStart(int arena) {
    const Profile& p = context().profile();
    // The cutscene plays only for arena 0 in the quest, and not when resuming a checkpoint.
    if (p.play.gameMode == GameMode::Quest && arena == 0 && !p.story.resumeCheckpoint) {
        stopHeroLoopSounds();
        context().post(
            WorldEvent::cutscene(kOpeningCutscene, pack::kSakuraOpeningPart, -1, -1, -1));
    }
    playTheme();
}

}  // namespace vosk

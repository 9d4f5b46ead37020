/*
 * Builds and runs the stairway place from one scenery pack, with landings at even arena indices
 * and flights at odd ones. stairPosition lifts each landing-flight pair by kRise above the pair
 * before it and sinks the whole scene by climbAt as the hero goes up. Both the back group and the
 * front group place their pictures through stairPosition, so a pair's pictures move together.
 * Run-dust effects over flights are dropped through refusesEffectAt. onArenaStart plays the quest
 * opening cutscene, counts tower levels and picks the music theme.
 */
#include "game/maps/stairway_map.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/log_message.h"
#include "engine/scene/composition.h"
#include "engine/scene/resource_id.h"
#include "game/app/game_tables.h"
#include "game/app/profile.h"
#include "game/config/game_configs.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/actor_manager.h"
#include "game/hero/hero_manager.h"

namespace vosk {

namespace {

// The distant row moves at 0.8 of the scroll offset on both axes, slower than the arenas.
constexpr float kParallax = 0.8f;
// At most five distant tiles are tried each frame, starting from the index k0 computed in
// drawLayerGroup.
constexpr int kDistantTiles = 5;
constexpr int kOpeningCutscene = pack::kStairwayStoryFolder;
constexpr uint16_t kPack = pack::kStairwaySceneryFolder;
// A flight this narrow or narrower leaves no room to climb.
constexpr float kNarrowestFlight = StairwayMap::kClimbStart + StairwayMap::kClimbEnd;

// Resource numbers in pack 28, by layer: the backdrop, the distant tile, then each arena
// look's back and front pictures (the sticks' are 16 and 17, the flight's 12 and 13).
const uint16_t kLayerSources[StairwayMap::kLayers] = {0, 1,  2,  3,  4,  5,  6,  7,  8,
                                                      9, 10, 11, 16, 17, 14, 15, 12, 13};

// Arena code to back-picture layer: codes 4 and 5 share layer 8, and code 50 takes the sticks'
// layer.
const Map::ArenaCode kCodes[] = {
    {1, 2}, {2, 4}, {3, 6}, {4, 8}, {5, 8}, {60, 10}, {50, StairwayMap::kSticksLayer}, {90, 14}};
// The flight layer is given as the transit layer, so the flights between landings use pictures 16
// and 17.
const Map::ArenaSource kArenas = {StairwayMap::kPlace, StairwayMap::kFlightLayer, "The stairway",
                                  kCodes, std::size(kCodes)};

// The ground line comes from the stairway config and goes to Map's constructor.
float groundOfStairway(const WorldContext& context) {
    return context.configs().stairway().map_ground_height.value();
}

}  // namespace

int StairwayMap::layerOfArenaCode(int code) {
    return Map::layerOfArenaCode(code, kArenas);
}

int StairwayMap::transitOfArenaCode(int code) {
    return Map::transitOfArenaCode(code, kArenas);
}

StairwayMap::StairwayMap(WorldContext& context, int levelNumber, int arenaCode)
    : StairwayMap(context, levelNumber, arenaCode, MapBuild()) {}

StairwayMap::StairwayMap(WorldContext& context, int levelNumber, int arenaCode,
                         const MapBuild& build)
    : Map(context, levelNumber, groundOfStairway(context), build) {
    Profile& p = context.profile();
    // A tower run starts here; a match writes no profile value.
    if (!build.twoPlayer() && p.play.gameMode == GameMode::Tower) {
        p.play.xp = 0;
        p.tower.xp = 0;
        p.tower.score = 0;
    }
    enterPlace(PlaceId::Stairway, arenaCode, build, kPlace);
    // The stairway's single-player colours are the bamboo forest's.
    setColorsOf(context.configs().stairway(), build);
    startPlace(build, StartEnd::ArenaStart);
}

StairwayMap::~StairwayMap() = default;

// ---- Layers ----

void StairwayMap::buildLayers() {
    allocateLayers(kLayers);
    // Each layer loads the resource that kLayerSources names for it, not the resource with its own
    // index, so layers 12 to 17 get the swapped pictures.
    for (int i = 0; i < kLayers; ++i)
        setLayer(true, i, getComposition(res::Id(kPack, kLayerSources[i])));
}

float StairwayMap::climbAt(float h) const {
    const int i = currentArena_;
    const int n = arenaCount_;
    // Gives 0 when there are no arenas or the index is out of range, including the index equal to
    // the count after the last arena.
    if (!arenas_ || i < 0 || i >= n)
        return 0;
    const ArenaRecord& a = arenas_[i];
    // On a landing the climb starts early, once the hero is more than kClimbStart past the
    // landing's right bound, and is measured against the next flight. The result is capped at
    // kRise. For example, a flight from 560 to 1260 has room 385, and h 748.5 gives 378 x 38.5 /
    // 385 = 37.8. The last landing has no flight after it and stays at 0.
    if (i % 2 == 0) {
        if (i >= n - 1 || !(h > a.right + kClimbStart))
            return 0;
        const ArenaRecord& flight = arenas_[i + 1];
        // Room is the flight's width less both margins, the span over which the climb runs; a
        // flight of 315 or less gives room 0 and no climb.
        const float room = flight.right - flight.left - kNarrowestFlight;
        return room > 0 ? std::min(kRise, kRise * (h - flight.left - kClimbStart) / room) : 0;
    }
    // On a flight the climb is 0 up to kClimbStart past its left bound, grows in a straight line
    // over room, and stays at kRise from kClimbEnd before its right bound. For example, from 560
    // to 1260 with h 902.5: 378 x 192.5 / 385 = 189.
    if (!(h >= a.left + kClimbStart))
        return 0;
    const float room = a.right - a.left - kNarrowestFlight;
    if (room <= 0)
        return 0;
    if (h > a.right - kClimbEnd)
        return kRise;
    return kRise * (h - a.left - kClimbStart) / room;
}

float StairwayMap::climb() {
    // With no hero manager, x 0 is used.
    return climbAt(heroManager_ ? heroManager_->heroPosition().x : 0);
}

Vec2<float> StairwayMap::stairPosition(int k, const Vec2<float>& offset) {
    // The current pair's lift plus the climb is taken off, so with climb 0 the current pair sits
    // at offset.y. For example, with current arena 1, climb 189 and offset.y 0: arenas 0 and 1 are
    // at -189, 2 and 3 at 189, and 4 at 567.
    const float base = offset.y - static_cast<float>(currentArena_ / 2) * kRise - climb();
    return {offset.x + arenas_[k].left, base + static_cast<float>(k / 2) * kRise};
}

void StairwayMap::drawLayerGroup(int group, const Vec2<float>& offset, const Rect<float>&,
                                 const Transform& t) {
    // Layer indices up to 17 are drawn, so every layer must be allocated; group 1 draws nothing.
    if (!layers_ || layerCount_ < kLayers)
        return;
    if (group == 0) {
        drawLayer(kBackdrop, {0, 0}, t);
        // A pack without the distant tile gives it width 0: no row then.
        const float w = layers_[kDistant].width;
        if (w > 0) {
            const Vec2<float> p(kParallax * offset.x, kParallax * offset.y);
            // k0 picks the tile at or just left of the screen's left edge. For example, with
            // offset.x -600 and w 256: p.x is -480, k0 = trunc(1.875) = 1, and the tiles fall at
            // -224, 32 and 288, while 544 and 800 lie past a 480 screen.
            const float k0 = std::trunc(-p.x / w);
            for (int k = 0; k < kDistantTiles; ++k) {
                const float x = p.x + (k0 + static_cast<float>(k)) * w;
                // The comparisons are strict: a tile starting exactly at screenWidth_ or ending
                // exactly at 0 is skipped.
                if (x < screenWidth_ && x + w > 0)
                    drawLayer(kDistant, {x, p.y}, t);
            }
        }
        // Every arena's back picture is drawn, not only those on screen.
        for (int k = 0; k < arenaCount_; ++k)
            drawLayer(arenas_[k].layerIndex, stairPosition(k, offset), t);
    } else if (group == 2) {
        for (int k = 0; k < arenaCount_; ++k) {
            const int layer = arenas_[k].layerIndex;
            // The front picture is the layer after an even back layer; landings, the sticks (12)
            // and the flight (16) all qualify. The bound check keeps layer + 1 among the allocated
            // layers.
            if (layer % 2 == 0 && layer + 1 < layerCount_)
                drawLayer(layer + 1, stairPosition(k, offset), t);
        }
    }
}

// ---- Arenas ----

void StairwayMap::buildArenas() {
    buildArenaList(kArenas, countedEntries(ArenaTable::kEntries));
    // Only flights (odd indices) are checked. The break stops at the first narrow flight, so a
    // whole staircase logs one warning; climbAt already gives 0 on any such flight.
    for (int i = 1; i < arenaCount_; i += 2) {
        const float width = arenas_[i].right - arenas_[i].left;
        if (width <= kNarrowestFlight) {
            LogMessage(LOG_WARNING)
                << "The stairway's flight " << i << " is " << width << " units wide, "
                << kNarrowestFlight << " or less: the scene does not climb on it";
            break;
        }
    }
}

bool StairwayMap::refusesEffectAt(float x) const {
    const int i = currentArena_;
    const int n = arenaCount_;
    // After the last arena the index is the count: nothing left to refuse.
    if (!arenas_ || i < 0 || i >= n)
        return false;
    const ArenaRecord& a = arenas_[i];
    // A flight refuses run dust anywhere on it, bounds included. A landing refuses it only right
    // of its bound, where the next flight lies, and the last landing refuses nothing.
    if (i % 2 == 1)
        return a.left <= x && x <= a.right;
    return i < n - 1 && x > a.right;
}

void StairwayMap::spawnEffect(EffectKind kind, const EffectSpawn& e) {
    // Only the two run-dust kinds are filtered; every other kind goes straight to
    // Map::spawnEffect.
    const bool runDust = kind == EffectKind::RunDust || kind == EffectKind::RunDustOther;
    if (!runDust || !refusesEffectAt(e.position.x))
        Map::spawnEffect(kind, e);
}

bool StairwayMap::isFixedCameraArena() {
    // The camera is fixed only while the current arena shows the sticks' picture, code 50 in
    // kCodes.
    return arenas_ && currentArena_ >= 0 && currentArena_ < arenaCount_ &&
           arenas_[currentArena_].layerIndex == kSticksLayer;
}

void StairwayMap::onArenaStart(int arena) {
    Profile& p = context().profile();
    // In quest mode the cutscene plays on the first arena unless the story resumes from a
    // checkpoint; hero loop sounds stop before it is posted.
    if (p.play.gameMode == GameMode::Quest && arena == 0 && !p.story.resumeCheckpoint) {
        stopHeroLoopSounds();
        context().post(
            WorldEvent::cutscene(kOpeningCutscene, pack::kStairwayOpeningPart, -1, -1, -1));
    }
    // Every landing is a new tower level.
    if (p.play.gameMode == GameMode::Tower && arena % 2 == 0) {
        p.play.xp = 0;
        p.tower.score += 1;
    }
    // A missing actor manager counts as no boss (-1). Theme 1 plays with a boss and theme 0
    // otherwise.
    const int boss = actorManager_ ? actorManager_->bossTypeCode() : -1;
    context().sound().setTheme(res::Id(pack::kStairwayThemeFolder, boss < 0 ? 0 : 1));
}

}  // namespace vosk

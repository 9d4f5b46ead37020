/*
 * Builds the ship's dungeon, a level with exactly one arena. That arena's code picks one of three
 * back/front picture pairs and decides whether the arena is a transit arena. buildArenas takes the
 * code from the challenge table, from the mode's arena table at levelNumber_, or, in a two-player
 * level, uses a fixed transit hold. It then sizes the arena and both scroll limits from the chosen
 * back layer's width. drawLayerGroup draws the back pictures at the camera offset and the front
 * pictures at a scaled offset. onArenaStart and startNextLevel pick the theme and post the
 * dungeon's cutscenes in the modes that use them.
 */
#include "game/maps/ship_dungeon_map.h"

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

constexpr int kCutscene = pack::kBelowDeckStoryFolder;
constexpr uint16_t kThemeFolder = pack::kBelowDeckThemeFolder;

constexpr uint16_t kDungeon = pack::kShipDungeonFolder;
// Index i is layer i: the backs sit at 0, 2 and 4 and each front at the next index. The sticks
// pair comes from resources 4 and 5 and the survival pair from 2 and 3, so the order here differs
// from the resource order.
const res::Id kLayerSources[ShipDungeonMap::kLayers] = {
    {kDungeon, 0}, {kDungeon, 1}, {kDungeon, 4}, {kDungeon, 5}, {kDungeon, 2}, {kDungeon, 3}};

float groundOfDungeon(const WorldContext& context) {
    return context.configs().shipDungeon().map_ground_height.value();
}

}  // namespace

// 50 maps to the sticks layer and 90 to the survival layer. Any other code, including the 0 that
// buildArenas falls back to, maps to the hold.
int ShipDungeonMap::layerOfArenaCode(int code) {
    switch (code) {
        case 50:
            return kSticksLayer;
        case 90:
            return kSurvivalLayer;
        default:
            return kHoldLayer;
    }
}

// Codes 1, 50 and 90 are fighting arenas (0). Every other code, including 0, gives a transit arena
// (1).
int ShipDungeonMap::transitOfArenaCode(int code) {
    return code == 1 || code == 50 || code == 90 ? 0 : 1;
}

ShipDungeonMap::ShipDungeonMap(WorldContext& context, int levelNumber, int arenaCode)
    : ShipDungeonMap(context, levelNumber, arenaCode, MapBuild()) {}

// The dungeon's two-player classes write no log lines.
ShipDungeonMap::ShipDungeonMap(WorldContext& context, int levelNumber, int arenaCode,
                               const MapBuild& build)
    : Map(context, levelNumber, groundOfDungeon(context), build.silent()) {
    const Profile& p = context.profile();
    enterPlace(PlaceId::ShipDungeon, arenaCode, build, -1);
    currentArena_ = 0;
    // A single-player level outside quest and waves is moved to level 0, so buildArenas reads
    // table entry 0. The tower case in the tests expects exactly this.
    if (!build.twoPlayer() && p.play.gameMode != GameMode::Quest &&
        p.play.gameMode != GameMode::Waves)
        levelNumber_ = 0;
    setColorsOf(context.configs().shipDungeon(), build);
    // A match picks its music here too.
    startPlace(build, StartEnd::ArenaStart);
}

ShipDungeonMap::~ShipDungeonMap() = default;

void ShipDungeonMap::buildLayers() {
    allocateLayers(kLayers);
    for (int i = 0; i < kLayers; ++i)
        setLayer(true, i, getComposition(kLayerSources[i]));
}

void ShipDungeonMap::drawLayerGroup(int group, const Vec2<float>& offset, const Rect<float>&,
                                    const Transform& t) {
    if (!layers_ || layerCount_ < kLayers || !arenas_)
        return;
    // Group 0 draws the backs unscaled and group 2 draws the fronts. Any other group draws
    // nothing.
    if (group == 0) {
        for (int i = 0; i < arenaCount_; ++i)
            drawLayer(arenas_[i].layerIndex, {offset.x + arenas_[i].left, offset.y}, t);
    } else if (group == 2) {
        // Only the first arena decides the factor. For example, with offset.x -100 a survival
        // front is drawn at -115.5 and the other fronts at -129.5, while the back stays at -100.
        const float f = arenaCount_ > 0 && arenas_[0].layerIndex == kSurvivalLayer
                            ? kSurvivalFrontFactor
                            : kFrontFactor;
        for (int i = 0; i < arenaCount_; ++i) {
            const int layer = arenas_[i].layerIndex;
            // layerOfArenaCode returns only these three layers, so each arena draws its own front,
            // which is the next layer index.
            if (layer == kHoldLayer || layer == kSticksLayer || layer == kSurvivalLayer)
                drawLayer(layer + 1, {f * offset.x + arenas_[i].left, f * offset.y}, t);
        }
    }
}

void ShipDungeonMap::buildArenas() {
    const Profile& p = context().profile();
    // Drops any previous list before building the single record.
    freeArenas();
    arenas_ = std::make_unique<ArenaRecord[]>(1);
    arenaCount_ = 1;
    ArenaRecord& a = arenas_[0];
    // A two-player level ignores the challenge code: it is always a transit hold at entry 0.
    if (p.play.gameMode == GameMode::TwoPlayerLevel) {
        a.layerIndex = kHoldLayer;
        a.transitFlag = 1;
        a.entryIndex = 0;
    } else {
        int code = 0;
        if (p.play.gameMode == GameMode::Challenge) {
            const int c = p.play.challengeIndex;
            if (c >= 0 && c < GameTables::kChallenges)
                code = context().tables().challenges[c].arena;
            a.entryIndex = 0;
        } else {
            const int slot = context().modeSlot();
            // An entry outside the table plays an ordinary transit hold.
            if (slot >= 0 && slot < GameTables::kModeSlots && levelNumber_ >= 0 &&
                levelNumber_ < countedEntries(ArenaTable::kEntries))
                code = context().tables().arenaTables[slot].entries[levelNumber_].arena;
            // The entry index keeps levelNumber_ even when it is past the table, as in the level
            // 99 case.
            a.entryIndex = levelNumber_;
        }
        a.layerIndex = layerOfArenaCode(code);
        a.transitFlag = transitOfArenaCode(code);
    }
    a.left = 0;
    // Right edge is the width of the chosen back picture. When layers are missing, or the index is
    // beyond them, it falls back to 0.
    a.right = layers_ && layerCount_ > a.layerIndex ? layers_[a.layerIndex].width : 0;
    scrollLeftLimit_ = a.left;
    scrollRightLimit_ = a.right;
}

// i == n is accepted and i > n is rejected. A negative index or an empty list also gives false.
bool ShipDungeonMap::isFixedCameraArena() {
    const int i = currentArena_, n = arenaCount_;
    if (!arenas_ || n <= 0 || i < 0 || i > n)
        return false;
    // Once the arena is left (i == n) the level still looks at the last one.
    return arenas_[i < n ? i : n - 1].layerIndex == kSticksLayer;
}

void ShipDungeonMap::onArenaStart(int arena) {
    const Profile& p = context().profile();
    // The opening cutscene plays only in quest mode, at arena 0, when not resuming from a
    // checkpoint, and not in the sticks arena.
    if (p.play.gameMode == GameMode::Quest && arena == 0 && !p.story.resumeCheckpoint &&
        !isFixedCameraArena()) {
        stopHeroLoopSounds();
        context().post(WorldEvent::cutscene(kCutscene, pack::kBelowDeckOpeningPart, -1, -1, -1));
    }
    const int boss = actorManager_ ? actorManager_->bossTypeCode() : -1;
    // Plays theme 0 when no boss is present (code below 0 or no actor manager) and theme 1
    // otherwise.
    context().sound().setTheme(res::Id(kThemeFolder, boss < 0 ? 0 : 1));
}

void ShipDungeonMap::startNextLevel(int levelNumber) {
    const GameMode mode = context().profile().play.gameMode;
    // No completion flag: the dungeon is a stop on the way to the cargo hold.
    if (mode != GameMode::Waves && isFixedCameraArena()) {
        stopHeroLoopSounds();
        context().post(
            WorldEvent::cutscene(kCutscene, pack::kBelowDeckEndPart, -1, -1, levelNumber));
        return;
    }
    context().post(WorldEvent::startLevel(levelNumber));
}

}  // namespace vosk

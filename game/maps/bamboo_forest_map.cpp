#include "game/maps/bamboo_forest_map.h"

#include <algorithm>

#include "engine/app/app.h"
#include "engine/core/log_message.h"
#include "engine/scene/composition.h"
#include "engine/scene/resource_id.h"
#include "engine/sound/theme_player.h"
#include "game/app/game_app.h"
#include "game/app/game_random.h"
#include "game/config/map_configs.h"
#include "game/enemies/actor_manager.h"
#include "game/hero/hero_manager.h"

namespace vosk {

namespace {

constexpr int kModeQuest = 0;
constexpr int kModeWaves = 2;
constexpr int kModeChallenge = 4;
constexpr int kModeTwoPlayerLevel = 6;
constexpr int kPlace = 1;
constexpr int kThirdPower = 2;
constexpr float kHeroStart = 300;
constexpr float kDrift = 20;
constexpr float kCreep = 10;
constexpr float kFrontFactor = 1.5f;

struct LayerSource {
    uint16_t folder, res;
    bool animated;
};

const LayerSource kLayerSources[BambooForestMap::kLayers] = {
    {10, 0, true}, {9, 12, true}, {9, 13, true},  {9, 14, true}, {10, 1, true},
    {10, 4, true}, {10, 5, true}, {10, 6, true},  {10, 7, true}, {10, 10, true},
    {10, 8, true}, {10, 9, true}, {10, 2, false}, {10, 3, true},
};

GameApp& game() {
    return *GameApp::instance();
}

float groundOfPlace() {
    return game().configs().bambooForest().map_ground_height.value();
}

}  // namespace

int BambooForestMap::layerOfArenaCode(int code) {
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
        case 90:
            return 9;
        case 1000:
            return kBossLayer;
        default:
            return kTransitLayer;
    }
}

int BambooForestMap::transitOfArenaCode(int code) {
    return layerOfArenaCode(code) == kTransitLayer ? 1 : 0;
}

BambooForestMap::BambooForestMap(int levelNumber, int arenaCode)
    : Map(levelNumber, groundOfPlace()) {
    arenaCode_ = arenaCode;
    chooseStartArena();
    drifters_ = std::make_unique<SceneryTile[]>(kDrifters);
    middleTiles_ = std::make_unique<SceneryTile[]>(kMiddleTiles);
    for (int i = 0; i < kDrifters; ++i)
        drifters_[i].x = drifters_[i].y = 0;
    for (int i = 0; i < kMiddleTiles; ++i)
        middleTiles_[i].x = middleTiles_[i].y = 0;
    setColors(game().configs().bambooForest());
    reloadLayers();
    buildArenas();
    startArena(currentArena_);
    if (heroManager_)
        heroManager_->spawnHero({currentArenaLeft() - kHeroStart, groundHeight_});
    loadArenaWaves(arenas_[currentArena_].entryIndex);
    onArenaStart(currentArena_);
    game().profile().resumeCheckpoint_ = false;
}

BambooForestMap::~BambooForestMap() {
    drifters_.reset();
    middleTiles_.reset();
}

int BambooForestMap::countedEntries() const {
    GameApp& g = game();
    const Profile& p = g.profile();
    const int slot = g.modeSlot();
    int n = slot >= 0 && slot < GameApp::kModeSlots ? g.arenaTables_[slot].entryCount : 0;
    if (!p.powerActive_[kThirdPower])
        n = p.powerUnlockLevel_ - 1;
    const int inTable =
        slot >= 0 && slot < GameApp::kModeSlots ? g.arenaTables_[slot].entryCount : 0;
    return std::max(0, std::min({n, inTable, ArenaTable::kEntries}));
}

void BambooForestMap::chooseStartArena() {
    GameApp& g = game();
    Profile& p = g.profile();
    currentArena_ = 0;
    if (p.gameMode_ == kModeQuest) {
        if (levelNumber_ == p.powerUnlockLevel_ && !p.powerActive_[kThirdPower])
            p.powerActive_[kThirdPower] = true;
        const int slot = g.modeSlot();
        if (slot < 0 || slot >= GameApp::kModeSlots)
            return;
        const ArenaTable& table = g.arenaTables_[slot];
        const int n = countedEntries();
        int first = -1;
        for (int i = 0; i < n; ++i) {
            if (table.entries[i].group != kPlace)
                continue;
            if (first < 0)
                first = i;
            if (i == levelNumber_)
                break;
            ++currentArena_;
        }
        if (first >= 0)
            levelNumber_ = first;
    } else if (p.gameMode_ != kModeWaves) {
        levelNumber_ = 0;
    }
}

// ---- Layers ----

void BambooForestMap::buildLayers() {
    allocateLayers(kLayers);
    for (int i = 0; i < kLayers; ++i) {
        const LayerSource& s = kLayerSources[i];
        setLayer(s.animated, i, getComposition(res::Id(s.folder, s.res)));
    }
    for (int i = kFirstDrifter; i < kFirstDrifter + kDrifters; ++i)
        layers_[i].pickChance = 100;
    for (int i = 0; i < kDrifters; ++i)
        drifters_[i] = SceneryTile{-1, 0, 0, 0};
    for (int i = 0; i < kDrifters; ++i)
        advanceDrifters();
    const float w = layers_[kMiddleTile].width;
    for (int i = 0; i < kMiddleTiles; ++i)
        middleTiles_[i] = SceneryTile{-1, kMiddleTiles * w, 0, 0};
    for (int i = 0; i < kMiddleTiles; ++i)
        advanceMiddleTiles();
}

void BambooForestMap::advanceDrifters() {
    drifters_[0] = drifters_[1];
    drifters_[1] = drifters_[2];
    int picture = -1;
    for (int attempt = 0; attempt < 2 && picture < 0; ++attempt) {
        const int a = static_cast<int>(gameRandom() % kDrifters);
        if (gameRandom() % 100 < layers_[kFirstDrifter + a].pickChance)
            picture = a;
    }
    SceneryTile& tile = drifters_[2];
    const SceneryTile& before = drifters_[1];
    tile.picture = picture;
    tile.x = before.x - before.width + static_cast<float>(150 - gameRandom() % 151);
    tile.y = static_cast<float>(110 + gameRandom() % 121);
    tile.width = picture >= 0 ? layers_[kFirstDrifter + picture].width
                              : static_cast<float>(100 + gameRandom() % 101);
}

void BambooForestMap::advanceMiddleTiles() {
    for (int k = 0; k + 1 < kMiddleTiles; ++k)
        middleTiles_[k] = middleTiles_[k + 1];
    const SceneryTile& before = middleTiles_[kMiddleTiles - 2];
    middleTiles_[kMiddleTiles - 1] =
        SceneryTile{0, before.x - before.width, before.y, layers_[kMiddleTile].width};
}

void BambooForestMap::updatePlace(float dt) {
    for (int i = 0; i < kDrifters; ++i)
        drifters_[i].x += kDrift * dt;
    if (drifters_[0].x > screenWidth_)
        advanceDrifters();
    SceneryTile& first = middleTiles_[0];
    first.x += kCreep * dt;
    for (int k = 1; k < kMiddleTiles; ++k)
        middleTiles_[k].x = first.x - static_cast<float>(k) * first.width;
    const float end = arenas_ && arenaCount_ > 0 ? arenas_[arenaCount_ - 1].right : 0;
    if (middleTiles_[0].x > end)
        advanceMiddleTiles();
}

void BambooForestMap::drawLayerGroup(int group, const Vec2<float>& offset, const Rect<float>&,
                                     const Transform& t) {
    if (!layers_ || layerCount_ < kLayers)
        return;
    switch (group) {
        case 0:
            drawLayer(kBackdrop, {0, 0}, t);
            for (int i = 0; i < kDrifters; ++i) {
                const SceneryTile& d = drifters_[i];
                if (d.picture != -1 && d.x < screenWidth_ && d.x + d.width >= 0)
                    drawLayer(kFirstDrifter + d.picture, {d.x, d.y}, t);
            }
            drawLayer(kSecondBackdrop, {0, 0}, t);
            for (int i = 0; i < arenaCount_; ++i)
                drawLayer(arenas_[i].layerIndex, {offset.x + arenas_[i].left, offset.y}, t);
            break;
        case 1:
            for (int i = 0; i < kMiddleTiles; ++i) {
                const SceneryTile& m = middleTiles_[i];
                const Vec2<float> at(offset.x + m.x, offset.y + m.y);
                if (m.picture != -1 && at.x < screenWidth_ && at.x + m.width >= 0)
                    drawLayer(kMiddleTile + m.picture, at, t);
            }
            break;
        case 2: {
            const float w = layers_[kFrontTile].width;
            for (int k = 0; k < kFrontTiles; ++k) {
                const Vec2<float> at(kFrontFactor * offset.x + static_cast<float>(k) * w,
                                     kFrontFactor * offset.y);
                if (at.x < screenWidth_ && at.x + w >= 0)
                    drawLayer(kFrontTile, at, t);
            }
            break;
        }
        default:
            break;
    }
}

// ---- Arenas ----

void BambooForestMap::buildArenas() {
    GameApp& g = game();
    const Profile& p = g.profile();
    freeArenas();
    if (p.gameMode_ == kModeChallenge || p.gameMode_ == kModeTwoPlayerLevel) {
        int code = 0;
        if (p.gameMode_ == kModeChallenge && p.challengeIndex_ >= 0 &&
            p.challengeIndex_ < GameApp::kChallenges)
            code = g.challenges_[p.challengeIndex_].arena;
        arenas_ = std::make_unique<ArenaRecord[]>(1);
        arenaCount_ = 1;
        arenas_[0].layerIndex =
            p.gameMode_ == kModeChallenge ? layerOfArenaCode(code) : kTransitLayer;
        arenas_[0].transitFlag = p.gameMode_ == kModeChallenge ? transitOfArenaCode(code) : 1;
        arenas_[0].entryIndex = 0;
    } else {
        const int slot = g.modeSlot();
        const int n = countedEntries();
        const ArenaEntry* entries =
            slot >= 0 && slot < GameApp::kModeSlots ? g.arenaTables_[slot].entries : nullptr;
        int count = 0;
        for (int i = 0; i < n; ++i)
            if (entries[i].group == kPlace)
                ++count;
        if (count == 0) {
            LogMessage(LOG_ERROR) << "The bamboo forest has no arena among the " << n
                                  << " entries of table " << slot << "; playing one transit arena";
            arenas_ = std::make_unique<ArenaRecord[]>(1);
            arenaCount_ = 1;
            arenas_[0].layerIndex = kTransitLayer;
            arenas_[0].transitFlag = 1;
            arenas_[0].entryIndex = levelNumber_;
        } else {
            arenas_ = std::make_unique<ArenaRecord[]>(static_cast<size_t>(count));
            arenaCount_ = count;
            int a = 0;
            for (int i = 0; i < n; ++i) {
                if (entries[i].group != kPlace)
                    continue;
                arenas_[a].layerIndex = layerOfArenaCode(entries[i].arena);
                arenas_[a].transitFlag = transitOfArenaCode(entries[i].arena);
                arenas_[a].entryIndex = i;
                ++a;
            }
        }
    }
    float left = 0;
    for (int i = 0; i < arenaCount_; ++i) {
        arenas_[i].left = left;
        const int layer = arenas_[i].layerIndex;
        left += layers_ && layer >= 0 && layer < layerCount_ ? layers_[layer].width : 0;
        arenas_[i].right = left;
    }
    // A start arena past the list (a retry beyond the arenas counted) plays the last one.
    currentArena_ = arenaIndex(currentArena_);
    scrollLeftLimit_ = arenas_[currentArena_].left;
    scrollRightLimit_ = arenas_[currentArena_].right;
}

void BambooForestMap::postNextLevel(int level, bool direct) {
    postedLevel_ = level;
    postedDirect_ = direct;
    if (direct)
        game().postStartLevel(level);
    else
        startNextLevel(level);
}

void BambooForestMap::goToNextArena() {
    GameApp& g = game();
    const Profile& p = g.profile();
    arenaFinished_ = false;
    if (postedLevel_ >= 0) {
        // The level is left already; post it again until the App takes it.
        postNextLevel(postedLevel_, postedDirect_);
        return;
    }
    if (currentArena_ < arenaCount_)
        ++currentArena_;
    if (p.gameMode_ == kModeWaves) {
        // Every arena ends a waves level.
        postNextLevel(levelNumber_ + 1, false);
        return;
    }
    if (currentArena_ < arenaCount_) {
        enterCurrentArena();
        return;
    }
    const int n = levelNumber_ + currentArena_;
    if (p.gameMode_ == kModeQuest && n <= p.powerUnlockLevel_)
        postNextLevel(2, true);
    else
        postNextLevel(n, false);
}

void BambooForestMap::onArenaStart(int arena) {
    GameApp& g = game();
    const Profile& p = g.profile();
    if (p.gameMode_ == kModeQuest) {
        if (arena == 0)
            g.postStoryEvent(-10000, 0);
        if (arena == 5 || arena == 6)
            g.postChapterPicture(1);
        if (arenas_ && arenaCount_ > 0 && arenas_[arenaIndex(arena)].layerIndex == kBossLayer &&
            !p.resumeCheckpoint_) {
            stopHeroLoopSounds();
            g.postCutscene(86, 3, -1, -1, -1);
        }
    }
    const int boss = actorManager_ ? actorManager_->bossTypeCode() : -1;
    g.themePlayer().setTheme(res::Id(111, boss < 0 ? 0 : 1));
}

}  // namespace vosk

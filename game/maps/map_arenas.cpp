// The arenas of a map and the wave script read from the mode's tables.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log_message.h"
#include "engine/core/polygon.h"
#include "engine/render/color_quad_drawable.h"
#include "engine/scene/node.h"
#include "game/app/game_over_tips.h"
#include "game/app/game_random.h"
#include "game/app/game_tables.h"
#include "game/app/profile.h"
#include "game/app/world_context.h"
#include "game/enemies/actor_pool.h"
#include "game/hero/hero_manager.h"
#include "game/maps/map.h"

namespace vosk {

namespace {

// Upper bound for counts read from the tables; see tableCount.
constexpr int kMaxCount = 100;
constexpr int kFirstTip = game_over_tips::kFirstGeneral;
constexpr int kTipCount = game_over_tips::kGeneralCount;
// A tip prepareNextArena leaves in place instead of drawing a new general one.
constexpr int kKeptTip = game_over_tips::kGuardedFront;

// A count read from a table: clamped to 0..100 before truncation, NaN as 0.
int tableCount(float value) {
    // The negated test also catches NaN and negatives, which become 0; 2.7 truncates to 2 and 250
    // clamps to 100.
    if (!(value > 0))
        return 0;
    return static_cast<int>(std::min(value, static_cast<float>(kMaxCount)));
}

// The node's transform from the layer root down, position, rotation and scale at each level.
Transform composedTransform(const Node& node) {
    // Collected from the node up to the root, then applied root first, so each node's position is
    // mapped by every ancestor's rotation and scale.
    std::vector<const Node*> chain;
    for (const Node* n = &node; n; n = n->parent())
        chain.push_back(n);
    Transform m;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Node& n = **it;
        // The node's position goes through the parent's linear part before this node's own
        // rotation and scale are folded in.
        m.tx += m.a * n.x + m.b * n.y;
        m.ty += m.c * n.x + m.d * n.y;
        float sn = 0, cs = 1;
        if (n.rotation != 0) {
            // Rotation is in degrees and the factor converts it to radians; zero skips the
            // trigonometry.
            const auto r = static_cast<float>(n.rotation * 0.017453292);
            sn = std::sin(r);
            cs = std::cos(r);
        }
        const float a = m.a * cs - m.b * sn, b = m.a * sn + m.b * cs;
        const float c = m.c * cs - m.d * sn, d = m.c * sn + m.d * cs;
        // Scale X multiplies the first column (a, c) and scale Y the second (b, d).
        m.a = a * n.scaleX;
        m.b = b * n.scaleY;
        m.c = c * n.scaleX;
        m.d = d * n.scaleY;
    }
    return m;
}

}  // namespace

// Row layout: row[0] is the key loadArenaWaves matches, row[1] the duration, then five floats per
// group: start count, interval, count per interval, start time, end time. A NaN duration becomes
// -1, which updateWaves treats as moving on at once. Groups are clamped to 0..kRowGroups;
// kRowGroupCodes gives the type code each group fills, and other codes' entries keep their values.
void waveFromRow(const float* row, int groups, WaveRecord& wave) {
    wave.duration = std::isnan(row[1]) ? -1.0f : row[1];
    groups = std::max(0, std::min(groups, kRowGroups));
    for (int g = 0; g < groups; ++g) {
        const float* v = row + 2 + g * 5;
        WaveEntry& e = wave.entries[kRowGroupCodes[g]];
        e.startCount = tableCount(v[0]);
        e.interval = v[1];
        e.countPerInterval = tableCount(v[2]);
        e.startTime = v[3];
        e.endTime = v[4];
    }
}

// An index past the end, as after goToNextArena leaves the last arena, reads the last arena. With
// no arenas it returns 0, so callers check arenas_ first.
int Map::arenaIndex(int arena) const {
    if (arenaCount_ <= 0)
        return 0;
    return std::max(0, std::min(arena, arenaCount_ - 1));
}

// ---- Arenas ----

int Map::layerOfArenaCode(int code, const ArenaSource& source) {
    // First match wins; an unlisted code falls back to the transit layer.
    for (size_t i = 0; i < source.codeCount; ++i)
        if (source.codes[i].code == code)
            return source.codes[i].layer;
    return source.transitLayer;
}

int Map::transitOfArenaCode(int code, const ArenaSource& source) {
    // A place may show a listed code on its transit layer (the sakura's code 1): only a code
    // missing from the table is a transit arena.
    for (size_t i = 0; i < source.codeCount; ++i)
        if (source.codes[i].code == code)
            return 0;
    return 1;
}

// The smallest of limit, the table's entryCount and the array size, never below 0; a slot out of
// range counts no entries.
int Map::countedEntries(int limit) const {
    const int slot = context_->modeSlot();
    if (slot < 0 || slot >= GameTables::kModeSlots)
        return 0;
    return std::max(0, std::min({limit, context_->tables().arenaTables[slot].entryCount,
                                 ArenaTable::kEntries}));
}

// Walks this group's entries in order, counting the arenas before the entry whose index equals
// levelNumber_, then sets levelNumber_ to the group's first entry index. With the group at entries
// 3, 5 and 7 and levelNumber_ 5: currentArena_ 1, levelNumber_ 3.
void Map::findQuestArena(int group, int counted) {
    const int slot = context_->modeSlot();
    currentArena_ = 0;
    if (slot < 0 || slot >= GameTables::kModeSlots)
        return;
    const ArenaTable& table = context_->tables().arenaTables[slot];
    const int n = std::max(0, std::min({counted, table.entryCount, ArenaTable::kEntries}));
    int first = -1;
    bool found = false;
    for (int i = 0; i < n; ++i) {
        if (table.entries[i].group != group)
            continue;
        if (first < 0)
            first = i;
        if (i == levelNumber_) {
            found = true;
            break;
        }
        ++currentArena_;
    }
    // A level past the place's entries (a retry beyond those counted) plays its last arena.
    if (!found)
        currentArena_ = std::max(0, currentArena_ - 1);
    if (first >= 0)
        levelNumber_ = first;
}

// Two-player builds stop after recording the place and code, with no entry achievement and no
// start arena; a negative group also keeps the current arena and level.
void Map::enterPlace(PlaceId id, int arenaCode, const MapBuild& build, int group) {
    setPlace(id);
    arenaCode_ = arenaCode;
    if (build.twoPlayer())
        return;
    Profile& p = context_->profile();
    if (p.play.gameMode == GameMode::Quest && place().completesOnEntry)
        p.achievements.*place().completesOnEntry = 1;
    if (group >= 0)
        chooseStartArena(group, countedEntries(ArenaTable::kEntries));
}

// startArena reads the arena record and its layer's children, so it runs after the layers and
// arenas are built.
void Map::startPlace(const MapBuild& build, StartEnd end) {
    reloadLayers();
    buildArenas();
    startArena(currentArena_);
    spawnStartHeroes();
    // Waves load before onArenaStart except for ArenaStartThenWaves on a build that is not
    // two-player, where onArenaStart runs first. PlaceOwn stops after the waves, skipping
    // onArenaStart and the resume flag reset.
    const bool wavesFirst = end != StartEnd::ArenaStartThenWaves || build.twoPlayer();
    if (wavesFirst)
        loadStartWaves();
    if (end == StartEnd::PlaceOwn)
        return;
    // A two-player build passes the level number where others pass the arena index, and returns
    // before the resume flag is cleared.
    onArenaStart(build.twoPlayer() ? levelNumber_ : currentArena_);
    if (build.twoPlayer())
        return;
    if (!wavesFirst)
        loadStartWaves();
    context_->profile().story.resumeCheckpoint = false;
}

// Quest finds the arena from the level, Waves keeps its level number, and every other mode
// restarts at level 0, arena 0.
void Map::chooseStartArena(int group, int counted) {
    const GameMode mode = context_->profile().play.gameMode;
    currentArena_ = 0;
    if (mode == GameMode::Quest)
        findQuestArena(group, counted);
    else if (mode != GameMode::Waves)
        levelNumber_ = 0;
}

// Frees the old list and builds one of three: a match side gets one arena from arenaCode_;
// challenge and two-player levels get one arena (the challenge's code, or a transit arena);
// otherwise one arena per counted entry of the place's group, in table order.
void Map::buildArenaList(const ArenaSource& source, int counted) {
    const GameTables& tables = context_->tables();
    const GameMode mode = context_->profile().play.gameMode;
    freeArenas();
    if (side_ != MapBuild::Side::Single && mode != GameMode::TwoPlayerLevel) {
        // A match plays one arena: the one of the code the level built it with (the first
        // entry's), whatever place its table's entries name.
        arenas_ = std::make_unique<ArenaRecord[]>(1);
        arenaCount_ = 1;
        arenas_[0].layerIndex = layerOfArenaCode(arenaCode_, source);
        arenas_[0].transitFlag = transitOfArenaCode(arenaCode_, source);
        arenas_[0].entryIndex = levelNumber_;
    } else if (mode == GameMode::Challenge || mode == GameMode::TwoPlayerLevel) {
        int code = 0;
        const int c = context_->profile().play.challengeIndex;
        if (mode == GameMode::Challenge && c >= 0 && c < GameTables::kChallenges)
            code = tables.challenges[c].arena;
        arenas_ = std::make_unique<ArenaRecord[]>(1);
        arenaCount_ = 1;
        const bool challenge = mode == GameMode::Challenge;
        // A two-player level always plays the transit layer as a transit arena.
        arenas_[0].layerIndex = challenge ? layerOfArenaCode(code, source) : source.transitLayer;
        arenas_[0].transitFlag = challenge ? transitOfArenaCode(code, source) : 1;
        arenas_[0].entryIndex = 0;
    } else {
        const int slot = context_->modeSlot();
        const bool known = slot >= 0 && slot < GameTables::kModeSlots;
        const ArenaEntry* entries = known ? tables.arenaTables[slot].entries : nullptr;
        const int n = known ? std::max(0, std::min({counted, tables.arenaTables[slot].entryCount,
                                                    ArenaTable::kEntries}))
                            : 0;
        int count = 0;
        for (int i = 0; i < n; ++i)
            if (entries[i].group == source.group)
                ++count;
        // With no entry for the group, one transit arena keeps a list to index.
        if (count == 0) {
            LogMessage(LOG_ERROR) << source.place << " has no arena among the " << n
                                  << " entries of table " << slot << "; playing one transit arena";
            arenas_ = std::make_unique<ArenaRecord[]>(1);
            arenaCount_ = 1;
            arenas_[0].layerIndex = source.transitLayer;
            arenas_[0].transitFlag = 1;
            arenas_[0].entryIndex = levelNumber_;
        } else {
            arenas_ = std::make_unique<ArenaRecord[]>(static_cast<size_t>(count));
            arenaCount_ = count;
            int a = 0;
            for (int i = 0; i < n; ++i) {
                if (entries[i].group != source.group)
                    continue;
                arenas_[a].layerIndex = layerOfArenaCode(entries[i].arena, source);
                arenas_[a].transitFlag = transitOfArenaCode(entries[i].arena, source);
                arenas_[a].entryIndex = i;
                ++a;
            }
        }
    }
    // Arenas are laid side by side, each starting where the previous ends: widths 480 and 640 give
    // 0..480 and 480..1120. A missing layer adds no width.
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

void Map::startArena(int arena) {
    // Places with lessons skip both the quest story note and the save.
    if (!place().lessons) {
        if (context_->profile().play.gameMode == GameMode::Quest)
            noteStoryLevel(levelNumber_ + arena);
        context_->post(WorldEvent::saveProgress());
    }
    // The spawn table is reset and reallocated before any early return, so an arena without a
    // layer or quads ends with no spawn areas and pickSpawnPoint answers the origin.
    spawnCount_ = 0;
    startedArena_ = arena;
    spawnCapacity_ = kSpawnCapacity;
    spawnAreas_ = std::make_unique<SpawnArea[]>(kSpawnCapacity);
    if (!arenas_ || arenaCount_ <= 0)
        return;
    const ArenaRecord& record = arenas_[arenaIndex(arena)];
    if (record.layerIndex < 0 || record.layerIndex >= layerCount_ || !layers_)
        return;
    const LayerRecord& layer = layers_[record.layerIndex];
    if (!layer.node)
        return;
    float total = 0;
    // Only indexed color quads among the layer's direct children become spawn areas, up to
    // kSpawnCapacity. Each is the bounding box of the quad's transformed outline, moved by the
    // layer's half size and the arena's left edge into map coordinates.
    for (const Node& child : layer.node->children()) {
        if (spawnCount_ >= spawnCapacity_)
            break;
        if (!child.drawable || child.drawable->typeId() != ColorQuadDrawable::classTypeId)
            continue;
        const auto& quad = static_cast<const ColorQuadDrawable&>(*child.drawable);
        if (!quad.indexed())
            continue;
        const Rect<float> box = quad.outline(composedTransform(child)).boundingRect();
        spawnAreas_[spawnCount_++] =
            SpawnArea{box.origin.x + layer.halfWidth + record.left, box.origin.y + layer.halfHeight,
                      box.size.x, box.size.y, 0};
        total += box.size.x;
    }
    // share is the running fraction of total width: widths 100 and 300 give 0.25 and 1.0, so wider
    // areas are picked more often. With zero total width every share is 0.
    float sum = 0;
    for (int i = 0; i < spawnCount_; ++i) {
        sum += spawnAreas_[i].width;
        spawnAreas_[i].share = total > 0 ? sum / total : 0;
    }
}

Vec2<float> Map::pickSpawnPoint() {
    // Both draws are taken before the empty check, so each call advances the generator twice
    // either way.
    const long a = context().random().next();
    const long b = context().random().next();
    // u runs 0..0.99 in steps of 0.01 and the first area whose share reaches it is chosen: with
    // shares 0.25 and 1.0, a draw of 37 picks the second. b % 101 places x from the left edge to
    // the right edge inclusive, at the area's y.
    const float u = static_cast<float>(a % 100) * 0.01f;
    if (spawnCount_ <= 0 || !spawnAreas_)
        return {0, 0};
    for (int i = 0; i < spawnCount_; ++i) {
        const SpawnArea& area = spawnAreas_[i];
        if (u <= area.share)
            return {area.x + static_cast<float>(b % 101) * 0.01f * area.width, area.y};
    }
    // Reached when no share reaches u, as when every share is 0.
    return {0, 0};
}

// These queries clamp the index, so a current or started arena past the list reads the last one;
// with no arenas they answer 0 or false.
float Map::startedArenaLeft() {
    return arenas_ && arenaCount_ > 0 ? arenas_[arenaIndex(startedArena_)].left : 0;
}

float Map::startedArenaRight() {
    return arenas_ && arenaCount_ > 0 ? arenas_[arenaIndex(startedArena_)].right : 0;
}

float Map::currentArenaLeft() {
    return arenas_ && arenaCount_ > 0 ? arenas_[arenaIndex(currentArena_)].left : 0;
}

float Map::currentArenaRight() {
    return arenas_ && arenaCount_ > 0 ? arenas_[arenaIndex(currentArena_)].right : 0;
}

bool Map::isCurrentArenaFlagged() {
    return arenas_ && arenaCount_ > 0 && arenas_[arenaIndex(currentArena_)].transitFlag == 1;
}

// ---- Loading waves ----

void Map::loadArenaWaves(int entryIndex) {
    // Challenge and two-player levels read their own tables. Otherwise the entry's number is the
    // key, and every row with that key in column 0 becomes a wave, in row order, up to
    // waveCapacity_.
    const GameMode mode = context_->profile().play.gameMode;
    if (mode == GameMode::Challenge) {
        loadChallengeWaves(entryIndex);
        return;
    }
    if (mode == GameMode::TwoPlayerLevel) {
        loadSharedLevelWaves(entryIndex);
        return;
    }
    if (!waves_)
        return;
    const int slot = context_->modeSlot();
    if (slot < 0 || slot >= GameTables::kModeSlots)
        return;
    const ArenaTable& table = context_->tables().arenaTables[slot];
    if (entryIndex < 0 || entryIndex >= std::min(table.entryCount, ArenaTable::kEntries)) {
        LogMessage(LOG_WARNING) << "Arena entry " << entryIndex << " is outside the "
                                << table.entryCount << " entries of table " << slot
                                << "; no waves loaded";
        return;
    }
    const int key = table.entries[entryIndex].number;
    // A key of 0 or less leaves the current waves as they are; an empty row table clears them.
    if (key <= 0)
        return;
    const int rows = std::max(0, std::min(table.rowCount, ArenaTable::kRows));
    if (rows == 0) {
        waveCount_ = 0;
        return;
    }
    // The loop flag lets startWave restart at the first looping wave after the last; these modes
    // end instead and any other mode loops.
    const uint8_t loop = mode == GameMode::Quest || mode == GameMode::Tower ||
                                 mode == GameMode::Waves || mode == GameMode::Challenge
                             ? 0
                             : 1;
    int n = 0;
    for (int r = 0; r < rows && n < waveCapacity_; ++r) {
        const float* row = table.rows[r];
        if (row[0] != static_cast<float>(key))
            continue;
        WaveRecord& wave = waves_[n];
        waveFromRow(row, kRowGroups, wave);
        wave.loop = loop;
        wave.orbFactor = row[kRowOrbFactor];
        ++n;
    }
    waveCount_ = n;
    if (n > 0)
        startWave(0);
}

// The entry index is unused: the profile's challenge index selects the rows, capped by the table
// size and waveCapacity_, and challenge waves never loop.
void Map::loadChallengeWaves(int) {
    if (!waves_)
        return;
    const GameTables& tables = context_->tables();
    const int c = context_->profile().play.challengeIndex;
    const int rows = c >= 0 && c < GameTables::kChallenges ? tables.challengeWaveRowCounts[c] : 0;
    if (rows <= 0) {
        waveCount_ = 0;
        return;
    }
    const int n = std::min({rows, GameTables::kChallengeWaveRows, waveCapacity_});
    for (int i = 0; i < n; ++i) {
        WaveRecord& wave = waves_[i];
        waveFromRow(tables.challengeWaveRows[c][i], kChallengeRowGroups, wave);
        wave.loop = 0;
    }
    waveCount_ = n;
    startWave(0);
}

// ---- Running the script ----

void Map::spawnOfType(int type, bool entering, bool samuraiHero) {
    EnemySpawner* actors = actorManager_.get();
    if (!actors)
        return;
    // A point is drawn before the type is looked at, so codes without a case still take two draws
    // and spawn nothing. Code 32 with samuraiHero spawns the hero manager's samurai instead of an
    // enemy.
    const Vec2<float> p = pickSpawnPoint();
    switch (type) {
        case 2:
            actors->spawnGorilla(p);
            break;
        case 4:
            actors->spawnSkipper(p, entering);
            break;
        case 6:
            actors->spawnBrute(p, entering);
            break;
        case 8:
            actors->spawnBoatswain(p, entering);
            break;
        case 10:
            actors->spawnCaptain(p, entering);
            break;
        case 12:
            actors->spawnChief(p, entering);
            break;
        case 14:
            actors->spawnSwordsman(p, entering);
            break;
        case 16:
            actors->spawnBurningStick(p);
            break;
        case 18:
            actors->spawnGunslinger(p);
            break;
        case 22:
            actors->spawnPhantom(p);
            break;
        case 24:
            actors->spawnLittleMonkey(p);
            break;
        case 26:
            actors->spawnHangman(p);
            break;
        case 32:
            if (samuraiHero) {
                if (heroManager_)
                    heroManager_->spawnSamuraiHero(p);
            } else {
                actors->spawnSamurai(p);
            }
            break;
        default:
            break;
    }
}

void Map::startWave(int w) {
    // The guest's enemies are the host's: its place spawns none, also while being built (when
    // the guest class's own empty operation is not yet the one called).
    if (side_ == MapBuild::Side::Guest)
        return;
    // Index and clock are stored before the range checks, so an index past the script stays set
    // and updateWaves reads it as the script being done.
    currentWave_ = w;
    waveTime_ = 0;
    if (w < 0 || !waves_)
        return;
    // Past the last wave: if the last wave loops, play restarts at the first looping wave (waves
    // 0..2 with 1 and 2 looping restart at 1); otherwise nothing starts.
    if (w >= waveCount_) {
        const int last = std::min(waveCount_, waveCapacity_) - 1;
        if (last >= 0 && waves_[last].loop) {
            for (int i = 0; i <= last; ++i)
                if (waves_[i].loop) {
                    startWave(i);
                    return;
                }
        }
        return;
    }
    if (w >= waveCapacity_)
        return;
    WaveRecord& wave = waves_[w];
    // Each type's start count spawns at once; wave 0 places its enemies (entering false), later
    // waves have them enter.
    for (int t = 0; t < WaveRecord::kTypeCodes; ++t) {
        WaveEntry& e = wave.entries[t];
        e.timer = 0;
        for (int i = 0; i < e.startCount; ++i)
            spawnOfType(t, w != 0, false);
    }
}

// Called each frame. Once the index is past the script, onWavesFinished runs on every frame with
// no enemy left that is not cut apart, so that method guards its once-per-arena steps itself.
void Map::updateWaves(float dt) {
    if (side_ == MapBuild::Side::Guest)
        return;
    if (!waves_)
        return;
    if (currentWave_ < 0 || currentWave_ >= waveCount_ || currentWave_ >= waveCapacity_) {
        if (!actorManager_ || actorManager_->countNotCutApart() == 0)
            onWavesFinished();
        return;
    }
    const float duration = waves_[currentWave_].duration;
    // A negative duration moves on at once and a positive one once waveTime_ passes it. Zero waits
    // for the field to be clear, but not on the wave's first frame, while waveTime_ is still 0.
    if (duration < 0 || (duration > 0 && duration < waveTime_)) {
        startWave(currentWave_ + 1);
        return;
    }
    if (duration == 0 && waveTime_ > 0 &&
        (!actorManager_ || actorManager_->countNotCutApart() == 0)) {
        startWave(currentWave_ + 1);
        // startWave may leave the index past the script; waves_ must not be read then.
        if (currentWave_ < 0 || currentWave_ >= waveCount_ || currentWave_ >= waveCapacity_)
            return;
    }
    waveTime_ += dt;
    WaveRecord& wave = waves_[currentWave_];
    for (int t = 0; t < WaveRecord::kTypeCodes; ++t) {
        WaveEntry& e = wave.entries[t];
        // The timer runs even outside the start/end window (0 means unbounded), and a type spawns
        // when the timer strictly exceeds its interval: with interval 2 and dt 0.5 the timer
        // reaches 2.0 without spawning, spawns at 2.5, then restarts from 0.
        e.timer += dt;
        if (e.endTime > 0 && waveTime_ > e.endTime)
            continue;
        if (e.startTime > 0 && waveTime_ < e.startTime)
            continue;
        if (!(e.interval > 0 && e.interval < e.timer))
            continue;
        e.timer = 0;
        for (int i = 0; i < e.countPerInterval; ++i)
            spawnOfType(t, true, true);
    }
}

// ---- Arena flow ----

void Map::onWavesFinished() {
    Profile& p = context_->profile();
    const GameMode mode = p.play.gameMode;
    HeroManager* heroes = heroManager_.get();
    // Challenge and two-player levels only finish the arena.
    if (mode == GameMode::Challenge || mode == GameMode::TwoPlayerLevel) {
        if (heroes)
            heroes->finishArena();
        return;
    }
    // last is read before the tower wrap changes the index, and lastNow after it.
    const bool last = currentArena_ >= arenaCount_ - 1;
    const bool available = heroes && !heroes->isHeroUnavailable();
    if (mode == GameMode::Tower && arenas_ && arenaCount_ > 0) {
        if (last) {
            // The first arena ends where the last one did: with the test's arenas d = 2400 - 480 =
            // 1920 and arena 0 becomes 1920..2400.
            const float d = arenas_[arenaCount_ - 1].right - arenas_[0].right;
            for (int i = 0; i < arenaCount_; ++i) {
                arenas_[i].left += d;
                arenas_[i].right += d;
            }
            currentArena_ = 0;
        }
        // heroDown is cleared here, so the floor's results and levelComplete post once; a quarter
        // of the play xp goes to endCombo.
        if (available && p.tower.heroDown) {
            p.tower.heroDown = false;
            p.tower.healthRatio = heroes->healthRatio();
            heroes->endCombo(static_cast<float>(p.play.xp) * 0.25f);
            p.tower.healthAfter = heroes->healthRatio();
            p.tower.staminaRatio = heroes->staminaRatio();
            context_->post(WorldEvent::levelComplete());
        }
    }
    const bool lastNow = currentArena_ >= arenaCount_ - 1;
    if (arenas_ && arenaCount_ > 0) {
        const int cur = arenaIndex(currentArena_);
        scrollLeftLimit_ = arenas_[cur].left;
        // The right limit reaches two arenas ahead when they exist, else one, else the current
        // one: arena 0 of 4 opens to arena 2's right edge.
        const int right = cur + 2 < arenaCount_ ? cur + 2 : (cur + 1 < arenaCount_ ? cur + 1 : cur);
        scrollRightLimit_ = arenas_[right].right;
    }
    const int chapter = place().chapter;
    // Quest on the last arena of a place with a chapter. With the hero available the summary posts
    // when levelNumber_ + currentArena_ exceeds the unlock level (4 + 3 = 7 > 5); this step sits
    // outside the arenaFinished_ check.
    const bool chapterEnd = lastNow && mode == GameMode::Quest && chapter != 0;
    if (chapterEnd) {
        if (available) {
            if (levelNumber_ + currentArena_ > p.powers.unlockLevel)
                context_->post(WorldEvent::chapterSummary(chapter));
        } else {
            // With the hero away the checkpoint gets no health and full power and the map moves
            // straight on; goToNextArena clears arenaFinished_, so the once-per-arena steps below
            // still run.
            p.story.checkpointHealth = 0;
            p.story.checkpointPowerLevel = 100;
            goToNextArena();
        }
    }
    // Once per arena: the checkpoint takes the hero's health and power charge, the banner starts
    // unless the current arena is a transit one, and progress is committed and saved.
    if (mode == GameMode::Quest && !arenaFinished_) {
        p.story.checkpointHealth = heroes ? heroes->healthRatio() : 0;
        p.story.checkpointPowerLevel = p.powerChargeFraction(0, 0);
        if (!isCurrentArenaFlagged())
            bannerTime_ = bannerDuration_;
        // Rewritten after the capture above so an away hero keeps the 0 / 100 checkpoint.
        if (chapterEnd && !available) {
            p.story.checkpointHealth = 0;
            p.story.checkpointPowerLevel = 100;
        }
        p.commitProgress();
        context_->post(WorldEvent::saveProgress());
    }
    // The next arena is prepared once, while finishArena runs on every call.
    if (!arenaFinished_)
        prepareNextArena();
    if (heroes)
        heroes->finishArena();
    arenaFinished_ = true;
}

// Clears the field and the waves, then starts the next arena's spawn areas and waves only if it
// exists and is not a transit one. currentArena_ is left alone; goToNextArena moves the hero in
// later.
void Map::prepareNextArena() {
    Profile& p = context_->profile();
    if (p.play.gameOverTip != kKeptTip)
        p.play.gameOverTip = kFirstTip + static_cast<int>(context().random().next() % kTipCount);
    if (actorManager_)
        actorManager_->clear();
    resetWaves();
    const int next = currentArena_ + 1;
    if (arenas_ && next < arenaCount_ && arenas_[next].transitFlag != 1) {
        freeSpawnTable();
        startArena(next);
        loadArenaWaves(arenas_[next].entryIndex);
    }
}

// Cleared so the next onWavesFinished runs the once-per-arena steps again.
void Map::goToNextArena() {
    arenaFinished_ = false;
    if (currentArena_ >= arenaCount_) {
        // The level was posted already; post it again until the game takes it.
        startNextLevel(levelNumber_ + arenaCount_);
        return;
    }
    currentArena_ += 1;
    if (currentArena_ >= arenaCount_) {
        startNextLevel(levelNumber_ + currentArena_);
        return;
    }
    enterCurrentArena();
}

void Map::enterCurrentArena() {
    const ArenaRecord& arena = arenas_[currentArena_];
    // A transit arena opens the scroll range from the previous arena's left to the next one's
    // right, clamped at the ends; with the test's arenas, arena 2 gets 480..2400.
    if (arena.transitFlag == 1) {
        scrollLeftLimit_ = arenas_[std::max(0, currentArena_ - 1)].left;
        scrollRightLimit_ = arenas_[std::min(arenaCount_ - 1, currentArena_ + 1)].right;
    } else {
        scrollLeftLimit_ = arena.left;
        scrollRightLimit_ = arena.right;
    }
    if (heroManager_)
        heroManager_->enterArena(arena.transitFlag);
    onArenaStart(currentArena_);
}

// Challenge and two-player levels post nothing. In quest, a place with a leaving achievement
// grants it, and when completesPastPower is set only once levelNumber_ + currentArena_ exceeds the
// unlock level; every other mode just posts the level.
void Map::startNextLevel(int levelNumber) {
    Profile& p = context_->profile();
    if (p.play.gameMode == GameMode::Challenge || p.play.gameMode == GameMode::TwoPlayerLevel)
        return;
    const Place& here = place();
    if (p.play.gameMode == GameMode::Quest && here.completesOnLeaving &&
        (!here.completesPastPower || levelNumber_ + currentArena_ > p.powers.unlockLevel))
        p.achievements.*here.completesOnLeaving = 1;
    context_->post(WorldEvent::startLevel(levelNumber));
}

}  // namespace vosk

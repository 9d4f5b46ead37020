/*
 * Tests how a place turns table rows into wave records, loads an arena's waves by game mode, steps
 * waves frame by frame, and builds spawn areas from the indexed quads of a layer. MapWavesTest
 * installs hand-built WaveRecords on a FramePlace and starts wave 0. run then calls updateWaves
 * once per frame and records the spawns the place's RecordingPool gained, the current wave and the
 * wave time, and expectFrames compares these. MapTableTest fills the arena and challenge tables
 * that loadArenaWaves reads, and SpawnAreaTest writes a layer into pack 91 so that reloadLayers
 * and startArena find its quads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/scene/key_value.h"
#include "game/app/game_random.h"
#include "game/maps/map_frame_test_support.h"
#include "tests/support/log_capture.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::test {
namespace {

using Spawns = std::vector<std::string>;

// Spawns read as the actor code plus " in" when it enters or " placed" otherwise, so an entering
// code 4 reads "4 in".
std::string spawnText(const RecordingPool::Spawn& s) {
    return std::to_string(s.code) + (s.enter ? " in" : " placed");
}

// The pool's whole spawn history in order; run instead slices off only the spawns a frame added.
Spawns spawnsOf(const RecordingPool& pool) {
    Spawns out;
    for (const auto& s : pool.spawns)
        out.push_back(spawnText(s));
    return out;
}

// The fields are, in order, start count, interval, count per interval, start time and end time, as
// RowsBecomeWaveRecords reads them back; the last field stays 0. The tests use an interval of -1
// for an entry that only has a start crew.
WaveEntry timed(int start, float interval, int count, float from, float until) {
    return WaveEntry{start, interval, count, from, until, 0};
}

class MapWavesTest : public MapTest {
  protected:
    // Installs waves on the place and starts the first.
    void load(FramePlace& place, const std::vector<WaveRecord>& waves) {
        place.runWaves = true;
        place.resetWaves();
        for (size_t i = 0; i < waves.size(); ++i)
            place.waves_[i] = waves[i];
        place.waveCount_ = static_cast<int>(waves.size());
        place.startWave(0);
    }
    // Entries are keyed by actor code, and codes not listed keep the record's defaults.
    static WaveRecord wave(float duration, std::vector<std::pair<int, WaveEntry>> entries = {},
                           uint8_t loop = 0) {
        WaveRecord w;
        w.duration = duration;
        w.loop = loop;
        for (auto& [code, e] : entries)
            w.entries[code] = e;
        return w;
    }
};

// A row holds the duration at index 1, then 13 groups of five floats from index 2 (count,
// interval, count per interval, start, end), one group per code in codes. Index 67 lies just past
// the 13th group and is set only to show that waveFromRow leaves the orb factor alone.
TEST_F(MapWavesTest, RowsBecomeWaveRecords) {
    float row[81] = {};
    row[0] = 7;
    row[1] = 12.5f;
    for (int g = 0; g < 13; ++g) {
        float* v = row + 2 + g * 5;
        // Both counts are truncated: for g 3, 3.9 becomes a start count of 3 and 23.7 a count per
        // interval of 23.
        v[0] = g + 0.9f;  // counts are truncated
        v[1] = 10.0f + g;
        v[2] = 20.7f + g;
        v[3] = 30.0f + g;
        v[4] = 40.0f + g;
    }
    row[67] = 1.5f;
    // Group g fills the entry of codes[g], so group 0 goes to code 4 and group 12 to code 24.
    const int codes[13] = {4, 8, 6, 10, 14, 12, 16, 2, 18, 22, 26, 32, 24};
    for (int groups : {13, 12}) {
        SCOPED_TRACE(groups);
        WaveRecord w;
        waveFromRow(row, groups, w);
        EXPECT_EQ(w.duration, 12.5f);
        for (int g = 0; g < 13; ++g) {
            const WaveEntry& e = w.entries[codes[g]];
            // With 12 groups the 13th group (code 24) is not read, and its entry keeps count 0 and
            // interval -1.
            if (g >= groups) {
                EXPECT_EQ(e.startCount, 0) << "challenge rows have no little-monkey group";
                EXPECT_EQ(e.interval, -1.0f);
                continue;
            }
            EXPECT_EQ(e.startCount, g) << g;
            EXPECT_EQ(e.interval, 10.0f + g);
            EXPECT_EQ(e.countPerInterval, 20 + g);
            EXPECT_EQ(e.startTime, 30.0f + g);
            EXPECT_EQ(e.endTime, 40.0f + g);
        }
        for (int code : {0, 1, 3, 20, 28, 30, 33})
            EXPECT_EQ(w.entries[code].startCount, 0) << code;
        EXPECT_EQ(w.orbFactor, 0.0f) << "the caller sets the orb factor";
    }
}

TEST_F(MapWavesTest, TableCountsAreClampedBeforeConversion) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        int count;
    };
    // Counts are clamped to 0..100 before truncation: NaN and anything negative give 0, +inf, 1e30
    // and 100.9 give 100, and 99.9 gives 99.
    for (const Case& c : {Case{nan, 0}, Case{inf, 100}, Case{-inf, 0}, Case{1e30f, 100},
                          Case{-3, 0}, Case{100.9f, 100}, Case{99.9f, 99}}) {
        SCOPED_TRACE(c.value);
        float row[81] = {};
        // A NaN duration leaves the wave with a negative duration.
        row[1] = nan;
        row[2] = c.value;
        row[4] = c.value;
        WaveRecord w;
        waveFromRow(row, 13, w);
        EXPECT_EQ(w.entries[4].startCount, c.count);
        EXPECT_EQ(w.entries[4].countPerInterval, c.count);
        EXPECT_LT(w.duration, 0) << "a wave without a duration is skipped";
    }
}

class MapTableTest : public MapWavesTest {
  protected:
    // Each table has three entries and four rows. Rows 0 to 2 carry 5 in column 0 and row 3
    // carries 6, which are the first fields of entries 1 and 2, so entry 1 loads three waves and
    // entry 2 loads one. Column 1 becomes the duration (0, 10, 20, 30) and column 67 the orb
    // factor (0.5 to 3.5), which gives the tower case 30 and 3.5.
    MapTableTest() {
        for (ArenaTable& t : tables().arenaTables) {
            t.entryCount = 3;
            t.entries[0] = {0, 1, 0};
            t.entries[1] = {5, 1, 1};
            t.entries[2] = {6, 1, 2};
            t.rowCount = 4;
            for (int r = 0; r < 4; ++r) {
                t.rows[r][0] = r < 3 ? 5.0f : 6.0f;
                t.rows[r][1] = 10.0f * r;
                t.rows[r][2] = 1;  // one skipper at the start
                t.rows[r][67] = 0.5f + r;
            }
        }
        for (int c = 0; c < 2; ++c) {
            // Only challenge 0 has rows. Column 1 gives durations 3 and 4; group 11 (code 32)
            // starts one actor, and group 12 holds 9, which a 12-group read ignores.
            tables().challengeWaveRowCounts[c] = c == 0 ? 2 : 0;
            for (int r = 0; r < 2; ++r) {
                tables().challengeWaveRows[c][r][1] = 3.0f + r;
                tables().challengeWaveRows[c][r][2 + 11 * 5] = 1;  // a samurai
                tables().challengeWaveRows[c][r][2 + 12 * 5] = 9;  // no little-monkey group
                tables().challengeWaveRows[c][r][67] = 4;
            }
        }
    }
};

TEST_F(MapTableTest, LoadsTheEntrysRowsByMode) {
    struct Case {
        const char* name;
        int mode;
        int challenge;
        int entry;
        int waveCount;
        int loop;
        float firstDuration;
        float orbFactor;
        Spawns spawned;
    };
    // Modes 3, 5 and 8 set the loop flag, and mode 4 reads the challenge rows of the profile's
    // challenge index with no orb factor. Only wave 0 is started, so there is just one start spawn
    // although three waves load. Entries 0, 3 and -1 leave the seven waves as they were, and only
    // 3 and -1 log "no waves loaded".
    const Case cases[] = {
        {"quest", 0, 0, 1, 3, 0, 0, 0.5f, {"4 placed"}},
        {"tower", 1, 0, 2, 1, 0, 30, 3.5f, {"4 placed"}},
        {"waves", 2, 0, 1, 3, 0, 0, 0.5f, {"4 placed"}},
        {"hardcore loops", 3, 0, 1, 3, 1, 0, 0.5f, {"4 placed"}},
        {"co-operative loops", 5, 0, 1, 3, 1, 0, 0.5f, {"4 placed"}},
        {"competitive loops", 8, 0, 2, 1, 1, 30, 3.5f, {"4 placed"}},
        {"challenge rows, 12 groups, no orb factor", 4, 0, 2, 2, 0, 3, 0, {"32 placed"}},
        {"a challenge without rows", 4, 1, 1, 0, 0, -1, 0, {}},
        {"a marker entry (arena number 0) changes nothing", 0, 0, 0, 7, 0, -1, 0, {}},
        {"an entry outside the list", 0, 0, 3, 7, 0, -1, 0, {}},
        {"a negative entry", 0, 0, -1, 7, 0, -1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        profile().play.challengeIndex = c.challenge;
        FramePlace place;
        place.waveCount_ = 7;  // what a load that changes nothing leaves
        LogCapture log;
        place.loadArenaWaves(c.entry);
        EXPECT_EQ(place.waveCount(), c.waveCount);
        EXPECT_EQ(place.waves()[0].duration, c.firstDuration);
        EXPECT_EQ(place.waves()[0].loop, c.loop);
        // The orb factor is compared only when waves loaded; otherwise it must be 0.
        EXPECT_EQ(place.waveOrbFactor(), c.waveCount > 0 ? c.orbFactor : 0);
        EXPECT_EQ(spawnsOf(*place.pool), c.spawned);
        EXPECT_EQ(log.text().find("no waves loaded") != std::string::npos,
                  c.entry == 3 || c.entry == -1);
    }
}

// Unlike a marker entry, a table without rows clears the wave count to 0.
TEST_F(MapTableTest, AnEmptyTableLoadsNothing) {
    for (ArenaTable& t : tables().arenaTables)
        t.rowCount = 0;
    FramePlace place;
    place.waveCount_ = 7;
    place.loadArenaWaves(1);
    EXPECT_EQ(place.waveCount(), 0);
    EXPECT_TRUE(place.pool->spawns.empty());
}

// Every row of table 0 matches entry 1's arena number 5, so more rows match than there is room for
// and the count stops at kWaveCapacity.
TEST_F(MapTableTest, AtMostTheWaveCapacityIsWritten) {
    ArenaTable& t = tables().arenaTables[0];
    t.rowCount = ArenaTable::kRows;
    for (int r = 0; r < ArenaTable::kRows; ++r)
        t.rows[r][0] = 5;
    FramePlace place;
    place.loadArenaWaves(1);
    EXPECT_EQ(place.waveCount(), Map::kWaveCapacity);
}

// One frame after another; each line: the frame's new spawns, the wave after it, its time.
struct Frame {
    Spawns spawns;
    int wave;
    float time;
};

// Frames are numbered from 1, and killAllBefore lists the frames before which the pool's alive
// count is set to 0. It stays 0 afterwards unless the test changes it.
std::vector<Frame> run(FramePlace& place, int frames, float dt,
                       const std::vector<int>& killAllBefore = {}) {
    std::vector<Frame> out;
    for (int f = 1; f <= frames; ++f) {
        for (int k : killAllBefore)
            if (k == f)
                place.pool->alive = 0;
        const size_t before = place.pool->spawns.size();
        place.updateWaves(dt);
        Spawns fresh;
        for (size_t i = before; i < place.pool->spawns.size(); ++i)
            fresh.push_back(spawnText(place.pool->spawns[i]));
        out.push_back({fresh, place.currentWave(), place.waveTime()});
    }
    return out;
}

void expectFrames(const std::vector<Frame>& got, const std::vector<Frame>& want) {
    // ASSERT stops before the loop would index past the shorter list; times use EXPECT_FLOAT_EQ
    // because they are sums of dt.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        EXPECT_EQ(got[i].spawns, want[i].spawns);
        EXPECT_EQ(got[i].wave, want[i].wave);
        EXPECT_FLOAT_EQ(got[i].time, want[i].time);
    }
}

TEST_F(MapWavesTest, WaveWithoutDurationEndsOnTheFirstFrameWithoutActors) {
    FramePlace place;
    // Wave 1 starts one code-18 actor and sends in one code 8 each frame, since its 0.25 s
    // interval is shorter than the 0.5 s frame.
    load(place, {wave(0, {{4, timed(1, -1, 0, 0, 0)}}),
                 wave(0, {{18, timed(1, -1, 0, 0, 0)}, {8, timed(0, 0.25f, 1, 0, 0)}})});
    EXPECT_EQ(spawnsOf(*place.pool), (Spawns{"4 placed"})) << "first-wave crew are placed";
    // Frame 3 finds nobody alive: the next wave starts and already counts that frame.
    expectFrames(
        run(place, 4, 0.5f, {3}),
        {{{}, 0, 0.5f}, {{}, 0, 1.0f}, {{"18 placed", "8 in"}, 1, 0.5f}, {{"8 in"}, 1, 1.0f}});
}

TEST_F(MapWavesTest, TimedWaveEndsTheFrameAfterItsTimePassesAndTheNextStartsLater) {
    FramePlace place;
    // Wave 0 lasts 5 s at 1 s per frame: frame 6 reaches 6 s and still shows wave 0, and frame 7
    // shows wave 1 at time 0, not yet counting that frame's dt.
    load(place, {wave(5), wave(0, {{2, timed(1, -1, 0, 0, 0)}, {4, timed(0, 0.5f, 1, 0, 0)}})});
    place.pool->alive = 3;  // enemies alive do not hold a timed wave
    expectFrames(run(place, 8, 1.0f), {{{}, 0, 1},
                                       {{}, 0, 2},
                                       {{}, 0, 3},
                                       {{}, 0, 4},
                                       {{}, 0, 5},
                                       {{}, 0, 6},
                                       {{"2 placed"}, 1, 0},
                                       {{"4 in"}, 1, 1}});
}

TEST_F(MapWavesTest, SkippedWavesAndStartAndTimedSpawns) {
    FramePlace place;
    // A skipped wave still takes one frame; wave 1 has two skippers at once, then one whenever
    // more than 3 s passed, up to a wave time of 10 s.
    load(place, {wave(-1), wave(20, {{4, timed(2, 3, 1, 0, 10)}})});
    EXPECT_TRUE(place.pool->spawns.empty());
    std::vector<Frame> frames = run(place, 1 + 30, 0.5f);
    EXPECT_EQ(frames[0].spawns, (Spawns{"4 in", "4 in"})) << "later waves' crew enter";
    std::vector<float> timedAt;
    for (size_t f = 1; f < frames.size(); ++f) {
        EXPECT_EQ(frames[f].spawns.size() <= 1, true);
        if (!frames[f].spawns.empty()) {
            EXPECT_EQ(frames[f].spawns[0], "4 in");
            timedAt.push_back(frames[f].time);
        }
    }
    EXPECT_EQ(timedAt, (std::vector<float>{3.5f, 7.0f})) << "none after 10 s";
}

TEST_F(MapWavesTest, SamuraiIsAnEnemyAtTheStartAndTheAlliedHeroWhenTimed) {
    FramePlace place;
    place.log.clear();
    // The samurai's start count places one code 32. Its timed spawn adds nothing to the pool and
    // writes a line that begins with "samurai hero", which rfind at position 0 checks as a prefix.
    load(place, {wave(0, {{32, timed(1, 1, 1, 0, 0)}})});
    run(place, 3, 0.75f);
    EXPECT_EQ(spawnsOf(*place.pool), (Spawns{"32 placed"}));
    int heroes = 0;
    for (const std::string& line : place.log)
        heroes += line.rfind("samurai hero", 0) == 0;
    EXPECT_EQ(heroes, 1);
}

TEST_F(MapWavesTest, LoopingScriptsRestartAtTheFirstLoopingWave) {
    FramePlace place;
    // All three waves are skipped at once. After wave 2, the script goes back to wave 1, the first
    // with the loop flag, so frames 1 to 4 give 4, 8, 4, 8, and wave 0's code 2 is placed only by
    // load.
    load(place, {wave(-1, {{2, timed(1, -1, 0, 0, 0)}}), wave(-1, {{4, timed(1, -1, 0, 0, 0)}}, 1),
                 wave(-1, {{8, timed(1, -1, 0, 0, 0)}}, 1)});
    run(place, 4, 0.1f);
    EXPECT_EQ(spawnsOf(*place.pool), (Spawns{"2 placed", "4 in", "8 in", "4 in", "8 in"}));
}

TEST_F(MapWavesTest, ARunOutScriptFinishesTheArenaOnceNobodyIsLeft) {
    FramePlace place;
    place.log.clear();
    // Once the one wave has run out, currentWave is 1, one past the last wave, and the arena
    // finishes only on a frame where nobody is alive.
    load(place, {wave(-1)});
    place.pool->alive = 1;
    run(place, 3, 0.1f);
    EXPECT_EQ(place.currentWave(), 1);
    EXPECT_FALSE(place.arenaFinished()) << "an actor is still alive";
    place.pool->alive = 0;
    run(place, 1, 0.1f);
    EXPECT_TRUE(place.arenaFinished());
}

// A layer of 400 x 100 with indexed quads of the given {x, width} standing at y 10 (layer
// coordinates from the left-bottom corner), and a plain quad that is no spawn area.
class SpawnAreaTest : public MapWavesTest {
  protected:
    // The first element (index 0) is the plain quad. Each area quad has index 1, and its centre is
    // given relative to the layer's centre (200, 50): x + w / 2 - 200 puts its left edge at x, and
    // 10 + 15 - 50 puts its 30-high quad's bottom at y 10.
    std::shared_ptr<Composition> layer(const std::vector<std::pair<float, float>>& quads) {
        tools::RecordBuilder r;
        r.u32(static_cast<uint32_t>(quads.size() + 1));
        r.element(ELEMENT_COLOR, 0, ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND)
            .f32s({0, 0, 50, 50, 1, 0, 0, 1});
        for (const auto& [x, w] : quads)
            r.element(ELEMENT_COLOR, 1, ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND)
                .f32s({x + w / 2 - 200, 10 + 15 - 50, w, 30, 1, 1, 1, 1});
        tools::PackWriter pack;
        pack.addComposition(400, 100, r);
        bundle.writePack("91", pack);
        return getComposition(res::Id(91, 0));
    }
};

TEST_F(SpawnAreaTest, AreasFromIndexedQuadsAndPointsOnTheirLowerEdge) {
    FramePlace place;
    place.sources = {{layer({{20, 100}, {150, 300}}), true}};
    place.reloadLayers();
    // The arena's first field, 1000, shifts the areas right: 20 becomes 1020. Shares accumulate
    // width over the total width (100 and 300 of 400), giving 0.25 and 1.0.
    place.setArenas({{1000, 1400, 0, 0, 0}});
    place.startArena(0);
    ASSERT_EQ(place.spawnCount(), 2);
    const SpawnArea* a = place.spawnAreas();
    EXPECT_FLOAT_EQ(a[0].x, 1020);
    EXPECT_FLOAT_EQ(a[0].y, 10);
    EXPECT_FLOAT_EQ(a[0].width, 100);
    EXPECT_FLOAT_EQ(a[0].height, 30);
    EXPECT_FLOAT_EQ(a[0].share, 0.25f);
    EXPECT_FLOAT_EQ(a[1].x, 1150);
    EXPECT_FLOAT_EQ(a[1].share, 1.0f);
    EXPECT_EQ(place.startedArena(), 0);

    struct Case {
        long a, b;
        float x;
    };
    // u = (a mod 100) / 100 picks the area; (b mod 101) / 100 of its width.
    for (const Case& c :
         {Case{25, 0, 1020}, Case{125, 100, 1120}, Case{26, 50, 1300}, Case{99, 201, 1450}}) {
        ScriptedRandom draws({c.a, c.b});
        const Vec2<float> p = place.pickSpawnPoint();
        EXPECT_FLOAT_EQ(p.x, c.x) << c.a << " " << c.b;
        EXPECT_FLOAT_EQ(p.y, 10);
        EXPECT_EQ(draws.taken(), 2u);
    }
}

TEST_F(SpawnAreaTest, WithoutQuadsEveryPointIsTheOrigin) {
    FramePlace place;
    place.sources = {{layer({}), true}};
    place.reloadLayers();
    place.setArenas({{0, 400, 0, 0, 0}});
    place.startArena(0);
    // The plain quad with index 0 does not count as an area.
    EXPECT_EQ(place.spawnCount(), 0);
    ScriptedRandom draws({40, 40});
    EXPECT_EQ(place.pickSpawnPoint(), Vec2<float>(0, 0));
    EXPECT_EQ(draws.taken(), 2u) << "both numbers are drawn anyway";
}

TEST_F(SpawnAreaTest, AtMostThirtyAreas) {
    std::vector<std::pair<float, float>> many;
    for (int i = 0; i < 40; ++i)
        many.push_back({i * 9.0f, 8});
    FramePlace place;
    place.sources = {{layer(many), true}};
    place.reloadLayers();
    place.setArenas({{0, 400, 0, 0, 0}});
    place.startArena(0);
    // Only the first 30 quads are kept, and shares are spread over these alone, so the last kept
    // one reaches 1.0.
    EXPECT_EQ(place.spawnCount(), Map::kSpawnCapacity);
    EXPECT_FLOAT_EQ(place.spawnAreas()[29].share, 1.0f);
}

}  // namespace
}  // namespace vosk::test

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/sound/theme_player.h"
#include "game/hero/hero.h"
#include "game/maps/two_player_map_test_support.h"
#include "tests/support/log_capture.h"

namespace vosk::test {
namespace {

using Lines = std::vector<std::string>;

// A recording pool that also notes how many received frames wait while the actors update.
class QueueSeeingPool : public RecordingPool {
  public:
    using RecordingPool::RecordingPool;
    void update(float dt, float scene) override {
        note("actors " + num(dt) + " " + num(scene) + " queue " +
             std::to_string(map()->context().twoPlayer().frameQueueCount_));
    }
};

TEST_F(TwoPlayerMapTest, EachClassIsBuiltInItsTwoPlayerForm) {
    // A competitive game on the same waves: the co-operative host holds its first wave (below).
    tables().arenaTables[kSlot + 1] = tables().arenaTables[kSlot];
    profile().play.gameMode = GameMode::Competitive60;
    for (const TwoPlayerClass& c : twoPlayerClasses()) {
        const std::string name = mapClassName(c.kind);
        SCOPED_TRACE(name);
        playAs(c);
        fillQueue();
        profile().powers.charge[0][0] = 5;
        profile().story.resumeCheckpoint = true;
        profile().achievements.completeQuestBambooForest = 0;
        profile().achievements.completeQuestVillage = 0;
        profile().achievements.completeQuestPort = 0;
        profile().achievements.completeQuestShipCargo = 0;
        profile().achievements.completeQuestStairway = 0;
        const res::Id before(1, 7);
        world.sound.setTheme(before);

        LogCapture log;
        std::unique_ptr<Map> map = c.make(1, 90);
        Map& m = *map;

        // Log lines: "<class> init" on both sides, the host's " init 1" after it; the
        // dungeon's classes write none.
        const Lines messages = log.messages();
        const Lines expected = !c.logs   ? Lines{}
                               : c.guest ? Lines{name + " init"}
                                         : Lines{name + " init", name + " init 1"};
        Lines own;
        for (const std::string& line : messages)
            if (line.find(name) != std::string::npos)
                own.push_back(line);
        EXPECT_EQ(own, expected);
        if (c.logs) {
            EXPECT_TRUE(log.has("ERROR", name + " init"));
        }
        EXPECT_EQ(log.count("ERROR", "arena"), 0) << log.text();

        // The guest first empties the received frames; the host leaves them.
        if (c.guest) {
            expectQueueEmpty();
        } else {
            EXPECT_EQ(world.twoPlayer().frameQueueCount_, 3);
        }

        EXPECT_EQ(m.side(), c.guest ? MapBuild::Side::Guest : MapBuild::Side::Host);
        EXPECT_EQ(m.place().id, c.place);
        EXPECT_EQ(m.levelNumber(), 1) << "the level number is kept";
        EXPECT_EQ(m.currentArena(), 0);
        EXPECT_EQ(m.startedArena(), 0);
        ASSERT_EQ(m.arenaCount(), 1) << "a match plays one arena";
        EXPECT_GT(m.spawnCount(), 0) << "the survival arena's spawn quads";
        EXPECT_EQ(m.groundHeight(), groundOf(c)) << "the place's own record";
        EXPECT_EQ(m.stageColor(), c.stage) << "the colours of the place's own record";
        EXPECT_EQ(profile().powers.charge[0][0], 0) << "player 0's charges reset";
        EXPECT_EQ(m.screenWidth(), 480);
        EXPECT_EQ(m.screenHeight(), 320);
        EXPECT_NE(m.healthOrbs(), nullptr);
        EXPECT_NE(m.xpOrbs(), nullptr);
        EXPECT_NE(m.effectPool(), nullptr);
        EXPECT_EQ(m.dimNode(), nullptr) << "no darkening quad in a match";
        EXPECT_FALSE(m.isShakingSmall() || m.isShakingMedium() || m.isShakingStrong());
        EXPECT_GT(m.layerCount(), 0);

        // Two heroes on one point, left of the start arena (the port's moved edge). The
        // guest's stand off the field until the host's world state places them; the ship
        // cargo's fly in from there.
        HeroManager& heroes = *m.heroManager();
        ASSERT_NE(heroes.hero(0), nullptr);
        ASSERT_NE(heroes.hero(1), nullptr);
        EXPECT_EQ(heroes.hero(2), nullptr);
        const Vec2<float> start(m.currentArenaLeft() - 300 - (c.guest ? 10000 : 0),
                                m.groundHeight());
        EXPECT_EQ(heroes.hero(0)->position(), heroes.hero(1)->position());
        if (m.place().id != PlaceId::ShipCargo) {
            EXPECT_EQ(heroes.hero(0)->position(), start);
        }

        // The waves of the entry numbered by the level (entry 1: two waves); only the host
        // starts them.
        EXPECT_EQ(m.waveCount(), 2);
        EXPECT_EQ(m.currentWave(), c.guest ? -1 : 0);
        EXPECT_EQ(m.actorManager()->countNotCutApart(), c.guest ? 0 : 2);

        // The arena's start chose the theme, after the waves; the ship cargo chooses none.
        const bool cargo = c.kind == MapClass::ShipCargoMapMultiplayerServer ||
                           c.kind == MapClass::ShipCargoMapMultiplayerClient;
        EXPECT_EQ(world.sound.theme() == before, cargo);

        // Single-player bookkeeping left out: only the village's arena start clears the
        // restart flag; no completion flag is written.
        EXPECT_EQ(profile().story.resumeCheckpoint, m.place().id != PlaceId::Village);
        EXPECT_EQ(profile().achievements.completeQuestBambooForest +
                      profile().achievements.completeQuestVillage +
                      profile().achievements.completeQuestPort +
                      profile().achievements.completeQuestShipCargo +
                      profile().achievements.completeQuestStairway,
                  0);
        if (auto* sakura = dynamic_cast<SakuraMap*>(&m)) {
            EXPECT_EQ(sakura->mapType(), SakuraMap::kPlace);
            EXPECT_NE(sakura->place().id, PlaceId::SakuraVariant);
            int petals = 0;
            for (int list = 0; list < 2; ++list)
                for (const Particle& p : m.effectPool()->petals(list))
                    petals += p.phase != Particle::kFree;
            EXPECT_EQ(petals, 40) << "the grove's start petals";
        }
        map.reset();
        posted();
    }
}

TEST_F(TwoPlayerMapTest, TheTwoPlayerFrameKeepsItsOrderAndStaysInItsArena) {
    // A competitive game on the same waves: the co-operative host holds its first wave (below).
    tables().arenaTables[kSlot + 1] = tables().arenaTables[kSlot];
    profile().play.gameMode = GameMode::Competitive60;
    for (const TwoPlayerClass& c : twoPlayerClasses()) {
        SCOPED_TRACE(mapClassName(c.kind));
        playAs(c);
        std::unique_ptr<Map> map = c.make(0, 90);
        posted();
        Lines script;
        auto* heroes = new FakeHeroManager;
        heroes->noteTo = &script;
        auto* pool = new QueueSeeingPool(map.get(), &script);
        c.record(*map, heroes, pool, &script);

        // Whatever the heroes ask, a match stays: no exit, darkening, tower flag or
        // checkpoint level.
        heroes->exitState = true;
        heroes->unavailable = true;
        heroes->dim = 1;
        profile().play.level = -5;
        map->shake(0.15f);
        fillQueue();
        map->update(0.1f);
        EXPECT_EQ(script, (Lines{"layers 0.1", "place 0.1", "waves 0.1", "heroes 0.1",
                                 "actors 0.1 0.1 queue 3", "health orbs 0", "xp orbs 0"}));
        expectQueueEmpty();
        EXPECT_TRUE(map->isShakingSmall()) << "0.05 s of shaking left";
        EXPECT_EQ(map->currentArena(), 0);
        EXPECT_EQ(map->dimLevel(), 0);
        EXPECT_EQ(profile().play.level, -5);
        EXPECT_FALSE(profile().tower.heroDown);
        EXPECT_TRUE(posted().empty());

        // Slow motion slows the scene, not the heroes; the waves run at zero health.
        script.clear();
        heroes->heroesSlowMotion = true;
        heroes->health = 0;
        map->update(0.1f);
        EXPECT_EQ(script, (Lines{"layers 0.001", "place 0.001", "waves 0.001", "heroes 0.1",
                                 "actors 0.1 0.001 queue 0", "health orbs 0", "xp orbs 0"}));
        EXPECT_FALSE(map->isShakingSmall());
        c.record(*map, nullptr, nullptr, nullptr);
    }
}

// Start counts, a timed skipper and a timed samurai hero, for 600 frames: the host's pool and
// heroes get them, the guest's nothing.
TEST_F(TwoPlayerMapTest, OnlyTheHostSpawns) {
    ArenaTable& t = tables().arenaTables[kSlot];
    t.rowCount = 1;
    float* row = t.rows[0];
    row[0] = 1;
    row[1] = 100;  // one long wave
    const float skipper[] = {2, 1, 1, 0, 0};
    const float samurai[] = {0, 5, 1, 0, 0};
    std::copy(skipper, skipper + 5, row + 2);
    std::copy(samurai, samurai + 5, row + 2 + 11 * 5);
    for (const TwoPlayerClass& c : twoPlayerClasses()) {
        SCOPED_TRACE(mapClassName(c.kind));
        playAs(c);
        std::unique_ptr<Map> map = c.make(0, 90);
        posted();
        Lines heroLog;
        auto* heroes = new FakeHeroManager;
        heroes->noteTo = &heroLog;
        auto* pool = new RecordingPool(map.get());
        c.record(*map, heroes, pool, nullptr);
        for (int i = 0; i < 600 + static_cast<int>(Map::kCoopStartHold * 30); ++i)
            map->update(1.0f / 30);
        int samuraiHeroes = 0;
        for (const std::string& line : heroLog)
            samuraiHeroes += line.rfind("samurai hero", 0) == 0;
        if (c.guest) {
            EXPECT_TRUE(pool->spawns.empty());
            EXPECT_EQ(samuraiHeroes, 0);
        } else {
            EXPECT_GE(pool->spawns.size(), 15u);
            EXPECT_GE(samuraiHeroes, 3);
        }
    }
}

// A co-operative match starts with time for both players: the host's first wave comes only
// after the start hold, a guest never spawns, and a competitive host spawns at once.
TEST_F(TwoPlayerMapTest, ACoOperativeHostHoldsItsFirstWaveUntilBothPlayersHadTimeToStart) {
    ArenaTable& t = tables().arenaTables[kSlot];
    t.rowCount = 1;
    t.rows[0][0] = 1;
    t.rows[0][1] = 0;
    t.rows[0][2] = 2;                     // two skippers at the start
    tables().arenaTables[kSlot + 2] = t;  // the 150-second competitive game's
    const struct {
        GameMode mode;
        float hold;
    } cases[] = {{GameMode::Coop, Map::kCoopStartHold}, {GameMode::Competitive150, 0}};
    for (const auto& m : cases) {
        for (const TwoPlayerClass& c : twoPlayerClasses()) {
            SCOPED_TRACE(std::string(mapClassName(c.kind)) + " mode " +
                         std::to_string(static_cast<int>(m.mode)));
            profile().play.gameMode = m.mode;
            playAs(c);
            std::unique_ptr<Map> map = c.make(0, 90);
            posted();
            const float hold = c.guest ? 0 : m.hold;
            EXPECT_EQ(map->startWavesHold(), hold);
            // The first wave starts with the map, unless it is held.
            const int startWave = map->currentWave();
            auto* pool = new RecordingPool(map.get());
            c.record(*map, new FakeHeroManager, pool, nullptr);
            const int before = static_cast<int>(hold * 30) - 2;
            for (int i = 0; i < before; ++i)
                map->update(1.0f / 30);
            EXPECT_TRUE(pool->spawns.empty()) << "nothing comes during the hold";
            for (int i = 0; i < 4; ++i)
                map->update(1.0f / 30);
            if (c.guest) {
                EXPECT_TRUE(pool->spawns.empty()) << "a guest never spawns";
            } else if (hold == 0) {
                EXPECT_EQ(startWave, 0) << "started with the map";
            } else {
                EXPECT_EQ(startWave, -1);
                EXPECT_EQ(pool->spawns.size(), 2u) << "the first wave, once its time came";
                EXPECT_EQ(map->startWavesHold(), 0);
                EXPECT_EQ(map->currentWave(), 0);
            }
        }
    }
}

// The ship cargo's landed heroes wait for its story panels; in a match its frame runs the
// hint's clock too, so the first panel can be closed after its second.
TEST_F(TwoPlayerMapTest, AMatchOnTheShipCargoLetsItsLandedHeroesPlay) {
    for (const TwoPlayerClass& c : twoPlayerClasses()) {
        SCOPED_TRACE(mapClassName(c.kind));
        playAs(c);
        std::unique_ptr<Map> map = c.make(0, 90);
        posted();
        if (map->place().id != PlaceId::ShipCargo) {
            map->setHintState(13);
            for (int i = 0; i < 40; ++i)
                map->update(1.0f / 30);
            EXPECT_EQ(map->hintTime(), 0) << "no hint in a match elsewhere";
            continue;
        }
        // The guest's heroes are the host's, replayed: they land on the host.
        if (c.guest) {
            map->setHintState(13);
        } else {
            int frames = 0;
            while (map->hintState() != 13 && frames < 600) {
                map->update(1.0f / 30);
                ++frames;
            }
            ASSERT_EQ(map->hintState(), 13) << "the heroes land and open the first panel";
        }
        for (int i = 0; i < 40; ++i)
            map->update(1.0f / 30);
        EXPECT_GT(map->hintTime(), 1.0f);
        map->touchBegan({240, 160}, {0, 0}, 0);
        EXPECT_EQ(map->hintState(), 14) << "the first panel closes";
    }
}

}  // namespace
}  // namespace vosk::test

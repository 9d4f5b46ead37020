#include "game/enemies/samurai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/config.h"
#include "engine/scene/animation.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/image.h"
#include "game/app/game_random.h"
#include "game/config/pack_numbers.h"
#include "game/config/samurai_config.h"
#include "game/enemies/crew_test_support.h"
#include "tools/democontent/hero_content.h"
#include "tools/democontent/samurai_content.h"

namespace vosk::test {
namespace {

namespace content = tools::democontent;

// The samurai with the few protected values a test sets.
class TestSamurai : public Samurai {
  public:
    using Samurai::Samurai;
    void setHealth(float h) { health_ = h; }
    void setHitTimer(float t) { hitTimer_ = t; }
    void setActionTimer(float t) { actionTimer_ = t; }
};

class SamuraiTest : public CrewFixture {
  protected:
    SamuraiTest() {
        install(pack::kSamuraiFolder, art_);
        install(content::kGhostPicture.folder, ghost_);
        install(pack::kSamuraiSoundFolder, cries_);
        install(pack::kHeroSoundFolder, heroSounds_);
        map_.pool = pool_.get();
        map_.arenaLeft = 0;
        map_.arenaRight = 480;
        map_.ground = 50;
    }
    ~SamuraiTest() override { setRandomSource(RandomSource()); }

    static SamuraiRecord record() {
        SamuraiRecord r;
        r.healthMax = 100;
        r.slashDamage = 10;
        r.attackDamage = 7;
        r.damageTimerMax = 0.3f;
        return r;
    }
    TestSamurai* add(const SamuraiRecord& r = record()) {
        TestSamurai* made = nullptr;
        EXPECT_TRUE(pool_->placeCutPart([&] {
            auto s = std::make_unique<TestSamurai>(pool_.get(), &map_, r);
            made = s.get();
            return std::unique_ptr<Actor>(std::move(s));
        }));
        return made;
    }
    // Past the half second of the stance: the wave comes in this frame.
    static void callWave(TestSamurai* s) {
        s->setActionTimer(1);
        s->update(0.01f, 0.01f);
    }
    // The middle of a ghost's outline.
    static Vec2<float> middleOf(const SamuraiGhost& g) {
        return g.position + Vec2<float>(0, content::kSamuraiTargetHeight / 2);
    }
    static bool cut(TestSamurai* s, const SamuraiGhost& g) {
        const Vec2<float> m = middleOf(g);
        return s->hitBySlash(m - Vec2<float>(20, 0), m + Vec2<float>(20, 0), 100);
    }
    void runUntil(TestSamurai* s, int action, int frames = 400) {
        for (int i = 0; i < frames && s->action() != action; ++i)
            s->update(1.0f / 30, 1.0f / 30);
        ASSERT_EQ(s->action(), action);
    }

    std::vector<uint8_t> art_ = content::samuraiPack();
    std::vector<uint8_t> ghost_ = content::ghostPicturePack();
    std::vector<uint8_t> cries_ = content::samuraiSoundsPack();
    std::vector<uint8_t> heroSounds_ = content::heroSoundsPack();
};

TEST_F(SamuraiTest, StandsAtHomeFacingLeftAndNeverCutOrCounted) {
    world_.profile().play.gameOverTip = 42;
    TestSamurai* s = add();
    EXPECT_EQ(s->typeCode(), 32);
    EXPECT_EQ(s->state(), Actor::kActive);
    EXPECT_EQ(s->action(), Samurai::kStance);
    EXPECT_EQ(s->position(), Vec2<float>(430, 50));
    EXPECT_EQ(s->facing(), 0);
    EXPECT_EQ(world_.profile().play.gameOverTip, 43);
    // Its feet stand on its position, its anchor over it.
    EXPECT_FLOAT_EQ(s->bodyOffset().y, 24);

    map_.heroes.damageBoost = true;
    EXPECT_TRUE(s->takeDamage(100));
    EXPECT_FLOAT_EQ(s->health(), 0);
    EXPECT_TRUE(map_.heroes.countedKills.empty());
    // A cut only starts the defeat clip.
    s->cutApart({0, 0}, {1, 1});
    EXPECT_EQ(s->action(), Samurai::kDefeated);
    EXPECT_EQ(s->state(), Actor::kActive);
}

TEST_F(SamuraiTest, TheBuiltTuningAndArtMakeAFairDuel) {
    std::ifstream in(INKBLADE_DATA_DIR "/config_samurai.xml");
    ASSERT_TRUE(in);
    ConfigRegistry::instance().load(in, "samurai");
    for (int d = 0; d < 3; ++d) {
        SCOPED_TRACE(d);
        const SamuraiConfig& c = world_.configs().samurai(d);
        for (bool ship : {false, true}) {
            const SamuraiRecord r = readSamuraiRecord(c, ship);
            for (int p = 0; p < 3; ++p) {
                EXPECT_GE(r.ghostNumbers[static_cast<size_t>(p)], 2);
                EXPECT_LE(r.ghostNumbers[static_cast<size_t>(p)], 5);
                EXPECT_GE(r.ghostTimers[static_cast<size_t>(p)], 1);
                EXPECT_LE(r.ghostTimers[static_cast<size_t>(p)], 2);
            }
            EXPECT_GT(r.slashDamage, 0);
            EXPECT_GT(r.healthMax, r.slashDamage);
        }
        for (float speed : {c.acceleration_run.value(), c.speed_run_max.value(),
                            c.jump_speed_max.value(), c.slash_speed_max.value()})
            EXPECT_GT(speed, 0);
    }
    // The art: a hit (and ghost) outline of 28 x 56 standing on the feet, every clip, the ghost.
    TestSamurai* s = add();
    const Rect<float> hit = s->hitOutline().boundingRect();
    EXPECT_FLOAT_EQ(hit.size.x, content::kSamuraiTargetWidth);
    EXPECT_FLOAT_EQ(hit.size.y, content::kSamuraiTargetHeight);
    EXPECT_FLOAT_EQ(hit.origin.y + s->bodyOffset().y, 0);
    EXPECT_FALSE(s->cutOutline().empty());
    for (int i = 0; i < Samurai::kClipCount; ++i)
        EXPECT_TRUE(getAnimation(res::Id(77, static_cast<uint16_t>(i)))) << i;
    const Image ghost(content::kGhostPicture);
    EXPECT_GE(ghost.width, content::kSamuraiTargetWidth);
    EXPECT_GE(ghost.height, content::kSamuraiTargetHeight);
}

TEST_F(SamuraiTest, WaveSizeFollowsTheHealthPhase) {
    struct Case {
        float health;
        int ghosts;
    } cases[] = {{100, 3}, {67, 3}, {66, 5}, {34, 5}, {33, 7}, {1, 7}};
    SamuraiRecord r = record();
    r.ghostNumbers = {{3, 5, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        TestSamurai* s = add(r);
        s->setHealth(c.health);
        s->update(0.3f, 0.3f);
        EXPECT_EQ(s->countGhosts(), 0) << "not before half a second";
        played().clear();
        s->update(0.3f, 0.3f);
        EXPECT_EQ(s->countGhosts(), c.ghosts);
        EXPECT_EQ(s->countWaitingGhosts(), c.ghosts);
        for (int i = 0; i < c.ghosts; ++i) {
            const SamuraiGhost& g = s->ghosts()[static_cast<size_t>(i)];
            EXPECT_GE(g.position.x, 100);
            EXPECT_LE(g.position.x, 380);
            EXPECT_GE(g.position.y, 80);
            EXPECT_LE(g.position.y, 180);
            EXPECT_EQ(g.mirrored, i % 2);
            EXPECT_FLOAT_EQ(g.delay, 1);
        }
        ASSERT_EQ(played().size(), 1u);
        EXPECT_EQ(played()[0].folder, 133);
        EXPECT_LE(played()[0].res, 2);
        pool_->clear();
    }
}

TEST_F(SamuraiTest, AGhostCountFromTheFileFillsTheSlotsAndNoMore) {
    for (int count : {50, INT_MAX}) {
        SCOPED_TRACE(count);
        SamuraiRecord r = record();
        r.ghostNumbers = {{count, count, count}};
        TestSamurai* s = add(r);
        callWave(s);
        EXPECT_EQ(s->countGhosts(), Samurai::kGhostSlots);
        pool_->clear();
    }
}

TEST_F(SamuraiTest, CrowdedDrawsTakeTheSixtySecondCandidate) {
    SamuraiRecord r = record();
    r.ghostNumbers = {{2, 2, 2}};
    TestSamurai* s = add(r);
    long draws = 0;
    setRandomSource([&] {
        ++draws;
        return 0L;
    });
    callWave(s);
    // The cry, two draws for the first ghost, 62 candidates of two for the second.
    EXPECT_EQ(draws, 1 + 2 + 62 * 2);
    ASSERT_EQ(s->countGhosts(), 2);
    EXPECT_EQ(s->ghosts()[0].position, Vec2<float>(100, 80));
    EXPECT_EQ(s->ghosts()[1].position, Vec2<float>(100, 80));
}

TEST_F(SamuraiTest, OnlyWaitingGhostsTakeASlashEverySegmentOfIt) {
    SamuraiRecord r = record();
    r.ghostNumbers = {{2, 2, 2}};
    TestSamurai* s = add(r);
    callWave(s);
    ASSERT_EQ(s->countWaitingGhosts(), 2);
    // The cooldown and the samurai hero's slash id hold nothing back.
    s->setHitTimer(5);
    EXPECT_FALSE(cut(s, s->ghosts()[0]));
    EXPECT_EQ(s->ghosts()[0].state, 2);
    EXPECT_EQ(s->ghosts()[1].state, 1);
    EXPECT_FALSE(s->hasSlashEntry());
    // A slash beside the ghost misses it.
    const Vec2<float> m = middleOf(s->ghosts()[1]);
    s->hitBySlash(m + Vec2<float>(0, 200), m + Vec2<float>(40, 200), 0);
    EXPECT_EQ(s->ghosts()[1].state, 1);

    // Past its wait the other is decided unslashed and stays so under a slash.
    s->update(1.5f, 1.5f);
    EXPECT_EQ(s->ghosts()[1].state, 3);
    cut(s, s->ghosts()[1]);
    EXPECT_EQ(s->ghosts()[1].state, 3);
    EXPECT_EQ(s->ghosts()[0].state, 2);
}

TEST_F(SamuraiTest, DashCycleCrossesEachGhostWithTheHero) {
    SamuraiRecord r = record();
    r.ghostNumbers = {{2, 2, 2}};
    TestSamurai* s = add(r);
    callWave(s);
    cut(s, s->ghosts()[0]);
    const Vec2<float> first = s->ghosts()[0].position;

    // The second ghost's wait ends: the dash out passes the first ghost's place.
    s->update(0.97f, 0.97f);
    EXPECT_EQ(s->action(), Samurai::kStance);
    s->update(1.0f / 30, 1.0f / 30);
    ASSERT_EQ(s->action(), Samurai::kDashOut);
    EXPECT_EQ(s->dashTarget(), first + Vec2<float>(480, 0));
    EXPECT_NEAR(std::hypot(s->velocity().x, s->velocity().y), 60, 0.1);
    ASSERT_EQ(map_.heroes.dashTargets.size(), 1u);
    EXPECT_EQ(map_.heroes.dashTargets[0], first);
    runUntil(s, Samurai::kBetweenDashes);
    EXPECT_EQ(s->position(), first + Vec2<float>(480, 0));

    // While the hero is in neither the stand-off nor the wait the samurai waits too.
    for (int i = 0; i < 10; ++i)
        s->update(1.0f / 30, 1.0f / 30);
    EXPECT_EQ(s->action(), Samurai::kBetweenDashes);

    // The slashed ghost: the samurai is hit where they cross.
    map_.heroes.dashAnswer = true;
    s->update(1.0f / 30, 1.0f / 30);
    ASSERT_EQ(s->action(), Samurai::kDashThrough);
    EXPECT_EQ(s->dashTarget(), first);
    runUntil(s, Samurai::kBetweenDashes);
    EXPECT_FLOAT_EQ(s->health(), 90);
    ASSERT_EQ(map_.count(8), 1);
    EXPECT_EQ(map_.effects.back().spawn.position, first);
    EXPECT_TRUE(map_.heroes.struck.empty());

    // The unslashed one: the hero is struck in the square around the samurai.
    runUntil(s, Samurai::kDashThrough);
    runUntil(s, Samurai::kBetweenDashes);
    ASSERT_EQ(map_.heroes.struck.size(), 1u);
    EXPECT_EQ(map_.heroes.calls.back(), "inRect " + std::to_string(7.0f));
    EXPECT_FLOAT_EQ(map_.heroes.struck[0].size.x, 500);
    EXPECT_FLOAT_EQ(map_.heroes.struck[0].size.y, 500);
    EXPECT_FLOAT_EQ(s->health(), 90);
    EXPECT_EQ(s->countGhosts(), 0);
    // Each crossing played a dash cue and one of the four crossing hits.
    int hits = 0, cues = 0;
    for (const res::Id& id : played()) {
        if (id.folder == 119) {
            ++hits;
            EXPECT_GE(id.res, 18);
            EXPECT_LE(id.res, 21);
        }
        cues += id.folder == 133 && id.res >= 3;
    }
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(cues, 2);

    // Home, and the next wave half a second on.
    runUntil(s, Samurai::kDashHome);
    EXPECT_EQ(s->dashTarget(), Vec2<float>(430, 50));
    runUntil(s, Samurai::kStance);
    EXPECT_EQ(s->position(), Vec2<float>(430, 50));
    EXPECT_EQ(s->countGhosts(), 0);
    runUntil(s, Samurai::kDashOut);
}

struct DefeatCase {
    const char* name;
    PlaceId place;
    GameMode mode;
    bool heroDown;
    // What the world asks of the game, as eventLines gives them.
    std::vector<std::string> events;
    bool stopsLoops;
    int action;
};

class SamuraiDefeatTest : public SamuraiTest, public ::testing::WithParamInterface<DefeatCase> {};

TEST_P(SamuraiDefeatTest, EndsTheFightAsThePlaceWants) {
    const DefeatCase& c = GetParam();
    world_.profile().play.gameMode = c.mode;
    map_.setPlace(c.place);
    map_.heroes.down = c.heroDown;
    map_.heroes.noteTo = &map_.log;
    // The next level is the one after the map's first entry, never the one after the place.
    TestSamurai* s = add();
    s->setHealth(0);
    // On the ship cargo the first frame ends the wait for the hero.
    s->update(1.0f / 30, 1.0f / 30);
    s->update(1.0f / 30, 1.0f / 30);
    EXPECT_EQ(eventLines(world_.takeEvents()), c.events);
    EXPECT_EQ(s->action(), c.action);
    EXPECT_EQ(s->countGhosts(), 0);
    const bool stopped =
        std::find(map_.log.begin(), map_.log.end(), "stopHeroLoopSounds") != map_.log.end();
    EXPECT_EQ(stopped, c.stopsLoops);
    if (c.action == Samurai::kDefeated) {
        for (int i = 0; i < 200; ++i)
            s->update(1.0f / 30, 1.0f / 30);
        EXPECT_NE(std::find(map_.log.begin(), map_.log.end(), "finish arena"), map_.log.end());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, SamuraiDefeatTest,
    ::testing::Values(
        // The place's next level (the map's is 3) and the sakura's story event carrying the
        // samurai's code, asked each frame until the game takes it (its first post wins); the
        // hold's cutscene before the level after its first entry, asked once.
        DefeatCase{"forest",
                   PlaceId::BambooForest,
                   GameMode::Quest,
                   false,
                   {"start 4", "start 4"},
                   false,
                   112},
        DefeatCase{"sakura",
                   PlaceId::Sakura,
                   GameMode::Quest,
                   false,
                   {"story -9994 32", "story -9994 32"},
                   false,
                   112},
        DefeatCase{"cargo",
                   PlaceId::ShipCargo,
                   GameMode::Quest,
                   false,
                   {"cutscene 98 2 98 3 4"},
                   true,
                   112},
        DefeatCase{"challenge", PlaceId::BambooForest, GameMode::Challenge, false, {}, false, 109},
        DefeatCase{"heroDown", PlaceId::BambooForest, GameMode::Quest, true, {}, false, 112}),
    [](const ::testing::TestParamInfo<DefeatCase>& i) { return std::string(i.param.name); });

TEST_F(SamuraiTest, OnTheShipCargoItWaitsForTheHeroToLand) {
    map_.setPlace(PlaceId::ShipCargo);
    map_.heroes.unavailable = true;
    TestSamurai* s = add();
    EXPECT_EQ(s->action(), Samurai::kWaitForHero);
    s->update(1, 1);
    EXPECT_EQ(s->action(), Samurai::kWaitForHero);
    map_.heroes.unavailable = false;
    s->update(1.0f / 30, 1.0f / 30);
    EXPECT_EQ(s->action(), Samurai::kStance);
}

}  // namespace
}  // namespace vosk::test

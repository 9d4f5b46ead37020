/*
 * Tests the gorilla through the forest-beasts fixture, running the actor pool frame by frame at
 * 1/32 s and reading what the fake hero manager, map and sound log recorded. Each case clears the
 * pool and places a fresh gorilla built from a fixed test record, so cases share only the
 * fixture's arena, hero and random seed. The cases cover record choice, the spawn state, the
 * per-phase wait above, the drop's x, the capped first landing, the blow's area, the follow-up
 * actions, the defeat event, immunities, the stun, the shadow and the silenced cues.
 */
#include "game/enemies/gorilla.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/app/game_random.h"
#include "game/enemies/forest_beasts_test_support.h"

namespace vosk::test {
namespace {

namespace types = actor_types;

// 1/32 is exact in binary, so frame counts times kFrame compare exactly with the jump times.
constexpr float kFrame = 1.0f / 32;

GorillaRecordValues gorillaValues() {
    GorillaRecordValues v;
    v.name = "config_gorilla_test";
    v.healthMax = 100;
    v.speedRunMax = 3.5f;
    v.weight = 200;
    v.slashDamage = 10;
    v.damageTimerMax = 0.3f;
    v.attackDistance = 50;
    v.attackDamage = 50;
    v.xpKill = 150;
    // Jump waits for phases 0 to 3, each distinct so the phase test can tell them apart.
    const float jumps[4] = {2.0f, 1.5f, 1.0f, 0.5f};
    for (int p = 0; p < 4; ++p)
        v.jumpTimes[p] = jumps[p];
    return v;
}

// The gorilla's arena with the hero at x 300; the screens the game opens are recorded.
class GorillaTest : public ForestBeastsFixture {
  protected:
    // A fixed seed makes the random facing and roar sound repeatable across runs.
    GorillaTest() : ForestBeastsFixture(300) { seedGameRandom(7); }

    Gorilla* addGorilla(const GorillaRecordValues& v = gorillaValues(),
                        Vec2<float> at = {300, 40}) {
        // The record is passed in, so placed gorillas never read the play config.
        return place<Gorilla>([&] { return std::make_unique<Gorilla>(pool_.get(), &map_, at, v); });
    }
    int runUntilAction(Gorilla* g, int action, int limit = 2000) {
        // Returns the frame on which the action was first seen, or -1 within the limit.
        return runUntil([&] { return g->action() == action; }, limit, kFrame);
    }
    // The story events the world posted since the last call, with their values.
    std::vector<std::pair<int, float>> storyEvents() { return world_.takeStoryEvents(); }
};

TEST_F(GorillaTest, ItTakesItsRecordByDifficultyAndTheStairwayOnlyInTheQuest) {
    struct Case {
        int difficulty;
        GameMode mode;
        PlaceId place;
        const char* record;
    };
    const Case cases[] = {
        {0, GameMode::Quest, PlaceId::BambooForest, "config_gorilla_easy"},
        {1, GameMode::Challenge, PlaceId::Stairway, "config_gorilla_medium"},
        {5, GameMode::Quest, PlaceId::Village, "config_gorilla_hard"},
        {1, GameMode::Quest, PlaceId::Stairway, "config_gorilla_medium_stairway"},
        {2, GameMode::Quest, PlaceId::Stairway, "config_gorilla_hard_stairway"},
    };
    Profile& p = world_.profile();
    for (const Case& c : cases) {
        p.play.difficulty = c.difficulty;
        p.play.gameMode = c.mode;
        // The last three cases show the stairway record needs both Quest mode and the stairway
        // place; difficulty 5 still expects the hard record.
        map_.setPlace(c.place);
        EXPECT_EQ(gameGorillaRecord(&map_).name, c.record);
    }
}

TEST_F(GorillaTest, ItStartsActive500AboveItsSpawnPointLeaping) {
    world_.profile().play.gameOverTip = 3;
    const size_t preloads = world_.preloadList().size();
    Gorilla* g = addGorilla();
    EXPECT_EQ(g->position(), Vec2<float>(300, 540));
    EXPECT_EQ(g->state(), Actor::kActive);
    EXPECT_EQ(g->action(), Gorilla::kLeapUp);
    EXPECT_EQ(g->velocity(), Vec2<float>(0, 40));
    EXPECT_EQ(g->typeCode(), types::kGorilla);
    // Constructing it sets the profile's game-over tip, overwriting the 3 set above.
    EXPECT_EQ(world_.profile().play.gameOverTip, Gorilla::kGameOverHint);
    // It queues the shared enemy sounds plus its own five for preloading.
    EXPECT_EQ(world_.preloadList().size() - preloads,
              static_cast<size_t>(SingleBodyEnemy::kSharedSounds + Gorilla::kSounds));
    EXPECT_FALSE(g->cutOutline().empty());
}

TEST_F(GorillaTest, ItWaitsAboveForItsPhasesJumpTimeChosenByHealth) {
    struct Case {
        float health;
        int phase;
    };
    // Exactly on a bound is the next phase.
    for (const Case& c : {Case{100, 0}, Case{75.5f, 0}, Case{75, 1}, Case{50, 2}, Case{25.5f, 2},
                          Case{25, 3}, Case{1, 3}}) {
        SCOPED_TRACE("health " + std::to_string(c.health));
        pool_->clear();
        Gorilla* g = addGorilla();
        // Damage brings health to the case value before the first frame, so phase() is read as the
        // wait begins.
        if (c.health < 100)
            g->takeDamage(100 - c.health);
        EXPECT_EQ(g->phase(), c.phase);
        // With phase 0's 2.0 s wait, the drop comes on frame 66, since 66 / 32 = 2.0 + 2 / 32.
        const int frames = runUntilAction(g, Gorilla::kDrop);
        // The wait counts from the leap, restarted by the first frame's end of a stun that
        // never ran; each frame is exact in binary.
        EXPECT_EQ(frames * kFrame, g->jumpTime(c.phase) + 2 * kFrame);
    }
}

TEST_F(GorillaTest, ItDropsWhereTheHeroIsHeadingKept50InsideTheArena) {
    struct Case {
        float heroX, heroVx, left, right, x;
    };
    const Case cases[] = {
        {300, 2, 0, 1000, 310}, {300, -4, 0, 1000, 280}, {10, 0, 0, 1000, 50},
        {990, 5, 0, 1000, 950}, {40, 0, 0, 80, 30},  // narrower than 100: right - 50
    };
    for (const Case& c : cases) {
        pool_->clear();
        map_.arenaLeft = c.left;
        map_.arenaRight = c.right;
        heroes().position = {c.heroX, 40};
        heroes().velocity = {c.heroVx, 0};
        Gorilla* g = addGorilla();
        // Entering the drop directly computes dropX from the hero set above: 300 - 4 * 5 = 280,
        // and 990 + 25 = 1015 clamped to 950.
        g->setAction(Gorilla::kDrop);
        EXPECT_EQ(g->position(), Vec2<float>(c.x, 700)) << c.heroX << " " << c.heroVx;
        EXPECT_EQ(g->velocity(), Vec2<float>(0, -20));
    }
}

TEST_F(GorillaTest, ItsFirstLandingNeverKillsTheHero) {
    struct Case {
        float heroHealth;
        float first;  // the first landing's damage; later ones do the full 50
    };
    for (const Case& c : {Case{0.5f, 0.00001f}, Case{30, 29}, Case{80, 50}}) {
        SCOPED_TRACE("hero health " + std::to_string(c.heroHealth));
        pool_->clear();
        heroes().knockBacks.clear();
        // The fake hero's health; the cases are under 1, under the blow and over it.
        heroes().healthPoints = c.heroHealth;
        Gorilla* g = addGorilla();
        // The first landing caps the blow: 0.5 gets 0.00001, 30 gets 29, 80 gets the full 50.
        ASSERT_GT(runUntilAction(g, Gorilla::kLanding), 0);
        EXPECT_FALSE(g->firstLanding());
        runUntilAction(g, Gorilla::kLeapUp);
        ASSERT_GT(runUntilAction(g, Gorilla::kLanding), 0);
        ASSERT_EQ(heroes().knockBacks.size(), 2u);
        EXPECT_FLOAT_EQ(heroes().knockBacks[0].damage, c.first);
        EXPECT_FLOAT_EQ(heroes().knockBacks[1].damage, 50);
    }
}

TEST_F(GorillaTest, TheLandingStrikesAroundItShakesTheGroundAndBurstsTheDust) {
    for (int facing : {0, 1}) {
        SCOPED_TRACE("facing " + std::to_string(facing));
        pool_->clear();
        Gorilla* g = addGorilla();
        // Runs until a drop with the wanted facing, which the seeded random draws at each drop.
        ASSERT_GT(runUntil([&] { return g->action() == Gorilla::kDrop && g->facing() == facing; },
                           4000, kFrame),
                  0);
        // Logs are cleared on the drop frame so only the landing's entries remain.
        heroes().knockBacks.clear();
        map_.effects.clear();
        map_.mediumShakes = 0;
        played().clear();
        float yBefore = g->position().y;
        runUntil(
            [&] {
                // Updated on every drop frame, so after the loop it holds the y of the last frame
                // before landing.
                if (g->action() == Gorilla::kDrop)
                    yBefore = g->position().y;
                return g->action() == Gorilla::kLanding;
            },
            200, kFrame);
        ASSERT_EQ(heroes().knockBacks.size(), 1u);
        const Rect<float>& r = heroes().knockBacks[0].area;
        const float x = g->position().x;
        // attackDistance 50 gives x - 50 facing 0 and x - 0.4 * 50 = x - 20 facing 1.
        EXPECT_FLOAT_EQ(r.origin.x, facing == 0 ? x - 50 : x - 20);
        EXPECT_FLOAT_EQ(r.origin.y, yBefore) << "where it was before the landing frame's move";
        // Width 1.4 * 50 = 70; height is fixed at 70.
        EXPECT_FLOAT_EQ(r.size.x, 70);
        EXPECT_FLOAT_EQ(r.size.y, 70);
        EXPECT_FLOAT_EQ(g->position().y, 40);
        EXPECT_EQ(map_.mediumShakes, 1);
        // One landing effect (kind 12) at its feet on the ground.
        ASSERT_EQ(map_.count(12), 1);
        EXPECT_EQ(map_.effects.back().spawn.position, Vec2<float>(x, 40));
        EXPECT_EQ(map_.effects.back().spawn.mirrored, facing == 0 ? 1 : 0);
        EXPECT_EQ(playedFrom(Gorilla::kSoundFolder).back(), 4) << "the landing's thud";
    }
}

TEST_F(GorillaTest, AfterAHitItTauntsAfterAMissItRecoversThenRoarsAndLeapsAgain) {
    struct Case {
        bool hit;
        std::vector<int> actions;
    };
    const Case cases[] = {
        {true, {Gorilla::kTaunt, Gorilla::kRecover, Gorilla::kRoar, Gorilla::kLeapUp}},
        {false, {Gorilla::kRecover, Gorilla::kRoar, Gorilla::kLeapUp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit ? "hit" : "miss");
        pool_->clear();
        // The fake's answer is what hitHeroesKnockBack returns, so it drives taunt versus recover.
        heroes().hitAnswer = c.hit;
        Gorilla* g = addGorilla();
        ASSERT_GT(runUntilAction(g, Gorilla::kLanding), 0);
        map_.effects.clear();
        played().clear();
        std::vector<int> seen;
        runUntil(
            [&] {
                // Records each action change after the landing until the next leap.
                if (seen.empty() ? g->action() != Gorilla::kLanding : g->action() != seen.back())
                    seen.push_back(g->action());
                return g->action() == Gorilla::kLeapUp;
            },
            400, kFrame);
        EXPECT_EQ(seen, c.actions);
        // The dust bursts as it recovers and as it roars.
        EXPECT_EQ(map_.count(13), 2);
        const std::vector<int> cues = playedFrom(Gorilla::kSoundFolder);
        // A hit adds the taunt's cue 0 before the roar's; the leap itself plays no cue.
        ASSERT_EQ(cues.size(), c.hit ? 2u : 1u);
        if (c.hit) {
            EXPECT_EQ(cues.front(), 0) << "the taunt";
        }
        EXPECT_TRUE(cues.back() == 2 || cues.back() == 3) << "the roar";
    }
}

TEST_F(GorillaTest, ADefeatingBlowPostsItsStoryEventAndLeavesAFifthOfItsHealth) {
    struct Case {
        PlaceId place;
        int event;
    };
    // Quest mode, so the stairway place selects the second event.
    world_.profile().play.gameMode = GameMode::Quest;
    for (const Case& c : {Case{PlaceId::BambooForest, -9999}, Case{PlaceId::Stairway, -9998}}) {
        SCOPED_TRACE(c.event);
        pool_->clear();
        map_.setPlace(c.place);
        heroes().countedKills.clear();
        Gorilla* g = addGorilla();
        // 60 of 100 leaves 40 and reports true, with no event yet.
        EXPECT_TRUE(g->takeDamage(60));
        EXPECT_TRUE(storyEvents().empty());
        // The defeating 40 returns false, restores a fifth of the 100 (20) and posts the event
        // with value 2.
        EXPECT_FALSE(g->takeDamage(40));
        EXPECT_FLOAT_EQ(g->health(), 20);
        EXPECT_EQ(storyEvents(), (std::vector<std::pair<int, float>>{{c.event, 2.0f}}));
        // The next defeating blow posts it again.
        EXPECT_FALSE(g->takeDamage(25));
        EXPECT_FLOAT_EQ(g->health(), 20);
        EXPECT_EQ(storyEvents().size(), 1u);
        EXPECT_TRUE(heroes().countedKills.empty());
    }
    // A defeating slash pays nothing and reports nothing.
    pool_->clear();
    GorillaRecordValues v = gorillaValues();
    v.healthMax = 10;
    // Spawns 500 above the given y, so -460 puts it on the ground at 40.
    Gorilla* g = addGorilla(v, {300, -460});  // standing on the ground (40)
    g->setAction(Gorilla::kRecover);
    pool_->clearSlashPoints();
    // A slash segment across it at x 300; with health 10 the defeat leaves a fifth, 2.
    pool_->slashActors({240, 80}, {360, 90}, 0);
    EXPECT_FLOAT_EQ(g->health(), 2);
    EXPECT_EQ(heroes().questXp, 0);
    EXPECT_TRUE(heroes().slashed.empty());
    EXPECT_TRUE(actorsOfType(types::kGorilla + 1).empty()) << "never cut";
}

TEST_F(GorillaTest, ThePowerStrikeMissesItInTheAirAndOnLanding) {
    // With these tables the test expects a strike to cost 20, the record's slash damage of 10
    // doubled.
    world_.tables().powerPriceCount = 1;
    world_.tables().powerPrices[0][0].value = 2;
    world_.profile().upgrades.powerLevel[0] = 0;
    struct Case {
        int action;
        float health;
    };
    for (const Case& c :
         {Case{Gorilla::kLeapUp, 100}, Case{Gorilla::kDrop, 100}, Case{Gorilla::kLanding, 100},
          Case{Gorilla::kRoar, 80}, Case{Gorilla::kRecover, 80}, Case{Gorilla::kTaunt, 80},
          Case{Gorilla::kStunned, 80}}) {
        pool_->clear();
        Gorilla* g = addGorilla();
        // Each action is entered directly, so its immunity is tested without running frames.
        g->setAction(c.action);
        pool_->broadcastPowerStrike({0, 40});
        EXPECT_FLOAT_EQ(g->health(), c.health) << c.action;
        EXPECT_LE(g->strikeTimer(), 0) << "it never burns";
    }
}

TEST_F(GorillaTest, TheStunIsHalvedAndHoldsItOnlyAfterALanding) {
    struct Case {
        int action;
        bool held;
    };
    for (const Case& c : {Case{Gorilla::kRecover, true}, Case{Gorilla::kTaunt, true},
                          Case{Gorilla::kRoar, false}, Case{Gorilla::kLeapUp, false}}) {
        SCOPED_TRACE(c.action);
        pool_->clear();
        Gorilla* g = addGorilla();
        g->setAction(c.action);
        // A 2 s stun; one frame later it has been advanced by kFrame, then halved.
        pool_->broadcastPowerEffect(2.0f);
        pool_->update(kFrame, kFrame);
        EXPECT_FLOAT_EQ(g->stunTimer(), (2.0f - kFrame) / 2);
        if (!c.held) {
            // Roar and leap ignore the stun, keeping their action.
            EXPECT_EQ(g->action(), c.action);
            continue;
        }
        EXPECT_EQ(g->action(), Gorilla::kStunned);
        // Held until the halved time has run out, then it roars.
        const int frames = runUntilAction(g, Gorilla::kRoar);
        // The halved time is counted in whole frames, so it may be one frame off.
        EXPECT_NEAR(frames * kFrame, (2.0f - kFrame) / 2, kFrame + 1e-4f);
    }
}

TEST_F(GorillaTest, ItsShadowIsFullUpTo568AboveTheGroundAndGoneAt650) {
    struct Case {
        float above;
        float scale;  // of the full width; -1 hidden
    };
    for (const Case& c : {Case{0, 1}, Case{568.75f, 1}, Case{609.375f, 0.5f}, Case{650, -1}}) {
        pool_->clear();
        // The spawn y puts it exactly c.above over the ground of 40.
        Gorilla* g = addGorilla(gorillaValues(), {300, 40 + c.above - 500});
        const ShadowParams s = g->shadowParams();
        // The full width is 1.5 times the hit outline's width, the kind's shadow share.
        const float full = 1.5f * g->hitOutline().boundingRect().size.x;
        if (c.scale < 0) {
            EXPECT_EQ(s.hidden, -1) << c.above;
            continue;
        }
        EXPECT_EQ(s.hidden, 0);
        EXPECT_NEAR(s.width, c.scale * full, 1e-3) << c.above;
        EXPECT_NEAR(s.scaleY, 2 * c.scale, 1e-5);
        EXPECT_FLOAT_EQ(s.y, 35);
        EXPECT_FLOAT_EQ(s.x, g->facing() == 0 ? 300 - 0.2f * full : 300 + 0.2f * full);
    }
}

TEST_F(GorillaTest, ItsCuesAreSilentWhileTheHeroIsUnavailable) {
    Gorilla* g = addGorilla();
    for (const bool unavailable : {true, false}) {
        heroes().unavailable = unavailable;
        played().clear();
        for (int a : {Gorilla::kRoar, Gorilla::kDrop, Gorilla::kLanding, Gorilla::kTaunt})
            g->setAction(a);
        EXPECT_EQ(playedFrom(Gorilla::kSoundFolder).size(), unavailable ? 0u : 4u);
    }
}

}  // namespace
}  // namespace vosk::test

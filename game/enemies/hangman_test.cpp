/*
 * Exercises the hangman boss in the arena fixture with a fake hero manager. Helpers place a
 * hangman through the pool, reset the hero, and run frames of 1/8 s until a condition holds,
 * returning how many frames ran. The tests cover where it hangs and which record it takes, and its
 * run across the arena with mine groups thrown at even stops. They also cover phases by remaining
 * health, the mine-count draw and the mending of bad tuning. The rest check holding and releasing
 * the hero around each run, what starts the next run, and how a kill or a removal lets go of the
 * hero.
 */
#include "game/enemies/hangman.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/app/game_random.h"
#include "game/enemies/hangman_test_support.h"
#include "tests/support/log_capture.h"

namespace vosk::test {
namespace {

namespace types = actor_types;

// Frames of 1/8 s: every sum of them is exact, so the half-second release and the waiting
// delay fall on known frames.
constexpr float kFrame = 0.125f;

// Each phase is {groups, fewest mines, most mines}: three groups of one to three mines, with
// slashes of 10 against 100 health.
HangmanRecordValues hangmanValues() {
    HangmanRecordValues v;
    v.name = "config_hangman_test";
    v.healthMax = 100;
    v.speedRunMax = 10;
    v.weight = 150;
    v.enterTime = 1.0f;
    v.slashDamage = 10;
    v.damageTimerMax = 0.2f;
    v.xpKill = 180;
    for (HangmanPhase& p : v.phases)
        p = HangmanPhase{3, 1, 3};
    return v;
}

// The hangman's arena with the hero far right of where the hangman hangs (x 220).
class HangmanTest : public HangmanArenaFixture {
  protected:
    // The seed fixes the random draws, so mine counts and facings repeat from run to run.
    HangmanTest() : HangmanArenaFixture(990) { seedGameRandom(5); }

    // A free hero standing at x, ready, with nothing noted yet.
    void resetHeroes(float x = 990) {
        FakeHeroManager& m = heroes();
        // Clears every flag that keeps the next run from starting.
        m.frozen = m.inAction = m.powerCode = m.unavailable = false;
        m.calls.clear();
        m.position = {x, 40};
    }

    Hangman* addHangman(const HangmanRecordValues& v = hangmanValues()) {
        Hangman* made = nullptr;
        EXPECT_TRUE(pool_->placeCutPart([&] {
            // The given position is ignored: the hangman hangs at the arena's left plus 220, at y
            // 310.
            auto h = std::make_unique<Hangman>(pool_.get(), &map_, Vec2<float>(-500, -500), v);
            made = h.get();
            return std::unique_ptr<Actor>(std::move(h));
        }));
        return made;
    }

    // Runs frames until done says so (checked after each), at most limit; the frames run.
    int runUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int i = 1; i <= limit; ++i) {
            pool_->update(kFrame, kFrame);
            if (done())
                return i;
        }
        return -1;
    }

    // Runs the hangman's current run to its end: the first frame of its wait is next.
    void finishRun(Hangman* h) {
        ASSERT_GT(runUntil([&] { return h->mode() == Hangman::kWaiting; }), 0);
    }

    // A slash across the hangman's body where it hangs now; true when it cut it.
    bool slash(Hangman* h) {
        const Vec2<float> at = h->position();
        pool_->clearSlashPoints();
        // A horizontal cut 160 wide, 50 to 60 below the position, where the hanging body is.
        return pool_->slashActors({at.x - 80, at.y - 60}, {at.x + 80, at.y - 50}, 0);
    }

    int freezes() const { return count("freeze"); }
    int unfreezes() const { return count("unfreeze"); }
    int count(const std::string& call) const {
        return static_cast<int>(
            std::count(map_.heroes.calls.begin(), map_.heroes.calls.end(), call));
    }
};

TEST_F(HangmanTest, ItHangsAtTheStartedArenaAndHoldsTheHeroFromItsFirstFrame) {
    // The game-over tip is set first so the test can see it replaced by the hangman's hint.
    world_.profile().play.gameOverTip = 33;
    map_.arenaLeft = 300;
    map_.arenaRight = 1300;
    Hangman* h = addHangman();
    EXPECT_EQ(world_.profile().play.gameOverTip, Hangman::kGameOverHint);
    // The arena's left of 300 plus 220 gives x 520.
    EXPECT_EQ(h->position(), Vec2<float>(520, 310)) << "whatever position it was given";
    EXPECT_EQ(h->facing(), 1);
    EXPECT_EQ(h->state(), Actor::kActive);
    EXPECT_EQ(h->typeCode(), types::kHangman);
    // The cut outline's top is the rope's end: the figure hangs below its position.
    const Rect<float> cut = h->cutOutline().boundingRect();
    EXPECT_FLOAT_EQ(h->bodyOffset().y, -(cut.origin.y + cut.size.y));
    EXPECT_FLOAT_EQ(h->bodyOffset().x, -h->anchorPoint().x);
    // Clips 1 to 3 play at 1.5 times speed, and every other clip at normal speed.
    for (int i = 0; i < Hangman::kClipCount; ++i)
        EXPECT_FLOAT_EQ(h->clipSpeed(i), i >= 1 && i <= 3 ? 1.5f : 1.0f) << i;
    // The shadow shrinks with height over the ground at 40: 270 of 400 leaves a scale of 0.325.
    const float scale = 1 - (310.0f - 40) / 400;
    EXPECT_FLOAT_EQ(h->shadowParams().width, 2 * h->hitOutline().boundingRect().size.x * scale);
    // The run starts at once: the hero is held before any frame ran.
    EXPECT_EQ(h->mode(), Hangman::kRun);
    EXPECT_TRUE(heroes().frozen);
    EXPECT_TRUE(h->isHoldingHero());
    pool_->update(kFrame, kFrame);
    EXPECT_EQ(h->action(), Hangman::kSetOff);
}

TEST_F(HangmanTest, ItTakesItsRecordByDifficultyAndTheStairwayOnlyInTheQuest) {
    struct Case {
        int difficulty;
        GameMode mode;
        PlaceId place;
        const char* record;
    };
    // Difficulties above 2 take the hard record. The stairway suffix appears only for the quest at
    // the stairway, so a challenge there takes the plain record.
    const Case cases[] = {
        {0, GameMode::Quest, PlaceId::BambooForest, "config_hangman_easy"},
        {1, GameMode::Challenge, PlaceId::Stairway, "config_hangman_medium"},
        {2, GameMode::Quest, PlaceId::BambooForest, "config_hangman_hard"},
        {7, GameMode::Quest, PlaceId::Stairway, "config_hangman_hard_stairway"},
        {0, GameMode::Quest, PlaceId::Stairway, "config_hangman_easy_stairway"},
    };
    Profile& p = world_.profile();
    for (const Case& c : cases) {
        p.play.difficulty = c.difficulty;
        p.play.gameMode = c.mode;
        map_.setPlace(c.place);
        EXPECT_EQ(gameHangmanRecord(&map_).name, c.record);
    }
}

TEST_F(HangmanTest, ARunEndsInsideTheFarSideOfTheArena) {
    // It hangs at left + 220: left of the middle in a wide arena, on it or right of it in a
    // narrow one.
    struct Case {
        float right;
        float end;
    };
    // With the left at 0 the start is 220. When the arena's middle lies right of the start, the
    // run ends 160 inside the right edge (1000 gives 840, 441 gives 281). Otherwise it ends at
    // 160.
    for (const Case& c : {Case{1000, 840}, Case{441, 281}, Case{440, 160}, Case{300, 160}}) {
        map_.arenaRight = c.right;
        Hangman* h = addHangman();
        EXPECT_EQ(h->runStart(), Vec2<float>(220, 310));
        EXPECT_EQ(h->runEnd(), Vec2<float>(c.end, 310)) << "arena right " << c.right;
        pool_->clear();
    }
}

TEST_F(HangmanTest, ItStopsAtEvenFractionsOfTheWayAndThrowsEachGroupAheadOntoTheFloor) {
    RecordingKinds kinds;
    Hangman* h = addHangman();
    struct Stop {
        float x;
        int groupSize;
        size_t firstMine;
    };
    std::vector<Stop> stops;
    int before = h->action();
    // Notes each frame on which the action turns to taking a mine, with the position, the group
    // size and how many mines were made before it.
    runUntil([&] {
        if (h->action() == Hangman::kTakeMine && before != Hangman::kTakeMine)
            stops.push_back({h->position().x, h->groupSize(), kinds.made.size()});
        before = h->action();
        return h->mode() == Hangman::kWaiting;
    });
    EXPECT_FLOAT_EQ(h->position().x, 840);
    EXPECT_EQ(h->facing(), 0) << "it turns to the arena's middle";
    ASSERT_EQ(stops.size(), 3u);
    for (size_t s = 0; s < stops.size(); ++s) {
        SCOPED_TRACE("stop " + std::to_string(s));
        // Three groups split the 620 from 220 to 840 into quarters, giving stops at 375, 530 and
        // 685.
        EXPECT_NEAR(stops[s].x, 220 + 620 * (s + 1) / 4.0f, 1e-3);
        EXPECT_GE(stops[s].groupSize, 1);
        EXPECT_LE(stops[s].groupSize, 3);
        const size_t end = s + 1 < stops.size() ? stops[s + 1].firstMine : kinds.made.size();
        ASSERT_EQ(end - stops[s].firstMine, static_cast<size_t>(stops[s].groupSize));
        for (size_t m = stops[s].firstMine; m < end; ++m) {
            const ActorSpawnArgs& a = kinds.made[m].args;
            EXPECT_EQ(kinds.made[m].type, types::kHangmanMine);
            // Every mine starts 20 ahead of the stop at y 210 and flies at speed 15.
            EXPECT_EQ(a.position, Vec2<float>(stops[s].x + 20, 210));
            EXPECT_NEAR(std::hypot(a.second.x, a.second.y), 15, 0.01);
            // Where its straight flight meets the floor: 40, 95, 150 ... ahead.
            const float landing = a.position.x + a.second.x * (40 - a.position.y) / a.second.y;
            // The nth mine of a group, counted from 0, lands 40 plus 55 times n ahead of the stop.
            EXPECT_NEAR(landing, stops[s].x + 40 + 55 * static_cast<float>(m - stops[s].firstMine),
                        0.05);
        }
    }
}

TEST_F(HangmanTest, EachGroupTakesThePhaseOfTheHealthItHasAtItsStop) {
    RecordingKinds kinds;
    HangmanRecordValues v = hangmanValues();
    const int mines[4] = {1, 2, 3, 3};
    for (int p = 0; p < 4; ++p)
        v.phases[p] = HangmanPhase{3, mines[p], mines[p]};
    Hangman* h = addHangman(v);
    // Hurt after the first and the second group: phase 2 (70 of 100), then phase 3 (45).
    runUntil([&] { return h->groupsThrown() == 1; });
    // 30 damage leaves 70 of 100, which is phase index 1 with two mines. The later 25 leaves 45,
    // which is index 2 with three mines.
    h->takeDamage(30);
    runUntil([&] { return h->groupsThrown() == 2; });
    h->takeDamage(25);
    finishRun(h);
    // One, two and three mines, one group per phase.
    EXPECT_EQ(kinds.made.size(), 1u + 2u + 3u);

    // On a bound it is the next phase's.
    struct Case {
        float health;
        int phase;
    };
    // The bounds fall at 75, 50 and 25 of 100, and a health exactly on a bound belongs to the
    // higher index.
    for (const Case& c : {Case{100, 0}, Case{75.5f, 0}, Case{75, 1}, Case{50.5f, 1}, Case{50, 2},
                          Case{25.5f, 2}, Case{25, 3}, Case{1, 3}}) {
        Hangman* fresh = addHangman();
        fresh->takeDamage(100 - c.health);
        EXPECT_EQ(fresh->phase(), c.phase) << "health " << c.health;
    }
}

TEST_F(HangmanTest, MineCountsAreDrawnEvenlyFromTheFewestToTheMost) {
    HangmanRecordValues v = hangmanValues();
    v.phases[0] = HangmanPhase{1, 2, 4};
    v.phases[1] = HangmanPhase{1, 3, 3};
    Hangman* h = addHangman(v);
    int seen[6] = {};
    // 3000 draws over three counts expect about 1000 each, and 850 leaves room for chance.
    for (int i = 0; i < 3000; ++i) {
        const int n = h->drawMineCount(0);
        ASSERT_GE(n, 2);
        ASSERT_LE(n, 4);
        ++seen[n];
    }
    for (int n = 2; n <= 4; ++n)
        EXPECT_GT(seen[n], 850) << n;
    // One count only: nothing is drawn.
    seedGameRandom(9);
    // Seeding before and after shows that a draw with only one possible count takes nothing from
    // the process random source.
    EXPECT_EQ(h->drawMineCount(1), 3);
    const long next = processRandom().next();
    seedGameRandom(9);
    EXPECT_EQ(processRandom().next(), next);
}

TEST_F(HangmanTest, BadPhaseTuningIsMendedWithOneWarningNamingTheRecord) {
    HangmanRecordValues v = hangmanValues();
    v.name = "config_hangman_mended";
    v.phases[0] = HangmanPhase{0, 1, 1};
    v.phases[2] = HangmanPhase{-3, 3, 1};
    LogCapture log;
    Hangman* h = addHangman(v);
    // A second hangman from the same record adds no warnings, so each warning is given once.
    addHangman(v);
    const std::vector<std::string> warnings = log.messages();
    EXPECT_EQ(warnings,
              (std::vector<std::string>{
                  "Configuration config_hangman_mended: phase1_groups_number 0 is below 1, "
                  "taken as 1",
                  "Configuration config_hangman_mended: phase3_groups_number -3 is below 1, "
                  "taken as 1",
                  "Configuration config_hangman_mended: phase3_max_mine_number 1 is below "
                  "phase3_min_mine_number 3, taken as 3"}));
    EXPECT_EQ(h->phaseValues(0).groups, 1);
    EXPECT_EQ(h->phaseValues(2).maxMines, 3);
    // After mending, the fewest and the most are both 3, which leaves 3 as the only count.
    EXPECT_EQ(h->drawMineCount(2), 3);
    // The mended run of one group ends and lets go of the hero.
    pool_->clear();
    // Cleared by hand so that the release after this run can be seen.
    heroes().frozen = false;
    h = addHangman(v);
    finishRun(h);
    // The single-group run ends, and the hero is let go within 10 frames.
    runUntil([&] { return !heroes().frozen; }, 10);
    EXPECT_FALSE(heroes().frozen);
}

TEST_F(HangmanTest, TheHeroIsReleasedHalfASecondAfterARunOrAtOnceWhenClose) {
    struct Case {
        const char* name;
        float heroX;
        int releaseFrame;  // of the wait
    };
    // Half a second is 4 frames of 1/8 s, so a far hero is released in the fifth frame. Within 220
    // of the run's end at 840, the release comes in the second frame.
    const Case cases[] = {
        {"hero far: after half a second", 100, 5},
        {"hero within 220: in the second frame", 840 - 219, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pool_->clear();
        heroes().position = {c.heroX, 40};
        Hangman* h = addHangman();
        finishRun(h);
        EXPECT_TRUE(heroes().frozen);
        EXPECT_EQ(runUntil([&] { return !heroes().frozen; }, 20), c.releaseFrame);
        // The group count starts over after each run.
        EXPECT_EQ(h->groupsThrown(), 0);
    }
}

TEST_F(HangmanTest, TheNextRunStartsWhenTheHeroStaysCloseForTheDelayAndIsReady) {
    struct Case {
        const char* name;
        std::function<void(FakeHeroManager&)> then;
        int startFrame;  // of the wait; -1 none within 40 frames
    };
    const auto none = [](FakeHeroManager&) {};
    // Being in action, having a power code or being unavailable each keeps the run from starting
    // within 40 frames.
    const Case cases[] = {
        // Close from the wait's first frame: 1 s (8 frames) after it.
        {"close and ready", none, 10},
        {"in action", [](FakeHeroManager& m) { m.inAction = true; }, -1},
        {"power 28-34", [](FakeHeroManager& m) { m.powerCode = true; }, -1},
        {"unavailable", [](FakeHeroManager& m) { m.unavailable = true; }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pool_->clear();
        // At 800 the hero is 40 from where the run ends, which counts as close.
        resetHeroes(800);
        Hangman* h = addHangman();
        finishRun(h);
        c.then(heroes());
        EXPECT_EQ(runUntil([&] { return h->mode() == Hangman::kRun; }, 40), c.startFrame);
    }

    // Away when the delay has passed: no run until the hero is close again, then at once.
    pool_->clear();
    resetHeroes(800);
    Hangman* h = addHangman();
    finishRun(h);
    // Three frames pass with the hero close, less than the 1 s delay.
    runUntil([] { return false; }, 3);
    heroes().position = {100, 40};
    // At 100 the hero is far, so no run starts even after the delay.
    EXPECT_EQ(runUntil([&] { return h->mode() == Hangman::kRun; }, 24), -1);
    heroes().position = {700, 40};
    // Back close with the delay already passed, the run starts in the first frame.
    EXPECT_EQ(runUntil([&] { return h->mode() == Hangman::kRun; }, 24), 1);
}

TEST_F(HangmanTest, AHurtThatDoesNotKillStartsARunAtOnce) {
    struct Case {
        float damage;
        int mode;
        bool frozen;
    };
    // 10 of 100 hurts and starts a run that holds the hero. 100 kills, so the hangman stays
    // waiting and the hero stays free.
    for (const Case& c : {Case{10, Hangman::kRun, true}, Case{100, Hangman::kWaiting, false}}) {
        pool_->clear();
        Hangman* h = addHangman();
        finishRun(h);
        runUntil([&] { return !heroes().frozen; });
        h->takeDamage(c.damage);
        EXPECT_EQ(h->mode(), c.mode) << c.damage;
        EXPECT_EQ(heroes().frozen, c.frozen) << c.damage;
    }
    // Across both cases only the kill is counted, and only once.
    EXPECT_EQ(heroes().countedKills, std::vector<int>{types::kHangman});
}

TEST_F(HangmanTest, AnUnhurtHangmanHoldsForItsWholeRunAHurtOneLetsGoAfterSixSeconds) {
    HangmanRecordValues v = hangmanValues();
    v.speedRunMax = 0.5f;  // a run of some 40 s
    Hangman* unhurt = addHangman(v);
    // 80 frames of 1/8 s.
    runUntil([] { return false; }, 80);  // 10 s
    EXPECT_TRUE(unhurt->isHoldingHero());
    EXPECT_TRUE(heroes().frozen);

    pool_->clear();
    Hangman* hurt = addHangman(v);
    // A hurt starts the 6 s limit on holding the hero.
    hurt->takeDamage(1);
    runUntil([] { return false; }, 48);  // 6 s
    EXPECT_TRUE(hurt->isHoldingHero());
    EXPECT_TRUE(heroes().frozen);
    // The 49th frame passes 6 s, and the hangman lets go.
    runUntil([] { return false; }, 1);
    EXPECT_FALSE(hurt->isHoldingHero());
    EXPECT_FALSE(heroes().frozen);
    EXPECT_EQ(hurt->mode(), Hangman::kRun) << "it walks on without the hero";
}

TEST_F(HangmanTest, ThePowerStrikeAndTheStunDoNothingToIt) {
    Hangman* h = addHangman();
    // Both powers are sent through the pool to its actors.
    pool_->broadcastPowerStrike(h->position());
    pool_->broadcastPowerEffect(5);
    const float x = h->position().x;
    runUntil([] { return false; }, 16);
    EXPECT_FLOAT_EQ(h->health(), 100);
    // It keeps moving along its run.
    EXPECT_GT(h->position().x, x) << "it walks on";
    EXPECT_EQ(map_.count(EffectKind::Spray), 0) << "nothing burns";
}

TEST_F(HangmanTest, AKillPaysXpAndCutsItInTwoHangingBodiesWithoutOrbs) {
    HangmanRecordValues v = hangmanValues();
    v.healthMax = 10;
    Hangman* h = addHangman(v);
    // A slash of 10 against health 10 kills in one cut.
    EXPECT_TRUE(slash(h));
    EXPECT_EQ(heroes().questXp, 180);
    const std::vector<std::string> events = eventLines(world_.takeEvents());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "message +180XP 2.5");
    pool_->update(kFrame, kFrame);
    // The two pieces are actors of the next type code.
    const std::vector<Actor*> pieces = actorsOfType(types::kHangman + 1);
    EXPECT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(actorsOfType(types::kHangman).empty());
    EXPECT_TRUE(map_.healthOrbs.empty());
    EXPECT_TRUE(map_.xpOrbs.empty());
}

// A hangman that goes while it holds the hero, or before it lets go after a run, lets go.
TEST_F(HangmanTest, CutOrRemovedWhileItHoldsTheHeroItLetsGo) {
    struct Case {
        const char* name;
        std::function<void(Hangman*)> before;
        std::function<void(Hangman*)> go;
    };
    // Health 25 against slashes of 10 needs three hits. Between tries, a frame runs with half a
    // second of real time but only 0.01 of game time.
    const auto killBySlashes = [this](Hangman* h) {
        // The first slash hurts and starts a run; a later one kills.
        for (int i = 0; i < 10 && !slash(h); ++i)
            pool_->update(0.5f, 0.01f);
    };
    const auto waitFree = [this](Hangman* h) {
        finishRun(h);
        runUntil([&] { return !heroes().frozen; });
    };
    const auto clear = [this](Hangman*) { pool_->clear(); };
    const Case cases[] = {
        {"a slash starts a run, a later segment kills", waitFree, killBySlashes},
        {"removed during a run", [](Hangman*) {}, clear},
        {"removed before the release after a run", [this](Hangman* h) { finishRun(h); }, clear},
        {"the guest's copy gone with its type", [](Hangman*) {},
         [this](Hangman*) { pool_->deleteType(types::kHangman); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pool_->clear();
        resetHeroes();
        HangmanRecordValues v = hangmanValues();
        // 25 health survives the first slash.
        v.healthMax = 25;
        Hangman* h = addHangman(v);
        c.before(h);
        c.go(h);
        EXPECT_FALSE(heroes().frozen);
    }
    // Killed while waiting with the hero free: nothing to let go of.
    pool_->clear();
    resetHeroes();
    HangmanRecordValues v = hangmanValues();
    v.healthMax = 10;
    Hangman* h = addHangman(v);
    finishRun(h);
    runUntil([&] { return !heroes().frozen; });
    // The unfreeze count taken before the kill shows that the kill makes no such call when the
    // hero is already free.
    const int before = unfreezes();
    ASSERT_TRUE(slash(h));
    EXPECT_FALSE(heroes().frozen);
    EXPECT_EQ(unfreezes(), before);
}

}  // namespace
}  // namespace vosk::test

/*
 * Drives a Phantom through the forest fixture's arena one fixed frame at a time and checks its
 * behaviour from outside: its action, position, health, translucency timer and the sounds it
 * plays. The cases cover summoning when it spawns, monkeys shielding it, being hurt and running to
 * an edge, dying in place, when its voice cue plays, and standing still while the hero is out of
 * play. The random seed is fixed, so summons and placement repeat from run to run.
 */
#include "game/enemies/phantom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/app/game_random.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/forest_beasts_test_support.h"
#include "game/enemies/little_monkey.h"
#include "tools/democontent/gunslinger_content.h"

namespace vosk::test {
namespace {

namespace types = actor_types;

// The common frame step, 32 frames a second, so a 2 s idle clock runs out after about 64 frames.
constexpr float kFrame = 1.0f / 32;

// Every phase gets the same monkey count and a 2 s start timer, so a change of phase never changes
// what a test sees; health 100 makes damage values read as percentages.
PhantomRecordValues phantomValues(int monkeys = 2) {
    PhantomRecordValues v;
    v.name = "config_phantom_test";
    v.healthMax = 100;
    v.speedRunMax = 10;
    v.weight = 100;
    v.slashDamage = 10;
    v.damageTimerMax = 0.25f;
    v.xpKill = 50;
    for (int p = 0; p < 4; ++p)
        v.phases[p] = PhantomPhase{monkeys, 2.0f};
    return v;
}

// The phantom's arena (0 to 1000, ground 40) with the hero at x 300 and the demo's packs of
// the phantom and the monkeys it summons.
class PhantomTest : public ForestBeastsFixture {
  protected:
    // The hero stands at x 300, left of the arena's centre at 500, which sets the direction the
    // phantom runs in when hurt.
    PhantomTest() : ForestBeastsFixture(300) {
        install(pack::kPhantomFolder, pack_);
        seedGameRandom(5);
    }

    // Spawns at ground height 40, by default at x 600, right of the hero.
    Phantom* addPhantom(const PhantomRecordValues& v = phantomValues(), float x = 600) {
        return place<Phantom>(
            [&] { return std::make_unique<Phantom>(pool_.get(), &map_, Vec2<float>(x, 40), v); });
    }
    // Gives the frame count runUntil reports; the tests read a positive count as reached and -1 as
    // not reached within the limit.
    int runUntilAction(Phantom* p, int action, int limit = 2000) {
        return runUntil([&] { return p->action() == action; }, limit, kFrame);
    }
    // Marks every monkey cut apart, then runs one frame so the marks take effect before the next
    // check.
    void killMonkeys() {
        for (Actor* m : actorsOfType(types::kLittleMonkey))
            m->markCutApart();
        pool_->update(kFrame, kFrame);
    }

    std::vector<uint8_t> pack_ = tools::democontent::phantomPack();
};

// A count of 0 still brings one monkey, 1 brings one and 3 brings three; spawning also sets the
// profile's game over tip.
TEST_F(PhantomTest, ItStartsSummoningAndASummonBringsItsPhasesMonkeysAtLeastOne) {
    struct Case {
        int number;
        int monkeys;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{3, 3}}) {
        SCOPED_TRACE("number " + std::to_string(c.number));
        // Clears the pool so that each case counts only its own monkeys.
        pool_->clear();
        world_.profile().play.gameOverTip = 0;
        Phantom* p = addPhantom(phantomValues(c.number));
        EXPECT_EQ(world_.profile().play.gameOverTip, Phantom::kGameOverHint);
        EXPECT_EQ(p->translucentColor(), Rgba(255, 255, 255, 119));
        EXPECT_EQ(p->action(), Phantom::kSummonStart);
        EXPECT_EQ(p->position(), Vec2<float>(600, 40));
        ASSERT_GT(runUntilAction(p, Phantom::kIdle), 0);
        EXPECT_EQ(static_cast<int>(actorsOfType(types::kLittleMonkey).size()), c.monkeys);
        EXPECT_TRUE(p->hasLiveSummons());
    }
}

// With the pool full of skippers no monkey can spawn, yet the summon still ends in idle, so
// refused spawns count toward the total.
TEST_F(PhantomTest, RefusedSpawnsStillCountAndAStunCutsTheSummonShort) {
    Phantom* p = addPhantom(phantomValues(3));
    fillPool(types::kSkipper);
    ASSERT_GT(runUntilAction(p, Phantom::kIdle), 0);
    EXPECT_TRUE(actorsOfType(types::kLittleMonkey).empty());

    pool_->clear();
    p = addPhantom(phantomValues(3));
    ASSERT_GT(runUntilAction(p, Phantom::kSummonOne), 0);
    // A stun during the first monkey's summon makes it idle on the next frame, and for 100 frames
    // it does not return to summoning.
    p->applyPowerEffect(5);
    pool_->update(kFrame, kFrame);
    EXPECT_EQ(p->action(), Phantom::kIdle) << "the stun's first frame idles it";
    // Held idle by the stun with one monkey out.
    EXPECT_EQ(runUntilAction(p, Phantom::kSummonOne, 100), -1);
    EXPECT_EQ(actorsOfType(types::kLittleMonkey).size(), 1u);
}

TEST_F(PhantomTest, MonkeysShieldItAndTheChimeRingsOnlyWhenTheLastTranslucencyEnded) {
    Phantom* p = addPhantom();
    ASSERT_GT(runUntilAction(p, Phantom::kIdle), 0);
    played().clear();
    // Both blows land while monkeys live: health stays 100, it stays idle, and only the first blow
    // plays cue 5.
    EXPECT_FALSE(p->takeDamage(30));
    EXPECT_FALSE(p->takeDamage(30));
    EXPECT_EQ(p->health(), 100);
    EXPECT_EQ(p->action(), Phantom::kIdle);
    // The translucency lasts 4 tints of the record's 0.25 s damage timer: 4 × 0.25 = 1.0 s.
    EXPECT_FLOAT_EQ(p->translucentTimer(), 1.0f);
    EXPECT_EQ(playedFrom(131), std::vector<int>{5}) << "the second blow restarts it silently";
    // A timer below zero means the translucency has ended, so the next blow plays the cue again.
    runUntil([&] { return p->translucentTimer() < 0; }, 100, kFrame);
    played().clear();
    EXPECT_FALSE(p->takeDamage(30));
    EXPECT_EQ(playedFrom(131), std::vector<int>{5});

    // The idle clock stands while monkeys live.
    for (int i = 0; i < 200; ++i)
        pool_->update(kFrame, kFrame);
    EXPECT_EQ(p->action(), Phantom::kIdle);
    // After 200 frames its action timer is still under two frames, because the idle clock stood
    // still.
    EXPECT_LT(p->actionTimer(), 2 * kFrame);

    // Without them, it starts its summon after the phase's start time.
    killMonkeys();
    const int frames = runUntilAction(p, Phantom::kSummonStart);
    // The phase's start timer is 2 s, about 64 frames at 1/32 s, allowing two frames either way.
    EXPECT_NEAR(frames * kFrame, 2.0f, 2 * kFrame);
}

TEST_F(PhantomTest, UnshieldedItIsHurtRunsToAnEdgeAndSummonsAgain) {
    Phantom* p = addPhantom();
    ASSERT_GT(runUntilAction(p, Phantom::kIdle), 0);
    killMonkeys();
    // With no monkeys the blow counts: health goes from 100 to 70 and it turns to its hurt action.
    EXPECT_TRUE(p->takeDamage(30));
    EXPECT_EQ(p->health(), 70);
    EXPECT_EQ(p->action(), Phantom::kHurt);
    ASSERT_GT(runUntilAction(p, Phantom::kRun), 0);
    // The hero is left of the centre: it runs away to the right.
    EXPECT_EQ(p->facing(), 1);
    EXPECT_GT(p->velocity().x, 0);
    ASSERT_GT(runUntilAction(p, Phantom::kSummonStart), 0);
    // It ends its run between x 900 and 920, short of the 1000 edge, and summons from there.
    EXPECT_GT(p->position().x, 900);
    EXPECT_LT(p->position().x, 920);
}

TEST_F(PhantomTest, AKillingSlashMakesItDieInPlaceAndAStunCannotStopIt) {
    Phantom* p = addPhantom();
    ASSERT_GT(runUntilAction(p, Phantom::kIdle), 0);
    killMonkeys();
    // The killing blow records one kill of the phantom's type with the hero manager.
    EXPECT_TRUE(p->takeDamage(100));
    EXPECT_EQ(heroes().countedKills, std::vector<int>{types::kPhantom});
    p->cutApart(Vec2<float>(560, 80), Vec2<float>(640, 80));
    EXPECT_EQ(p->action(), Phantom::kDying);
    EXPECT_EQ(p->state(), Actor::kActive);
    // Parts cut from an actor would show up as type kPhantom + 1; none do.
    EXPECT_TRUE(actorsOfType(types::kPhantom + 1).empty()) << "no cut parts";
    pool_->update(kFrame, kFrame);
    // The stun comes after the dying frame, and every later frame must still show the dying
    // action.
    p->applyPowerEffect(3);
    int frames = 0;
    while (!actorsOfType(types::kPhantom).empty() && frames < 400) {
        pool_->update(kFrame, kFrame);
        ++frames;
        if (!actorsOfType(types::kPhantom).empty()) {
            ASSERT_EQ(p->action(), Phantom::kDying);
        }
    }
    // The +1 counts the frame at the line after cutApart; at 1/32 s, 3 s is about 96 frames.
    EXPECT_NEAR((frames + 1) * kFrame, 3.0f, 2 * kFrame) << "removed 3 s after it began to die";
}

// Its voice speaks in the frames whose action timer lies in the first sixtieth of a second of
// every fourth second, whatever the frame length: one frame of a window or two, or none when
// a long frame steps over it.
TEST_F(PhantomTest, ItsVoiceSpeaksInTheFirstSixtiethOfEveryFourthSecond) {
    // 0.01 and 0.007 are shorter than the 1/60 s window, so they cannot step over one; 1/32 and
    // 0.03 are longer and may.
    for (const float frame : {0.01f, 0.007f, 1.0f / 32, 0.03f}) {
        SCOPED_TRACE(frame);
        PhantomRecordValues v = phantomValues();
        for (PhantomPhase& phase : v.phases)
            phase.monkeyStartTimer = 13.0f;  // a long idle clock: windows at 4, 8 and 12 s
        Phantom* p = addPhantom(v);
        ASSERT_GT(runUntilAction(p, Phantom::kIdle), 0);
        killMonkeys();
        std::vector<int> windows;
        int frames = 0;
        // Runs while it idles, capped at 3000 frames; its 13 s clock should end the loop first.
        while (p->action() == Phantom::kIdle && ++frames < 3000) {
            played().clear();
            pool_->update(frame, frame);
            const double t = static_cast<double>(p->actionTimer());
            if (p->action() != Phantom::kIdle)
                break;
            // The window is the multiple of 4 s at or below t: for t = 8.005, floor(8.005 / 4) = 2
            // gives window 8, and 8.005 − 8 < 1/60, so exactly one cue 3 or 4 must play that
            // frame.
            const int window = 4 * static_cast<int>(std::floor(t / 4));
            const bool inWindow = t - window < 1.0 / 60;
            std::vector<int> voice;
            for (int res : playedFrom(131))
                if (res == 3 || res == 4)
                    voice.push_back(res);
            EXPECT_EQ(voice.size(), inWindow ? 1u : 0u) << "at " << t << " s";
            // Each window is listed once even when two frames fall inside it; window 0 stays out
            // of the list.
            if (inWindow && window > 0 && (windows.empty() || windows.back() != window))
                windows.push_back(window);
        }
        EXPECT_EQ(p->action(), Phantom::kSummonStart) << "the idle clock ran out";
        // Frames shorter than the window never step over one: the windows at 4, 8 and 12 s.
        if (frame < 1.0f / 60) {
            EXPECT_EQ(windows, (std::vector<int>{4, 8, 12}));
        }
        // Removes this phantom so the next frame length starts with a fresh one alone.
        for (Actor* a : actorsOfType(types::kPhantom))
            a->markCutApart();
        pool_->update(frame, frame);
    }
}

TEST_F(PhantomTest, ItIsFrozenWhileTheHeroIsOutOfPlay) {
    Phantom* p = addPhantom();
    // With the hero out of play, after 100 frames it is still starting its summon with the same
    // action timer, has brought no monkey and played no sound.
    heroes().unavailable = true;
    played().clear();
    const float timer = p->actionTimer();
    for (int i = 0; i < 100; ++i)
        pool_->update(kFrame, kFrame);
    EXPECT_EQ(p->action(), Phantom::kSummonStart);
    EXPECT_EQ(p->actionTimer(), timer);
    EXPECT_TRUE(actorsOfType(types::kLittleMonkey).empty());
    EXPECT_TRUE(playedFrom(131).empty());
}

}  // namespace
}  // namespace vosk::test

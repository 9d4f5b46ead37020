/*
 * Drives the hint state machine directly through setHintState, updateHint and drawHint on a
 * level-0 TestPlace whose actor manager is a RecordingPool, so tests set enemy positions and the
 * killer index by hand. The built clip pack is written first, so states play real clips and
 * closings end when those clips do. ScriptedRandom fixes the draw that picks a killer tip.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/animation_control.h"
#include "game/app/game_random.h"
#include "game/maps/map_frame_test_support.h"

namespace vosk::test {
namespace {

// A place over the built hint clips with a recording actor pool.
class HintTest : public MapTest {
  protected:
    HintTest() {
        bundle.writeFile("109", "mp", builtFile("109.mp"));
        place = std::make_unique<TestPlace>(0, 40);
        pool = new RecordingPool(place.get(), nullptr);
        place->actorManager_.reset(pool);
    }
    // The 1e-4 margin stops float sums from adding a step: 0.3 s at 0.1 runs three updates, not
    // four.
    void run(float seconds, float dt = 0.1f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            place->updateHint(dt);
    }
    void draw(float offsetX = 0) {
        place->drawHint({offsetX, 0}, Rect<float>(0, 0, 480, 320), Transform{});
    }

    std::unique_ptr<TestPlace> place;
    RecordingPool* pool = nullptr;
};

// The first update switches to state 1 and restarts its clock; the second marks the tip shown at
// 0.1 s. run(5.7) reaches 5.8 s, short of 6, and run(0.3) crosses 6 s.
TEST_F(HintTest, FirstCaptainTipShowsOncePerProfile) {
    profile().story.firstCaptain = 1;
    place->updateHint(0.1f);
    EXPECT_EQ(place->hintState(), 1);
    ASSERT_GT(place->hintNode()->childCount(), 0) << "the tip's clip plays";
    place->updateHint(0.1f);
    EXPECT_EQ(profile().story.firstCaptain, 2);
    run(5.7f);
    EXPECT_EQ(place->hintState(), 1) << "still inside its 6 s";
    run(0.3f);
    EXPECT_EQ(place->hintState(), 2) << "then its closing";
    run(1.0f);
    EXPECT_EQ(place->hintState(), 0);
    EXPECT_TRUE(place->isHintIdle());
    run(10);
    EXPECT_EQ(place->hintState(), 0) << "never again";
}

// Draws 0, 1, 2 and 4 choose tips 3, 5, 7 and 5. Screen x is enemy x plus offset. 50 lies within
// 100 of the left edge, 240 and 700 - 500 = 200 fit, and 400 + 100 = 500 passes 480, so drawing
// drops the first and last tips.
TEST_F(HintTest, KillerTipOverAnEnemyNearTheEdgeIsDropped) {
    struct Case {
        const char* name;
        long draw;
        float enemyX, offsetX;
        int chosen;
        bool kept;
    };
    const Case cases[] = {
        {"skipper at screen x 50", 0, 50, 0, 3, false},
        {"in the middle", 1, 240, 0, 5, true},
        {"far in the world, scrolled into view", 2, 700, -500, 7, true},
        {"right edge", 4, 400, 0, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place->setHintState(0);
        pool->positions = {{0, 0}, {c.enemyX, 70}};
        pool->setKillerIndex(1);
        ScriptedRandom draws({c.draw});
        place->updateHint(0.1f);
        EXPECT_EQ(place->hintState(), c.chosen);
        draw(c.offsetX);
        EXPECT_EQ(place->hintState(), c.kept ? c.chosen : 0);
        EXPECT_EQ(pool->killerIndex(), c.kept ? 1 : -1) << "the killer is forgotten with it";
        if (c.kept) {
            run(6.2f);
            EXPECT_EQ(place->hintState(), c.chosen + 1) << "its closing after 6 s";
            run(1.0f);
            EXPECT_EQ(place->hintState(), 0);
            EXPECT_EQ(pool->killerIndex(), -1);
        }
    }
}

// Panels have no clip-end branch and wait. Transitions and closings follow their clip within 1 s.
// Tip 9 is still up at 5.8 s and tip 11 closes at 6.1 s. State 21 plays no clip and has no branch.
TEST_F(HintTest, StatesAdvanceByTimeOrByTheirClipOnly) {
    struct Case {
        int state;
        float seconds;
        int after;
    };
    const Case cases[] = {
        {13, 10, 13}, {15, 10, 15},   {17, 10, 17}, {19, 10, 19},  // panels wait for the place
        {14, 1, 15},  {16, 1, 17},    {18, 1, 19},  {20, 1, 0},    // transitions
        {2, 1, 0},    {4, 1, 0},      {12, 1, 0},                  // closings
        {9, 5.8f, 9}, {11, 6.1f, 12},                              // tips a place may set
        {21, 1, 21},                                               // no clip, no step
    };
    pool->positions = {{240, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        pool->setKillerIndex(0);
        place->setHintState(c.state);
        // Every setHintState call restarts the hint clock.
        EXPECT_EQ(place->hintTime(), 0);
        run(c.seconds);
        EXPECT_EQ(place->hintState(), c.after);
    }
}

}  // namespace
}  // namespace vosk::test

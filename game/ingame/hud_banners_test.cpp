/*
 * Tests the slash counter, the checkpoint banner and the star rating against a FakeHudLevel from
 * the HudTest fixture. Each fixture builds its element over a bare parent Node. Each test then
 * sets fields on the fake level and runs one parent.update per frame, so every check reads the
 * element's state after exactly the frames the test has stepped. The cases cover text by game mode
 * and tutorial step, fading, jitter drawn through the game random, one sound per banner start, and
 * each star's layout and animation queue.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/animation_queue.h"
#include "engine/scene/label.h"
#include "engine/scene/node.h"
#include "game/app/game_random.h"
#include "game/ingame/checkpoint_banner.h"
#include "game/ingame/hud_test_fixture.h"
#include "game/ingame/slash_counter.h"
#include "game/ingame/star_rating.h"

namespace vosk {
namespace {

// The counter takes its place from a placeholder under SlashCounter::kPlaceholderKey at (50, 20),
// so the jitter test measures x from 50 and y stays 20.
class SlashCounterTest : public test::HudTest {
  protected:
    SlashCounterTest() {
        addPlaceholder(parent, SlashCounter::kPlaceholderKey, 50, 20, 10, 10);
        counter =
            std::make_unique<SlashCounter>(&level, parent, profile(), app->worldContext().random());
    }
    const std::string& text() { return counter->text().text(); }
    float x() { return counter->text().node()->x; }

    test::FakeHudLevel level;
    Node parent{-1};
    std::unique_ptr<SlashCounter> counter;
};

// Counts of 0 and 1 show no text; from 2 on the text appears. Its alpha falls as the combo timer
// rises: timer 0 gives 255, 0.5 gives 127 and 1 gives 0.
TEST_F(SlashCounterTest, CountsFromTwoFadingWithTheComboTimer) {
    struct Case {
        int count;
        float timer;
        const char* text;
        int alpha;
    };
    for (const Case& c : {Case{0, 0, "", -1}, Case{1, 0, "", -1}, Case{2, 0, "2 slash", 255},
                          Case{3, 0.5f, "3 slash", 127}, Case{3, 1, "3 slash", 0}}) {
        level.combo = c.count;
        level.comboTimer = c.timer;
        parent.update(1.0f / 60);
        EXPECT_EQ(text(), c.text) << c.count;
        // An alpha of -1 marks a case with no text, where the colour is not checked.
        if (c.alpha >= 0) {
            EXPECT_EQ(counter->text().label()->color.a, c.alpha) << c.count;
        }
    }
}

// With these scripted draws the first three frames put x at 50 - 3, 50 + 3 and 50. After 12 frames
// x is still off 50, and after 14 the jitter has ended.
TEST_F(SlashCounterTest, JittersThreeUnitsForAFifthOfASecondThroughTheGameRandom) {
    ScriptedRandom draws({0, 200, 100, 50});
    level.combo = 2;
    parent.update(1.0f / 60);
    EXPECT_FLOAT_EQ(x(), 50 - 3);
    parent.update(1.0f / 60);
    EXPECT_FLOAT_EQ(x(), 50 + 3);
    parent.update(1.0f / 60);
    EXPECT_FLOAT_EQ(x(), 50);
    frames(parent, 9);
    EXPECT_NE(x(), 50);  // still within 0.2 s
    frames(parent, 2);
    EXPECT_FLOAT_EQ(x(), 50);
    // Once the jitter has ended, frames with the same count take no draws, and a new count takes
    // exactly one.
    const size_t taken = draws.taken();
    frames(parent, 5);
    EXPECT_EQ(draws.taken(), taken);
    EXPECT_EQ(counter->text().node()->y, 20);
    // A new count jitters again.
    level.combo = 3;
    parent.update(1.0f / 60);
    EXPECT_EQ(draws.taken(), taken + 1);
}

// Mode 5 shows SURVIVAL at 4.9 s and shows the revive prompt from 5 s while revive is set,
// otherwise the count. Modes 7, 8 and 9 show their banner with 60, 150 and 300 seconds at 1 s.
// Mode 9 shows the count by 6 s, and mode 6 shows it at once.
TEST_F(SlashCounterTest, TwoPlayerModesShowTheirBannerFirstThenTheRevivePrompt) {
    struct Case {
        int mode;
        float survival;
        bool revive;
        const char* text;
    };
    level.combo = 4;
    for (const Case& c :
         {Case{5, 0, false, "SURVIVAL"}, Case{5, 4.9f, true, "SURVIVAL"},
          Case{5, 5, true, "Pinch the screen to revive your friend"}, Case{5, 5, false, "4 slash"},
          Case{7, 1, false, "COMPETITIVE  60 SEC"}, Case{8, 1, false, "COMPETITIVE  150 SEC"},
          Case{9, 1, true, "COMPETITIVE  300 SEC"}, Case{9, 6, true, "4 slash"},
          Case{6, 0, true, "4 slash"}}) {
        // Modes are given as plain ints in the cases and cast here.
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        level.survival = c.survival;
        level.revive = c.revive;
        parent.update(1.0f / 60);
        EXPECT_EQ(text(), c.text) << c.mode << " at " << c.survival;
    }
}

// There is no shared banner: each case builds its own after setting the profile, so no banner
// carries state from an earlier case.
class CheckpointBannerTest : public test::HudTest {
  protected:
    test::FakeHudLevel level;
};

// A tutorial level (its phase not negative) reads TUTORIAL COMPLETED! at each of its
// checkpoints, the heal lesson's included; no other mode shows a text.
TEST_F(CheckpointBannerTest, OneSoundAsTheTimerStartsAndTheTextByModeAndTutorial) {
    struct Case {
        int mode;
        int tutorialPhase;
        const char* text;
    };
    for (const Case& c :
         {Case{0, -1, "CHECKPOINT!"}, Case{0, 0, "TUTORIAL COMPLETED!"},
          Case{0, 2, "TUTORIAL COMPLETED!"}, Case{1, -1, ""}, Case{1, 0, ""}, Case{4, -1, ""}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " phase " << c.tutorialPhase);
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        profile().story.tutorialStep = c.tutorialPhase;
        Node parent(-1);
        CheckpointBanner banner(&level, parent, profile(), app->worldContext().sound());
        const int before = sounds();
        // Starting at 0 makes the next step a rise from 0 to 1, the only step in this sequence
        // that adds a sound.
        level.banner = 0;
        parent.update(1.0f / 60);
        EXPECT_EQ(sounds(), before);
        level.banner = 1;
        parent.update(1.0f / 60);
        EXPECT_EQ(sounds(), before + 1);
        EXPECT_EQ(banner.text().text(), c.text);
        EXPECT_EQ(banner.text().label()->color.a, 255);
        // At a timer of 0.1 the alpha reads 102, which is 40% of 255. At 0 the text is cleared and
        // no further sound plays.
        level.banner = 0.1f;
        parent.update(1.0f / 60);
        EXPECT_EQ(banner.text().label()->color.a, 102);
        level.banner = 0;
        parent.update(1.0f / 60);
        EXPECT_EQ(banner.text().text(), "");
        EXPECT_EQ(sounds(), before + 1);
    }
}

class StarRatingTest : public test::HudTest {
  protected:
    // The stars centre on (100, 50) in the composition node.
    StarRatingTest() {
        rating = std::make_unique<StarRating>(&level, composition, 100, 50, app->displayType_);
    }

    test::FakeHudLevel level;
    Node composition{-1};
    std::unique_ptr<StarRating> rating;
};

// There are six children in order: three outlines at x 75, 100 and 125 (25 apart around the
// centre), at y 45 and scaled 0.7, followed by the three stars, each at y 50.
TEST_F(StarRatingTest, OutlinesThenStarsAroundTheCentre) {
    ASSERT_EQ(composition.childCount(), 6);
    auto it = composition.children().begin();
    for (float x : {75.0f, 100.0f, 125.0f}) {
        EXPECT_EQ(it->x, x);
        EXPECT_EQ(it->y, 45);
        EXPECT_FLOAT_EQ(it->scaleX, 0.7f);
        ++it;
    }
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(&*it++, rating->star(k));
        EXPECT_EQ(rating->star(k)->y, 50);
    }
}

// Gaining stars gives each star a child and leaves one step waiting in its queue. Losing stars
// empties the lost stars' queues and drops them to 50 - 1000, while star 1 keeps its waiting step.
TEST_F(StarRatingTest, GainingAllStarsStartsEveryQueueAndLosingClearsAndDrops) {
    level.stars = 3;
    composition.update(1.0f / 60);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        // Appearing now, the shine waiting behind it.
        EXPECT_GT(rating->star(k)->childCount(), 0);
        EXPECT_EQ(rating->queue(k).waiting(), 1u);
        EXPECT_GT(rating->queue(k).remaining(), 0);
    }
    level.stars = 1;
    composition.update(1.0f / 60);
    EXPECT_EQ(rating->queue(1).waiting(), 1u);
    EXPECT_EQ(rating->star(1)->y, 50);
    for (int k : {2, 3}) {
        EXPECT_EQ(rating->queue(k).waiting(), 0u);
        EXPECT_EQ(rating->star(k)->y, 50 - 1000);
    }
    // Unchanged: nothing happens.
    composition.update(1.0f / 60);
    EXPECT_EQ(rating->star(2)->y, 50 - 1000);
}

}  // namespace
}  // namespace vosk

/*
 * Checks the order and arguments of the steps Map runs each frame, and what its draw paints, by
 * reading the log that FramePlace's hooks and recording managers fill. Each case sets the game
 * mode, display type or hero fields first and then builds a fresh FramePlace, because the place
 * reads the profile and world both when it is built and when it updates. Further tests follow the
 * dim level's fade and the dark quad it drives, and the shake and banner timers, all stepped
 * through update.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/display_type.h"
#include "engine/render/color_quad_drawable.h"
#include "game/maps/map_frame_test_support.h"

namespace vosk::test {
namespace {

using Log = std::vector<std::string>;

// Starts each test with the sprite colour override off, so the draw test sees only what draw
// itself does to the flag.
class MapFrameTest : public MapTest {
  protected:
    MapFrameTest() { world.overrideSpriteColour = false; }
};

// Slow motion divides the scene step by 100. A 0.05 s frame gives 0.0005 to layers, place, waves
// and the second argument of actors and effects, while heroes, the first argument and the hint
// keep 0.05. With the hero leaving the arena, only the two quest cases end in next arena.
TEST_F(MapFrameTest, UpdateRunsItsStepsInOrder) {
    struct Case {
        const char* name;
        int mode;
        bool slow;
        Log expected;
    };
    const Case cases[] = {
        {"quest, hero leaving the arena",
         0,
         false,
         {"layers 0.05", "place 0.05", "waves 0.05", "heroes 0.05", "actors 0.05 0.05",
          "effects 0.05 0.05", "health orbs 0", "xp orbs 0", "hint 0.05", "next arena"}},
        {"slow motion: the scene step is a hundredth, heroes and hint take the frame",
         0,
         true,
         {"layers 0.0005", "place 0.0005", "waves 0.0005", "heroes 0.05", "actors 0.05 0.0005",
          "effects 0.05 0.0005", "health orbs 0", "xp orbs 0", "hint 0.05", "next arena"}},
        {"challenge: leaving the arena goes nowhere",
         4,
         false,
         {"layers 0.05", "place 0.05", "waves 0.05", "heroes 0.05", "actors 0.05 0.05",
          "effects 0.05 0.05", "health orbs 0", "xp orbs 0", "hint 0.05"}},
        {"two-player level: neither",
         6,
         false,
         {"layers 0.05", "place 0.05", "waves 0.05", "heroes 0.05", "actors 0.05 0.05",
          "effects 0.05 0.05", "health orbs 0", "xp orbs 0", "hint 0.05"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the place is built, since construction also reads the game mode.
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        FramePlace place;
        place.heroes->heroesSlowMotion = c.slow;
        // Puts the hero past the arena exit, so the mode alone decides whether goToNextArena is
        // called. runArenaFlow stays off, so that call is only noted.
        place.heroes->exitState = true;
        // Keeps only the calls this update makes.
        place.log.clear();
        place.update(0.05f);
        EXPECT_EQ(place.log, c.expected);
        // The checkpoint a retry starts from: the level number plus the arena.
        EXPECT_EQ(profile().play.level, 4);
    }
}

// With zero health, update must not call updateWaves at all, not even with a zero step.
TEST_F(MapFrameTest, NoWaveAdvancesWhileTheHeroHasNoHealth) {
    FramePlace place;
    place.heroes->health = 0;
    place.update(0.05f);
    // rfind from position 0 can only match at the start, so any line beginning with waves fails.
    for (const std::string& line : place.log)
        EXPECT_EQ(line.rfind("waves", 0), std::string::npos) << line;
}

// Only mode 1 copies the hero's unavailable flag into the tower profile; in mode 0, heroDown stays
// false.
TEST_F(MapFrameTest, TowerFlagFollowsTheUnavailableHero) {
    for (int mode : {0, 1}) {
        profile().play.gameMode = static_cast<GameMode>(mode);
        profile().tower.heroDown = false;
        FramePlace place;
        place.heroes->unavailable = true;
        place.update(0.05f);
        EXPECT_EQ(profile().tower.heroDown, mode == 1) << mode;
    }
}

// Both displays paint the same eleven steps; the tablet differs only by its bar node, which the
// log does not show. Only actors and heroes are drawn with the override on, tinted 30a0f0, the hex
// of the stage colour set below.
TEST_F(MapFrameTest, DrawPaintsBackToFrontWithTheStageColourOnActorsAndHeroesOnly) {
    struct Case {
        const char* name;
        int displayType;
        Log expected;
    };
    const Case cases[] = {
        {"phone",
         kNormalDisplay,
         {"group 0 off", "entering off", "group 1 off", "actor shadows off", "hero shadows off",
          "actors on 30a0f0", "heroes on 30a0f0", "effects off", "trails off", "group 2 off",
          "hint off"}},
        {"tablet, the bar last",
         kTabletDisplay,
         {"group 0 off", "entering off", "group 1 off", "actor shadows off", "hero shadows off",
          "actors on 30a0f0", "heroes on 30a0f0", "effects off", "trails off", "group 2 off",
          "hint off"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.displayType = c.displayType;
        FramePlace place;
        place.stageColor_ = Rgba(0x30, 0xa0, 0xf0, 255);
        place.draw({0, 0}, Rect<float>(0, 0, 480, 320), Transform{});
        EXPECT_EQ(place.log, c.expected);
        EXPECT_FALSE(world.overrideSpriteColour) << "the override is left off";
        EXPECT_EQ(place.tabletBarNode() != nullptr, c.displayType == kTabletDisplay);
    }
    world.displayType = kNormalDisplay;
}

// The quad's alpha is dimLevel times 100 and its colour channels are zeroed, so 0.5 gives 50 and
// 1.0 gives 100. A zero level or either two-player mode leaves the quad as set, which shows as the
// untouched alpha 4.
TEST_F(MapFrameTest, DarkeningQuadAlphaAndWhenItIsDrawn) {
    struct Case {
        const char* name;
        int mode;
        float dimLevel;
        int alpha;  // -1: the quad keeps its colour (not drawn)
    };
    const Case cases[] = {
        {"half dark", 0, 0.5f, 50},
        {"fully dark", 3, 1.0f, 100},
        {"not dark: no quad", 0, 0.0f, -1},
        {"two-player co-operative: never", 5, 1.0f, -1},
        {"two-player competitive: never", 9, 0.5f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        FramePlace place;
        place.dimLevel_ = c.dimLevel;
        place.dimQuad_->color = Rgba(1, 2, 3, 4);
        place.draw({0, 0}, Rect<float>(0, 0, 480, 320), Transform{});
        if (c.alpha < 0) {
            EXPECT_EQ(place.dimQuad_->color.a, 4);
        } else {
            EXPECT_EQ(place.dimQuad_->color.r, 0);
            EXPECT_EQ(place.dimQuad_->color.a, c.alpha);
        }
    }
}

// With a dim target of 0.3 the level still climbs toward 1, at 2 per second: five 0.05 s steps
// reach 0.5, and ten more would pass 1 but it stops there. At a zero target it falls at the same
// rate; eleven steps (0.55 s) make sure it reaches 0 despite float sums.
TEST_F(MapFrameTest, DarkeningFadesInAndOutOverHalfASecond) {
    FramePlace place;
    place.heroes->dim = 0.3f;
    for (int i = 0; i < 5; ++i)
        place.update(0.05f);
    EXPECT_NEAR(place.dimLevel(), 0.5f, 1e-5f);
    for (int i = 0; i < 10; ++i)
        place.update(0.05f);
    EXPECT_EQ(place.dimLevel(), 1.0f) << "stops at the target";
    place.heroes->dim = 0;
    for (int i = 0; i < 11; ++i)
        place.update(0.05f);
    EXPECT_EQ(place.dimLevel(), 0.0f);
}

TEST_F(MapFrameTest, ShakeAndBannerTimersCountTheRealStep) {
    FramePlace place;
    place.heroes->heroesSlowMotion = true;  // the timers still take the frame's step
    place.shake(2);
    place.bannerTime_ = 2;
    int strongFrames = 0, smallFrames = 0;
    for (int i = 0; i < 40; ++i) {
        strongFrames += place.isShakingStrong();
        smallFrames += place.isShakingSmall() && !place.isShakingStrong();
        place.update(0.125f);
    }
    EXPECT_EQ(strongFrames, 4) << "0.5 s strong";
    EXPECT_EQ(smallFrames, 12) << "then 1.5 s small";
    EXPECT_FALSE(place.isShakingSmall());
    EXPECT_LE(place.timerFraction(), 0.0f);
    place.shakeMedium();
    EXPECT_TRUE(place.isShakingMedium());
    for (int i = 0; i < 4; ++i)
        place.update(0.125f);
    EXPECT_FALSE(place.isShakingMedium());
}

}  // namespace
}  // namespace vosk::test

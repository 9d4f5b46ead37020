/*
 * Tests for the cargo hold map, each run on a Cargo built on the ShipTest fixture. They cover four
 * behaviours: a table arena whose code is not 1 is marked as transit; a tablet widens only the
 * scroll limits; the hint's story panels take the touches; and the landing hero waits through the
 * four panels before it goes into play. The panel tests feed a touch at a chosen hint state and
 * time, then compare the resulting state and the number of touches that reached the hero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/display_type.h"
#include "game/hero/hero.h"
#include "game/hero/hero_state.h"
#include "game/maps/ship_test_support.h"

namespace vosk::test {
namespace {

using Calls = std::vector<std::string>;

// Counts the log lines that start with "hero touchBegan". rfind with position 0 is a prefix test
// that only looks at the start, and each bool adds 0 or 1.
int heroTouches(const std::vector<std::string>& log) {
    int n = 0;
    for (const std::string& line : log)
        n += line.rfind("hero touchBegan", 0) == 0;
    return n;
}

// ShipCargoMap::transitOfArenaCode returns 0 only for code 1, so the code 50 written into entry 16
// of every table must come out as transit flag 1.
TEST_F(ShipTest, CargoSticksInATableAreATransitArena) {
    // Only code 1 fights: 50 is a transit arena too in a table.
    for (ArenaTable& t : tables().arenaTables)
        t.entries[16].arena = 50;
    Cargo sticks(kFirstCargo, 1);
    EXPECT_EQ(sticks.arena(2).transitFlag, 1);
    EXPECT_FALSE(sticks.isFixedCameraArena());
    posted();
}

// buildArenas widens only the scroll limits on a tablet, by kTabletMargin (16). With the arena at
// 1280..1920 that gives 1264..1936, while the arena records stay unchanged.
TEST_F(ShipTest, CargoScrollLimitsWiderOnATablet) {
    for (int display : {kNormalDisplay, kTabletDisplay}) {
        SCOPED_TRACE(display);
        world.displayType = display;
        Cargo place(16, 1);
        const float margin = display == kTabletDisplay ? 16 : 0;
        EXPECT_EQ(place.scrollLeftLimit(), 1280 - margin);
        EXPECT_EQ(place.scrollRightLimit(), 1920 + margin);
        EXPECT_EQ(place.arena(2).left, 1280) << "the records keep their bounds";
        EXPECT_EQ(place.arena(2).right, 1920);
        posted();
    }
    // Puts the display back to normal once both passes are done.
    world.displayType = kNormalDisplay;
}

TEST_F(ShipTest, CargoPanelsTakeTheTouches) {
    struct Case {
        const char* name;
        int state;
        float time;
        int after;
        int heroTouches;
    };
    // input closes a panel only when the state is odd and hintTime_ is above kPanelTime (1.0). So
    // 13 at 0.5 s stays 13, while 13 at 1.2 s and 15 at 1.05 s advance. The even closing states 14
    // to 20 swallow the touch unchanged. States 0 and 12 lie outside 13..20, so Map::input passes
    // the touch to the hero.
    const Case cases[] = {
        {"a panel just shown: swallowed", 13, 0.5f, 13, 0},
        {"a panel read a second: it closes", 13, 1.2f, 14, 0},
        {"second panel", 15, 1.05f, 16, 0},
        {"third panel", 17, 3, 18, 0},
        {"fourth panel", 19, 1.5f, 20, 0},
        {"a closing: swallowed", 14, 0.1f, 14, 0},
        {"the last closing: swallowed", 20, 0.1f, 20, 0},
        {"idle: the hero's", 0, 0, 0, 1},
        {"a tip's closing: the hero's", 12, 0.1f, 12, 1},
    };
    Cargo place(kFirstCargo, 1);
    posted();
    std::vector<std::string> log;
    recordHeroesAndPool(place, log, -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        place.setHintState(c.state);
        if (c.state != 0)
            place.updateHint(c.time);
        place.touchBegan({100, 100}, {0, 0}, 0);
        EXPECT_EQ(place.hintState(), c.after);
        EXPECT_EQ(heroTouches(log), c.heroTouches);
    }
    // The log is cleared at the start of each case, so only the last case's line remains: the
    // touch in state 12, with the touch's coordinates.
    EXPECT_EQ(log, Calls{"hero touchBegan (100,100) (0,0) 0 0"});
}

TEST_F(ShipTest, CargoHeroFliesInAndWaitsForThePanels) {
    // A hero with health, so that it stays on its feet once in play.
    tables().lifePrices.prices[0].value = tables().lifePrices.topValue = 100;
    tables().lifePrices.count = 1;
    Cargo place(kFirstCargo, 1);
    posted();
    Hero* hero = place.heroManager()->firstPlayerHero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->state(), kHeroFlyIn);
    const float dt = 1.0f / 30;
    int frames = 0;
    // Allows up to 600 frames, 20 seconds at 30 frames per second, for the fly-in to land and show
    // panel 13.
    while (place.hintState() != 13 && frames++ < 600)
        place.update(dt);
    ASSERT_EQ(place.hintState(), 13) << "panel 1 when landed";
    EXPECT_EQ(hero->state(), kHeroLanded);
    // Steps whole frames until the accumulated time reaches the given seconds. For example, 0.5 s
    // at dt 1/30 is about 15 updates; rounding in the float sum can add one more.
    auto wait = [&](float seconds) {
        for (float t = 0; t < seconds; t += dt)
            place.update(dt);
    };
    wait(0.5f);
    // After only 0.5 s the panel's time is still under kPanelTime, so the touch is swallowed and
    // the state stays 13.
    place.touchBegan({240, 160}, {0, 0}, 0);
    EXPECT_EQ(place.hintState(), 13) << "too early";
    place.powerButtonA();
    place.powerButtonB();
    EXPECT_EQ(hero->state(), kHeroLanded) << "no power gesture here";
    // This brings panel 13 to about 1.2 s, so the first touch in the loop closes it at once. Each
    // later panel first waits 1.1 s.
    wait(0.7f);
    for (int panel = 13; panel <= 19; panel += 2) {
        SCOPED_TRACE(panel);
        ASSERT_EQ(place.hintState(), panel);
        if (panel > 13)
            wait(1.1f);
        place.touchBegan({240, 160}, {0, 0}, 0);
        EXPECT_EQ(place.hintState(), panel + 1);
        EXPECT_EQ(hero->state(), kHeroLanded);
        wait(1.0f);  // the closing plays out
    }
    EXPECT_TRUE(place.isHintIdle());
    place.update(dt);
    // The arena holds the crew, not the samurai: the hero goes into play free to run and cut,
    // not into the duel's stand-off at the arena's edge.
    EXPECT_EQ(hero->state(), kHeroStanding) << "the hero goes on";
}

}  // namespace
}  // namespace vosk::test

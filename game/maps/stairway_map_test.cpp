/*
 * Tests the stairway map on the SummitTest tables. It checks that a too-narrow flight warns once
 * and never climbs, the climb and draw positions on flights and landings, the refusal of run-dust
 * effects over flights, and the tower score counting landings. Each test sets fields such as
 * currentArena_, layers_, screenWidth_ and the hero or effect pool directly, then checks computed
 * values or the drawn records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/maps/summit_test_support.h"

namespace vosk::test {
namespace {

TEST_F(SummitTest, StairwayWithANarrowFlightWarnsOnceAndNeverClimbs) {
    Stairway place(kFirstStairway, 1);
    posted();
    // A pack whose flight is 315 units wide leaves no room to climb: a warning, no climb.
    place.layers_[StairwayMap::kFlightLayer].width = 315;
    LogCapture log;
    place.buildArenas();
    int warnings = 0;
    for (const std::string& line : log.lines())
        warnings += line.rfind("[WARNING]", 0) == 0;
    EXPECT_EQ(warnings, 1) << "one line for the whole staircase";
    // With room 0, climbAt is 0 on the flight and on the landing before it, even at points that
    // would climb on a wider flight.
    for (int arena : {0, 1}) {
        place.currentArena_ = arena;
        for (float x : {560.0f + 150, 560.0f + 200, 560.0f + 315, 2000.0f})
            EXPECT_EQ(place.climbAt(x), 0) << arena << " " << x;
    }
}

TEST_F(SummitTest, StairwayClimbsOnTheFlights) {
    Stairway place(kFirstStairway, 1);
    posted();
    struct Case {
        const char* name;
        int arena;
        float heroX;
        float climb;
    };
    // The first flight spans 560 to 1260 and rises over 385 units from 710 to 1095.
    const Case cases[] = {
        {"flight: before 150 past its left", 1, 709, 0},
        {"flight: exactly 150 past its left", 1, 710, 0},
        {"flight: halfway", 1, 902.5f, 189},
        {"flight: exactly 165 before its right", 1, 1095, 378},
        {"flight: beyond", 1, 1200, 378},
        {"flight: past its right bound", 1, 2000, 378},
        {"second flight: halfway", 3, 2242.5f, 189},
        {"landing: within", 0, 300, 0},
        {"landing: exactly 150 past its right", 0, 710, 0},
        {"landing: beyond 150 past its right", 0, 748.5f, 37.8f},
        {"the last landing (even)", 4, 5000, 0},
        {"after the last arena", 5, 5000, 0},
    };
    // heroManager_ owns the fake after reset; the raw pointer only moves the hero for each case.
    auto* heroes = new FakeHeroManager;
    place.heroManager_.reset(heroes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place.currentArena_ = c.arena;
        heroes->position = {c.heroX, 76};
        // The check uses EXPECT_NEAR because the climb divides by room: 189 is 378 x 192.5 / 385,
        // and 37.8 is 378 x 38.5 / 385.
        EXPECT_NEAR(place.climb(), c.climb, 1e-3);
    }

    // Arena k drawn at base + (k div 2) x 378, base = offset.y - (i div 2) x 378 - climb.
    place.currentArena_ = 1;
    // With the hero halfway up the first flight the climb is 189, so the pairs are drawn at y
    // -189, 189 and 567.
    heroes->position = {902.5f, 76};
    place.noting = true;
    // Each picture's x is offset.x plus the arena's left bound: 0, 560, 1260, 1900 and 2600 give
    // -600, -40, 660, 1300 and 2000.
    place.drawLayerGroup(0, {-600, 0}, Rect<float>(0, 0, 480, 320), Transform{});
    // The distant row at 0.8: from x = -480 tiles k0 = 1 to 5, those on screen.
    EXPECT_EQ(place.drawn, (std::vector<Stairway::Drawn>{{0, 0, 0},
                                                         {1, -224, 0},
                                                         {1, 32, 0},
                                                         {1, 288, 0},
                                                         {2, -600, -189},
                                                         {16, -40, -189},
                                                         {4, 660, 189},
                                                         {16, 1300, 189},
                                                         {12, 2000, 567}}));
    place.drawn.clear();
    // The front group draws the layer after each back layer at the same place.
    place.drawLayerGroup(2, {-600, 0}, Rect<float>(0, 0, 480, 320), Transform{});
    EXPECT_EQ(
        place.drawn,
        (std::vector<Stairway::Drawn>{
            {3, -600, -189}, {17, -40, -189}, {5, 660, 189}, {17, 1300, 189}, {13, 2000, 567}}));
    // A tile starting exactly at the screen's width is not drawn; nor is a row of tiles of
    // width 0 (a pack without the picture).
    auto distant = [&](float offsetX) {
        place.drawn.clear();
        place.drawLayerGroup(0, {offsetX, 0}, Rect<float>(0, 0, 480, 320), Transform{});
        std::vector<float> xs;
        for (const auto& d : place.drawn)
            if (d.layer == StairwayMap::kDistant)
                xs.push_back(d.x);
        return xs;
    };
    // At offset 0 the tiles fall at 0, 256 and 512, and the third starts past the 480 screen.
    EXPECT_EQ(distant(0), (std::vector<float>{0, 256}));
    place.screenWidth_ = 512;
    // The tile at 512 is still skipped by the strict comparison.
    EXPECT_EQ(distant(0), (std::vector<float>{0, 256})) << "512 is the screen's width";
    place.layers_[StairwayMap::kDistant].width = 0;
    // A zero width skips the row before any division by w.
    EXPECT_EQ(distant(-100), std::vector<float>{});
}

TEST_F(SummitTest, StairwayRefusesEffectsOverAFlight) {
    Stairway place(kFirstStairway, 1);
    posted();
    auto* effects = new RecordingEffects(&place);
    place.effectPool_.reset(effects);
    struct Case {
        const char* name;
        int arena;
        float x;
        bool passed;
    };
    // The flight's bounds, 560 and 1260, are refused, while one unit outside passes. From landing
    // 0, x 560 passes and 561 is refused.
    const Case cases[] = {
        {"flight: its left bound", 1, 560, false},
        {"flight: within", 1, 900, false},
        {"flight: its right bound", 1, 1260, false},
        {"flight: left of it", 1, 559, true},
        {"flight: right of it", 1, 1261, true},
        {"landing: on it", 0, 300, true},
        {"landing: its right bound", 0, 560, true},
        {"landing: over the flight after it", 0, 561, false},
        {"the last landing: no flight follows", 4, 5000, true},
        {"after the last arena (odd count)", 5, 3000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place.currentArena_ = c.arena;
        effects->calls.clear();
        EffectParams e;
        e.position = {c.x, 100};
        place.spawnEffect(EffectKind::RunDust, e);
        place.spawnEffect(EffectKind::RunDustOther, e);
        place.spawnEffect(EffectKind::Clash, e);
        std::vector<int> kinds;
        for (const auto& call : effects->calls)
            kinds.push_back(call.kind);
        // Kinds 3 and 4 are the two run-dust spawns; kind 5, the clash, always passes.
        EXPECT_EQ(kinds, c.passed ? (std::vector<int>{3, 4, 5}) : std::vector<int>{5});
    }
}

TEST_F(SummitTest, StairwayTowerRunCountsItsLandings) {
    // A tower run: its first landing is level 1, the second (third arena) level 2.
    profile().play.gameMode = GameMode::Tower;
    Stairway tower(0, 1);
    posted();
    // Construction zeroes the score, and the first arena's start counts landing 0.
    EXPECT_EQ(profile().tower.score, 1);
    tower.goToNextArena();
    // Arena 1 is a flight (odd), so the score stays.
    EXPECT_EQ(profile().tower.score, 1);
    tower.goToNextArena();
    EXPECT_EQ(tower.currentArena(), 2);
    EXPECT_EQ(profile().tower.score, 2);
}

}  // namespace
}  // namespace vosk::test

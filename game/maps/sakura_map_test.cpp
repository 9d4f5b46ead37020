/*
 * Checks SakuraMap's petals, scenery and arena widths. Scripted random draws pin petals to the
 * ends of their ranges, and recorded draw calls show each layer group's order and positions. A
 * recording effect pool counts the pairs updatePlace spawns as its timer runs down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/display_type.h"
#include "game/maps/effect_pool.h"
#include "game/maps/summit_test_support.h"

namespace vosk::test {
namespace {

// The petals in flight in both lists.
std::vector<Particle> livePetals(const Map& place) {
    std::vector<Particle> out;
    for (int list = 0; list < 2; ++list)
        for (const Particle& p : place.effectPool()->petals(list))
            if (p.phase != Particle::kFree)
                out.push_back(p);
    return out;
}

TEST_F(SummitTest, SakuraFirstPetalsAtTheHooksExtremes) {
    // 6055526 is one less than a multiple of 641 (the first arena's 0 to 640), 141, 201 and
    // 3: every draw at its top.
    struct Case {
        long draw;
        float x, y, vx, vy, flight;
    };
    // Draw 0 gives x 0, y 180, vx (0-100)*0.01 = -1, vy -3 and scale 4. The top draws give 640,
    // 320, 1, -1 and scale 6. The expected flight matches the scale in both cases.
    const Case cases[] = {{0, 0, 180, -1, -3, 4}, {6055526, 640, 320, 1, -1, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.draw);
        ScriptedRandom draws({c.draw});
        Sakura place(kFirstGrove, 1, 0, 8);
        posted();
        const std::vector<Particle> petals = livePetals(place);
        // The constructor spawns kStartPetals of them.
        ASSERT_EQ(petals.size(), 40u);
        for (const Particle& p : petals) {
            EXPECT_EQ(p.x, c.x);
            EXPECT_EQ(p.y, c.y);
            EXPECT_FLOAT_EQ(p.vx, c.vx);
            EXPECT_EQ(p.vy, c.vy);
            EXPECT_FLOAT_EQ(p.flight, c.flight);
        }
    }
}

TEST_F(SummitTest, SakuraSceneryAndTheBossArenasWidth) {
    Sakura place(kFirstGrove, 1, 0, 8);
    posted();
    // Layer 5 is the survival's picture {31, 6}, layer 6 the boss's {31, 5}.
    EXPECT_EQ(place.layer(5).width, 720);
    EXPECT_EQ(place.layer(6).width, 600);

    // Back: the backdrop, the rows at 0.6 and 0.8 (tiles on screen), the arenas with the
    // camera; front: the row at 1.5.
    // 0.6 and 1.5 times a whole offset are not whole in floats: positions to within 1e-3.
    auto expectDrawn = [&](const std::vector<Sakura::Drawn>& expected) {
        ASSERT_EQ(place.drawn.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(place.drawn[i].layer, expected[i].layer) << i;
            EXPECT_NEAR(place.drawn[i].x, expected[i].x, 1e-3) << i;
            EXPECT_NEAR(place.drawn[i].y, expected[i].y, 1e-3) << i;
        }
        place.drawn.clear();
    };
    place.noting = true;
    place.drawLayerGroup(0, {-100, 0}, Rect<float>(0, 0, 480, 320), Transform{});
    // The back row starts at 0.6*-100 = -60 with tiles 256 apart, and the middle row at -80 with
    // tiles 192 apart; tiles from 480 on are skipped. The arenas draw at -100 plus 0, 640 and
    // 1280.
    expectDrawn({{0, 0, 0},
                 {1, -60, 0},
                 {1, 196, 0},
                 {1, 452, 0},
                 {2, -80, 0},
                 {2, 112, 0},
                 {2, 304, 0},
                 {4, -100, 0},
                 {4, 540, 0},
                 {5, 1180, 0}});
    place.drawLayerGroup(1, {-100, 0}, Rect<float>(0, 0, 480, 320), Transform{});
    // Group 1 has nothing in this map.
    expectDrawn({});
    place.drawLayerGroup(2, {-100, -10}, Rect<float>(0, 0, 480, 320), Transform{});
    // The front row starts at 1.5*-100 = -150 with 128-wide tiles. -150 ends at -22, still below
    // 0, and 490 is past 480, so both are skipped; y is 1.5*-10 = -15.
    expectDrawn({{3, -22, -15}, {3, 106, -15}, {3, 234, -15}, {3, 362, -15}});

    // The boss's arena: its picture's width, exactly 512 on a tablet; the grove keeps its
    // pictures' widths there.
    struct Case {
        int display;
        bool boss;
        float width;
    };
    const Case widths[] = {
        {kNormalDisplay, true, 600}, {kTabletDisplay, true, 512}, {kTabletDisplay, false, 640}};
    for (const Case& c : widths) {
        SCOPED_TRACE(c.display);
        world.displayType = c.display;
        std::unique_ptr<SakuraMap> m;
        if (c.boss)
            m = std::make_unique<SakuraBoss>(kBossEntry, 1000, 0);
        else
            m = std::make_unique<Sakura>(kFirstGrove, 1, 0, 8);
        EXPECT_EQ(m->arena(0).right - m->arena(0).left, c.width);
        // Arena 0 starts at 0, so the right scroll limit equals its width.
        EXPECT_EQ(m->scrollRightLimit(), c.width);
        if (c.boss) {
            EXPECT_EQ(m->arena(0).layerIndex, 6);
        }
        posted();
    }
    // Restored so that later tests do not run as a tablet.
    world.displayType = kNormalDisplay;
}

TEST_F(SummitTest, SakuraPetalsFallInPairs) {
    Sakura place(kFirstGrove, 1, 0, 8);
    posted();
    // Its calls list records the kind and params of each petal spawned.
    auto* effects = new RecordingEffects(&place);
    place.effectPool_.reset(effects);
    struct Step {
        const char* name;
        float dt;
        size_t petals;
        float timer;
    };
    // Timer trace: 0-0.01 spawns and resets to 0.05; 0.05-0.03 leaves 0.02; 0.02-0.2 spawns;
    // 0.05-0.05 is exactly 0 and waits; 0-0.001 spawns.
    const Step steps[] = {
        {"the timer starts at 0: a pair at once", 0.01f, 2, 0.05f},
        {"then waits", 0.03f, 0, 0.02f},
        {"a long frame still gives one pair", 0.2f, 2, 0.05f},
        {"down to exactly 0: none yet", 0.05f, 0, 0},
        {"below 0", 0.001f, 2, 0.05f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        effects->calls.clear();
        place.updatePlace(s.dt);
        EXPECT_EQ(effects->calls.size(), s.petals);
        EXPECT_FLOAT_EQ(place.effectTimer(), s.timer);
    }

    // From 100 left of the arena to its right: draws x, direction, duration per petal.
    struct Case {
        const char* name;
        int arena;
        float right;
        std::vector<long> draws;
        size_t taken;
        float x0, x1;
    };
    // Extremes: the range is -100..640. Draws 740, 200 and 200 give x 640, vx 0.5 and scale 12;
    // zeros give -100, -0.5 and 8. An empty range skips the x draw, so each petal takes 2 draws
    // instead of 3.
    const Case cases[] = {
        {"the extremes", 0, 640, {740, 200, 200, 0, 0, 0}, 6, 640, -100},
        {"after the last arena: the last one's", 3, 2000, {0}, 6, 1180, 1180},
        {"an empty range: its left edge, no draw", 0, -300, {0}, 4, -100, -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place.currentArena_ = c.arena;
        place.arenas_[0].right = c.right;
        effects->calls.clear();
        ScriptedRandom draws(c.draws);
        // dt 1 takes the timer below zero from any value up to 0.05, so each case spawns exactly
        // one pair.
        place.updatePlace(1);
        EXPECT_EQ(draws.taken(), c.taken);
        ASSERT_EQ(effects->calls.size(), 2u);
        const EffectParams& a = effects->calls[0].params;
        const EffectParams& b = effects->calls[1].params;
        EXPECT_EQ(effects->calls[0].kind, 17);
        EXPECT_EQ(a.position.x, c.x0);
        EXPECT_EQ(b.position.x, c.x1);
        EXPECT_EQ(a.position.y, 340);
        EXPECT_EQ(a.vector.y, 0);
        // The one-draw cases repeat 0, so only the extremes case checks direction and scale.
        if (c.draws.size() > 1) {
            EXPECT_FLOAT_EQ(a.vector.x, 0.5f);
            EXPECT_FLOAT_EQ(a.scale, 12);
            EXPECT_FLOAT_EQ(b.vector.x, -0.5f);
            EXPECT_FLOAT_EQ(b.scale, 8);
        }
    }
}

}  // namespace
}  // namespace vosk::test

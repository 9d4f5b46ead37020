/*
 * Tests a pool of orbs of one kind. An orb is spawned appearing, floats after 15 to 16 frames, can
 * be taken by a hero box that overlaps it, and becomes free again when it rises to the top, after
 * ten seconds, or when its collect clip ends. Time moves in fixed 1/30 s updates, and
 * ScriptedRandom fixes the random draws.
 */
#include "game/maps/orb_pool.h"

#include <gtest/gtest.h>

#include "engine/scene/animation.h"
#include "game/app/game_random.h"
#include "game/maps/map_test_support.h"

namespace vosk::test {
namespace {

// One update step; 301 of them come to about 10.03 s, just past the ten-second lifetime.
constexpr float kFrame = 1.0f / 30;

class OrbPoolTest : public MapTest {
  protected:
    // The two pools differ only in their last two arguments, and the kind test shows each kind
    // keeps its own capacity.
    OrbPool health{world.context(), 79, 11, 12};
    OrbPool xp{world.context(), 79, 13, 14};
};

TEST_F(OrbPoolTest, HoldsAHundredOrbsOfAKindAndReusesFreeOnes) {
    for (int i = 0; i < OrbPool::kCapacity; ++i)
        ASSERT_TRUE(health.spawn({0, 0}, OrbPool::kHealth)) << i;
    // A full pool refuses a spawn by returning false and leaves its orbs alone.
    EXPECT_FALSE(health.spawn({0, 0}, OrbPool::kHealth));
    EXPECT_TRUE(xp.spawn({0, 0}, OrbPool::kXp)) << "the other kind has its own pool";
    // Ten seconds free them all; the next spawn takes the first free orb.
    for (int i = 0; i < 301; ++i)
        health.update(kFrame);
    // count() still reports kCapacity after slot 0 is reused, so it does not shrink as orbs become
    // free.
    EXPECT_EQ(health.orb(0).state, Orb::kFree);
    EXPECT_TRUE(health.spawn({5, 6}, OrbPool::kHealth));
    EXPECT_EQ(health.count(), OrbPool::kCapacity);
    EXPECT_EQ(health.orb(0).state, Orb::kAppearing);
    EXPECT_EQ(health.orb(0).x, 5);
}

struct RiseCase {
    int kind;
    long draw;
    float rise;
};

// Health rises are (draw + 50) * 0.66, so draw 0 gives 33 and draw 10 gives 39.6, while the XP
// cases expect 50 and 60.
TEST_F(OrbPoolTest, RiseAtTheRandomHooksExtremes) {
    for (const RiseCase& c :
         {RiseCase{OrbPool::kHealth, 0, 33.0f}, RiseCase{OrbPool::kHealth, 10, 39.6f},
          RiseCase{OrbPool::kXp, 0, 50.0f}, RiseCase{OrbPool::kXp, 10, 60.0f}}) {
        SCOPED_TRACE(c.draw);
        ScriptedRandom random({c.draw});
        OrbPool pool(world.context(), 79, 11, 12);
        pool.spawn({0, 0}, c.kind);
        // Health rises are computed in double precision, then stored.
        EXPECT_EQ(pool.orb(0).rise,
                  c.kind == OrbPool::kHealth ? static_cast<float>((c.draw + 50) * 0.66) : c.rise);
        EXPECT_NEAR(pool.orb(0).rise, c.rise, 1e-4);
    }
}

TEST_F(OrbPoolTest, AppearingOrbsCannotBeTaken) {
    ScriptedRandom random({0});
    health.spawn({100, 90}, OrbPool::kHealth);
    // With no orb floating, the position reports y = -100000.
    EXPECT_EQ(health.firstFloatingPosition().y, -100000.0f);
    for (int i = 0; i < 14; ++i)
        health.update(kFrame);
    EXPECT_EQ(health.orb(0).state, Orb::kAppearing);
    // After 14 frames the orb is still appearing, so even an overlapping box takes nothing.
    EXPECT_EQ(health.collect({100, 50}), 0);
    health.update(kFrame);
    health.update(kFrame);
    ASSERT_EQ(health.orb(0).state, Orb::kFloating);
    const Vec2<float> first = health.firstFloatingPosition();
    EXPECT_EQ(first.x, 100);
    // A floating orb keeps its x and has already risen above its spawn y.
    EXPECT_GT(first.y, 90);
}

TEST_F(OrbPoolTest, HeroBoxTakesOverlappingOrbsOnly) {
    health.spawn({120, 110}, OrbPool::kHealth);
    health.spawn({136, 50}, OrbPool::kHealth);
    for (int i = 0; i < 16; ++i)
        health.update(kFrame);
    // Put them back where the case wants them, now that they float.
    Orb& near = const_cast<Orb&>(health.orb(0));
    Orb& far = const_cast<Orb&>(health.orb(1));
    near.y = 110;
    far.y = 50;
    // Only the orb at (120, 110) is taken; the one at (136, 50) stays floating.
    EXPECT_EQ(health.collect({100, 50}), 1);
    EXPECT_EQ(near.state, Orb::kCollected);
    EXPECT_EQ(far.state, Orb::kFloating);
    EXPECT_EQ(health.collect({100, 50}), 0) << "a collected orb is not taken twice";
}

TEST_F(OrbPoolTest, FloatingOrbsLeaveAtTheTopOrAfterTenSeconds) {
    struct Case {
        float y;
        float freedAfter;
    };
    // At y 300, rising at 33/s, the orb reaches 550 after 250/33 ≈ 7.6 s; from y 100 it would need
    // 13.6 s, so the ten-second limit frees it first.
    for (const Case& c : {Case{300, (550 - 300) / 33.0f}, Case{100, 10.0f}}) {
        SCOPED_TRACE(c.y);
        ScriptedRandom random({0});
        OrbPool pool(world.context(), 79, 11, 12);
        pool.spawn({0, c.y}, OrbPool::kHealth);
        float t = 0;
        // The 20 s cap ends the loop if the orb never becomes free.
        while (pool.orb(0).state != Orb::kFree && t < 20) {
            pool.update(kFrame);
            t += kFrame;
        }
        EXPECT_NEAR(t, c.freedAfter, kFrame + 1e-3);
    }
}

TEST_F(OrbPoolTest, CollectedOrbsEndWithTheirClipAndDrawAboveFloatingOnes) {
    ASSERT_TRUE(health.collectAnimation());
    health.spawn({100, 90}, OrbPool::kHealth);
    health.spawn({300, 90}, OrbPool::kHealth);
    for (int i = 0; i < 16; ++i)
        health.update(kFrame);
    // Swapping the x values marks each drawn element by position, so 300 means floating and 100
    // means collected.
    const_cast<Orb&>(health.orb(1)).x = 100;
    const_cast<Orb&>(health.orb(0)).x = 300;
    ASSERT_EQ(health.collect({100, 50}), 1);
    ASSERT_EQ(health.orb(1).state, Orb::kCollected);

    world.engine.flush();
    world.engine.setViewport(Rect<float>(0, 0, 480, 320));
    world.overrideSpriteColour = true;
    health.draw({0, 0}, Transform{});
    // Drawing resets the override-colour flag.
    EXPECT_FALSE(world.overrideSpriteColour);
    // The floating orb (at x 300) comes first, the collected one (x 100) after it.
    std::vector<float> xs;
    for (const vre::Batch& batch : world.engine.batches())
        for (const vre::DrawElement& element : batch.elements())
            xs.push_back(element.bounds().origin.x + element.bounds().size.x / 2);
    ASSERT_GE(xs.size(), 2u);
    EXPECT_GT(xs.front(), 200);
    EXPECT_LT(xs.back(), 200);
    world.engine.flush();

    const float length = health.collectAnimation()->length;
    float t = 0;
    while (health.orb(1).state == Orb::kCollected && t < 5) {
        health.update(kFrame);
        t += kFrame;
    }
    EXPECT_EQ(health.orb(1).state, Orb::kFree);
    // The collected orb becomes free once its clip's length has passed, within one frame.
    EXPECT_NEAR(t, length, kFrame + 1e-3);
}

TEST_F(OrbPoolTest, WithoutClipsAnOrbStillFloatsAndACollectedOneEndsAtOnce) {
    // Built with these arguments the pool has no clips, so a collected orb is freed on the next
    // update.
    OrbPool bare(world.context(), 200, 0, 1);
    EXPECT_FALSE(bare.floatAnimation());
    bare.spawn({100, 90}, OrbPool::kHealth);
    for (int i = 0; i < 16; ++i)
        bare.update(kFrame);
    const_cast<Orb&>(bare.orb(0)).y = 90;
    ASSERT_EQ(bare.collect({100, 50}), 1);
    bare.update(kFrame);
    EXPECT_EQ(bare.orb(0).state, Orb::kFree);
}

}  // namespace
}  // namespace vosk::test

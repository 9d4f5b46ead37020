/*
 * Checks that a place built over the built data folder loads every animation clip and sprite its
 * orb and effect pools need. Each clip must exist and have a positive length, and each sprite node
 * must hold a sprite drawable with a non-empty image.
 */
#include <gtest/gtest.h>

#include "engine/scene/animation.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/maps/effect_pool.h"
#include "game/maps/map_data_test_support.h"
#include "game/maps/map_test_support.h"
#include "game/maps/orb_pool.h"

namespace vosk::test {
namespace {

// The pools of a place built over the data folder the build wrote.
TEST_F(MapDataTest, BuiltDataGivesEveryClipAndSprite) {
    TestPlace place(0, 40);
    int clips = 0;
    for (OrbPool* pool : {place.healthOrbs(), place.xpOrbs()})
        for (const auto& clip : {pool->floatAnimation(), pool->collectAnimation()}) {
            ASSERT_TRUE(clip);
            EXPECT_GT(clip->length, 0);
            ++clips;
        }
    // The collected orbs end; the floating ones go on.
    EXPECT_TRUE(place.healthOrbs()->floatAnimation()->loop);
    EXPECT_FALSE(place.healthOrbs()->collectAnimation()->loop);
    EXPECT_FALSE(place.xpOrbs()->collectAnimation()->loop);
    EffectPool& effects = *place.effectPool();
    for (int kind = 0; kind < EffectPool::kAnimatedKinds; ++kind) {
        ASSERT_TRUE(effects.animation(kind)) << kind;
        EXPECT_GT(effects.animation(kind)->length, 0) << kind;
        ++clips;
    }
    // The count is four orb clips plus kAnimatedKinds, so 18 holds only while
    // EffectPool::kAnimatedKinds is 14.
    EXPECT_EQ(clips, 18);

    std::vector<Node*> sprites = {effects.debrisNode(), effects.petalNode(0), effects.petalNode(1)};
    for (int kind = 0; kind < EffectPool::kSprayKinds; ++kind)
        sprites.push_back(effects.sprayNode(kind));
    for (Node* node : sprites) {
        // The dynamic_cast gives null if a node's drawable is of any other type, and the assertion
        // then stops the test before the image is read.
        const auto* sprite = dynamic_cast<const SpriteDrawable*>(node->drawable.get());
        ASSERT_NE(sprite, nullptr);
        EXPECT_GT(sprite->image().width, 0);
    }
}

}  // namespace
}  // namespace vosk::test

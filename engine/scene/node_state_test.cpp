/*
 * Tests the node-state registry and how a state writes an animation value into a node. The flag
 * mask passed to apply chooses which properties are written, and a value of another kind writes
 * nothing. An animation value replaces the node's children only under the content flag.
 */
#include "engine/scene/node_state.h"

#include <gtest/gtest.h>

#include "engine/render/color_quad_drawable.h"
#include "engine/render/render_test_fixture.h"
#include "engine/scene/animation_test_support.h"
#include "engine/scene/animation_value.h"
#include "engine/scene/node.h"
#include "engine/scene/scalar_value.h"

namespace vosk {
namespace {

class NodeStateTest : public vre::test::RenderTest {
  protected:
    AnimationTrack track_{1, false};
};

TEST_F(NodeStateTest, TheRegistryMakesTheFourStandardTypes) {
    for (int type : {0, 1, 2, 3}) {
        auto state = NodeStateFactory::instance().create(type, track_);
        ASSERT_TRUE(state) << type;
        EXPECT_TRUE(state->clone()) << type;
    }
    // Type 4 has no creator, so create gives back an empty result.
    EXPECT_FALSE(NodeStateFactory::instance().create(4, track_));
}

TEST_F(NodeStateTest, FlagsChooseWhatAColourValueWrites) {
    auto state = NodeStateFactory::instance().create(ELEMENT_COLOR, track_);
    ColorValue v;
    v.x = 4;
    v.y = 5;
    v.rotation = 30;
    v.scaleX = 2;
    v.r = 0.5f;
    v.indexed = true;
    v.blend = vre::BlendMode::alphaBlend();
    Node node(std::make_unique<ColorQuadDrawable>(false, Rgba(0, 0, 0, 255)));
    auto& quad = static_cast<ColorQuadDrawable&>(*node.drawable);
    // Only position and colour are written here: rotation and scale keep their defaults of 0 and
    // 1, the black quad takes the value's colour, and indexed stays false.
    state->apply(node, v, NODE_STATE_POSITION | NODE_STATE_COLOR);
    EXPECT_EQ(node.x, 4);
    EXPECT_EQ(node.rotation, 0);
    EXPECT_EQ(node.scaleX, 1);
    EXPECT_EQ(quad.color, Rgba(127, 255, 255, 255));
    EXPECT_FALSE(quad.indexed());
    // The other flags then bring in rotation, scale, blend mode and the indexed setting.
    state->apply(node, v,
                 NODE_STATE_ROTATION | NODE_STATE_SCALE | NODE_STATE_BLEND | NODE_STATE_CONTENT);
    EXPECT_EQ(node.rotation, 30);
    EXPECT_EQ(node.scaleX, 2);
    EXPECT_TRUE(quad.indexed());
    EXPECT_EQ(quad.blend(), vre::BlendMode::alphaBlend());

    // A value of another kind, or a scalar, writes nothing beyond what it has.
    FloatValue number;
    state->apply(node, number, 0x3F);
    EXPECT_EQ(node.x, 4);
}

TEST_F(NodeStateTest, AnAnimationStateReplacesTheChildrenAtTimeZero) {
    auto state = NodeStateFactory::instance().create(ELEMENT_ANIMATION, track_);
    AnimationValue v;
    v.animation = test::quadAnimation(1, false, 1, {{0, 3}, {1, 9}}, 2);
    v.startTime = 0.5f;
    Node node(-1);
    node.addChild(std::make_unique<Node>(7));
    state->apply(node, v, NODE_STATE_POSITION);
    EXPECT_EQ(node.childCount(), 1) << "content only with its flag";
    state->apply(node, v, NODE_STATE_CONTENT);
    ASSERT_EQ(node.childCount(), 2);
    // Although startTime is 0.5, the new first child sits at x 3, the first keyframe's value, and
    // the old child 7 is gone.
    EXPECT_EQ(node.children().front().x, 3);
    EXPECT_FALSE(node.findChild(7));
}

}  // namespace
}  // namespace vosk

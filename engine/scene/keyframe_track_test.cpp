#include "engine/scene/keyframe_track.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/color_quad_drawable.h"
#include "engine/render/polygon_drawable.h"
#include "engine/render/render_test_fixture.h"
#include "engine/scene/animation_test_support.h"
#include "engine/scene/animation_value.h"
#include "engine/scene/color_value.h"
#include "engine/scene/composition.h"
#include "engine/scene/composition_value.h"
#include "engine/scene/node.h"
#include "engine/scene/polygon_value.h"

namespace vosk {
namespace {

using test::quadAnimation;
using test::quadValue;

// The animation applied to a fresh node at time; the node's only child is the track's.
struct Placed {
    Placed(const Animation& a, float time, std::vector<bool> bare = {}) {
        a.applyAt(root, time, bare, Placement());
    }
    Node& child() { return root.children().front(); }
    KeyframeTrack& track() {
        return *static_cast<KeyframeTrack*>(child().findAnimation(KeyframeTrack::kKey));
    }
    Node root{-1};
};

class KeyframeTrackTest : public vre::test::RenderTest {};

TEST_F(KeyframeTrackTest, TheClockWrapsOrHoldsAndThePoseFollows) {
    struct Case {
        bool loop;
        int smooth;
        std::vector<std::pair<float, float>> keys;
        float start;
        float dt;
        float speed;
        float x;
        float storedTime;
    } cases[] = {
        // Halfway from the key at 0.8 round to the key at 0.
        {true, 1, {{0, 0}, {0.8f, 10}}, 0, 0.9f, 1, 5, 0.9f},
        // A last key at the very end shows the first key there.
        {true, 1, {{0, 0}, {1, 10}}, 0, 1, 1, 0, 1},
        {true, 1, {{0, 0}, {1, 10}}, 0, 2, 1, 0, 1},
        // Past the end a non-looping track holds the last key; its clock runs on.
        {false, 1, {{0, 0}, {0.5f, 10}}, 0, 3, 1, 10, 3},
        // Stepping: the earlier key until the later key's own time.
        {false, 0, {{0, 0}, {0.5f, 10}}, 0, 0.49f, 1, 0, 0.49f},
        {false, 0, {{0, 0}, {0.5f, 10}}, 0, 0.5f, 1, 10, 0.5f},
        // Backwards: a loop wraps from 0 to the end, a non-looping track holds the first key.
        {true, 1, {{0, 0}, {0.5f, 10}}, 0.25f, 0.5f, -1, 5, 0.75f},
        {false, 1, {{0, 0}, {0.5f, 10}}, 0.25f, 0.5f, -1, 0, -0.25f},
        {true, 1, {{0, 0}, {0.5f, 10}}, 0.25f, 5, 0, 5, 0.25f},
        // A clock far past 2^24 lengths, where subtracting the length no longer changes it.
        {true, 1, {{0, 0}, {0.5f, 10}}, 0, 1e30f, 1, NAN, NAN},
    };
    for (const Case& c : cases) {
        auto a = quadAnimation(1, c.loop, c.smooth, c.keys);
        Placed p(*a, c.start);
        p.track().speed = c.speed;
        p.root.update(c.dt);
        if (std::isnan(c.x)) {
            EXPECT_GE(p.track().time, 0);
            EXPECT_LE(p.track().time, 1);
            continue;
        }
        EXPECT_FLOAT_EQ(p.child().x, c.x) << c.loop << c.smooth << " dt " << c.dt;
        EXPECT_FLOAT_EQ(p.track().time, c.storedTime) << c.loop << c.smooth << " dt " << c.dt;
    }
}

TEST_F(KeyframeTrackTest, ALateFirstKeyHoldsAndATrackWithoutKeysWritesNothing) {
    auto late = quadAnimation(1, true, 1, {{0.5f, 4}, {1, 8}});
    Placed p(*late, 0);
    p.root.update(0.25f);
    EXPECT_EQ(p.child().x, 4);

    Node target(-1);
    target.x = 3;
    AnimationTrack empty(1, true);
    std::unique_ptr<KeyframeTrack> track = buildColorTrack(&target, empty);
    track->update(target, 0.5f);
    EXPECT_EQ(target.x, 3);
}

TEST_F(KeyframeTrackTest, ColourBytesTruncateAndContextsFollowTheKey) {
    auto a = std::make_shared<Animation>(1, 1, 1, false);
    a->tracks.emplace_back(1, false);
    auto opaque = quadValue(0, 1);
    auto faded = quadValue(0, 0.5f);
    faded->a = 0.5f;
    faded->indexed = true;
    faded->blend = vre::BlendMode::alphaBlend();
    a->tracks[0].addKey(0, std::move(opaque));
    a->tracks[0].addKey(1, std::move(faded));
    Placed p(*a, 0);
    auto& drawable = static_cast<ColorQuadDrawable&>(*p.child().drawable);
    EXPECT_EQ(drawable.color, Rgba(255, 255, 255, 255));
    vre::Context* before = drawable.context;
    p.root.update(1);
    EXPECT_EQ(drawable.color, Rgba(127, 255, 255, 127));
    EXPECT_TRUE(drawable.indexed());
    EXPECT_NE(drawable.context, before);
    EXPECT_EQ(drawable.blend(), vre::BlendMode::alphaBlend());
}

TEST_F(KeyframeTrackTest, PolygonPointsSwitchAtTheNextKey) {
    auto a = std::make_shared<Animation>(1, 1, 1, false);
    a->tracks.emplace_back(1, false);
    auto first = std::make_unique<PolygonValue>();
    first->points = {{0, 0}, {1, 0}, {0, 1}};
    auto second = std::make_unique<PolygonValue>();
    second->points = {{0, 0}, {2, 2}};
    second->g = 0;
    a->tracks[0].addKey(0, std::move(first));
    a->tracks[0].addKey(1, std::move(second));
    Placed p(*a, 0);
    auto& polygon = static_cast<PolygonDrawable&>(*p.child().drawable);
    p.root.update(0.5f);
    EXPECT_EQ(polygon.points.size(), 3u);
    EXPECT_EQ(polygon.color.g, 127);
    p.root.update(0.5f);
    EXPECT_EQ(polygon.points, (std::vector<Vec2<float>>{{0, 0}, {2, 2}}));
}

// Layouts built in code: n colour quads keyed 0 to n - 1.
std::shared_ptr<Composition> layoutOf(int n, float x) {
    res::PackEntry entry{};
    res::ByteReader none;
    auto c = std::make_shared<Composition>(entry, none);
    for (int i = 0; i < n; ++i)
        c->elements.push_back(quadValue(x + i));
    return c;
}

std::unique_ptr<CompositionValue> nestedLayout(std::shared_ptr<Composition> c, float x) {
    auto v = std::make_unique<CompositionValue>();
    v->composition = std::move(c);
    v->x = x;
    return v;
}

TEST_F(KeyframeTrackTest, ALayoutTrackRebuildsOnlyTheNewLayoutsKeysAndLeavesTheRest) {
    auto three = layoutOf(3, 10);
    auto one = layoutOf(1, 20);
    auto a = std::make_shared<Animation>(1, 1, 2, false);
    a->tracks.emplace_back(2, false);
    a->tracks[0].addKey(0, nestedLayout(three, 0));
    a->tracks[0].addKey(1, nestedLayout(three, 4));
    a->tracks[0].addKey(2, nestedLayout(one, 8));
    Placed p(*a, 0);
    Node& nested = p.child();
    ASSERT_EQ(nested.childCount(), 3);
    const Node* second = nested.findChild(1);

    // Same layout object: only the node moves.
    p.root.update(0.5f);
    EXPECT_EQ(nested.x, 2);
    EXPECT_EQ(nested.findChild(1), second);

    // A layout of one element replaces child 0 only: children 1 and 2 of the longer layout
    // stay behind.
    p.root.update(1.5f);
    EXPECT_EQ(nested.x, 8);
    std::vector<float> xs;
    for (const Node& c : nested.children())
        xs.push_back(c.x);
    EXPECT_EQ(xs, (std::vector<float>{20, 11, 12}));
    EXPECT_EQ(nested.findChild(1), second);
}

TEST_F(KeyframeTrackTest, ABareLayoutTrackRebuildsBare) {
    auto a = std::make_shared<Animation>(1, 1, 1, false);
    a->tracks.emplace_back(1, false);
    a->tracks[0].addKey(0, nestedLayout(layoutOf(1, 0), 0));
    a->tracks[0].addKey(1, nestedLayout(layoutOf(2, 5), 0));
    Placed p(*a, 0, {true});
    p.root.update(1);
    ASSERT_EQ(p.child().childCount(), 2);
    for (const Node& c : p.child().children())
        EXPECT_EQ(c.drawable->typeId(), DRAWABLE_TYPE_EMPTY);
}

TEST_F(KeyframeTrackTest, AnAnimationTrackReappliesWhenTheStartChanges) {
    auto inner = quadAnimation(1, false, 1, {{0, 0}, {1, 10}});
    auto a = std::make_shared<Animation>(1, 1, 2, false);
    a->tracks.emplace_back(2, false);
    a->tracks[0].setSmooth(0);
    for (auto [time, start] : {std::pair<float, float>{0, 0}, {1, 0.5f}, {1.5f, 0.5f}}) {
        auto v = std::make_unique<AnimationValue>();
        v->animation = inner;
        v->startTime = start;
        a->tracks[0].addKey(time, std::move(v));
    }
    Placed p(*a, 0);
    Node& nested = p.child();
    ASSERT_EQ(nested.childCount(), 1);
    p.root.update(0.5f);
    EXPECT_FLOAT_EQ(nested.children().front().x, 5);
    // A marker animator tells a rebuilt child from a kept one (a new node may reuse the old
    // one's address, and the track rewrites the transform every frame).
    struct Marker : Animator {
        Marker() : Animator(99) {}
        void update(Node&, float) override {}
    };
    nested.children().front().addAnimation(std::make_unique<Marker>());

    // At 1 the start moves to 0.5: the nested animation is applied again from there.
    p.root.update(0.5f);
    ASSERT_EQ(nested.childCount(), 1);
    EXPECT_EQ(nested.children().front().findAnimation(99), nullptr);
    EXPECT_FLOAT_EQ(nested.children().front().x, 5);
    nested.children().front().addAnimation(std::make_unique<Marker>());

    // The same animation and start at 1.5: the nested children run on untouched.
    p.root.update(0.5f);
    ASSERT_EQ(nested.childCount(), 1);
    EXPECT_NE(nested.children().front().findAnimation(99), nullptr);
    EXPECT_FLOAT_EQ(nested.children().front().x, 10);
}

TEST_F(KeyframeTrackTest, KeysOfAnotherKindAreLeftOut) {
    AnimationTrack mixed(1, false);
    mixed.addKey(0, quadValue(1));
    auto other = std::make_unique<PolygonValue>();
    other->x = 50;
    mixed.addKey(0.5f, std::move(other));
    Node target(std::make_unique<ColorQuadDrawable>(false, Rgba(0, 0, 0, 255)));
    std::unique_ptr<KeyframeTrack> track = buildColorTrack(&target, mixed);
    track->update(target, 1);
    EXPECT_EQ(target.x, 1);
    std::unique_ptr<KeyframeTrack> moves = buildTransformTrack(&target, mixed);
    moves->update(target, 1);
    EXPECT_EQ(target.x, 50);
}

}  // namespace
}  // namespace vosk

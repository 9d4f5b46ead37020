/*
 * Writes a pack of animation and composition entries in folder 6 and loads them through
 * getAnimation. The tests check reading, time wrapping, masks, copies, nested animations and the
 * refusal of nesting loops. The last tests build AnimationTrack and Animation objects in code to
 * check sampling, key order, empty tracks and loops without length.
 */
#include "engine/scene/animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/color_quad_drawable.h"
#include "engine/render/render_test_fixture.h"
#include "engine/scene/animation_test_support.h"
#include "engine/scene/animation_value.h"
#include "engine/scene/color_value.h"
#include "engine/scene/composition.h"
#include "engine/scene/keyframe_track.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "tests/support/log_capture.h"
#include "tests/support/pack_test_support.h"

namespace vosk {
namespace {

using res::Id;
using tools::PackWriter;
using tools::RecordBuilder;

constexpr uint16_t kFolder = 6;
// Quads carry a position only; nested elements carry no transform.
constexpr uint32_t kPositionOnly = ELEMENT_NO_ROTATION | ELEMENT_NO_SCALE;
constexpr uint32_t kNoTransform = ELEMENT_NO_POSITION | ELEMENT_NO_ROTATION | ELEMENT_NO_SCALE;

// Resource numbers follow the order of the add calls in the fixture, whose count is checked
// against kEntryCount.
enum : uint16_t {
    kMoving,      // 3 tracks over 1 s, not looping
    kMovingLoop,  // the same data, looping
    kNested,      // one track showing kMoving from 0.5 s
    kSelf,        // a track that shows itself
    kLoopAnim,    // shows kLoopLayout ...
    kLoopLayout,  // ... which shows kLoopAnim
    kShortData,   // a key count its data cannot hold
    kEntryCount
};

// A white colour quad at (x, y).
RecordBuilder& quadAt(RecordBuilder& r, float x, float y) {
    return r.element(ELEMENT_COLOR, 0, kPositionOnly | ELEMENT_NO_BLEND).f32s({x, y, 1, 1, 1, 1});
}

// Track 0 moves x from 0 to 10 smoothly; track 1 steps from y = 5 to y = 7 at 0.5, with a
// second key at time 0 that must be dropped; track 2 holds one quad at (3, 3).
RecordBuilder movingData() {
    RecordBuilder r;
    // Length 1 s and 3 tracks. Each track then holds u16 ignored, u16 smooth and u32 key count,
    // and each key is an f32 time followed by its element.
    r.f32(1).u32(3);
    r.u16(0).u16(1).u32(2);
    quadAt(r.f32(0), 0, 0);
    quadAt(r.f32(1), 10, 0);
    r.u16(0).u16(0).u32(3);
    quadAt(r.f32(0), 0, 5);
    // Same time 0 as the key before, so the reader drops it and track 1 keeps 2 of its 3 keys.
    quadAt(r.f32(0), 0, 99);
    quadAt(r.f32(0.5f), 0, 7);
    r.u16(0).u16(1).u32(1);
    quadAt(r.f32(0), 3, 3);
    return r;
}

RecordBuilder oneTrack(float length, const RecordBuilder& element) {
    RecordBuilder r;
    // Length, one track with smooth 1, and one key at time 0 holding element.
    r.f32(length).u32(1).u16(0).u16(1).u32(1).f32(0).append(element);
    return r;
}

RecordBuilder nestedAnimation(uint16_t res, float start) {
    RecordBuilder r;
    // An ANIMATION element naming res in the test folder, followed by the f32 time it is shown
    // from.
    r.element(ELEMENT_ANIMATION, 0, kNoTransform).id(Id(kFolder, res)).f32(start);
    return r;
}

class AnimationTest : public vre::test::RenderTest {
  protected:
    AnimationTest() {
        PackWriter p;
        p.addAnimation(64, 32, false, movingData());
        p.addAnimation(64, 32, true, movingData());
        p.addAnimation(8, 8, false, oneTrack(2, nestedAnimation(kMoving, 0.5f)));
        p.addAnimation(1, 1, true, oneTrack(1, nestedAnimation(kSelf, 0)));
        p.addAnimation(1, 1, false,
                       oneTrack(1, RecordBuilder()
                                       .element(ELEMENT_COMPOSITION, 0, kNoTransform)
                                       .id(Id(kFolder, kLoopLayout))
                                       .u32(0)));
        // One part: the animation element naming kLoopAnim, which closes the loop back through
        // kLoopLayout.
        p.addComposition(1, 1, RecordBuilder().u32(1).append(nestedAnimation(kLoopAnim, 0)));
        // Claims 50 keys but carries no key data after the count.
        p.addAnimation(1, 1, false, RecordBuilder().f32(1).u32(1).u16(0).u16(1).u32(50));
        EXPECT_EQ(kEntryCount, p.entryCount());
        bundle_.writePack(std::to_string(kFolder), p);
    }

    static std::shared_ptr<Animation> load(uint16_t res) { return getAnimation(Id(kFolder, res)); }
    // The error text expected for resource res; it ends in the pack's file name as the manager
    // reports it.
    static std::string line(const char* reason, uint16_t res) {
        return std::string(reason) + " id.folder: 6 id.res: " + std::to_string(res) + " in " +
               res::Manager::instance().folder(6).fileName();
    }

    res::packtest::TempBundle bundle_;
    res::Manager manager_;
};

std::vector<int> childKeys(const Node& node) {
    std::vector<int> keys;
    for (const Node& c : node.children())
        keys.push_back(c.key);
    return keys;
}

// Reaches the index-th child by walking the iterator, since children() is walked here rather than
// indexed.
const Node& child(const Node& node, int index) {
    auto it = node.children().begin();
    std::advance(it, index);
    return *it;
}

TEST_F(AnimationTest, ReadsSizeLengthLoopAndTracksWithTheFirstKeyOfATimeKept) {
    auto a = load(kMoving);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->width, 64);
    EXPECT_EQ(a->height, 32);
    EXPECT_EQ(a->length, 1);
    EXPECT_FALSE(a->loop);
    EXPECT_TRUE(load(kMovingLoop)->loop);
    EXPECT_EQ(a->id, Id(kFolder, kMoving));
    ASSERT_EQ(a->tracks.size(), 3u);
    EXPECT_EQ(a->tracks[0].smooth(), 1);
    EXPECT_EQ(a->tracks[1].smooth(), 0);
    // The repeated key at time 0 was dropped: the first, y = 5, stays and y = 99 is gone.
    ASSERT_EQ(a->tracks[1].keys().size(), 2u);
    EXPECT_EQ(static_cast<const ColorValue&>(*a->tracks[1].keys()[0].value).y, 5);
    EXPECT_EQ(a->tracks[1].length(), 1);
    EXPECT_EQ(load(kMoving), a) << "cached while held";
}

TEST_F(AnimationTest, ApplyAtBringsTheTimeIntoTheLength) {
    struct Case {
        uint16_t res;
        float time;
        float x;  // track 0 blends x from 0 to 10 over the length
    } cases[] = {{kMovingLoop, 2.5f, 5},     {kMoving, 2.5f, 10},     {kMovingLoop, -0.25f, 7.5f},
                 {kMoving, -0.25f, 0},       {kMovingLoop, 1e30f, 0}, {kMoving, NAN, 0},
                 {kMovingLoop, INFINITY, 0}, {kMoving, 0.25f, 2.5f}};
    // Looping times wrap: 2.5 becomes 0.5 and gives x 5, while -0.25 becomes 0.75 and gives 7.5.
    // Non-looping times hold the ends: 2.5 gives 10 and -0.25 gives 0. Huge, NaN and infinite
    // times all land on x 0, and each track's own clock ends up within 0..1.
    for (const Case& c : cases) {
        Node node(-1);
        load(c.res)->applyAt(node, c.time, {}, Placement());
        ASSERT_EQ(childKeys(node), (std::vector<int>{0, 1, 2})) << c.time;
        EXPECT_FLOAT_EQ(child(node, 0).x, c.x) << c.res << " at " << c.time;
        auto* track = static_cast<KeyframeTrack*>(
            const_cast<Node&>(child(node, 0)).findAnimation(KeyframeTrack::kKey));
        ASSERT_TRUE(track);
        EXPECT_TRUE(track->time >= 0 && track->time <= 1) << track->time;
    }
}

TEST_F(AnimationTest, ChildrenFollowTrackOrderAndTheMaskMakesTracksBare) {
    Node node(-1);
    node.addChild(std::make_unique<Node>(9));
    // Mask {false, true}: track 1 is bare, and track 2, past the mask's end, is not.
    load(kMoving)->apply(node, {false, true}, Placement());
    // New children are keyed 0, 1, 2 by track index, and the existing child 9 is kept.
    EXPECT_EQ(childKeys(node), (std::vector<int>{0, 1, 2, 9}));
    EXPECT_EQ(child(node, 0).drawable->typeId(), DRAWABLE_TYPE_COLOR_QUAD);
    // A bare track's node has an empty drawable but still takes the key's position, y = 5.
    EXPECT_EQ(child(node, 1).drawable->typeId(), DRAWABLE_TYPE_EMPTY);
    EXPECT_EQ(child(node, 1).y, 5);
    EXPECT_EQ(child(node, 2).drawable->typeId(), DRAWABLE_TYPE_COLOR_QUAD);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(child(node, i).animatorCount(), 1) << i;
}

TEST_F(AnimationTest, ACopyOwnsItsValuesAndHasNoId) {
    auto a = load(kMoving);
    Animation copy(*a);
    EXPECT_EQ(copy.id, Id());
    EXPECT_EQ(copy.length, a->length);
    ASSERT_EQ(copy.tracks.size(), 3u);
    const KeyValue* mine = copy.tracks[0].keys()[1].value.get();
    EXPECT_NE(mine, a->tracks[0].keys()[1].value.get());
    // Writing to the copy's value leaves the cached original at x = 10.
    static_cast<ColorValue&>(const_cast<KeyValue&>(*mine)).x = 40;
    EXPECT_EQ(static_cast<const ColorValue&>(*a->tracks[0].keys()[1].value).x, 10);
}

TEST_F(AnimationTest, ANestedAnimationIsShownFromItsStartTime) {
    auto a = load(kNested);
    ASSERT_TRUE(a);
    Node node(-1);
    a->apply(node, Placement());
    ASSERT_EQ(node.childCount(), 1);
    const Node& nested = child(node, 0);
    ASSERT_EQ(childKeys(nested), (std::vector<int>{0, 1, 2}));
    // Shown from 0.5 of kMoving's 1 s: x is 5, and track 1 has stepped to y = 7.
    EXPECT_FLOAT_EQ(child(nested, 0).x, 5);
    EXPECT_EQ(child(nested, 1).y, 7);
    node.update(0.25f);
    // A quarter second later the time is 0.75, so x is 7.5.
    EXPECT_FLOAT_EQ(child(nested, 0).x, 7.5f);
}

TEST_F(AnimationTest, NestingLoopsAreRefused) {
    struct Case {
        uint16_t res;
        std::vector<std::string> lines;
    } cases[] = {
        {kSelf, {line("Animation contains itself", kSelf)}},
        {kShortData, {line(res::ByteReader::kCountTooLarge, kShortData)}},
    };
    for (const Case& c : cases) {
        test::LogCapture log;
        // Neither loads: kSelf names itself, and kShortData's count of 50 is more than its data
        // holds.
        EXPECT_FALSE(load(c.res)) << c.res;
        for (const std::string& l : c.lines)
            EXPECT_TRUE(log.has("ERROR", l)) << l << "\n" << log.text();
    }
    // A loop through a layout: the layout is refused, and the animation plays without it.
    test::LogCapture log;
    // The outer animation loads even though its layout is refused during that load.
    EXPECT_TRUE(load(kLoopAnim));
    for (const std::string& l :
         {line("Animation contains itself", kLoopLayout),
          line("Nested composition could not be loaded; its part is left out", kLoopLayout)})
        EXPECT_TRUE(log.has("ERROR", l)) << l << "\n" << log.text();
}

// Tracks built in code, for the cases that data cannot reach through the pack.
using test::quadValue;

float sampledX(const AnimationTrack& track, float t) {
    std::unique_ptr<KeyValue> v = track.sample(t);
    // NaN for an empty sample, so the comparison fails.
    return v ? static_cast<const ColorValue&>(*v).x : NAN;
}

TEST(AnimationTrackTest, SamplesBlendStepAndWrap) {
    struct Case {
        bool loop;
        int smooth;
        std::vector<std::pair<float, float>> keys;  // time, x
        float t;
        float x;
    } cases[] = {
        {false, 1, {{0, 0}, {1, 10}}, 0.25f, 2.5f},
        {false, 0, {{0, 0}, {1, 10}}, 0.25f, 0},
        {false, 0, {{0, 0}, {1, 10}}, 0.99f, 0},
        {false, 0, {{0, 0}, {1, 10}}, 1, 10},
        {true, 1, {{0, 0}, {0.5f, 10}}, 0.75f, 5},
        {false, 1, {{0, 0}, {0.5f, 10}}, 0.75f, 10},
        // A last key at the very end of a loop leaves no span: the first key shows.
        {true, 1, {{0, 0}, {1, 10}}, 1, 0},
        // Before a late first key the first key holds.
        {false, 1, {{0.5f, 4}, {1, 10}}, 0.25f, 4},
    };
    // Smooth 1 blends between keys, while smooth 0 steps, so 0.99 still shows 0. Looping with keys
    // at 0 and 0.5 over length 1, time 0.75 blends from 10 back toward the first key and gives 5;
    // without the loop the track holds 10.
    for (const Case& c : cases) {
        AnimationTrack track(1, c.loop);
        track.setSmooth(c.smooth);
        for (auto [time, x] : c.keys)
            EXPECT_TRUE(track.addKey(time, quadValue(x)));
        EXPECT_FLOAT_EQ(sampledX(track, c.t), c.x) << c.loop << c.smooth << " at " << c.t;
    }
}

TEST(AnimationTrackTest, KeysStaySortedAndTheFirstOfATimeWins) {
    AnimationTrack track(1, false);
    EXPECT_TRUE(track.addKey(0.5f, quadValue(5)));
    EXPECT_TRUE(track.addKey(0, quadValue(0)));
    // 0.5 is already taken, so value 6 is dropped, false is returned, and sampling 0.5 still gives
    // 5.
    EXPECT_FALSE(track.addKey(0.5f, quadValue(6)));
    EXPECT_TRUE(track.addKey(0.25f, quadValue(2)));
    std::vector<float> times;
    for (const AnimationKey& k : track.keys())
        times.push_back(k.time);
    EXPECT_EQ(times, (std::vector<float>{0, 0.25f, 0.5f}));
    EXPECT_EQ(sampledX(track, 0.5f), 5);
}

TEST(AnimationTrackTest, ATrackWithoutKeysMakesNoChild) {
    AnimationTrack empty(1, true);
    EXPECT_FALSE(empty.sample(0.5f));
    // A track without keys samples to nothing, so no node is made and applyAt adds no child.
    EXPECT_FALSE(empty.instantiate(0.5f, true, Placement()));
    Animation a(1, 1, 1, true);
    a.tracks.push_back(empty);
    Node node(-1);
    a.applyAt(node, 0.5f, {}, Placement());
    EXPECT_EQ(node.childCount(), 0);
}

TEST(AnimationTrackTest, ALoopWithoutLengthHoldsItsEnds) {
    for (float length : {0.0f, -1.0f}) {
        Animation a(1, 1, length, true);
        a.tracks.emplace_back(length, true);
        a.tracks[0].addKey(0, quadValue(1));
        a.tracks[0].addKey(0.5f, quadValue(2));
        // With a length of 0 or below wraps() is false, so time 3 is held and brought to 0.
        EXPECT_EQ(a.wrapTime(3), 0) << length;
        Node node(-1);
        a.applyAt(node, 3, {true}, Placement());
        ASSERT_EQ(node.childCount(), 1);
        Node& c = node.children().front();
        // Huge and negative updates must still end, and the child keeps showing the first key, x =
        // 1.
        c.update(1e30f);
        c.update(-5);
        EXPECT_EQ(c.x, 1) << length;
    }
}

}  // namespace
}  // namespace vosk

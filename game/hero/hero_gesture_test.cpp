/*
 * Tests stroke crossing and the gesture and guide tracing built on it. Each row of the piecesCross
 * edge table is checked in three orders, so the answer must not depend on which end or which piece
 * comes first. HeroGestureTest puts a hero directly into the gesture phase. Its draw helper feeds
 * touches with a zero offset, so points reach the stroke unchanged. The tests cover the code each
 * target class yields, the order in which classes win, the discarding of finished misses, the
 * stroke clocks on guest and non-guest, guide completion, and which list each reset clears.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/hero/hero.h"
#include "game/hero/hero_test_access.h"
#include "game/hero/hero_test_support.h"
#include "game/hero/stroke_crossing.h"

namespace vosk::test {
namespace {

using V = Vec2<float>;

// The table shows that a touch at an end or a corner, or any collinear overlap, counts as a
// crossing.
TEST(StrokeCrossing, EdgeTable) {
    const struct {
        const char* name;
        V p, q, a, b;
        bool crosses;
    } cases[] = {
        {"proper crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        {"the piece ends on a corner", {0, 0}, {10, 10}, {10, 10}, {20, 0}, true},
        {"a corner on the piece", {0, 0}, {10, 0}, {5, 0}, {5, 8}, true},
        {"the piece's end touches the side", {5, 5}, {5, 0}, {0, 0}, {10, 0}, true},
        {"collinear overlap", {0, 0}, {10, 0}, {5, 0}, {15, 0}, true},
        {"collinear, apart", {0, 0}, {4, 0}, {5, 0}, {15, 0}, false},
        {"parallel miss", {0, 0}, {10, 0}, {0, 1}, {10, 1}, false},
        {"would cross past the piece's end", {0, 0}, {4, 4}, {0, 10}, {10, 0}, false},
        {"on the line, outside the box", {0, 0}, {10, 10}, {20, 20}, {30, 0}, false},
        {"a point on the line, short of it", {11, 0}, {12, 0}, {0, 0}, {10, 0}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(piecesCross(c.p, c.q, c.a, c.b), c.crosses) << c.name;
        EXPECT_EQ(piecesCross(c.q, c.p, c.b, c.a), c.crosses) << c.name << ", reversed";
        EXPECT_EQ(piecesCross(c.a, c.b, c.p, c.q), c.crosses) << c.name << ", swapped";
    }
}

TEST(StrokeCrossing, MarksEveryCrossedSegmentAndHitsStay) {
    std::vector<HeroSegment> list(3);
    list[0].from = {0, 10};
    list[0].to = {10, 0};
    list[1].from = {5, -5};
    list[1].to = {5, 20};
    list[2].from = {50, 0};
    list[2].to = {60, 10};
    // The stroke (0,0)-(10,10) meets list[0] and list[1] at (5,5) and passes far from list[2].
    EXPECT_TRUE(markCrossedSegments({0, 0}, {10, 10}, list));
    EXPECT_EQ(list[0].hit, 1);
    EXPECT_EQ(list[1].hit, 1);
    EXPECT_EQ(list[2].hit, 0);
    // A stroke that crosses nothing returns false but leaves earlier hits in place.
    EXPECT_FALSE(markCrossedSegments({100, 100}, {110, 100}, list));
    EXPECT_EQ(list[0].hit, 1) << "a hit segment stays hit";
}

// A hero in the gesture state, drawing with screen points as the overlays feed them.
class HeroGestureTest : public HeroTest {
  protected:
    std::unique_ptr<Hero> gestureHero() {
        auto hero = makeHero({300, 0});
        hero->setState(kHeroStanding);
        // Only the phase state is set, so inGesture holds. continueStroke then skips its timing,
        // stamina and bounds checks, and touchBegan does not apply the ground bound.
        HeroTestAccess::phase(*hero).state = kHeroGesture;
        return hero;
    }
    // A finger drawn through the points and lifted.
    static void draw(Hero& hero, const std::vector<V>& points, bool lift = true) {
        // With a zero offset, mapPoint returns the point as it is.
        hero.touchBegan(points.front(), {0, 0}, 0);
        for (size_t i = 1; i < points.size(); ++i)
            hero.touchMoved(points[i], {0, 0}, 0);
        // Without the lift the stroke stays active, so traceStrokes keeps its last segment even if
        // it crossed nothing.
        if (lift)
            hero.endStroke();
    }
    // A square target of class c around centre, added side by side as the overlay does.
    static void addTarget(Hero& hero, int c, V centre) {
        // Each target is a 40 by 40 square around its centre.
        const V p0 = centre + V(-20, -20), p1 = centre + V(20, -20), p2 = centre + V(20, 20),
                p3 = centre + V(-20, 20);
        hero.addGestureSegment(c, p0.x, p0.y, p3.x, p3.y);
        hero.addGestureSegment(c, p1.x, p1.y, p2.x, p2.y);
        hero.addGestureSegment(c, p0.x, p0.y, p1.x, p1.y);
        hero.addGestureSegment(c, p2.x, p2.y, p3.x, p3.y);
    }
};

TEST_F(HeroGestureTest, EachClassGivesItsCode) {
    const int codes[] = {0, 2, 3, 1, 4};
    for (int c = 0; c < 5; ++c) {
        auto hero = gestureHero();
        for (int other = 0; other < 5; ++other)
            addTarget(*hero, other, {60.0f + 80 * other, 200});
        EXPECT_EQ(hero->recogniseGesture(0.02f, false), -1) << "nothing drawn yet";
        const float x = 60.0f + 80 * c;
        // The stroke runs from 30 left to 30 right of one centre, crossing only that square's left
        // and right sides.
        draw(*hero, {{x - 30, 200}, {x, 200}, {x + 30, 200}});
        // Classes map to codes through {0, 2, 3, 1, 4}.
        EXPECT_EQ(hero->recogniseGesture(0.02f, false), codes[c]) << "class " << c;
    }
}

TEST_F(HeroGestureTest, LowerClassWinsAndMissesGiveNothing) {
    auto hero = gestureHero();
    EXPECT_EQ(hero->recogniseGesture(0.02f, false), -1) << "an empty list";
    addTarget(*hero, 3, {100, 200});
    addTarget(*hero, 1, {200, 200});
    // At y = 120 the stroke passes below both squares, which span y 180 to 220.
    draw(*hero, {{20, 120}, {60, 120}, {100, 120}});
    EXPECT_EQ(hero->recogniseGesture(0.02f, false), -1) << "a stroke past both targets";
    // This stroke crosses both squares. Classes are scanned from 0 upward, so class 1 returns its
    // code 2 before class 3 is reached.
    draw(*hero, {{60, 200}, {140, 200}, {240, 200}});
    EXPECT_EQ(hero->recogniseGesture(0.02f, false), 2) << "class 1 beats class 3";
    // A corner touched exactly counts.
    auto corner = gestureHero();
    addTarget(*corner, 4, {200, 200});
    // The stroke ends exactly on the corner (180,180).
    draw(*corner, {{160, 160}, {170, 170}, {180, 180}});
    EXPECT_EQ(corner->recogniseGesture(0.02f, false), 4);
}

TEST_F(HeroGestureTest, FinishedSegmentsThatCrossedNothingAreDropped) {
    auto hero = gestureHero();
    addTarget(*hero, 0, {200, 200});
    auto status = [&](int i) { return hero->stroke().points[static_cast<size_t>(i)].status; };
    // The second draw begins with touchBegan, so it starts a new segment after this one.
    draw(*hero, {{20, 100}, {60, 100}, {100, 100}});    // misses
    draw(*hero, {{150, 200}, {200, 200}, {250, 200}});  // crosses
    EXPECT_EQ(hero->recogniseGesture(0.02f, false), 0);
    // Status 2 marks discarded points.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(status(i), 2) << "the miss is dropped, point " << i;
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(status(i), 1) << "the crossing keeps its points, point " << i;

    // A miss still being drawn stays until the finger lifts.
    draw(*hero, {{300, 100}, {340, 100}, {380, 100}}, false);
    // Three drawings of three points each give 9 points.
    ASSERT_EQ(hero->stroke().pointCount, 9);
    hero->recogniseGesture(0.02f, false);
    for (int i = 6; i < 9; ++i)
        EXPECT_EQ(status(i), 1) << i;
    hero->endStroke();
    // Once the finger lifts, the last segment has finished without a crossing and is discarded
    // too.
    EXPECT_EQ(hero->recogniseGesture(0.02f, false), 0);
    for (int i = 6; i < 9; ++i)
        EXPECT_EQ(status(i), 2) << i;
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(status(i), 1) << i;
}

TEST_F(HeroGestureTest, StrokeClocksRunOnlyOffTheGuest) {
    for (bool guest : {false, true}) {
        auto hero = gestureHero();
        if (guest)
            twoPlayer(false);
        HeroTestAccess::stroke(*hero).pointTimer = 1;
        HeroTestAccess::stroke(*hero).time = 1;
        HeroTestAccess::vitals(*hero).strokeCostFactor = 1;
        // Confirming returns -1 at once and only advances the clocks.
        EXPECT_EQ(hero->recogniseGesture(0.25f, true), -1);
        EXPECT_FLOAT_EQ(hero->vitals().strokeCostFactor, 1) << "confirming only runs the clocks";
        hero->recogniseGesture(0.25f, false);
        EXPECT_FLOAT_EQ(hero->vitals().strokeCostFactor, 0);
        EXPECT_FLOAT_EQ(hero->stroke().timeLimit, 0.2f) << "a power gesture's stroke";
        hero->traceGuideSegments(0.25f);
        EXPECT_FLOAT_EQ(hero->vitals().strokeCostFactor, 0);
        EXPECT_FLOAT_EQ(hero->stroke().timeLimit, 1.0f) << "a mouse crossing a story event's bar";
        // Off the guest, three calls of 0.25 bring pointTimer from 1 to 0.25 and time from 1 to
        // 1.75; on the guest both stay at 1.
        EXPECT_FLOAT_EQ(hero->stroke().pointTimer, guest ? 1 : 0.25f) << guest;
        EXPECT_FLOAT_EQ(hero->stroke().time, guest ? 1 : 1.75f) << guest;
    }
}

TEST_F(HeroGestureTest, GuidesAreDoneWhenEveryOneIsCut) {
    auto hero = gestureHero();
    // With no guides, every guide counts as cut.
    EXPECT_TRUE(hero->traceGuideSegments(0.02f)) << "no guides";
    hero->addGuideSegment(100, 100, 100, 300);
    hero->addGuideSegment(200, 100, 200, 300);
    // This stroke crosses only the guide at x = 100.
    draw(*hero, {{50, 200}, {120, 200}, {150, 200}});
    EXPECT_FALSE(hero->traceGuideSegments(0.02f));
    draw(*hero, {{180, 150}, {220, 150}, {240, 150}});
    // The second stroke crosses x = 200, and the first guide's hit persists, so both are now cut.
    EXPECT_TRUE(hero->traceGuideSegments(0.02f));
    EXPECT_EQ(hero->guideSegments().size(), 2u);
}

TEST_F(HeroGestureTest, ClosingTheOverlaysResetsStrokeAndTheirOwnList) {
    map.ground = 40;
    for (bool story : {false, true}) {
        auto hero = gestureHero();
        HeroTestAccess::motion(*hero).position.y = 180;
        addTarget(*hero, 2, {200, 200});
        hero->addGuideSegment(0, 0, 10, 10);
        draw(*hero, {{150, 200}, {200, 200}, {250, 200}});
        ASSERT_GT(hero->stroke().pointCount, 0);
        if (story)
            hero->resetToStanding();
        else
            hero->clearStrokes();
        // Both resets put the hero on the ground and clear the stroke, but each clears only its
        // own segment list, and only resetToStanding changes the state.
        EXPECT_EQ(hero->position().y, 40) << story;
        EXPECT_EQ(hero->stroke().pointCount, 0);
        EXPECT_EQ(hero->stroke().length, 0);
        EXPECT_EQ(hero->stroke().segmentCount, 0);
        EXPECT_EQ(hero->gestureSegments().size(), story ? 4u : 0u);
        EXPECT_EQ(hero->guideSegments().size(), story ? 0u : 1u);
        EXPECT_EQ(hero->state(), story ? kHeroStanding : kHeroGesture);
    }
}

}  // namespace
}  // namespace vosk::test

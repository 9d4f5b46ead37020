#include "engine/app/scroll_view.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/app/button.h"
#include "engine/app/widget_test_fixture.h"

namespace vosk {
namespace {

using test::colourNode;

const Rgba kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlack(0, 0, 0, 255);
const Rgba kYellow(255, 255, 0, 255);

// Drags a touch from (x, y) by (dx, dy) in ten steps of screen coordinates, each converted
// into the view's coordinates as the view stack does, and lifts it.
void drag(ScrollView& view, float x, float y, float dx, float dy) {
    Vec2<float> p = view.screenToLocal(x, y);
    view.touchBegan(0, p.x, p.y);
    for (int i = 1; i <= 10; ++i) {
        p = view.screenToLocal(x + dx * i / 10, y + dy * i / 10);
        view.touchMoved(0, p.x, p.y);
    }
    view.touchEnded(0, p.x, p.y);
}

Vec2<float> offset(const ScrollView& view) {
    return view.contentRect().origin;
}

TEST(ScrollViewTest, LargeContentFollowsTheFingerAndKeepsCoveringTheView) {
    ScrollView view(Rect<float>(0, 0, 100, 100), Rect<float>(0, 0, 300, 100), 0, 0, nullptr);
    drag(view, 90, 50, -30, 0);
    EXPECT_EQ(offset(view), Vec2<float>(-30, 0));
    drag(view, 90, 50, -250, 0);
    EXPECT_EQ(offset(view), Vec2<float>(-200, 0));
    drag(view, 10, 50, 500, 0);
    EXPECT_EQ(offset(view), Vec2<float>(0, 0));
    drag(view, 10, 50, 20, 0);
    EXPECT_EQ(offset(view), Vec2<float>(0, 0));
}

TEST(ScrollViewTest, SmallContentIsAlignedAfterDragsAndNewRectangles) {
    struct Case {
        int alignment;
        Vec2<float> aligned;
    } cases[] = {
        {ScrollView::kAlignCentreX | ScrollView::kAlignCentreY, {25, 25}},
        {ScrollView::kAlignLeft | ScrollView::kAlignBottom, {0, 0}},
        {ScrollView::kAlignRight | ScrollView::kAlignTop, {50, 50}},
    };
    for (const Case& c : cases) {
        ScrollView view(Rect<float>(0, 0, 100, 100), Rect<float>(5, 5, 50, 50), 0, c.alignment,
                        nullptr);
        EXPECT_EQ(offset(view), Vec2<float>(5, 5)) << "not clamped when made";
        view.setRect(Rect<float>(0, 0, 100, 100));
        EXPECT_EQ(offset(view), c.aligned) << c.alignment;
        drag(view, 50, 50, -7, 13);
        EXPECT_EQ(offset(view), c.aligned) << c.alignment;
        view.setContentRect(Rect<float>(-30, 40, 50, 50));
        EXPECT_EQ(offset(view), c.aligned) << c.alignment;
    }
    // Without alignment small content stays where it is dragged.
    ScrollView free(Rect<float>(0, 0, 100, 100), Rect<float>(5, 5, 50, 50), 0, 0, nullptr);
    drag(free, 50, 50, -7, 13);
    EXPECT_EQ(offset(free), Vec2<float>(-2, 18));
    // Each axis on its own: wide content clamps, short content centres.
    ScrollView mixed(Rect<float>(10, 10, 100, 100), Rect<float>(20, 0, 300, 40), 0,
                     ScrollView::kAlignCentreY, nullptr);
    mixed.setRect(mixed.rect());
    EXPECT_EQ(offset(mixed), Vec2<float>(0, 30));
}

TEST(ScrollViewTest, ChildrenAndCoordinatesLiveInContentSpace) {
    View screen(Rect<float>(4, 4, 60, 60), nullptr, true, true);
    ScrollView view(Rect<float>(10, 20, 40, 40), Rect<float>(-15, 0, 100, 40), 0, 0, &screen);
    View child(Rect<float>(20, 5, 10, 10), &view, true, true);
    EXPECT_EQ(view.toLocal(10, 20), Vec2<float>(15, 0));
    EXPECT_EQ(view.toParent(15, 0), Vec2<float>(10, 20));
    // Screen (4 + 10 - 15 + 20, 4 + 20 + 5) is the child's origin.
    EXPECT_EQ(child.absolutePosition(), Vec2<float>(19, 29));
    EXPECT_EQ(screen.hitTest(20, 30), &child);
}

class ScrollViewAppTest : public test::WidgetAppTest {
  protected:
    // A scroll view over the whole canvas with content 200 wide and a push button on it at
    // content (10, 10, 20, 20).
    void make(int flags) {
        view = push(std::make_unique<ScrollView>(Rect<float>(0, 0, 64, 64),
                                                 Rect<float>(0, 0, 200, 64), flags, 0, nullptr));
        button = std::make_unique<Button>(
            view, Rect<float>(10, 10, 20, 20),
            std::make_unique<PushButtonController>(makeFunction<void()>([this] { ++clicks; })));
    }

    ScrollView* view = nullptr;
    std::unique_ptr<Button> button;
    int clicks = 0;
};

TEST_F(ScrollViewAppTest, TouchOnAChildGoesToItUntilTheFirstMove) {
    make(ScrollView::kPassTouches);
    // A tap reaches the button as began and ended.
    began(0, 15, 15);
    frame();
    EXPECT_FALSE(button->isUp());
    EXPECT_EQ(view->touchTarget(), button.get());
    ended(0, 15, 15);
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(view->touchTarget(), view);

    // A move that stays on the first point is no move: the tap still presses the button.
    began(3, 15, 15);
    moved(3, 15, 15);
    ended(3, 15, 15);
    frame();
    EXPECT_FALSE(view->dragging());
    EXPECT_EQ(offset(*view), Vec2<float>(0, 0));
    EXPECT_EQ(clicks, 2);
    clicks = 1;

    // The first move cancels the button's touch and scrolls.
    began(1, 15, 15);
    frame();
    EXPECT_FALSE(button->isUp());
    moved(1, 14, 15);
    frame();
    EXPECT_TRUE(button->isUp());
    EXPECT_TRUE(view->dragging());
    EXPECT_EQ(offset(*view), Vec2<float>(-1, 0));
    EXPECT_EQ(button->trackedTouch(), -1);
    moved(1, 5, 15);
    ended(1, 5, 15);
    frame();
    EXPECT_EQ(offset(*view), Vec2<float>(-10, 0));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(view->trackedTouch(), -1);

    // The button moved with the content: the next tap lands on it at its new place.
    began(2, 6, 15);
    ended(2, 6, 15);
    frame();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ScrollViewAppTest, WithoutPassingTouchesAChildKeepsItsTouch) {
    make(0);
    began(0, 15, 15);
    moved(0, 5, 15);
    moved(0, 15, 15);
    ended(0, 15, 15);
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(offset(*view), Vec2<float>(0, 0));
    EXPECT_EQ(view->trackedTouch(), -1);

    // Beside the button the view itself scrolls.
    began(1, 50, 50);
    moved(1, 40, 50);
    ended(1, 40, 50);
    frame();
    EXPECT_EQ(offset(*view), Vec2<float>(-10, 0));
}

TEST_F(ScrollViewAppTest, SecondFingerIsIgnoredUntilTheFirstEnds) {
    make(ScrollView::kPassTouches);
    began(0, 50, 50);
    began(1, 15, 15);  // on the button, but the view is busy
    moved(1, 5, 15);
    frame();
    EXPECT_EQ(offset(*view), Vec2<float>(0, 0));
    EXPECT_TRUE(button->isUp());
    moved(0, 40, 50);
    ended(1, 5, 15);
    frame();
    EXPECT_EQ(offset(*view), Vec2<float>(-10, 0));
    EXPECT_EQ(view->trackedTouch(), 0);
    ended(0, 40, 50);
    frame();
    EXPECT_EQ(view->trackedTouch(), -1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollViewAppTest, ContentIsClippedToTheViewAndSnappedToWholeUnits) {
    // The scroll view sits at screen (16, 16, 32, 32) inside a screen at (4, 4); its content
    // is scrolled by 10.6, which draws at 10.
    View* screen = push(std::make_unique<View>(Rect<float>(4, 4, 60, 60), nullptr, true, true));
    ScrollView scroll(Rect<float>(12, 12, 32, 32), Rect<float>(10.6f, 0, 200, 32), 0, 0, screen);
    scroll.addNode(colourNode(kGreen, 0, 0, 200, 200));
    scroll.addNode(colourNode(kRed, 2, 16, 4, 32));
    // A later sibling draws outside the clip again.
    View after(Rect<float>(0, 0, 4, 4), screen, true, true);
    after.addNode(colourNode(kYellow, 2, 2, 4, 4));

    frame();
    EXPECT_TRUE(canvas.clipStack().empty());
    EXPECT_EQ(pixel(20, 20), kGreen);
    EXPECT_EQ(pixel(47, 47), kGreen);
    EXPECT_EQ(pixel(15, 30), kBlack);
    EXPECT_EQ(pixel(48, 30), kBlack);
    EXPECT_EQ(pixel(30, 15), kBlack);
    EXPECT_EQ(pixel(30, 48), kBlack);
    EXPECT_EQ(pixel(25, 30), kGreen);
    EXPECT_EQ(pixel(26, 30), kRed);
    EXPECT_EQ(pixel(29, 30), kRed);
    EXPECT_EQ(pixel(30, 30), kGreen);
    EXPECT_EQ(pixel(5, 5), kYellow);
}

}  // namespace
}  // namespace vosk

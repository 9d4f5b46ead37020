/*
 * Drives Button with fixed touch sequences against each controller kind and compares the recorded
 * look changes and callbacks as one joined string. LookButton writes press, release and refresh
 * into a line list it shares with the callbacks, so the order of look changes and callbacks is
 * checked together. Further tests cover a second touch, toggle and radio state set from code,
 * radio group teardown, and hit testing.
 */
#include "engine/app/button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/widget_test_fixture.h"

namespace vosk {
namespace {

using Lines = std::vector<std::string>;

// A button that notes every change of its look.
class LookButton : public Button {
  public:
    // Rect (10, 10, 20, 20) is in parent coordinates, while play's points are in the button's own
    // coordinates.
    LookButton(Lines& lines, std::unique_ptr<ButtonController> controller, View* parent = nullptr)
        : Button(parent, Rect<float>(10, 10, 20, 20), std::move(controller)), lines_(lines) {}

    void press() override {
        lines_.push_back("press");
        // Calls the base after noting, so isUp still follows the look.
        Button::press();
    }
    void release() override {
        lines_.push_back("release");
        Button::release();
    }
    void refresh() override { lines_.push_back("refresh"); }

  private:
    Lines& lines_;
};

Function<void()> noting(Lines& lines) {
    // Captures lines by reference, so the list must outlive the controller.
    return makeFunction<void()>([&lines] { lines.push_back("cb"); });
}

Function<void(bool)> notingBool(Lines& lines) {
    return makeFunction<void(bool)>([&lines](bool on) { lines.push_back(on ? "cb(1)" : "cb(0)"); });
}

// Touch sequences in the button's own coordinates: (5, 5) is over it, (50, 5) beside it.
enum Sequence { TAP, LEAVE_RETURN_LIFT, SLIDE_OFF_END_INSIDE, CANCEL };

void play(Button& b, Sequence s) {
    b.touchBegan(0, 5, 5);
    switch (s) {
        case TAP:
            b.touchEnded(0, 5, 5);
            break;
        case LEAVE_RETURN_LIFT:
            // Leaves and returns, so the last position is inside and the end counts as a click.
            b.touchMoved(0, 50, 5);
            b.touchMoved(0, 6, 6);
            b.touchEnded(0, 6, 6);
            break;
        case SLIDE_OFF_END_INSIDE:
            // The end event lies inside, but the last move left the button.
            b.touchMoved(0, 50, 5);
            b.touchEnded(0, 5, 5);
            break;
        case CANCEL:
            b.touchCancelled(0, 5, 5);
            break;
    }
}

enum Kind { PUSH, TOGGLE, HOLD, HOLD_REENTER, RADIO };

std::unique_ptr<ButtonController> makeController(Kind kind, Lines& lines,
                                                 RadioButtonController::Group& group) {
    switch (kind) {
        case PUSH:
            return std::make_unique<PushButtonController>(noting(lines));
        case TOGGLE:
            return std::make_unique<ToggleButtonController>(notingBool(lines));
        case HOLD:
            return std::make_unique<HoldButtonController>(notingBool(lines), false);
        case HOLD_REENTER:
            return std::make_unique<HoldButtonController>(notingBool(lines), true);
        case RADIO:
            return std::make_unique<RadioButtonController>(group, noting(lines));
    }
    // Reached only for a value outside Kind.
    return nullptr;
}

TEST(ButtonTest, ControllersReactToTouchesAsTheirTablesSay) {
    struct Case {
        Kind kind;
        Sequence sequence;
        const char* expected;
    } cases[] = {
        {PUSH, TAP, "press release refresh cb"},
        {PUSH, LEAVE_RETURN_LIFT, "press release press release refresh cb"},
        {PUSH, SLIDE_OFF_END_INSIDE, "press release"},
        {PUSH, CANCEL, "press release"},
        {TOGGLE, TAP, "press refresh cb(1)"},
        {TOGGLE, LEAVE_RETURN_LIFT, "press refresh cb(1)"},
        {TOGGLE, SLIDE_OFF_END_INSIDE, ""},
        {TOGGLE, CANCEL, ""},
        {HOLD, TAP, "press refresh cb(1) release refresh cb(0)"},
        // Re-entering without pressOnReenter leaves it released until the next touch.
        {HOLD, LEAVE_RETURN_LIFT, "press refresh cb(1) release refresh cb(0)"},
        {HOLD, SLIDE_OFF_END_INSIDE, "press refresh cb(1) release refresh cb(0)"},
        {HOLD, CANCEL, "press refresh cb(1) release cb(0)"},
        {HOLD_REENTER, LEAVE_RETURN_LIFT,
         "press refresh cb(1) release refresh cb(0) press refresh cb(1) release refresh cb(0)"},
        {RADIO, TAP, "press refresh cb"},
        {RADIO, LEAVE_RETURN_LIFT, "press release press refresh cb"},
        {RADIO, SLIDE_OFF_END_INSIDE, "press release"},
        {RADIO, CANCEL, "press release"},
    };
    for (const Case& c : cases) {
        Lines lines;
        // The group is declared before the button, so the button and its controller die first and
        // unlink from a live group.
        RadioButtonController::Group group;
        LookButton button(lines, makeController(c.kind, lines, group));
        play(button, c.sequence);
        EXPECT_EQ(test::joined(lines), c.expected)
            << "kind " << c.kind << " sequence " << c.sequence;
        // Every sequence ends or cancels the touch, so nothing stays tracked and the id reads -1.
        EXPECT_EQ(button.trackedTouch(), -1);
    }
}

TEST(ButtonTest, SecondTouchIsIgnoredUntilTheFirstEnds) {
    Lines lines;
    LookButton button(lines, std::make_unique<PushButtonController>(noting(lines)));
    button.touchBegan(3, 5, 5);
    // Touch 4 arrives while touch 3 is tracked, so every report for 4 below is ignored.
    button.touchBegan(4, 6, 6);
    button.touchMoved(4, 50, 5);  // would make the first touch leave
    button.touchEnded(4, 50, 5);
    button.touchCancelled(4, 0, 0);
    EXPECT_EQ(test::joined(lines), "press");
    EXPECT_EQ(button.trackedTouch(), 3);
    button.touchEnded(3, 5, 5);
    EXPECT_EQ(test::joined(lines), "press release refresh cb");
    // Now a new touch is taken.
    button.touchBegan(4, 5, 5);
    EXPECT_EQ(button.trackedTouch(), 4);
}

TEST(ButtonTest, ToggleFlipsOnEachClickAndSetCheckedOnlyShows) {
    Lines lines;
    auto owned = std::make_unique<ToggleButtonController>(notingBool(lines));
    ToggleButtonController* toggle = owned.get();
    LookButton button(lines, std::move(owned));
    play(button, TAP);
    play(button, TAP);
    // Each tap flips the state: the first checks and presses, the second unchecks and releases.
    EXPECT_EQ(test::joined(lines), "press refresh cb(1) release refresh cb(0)");
    EXPECT_FALSE(toggle->checked());

    lines.clear();
    toggle->setChecked(true);
    toggle->setChecked(true);  // already checked: nothing
    EXPECT_TRUE(toggle->checked());
    EXPECT_FALSE(button.isUp());
    toggle->setChecked(false);
    // setChecked changed the look with no refresh and no callback.
    EXPECT_EQ(test::joined(lines), "press release");
}

TEST(ButtonTest, RadioGroupKeepsOneChoice) {
    Lines look[3];
    Lines calls;
    RadioButtonController::Group group;
    std::vector<RadioButtonController*> members;
    std::vector<std::unique_ptr<LookButton>> buttons;
    for (int i = 0; i < 3; ++i) {
        auto c = std::make_unique<RadioButtonController>(
            group, makeFunction<void()>([&calls, i] { calls.push_back(std::to_string(i)); }));
        members.push_back(c.get());
        buttons.push_back(std::make_unique<LookButton>(look[i], std::move(c)));
    }
    ASSERT_EQ(group.size(), 3u);

    play(*buttons[0], TAP);
    play(*buttons[1], TAP);
    EXPECT_EQ(test::joined(calls), "0 1");
    EXPECT_FALSE(members[0]->selected());
    EXPECT_TRUE(members[1]->selected());
    EXPECT_TRUE(buttons[0]->isUp());
    EXPECT_FALSE(buttons[1]->isUp());
    // Member 0 was pressed on its tap, refreshed on click, and released when member 1's click
    // deselected it.
    EXPECT_EQ(test::joined(look[0]), "press refresh release");

    // The selected member ignores its touches and keeps its pressed look.
    look[1].clear();
    play(*buttons[1], TAP);
    play(*buttons[1], LEAVE_RETURN_LIFT);
    play(*buttons[1], CANCEL);
    EXPECT_EQ(test::joined(look[1]), "");
    EXPECT_EQ(test::joined(calls), "0 1");
    EXPECT_FALSE(buttons[1]->isUp());

    // setSelected moves the choice without calling back.
    members[2]->setSelected(true);
    // Selecting member 2 released member 1 through deselectOthers.
    EXPECT_TRUE(buttons[1]->isUp());
    EXPECT_FALSE(buttons[2]->isUp());
    EXPECT_FALSE(members[1]->selected());
    // Deselecting leaves no member selected, and no other member takes the choice.
    members[2]->setSelected(false);
    EXPECT_TRUE(buttons[2]->isUp());
    EXPECT_EQ(test::joined(calls), "0 1");

    // A member leaves the group with its button; the group may die before the rest.
    buttons[1].reset();
    // The reset button's controller unlinked itself in its destructor.
    EXPECT_EQ(group.size(), 2u);
    // Clearing unlinks the remaining members, so their destructors skip the erase.
    group.clear();
    buttons.clear();
}

TEST(ButtonTest, HitsOnlyInsideItsRectangle) {
    View screen(Rect<float>(0, 0, 100, 100), nullptr, true, true);
    Lines lines;
    LookButton button(lines, std::make_unique<PushButtonController>(noting(lines)), &screen);
    // Screen point (10, 10) is the button's origin edge, which counts as inside.
    EXPECT_EQ(screen.hitTest(10, 10), &button);
    EXPECT_EQ(screen.hitTest(29.9f, 29.9f), &button);
    // x = 30 is the far edge, outside the half-open rectangle, so the screen itself is hit.
    EXPECT_EQ(screen.hitTest(30, 15), &screen);
    EXPECT_TRUE(button.contains(0, 0));
    EXPECT_FALSE(button.contains(20, 0));
    button.disable();
    // Once the button is disabled, the test expects the hit to fall through to the screen.
    EXPECT_EQ(screen.hitTest(15, 15), &screen);
}

}  // namespace
}  // namespace vosk

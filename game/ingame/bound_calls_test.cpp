/*
 * Checks the bound callables behind in-game buttons against a screen that records its handler
 * calls: direct calls and clones reach an override, posted presses run on a later frame with one
 * pending call at a time, a hold button reports one press and one release per touch, and a HUD
 * widget advances only when its parent node is updated.
 */
#include "game/ingame/bound_calls.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/app/button.h"
#include "engine/app/button_controller.h"
#include "engine/scene/node.h"
#include "game/ingame/hud_element_animator.h"
#include "game/ingame/hud_test_fixture.h"
#include "game/ingame/xp_counter.h"

namespace vosk {
namespace {

using test::HudTest;

// A screen whose handlers note their calls; a subclass overrides one of them.
class NotingScreen : public View {
  public:
    NotingScreen() : View(Rect<float>(0, 0, 480, 320), nullptr, true, true) {}
    virtual void onPause(ViewStack& stack) { calls.push_back("pause"), stacks.push_back(&stack); }
    virtual void onDojo(ViewStack& stack) { calls.push_back("dojo"), stacks.push_back(&stack); }
    virtual void onLeft(bool pressed) { calls.push_back(pressed ? "left down" : "left up"); }

    std::vector<std::string> calls;
    std::vector<ViewStack*> stacks;
    std::unique_ptr<Button> button;  // a child view is its maker's to destroy
};

class DerivedScreen : public NotingScreen {
  public:
    // Bound through NotingScreen::onPause, a call landing here shows that dispatch goes through
    // the virtual override.
    void onPause(ViewStack& stack) override {
        calls.push_back("derived pause"), stacks.push_back(&stack);
    }
};

using BoundCallsTest = HudTest;

TEST_F(BoundCallsTest, ABoundMemberReachesTheOverrideAndClonesCallTheSameObject) {
    DerivedScreen screen;
    std::unique_ptr<BoundMemberFunctor<NotingScreen>> call(
        boundCall<NotingScreen>(&screen, &NotingScreen::onPause));
    // The call is made only through the clone, so the clone must keep both the member and the
    // object.
    std::unique_ptr<Functor<void(ViewStack&)>> copy(call->clone());
    copy->call(app->viewStack_);
    std::unique_ptr<BoundMemberFunctor1<NotingScreen>> hold(
        boundHold<NotingScreen>(&screen, &NotingScreen::onLeft));
    std::unique_ptr<Functor<void(bool)>> holdCopy(hold->clone());
    holdCopy->call(true);
    EXPECT_EQ(screen.calls, (std::vector<std::string>{"derived pause", "left down"}));
}

TEST_F(BoundCallsTest, PostedPressesRunOnceOnTheNextFrameAndAPressWhilePendingIsLost) {
    // The view stack takes ownership, so the raw pointer is kept for the checks after the move.
    auto owned = std::make_unique<NotingScreen>();
    NotingScreen* screen = owned.get();
    app->viewStack_.push(std::move(owned));
    Function<void()> pause(postingCall<NotingScreen>(app.get(), screen, &NotingScreen::onPause));
    Function<void()> dojo(postingCall<NotingScreen>(app.get(), screen, &NotingScreen::onDojo));

    // Two taps of pause in one frame: the handler runs once, next frame, with the stack.
    pause();
    // Dropped, because the first post is still pending; only one pause runs.
    pause();
    EXPECT_TRUE(screen->calls.empty());
    // The deferred call runs only when a frame starts, which is why nothing had run before this.
    app->frame(1.0f / 60);
    EXPECT_EQ(screen->calls, std::vector<std::string>{"pause"});
    EXPECT_EQ(screen->stacks, std::vector<ViewStack*>{&app->viewStack_});

    // DOJO while pause is pending does nothing; the next press works.
    pause();
    // Posted while pause is pending, so this press is lost and dojo appears only after the next
    // press.
    dojo();
    app->frame(1.0f / 60);
    dojo();
    app->frame(1.0f / 60);
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"pause", "pause", "dojo"}));
}

TEST_F(BoundCallsTest, AHoldButtonReportsEachPressAndEachWayOfLettingGoOnce) {
    auto owned = std::make_unique<NotingScreen>();
    NotingScreen* screen = owned.get();
    screen->button = std::make_unique<Button>(
        screen, Rect<float>(0, 0, 100, 100),
        std::make_unique<HoldButtonController>(
            Function<void(bool)>(boundHold<NotingScreen>(screen, &NotingScreen::onLeft)), false));
    app->viewStack_.push(std::move(owned));
    struct Case {
        const char* name;
        int endType;
        float endX;
    };
    // Three ways to let go: lift inside, slide outside the 100 by 100 bounds to x 300, and cancel;
    // each must give exactly one release.
    for (const Case& c :
         {Case{"release", Event::TOUCH_ENDED, 50}, Case{"slide off", Event::TOUCH_MOVED, 300},
          Case{"cancel", Event::TOUCH_CANCELLED, 50}}) {
        SCOPED_TRACE(c.name);
        screen->calls.clear();
        queue.touch(Event::TOUCH_BEGAN, 0, 50, 50);
        app->frame(1.0f / 60);
        queue.touch(c.endType, 0, c.endX, 50);
        app->frame(1.0f / 60);
        if (c.endType == Event::TOUCH_MOVED) {
            // Sliding back does not press it again (no press on re-entry); lifting adds nothing.
            queue.touch(Event::TOUCH_MOVED, 0, 50, 50);
            queue.touch(Event::TOUCH_ENDED, 0, 50, 50);
            app->frame(1.0f / 60);
        }
        EXPECT_EQ(screen->calls, (std::vector<std::string>{"left down", "left up"}));
    }
}

TEST_F(BoundCallsTest, AWidgetTicksOnlyThroughItsAnimatorOnItsParentNode) {
    Node hud(-1);
    auto owned = std::make_unique<Node>(-1);
    Node& panel = *owned;
    // Placeholders keyed 1 and 2 are the parts the counter is built from.
    addPlaceholder(panel, 1, 0, 0, 40, 20);
    addPlaceholder(panel, 2, 60, 0, 40, 20);
    // The counter attaches its animator to the panel under kHudElementKey, which the next
    // assertion checks.
    XpCounter counter(panel, 1, 2, profile());
    ASSERT_NE(panel.findAnimation(kHudElementKey), nullptr);
    profile().upgrades.xp = 12;
    // Not linked under the updated node: it stands still.
    hud.update(1.0f / 60);
    EXPECT_EQ(counter.number().text(), "0");
    hud.addChild(std::move(owned));
    hud.update(1.0f / 60);
    EXPECT_EQ(counter.number().text(), "12");
}

}  // namespace
}  // namespace vosk

/*
 * Tests the front-end screen base class, using a small screen built on the dialog layout and the
 * game's real menus. The checks cover scene placement and enlargement per display, caption styles
 * and positions, and word-wrapping of long text. They also cover empty labels for a missing font
 * or text, and handlers that run one frame after a press with at most one call pending. Further
 * checks cover animation and sound pruning by screen kind and focus, popping the view stack
 * through a screen, and the effect of removing each layout key. The FrontEndTest fixture supplies
 * the app, the display choice, layout elements, taps, frames and the view stack.
 */
#include "game/frontend/front_end_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/scene/animator.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/manager.h"
#include "engine/scene/scalar_value.h"
#include "game/frontend/front_end_test_fixture.h"
#include "tests/support/log_capture.h"

namespace vosk::test {
namespace {

// A screen on the dialog layout whose two buttons note when their handlers run; the left one
// then posts a screen change of the game.
class KitScreen : public FrontEndView {
  public:
    // The kind defaults to Menu, so only the animation test has to pass Dialog. The two buttons
    // sit at keys 3 and 5 of the dialog layout.
    KitScreen(GameApp& game, const Rect<float>& rect, Kind kind = Kind::Menu)
        : FrontEndView(game, rect, DialogView::kLayout, kind) {
        left = addPushButton(3, &KitScreen::onLeft);
        right = addPushButton(5, &KitScreen::onRight);
    }

    // Records the frame the handler actually ran on, so the press test can compare it with the
    // frame of the tap. It then posts the upgrade hint, which the test sees as a second pending
    // call and later as a pushed view.
    void onLeft(ViewStack&) {
        runs.push_back("left at " + std::to_string(App::instance()->frameCount()));
        GameApp::instance()->postUpgradeHint();
    }
    void onRight(ViewStack&) {
        runs.push_back("right at " + std::to_string(App::instance()->frameCount()));
    }

    using FrontEndView::placeCaption;
    using FrontEndView::placeText;
    using FrontEndView::placeTextResource;

    // One entry per handler run, in run order, such as "left at 12".
    std::vector<std::string> runs;
    // The buttons are kept here, not inside the base class, so that tests can tap them directly.
    std::unique_ptr<ImageButton> left;
    std::unique_ptr<ImageButton> right;
};

// Counts its update calls through a pointer, so the count can still be read after the node has
// taken ownership of the animator.
class CountingAnimator : public Animator {
  public:
    explicit CountingAnimator(int* count) : Animator(0), count_(count) {}
    void update(Node&, float) override { ++*count_; }

  private:
    int* count_;
};

// Runs each test once per display kind listed in the instantiation below.
class KitDisplayTest : public FrontEndTest, public ::testing::WithParamInterface<int> {};

// The root is expected at (240, 160), and the background (child 0) keeps the layout's scale,
// enlarged only on the tablet. Placing a caption removes its placeholder node and adds a label at
// the placeholder's spot.
TEST_P(KitDisplayTest, SceneAtTheCentreCaptionsInTheirStylesHigherOnLargeDisplays) {
    const int display = GetParam();
    useDisplay(display);
    const auto background = element(DialogView::kLayout, 0);
    const auto leftCaption = element(DialogView::kLayout, 4);
    const auto rightCaption = element(DialogView::kLayout, 6);
    ASSERT_TRUE(background && leftCaption && rightCaption);
    KitScreen screen(*app, GameApp::screenRect());

    EXPECT_EQ(screen.root()->x, 240);
    EXPECT_EQ(screen.root()->y, 160);
    // For example, a layout background with scaleX 2 is expected to have scaleX 2.4 on the tablet
    // and 2 elsewhere.
    const float enlargement = display == kTabletDisplay ? 1.2f : 1.0f;
    EXPECT_FLOAT_EQ(screen.root()->findChild(0)->scaleX, background->scaleX * enlargement);
    EXPECT_FLOAT_EQ(screen.root()->findChild(0)->scaleY, background->scaleY * enlargement);

    const std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    screen.placeCaption(4, font, "YES");
    // The cases below expect this second caption, placed with true, in the
    // white-with-black-outline style instead of the first caption's style.
    screen.placeCaption(6, font, "NO", true);
    EXPECT_EQ(screen.root()->findChild(4), nullptr) << "the placeholder goes";
    EXPECT_EQ(screen.root()->findChild(6), nullptr);

    // y grows upward: on the larger displays the labels sit 4 units higher on screen.
    const float lift = display == kNormalDisplay ? 0 : 4;
    // The expected spot, text and three colours of one caption; the spot comes from the layout's
    // placeholder element.
    struct Case {
        std::optional<Spot> spot;
        const char* text;
        CaptionStyle style;
    } cases[] = {
        {leftCaption, "YES", {{92, 15, 0, 255}, {234, 1, 0, 255}, {255, 255, 255, 255}}},
        {rightCaption, "NO", {{255, 255, 255, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Labels are found by position, so the lift must be added. For example, a spot at y 100
        // gives a label at y 104 on the high-resolution and tablet displays.
        const Node* node = labelNodeAt(&screen, c.spot->x, c.spot->y + lift);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->x, c.spot->x);
        EXPECT_EQ(node->y, c.spot->y + lift);
        const auto& label = static_cast<const Label&>(*node->drawable);
        EXPECT_EQ(textOf(label), c.text);
        // The style's fields map onto the label's colours: colour to the bottom, top to the top,
        // outline to the second page.
        EXPECT_EQ(label.bottomColor, c.style.colour);
        EXPECT_EQ(label.color, c.style.top);
        EXPECT_EQ(label.secondPageColor, c.style.outline);
        EXPECT_EQ(label.filter(), 1);
        // Anchor 10: the one line is centred both ways on the node.
        ASSERT_FALSE(label.placements().empty());
        // Centring puts the first glyph about half the width left of the node. For example, a
        // label 40 wide starts near x −20, within 1 unit.
        const float left = label.placements().front().x;
        EXPECT_NEAR(left + label.width() / 2, 0, 1.0f);
        EXPECT_GT(left, -label.width());
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, KitDisplayTest,
                         ::testing::Values(kNormalDisplay, kHighResolutionDisplay, kTabletDisplay));

TEST_F(FrontEndTest, WrappedTextBreaksAtSpacesAndCentresEachLine) {
    KitScreen screen(*app, GameApp::screenRect());
    const auto spot = element(DialogView::kLayout, 2);
    ASSERT_TRUE(spot);
    const std::string text =
        "The ninja runs through the bamboo forest at night and slashes every enemy that "
        "stands in the way of the quest";
    const std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    // This precondition makes the text wider than twice the placeholder's x scale, so it has to
    // wrap into at least three lines.
    ASSERT_GT(font->textWidth(text.data(), text.data() + text.size()), 2 * spot->scaleX);
    screen.placeText(2, font, text);

    const Node* node = labelNodeAt(&screen, spot->x, spot->y);
    ASSERT_NE(node, nullptr);
    const auto& label = static_cast<const Label&>(*node->drawable);
    const std::vector<std::string> got = lines(label);
    ASSERT_GE(got.size(), 3u);
    std::string joined;
    for (const std::string& line : got)
        joined += (joined.empty() ? "" : " ") + line;
    EXPECT_EQ(joined, text) << "no word is cut";
    // Each line is centred on the placeholder's x and fits its x scale.
    float lineY = label.placements().front().y;
    float left = label.placements().front().x, right = left;
    // A line passes if its midpoint is within 12 units of 0 and its width is no more than the
    // placeholder's x scale.
    auto checkLine = [&] {
        EXPECT_NEAR((left + right) / 2, 0, 12.0f) << "line at " << lineY;
        EXPECT_LE(right - left, spot->scaleX);
    };
    // A change in glyph y starts a new line. A line's right end is the last non-space glyph's x
    // plus its advance, so trailing spaces do not count toward its width.
    for (const GlyphPlacement& g : label.placements()) {
        if (g.y != lineY) {
            checkLine();
            lineY = g.y;
            left = g.x;
        }
        if (g.code != ' ')
            right = g.x + font->glyph(g.code).advance;
        else if (right < left)
            right = left;
    }
    checkLine();
}

// A null font removes the placeholder and adds no label. A text resource the test expects to be
// absent still adds one label, but it has no glyphs.
TEST_F(FrontEndTest, AMissingTextOrFontGivesAnEmptyLine) {
    KitScreen screen(*app, GameApp::screenRect());
    const size_t before = labels(&screen).size();
    screen.placeCaption(4, nullptr, "YES");
    EXPECT_EQ(screen.root()->findChild(4), nullptr);
    EXPECT_EQ(labels(&screen).size(), before) << "nothing shows";
    screen.placeTextResource(2, res::getFont(kCaptionFont), res::Id(110, 999));
    EXPECT_EQ(screen.root()->findChild(2), nullptr);
    ASSERT_EQ(labels(&screen).size(), before + 1);
    EXPECT_TRUE(labels(&screen).back()->placements().empty());
}

TEST_F(FrontEndTest, PressesPostTheHandlerWhichRunsOnceAtTheNextFrame) {
    KitScreen* screen = open<KitScreen>();
    // Two presses in one frame: the first posts its handler, the second is refused.
    tap(screen->left.get(), 0);
    // This tap comes in the same frame as the first. Because the left handler is already pending,
    // this one is refused.
    tap(screen->right.get(), 1);
    // The first frame only posts the handler. Nothing has run yet, and the call stays pending.
    frame();
    EXPECT_TRUE(screen->runs.empty());
    EXPECT_TRUE(app->callPending());
    // The handler records this same count while the next frame runs, so the frame count has not
    // moved on before pending calls run.
    const int handlerFrame = app->frameCount();
    frame();
    EXPECT_EQ(screen->runs, std::vector<std::string>{"left at " + std::to_string(handlerFrame)});
    // The handler's own post runs a frame later; a press meanwhile is dropped.
    EXPECT_TRUE(app->callPending());
    EXPECT_EQ(views().size(), 1u);
    // This press comes while the upgrade hint is pending, so it is dropped. The run count of 1
    // after the later frame confirms it.
    tap(screen->right.get(), 2);
    frame();
    EXPECT_EQ(views().size(), 2u) << "the upgrade hint is pushed";
    // The hint is pushed on top, so the screen is now one place below the top.
    EXPECT_EQ(below(1), screen);
    frame();
    EXPECT_EQ(screen->runs.size(), 1u);
}

TEST_F(FrontEndTest, MenusAnimateUnfocusedButPruneSoundsOnlyWhenFocused) {
    for (auto kind : {FrontEndView::Kind::Menu, FrontEndView::Kind::Dialog}) {
        SCOPED_TRACE(kind == FrontEndView::Kind::Menu ? "menu" : "dialog");
        KitScreen screen(*app, GameApp::screenRect(), kind);
        int animated = 0;
        screen.root()->addAnimation(std::make_unique<CountingAnimator>(&animated));
        const std::shared_ptr<snd::Buffer> buffer = res::getFile(GameOverDialog::kSound);
        ASSERT_NE(buffer, nullptr);
        // The sound is played and then stopped, so one stopped player is left in the sound manager
        // for pruning to remove.
        snd::Remote sound = app->playSound(buffer, false, true);
        ASSERT_TRUE(sound.alive());
        sound.stop();
        ASSERT_EQ(app->soundManager().playerCount(), 1);

        // While unfocused, a menu still runs its animations but a dialog does not, and neither
        // removes the stopped player.
        screen.update(0.1f, false);
        EXPECT_EQ(animated, kind == FrontEndView::Kind::Menu ? 1 : 0);
        EXPECT_EQ(app->soundManager().playerCount(), 1) << "not focused: no pruning";
        // While focused, both kinds animate, and the stopped player is pruned.
        screen.update(0.1f, true);
        EXPECT_EQ(animated, kind == FrontEndView::Kind::Menu ? 2 : 1);
        EXPECT_EQ(app->soundManager().playerCount(), 0);
    }
}

TEST_F(FrontEndTest, PoppingThroughAScreenNeverPopsPastItOrAnEmptyStack) {
    // A plain view at the bottom, which must survive popping through the menu.
    auto first = std::make_unique<View>(GameApp::screenRect(), nullptr, true, true);
    View* bottom = first.get();
    views().push(std::move(first));
    DifficultyMenuView* menu = open<DifficultyMenuView>();
    // Opening the difficulty menu also pushes an ExtrasPanelView, so the stack holds three views.
    ASSERT_EQ(stack(), (std::vector<std::string>{"ExtrasPanelView", "DifficultyMenuView", "view"}));
    popThrough(views(), menu);
    EXPECT_EQ(stack(), std::vector<std::string>{"view"});
    // A screen no longer on the stack pops nothing.
    popThrough(views(), menu);
    EXPECT_EQ(views().top(), bottom);
    popThrough(views(), bottom);
    EXPECT_TRUE(views().empty());
    // Popping through a view on an empty stack, and resetting an empty stack, must leave it empty.
    popThrough(views(), bottom);
    resetViews(views());
    EXPECT_TRUE(views().empty());
}

// Each key a screen uses, taken out of its layout in turn: one warning names layout and key,
// that button or caption is not made, and the rest of the screen is built.
TEST_F(FrontEndTest, ALayoutLackingAKeyLosesOnlyThatPiece) {
    // Sets up the app and profile state that the four screens are built under.
    app->gameCenterAvailable_ = true;
    app->fps_ = 60;
    profile().story.activeLevel = 2;
    profile().story.activeLevelMax = 2;
    // A layout, every key it uses, the keys among them that are buttons, and how to build the
    // screen that uses the layout.
    struct Screen {
        res::Id layout;
        std::vector<int> keys;
        std::vector<int> buttons;
        std::function<std::unique_ptr<FrontEndView>()> make;
    };
    const Rect<float> rect = GameApp::screenRect();
    const Screen screens[] = {
        {MainMenuView::kLayout,
         {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
         {2, 4, 6, 8, 10, 13},
         [&] { return std::make_unique<MainMenuView>(*app, rect); }},
        {QuestMenuView::kLayout,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {2, 4, 6, 8, 10},
         [&] { return std::make_unique<QuestMenuView>(*app, rect); }},
        {DifficultyMenuView::kLayout,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {2, 4, 6, 8},
         [&] { return std::make_unique<DifficultyMenuView>(*app, rect); }},
        {DialogView::kLayout,
         {1, 2, 3, 4, 5, 6},
         {3, 5},
         [&] { return std::make_unique<GameOverDialog>(*app, rect); }},
    };
    for (const Screen& s : screens) {
        const std::shared_ptr<Composition> layout = getComposition(s.layout);
        ASSERT_NE(layout, nullptr);
        for (int key : s.keys) {
            std::ostringstream name;
            name << "Layout {" << s.layout.folder << ", " << s.layout.res << "} has no node "
                 << key;
            SCOPED_TRACE(name.str());
            // A number makes no node: the key is missing from the built scene.
            std::unique_ptr<KeyValue> kept = std::move(layout->elements[key]);
            layout->elements[key] = std::make_unique<IntValue>();
            std::unique_ptr<FrontEndView> screen;
            std::vector<std::string> warnings;
            {
                // The log is captured only while the screen is built, so the test sees only that
                // screen's messages.
                LogCapture log;
                screen = s.make();
                for (const std::string& line : log.lines()) {
                    // rfind with position 0 tests for a prefix, so only lines beginning with the
                    // WARNING or ERROR tag are kept.
                    if (line.rfind("[WARNING]", 0) == 0 || line.rfind("[ERROR]", 0) == 0)
                        warnings.push_back(LogCapture::messageOf(line));
                }
            }
            layout->elements[key] = std::move(kept);
            // Exactly one warning or error is expected, and it must name the layout and the key.
            EXPECT_EQ(warnings, std::vector<std::string>{name.str()});
            // Every button except the one whose key was removed must still be made.
            for (int b : s.buttons)
                EXPECT_EQ(button(screen.get(), b) != nullptr, b != key) << "button " << b;
        }
    }
}

}  // namespace
}  // namespace vosk::test

#include "game/frontend/options_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/scene/font.h"
#include "engine/scene/sprite_drawable.h"
#include "engine/scene/text_drawable.h"
#include "game/app/save_file_test_support.h"
#include "game/frontend/credits_view.h"
#include "game/frontend/front_end_test_fixture.h"
#include "platform/ios/main_thread_queue.h"
#include "platform/ios/save_writer.h"
#include "tests/support/log_capture.h"

namespace vosk {
namespace {

class OptionsTest : public test::MenuFlowTest {
  protected:
    // A finger on the slider at fraction f of its width (beyond the ends for f outside
    // [0, 1]), moved to each later fraction; the frames deliver it.
    void drag(VolumeSlider* slider, std::initializer_list<float> fractions, int finger = 0) {
        ASSERT_NE(slider, nullptr);
        const Rect<float>& r = slider->rect();
        const float y = r.origin.y + r.size.y / 2;
        int type = Event::TOUCH_BEGAN;
        for (float f : fractions) {
            queue.touch(type, finger, r.origin.x + f * r.size.x, y);
            type = Event::TOUCH_MOVED;
        }
        frame();
    }
    void lift(VolumeSlider* slider, int finger = 0) {
        const Rect<float>& r = slider->rect();
        queue.touch(Event::TOUCH_ENDED, finger, r.origin.x, r.origin.y);
        frame();
    }
    // The lines of the scroller's text whose glyph pictures the page's edges cut, as drawn:
    // the content on whole units, each glyph with its offsets, half a pixel of slack.
    static int cutLines(CreditsScroller& scroller) {
        const auto& text = static_cast<const TextDrawable&>(*scroller.textNode()->drawable);
        const Rect<float>& r = scroller.rect();
        const float textY = std::floor(r.origin.y + scroller.contentRect().origin.y) - r.origin.y +
                            scroller.textNode()->y;
        std::map<float, std::pair<float, float>> rows;
        for (const GlyphPlacement& p : text.placements()) {
            const Glyph& g = text.font()->glyph(p.code);
            if (g.height == 0)
                continue;
            const float bottom = textY + p.y + g.yOffset, top = bottom + g.height;
            auto [row, added] = rows.emplace(p.y, std::make_pair(bottom, top));
            row->second = {std::min(row->second.first, bottom), std::max(row->second.second, top)};
        }
        int cut = 0;
        for (const auto& [y, row] : rows) {
            const auto [bottom, top] = row;
            const bool out = top <= 0.5f || bottom >= r.size.y - 0.5f;
            const bool in = bottom >= -0.5f && top <= r.size.y + 0.5f;
            cut += !out && !in;
        }
        return cut;
    }
};

TEST_F(OptionsTest, TheRadioShowsTheStoredLayout) {
    for (const auto& [stored, shown] :
         {std::pair<int, int>{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, -1}, {-1, -1}}) {
        SCOPED_TRACE(stored);
        profile().settings.hudLayout = stored;
        OptionsView* options = open<OptionsView>();
        EXPECT_EQ(options->selectedControls(), shown);
        views().pop();
    }
}

// A click sets the layout but saves nothing; a click on the selected button posts nothing.
// DONE saves the volumes and the layout and closes the options.
TEST_F(OptionsTest, ControlsAndVolumesReachTheSaveFileOnDone) {
    openMainMenu();
    profile().settings.hudLayout = 2;
    press(dynamic_cast<FrontEndView*>(below(1)), 13);  // the menu's OPTIONS
    ASSERT_EQ(stack(),
              (std::vector<std::string>{"OptionsView", "ExtrasPanelView", "MainMenuView"}));
    auto* options = dynamic_cast<OptionsView*>(below(0));
    EXPECT_EQ(options->selectedControls(), 2);
    const int savesBefore = saves;
    tap(options->controlsButton(0));
    frame();
    frame();
    EXPECT_EQ(profile().settings.hudLayout, 0);
    EXPECT_EQ(options->selectedControls(), 0);
    EXPECT_EQ(saves, savesBefore);
    // The selected button takes its touch but posts nothing.
    tap(options->controlsButton(0));
    frame();
    EXPECT_FALSE(app->callPending());

    drag(options->musicSlider(), {0.25f});
    lift(options->musicSlider());
    drag(options->soundSlider(), {0.75f});
    lift(options->soundSlider());
    press(options, OptionsView::kDone);
    EXPECT_EQ(saves, savesBefore + 1);
    EXPECT_EQ(stack(), (std::vector<std::string>{"ExtrasPanelView", "MainMenuView"}));
    MainThreadQueue::instance().drain();
    SaveWriter::instance().flush();
    const std::string saved = bundle.savedText("tavorin.xml");
    EXPECT_EQ(std::stof(test::attributeOf(saved, "", "musicvol")), 0.25f);
    EXPECT_EQ(std::stof(test::attributeOf(saved, "", "soundvol")), 0.75f);
    EXPECT_EQ(test::attributeOf(saved, "", "player_hud_down"), "0");
}

// The volume follows the finger linearly and is applied while it moves; the fill shows that
// share of its width from the slider's left end. Beyond the ends the volume is held to them.
TEST_F(OptionsTest, TheSliderFollowsTheFinger) {
    struct Case {
        float at;
        float volume;
    };
    profile().settings.musicVolume = 0.6f;
    profile().settings.soundVolume = 0.6f;
    OptionsView* options = open<OptionsView>();
    for (const bool music : {true, false}) {
        VolumeSlider* slider = music ? options->musicSlider() : options->soundSlider();
        ASSERT_NE(slider, nullptr);
        EXPECT_FLOAT_EQ(slider->volume(), 0.6f);
        for (const Case c : {Case{0, 0}, Case{0.5f, 0.5f}, Case{1, 1}, Case{-0.3f, 0},
                             Case{1.4f, 1}, Case{0.25f, 0.25f}}) {
            SCOPED_TRACE(std::to_string(music) + " at " + std::to_string(c.at));
            drag(slider, {0.9f, c.at});
            lift(slider);
            EXPECT_FLOAT_EQ(slider->volume(), c.volume);
            EXPECT_FLOAT_EQ(music ? profile().settings.musicVolume : profile().settings.soundVolume,
                            c.volume);
            EXPECT_FLOAT_EQ(music ? app->musicVolume() : app->soundVolume(), c.volume);
            EXPECT_FLOAT_EQ(slider->fillDrawable()->cropLeft, 1 - c.volume);
            EXPECT_FLOAT_EQ(slider->fill()->x,
                            slider->fillX() - (1 - c.volume) * slider->fillWidth());
        }
    }
    // The music volume reaches the theme player too.
    EXPECT_FLOAT_EQ(app->themePlayer().volume(), 0.25f);
}

// A second finger is ignored until the first lifts; building the sliders applies nothing.
TEST_F(OptionsTest, OneFingerMovesASliderAndOpeningAppliesNothing) {
    const float applied = app->musicVolume();
    profile().settings.musicVolume = applied == 0.3f ? 0.4f : 0.3f;
    OptionsView* options = open<OptionsView>();
    EXPECT_EQ(app->musicVolume(), applied);
    VolumeSlider* slider = options->musicSlider();
    drag(slider, {0.5f});
    drag(slider, {1.0f, 0.9f}, 1);
    EXPECT_FLOAT_EQ(slider->volume(), 0.5f);
    drag(slider, {0.5f, 0.1f});
    EXPECT_FLOAT_EQ(slider->volume(), 0.1f);
    lift(slider);
    drag(slider, {0.8f}, 1);
    EXPECT_FLOAT_EQ(slider->volume(), 0.8f);
}

// The volume travels in the slider's integer value bit for bit.
TEST(VolumeBitsTest, AVolumeRoundTripsThroughTheSliderValue) {
    for (const float v : {0.0f, 0.1f, 0.5f, 1.0f, -0.0f, 1e-30f})
        EXPECT_EQ(volumeFromBits(volumeBits(v)), v);
}

// A slider node without its touch area or its fill makes no slider (one WARNING).
TEST_F(OptionsTest, ASliderNodeMissingAPartMakesNoSlider) {
    OptionsView* options = open<OptionsView>();
    Node* node = options->root()->findChild(OptionsView::kSoundSlider);
    ASSERT_NE(node, nullptr);
    for (const int missing : {VolumeSlider::kTouchAreaKey, VolumeSlider::kFillKey}) {
        SCOPED_TRACE(missing);
        std::unique_ptr<Node> part = node->removeChild(missing);
        ASSERT_NE(part, nullptr);
        test::LogCapture log;
        EXPECT_EQ(VolumeSlider::make(options, node,
                                     VolumeMapping(&OptionsView::applySoundVolume, options), 0.5f),
                  nullptr);
        EXPECT_EQ(log.count("WARNING", "VolumeSlider"), 1) << log.text();
        node->addChild(std::move(part));
    }
    EXPECT_EQ(VolumeSlider::make(options, nullptr,
                                 VolumeMapping(&OptionsView::applySoundVolume, options), 0.5f),
              nullptr);
}

// The credits count for their achievement as soon as they open; DONE closes only them.
TEST_F(OptionsTest, CreditsOpenFromTheOptionsAndDoneClosesOnlyThem) {
    OptionsView* options = open<OptionsView>();
    ASSERT_EQ(profile().achievements.watchCredits, 0);
    press(options, OptionsView::kCredits);
    ASSERT_EQ(stack(), (std::vector<std::string>{"CreditsView", "OptionsView"}));
    EXPECT_EQ(profile().achievements.watchCredits, 1);
    auto* credits = dynamic_cast<CreditsView*>(below(0));
    // The dialog layout's text area became the scroller; its other element went.
    EXPECT_EQ(credits->root()->findChild(CreditsView::kArea), nullptr);
    EXPECT_EQ(credits->root()->findChild(CreditsView::kDropped), nullptr);
    EXPECT_EQ(shown(credits), (std::vector<std::string>{"CREDITS", "DONE"}));
    // DONE, its only button, in the middle; the options are hidden under them.
    const Rect<float>& done = button(credits, CreditsView::kDone)->rect();
    EXPECT_FLOAT_EQ(done.origin.x + done.size.x / 2, credits->rect().size.x / 2);
    EXPECT_TRUE(hidesTheScreenBelow(credits));
    press(credits, CreditsView::kDone);
    EXPECT_EQ(stack(), std::vector<std::string>{"OptionsView"});
}

// The credits text is wrapped to the scroller; the content is its height and a margin that
// is wider on the larger displays. A long text shows a page of whole lines, its first line at
// the page's top and no glyph of the lines beyond reaching into it; a drag, however far or
// short, settles with a whole line at the top, down to the page that ends on the last line. A
// short one sits centred and stays.
TEST_F(OptionsTest, TheCreditsTextShowsWholeLinesAndDragsWithinItsEnds) {
    for (const auto& [display, margin] : {std::pair<int, float>{0, 25}, {1, 50}, {2, 50}}) {
        SCOPED_TRACE(display);
        useDisplay(display);
        auto credits = std::make_unique<CreditsView>(*app, GameApp::screenRect());
        CreditsScroller* scroller = credits->scroller();
        ASSERT_NE(scroller, nullptr);
        const Rect<float> r = scroller->rect();
        const auto* text = dynamic_cast<const Label*>(scroller->textNode()->drawable.get());
        ASSERT_NE(text, nullptr);
        EXPECT_LE(text->width(), r.size.x);
        const float lineHeight = scroller->lineHeight();
        ASSERT_GT(lineHeight, 0);
        EXPECT_GT(lines(*text).size(), 5u);
        // The text's lines, blank ones too: its block is a whole number of lines high.
        const float textLines = std::round(text->height() / lineHeight);
        EXPECT_FLOAT_EQ(text->height(), textLines * lineHeight);
        const float pageLines = r.size.y / lineHeight;
        EXPECT_FLOAT_EQ(pageLines, std::round(pageLines)) << "the page holds whole lines";
        EXPECT_GE(pageLines, 5);
        const float content = scroller->contentRect().size.y;
        EXPECT_FLOAT_EQ(content, scroller->textHeight() + margin);
        ASSERT_GT(content, r.size.y);
        // It opens at its start: the block's first line at the page's top, the margin above it
        // hidden.
        const float start = r.size.y - (scroller->textNode()->y + text->height() / 2);
        const float last = start + (textLines - pageLines) * lineHeight;
        EXPECT_EQ(cutLines(*scroller), 0) << "opened";
        const float cx = r.origin.x + r.size.x / 2, cy = r.origin.y + r.size.y / 2;
        // However far the finger goes, the text settles with a whole line at the top.
        const struct {
            float dy;
            const char* settled;  // "first", "last" or "between"
        } drags[] = {{5000, "last"},
                     {-5000, "first"},
                     {lineHeight * 1.3f, "between"},
                     {lineHeight * 2.6f, "between"},
                     {5000, "last"}};
        for (const auto& drag : drags) {
            SCOPED_TRACE(drag.dy);
            scroller->touchBegan(7, cx - r.origin.x, cy - r.origin.y);
            scroller->touchMoved(7, cx - r.origin.x, cy - r.origin.y + drag.dy / 2);
            scroller->touchMoved(7, cx - r.origin.x, cy - r.origin.y + drag.dy);
            scroller->touchEnded(7, cx - r.origin.x, cy - r.origin.y + drag.dy);
            const float y = scroller->contentRect().origin.y;
            const float top = (y - start) / lineHeight;
            EXPECT_NEAR(top, std::round(top), 0.001f) << "a whole line at the top";
            EXPECT_EQ(cutLines(*scroller), 0) << "settled";
            if (std::string(drag.settled) == "last")
                EXPECT_NEAR(y, last, 0.01f);
            else if (std::string(drag.settled) == "first")
                EXPECT_NEAR(y, start, 0.01f);
            else
                EXPECT_TRUE(y > start && y < last) << y;
        }
        // A quick flick with a mouse: pressed, and let go a little higher with no move between.
        // The text moves one line on, and one back with a flick down.
        scroller->touchBegan(9, cx - r.origin.x, cy - r.origin.y);
        scroller->touchEnded(9, cx - r.origin.x, cy - r.origin.y + 5000);
        ASSERT_NEAR(scroller->contentRect().origin.y, last, 0.01f);
        for (const float flick : {-0.4f, 0.4f}) {
            SCOPED_TRACE(flick);
            const float before = scroller->contentRect().origin.y;
            scroller->touchBegan(9, cx - r.origin.x, cy - r.origin.y);
            scroller->touchEnded(9, cx - r.origin.x, cy - r.origin.y + flick * lineHeight);
            EXPECT_NEAR(scroller->contentRect().origin.y,
                        before + (flick > 0 ? 1 : -1) * lineHeight, 0.01f);
        }
        // The title alone is short: centred, and it cannot be dragged away.
        CreditsScroller shortText(credits.get(), r, CreditsView::kTitleText.res, app->displayType_);
        const float centred = (r.size.y - shortText.contentRect().size.y) / 2;
        EXPECT_FLOAT_EQ(shortText.contentRect().origin.y, centred);
        shortText.touchBegan(8, r.size.x / 2, r.size.y / 2);
        shortText.touchMoved(8, r.size.x / 2, r.size.y / 2 + 40);
        shortText.touchEnded(8, r.size.x / 2, r.size.y / 2 + 40);
        EXPECT_FLOAT_EQ(shortText.contentRect().origin.y, centred);
    }
}

}  // namespace
}  // namespace vosk

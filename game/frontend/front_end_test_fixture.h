#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/color_quad_drawable.h"
#include "engine/scene/composition.h"
#include "engine/scene/key_value.h"
#include "engine/scene/label.h"
#include "engine/sound/audio_device.h"
#include "game/app/game_app.h"
#include "game/app/game_app_test_fixture.h"
#include "game/frontend/challenge_intro_view.h"
#include "game/frontend/challenge_list_view.h"
#include "game/frontend/challenge_results_view.h"
#include "game/frontend/challenge_select_view.h"
#include "game/frontend/chapter_picture_view.h"
#include "game/frontend/chapter_select_view.h"
#include "game/frontend/competitive_menu_view.h"
#include "game/frontend/credits_view.h"
#include "game/frontend/dialog_view.h"
#include "game/frontend/difficulty_menu_view.h"
#include "game/frontend/extras_panel_view.h"
#include "game/frontend/front_end_screens.h"
#include "game/frontend/hero_upgrade_panel.h"
#include "game/frontend/level_results_view.h"
#include "game/frontend/main_menu_view.h"
#include "game/frontend/multiplayer_menu_view.h"
#include "game/frontend/multiplayer_survival_result_view.h"
#include "game/frontend/ninjutsu_panel.h"
#include "game/frontend/options_view.h"
#include "game/frontend/pause_menu_view.h"
#include "game/frontend/quest_menu_view.h"
#include "game/frontend/survival_intro_view.h"
#include "game/frontend/survival_menu_view.h"
#include "game/frontend/survival_summary_view.h"
#include "game/frontend/two_player_menu_kit.h"
#include "game/frontend/upgrade_hint_view.h"
#include "game/frontend/upgrade_view.h"
#include "game/ingame/in_game_screens.h"
#include "game/ingame/level_factory.h"
#include "game/level/level.h"
#include "game/maps/map.h"
#include "game/maps/map_factory.h"
#include "tests/support/built_data.h"

namespace vosk::test {

// The program's screens as far as the front end knows them (the in-game screens and its own),
// noting every screen asked for. A game screen plays a plain Level without a place (see
// FrontEndTest).
class NotingScreens : public ScreenFactory {
  public:
    using Made = RecordingScreens::Made;

    std::unique_ptr<View> make(ScreenKind kind, const ScreenArgs& args) override {
        made.push_back({kind, args});
        return makeGameScreen(kind, args, [](GameApp& game, LevelClass, int number) {
            return std::unique_ptr<GameLevel>(std::make_unique<Level>(
                game, number,
                [](WorldContext&, MapClass, int, int) { return std::unique_ptr<Map>(); }));
        });
    }
    std::vector<Made> made;
};

// The game application's test fixture with the program's screens (noted as they are made),
// reading the front end's packs as the build wrote them. The news and rating hooks note their
// calls. Sounds play on OpenAL Soft's null device, opened once per test suite.
class FrontEndTest : public GameAppTest {
  public:
    FrontEndTest() {
        for (const char* pack : {"0", "2", "3", "5", "81", "83", "110", "118", "121"}) {
            copyBuiltPack(pack);
            copyBuiltPack(std::string(pack) + "@2x");
        }
        GameApp::NewsHooks hooks;
        hooks.showNews = [this] { calls.push_back("show news"); };
        hooks.closeNews = [this] { calls.push_back("close news"); };
        hooks.checkRatePrompt = [this] { calls.push_back("check rating"); };
        app->setNewsHooks(hooks);
        auto noting = std::make_unique<NotingScreens>();
        noted = noting.get();
        app->setScreenFactory(std::move(noting));
        // Every mode has levels to start (their places are the tables' own business).
        for (ArenaTable& table : app->tables().arenaTables)
            table.entryCount = 40;
        // The story's three difficulties open with three tutorial levels (group 0), then the
        // bamboo forest (group 1), as in the game's data.
        for (int slot = 0; slot < 3; ++slot) {
            for (int i = 3; i < ArenaTable::kEntries; ++i)
                app->tables().arenaTables[slot].entries[i].group = 1;
        }
        // ...but none is built here (NotingScreens): the menus' levels run without a place, so
        // no arena of an empty table ends at once and writes its checkpoint over what a menu set.
    }
    // The screens go first: the main menu's last call reaches the hooks.
    ~FrontEndTest() override { app.reset(); }

    static void SetUpTestSuite() { device = new snd::AudioDevice(); }
    static void TearDownTestSuite() {
        delete device;
        device = nullptr;
    }

    // Before anything is loaded: the display type the App and its packs use.
    void useDisplay(int type) {
        app->displayType_ = type;
        app->resources_->setDisplayType(type);
    }

    void frame() { app->frame(1.0f / 60); }
    // Frames until no call is pending (at most ten).
    void settle() {
        for (int i = 0; i < 10 && app->callPending(); ++i)
            frame();
    }

    // Opens the main menu as the game does, with its panel.
    MainMenuView* openMainMenu() {
        app->postMainMenu();
        settle();
        return dynamic_cast<MainMenuView*>(below(1));
    }
    // Pushes a new screen of type T over the canvas, then runs the call it posted.
    template <typename T>
    T* open() {
        auto screen = std::make_unique<T>(*app, GameApp::screenRect());
        T* raw = screen.get();
        views().push(std::move(screen));
        settle();
        return raw;
    }

    // The view n places below the top (0: the top).
    View* below(int n) {
        for (View& view : views().views()) {
            if (n-- == 0)
                return &view;
        }
        return nullptr;
    }

    static std::string nameOf(View& view) {
        if (auto* recorded = dynamic_cast<RecordedScreen*>(&view))
            return screenKindName(recorded->kind);
        if (dynamic_cast<PauseMenuView*>(&view))
            return "PauseMenuView";
        if (dynamic_cast<ExtrasPanelView*>(&view))
            return "ExtrasPanelView";
        if (dynamic_cast<OptionsView*>(&view))
            return "OptionsView";
        if (dynamic_cast<CreditsView*>(&view))
            return "CreditsView";
        if (dynamic_cast<QuitConfirmDialog*>(&view))
            return "QuitConfirmDialog";
        if (dynamic_cast<RestartConfirmDialog*>(&view))
            return "RestartConfirmDialog";
        if (dynamic_cast<LevelCompleteView*>(&view))
            return "LevelCompleteView";
        if (dynamic_cast<ChapterSummaryView*>(&view))
            return "ChapterSummaryView";
        if (dynamic_cast<MainMenuView*>(&view))
            return "MainMenuView";
        if (dynamic_cast<MultiplayerMenuView*>(&view))
            return "MultiplayerMenuView";
        if (dynamic_cast<CompetitiveMenuView*>(&view))
            return "CompetitiveMenuView";
        if (dynamic_cast<MultiplayerSurvivalResultView*>(&view))
            return "MultiplayerSurvivalResultView";
        if (dynamic_cast<QuestMenuView*>(&view))
            return "QuestMenuView";
        if (dynamic_cast<DifficultyMenuView*>(&view))
            return "DifficultyMenuView";
        if (dynamic_cast<NewGameConfirmDialog*>(&view))
            return "NewGameConfirmDialog";
        if (dynamic_cast<GameOverDialog*>(&view))
            return "GameOverDialog";
        if (dynamic_cast<SkipTutorialDialog*>(&view))
            return "SkipTutorialDialog";
        if (dynamic_cast<DoneDialog*>(&view))
            return "DoneDialog";
        if (dynamic_cast<WaitingForPlayerDialog*>(&view))
            return "WaitingForPlayerDialog";
        if (dynamic_cast<ChapterSelectView*>(&view))
            return "ChapterSelectView";
        if (dynamic_cast<ChapterConfirmDialog*>(&view))
            return "ChapterConfirmDialog";
        if (dynamic_cast<ChapterPictureView*>(&view))
            return "ChapterPictureView";
        if (dynamic_cast<UpgradeView*>(&view))
            return "UpgradeView";
        if (dynamic_cast<SurvivalMenuView*>(&view))
            return "SurvivalMenuView";
        if (dynamic_cast<SurvivalIntroView*>(&view))
            return "SurvivalIntroView";
        if (dynamic_cast<HardcoreSummaryView*>(&view))
            return "HardcoreSummaryView";
        if (dynamic_cast<WavesSummaryView*>(&view))
            return "WavesSummaryView";
        if (dynamic_cast<TowerSummaryView*>(&view))
            return "TowerSummaryView";
        if (dynamic_cast<HeroUpgradePanel*>(&view))
            return "HeroUpgradePanel";
        if (dynamic_cast<NinjutsuPanel*>(&view))
            return "NinjutsuPanel";
        if (dynamic_cast<UpgradeHintView*>(&view))
            return "UpgradeHintView";
        if (dynamic_cast<ChallengeSelectView*>(&view))
            return "ChallengeSelectView";
        if (dynamic_cast<ChallengeListView*>(&view))
            return "ChallengeListView";
        if (dynamic_cast<ChallengeIntroView*>(&view))
            return "ChallengeIntroView";
        if (dynamic_cast<ChallengeCompletedView*>(&view))
            return "ChallengeCompletedView";
        if (dynamic_cast<ChallengeFailedDialog*>(&view))
            return "ChallengeFailedDialog";
        if (dynamic_cast<NoMoreGamesDialog*>(&view))
            return "NoMoreGamesDialog";
        return "view";
    }
    // The stack, top first.
    std::vector<std::string> stack() {
        std::vector<std::string> names;
        for (View& view : views().views())
            names.push_back(nameOf(view));
        return names;
    }

    // The button a screen made over its node key, or null.
    static ImageButton* button(FrontEndView* screen, int key) {
        Node* node = screen->root()->findChild(key);
        for (const View& child : screen->children()) {
            auto* b = dynamic_cast<ImageButton*>(const_cast<View*>(&child));
            if (b && node && b->node() == node)
                return b;
        }
        return nullptr;
    }
    // A finger down and up at (x, y) of the screen, delivered by the next frame.
    void tapAt(float x, float y, int finger = 0) {
        queue.touch(Event::TOUCH_BEGAN, finger, x, y);
        queue.touch(Event::TOUCH_ENDED, finger, x, y);
    }
    void tap(ImageButton* b, int finger = 0) {
        ASSERT_NE(b, nullptr);
        const Rect<float>& r = b->rect();
        tapAt(r.origin.x + r.size.x / 2, r.origin.y + r.size.y / 2, finger);
    }
    // Taps the screen's button key and runs the frames until the screen flow is quiet; true
    // when the handler posted a call of its own.
    bool press(FrontEndView* screen, int key) {
        tap(button(screen, key));
        frame();  // the press posts the handler
        if (!app->callPending())
            return false;
        frame();  // the handler runs
        const bool posted = app->callPending();
        settle();
        return posted;
    }

    // The texts the screen's labels show, one string per line joined by "|", by position:
    // the label nearest the point (x, y) of the root.
    static std::vector<const Label*> labels(FrontEndView* screen) {
        std::vector<const Label*> found;
        for (const Node& node : screen->root()->children()) {
            if (auto* label = dynamic_cast<const Label*>(node.drawable.get()))
                found.push_back(label);
        }
        return found;
    }
    // Whether a dialog lays an opaque ground over the whole screen under its face.
    static bool hidesTheScreenBelow(FrontEndView* dialog) {
        const Node& ground = dialog->root()->children().front();
        const auto* quad = dynamic_cast<const ColorQuadDrawable*>(ground.drawable.get());
        if (!quad || quad->color.a != 255)
            return false;
        const Rect<float> box = quad->outline(fullTransform(ground)).boundingRect();
        const Rect<float>& r = dialog->rect();
        return box.left() <= 0 && box.bottom() <= 0 && box.right() >= r.size.x &&
               box.top() >= r.size.y;
    }
    static const Node* labelNodeAt(FrontEndView* screen, float x, float y) {
        const Node* best = nullptr;
        float bestDistance = 1e9f;
        for (const Node& node : screen->root()->children()) {
            if (!dynamic_cast<const Label*>(node.drawable.get()))
                continue;
            const float d = std::abs(node.x - x) + std::abs(node.y - y);
            if (d < bestDistance) {
                bestDistance = d;
                best = &node;
            }
        }
        return best;
    }
    // The lines of a text drawable, each without its leading and trailing spaces.
    static std::vector<std::string> lines(const TextDrawable& text) {
        // Lines by height, the top one first.
        std::map<float, std::string, std::greater<float>> byHeight;
        for (const GlyphPlacement& g : text.placements())
            byHeight[g.y].push_back(static_cast<char>(g.code));
        std::vector<std::string> out;
        for (auto& [y, line] : byHeight)
            out.push_back(line);
        for (std::string& line : out) {
            line.erase(0, line.find_first_not_of(' '));
            line.erase(line.find_last_not_of(' ') + 1);
        }
        return out;
    }
    static std::string textOf(const TextDrawable& text) {
        std::string all;
        for (const std::string& line : lines(text))
            all += (all.empty() ? "" : " ") + line;
        return all;
    }
    // The placement of element key of a layout as the packs hold it.
    struct Spot {
        float x, y, scaleX, scaleY;
    };
    static std::optional<Spot> element(res::Id layout, int key) {
        const std::shared_ptr<Composition> c = getComposition(layout);
        if (!c || key >= static_cast<int>(c->elements.size()))
            return std::nullopt;
        const auto* value = dynamic_cast<const TransformValue*>(c->elements[key].get());
        if (!value)
            return std::nullopt;
        return Spot{value->x, value->y, value->scaleX, value->scaleY};
    }

    // What the news and rating hooks were asked, oldest first.
    std::vector<std::string> calls;
    NotingScreens* noted = nullptr;
    static inline snd::AudioDevice* device = nullptr;

  protected:
    void copyBuiltPack(const std::string& name) {
        const std::vector<uint8_t> bytes = builtFile(name + ".mp");
        ASSERT_FALSE(bytes.empty()) << name;
        bundle.writeFile(name, "mp", bytes);
    }
};

// The front end's own screens; every other screen, the game screen among
// them, is a recorded one. Every screen asked for is noted.
class MenuScreens : public ScreenFactory {
  public:
    using Made = RecordingScreens::Made;

    std::unique_ptr<View> make(ScreenKind kind, const ScreenArgs& args) override {
        made.push_back({kind, args});
        if (std::unique_ptr<View> screen = makeFrontEndScreen(kind, args))
            return screen;
        return std::make_unique<RecordedScreen>(kind, args);
    }
    // The screens of that kind asked for, oldest first.
    std::vector<ScreenArgs> of(ScreenKind kind) const {
        std::vector<ScreenArgs> found;
        for (const Made& m : made) {
            if (m.kind == kind)
                found.push_back(m.args);
        }
        return found;
    }
    std::vector<Made> made;
};

// The front end over recorded game screens. Saves are counted; two-player messages are noted.
class MenuFlowTest : public FrontEndTest {
  public:
    MenuFlowTest() {
        auto menus = std::make_unique<MenuScreens>();
        menus_ = menus.get();
        app->setScreenFactory(std::move(menus));
        profile().reportHook = [this](const std::vector<ProgressReport>&) { ++saves; };
        app->setMultiplayerSender([this](const uint8_t* bytes, int length, bool unreliable) {
            sent.emplace_back(bytes, bytes + length);
            EXPECT_FALSE(unreliable);
        });
    }

    MenuScreens& screensMade() { return *menus_; }
    // Taps the screen's button key, lets its handler run and returns the stack (top first)
    // right after it; the flow is then left to settle.
    std::vector<std::string> pressAndLook(FrontEndView* screen, int key) {
        tap(button(screen, key));
        frame();  // the press posts the handler
        frame();  // the handler runs
        std::vector<std::string> now = stack();
        settle();
        return now;
    }
    // The texts of the screen's labels.
    static std::vector<std::string> shown(FrontEndView* screen) {
        std::vector<std::string> texts;
        for (const Label* label : labels(screen))
            texts.push_back(textOf(*label));
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    int saves = 0;
    std::vector<std::vector<uint8_t>> sent;

  private:
    MenuScreens* menus_ = nullptr;
};

}  // namespace vosk::test

#include "game/frontend/main_menu_view.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "engine/scene/manager.h"
#include "game/app/recording_system_test_support.h"
#include "game/frontend/front_end_test_fixture.h"
#include "tests/support/log_capture.h"

namespace vosk::test {
namespace {

using Stack = std::vector<std::string>;

struct MultiplayerCase {
    bool gameCenter;
    float fps;
    bool shown;
};
void PrintTo(const MultiplayerCase& c, std::ostream* os) {
    *os << (c.gameCenter ? "game centre, " : "no game centre, ") << c.fps << " fps";
}

class MainMenuMultiplayerTest : public FrontEndTest,
                                public ::testing::WithParamInterface<MultiplayerCase> {};

TEST_P(MainMenuMultiplayerTest, OnlyWithGameCenterAtSixtyFramesPerSecond) {
    const MultiplayerCase c = GetParam();
    app->gameCenterAvailable_ = c.gameCenter;
    app->fps_ = c.fps;
    MainMenuView* menu = openMainMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(button(menu, 8) != nullptr, c.shown);
    EXPECT_EQ(menu->root()->findChild(8) != nullptr, c.shown);
    // Placed, the caption's placeholder goes; left out, it stays as the layout has it.
    EXPECT_EQ(menu->root()->findChild(9) == nullptr, c.shown);
    int multiplayerCaptions = 0;
    for (const Label* label : labels(menu))
        multiplayerCaptions += textOf(*label) == "MULTIPLAYER";
    EXPECT_EQ(multiplayerCaptions, c.shown ? 1 : 0);
    for (int key : {2, 4, 6, 10, 13})
        EXPECT_NE(button(menu, key), nullptr) << key;
}

INSTANTIATE_TEST_SUITE_P(Devices, MainMenuMultiplayerTest,
                         ::testing::Values(MultiplayerCase{true, 60, true},
                                           MultiplayerCase{true, 30, false},
                                           MultiplayerCase{false, 60, false}));

// A layout pack that does not read (bytes of its header flipped, as a damaged install gives
// it) leaves no main menu to build: one ERROR line names the pack, and no screen is made, so
// start-up ends rather than showing a black window.
TEST_F(FrontEndTest, AMainMenuWhoseLayoutPackIsDamagedIsNotMadeAndSaysWhichPack) {
    const std::string path = bundle.pathOf("3", "mp");
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 12u);
    bytes[1] ^= 0x40;
    bundle.writeFile("3", "mp", bytes);
    LogCapture log;
    EXPECT_EQ(makeFrontEndScreen(ScreenKind::MainMenu, GameApp::screenRect()), nullptr);
    // The loader names the entry it could not read; then one line says what that means.
    std::vector<std::string> verdicts;
    for (const std::string& line : log.lines())
        if (line.rfind("[ERROR]", 0) == 0 &&
            LogCapture::messageOf(line).rfind("Cannot build", 0) == 0)
            verdicts.push_back(LogCapture::messageOf(line));
    EXPECT_EQ(verdicts, (std::vector<std::string>{
                            "Cannot build the main menu: its layout {3, 0} does not load from "
                            "pack " +
                            path + "; the game data is damaged, install it again"}))
        << log.text();
    EXPECT_TRUE(log.has("WARNING",
                        "Pack file has a bad header (magic 0x4b411056, not "
                        "0x4b415056), left unread as if missing: " +
                            path));
}

TEST_F(FrontEndTest, MainMenuBuildsInOrderAndClosesTheNewsWhenItGoes) {
    profile().play.gameMode = GameMode::Hardcore;
    profile().settings.musicVolume = 0.25f;
    GameApp::NewsHooks hooks;
    // Whether the panel was already posted when the news and the rating were asked for.
    auto note = [this](const char* what) {
        return [this, what] {
            calls.push_back(std::string(what) + (app->callPending() ? " after the panel" : ""));
        };
    };
    hooks.showNews = note("show news");
    hooks.checkRatePrompt = note("check rating");
    hooks.closeNews = note("close news");
    app->setNewsHooks(hooks);

    auto menu = std::make_unique<MainMenuView>(GameApp::screenRect());
    EXPECT_EQ(profile().play.gameMode, GameMode::None);
    EXPECT_FLOAT_EQ(app->musicVolume(), 0.25f);
    EXPECT_EQ(app->themePlayer().theme(), res::Id(118, 0));
    EXPECT_EQ(calls, (Stack{"show news after the panel", "check rating after the panel"}));
    std::vector<std::string> captions;
    for (const Label* label : labels(menu.get()))
        captions.push_back(textOf(*label));
    EXPECT_EQ(captions,
              (Stack{"QUEST", "SURVIVAL", "CHALLENGES", "OPTIONS", "MORE GAMES", "INKBLADE"}));

    views().push(std::move(menu));
    settle();
    ASSERT_EQ(stack(), (Stack{"ExtrasPanelView", "MainMenuView"}));
    // The panel stands at the placeholder's place in the view.
    const auto spot = element(MainMenuView::kLayout, 12);
    ASSERT_TRUE(spot);
    ASSERT_EQ(noted->made.back().kind, ScreenKind::ExtrasPanel);
    EXPECT_EQ(noted->made.back().args.x, spot->x + 240);
    EXPECT_EQ(noted->made.back().args.y, spot->y + 160);

    calls.clear();
    resetViews(views());
    EXPECT_EQ(calls, Stack{"close news"});
}

struct HandlerCase {
    const char* name;
    std::function<void(GameApp&)> before;
    int key;
    Stack after;  // top first
    std::function<void(GameApp&)> check;
};
void PrintTo(const HandlerCase& c, std::ostream* os) {
    *os << c.name;
}

class MainMenuHandlerTest : public FrontEndTest,
                            public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(MainMenuHandlerTest, LeavesTheStackInItsShape) {
    const HandlerCase& c = GetParam();
    app->gameCenterAvailable_ = true;
    app->fps_ = 60;
    profile().story.activeLevel = -1;
    profile().story.activeLevelMax = -1;
    c.before(*app);
    MainMenuView* menu = openMainMenu();
    ASSERT_NE(menu, nullptr);
    press(menu, c.key);
    EXPECT_EQ(stack(), c.after);
    if (c.check)
        c.check(*app);
}

const HandlerCase kMainMenuHandlers[] = {
    {"QuestWithoutARun",
     [](GameApp&) {},
     2,
     {"ExtrasPanelView", "DifficultyMenuView", "ExtrasPanelView", "MainMenuView"},
     nullptr},
    {"QuestWithARun",
     [](GameApp& app) {
         app.profile().story.activeLevel = 4;
         app.profile().story.activeLevelMax = 4;
     },
     2,
     {"ExtrasPanelView", "QuestMenuView"},
     nullptr},
    {"Survival", [](GameApp&) {}, 4, {"ExtrasPanelView", "SurvivalMenuView"}, nullptr},
    {"Multiplayer", [](GameApp&) {}, 8, {"ExtrasPanelView", "MultiplayerMenuView"}, nullptr},
    {"Challenges",
     [](GameApp& app) { app.profile().play.challengeIndex = 7; },
     6,
     {"ChallengeSelectView", "ChallengeListView"},
     [](GameApp& app) { EXPECT_EQ(app.profile().play.challengeIndex, 0); }},
    {"Options", [](GameApp&) {}, 13, {"OptionsView", "ExtrasPanelView", "MainMenuView"}, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Buttons, MainMenuHandlerTest, ::testing::ValuesIn(kMainMenuHandlers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrontEndTest, MoreGamesOpensThePromotionPageInTheGame) {
    RecordingSystems systems;
    for (int display : {kNormalDisplay, kTabletDisplay}) {
        app->displayType_ = display;
        MainMenuView* menu = openMainMenu();
        systems.take();
        press(menu, 10);
        Stack opened;
        for (const std::string& call : systems.take()) {
            if (call.rfind("openUrl ", 0) == 0)
                opened.push_back(call);
        }
        EXPECT_EQ(opened, Stack{std::string("openUrl https://example.com/promo/more-games?id=") +
                                (display == kTabletDisplay ? "2" : "1") + " inside"});
        EXPECT_EQ(stack(), (Stack{"ExtrasPanelView", "MainMenuView"}));
    }
}

}  // namespace
}  // namespace vosk::test

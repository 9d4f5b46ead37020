#include "game/frontend/multiplayer_survival_result_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/manager.h"
#include "game/app/social_bridge.h"
#include "game/app/two_player_test_support.h"
#include "game/frontend/front_end_test_fixture.h"
#include "tests/support/log_capture.h"
#include "tools/democontent/frontend_content.h"
#include "tools/democontent/layout_pack.h"
#include "tools/democontent/two_player_content.h"

namespace vosk::test {
namespace {

namespace content = tools::democontent;
using Stack = std::vector<std::string>;

// A two-player level running on this device, its result opened by the game application's
// result call of the mode.
class TwoPlayerResultTest : public MenuFlowTest {
  protected:
    void playing(bool host, GameMode mode, int hostKills, int guestKills) {
        app->host_ = host;
        app->role_ = host ? TwoPlayerRole::Host : TwoPlayerRole::Guest;
        app->multiplayerActive_ = true;
        app->multiplayerLevel_ = host ? 1000 : 2000;
        profile().play.gameMode = mode;
        profile().twoPlayer.firstPlayerKills = hostKills;
        profile().twoPlayer.secondPlayerKills = guestKills;
        push(ScreenKind::Game);
    }
    void postResult() {
        switch (profile().play.gameMode) {
            case GameMode::Coop:
                app->postCoopResult();
                break;
            case GameMode::TwoPlayerLevel:
                app->postTwoPlayerLevelResult();
                break;
            default:
                app->postCompetitiveResult();
                break;
        }
    }
    MultiplayerSurvivalResultView* result() {
        postResult();
        settle();
        for (View& view : views().views()) {
            if (auto* screen = dynamic_cast<MultiplayerSurvivalResultView*>(&view))
                return screen;
        }
        return nullptr;
    }
    // The text of the label placed at the layout's key; empty when none is there.
    static std::string withoutSpaces(std::string text) {
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
        return text;
    }
    static std::string textAt(FrontEndView* screen, int key) {
        const auto spot = element(screen->layout(), key);
        if (!spot)
            return "";
        for (const Node& node : screen->root()->children()) {
            auto* label = dynamic_cast<const Label*>(node.drawable.get());
            if (label && std::abs(node.x - spot->x) < 0.5f && std::abs(node.y - spot->y) < 0.5f)
                return textOf(*label);
        }
        return "";
    }
};

struct ResultCase {
    const char* name;
    bool host;
    int mode;
    int hostKills, guestKills;
    // Children 1 to 5.
    Stack lines;
    int wins;
};

class ResultLinesTest : public TwoPlayerResultTest,
                        public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultLinesTest, ShowTheModesLinesOnEitherDevice) {
    const ResultCase c = GetParam();
    app->setPlayerNames("ME", "KENJI");
    playing(c.host, static_cast<GameMode>(c.mode), c.hostKills, c.guestKills);
    profile().achievements.multiplayerWinNumber = 3;
    LogCapture log;
    MultiplayerSurvivalResultView* screen = result();
    const Stack logged = log.lines();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(logged, Stack{});
    EXPECT_EQ(stack(), (Stack{"ExtrasPanelView", "MultiplayerSurvivalResultView", "GameView"}));
    EXPECT_EQ(screen->host(), c.host);
    Stack lines;
    for (int key = 1; key <= 5; ++key)
        lines.push_back(textAt(screen, key));
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(textAt(screen, 7), "MENU");
    EXPECT_NE(button(screen, 6), nullptr);
    // The guest has no TRY AGAIN: its node is gone and its caption's placeholder stays empty.
    EXPECT_EQ(button(screen, 8) != nullptr, c.host);
    EXPECT_EQ(screen->root()->findChild(8) != nullptr, c.host);
    EXPECT_EQ(textAt(screen, 9), c.host ? "TRY AGAIN" : "");
    EXPECT_EQ(screen->root()->findChild(9) != nullptr, !c.host);
    EXPECT_EQ(profile().achievements.multiplayerWinNumber, 3 + c.wins);
    // The win reaches the save file with the next save, not from here.
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(screensMade().of(ScreenKind::ExtrasPanel).size(), 1u);
}

const Stack kCoop = {"BOTH HEROES FELL", "ENEMIES KILLED:", "12", "", ""};
const Stack kNothing = {"", "", "", "", ""};

INSTANTIATE_TEST_SUITE_P(
    Modes, ResultLinesTest,
    ::testing::Values(
        ResultCase{"HostCoop", true, 5, 7, 5, kCoop, 0},
        ResultCase{"GuestCoop", false, 5, 7, 5, kCoop, 0},
        ResultCase{
            "HostWins60", true, 7, 15, 9, {"YOU WIN", "YOUR KILLS:", "15", "KENJI KILLS:", "9"}, 1},
        ResultCase{"GuestLoses60",
                   false,
                   7,
                   15,
                   9,
                   {"YOU LOSE", "YOUR KILLS:", "9", "KENJI KILLS:", "15"},
                   0},
        ResultCase{"GuestWins150",
                   false,
                   8,
                   4,
                   11,
                   {"YOU WIN", "YOUR KILLS:", "11", "KENJI KILLS:", "4"},
                   1},
        ResultCase{"HostTie300",
                   true,
                   9,
                   12,
                   12,
                   {"IT'S A TIE!", "YOUR KILLS:", "12", "KENJI KILLS:", "12"},
                   0},
        ResultCase{"GuestTie300",
                   false,
                   9,
                   12,
                   12,
                   {"IT'S A TIE!", "YOUR KILLS:", "12", "KENJI KILLS:", "12"},
                   0},
        ResultCase{"HostTwoPlayerLevel", true, 6, 3, 2, kNothing, 0},
        ResultCase{"GuestTwoPlayerLevel", false, 6, 3, 2, kNothing, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The alias is the other device's text: "OPPONENT" without one, a format's percent signs shown
// as they are, and no more than 64 bytes, cut between characters.
TEST_F(TwoPlayerResultTest, TheOpponentLineShowsTheAliasAsPlainText) {
    const std::string longAlias = std::string(63, 'A') + "\xC3\xA9" + "BBBB";
    struct Case {
        const char* opponent;
        std::string shown;
    };
    const Case cases[] = {
        {nullptr, "OPPONENT"}, {"%s%n%x", "%s%n%x"}, {longAlias.c_str(), std::string(63, 'A')}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        resetViews(views());
        app->setPlayerNames("ME", c.opponent);
        playing(true, GameMode::Competitive60, 1, 2);
        MultiplayerSurvivalResultView* screen = result();
        ASSERT_NE(screen, nullptr);
        // A long alias wraps over lines: compared without the spaces.
        EXPECT_EQ(withoutSpaces(textAt(screen, 4)), withoutSpaces(c.shown + " KILLS:"));
    }
    EXPECT_EQ(MultiplayerSurvivalResultView::shownAlias(""), "OPPONENT");
}

// Host or guest is decided when the screen is built: a later change of role does not turn a
// guest's screen into a host's.
TEST_F(TwoPlayerResultTest, HostOrGuestIsDecidedOnceAtBuilding) {
    playing(false, GameMode::Coop, 1, 1);
    MultiplayerSurvivalResultView* screen = result();
    ASSERT_NE(screen, nullptr);
    app->host_ = true;
    EXPECT_FALSE(screen->host());
    EXPECT_EQ(button(screen, 8), nullptr);
}

TEST_F(TwoPlayerResultTest, MenuTellsTheOtherDeviceOnceAndOpensTheMainMenu) {
    for (bool host : {true, false}) {
        SCOPED_TRACE(host ? "host" : "guest");
        sent.clear();
        resetViews(views());
        playing(host, GameMode::Competitive150, 3, 4);
        MultiplayerSurvivalResultView* screen = result();
        ASSERT_NE(screen, nullptr);
        tap(button(screen, 6));
        tap(button(screen, 6), 1);
        frame();
        frame();
        settle();
        EXPECT_EQ(stack(), (Stack{"ExtrasPanelView", "MainMenuView"}));
        EXPECT_EQ(sent, std::vector<std::vector<uint8_t>>{{40}});
        EXPECT_FALSE(app->isMultiplayer());
        EXPECT_EQ(app->multiplayerLevel_, -1);
        EXPECT_EQ(profile().play.gameMode, GameMode::None);
    }
}

// TRY AGAIN on the host starts the next level on both devices: the start message goes out and
// the host's own level is posted. The guest's screen waits for that message.
TEST_F(TwoPlayerResultTest, TryAgainStartsTheNextLevelOnBothDevices) {
    playing(true, GameMode::Competitive150, 3, 4);
    profile().play.challengeIndex = 1;
    MultiplayerSurvivalResultView* screen = result();
    ASSERT_NE(screen, nullptr);
    tap(button(screen, 8));
    frame();  // the press posts the handler
    frame();  // which asks the game application to host again
    frame();  // the host's start goes out and its level is posted
    settle();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], 20);
    const std::vector<ScreenArgs> games = screensMade().of(ScreenKind::Game);
    ASSERT_FALSE(games.empty());
    EXPECT_EQ(games.back().level, 1101);
    EXPECT_EQ(stack(), Stack{"GameView"});

    // The guest's screen stays until the host's start arrives.
    sent.clear();
    resetViews(views());
    playing(false, GameMode::Competitive150, 3, 4);
    ASSERT_NE(result(), nullptr);
    for (int i = 0; i < 5; ++i)
        frame();
    EXPECT_EQ(stack(), (Stack{"ExtrasPanelView", "MultiplayerSurvivalResultView", "GameView"}));
    const std::vector<uint8_t> start = {20, 0x35, 0x08, 2, 0, 0, 1, 1, 2};
    app->receiveMessage(start.data(), static_cast<int>(start.size()));
    frame();
    settle();
    EXPECT_EQ(stack(), Stack{"GameView"});
    EXPECT_EQ(screensMade().of(ScreenKind::Game).back().level, 2101);
    EXPECT_TRUE(sent.empty());
}

// The level's end reaches the guest in a frame where a press is pending: the result is posted
// again on the next frames until it is taken, over whatever the press opened.
TEST_F(TwoPlayerResultTest, AResultMeetingAPendingPressStillOpens) {
    struct Case {
        GameMode mode;
        uint8_t message;
    };
    for (const Case c : {Case{GameMode::Coop, 50}, Case{GameMode::TwoPlayerLevel, 60},
                         Case{GameMode::Competitive60, 70}}) {
        SCOPED_TRACE(c.message);
        resetViews(views());
        playing(false, c.mode, 5, 6);
        app->postPauseMenu();  // the pause button's press, pending
        app->receiveMessage(&c.message, 1);
        // The press, its panel, then the result and its panel.
        for (int i = 0; i < 5; ++i)
            frame();
        EXPECT_EQ(stack(), (Stack{"ExtrasPanelView", "MultiplayerSurvivalResultView",
                                  "ExtrasPanelView", "PauseMenuView", "GameView"}));
        EXPECT_FALSE(app->isMultiplayer());
    }
}

// The level left before the owed result was taken: the result is dropped with its screens.
TEST_F(TwoPlayerResultTest, AnOwedResultIsDroppedWhenThePlayerLeaves) {
    playing(false, GameMode::Coop, 5, 6);
    app->postMainMenu();
    const uint8_t over = 50;
    app->receiveMessage(&over, 1);
    frame();
    settle();
    for (int i = 0; i < 3; ++i)
        frame();
    EXPECT_EQ(stack(), (Stack{"ExtrasPanelView", "MainMenuView"}));
}

TEST_F(TwoPlayerResultTest, AHostLayoutWithoutNodeEightHasNoTryAgain) {
    content::LayoutPack pack;
    content::addFrontEndLayouts(pack);
    content::addTwoPlayerLayouts(pack);
    pack.add(MultiplayerSurvivalResultView::kLayout.res, [](content::LayoutBuilder& l) {
        l.quad(0, 0, 400, 260, Rgba(240, 240, 240, 255));
        for (int key = 1; key <= 5; ++key)
            l.spot(0, 100 - 20 * key, 240, 20);
        l.button(-90, -86).spot(-90, -86, 140, 20);  // 6 and 7
    });
    bundle.writeFile("3", "mp", pack.build(3, 1));
    playing(true, GameMode::Coop, 1, 2);
    LogCapture log;
    MultiplayerSurvivalResultView* screen = result();
    const Stack warned = log.messages();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(button(screen, 8), nullptr);
    EXPECT_NE(button(screen, 6), nullptr);
    EXPECT_EQ(warned, (Stack{"Layout {3, 31} has no node 8", "Layout {3, 31} has no node 9",
                             "Layout {3, 31} has no node 10"}));
    EXPECT_EQ(textAt(screen, 3), "3");
    EXPECT_TRUE(screensMade().of(ScreenKind::ExtrasPanel).empty());
}

// Over a loopback to a recording device: a game chosen in the menu hosts, the far side joins,
// and the start reaches both; MENU on the result reaches the far side as the session's end.
struct LoopbackCase {
    const char* name;
    ScreenKind menu;
    int key;
    int hostLevel;
    std::string farStart;
    GameMode farMode;
};

class LoopbackMatchTest : public TwoPlayerResultTest,
                          public ::testing::WithParamInterface<LoopbackCase> {
  protected:
    LoopbackMatchTest() {
        hostCalls = 0;
        GameBridge::hostMatch = [] { ++hostCalls; };
        join(near, far);
        app->setMultiplayerSender([this](const uint8_t* bytes, int length, bool unreliable) {
            near.send(bytes, length, unreliable);
        });
    }
    ~LoopbackMatchTest() override { GameBridge::hostMatch = nullptr; }

    // This device's frame takes what the far side sent, as the platform hands it over.
    void nearFrame() {
        near.deliverTo([this](const uint8_t* b, int n) { app->receiveMessage(b, n); });
        frame();
        settle();
    }

    static inline int hostCalls = 0;
    LoopbackEnd near;
    Device far;
};

TEST_P(LoopbackMatchTest, TheMenusGameStartsOnBothSidesAndMenuEndsIt) {
    const LoopbackCase c = GetParam();
    pushScreen(*app, views(), c.menu);
    settle();
    auto* menu = dynamic_cast<FrontEndView*>(below(1));
    ASSERT_NE(menu, nullptr);
    press(menu, c.key);
    EXPECT_EQ(hostCalls, 1);
    // The platform found the far side, which joins as the guest.
    far.link.startMultiplayer(false);
    nearFrame();
    EXPECT_TRUE(app->isHost());
    ASSERT_FALSE(screensMade().of(ScreenKind::Game).empty());
    EXPECT_EQ(screensMade().of(ScreenKind::Game).back().level, c.hostLevel);
    far.deliver();
    EXPECT_EQ(far.posts, Stack{c.farStart});
    EXPECT_EQ(far.profile().play.gameMode, c.farMode);

    app->postCompetitiveResult();
    settle();
    auto* screen = dynamic_cast<MultiplayerSurvivalResultView*>(below(1));
    ASSERT_NE(screen, nullptr);
    press(screen, 6);
    far.deliver();
    EXPECT_EQ(far.posts.back(), "endSession");
    EXPECT_EQ(stack(), (Stack{"ExtrasPanelView", "MainMenuView"}));
}

INSTANTIATE_TEST_SUITE_P(Games, LoopbackMatchTest,
                         ::testing::Values(LoopbackCase{"Survival", ScreenKind::MultiplayerMenu, 2,
                                                        1000, "startLevel 2000", GameMode::Coop},
                                           LoopbackCase{"Sec150", ScreenKind::CompetitiveMenu, 4,
                                                        1101, "startLevel 2101",
                                                        GameMode::Competitive150}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vosk::test

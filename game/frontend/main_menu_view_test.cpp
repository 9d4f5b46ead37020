#include "game/frontend/main_menu_view.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "engine/scene/composition_value.h"
#include "engine/scene/folder.h"
#include "engine/scene/manager.h"
#include "game/app/recording_system_test_support.h"
#include "game/frontend/difficulty_menu_view.h"
#include "game/frontend/front_end_test_fixture.h"
#include "game/frontend/quest_menu_view.h"
#include "tests/support/file_permissions_checked.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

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

// The ERROR lines that say a screen cannot be built.
std::vector<std::string> cannotBuildLines(LogCapture& log) {
    std::vector<std::string> lines;
    for (const std::string& line : log.lines())
        if (line.rfind("[ERROR]", 0) == 0 &&
            LogCapture::messageOf(line).rfind("Cannot build", 0) == 0)
            lines.push_back(LogCapture::messageOf(line));
    return lines;
}

// A layout pack that does not read (bytes of its header flipped, as a damaged install gives
// it) leaves no main menu to build: one ERROR line names the pack, and no screen is made, so
// start-up ends rather than showing a black window.
TEST_F(FrontEndTest, AMainMenuWhoseLayoutPackIsDamagedIsNotMadeAndSaysWhichPack) {
    const std::string path = bundle.pathOf("3", "mp");
    std::vector<uint8_t> bytes = test::readFileBytes(path);
    ASSERT_GT(bytes.size(), 12u);
    bytes[1] ^= 0x40;
    bundle.writeFile("3", "mp", bytes);
    LogCapture log;
    EXPECT_EQ(makeFrontEndScreen(ScreenKind::MainMenu, *app, GameApp::screenRect()), nullptr);
    // The loader names the entry it could not read; then one line says what that means.
    EXPECT_EQ(cannotBuildLines(log),
              (std::vector<std::string>{
                  "Cannot build the main menu: its layout {3, 0} does not load from "
                  "pack " +
                  path + "; the game data is damaged, install it again"}))
        << log.text();
    EXPECT_TRUE(log.has("WARNING",
                        "Pack file has a bad header (magic 0x4b411056, not "
                        "0x4b415056), left unread as if missing: " +
                            path));
}

// A layout pack that is whole but cannot be opened (here for want of permission, as also for
// want of descriptors when something else took them all) is not called damaged: the one ERROR
// line says why it cannot be opened, and no screen is made.
TEST_F(FrontEndTest, AMainMenuWhosePackCannotBeOpenedSaysWhyNotThatTheDataIsDamaged) {
    const std::string path = bundle.pathOf("3", "mp");
    ::chmod(path.c_str(), 0);
    LogCapture log;
    {
        const FilePermissionsChecked asAnyone;
        EXPECT_EQ(makeFrontEndScreen(ScreenKind::MainMenu, *app, GameApp::screenRect()), nullptr);
    }
    EXPECT_EQ(cannotBuildLines(log),
              (std::vector<std::string>{
                  "Cannot build the main menu: its layout {3, 0} does not load from "
                  "pack " +
                  path + ", which cannot be opened: Permission denied"}))
        << log.text();
}

// A copy of the built data damaged as a bad install has it: the main menu either comes whole,
// every button with its picture and caption, or is not made and one ERROR line names the pack
// file, so start-up ends; never a menu without its buttons or with captions that say nothing.
class DamagedMenuTest : public FrontEndTest {
  protected:
    // The packs the main menu and its captions read.
    static constexpr const char* kPacks[] = {"0", "2", "3", "110", "118", "121"};

    // A fresh manager over the bundle as it now is (folders are opened once per manager).
    void reopenPacks() { app->resources_ = std::make_unique<res::Manager>(); }

    // The built pack with a change made to its bytes.
    void writeDamaged(
        const char* pack,
        const std::function<void(std::vector<uint8_t>&, const res::Folder&)>& damage) {
        std::vector<uint8_t> bytes = builtPack(static_cast<uint16_t>(std::stoi(pack)));
        const std::vector<uint8_t> read = bytes;
        const res::Folder folder(static_cast<uint16_t>(std::stoi(pack)), read.data(), read.size());
        damage(bytes, folder);
        bundle.writeFile(pack, "mp", bytes);
    }

    // Either a whole main menu, or none and one line naming a pack file of the bundle.
    void expectWholeOrRefused(const std::string& what, bool& whole) {
        reopenPacks();
        LogCapture log;
        std::unique_ptr<View> view =
            makeFrontEndScreen(ScreenKind::MainMenu, *app, GameApp::screenRect());
        std::vector<std::string> verdicts;
        for (const std::string& line : log.lines())
            if (LogCapture::messageOf(line).rfind("Cannot build the main menu", 0) == 0)
                verdicts.push_back(LogCapture::messageOf(line));
        whole = view != nullptr;
        if (!view) {
            ASSERT_EQ(verdicts.size(), 1u) << what << "\n" << log.text();
            EXPECT_NE(verdicts[0].find(" does not load from pack " + bundle.dir() + "/"),
                      std::string::npos)
                << what << ": " << verdicts[0];
            return;
        }
        EXPECT_TRUE(verdicts.empty()) << what;
        auto* menu = static_cast<MainMenuView*>(view.get());
        for (int key : {2, 4, 6, 10, 13}) {
            ImageButton* b = button(menu, key);
            ASSERT_NE(b, nullptr) << what << ", button " << key << "\n" << log.text();
            EXPECT_GT(b->node()->childCount(), 0) << what << ", button " << key;
        }
        std::vector<std::string> captions;
        for (const Label* label : labels(menu))
            captions.push_back(textOf(*label));
        EXPECT_EQ(captions,
                  (Stack{"QUEST", "SURVIVAL", "CHALLENGES", "OPTIONS", "MORE GAMES", "INKBLADE"}))
            << what;
    }
};

TEST_F(DamagedMenuTest, ADamagedBackdropIsLeftOutAndDamagedFontsEndStartUp) {
    bool whole = false;
    // The backdrop (the layout's element 0, a nested layout) made unreadable: the menu opens
    // without it, and the line about it names the pack file.
    const std::shared_ptr<Composition> menuLayout = getComposition(MainMenuView::kLayout);
    ASSERT_TRUE(menuLayout);
    const res::Id backdrop =
        static_cast<const CompositionValue&>(*menuLayout->elements[0]).composition->id;
    writeDamaged("3", [&](std::vector<uint8_t>& bytes, const res::Folder& f) {
        const uint32_t at = f.entry(backdrop.res)->dataOffset();
        bytes[at + 4] = 9;  // the first element's kind: there is no kind 9
        bytes[at + 5] = 0;
    });
    expectWholeOrRefused("backdrop", whole);
    EXPECT_TRUE(whole);
    reopenPacks();
    {
        LogCapture log;
        auto menu = std::make_unique<MainMenuView>(*app, GameApp::screenRect());
        EXPECT_EQ(menu->root()->findChild(0)->childCount(), 0);
        EXPECT_TRUE(log.has("ERROR",
                            "Nested composition could not be loaded; its part is left "
                            "out id.folder: 3 id.res: " +
                                std::to_string(backdrop.res) + " in " + bundle.pathOf("3", "mp")))
            << log.text();
    }

    // Every glyph page's compressed bytes damaged: no font can draw, so no menu.
    copyBuiltPack("3");
    writeDamaged("0", [](std::vector<uint8_t>& bytes, const res::Folder& f) {
        for (uint16_t i = 0; i < f.entryCapacity(); ++i) {
            const res::PackEntry& e = *f.entry(i);
            if (e.type() == res::ENTRY_TEXTURE && e.storedSize() > 64)
                for (uint32_t b = 16; b < 32; ++b)
                    bytes[e.dataOffset() + b] ^= 0xFF;
        }
    });
    expectWholeOrRefused("glyph pages", whole);
    EXPECT_FALSE(whole);
}

// A menu whose layout does not load is not opened: the main menu stays, or comes back when
// the call had cleared the screens, and one line names the screen and the pack file.
TEST_F(DamagedMenuTest, AScreenWhoseLayoutDoesNotLoadIsNotOpened) {
    writeDamaged("3", [](std::vector<uint8_t>& bytes, const res::Folder& f) {
        for (const res::Id layout : {DifficultyMenuView::kLayout, QuestMenuView::kLayout}) {
            const uint32_t at = f.entry(layout.res)->dataOffset();
            bytes[at + 4] = 9;  // the first element's kind: there is no kind 9
            bytes[at + 5] = 0;
        }
    });
    reopenPacks();
    const struct {
        const char* screen;
        res::Id layout;
        int activeLevel;  // a story run under way opens the quest menu, else the difficulties
    } cases[] = {{"DifficultyMenuView", DifficultyMenuView::kLayout, -1},
                 {"QuestMenuView", QuestMenuView::kLayout, 4}};
    for (const auto& c : cases) {
        profile().story.activeLevel = profile().story.activeLevelMax = c.activeLevel;
        MainMenuView* menu = openMainMenu();
        ASSERT_NE(menu, nullptr) << c.screen;
        LogCapture log;
        press(menu, 2);
        EXPECT_EQ(stack(), (Stack{"ExtrasPanelView", "MainMenuView"})) << c.screen;
        EXPECT_EQ(log.count("ERROR", "Cannot build"), 1) << log.text();
        EXPECT_TRUE(log.has("ERROR", std::string("Cannot build the ") + c.screen +
                                         ": its layout {3, " + std::to_string(c.layout.res) +
                                         "} does not load from pack " + bundle.pathOf("3", "mp") +
                                         "; the game data is damaged, install it again"))
            << log.text();
    }
}

// Forty seeded bit flips in every pack the menu reads, for several seeds.
TEST_F(DamagedMenuTest, SeededBitFlipsGiveAWholeMenuOrOneLineNamingThePack) {
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::mt19937 random(seed);
        for (const char* pack : kPacks) {
            writeDamaged(pack, [&](std::vector<uint8_t>& bytes, const res::Folder&) {
                for (int flip = 0; flip < 40; ++flip) {
                    const size_t bit = random() % (bytes.size() * 8);
                    bytes[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
                }
            });
        }
        bool whole = false;
        expectWholeOrRefused("seed " + std::to_string(seed), whole);
    }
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

    auto menu = std::make_unique<MainMenuView>(*app, GameApp::screenRect());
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

// A build that names no promotion host has no page to show: nothing opens and no made-up
// address reaches the player, who is told so in a dialog that OK closes.
TEST_F(FrontEndTest, MoreGamesOpensThePromotionPageInTheGameWhenTheBuildNamesItsHost) {
    RecordingSystems systems;
    struct Case {
        const char* host;
        int display;
        const char* opened;
    } cases[] = {
        {"promo.example", kNormalDisplay,
         "openUrl https://promo.example/promo/more-games?id=1 inside"},
        {"promo.example", kTabletDisplay,
         "openUrl https://promo.example/promo/more-games?id=2 inside"},
        {"", kNormalDisplay, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host) + " " + std::to_string(c.display));
        app->setWebAddresses(WebAddresses{"", "", c.host});
        app->displayType_ = c.display;
        MainMenuView* menu = openMainMenu();
        systems.take();
        LogCapture log;
        press(menu, 10);
        const bool warned =
            log.has("WARNING", "No promotion page: the build set no promotion host");
        Stack opened;
        for (const std::string& call : systems.take()) {
            if (call.rfind("openUrl ", 0) == 0)
                opened.push_back(call);
        }
        EXPECT_EQ(opened, c.opened ? Stack{c.opened} : Stack{});
        EXPECT_EQ(warned, c.opened == nullptr);
        if (!c.opened) {
            ASSERT_EQ(stack(), (Stack{"NoMoreGamesDialog", "ExtrasPanelView", "MainMenuView"}));
            auto* dialog = static_cast<FrontEndView*>(views().top());
            EXPECT_TRUE(hidesTheScreenBelow(dialog));
            press(dialog, 5);
        }
        EXPECT_EQ(stack(), (Stack{"ExtrasPanelView", "MainMenuView"}));
    }
}

}  // namespace
}  // namespace vosk::test

/*
 * Tests GameApp through the GameAppTest fixture, which builds the app over a headless 480 x 320
 * canvas and steps frames on the test's own thread. The tests cover the zeroed start state, the
 * mapping from game mode and difficulty to a table slot, and upgrade costs read from the price
 * tables. They also cover the two-player flags and names, newline unescaping, remote input
 * clearing, the limit on held sound players, and platform calls made from another thread. Platform
 * calls wait in an inbox until `frame()` or `drainInbox()` applies them, so a test sets a value,
 * steps a frame, then checks it.
 */
#include "game/app/game_app.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <type_traits>

#include "engine/scene/file_creator.h"
#include "engine/sound/audio_device.h"
#include "engine/sound/manager.h"
#include "game/app/game_app_test_fixture.h"
#include "game/app/recording_system_test_support.h"
#include "tests/support/sound_test_support.h"
#include "tools/democontent/demo_content.h"

namespace vosk {
namespace {

using test::GameAppTest;

// Fails the build if a GameApp can be built directly from a queue and a canvas, so every app goes
// through `GameApp::create`.
static_assert(!std::is_constructible_v<GameApp, EventQueue*, GLCanvas*>,
              "a GameApp is made by its factory, on the heap");

template <typename T>
bool allZeroBytes(const T& object) {
    // Reads the object's whole representation, padding included, so any nonzero byte anywhere in
    // it fails the check.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&object);
    return std::all_of(bytes, bytes + sizeof(T), [](unsigned char b) { return b == 0; });
}

// The values a zeroed array holds, not its handle on them.
template <typename T, size_t N>
bool allZeroBytes(const ZeroedArray<T, N>& values) {
    // Goes element by element through begin and end, so each value is checked by the byte overload
    // and the array's own bytes are not.
    return std::all_of(values.begin(), values.end(), [](const T& v) { return allZeroBytes(v); });
}

TEST_F(GameAppTest, StartsZeroedWithNoTwoPlayerLevel) {
    const GameApp& a = *app;
    EXPECT_TRUE(allZeroBytes(a.messageBuffer_));
    EXPECT_TRUE(allZeroBytes(a.worldState_));
    EXPECT_TRUE(allZeroBytes(a.frameQueue_));
    EXPECT_TRUE(allZeroBytes(a.frameRecordCounts_));
    EXPECT_TRUE(allZeroBytes(a.partnerStrokePoints_));
    EXPECT_TRUE(allZeroBytes(a.remoteInput_));
    EXPECT_TRUE(allZeroBytes(a.tables().arenaTables));
    EXPECT_TRUE(allZeroBytes(a.tables().challengeWaveRows));
    EXPECT_TRUE(allZeroBytes(a.tables().challengeWaveRowCounts));
    EXPECT_TRUE(allZeroBytes(a.tables().lifePrices));
    EXPECT_TRUE(allZeroBytes(a.tables().staminaPrices));
    EXPECT_TRUE(allZeroBytes(a.tables().powerPrices));
    EXPECT_TRUE(allZeroBytes(a.tables().powerTopValues));
    for (const ChallengeRecord& c : a.tables().challenges) {
        EXPECT_TRUE(c.title.empty() && c.text.empty() && c.unitText.empty() && c.failText.empty());
        EXPECT_EQ(c.storyLevel, 0);
        EXPECT_EQ(c.bestValue, 0.0f);
    }
    for (const ComboRange& r : a.tables().comboRanges)
        EXPECT_TRUE(r.name.empty() && r.minCombo == 0 && r.bonusXp == 0);
    // One sum stands for all eight counts; a failure shows only the total, not which count was
    // set.
    EXPECT_EQ(a.messageLength_ + a.worldStateCount_ + a.frameQueueCount_ + a.frameQueueCapacity_ +
                  a.partnerStrokePointCount_ + a.tables().challengeCount +
                  a.tables().comboRangeCount + a.tables().powerPriceCount,
              0);
    EXPECT_FALSE(a.host_);
    EXPECT_FALSE(a.multiplayerActive_);
    // A level of -1, not 0, marks that no two-player level is chosen.
    EXPECT_EQ(a.multiplayerLevel_, -1);
    EXPECT_EQ(app->preloadList().size(), 0u);
    EXPECT_EQ(app->playerName(), "");
    EXPECT_EQ(app->opponentName(), "");
    // The two large tables' values are the App's, held beside it on zeroed pages.
    EXPECT_GT(sizeof(GameApp) + sizeof(ArenaTable) * GameTables::kModeSlots +
                  sizeof(GameTables::WaveRows) * GameTables::kChallenges,
              2u * 1000 * 1000);
}

// Quest takes its slot from the difficulty, 0 to 2, and any other difficulty falls to 0. Hardcore,
// tower and waves map to slots 3 to 5 whatever the difficulty, and the challenge mode has no slot
// (-1). For example, mode 1 with difficulty 2 gives slot 4.
TEST_F(GameAppTest, ModeSlotOfEveryModeAndDifficulty) {
    struct Case {
        int mode, difficulty, slot;
    } cases[] = {
        {0, 0, 0},  {0, 1, 1},  {0, 2, 2}, {0, 5, 0}, {0, -1, 0},  // quest by difficulty
        {1, 2, 4},  {2, 0, 5},  {3, 1, 3},                         // tower, waves, hardcore
        {4, 0, -1},                                                // challenge: no table
        {5, 2, 6},  {6, 1, 0},  {7, 0, 7}, {8, 0, 8}, {9, 2, 9},   // two-player
        {10, 1, 0}, {-3, 2, 0},                                    // anything else
    };
    for (const Case& c : cases) {
        // Out-of-range ints such as 10 and -3 are cast onto GameMode to reach the fallback to slot
        // 0.
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        profile().play.difficulty = c.difficulty;
        EXPECT_EQ(app->modeSlot(), c.slot) << "mode " << c.mode << " difficulty " << c.difficulty;
    }
}

TEST_F(GameAppTest, LevelCostsArePricesOfTheNextLevelAndZeroPastTheLast) {
    // Level 0 is free and level L costs base + L, so the health row reads 0, 101, 102, 103.
    auto fill = [](UpgradePrice* prices, int base) {
        for (int level = 0; level < 4; ++level)
            prices[level] = {static_cast<float>(level), level == 0 ? 0 : base + level};
    };
    app->tables().lifePrices.count = 4;
    fill(app->tables().lifePrices.prices, 100);
    app->tables().staminaPrices.count = 4;
    fill(app->tables().staminaPrices.prices, 200);
    for (auto& prices : app->tables().powerPrices)
        fill(prices, 300);
    // Only power 5's top row differs, which shows that `powerLevelCost(5)` reads its own row.
    app->tables().powerPrices[5][3].xpCost = 555;

    struct Case {
        const char* what;
        int count;  // the power price count shared by the six powers
        int level;
        int health, stamina, power5;
    } cases[] = {
        {"level 0", 4, 0, 101, 201, 301},
        {"level 2 of four", 4, 2, 103, 203, 555},
        {"the last level", 4, 3, 0, 0, 0},
        {"past the last", 4, 7, 0, 0, 0},
        // The shared count bounds every power, whatever its row holds.
        {"three power levels", 3, 2, 103, 203, 0},
        // A count above the rows' four levels reads no further than the rows.
        {"count beyond the rows", 9, 3, 0, 0, 0},
    };
    // Each cost is the price of the level after the current one. At level 0, health costs 101
    // (level 1). At level 3, the last of four, there is no next level, so every cost is 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count is shared by all six power rows. With 3 levels, level 2 is already the last
        // power level, so power 5 costs 0 while health and stamina still cost 103 and 203.
        app->tables().powerPriceCount = c.count;
        profile().upgrades.healthLevel = c.level;
        profile().upgrades.staminaLevel = c.level;
        profile().upgrades.powerLevel[5] = c.level;
        EXPECT_EQ(GameApp::healthLevelCost(), c.health);
        EXPECT_EQ(GameApp::staminaLevelCost(), c.stamina);
        EXPECT_EQ(GameApp::powerLevelCost(5), c.power5);
    }
    // Power indices outside 0 to 5 cost 0 rather than reading past the rows.
    EXPECT_EQ(GameApp::powerLevelCost(6), 0);
    EXPECT_EQ(GameApp::powerLevelCost(-1), 0);
}

// `isMultiplayer` follows `multiplayerActive_` alone. `isHost` needs both flags, and `isGuest` is
// an active game without `host_`.
TEST_F(GameAppTest, TwoPlayerQueriesAndNames) {
    struct Case {
        bool host, active;
        bool multiplayer, isHost, isGuest;
    } cases[] = {
        {true, false, false, false, false},  // host_ alone is no two-player game
        {false, false, false, false, false},
        {true, true, true, true, false},
        {false, true, true, false, true},
    };
    for (const Case& c : cases) {
        app->host_ = c.host;
        app->multiplayerActive_ = c.active;
        EXPECT_EQ(app->isMultiplayer(), c.multiplayer);
        EXPECT_EQ(app->isHost(), c.isHost);
        EXPECT_EQ(app->isGuest(), c.isGuest);
    }
    app->clearMultiplayerActive();
    EXPECT_FALSE(app->isMultiplayer());

    // The names arrive from the platform and are taken at the next frame.
    app->setPlayerNames(nullptr, nullptr);
    // Before the inbox is drained the names are still empty, though the call has returned.
    EXPECT_EQ(app->playerName(), "");
    app->drainInbox();
    // Null texts become the defaults "PLAYER" and "OPPONENT".
    EXPECT_EQ(app->playerName(), "PLAYER");
    EXPECT_EQ(app->opponentName(), "OPPONENT");
    {
        std::string own = "Aiko", other = "Ren";
        app->setPlayerNames(own.c_str(), other.c_str());
        // Overwriting the sources before the next frame shows that the app copied the texts during
        // the call.
        own.assign("xxxx");  // the texts are only valid during the call
        other.assign("yyy");
    }
    frame();
    EXPECT_EQ(app->playerName(), "Aiko");
    EXPECT_EQ(app->opponentName(), "Ren");
}

// A lone backslash at the end stays as it is, and an empty string stays empty. The function both
// edits its argument and returns the result.
TEST_F(GameAppTest, UnescapeNewlinesReplacesInPlaceAndReturnsTheResult) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"a\\n\\nb", "a\n\nb"},
        {"no sequence", "no sequence"},
        {"\\n", "\n"},
        {"end\\", "end\\"},
        {"", ""},
    };
    for (Case& c : cases) {
        std::string text = c.in;
        EXPECT_EQ(GameApp::unescapeNewlines(text), c.out) << c.in;
        EXPECT_EQ(text, c.out) << c.in;
    }
}

// Six slots keep their finger (2, 3, 10, 11, 14 and 15), and every other slot's finger becomes -1.
// For example, slot 4 had finger 24 and ends with -1, while slot 2 keeps 22.
TEST_F(GameAppTest, ClearRemoteInputEmptiesTheUsedSlotsOnly) {
    RemoteInput& input = app->remoteInput_;
    input.viewX = 12;
    input.viewY = -4;
    input.left = 1;
    input.right = -1;
    input.powerA = 1;
    input.powerB = 1;
    for (int slot = 0; slot < RemoteInput::kTouchSlots; ++slot)
        input.touches[slot] = {slot + 20, 1.5f * slot, 2.5f * slot};
    app->clearRemoteInput();
    const RemoteInput taken = app->takeRemoteInput();
    EXPECT_EQ(taken.viewX, 0);
    EXPECT_EQ(taken.viewY, 0);
    EXPECT_EQ(taken.left + taken.right + taken.powerA + taken.powerB, 0);
    for (int slot = 0; slot < RemoteInput::kTouchSlots; ++slot) {
        const bool unused =
            slot == 2 || slot == 3 || slot == 10 || slot == 11 || slot == 14 || slot == 15;
        EXPECT_EQ(taken.touches[slot].finger, unused ? slot + 20 : -1) << slot;
        // Positions stay as they were.
        EXPECT_EQ(taken.touches[slot].x, 1.5f * slot) << slot;
        EXPECT_EQ(taken.touches[slot].y, 2.5f * slot) << slot;
    }
}

TEST_F(GameAppTest, ScreenRectIsTheCanvas) {
    // The rect is the 480 x 320 canvas at the origin, not the fixture's 32 x 32 GL surface.
    EXPECT_EQ(GameApp::screenRect(), Rect<float>(0, 0, 480, 320));
}

// Effects play on OpenAL Soft's null device from a pack of short clicks.
class GameAppSoundTest : public test::WithAudioDevice<> {
  protected:
    // Folder 121 ends with the click at position 7.
    void SetUp() override { writeSoundPack(8); }
};

TEST_F(GameAppSoundTest, TheGamesOwnClickPlays) {
    // Writes the demo content's interface pack as 121 with extension "mp" in the bundle before the
    // click plays.
    bundle.writeFile("121", "mp", tools::democontent::interfaceSoundPack());
    const snd::Remote click = app->playClickSound();
    EXPECT_TRUE(click.alive());
    EXPECT_TRUE(click.isPlaying());
}

// Eleven held players fill the manager. A twelfth is refused even after all have finished, until
// `pruneSounds` collects them.
TEST_F(GameAppSoundTest, ElevenHeldPlayersRefuseMoreUntilPruned) {
    std::vector<snd::Remote> remotes;
    for (int i = 0; i < 11; ++i) {
        remotes.push_back(app->playClickSound());
        ASSERT_TRUE(remotes.back().alive()) << i;
    }
    EXPECT_EQ(app->soundManager().playerCount(), 11);
    // Finished players still count until they are collected.
    ASSERT_TRUE(test::eventually([&] {
        return std::none_of(remotes.begin(), remotes.end(),
                            [](const snd::Remote& r) { return r.isPlaying(); });
    }));
    // A dead remote means the play was refused, and the player count stays at 11.
    EXPECT_FALSE(app->playSound(res::getFile(res::Id(121, 3)), false, true).alive());
    EXPECT_EQ(app->soundManager().playerCount(), 11);
    app->pruneSounds();
    // Pruning removes every finished player, bringing the count from 11 to 0.
    EXPECT_EQ(app->soundManager().playerCount(), 0);
    EXPECT_TRUE(app->playClickSound().alive());
    app->stopAllSounds();
    // Stopping with no players held leaves the count at 0.
    EXPECT_EQ(app->soundManager().playerCount(), 0);
}

}  // namespace
}  // namespace vosk

namespace vosk {
namespace {

// The platform calls in from its main thread while the frames run elsewhere: the calls wait in
// the inbox and take effect at the start of a frame, in order.
TEST_F(GameAppTest, PlatformCallbacksFromAnotherThreadTakeEffectAtTheNextFrame) {
    // A main menu is on the stack so the final check shows that 300 messages and button pops left
    // the screens as they were.
    push(ScreenKind::MainMenu);
    constexpr int kCalls = 300;
    std::atomic<bool> sent{false};
    std::thread platform([&] {
        const uint8_t message[] = {40};
        // Each name differs, so the name read after the last frame proves the calls were taken in
        // order and the last one won.
        for (int i = 1; i <= kCalls; ++i) {
            const std::string name = "player " + std::to_string(i);
            app->setPlayerNames(name.c_str(), nullptr);
            app->setControlSum(i);
            // The sum just stored is the answer, before any frame has taken it.
            EXPECT_EQ(app->controlSum(), i);
            app->challengeLaunched(i);
            app->receiveMessage(message, 1);
            app->popUpButton(3, 0);
        }
        sent = true;
    });
    // Frames run at the same time as the sending thread, each taking whatever calls have already
    // arrived.
    while (!sent)
        frame();
    platform.join();
    // A last frame after `join` takes the calls that arrived after the loop's final frame.
    frame();
    EXPECT_EQ(profile().settings.controlSum, kCalls);
    EXPECT_EQ(app->playerName(), "player " + std::to_string(kCalls));
    app->setControlSum(kCalls + 1);
    EXPECT_EQ(profile().settings.controlSum, kCalls) << "taken only at a frame";
    EXPECT_EQ(app->controlSum(), kCalls + 1);
    frame();
    EXPECT_EQ(profile().settings.controlSum, kCalls + 1);
    // Every call passed a null opponent, so the default name holds.
    EXPECT_EQ(app->opponentName(), "OPPONENT");
    EXPECT_EQ(stack(), (std::vector<std::string>{"MainMenuView"}));
}

// A screen that stops the game's sounds and reads the profile as it goes, as the game screen
// does.
class SoundStoppingScreen : public View {
  public:
    explicit SoundStoppingScreen(bool& gone)
        : View(Rect<float>(0, 0, 1, 1), nullptr, true, true), gone_(gone) {}
    // Reaches the app through `GameApp::instance` and reads its profile. `gone_` becomes true only
    // if the profile still reports Quest mode while the screen is destroyed.
    ~SoundStoppingScreen() override {
        GameApp* app = GameApp::instance();
        app->stopAllSounds();
        gone_ = app->profile().play.gameMode == GameMode::Quest;
    }

  private:
    bool& gone_;
};

// Resetting the app must destroy the views left on its stack while the profile and sound manager
// still exist. The global instance is cleared only afterwards.
TEST_F(GameAppTest, ScreensLeftOnTheStackGoBeforeTheGameState) {
    bool gone = false;
    views().push(std::make_unique<SoundStoppingScreen>(gone));
    app.reset();
    EXPECT_TRUE(gone);
    EXPECT_EQ(App::instance(), nullptr);
}

// RecordingSystems notes the calls made on the system services. Creating the app gives "created"
// and then "forgetNews", and destroying it gives "destroyed".
TEST_F(GameAppTest, OwnsTheSystemServicesAndStartsWithNoNewsPanel) {
    app.reset();
    test::RecordingSystems systems;
    app.reset(GameApp::create(&queue, &canvas));
    EXPECT_EQ(systems.take(), (std::vector<std::string>{"created", "forgetNews"}));
    app.reset();
    EXPECT_EQ(systems.take(), (std::vector<std::string>{"destroyed"}));
}

}  // namespace
}  // namespace vosk

#include "game/app/progress_reports.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/app/game_app_test_fixture.h"
#include "game/app/profile.h"
#include "game/app/recording_bridge_test_support.h"
#include "game/app/save_file_test_support.h"
#include "game/app/social_bridge.h"
#include "platform/ios/main_thread_queue.h"

namespace vosk {
namespace {

// A profile of its own over a fresh documents folder, reporting through a recording bridge.
class ProgressReportsTest : public test::GameAppTest {
  protected:
    ProgressReportsTest() { restart(); }
    // A start-up: the profile is loaded again from the file the last save wrote.
    void restart() {
        documents.file();
        profile.reset();
        profile = std::make_unique<Profile>();
        profile->useGame(&app->tables(), app.get());
        profile->reportHook = sendProgressReports;
    }
    std::vector<std::string> save() {
        profile->save();
        return reports.take();
    }
    void setChallenges(std::initializer_list<int> ranks, int count) {
        app->tables().challengeCount = count;
        int i = 0;
        for (int rank : ranks)
            app->tables().challenges[i++].bestRank = rank;
        for (; i < count; ++i)
            app->tables().challenges[i].bestRank = -1;
    }
    void setPriceTables(int levels) {
        app->tables().lifePrices.count = levels;
        app->tables().staminaPrices.count = levels;
        app->tables().powerPriceCount = levels;
    }

    test::DocumentsFolder documents;
    test::RecordingBridge reports;
    std::unique_ptr<Profile> profile;
};

TEST_F(ProgressReportsTest, FirstSaveReportsWhatChangedInTableOrderAndASecondSaveNothing) {
    struct Case {
        const char* name;
        std::function<void(GameApp&, Profile&)> set;
        std::vector<std::string> sent;
    };
    // Each case starts from a fresh profile and game tables without challenges or prices.
    const std::vector<Case> cases = {
        {"150 kills",
         [](GameApp&, Profile& p) { p.achievements.zombieKilledNumber = 150; },
         {"410016 150", "520662 100 complete", "520672 15", "520682 1.5"}},
        {"3 challenges done of 7",
         [this](GameApp&, Profile&) {
             setChallenges({0, 1, 2}, 7);
         },
         {"520522 100 complete", "520532 15", "520542 42.8571", "520552 28.5714",
          "520562 14.2857"}},
        {"10 challenges done of 12",
         [this](GameApp&, Profile&) {
             setChallenges({0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 12);
         },
         {"520522 100 complete", "520532 100 complete", "520542 83.3333"}},
        {"tower best 12",
         [](GameApp&, Profile& p) { p.bests.tower = 12.0f; },
         {"520582 100 complete", "520592 100 complete"}},
        {"every upgrade bought in the working block only",
         [this](GameApp&, Profile& p) {
             setPriceTables(4);
             p.upgrades.healthLevel = p.upgrades.staminaLevel = 3;
             for (int& level : p.upgrades.powerLevel)
                 level = 3;
         },
         {}},
        {"every upgrade bought and saved",
         [this](GameApp&, Profile& p) {
             setPriceTables(4);
             p.savedUpgrades.healthLevel = p.savedUpgrades.staminaLevel = 3;
             for (int slot = 0; slot < 5; ++slot)
                 p.savedUpgrades.powerLevel[slot] = 3;
         },
         {"520462 100 complete"}},
        // Without the challenge file every count is 0 and so is every goal of them: nothing
        // is earned, nothing reported. Without price tables nothing was bought either.
        {"no kills, no challenge or price tables", [](GameApp&, Profile&) {}, {}},
        {"fire kills and revives",
         [](GameApp&, Profile& p) {
             p.achievements.zombiesKilledWithFirePowerUpGlobal = 60;
             p.achievements.multiplayerReviveNumber = 1;
         },
         {"520722 100 complete", "520732 5", "640472 100 complete", "640482 60", "640492 24"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setChallenges({}, 0);
        setPriceTables(0);
        documents.file();  // the last case's saves are written before the fresh file
        documents.write(test::firstStartFile());
        restart();
        c.set(*app, *profile);
        EXPECT_EQ(save(), c.sent);
        EXPECT_EQ(save(), std::vector<std::string>{}) << "an unchanged save";
    }
}

TEST_F(ProgressReportsTest, GradedValuesAreResentOnlyWhenTheirFloatChanges) {
    profile->achievements.zombieKilledNumber = 150;
    save();
    profile->achievements.zombieKilledNumber = 151;
    EXPECT_EQ(save(), (std::vector<std::string>{"410016 151", "520672 15.1", "520682 1.51"}));
    profile->achievements.usePowerUpNumber = 1;
    EXPECT_EQ(save(), std::vector<std::string>{"520652 0.5"});
    // The cache holds floats: a percentage equal to it after rounding is not sent again.
    profile->achievements.usePowerUpNumber = 3;
    profile->reports.percent[26] = static_cast<float>(3 * 100.0 / 200);
    EXPECT_EQ(save(), std::vector<std::string>{});
}

TEST_F(ProgressReportsTest, AfterARestartTheFirstSaveReportsEveryProgressOnce) {
    profile->achievements.zombieKilledNumber = 150;
    profile->achievements.watchCredits = 1;
    const std::vector<std::string> first = save();
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(save(), std::vector<std::string>{});
    restart();
    EXPECT_EQ(profile->achievements.zombieKilledNumber, 150);
    EXPECT_EQ(save(), first);
    EXPECT_EQ(save(), std::vector<std::string>{});
}

// Two threads save in a loop while each report waits for the main thread, which saves too:
// every change goes out once, and no save waits on a lock held by a waiting report.
TEST_F(ProgressReportsTest, SavesFromSeveralThreadsSendEachChangeOnce) {
    MainThreadQueue mainThread;
    std::atomic<bool> mainSaved{false};
    reports.onReport = [&] {
        mainThread.post(makeFunction<void()>([&] {
                            if (!mainSaved.exchange(true))
                                profile->save();
                        }),
                        true);
    };
    profile->achievements.zombieKilledNumber = 150;
    std::atomic<int> running{2};
    std::vector<std::thread> savers;
    for (int t = 0; t < 2; ++t) {
        savers.emplace_back([&] {
            for (int i = 0; i < 20; ++i)
                profile->save();
            --running;
        });
    }
    while (running > 0)
        mainThread.drain();
    for (std::thread& saver : savers)
        saver.join();
    mainThread.drain();
    std::vector<std::string> sent = reports.take();
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (std::vector<std::string>{"410016 150", "520662 100 complete", "520672 15",
                                              "520682 1.5"}));
    EXPECT_TRUE(mainSaved);
}

TEST(ProgressReportIds, FollowTheReportCacheOrder) {
    EXPECT_STREQ(achievementId(0), "520362");
    EXPECT_STREQ(achievementId(19), "520532");
    EXPECT_STREQ(achievementId(43), "640492");
    EXPECT_STREQ(achievementId(44), "");
}

}  // namespace
}  // namespace vosk

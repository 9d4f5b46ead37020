/*
 * These tests check purchases, XP crediting, power charges, timed messages and challenge unlocking
 * on the profile of the GameAppTest fixture. The fixture gives health, stamina and every power
 * four price levels costing 100, 200 and 300, and loads power_value_max 40 into config_hero.
 * Expected values follow from those numbers. Most tests run a case table in one loop under
 * SCOPED_TRACE, and each case first sets every field it reads.
 */
#include "game/app/profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <sstream>

#include "engine/core/config.h"
#include "game/app/game_app_test_fixture.h"

namespace vosk {
namespace {

using test::GameAppTest;

// The game's profile with upgrade prices of four levels (costs 100, 200, 300) and a hero
// whose power_value_max is 40.
class ProfileTest : public GameAppTest {
  protected:
    ProfileTest() {
        // Level 0 keeps price 0 and levels 1 to 3 cost 100 times the level, so rising from 0 to 3
        // costs 600 XP in all.
        for (UpgradePriceTable* table : {&app->tables().lifePrices, &app->tables().staminaPrices}) {
            table->count = 4;
            for (int level = 1; level < 4; ++level)
                table->prices[level].xpCost = 100 * level;
        }
        // Power rows get the same count and prices; the tests buy with slot 3.
        app->tables().powerPriceCount = 4;
        for (auto& prices : app->tables().powerPrices)
            for (int level = 1; level < 4; ++level)
                prices[level].xpCost = 100 * level;
        // The hero's record when the game has one, else a stand-in of the same name.
        if (ConfigRegistry::instance().find("config_hero") == nullptr)
            hero = std::make_unique<HeroRecord>();
        std::istringstream xml(
            "<configs><config name=\"config_hero\"><field name=\"power_value_max\">40</field>"
            "</config></configs>");
        // After loading, power_value_max reads 40 on the record registered as config_hero.
        ConfigRegistry::instance().load(xml);
        // The XP test changes the mode, so each test starts from quest mode.
        p().play.gameMode = GameMode::Quest;
    }

    Profile& p() { return profile(); }
    struct HeroRecord : Config {
        HeroRecord() : Config("config_hero", "hero") {}
        ConfigField<float> power_value_max{"power_value_max", *this, "powerValueMax", false, 0};
    };
    std::unique_ptr<HeroRecord> hero;
};

TEST_F(ProfileTest, CommitKeepsTheWorkingBlockAndRevertRestoresTheSavedOne) {
    // The same purchases run twice from the same starting values: once followed by a commit, once
    // by a revert.
    for (const bool commit : {true, false}) {
        SCOPED_TRACE(commit ? "commit" : "revert");
        p().savedUpgrades.xp = p().upgrades.xp = 500;
        p().savedUpgrades.healthLevel = p().upgrades.healthLevel = 0;
        p().powers.first = 3;
        p().powers.second = 4;
        p().savedUpgrades.powerActive[2] = false;
        p().upgrades.powerActive[2] = true;
        // From level 0 with 500 XP, the purchases cost 100 and then 200. That leaves 200 XP at
        // level 2, with a level still to come.
        EXPECT_EQ(p().buyHealthLevel(), 1);
        EXPECT_EQ(p().buyHealthLevel(), 1);
        EXPECT_EQ(p().upgrades.xp, 200);
        if (commit) {
            p().commitProgress();
            EXPECT_EQ(p().savedUpgrades.healthLevel, 2);
            EXPECT_EQ(p().savedUpgrades.xp, 200);
            EXPECT_TRUE(p().savedUpgrades.powerActive[2]);
            // A commit resets the picks to 0 and 1.
            EXPECT_EQ(p().powers.first, 0);
            EXPECT_EQ(p().powers.second, 1);
        } else {
            p().revertProgress();
            EXPECT_EQ(p().upgrades.xp, 500);
            EXPECT_EQ(p().upgrades.healthLevel, 0);
            EXPECT_FALSE(p().upgrades.powerActive[2]);
            // A revert leaves the picks as they were set.
            EXPECT_EQ(p().powers.first, 3);
        }
    }
}

TEST_F(ProfileTest, PurchasesSpendWorkingXpUpToTheLastLevel) {
    enum What { Health, Stamina, Power };
    // Each row gives what to buy, the starting level and XP, then the expected answer, level and
    // XP afterwards.
    struct Case {
        What what;
        int level, xp;
        int result, levelAfter, xpAfter;
    } cases[] = {
        {Health, 0, 150, 1, 1, 50},     // bought, more to come
        {Health, 2, 300, 0, 3, 0},      // the last level bought
        {Health, 3, 1000, 0, 3, 1000},  // nothing left to buy
        {Health, 1, 199, -1, 1, 199},   // too little XP
        {Stamina, 0, 100, 1, 1, 0},    {Stamina, 2, 300, 0, 3, 0}, {Stamina, 3, 900, 0, 3, 900},
        {Stamina, 2, 10, -1, 2, 10},   {Power, 0, 100, 1, 1, 0},   {Power, 2, 350, 0, 3, 50},
        {Power, 3, 900, 0, 3, 900},    {Power, 1, 50, 0, 1, 50},  // a power answers 0 when short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " level " << c.level << " xp " << c.xp);
        // A reference to the field under test, so one name serves both to set the starting level
        // and to check the result.
        int& level = c.what == Health    ? p().upgrades.healthLevel
                     : c.what == Stamina ? p().upgrades.staminaLevel
                                         : p().upgrades.powerLevel[3];
        level = c.level;
        p().upgrades.xp = c.xp;
        const int result = c.what == Health    ? p().buyHealthLevel()
                           : c.what == Stamina ? p().buyStaminaLevel()
                                               : p().buyPowerLevel(3);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(level, c.levelAfter);
        EXPECT_EQ(p().upgrades.xp, c.xpAfter);
        // Purchases never reach the saved block.
        EXPECT_EQ(p().savedUpgrades.xp, 0);
    }
}

TEST_F(ProfileTest, XpGoesByModeAndTheUpgradeHintIsDueOnceAt500) {
    // mode is the GameMode number (0 quest, 1 tower, 2 waves). runXpAfter is expected in both
    // play.xp and tower.xp.
    struct Case {
        const char* name;
        int mode, xp, amount, healthLevel, tutorialStep;
        bool tutorialActive;
        int xpAfter, runXpAfter;
        bool hint;
    } cases[] = {
        {"quest crossing 500", 0, 499, 1, 0, -1, false, 500, 0, true},
        {"quest above 500", 0, 500, 100, 0, -1, false, 600, 0, false},
        {"quest, a level bought", 0, 499, 1, 1, -1, false, 500, 0, false},
        {"quest, tutorial step", 0, 499, 1, 0, 2, false, 500, 0, false},
        {"quest, tutorial running", 0, 499, 1, 0, -1, true, 500, 0, false},
        {"tower", 1, 499, 30, 0, -1, false, 499, 30, false},
        {"waves", 2, 499, 30, 0, -1, false, 499, 0, false},
        {"quest at the int's end", 0, std::numeric_limits<int>::max() - 5, 10, 1, -1, false,
         std::numeric_limits<int>::max(), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so any screen made during this case's frame would show up.
        screens->made.clear();
        p().play.gameMode = static_cast<GameMode>(c.mode);
        p().upgrades.xp = c.xp;
        p().upgrades.healthLevel = c.healthLevel;
        p().story.tutorialStep = c.tutorialStep;
        p().story.tutorialActive = c.tutorialActive;
        p().play.xp = p().tower.xp = 0;
        // The hint comes back only as the return value.
        EXPECT_EQ(p().addXp(c.amount), c.hint);
        EXPECT_EQ(p().upgrades.xp, c.xpAfter);
        EXPECT_EQ(p().play.xp, c.runXpAfter);
        EXPECT_EQ(p().tower.xp, c.runXpAfter);
        // The profile opens no screen of its own.
        frame();
        EXPECT_TRUE(screens->made.empty());
    }
}

TEST_F(ProfileTest, ChargesFillTogetherToTheirMaximumAndTwoPlayersShareOne) {
    // Player 1's six slots take the hero's maximum of 40 with charge 0.
    p().resetPowerCharges(1);
    for (int s = 0; s < Profile::kPowerSlots; ++s) {
        EXPECT_EQ(p().powers.chargeMax[s][1], 40.0f);
        EXPECT_EQ(p().powers.charge[s][1], 0.0f);
    }
    // Lowering one maximum shows that each slot is capped and divided by its own maximum: 10/40 is
    // 0.25 and 10/25 is 0.4.
    p().powers.chargeMax[4][1] = 25;
    p().addPowerCharge(10, 1);
    EXPECT_FLOAT_EQ(p().powerChargeFraction(2, 1), 0.25f);
    EXPECT_FLOAT_EQ(p().powerChargeFraction(4, 1), 0.4f);
    EXPECT_EQ(p().powers.charge[0][0], 0.0f) << "the other player's charges stay";
    // An oversized addition stops at each slot's maximum.
    p().addPowerCharge(1000, 1);
    for (int s = 0; s < Profile::kPowerSlots; ++s)
        EXPECT_EQ(p().powers.charge[s][1], p().powers.chargeMax[s][1]);

    p().achievements.usePowerUpNumber = 0;
    // Slot 4 empties and its maximum goes back from 25 to 40. Slot 3 stays full.
    p().usePowerCharge(4, 1);
    EXPECT_EQ(p().powers.charge[4][1], 0.0f);
    EXPECT_EQ(p().powers.chargeMax[4][1], 40.0f);
    EXPECT_EQ(p().powers.charge[3][1], 40.0f);
    EXPECT_EQ(p().achievements.usePowerUpNumber, 1);

    // Two players: entry [0][0] whatever is asked, and no power use counted.
    app->multiplayerActive_ = true;
    // Resetting player 0 covers the shared entry [0][0]: charge 0, maximum 40.
    p().resetPowerCharges(0);
    p().powers.charge[3][1] = 0;
    // Player 1's addition lands on [0][0] and leaves [3][1] at 0. 30/40 then reads 0.75 for any
    // slot.
    p().addPowerCharge(30, 1);
    EXPECT_EQ(p().powers.charge[0][0], 30.0f);
    EXPECT_EQ(p().powers.charge[3][1], 0.0f);
    EXPECT_FLOAT_EQ(p().powerChargeFraction(3, 1), 0.75f);
    EXPECT_EQ(p().powerChargeMax(5, 1), 40.0f);
    p().addPowerCharge(500, 0);
    EXPECT_EQ(p().powers.charge[0][0], 40.0f);
    // Using a power restores a lowered shared maximum to 40, and the use counter stays at 1.
    p().powers.chargeMax[0][0] = 5;
    p().usePowerCharge(3, 1);
    EXPECT_EQ(p().powers.charge[0][0], 0.0f);
    EXPECT_EQ(p().powers.chargeMax[0][0], 40.0f);
    EXPECT_EQ(p().achievements.usePowerUpNumber, 1);

    // The hero's value arrives whole.
    std::istringstream xml(
        "<configs><config name=\"config_hero\"><field name=\"power_value_max\">12.345678</field>"
        "</config></configs>");
    // A value with eight significant digits checks that the text round trip returns the exact
    // float.
    ConfigRegistry::instance().load(xml);
    p().resetPowerCharges(0);
    EXPECT_EQ(p().powers.chargeMax[5][0], 12.345678f);
}

TEST_F(ProfileTest, TimedMessagesAreNewestFirstAndLeaveTogether) {
    // With no messages, index 0 reads empty text and alpha 0.
    EXPECT_EQ(p().messageText(0), "");
    EXPECT_EQ(p().messageAlpha(0), 0.0f);
    p().tickMessages(1);  // nothing to tick
    p().pushMessage("+10XP", 0.5f);
    p().pushMessage("+20XP", 2.0f);
    EXPECT_EQ(p().messageText(0), "+20XP");
    EXPECT_EQ(p().messageText(1), "+10XP");
    EXPECT_EQ(p().messageText(2), "");
    EXPECT_EQ(p().messageText(-1), "");
    // Alpha is half the time left: 2.0 gives 1.0 and 0.5 gives 0.25.
    EXPECT_FLOAT_EQ(p().messageAlpha(0), 1.0f);
    EXPECT_FLOAT_EQ(p().messageAlpha(1), 0.25f);
    EXPECT_EQ(p().messageAlpha(2), 0.0f);

    p().tickMessages(1);  // the older one has run out, the newer one has not
    EXPECT_EQ(p().messageText(1), "+10XP");
    // 0.5 - 1 leaves -0.25, yet the message stays because the other still has time.
    EXPECT_LE(p().messageAlpha(1), 0.0f);
    EXPECT_FLOAT_EQ(p().messageAlpha(0), 0.5f);
    // 1.0 - 1 is 0, which is not above 0, so no message has time left and the list empties.
    p().tickMessages(1);
    EXPECT_EQ(p().messageText(0), "");
    EXPECT_TRUE(p().play.messages.empty());

    p().pushMessage("x", 3);
    p().clearMessages();
    EXPECT_EQ(p().messageText(0), "");
}

TEST_F(ProfileTest, StoryProgressUnlocksChallenges) {
    struct Case {
        // globalMax is set as story.globalLevelMax; flag is the expected challenges.unlocked.
        int storyLevel, globalMax;
        bool lockedBefore;
        bool lockedAfter, flag;
    } cases[] = {
        {0, -1, true, false, false},  // story level 0: open from the start, no flag
        {2, 0, true, true, false},    // two short
        {2, 1, true, false, true},    // one short
        {2, 5, true, false, true},
        {3, 5, false, false, false},                                // already open: nothing to tell
        {std::numeric_limits<int>::min(), -1, true, false, false},  // any story level reads
        {std::numeric_limits<int>::max(), 1000, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "story " << c.storyLevel << " max " << c.globalMax);
        // The table has one row, so result slot 1 lies past it and must stay locked.
        app->tables().challengeCount = 1;
        app->tables().challenges[0].storyLevel = c.storyLevel;
        p().challenges.results[0].locked = c.lockedBefore;
        p().challenges.results[1].locked = true;
        p().story.globalLevelMax = c.globalMax;
        p().challenges.unlocked = false;
        p().unlockChallengesByStory();
        EXPECT_EQ(p().challenges.results[0].locked, c.lockedAfter);
        EXPECT_EQ(p().challenges.unlocked, c.flag);
        EXPECT_TRUE(p().challenges.results[1].locked) << "past the table";
    }
}

TEST_F(ProfileTest, ReadingTheChallengeTableUnlocksByStory) {
    // Builds one CSV row for a challenge with the given number and story level.
    auto challenge = [](int number, int storyLevel) {
        return std::to_string(number) +
               ",\"port_arenas\",\"arena_1\",\"T\",\"X\",rank1,10,rank2,20,rank3,30,time,45,"
               "story," +
               std::to_string(storyLevel) + ",goal,\"KILL\",fail,\"F\",unit,\"u\",target,1\n,5\n";
    };
    const std::string table = "number,place\nheader\n" + challenge(1, 5) + challenge(2, 6);
    bundle.writeFile("singleplayer_challenges", "csv",
                     std::vector<uint8_t>(table.begin(), table.end()));
    // Level 4 is one short of story level 5 and two short of 6, so only the first challenge opens.
    p().story.globalLevelMax = 4;
    p().challenges.unlocked = false;
    // No separate unlock call follows, so the unlocked results show that reading the table
    // unlocked them.
    app->readChallenges("singleplayer_challenges");
    ASSERT_EQ(app->tables().challengeCount, 2);
    ASSERT_EQ(app->tables().challenges[1].storyLevel, 6);
    EXPECT_FALSE(p().challenges.results[0].locked);
    EXPECT_TRUE(p().challenges.results[1].locked);
    EXPECT_TRUE(p().challenges.unlocked);
}

}  // namespace
}  // namespace vosk

/*
 * Tests how a Profile reads, repairs and writes its XML save file in a DocumentsFolder. Each test
 * builds file text from firstStartFile() using the replaced() and withValue() edits, writes it to
 * the folder and constructs a Profile, which loads the file and writes it back. The test then
 * checks the profile's fields, the bytes left on disk and the lines LogCapture collected. Damaged
 * files are expected to be moved aside under numbered ".bad" names and replaced by the defaults.
 * save() is expected to rebuild the whole file from memory alone, keep it well formed under
 * concurrent saves, and give the same bytes whatever the game mode.
 */
#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log_message.h"
#include "game/app/game_app_test_fixture.h"
#include "game/app/profile.h"
#include "game/app/save_file_test_support.h"
#include "platform/ios/save_writer.h"
#include "tests/support/log_capture.h"

namespace vosk {
namespace {

using test::attributeOf;
using test::DocumentsFolder;
using test::firstStartFile;
using test::replaced;
using test::withValue;

// gtest builds a new fixture object for each test, so every test gets a fresh DocumentsFolder; the
// save file each Profile reads and writes is the one documents.file() returns.
class SaveFileTest : public ::testing::Test {
  protected:
    DocumentsFolder documents;
};

// With no file present, a start fills every field with its default and leaves exactly
// firstStartFile() on disk; a second start that reads that file leaves the same bytes.
TEST_F(SaveFileTest, FirstStartWritesEveryDefaultAndASecondStartKeepsTheFile) {
    {
        Profile profile;
        EXPECT_FLOAT_EQ(profile.settings.version, 1.1f);
        EXPECT_FLOAT_EQ(profile.settings.soundVolume, 0.5f);
        EXPECT_FLOAT_EQ(profile.settings.musicVolume, 0.75f);
        EXPECT_EQ(profile.settings.hudLayout, 3);
        EXPECT_EQ(profile.powers.second, 1);
        EXPECT_EQ(profile.story.activeLevel, -1);
        EXPECT_EQ(profile.story.globalLevelMax, -1);
        EXPECT_EQ(profile.challenges.slots, 100);
        // Every challenge slot starts empty: highscore and rank are -1 and the slot is locked.
        for (const ChallengeResult& r : profile.challenges.results) {
            EXPECT_EQ(r.highscore, -1.0f);
            EXPECT_EQ(r.rank, -1);
            EXPECT_TRUE(r.locked);
        }
        // Fields the file does not hold.
        EXPECT_EQ(profile.powers.unlockLevel, 5);
        EXPECT_EQ(profile.play.lastHardcorePick, -1);
        EXPECT_EQ(profile.play.lastMultiplayerPick, -1);
    }
    // The first profile's scope has closed, so the file read here is what that start left behind.
    const std::string first = documents.file();
    EXPECT_EQ(first, firstStartFile());
    { Profile again; }
    EXPECT_EQ(documents.file(), first);
}

// Each key of the root reads into its own field, and is written back under its own key: every
// value differs from the others, so two keys sharing or swapping a field show.
TEST_F(SaveFileTest, EveryRootKeyReadsIntoItsOwnFieldAndIsWrittenBackAsItWas) {
    // The accessor returns each field as double, so int, float and bool fields are all compared
    // the same way against value.
    struct Case {
        const char* key;
        const char* text;
        double value;
        double (*field)(const Profile&);
    };
    // The fractional values (0.125, 0.375, 11.5, 0.625, 50.5, ...) are exact in binary, so
    // EXPECT_EQ on the double read back is exact and needs no tolerance.
    const Case cases[] = {
        {"soundvol", "0.125000", 0.125,
         [](const Profile& p) -> double { return p.settings.soundVolume; }},
        {"musicvol", "0.375000", 0.375,
         [](const Profile& p) -> double { return p.settings.musicVolume; }},
        {"player_hud_down", "2", 2,
         [](const Profile& p) -> double { return p.settings.hudLayout; }},
        {"player_xp", "1003", 1003, [](const Profile& p) -> double { return p.savedUpgrades.xp; }},
        {"player_health_level", "1", 1,
         [](const Profile& p) -> double { return p.savedUpgrades.healthLevel; }},
        {"player_stamina_level", "3", 3,
         [](const Profile& p) -> double { return p.savedUpgrades.staminaLevel; }},
        {"player_first_power", "4", 4, [](const Profile& p) -> double { return p.powers.first; }},
        {"player_second_power", "5", 5, [](const Profile& p) -> double { return p.powers.second; }},
        {"player_story_active_level", "7", 7,
         [](const Profile& p) -> double { return p.story.activeLevel; }},
        {"player_story_active_level_max", "8", 8,
         [](const Profile& p) -> double { return p.story.activeLevelMax; }},
        {"playerStoryGlobalLevelMax_", "9", 9,
         [](const Profile& p) -> double { return p.story.globalLevelMax; }},
        {"player_story_active_difficulty", "10", 10,
         [](const Profile& p) -> double { return p.story.activeDifficulty; }},
        {"tower_data_highscore", "11.500000", 11.5,
         [](const Profile& p) -> double { return p.bests.tower; }},
        {"waves_data_highscore", "12.500000", 12.5,
         [](const Profile& p) -> double { return p.bests.waves; }},
        {"hardcore_data_highscore", "13.500000", 13.5,
         [](const Profile& p) -> double { return p.bests.hardcore; }},
        {"challenge_data_number", "99", 99,
         [](const Profile& p) -> double { return p.challenges.slots; }},
        {"multiplayer_coop_survival_data_highscore", "14.500000", 14.5,
         [](const Profile& p) -> double { return p.bests.coop; }},
        {"multiplayer_competitive_120_data_highscore", "15.500000", 15.5,
         [](const Profile& p) -> double { return p.bests.competitive[0]; }},
        {"multiplayer_competitive_300_data_highscore", "16.500000", 16.5,
         [](const Profile& p) -> double { return p.bests.competitive[1]; }},
        {"multiplayer_competitive_600_data_highscore", "17.500000", 17.5,
         [](const Profile& p) -> double { return p.bests.competitive[2]; }},
        {"achievementZombieKilledInQuestModeNumber_", "18", 18,
         [](const Profile& p) -> double { return p.achievements.zombieKilledInQuestModeNumber; }},
        {"achievementZombieKilledNumber_", "19", 19,
         [](const Profile& p) -> double { return p.achievements.zombieKilledNumber; }},
        {"achievementCompleteQuestBambooForest_", "20", 20,
         [](const Profile& p) -> double { return p.achievements.completeQuestBambooForest; }},
        {"achievementCompleteQuestVillage_", "21", 21,
         [](const Profile& p) -> double { return p.achievements.completeQuestVillage; }},
        {"achievementCompleteQuestPort_", "22", 22,
         [](const Profile& p) -> double { return p.achievements.completeQuestPort; }},
        {"achievementCompleteQuestShipCargo_", "23", 23,
         [](const Profile& p) -> double { return p.achievements.completeQuestShipCargo; }},
        {"achievementCompleteQuestStairway_", "24", 24,
         [](const Profile& p) -> double { return p.achievements.completeQuestStairway; }},
        {"achievementCompleteQuestEasy_", "25", 25,
         [](const Profile& p) -> double { return p.achievements.completeQuestEasy; }},
        {"achievementCompleteQuestMedium_", "26", 26,
         [](const Profile& p) -> double { return p.achievements.completeQuestMedium; }},
        {"achievementCompleteQuestHard_", "27", 27,
         [](const Profile& p) -> double { return p.achievements.completeQuestHard; }},
        {"achievementSurvive1MinuteInHardcoreMode_", "28", 28,
         [](const Profile& p) -> double { return p.achievements.survive1MinuteInHardcoreMode; }},
        {"achievementSurvive3MinuteInHardcoreMode_", "29", 29,
         [](const Profile& p) -> double { return p.achievements.survive3MinuteInHardcoreMode; }},
        {"achievementSurvive5MinuteInHardcoreMode_", "30", 30,
         [](const Profile& p) -> double { return p.achievements.survive5MinuteInHardcoreMode; }},
        {"achievementSurvive1MinuteWithoutWoundInHardcoreMode_", "31", 31,
         [](const Profile& p) -> double {
             return p.achievements.survive1MinuteWithoutWoundInHardcoreMode;
         }},
        {"achievementSurvive2MinuteWithoutWoundInHardcoreMode_", "32", 32,
         [](const Profile& p) -> double {
             return p.achievements.survive2MinuteWithoutWoundInHardcoreMode;
         }},
        {"achievementUsePowerUpNumber_", "33", 33,
         [](const Profile& p) -> double { return p.achievements.usePowerUpNumber; }},
        {"achievementDieInLevelOneInFirstWave_", "34", 34,
         [](const Profile& p) -> double { return p.achievements.dieInLevelOneInFirstWave; }},
        {"achievementWatchCredits_", "35", 35,
         [](const Profile& p) -> double { return p.achievements.watchCredits; }},
        {"achievementKillFinalBossInLessThan90Seconds_", "36", 36,
         [](const Profile& p) -> double {
             return p.achievements.killFinalBossInLessThan90Seconds;
         }},
        {"achievementUseEarthPowerUpOnGunslinger_", "37", 37,
         [](const Profile& p) -> double { return p.achievements.useEarthPowerUpOnGunslinger; }},
        {"achievementKill5ZombiesWith1Slash_", "38", 38,
         [](const Profile& p) -> double { return p.achievements.kill5ZombiesWith1Slash; }},
        {"achievementKill10ZombiesWith1Slash_", "39", 39,
         [](const Profile& p) -> double { return p.achievements.kill10ZombiesWith1Slash; }},
        {"achievementKill20ZombiesWith1Slash_", "40", 40,
         [](const Profile& p) -> double { return p.achievements.kill20ZombiesWith1Slash; }},
        {"achievementKill15ZombiesWithFirePowerUp_", "41", 41,
         [](const Profile& p) -> double { return p.achievements.kill15ZombiesWithFirePowerUp; }},
        {"achievementMultiplayerReviveNumber_", "42", 42,
         [](const Profile& p) -> double { return p.achievements.multiplayerReviveNumber; }},
        {"achievementMultiplayerWinNumber_", "43", 43,
         [](const Profile& p) -> double { return p.achievements.multiplayerWinNumber; }},
        {"achievementKillSamuraiInSayonaraChallenge_", "44", 44,
         [](const Profile& p) -> double { return p.achievements.killSamuraiInSayonaraChallenge; }},
        {"playerCheckpointStoryHealth_", "0.625000", 0.625,
         [](const Profile& p) -> double { return p.story.checkpointHealth; }},
        {"playerCheckpointStoryPowerLevel_", "0.875000", 0.875,
         [](const Profile& p) -> double { return p.story.checkpointPowerLevel; }},
        {"chapterStartXp_", "45", 45,
         [](const Profile& p) -> double { return p.story.chapterStartXp; }},
        {"chapterTime_", "46.500000", 46.5,
         [](const Profile& p) -> double { return p.story.chapterTime; }},
        {"storyModeFirstCaptain_", "47", 47,
         [](const Profile& p) -> double { return p.story.firstCaptain; }},
        {"challengeUnlocked_", "1", 1,
         [](const Profile& p) -> double { return p.challenges.unlocked; }},
        {"heroSkinType_", "1", 1, [](const Profile& p) -> double { return p.settings.heroSkin; }},
        {"controlSum_", "48", 48, [](const Profile& p) -> double { return p.settings.controlSum; }},
        {"zombiesKilledWithFirePowerUpGlobal_", "49", 49,
         [](const Profile& p)
             -> double { return p.achievements.zombiesKilledWithFirePowerUpGlobal; }},
        {"rateTimer_", "50.500000", 50.5,
         [](const Profile& p) -> double { return p.settings.rateTimer; }},
        {"lastRatedVersion_", "51.500000", 51.5,
         [](const Profile& p) -> double { return p.settings.lastRatedVersion; }},
    };
    // Each key is set in turn on the first-start text; the failure message treats an unchanged
    // text as meaning the key is absent, so the test fails before it reads a key that was never
    // written.
    std::string file = firstStartFile();
    for (const Case& c : cases) {
        const std::string before = file;
        file = withValue(file, "", c.key, c.text);
        ASSERT_NE(file, before) << c.key << " is not in the first-start file";
    }
    // The fully edited file is written once, and a single start reads all the keys together.
    documents.write(file);

    Profile profile;
    for (const Case& c : cases)
        EXPECT_EQ(c.field(profile), c.value) << c.key;
    // Loading a valid file rewrites it byte for byte. The save below must give the same bytes too,
    // so every field goes back under the key it came from, in the same format, such as "0.125000"
    // with six decimals.
    EXPECT_EQ(documents.file(), file);
    profile.save();
    EXPECT_EQ(documents.file(), file);
}

// Missing attributes and elements are filled with their defaults and appended. The working upgrade
// block (upgrades) starts as a copy of the block read from the file (savedUpgrades).
TEST_F(SaveFileTest, LoadCompletesAPartialFileAndStartsTheWorkingBlockFromTheSavedOne) {
    // No skin attribute, no power element 3, no challenge element 7, some progress.
    std::string file = replaced(firstStartFile(), " heroSkinType_=\"0\"", "");
    // The removed text includes the four-space indent and the newline, so the whole line goes and
    // the rest of the file still matches.
    file = replaced(file, "    <player_power_3 level=\"0\" active=\"0\" />\n", "");
    file = replaced(file, "    <challenge_7 highscore=\"-1.000000\" rank=\"-1\" locked_=\"1\" />\n",
                    "");
    file = withValue(file, "", "player_xp", "250");
    file = withValue(file, "", "player_health_level", "2");
    file =
        withValue(withValue(file, "player_power_1", "level", "1"), "player_power_1", "active", "7");
    file = withValue(file, "challenge_4", "highscore", "12.500000");
    file = withValue(withValue(file, "challenge_4", "rank", "2"), "challenge_4", "locked_", "0");
    documents.write(file);

    // A missing skin reads as 0. An xp of 250 appears in both upgrades and savedUpgrades, which
    // shows the working block is started from the saved one.
    Profile profile;
    EXPECT_EQ(profile.settings.heroSkin, 0);
    EXPECT_EQ(profile.upgrades.xp, 250);
    EXPECT_EQ(profile.savedUpgrades.xp, 250);
    EXPECT_EQ(profile.upgrades.healthLevel, 2);
    EXPECT_EQ(profile.upgrades.powerLevel[1], 1);
    EXPECT_TRUE(profile.upgrades.powerActive[1]);
    EXPECT_FALSE(profile.upgrades.powerActive[0]);
    EXPECT_FLOAT_EQ(profile.challenges.results[4].highscore, 12.5f);
    EXPECT_EQ(profile.challenges.results[4].rank, 2);
    EXPECT_FALSE(profile.challenges.results[4].locked);
    EXPECT_TRUE(profile.challenges.results[7].locked);
    // Reports are never read from the file, so they start at zero whatever the file holds.
    for (float percent : profile.reports.percent)
        EXPECT_EQ(percent, 0.0f);
    EXPECT_EQ(profile.reports.kills, 0);

    // The written text is parsed again to check where the filled-in parts were placed.
    const std::string written = documents.file();
    TiXmlDocument doc;
    doc.Parse(written.c_str());
    ASSERT_NE(doc.RootElement(), nullptr);
    // The missing attribute comes last, the missing elements after all others.
    EXPECT_EQ(doc.RootElement()->LastAttribute()->NameTStr(), "heroSkinType_");
    EXPECT_EQ(doc.RootElement()->LastAttribute()->ValueStr(), "0");
    // challenge_7 comes last and player_power_3 just before it: the missing power element is added
    // before the missing challenge element.
    EXPECT_EQ(doc.RootElement()->LastChild()->PreviousSibling()->ValueStr(), "player_power_3");
    EXPECT_EQ(doc.RootElement()->LastChild()->ValueStr(), "challenge_7");
    EXPECT_EQ(attributeOf(written, "challenge_7", "locked_"), "1");
    EXPECT_EQ(attributeOf(written, "player_power_1", "active"), "7");
}

// Text that is not wholly a number in the classic locale reads as missing: the default,
// written back.
TEST_F(SaveFileTest, MalformedNumbersReadAsTheirDefault) {
    // written is the exact text expected in the file afterwards: the original text when it is
    // valid, otherwise the default in the writer's format.
    struct Case {
        const char* attribute;
        const char* text;
        const char* written;
    } cases[] = {
        {"player_xp", "12", "12"},
        {"player_xp", "-40", "-40"},
        {"player_xp", "12.5", "0"},
        {"player_xp", " 12", "0"},
        {"player_xp", "12 ", "0"},
        {"player_xp", "abc", "0"},
        {"player_xp", "", "0"},
        {"player_xp", "99999999999", "0"},
        {"player_xp", "0x10", "0"},
        {"musicvol", "0.25", "0.25"},
        {"musicvol", "1", "1"},
        {"musicvol", "0,5", "0.750000"},
        {"musicvol", "nan", "0.750000"},
        {"musicvol", ".5.", "0.750000"},
        {"chapterTime_", "1e3", "1e3"},
        {"chapterTime_", "1e999", "0.000000"},
        {"controlSum_", "-2147483648", "-2147483648"},
    };
    // Each case starts again from a fresh first-start file, and SCOPED_TRACE names the attribute
    // and text in any failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + "=\"" + c.text + "\"");
        const std::string file = withValue(firstStartFile(), "", c.attribute, c.text);
        documents.write(file);
        // Constructing the profile is what loads and rewrites the file checked on the next line.
        Profile profile;
        EXPECT_EQ(attributeOf(documents.file(), "", c.attribute), c.written);
    }
}

// Values the player may have edited are brought back into the range the game can use.
TEST_F(SaveFileTest, OutOfRangeValuesAreBroughtIntoRange) {
    // element names the child element that holds the attribute; kept is the text expected in the
    // file after the load.
    struct Case {
        const char* element;  // "" the root
        const char* attribute;
        const char* text;
        const char* kept;
    } cases[] = {
        {"", "heroSkinType_", "1", "1"},
        {"", "heroSkinType_", "2", "0"},
        {"", "heroSkinType_", "-1", "0"},
        {"", "player_health_level", "7", "3"},
        {"", "player_stamina_level", "-2", "0"},
        {"player_power_4", "level", "9", "3"},
        {"", "player_first_power", "6", "0"},
        {"", "player_second_power", "9", "1"},
        {"", "player_second_power", "5", "5"},
        {"", "player_hud_down", "5", "3"},
        {"", "player_hud_down", "-4", "0"},
        {"", "player_story_active_level", "-7", "-1"},
        {"", "player_story_active_level_max", "-2", "-1"},
        {"", "playerStoryGlobalLevelMax_", "-100", "-1"},
        {"", "playerStoryGlobalLevelMax_", "40", "40"},
        {"", "musicvol", "1.5", "1.000000"},
        {"", "soundvol", "-0.5", "0.000000"},
        {"", "challenge_data_number", "-5", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + " " + c.attribute + "=\"" + c.text + "\"");
        const std::string file = withValue(firstStartFile(), c.element, c.attribute, c.text);
        documents.write(file);

        Profile profile;
        EXPECT_EQ(attributeOf(documents.file(), c.element, c.attribute), c.kept);
        // Whatever key a case edits, these in-memory invariants must hold: every level in both
        // upgrade blocks is between 0 and 3, the skin is 0 or 1, and the challenge slot count is
        // never negative.
        const int levels[] = {profile.savedUpgrades.healthLevel, profile.savedUpgrades.staminaLevel,
                              profile.savedUpgrades.powerLevel[4], profile.upgrades.healthLevel};
        for (int level : levels) {
            EXPECT_GE(level, 0);
            EXPECT_LE(level, 3);
        }
        EXPECT_TRUE(profile.settings.heroSkin == 0 || profile.settings.heroSkin == 1);
        EXPECT_GE(profile.challenges.slots, 0);
    }
}

// The profile has room for 100 challenges; the file claims 150.
TEST_F(SaveFileTest, AChallengeCountAboveTheProfilesRoomReadsOnlyItsEntries) {
    const std::string file = withValue(firstStartFile(), "", "challenge_data_number", "150");
    std::string more;
    // Adds challenge_100 through challenge_149 just before the root's closing tag.
    for (int n = 100; n < 150; ++n)
        more += "<challenge_" + std::to_string(n) + " highscore=\"3.0\" rank=\"1\" locked_=\"0\"/>";
    documents.write(replaced(file, "</Tavorin>", more + "</Tavorin>"));

    Profile profile;
    // The count is capped at 100 and nothing past index 99 is read. results[99] keeps its default,
    // the count is written back as "100", and the extra elements stay in the file with their own
    // text, "3.0" not "3.000000".
    EXPECT_EQ(profile.challenges.slots, 100);
    EXPECT_TRUE(profile.challenges.results[99].locked);
    const std::string written = documents.file();
    EXPECT_EQ(attributeOf(written, "", "challenge_data_number"), "100");
    EXPECT_EQ(attributeOf(written, "challenge_149", "highscore"), "3.0");
}

// Loading a version 1.0 file resets the later challenges, raises the version to 1.1 and writes
// that back, so the reset does not happen again.
TEST_F(SaveFileTest, AVersionOneFileResetsTheLaterChallengesOnce) {
    std::string file = withValue(firstStartFile(), "", "ver", "1.000000");
    // Challenge 24 keeps its result while 25 and 60 are reset, so the reset starts between index
    // 24 and index 25.
    for (const std::string n : {"24", "25", "60"}) {
        file = withValue(file, "challenge_" + n, "highscore", "8.000000");
        file = withValue(file, "challenge_" + n, "rank", "2");
        file = withValue(file, "challenge_" + n, "locked_", "0");
    }
    documents.write(file);
    {
        Profile profile;
        EXPECT_FLOAT_EQ(profile.settings.version, 1.1f);
        EXPECT_FLOAT_EQ(profile.challenges.results[24].highscore, 8.0f);
        EXPECT_FALSE(profile.challenges.results[24].locked);
        for (int n : {25, 60}) {
            EXPECT_EQ(profile.challenges.results[n].highscore, -1.0f);
            EXPECT_EQ(profile.challenges.results[n].rank, -1);
            EXPECT_TRUE(profile.challenges.results[n].locked);
        }
    }
    const std::string written = documents.file();
    // With "1.100000" in the file, the next start no longer sees version 1.0. The second half
    // checks that a result saved after the upgrade is not wiped again.
    EXPECT_EQ(attributeOf(written, "", "ver"), "1.100000");
    EXPECT_EQ(attributeOf(written, "challenge_60", "locked_"), "1");
    EXPECT_EQ(attributeOf(written, "challenge_24", "highscore"), "8.000000");

    // A result made since survives the next start.
    documents.write(withValue(withValue(written, "challenge_60", "highscore", "5.000000"),
                              "challenge_60", "rank", "1"));
    Profile later;
    EXPECT_FLOAT_EQ(later.challenges.results[60].highscore, 5.0f);
    EXPECT_EQ(later.challenges.results[60].rank, 1);
}

// Checkpoint values are floats written with six decimals; an older file that holds a plain integer
// must still read.
TEST_F(SaveFileTest, CheckpointsKeepTheirFractionAndOldIntegersStillRead) {
    {
        Profile profile;
        profile.story.checkpointHealth = 1.75f;
        profile.story.checkpointPowerLevel = 0.5f;
        profile.save();
    }
    EXPECT_EQ(attributeOf(documents.file(), "", "playerCheckpointStoryHealth_"), "1.750000");
    {
        Profile profile;
        EXPECT_EQ(profile.story.checkpointHealth, 1.75f);
        EXPECT_EQ(profile.story.checkpointPowerLevel, 0.5f);
    }
    // "2" in the file reads as 2.0f.
    documents.write(withValue(firstStartFile(), "", "playerCheckpointStoryHealth_", "2"));
    Profile old;
    EXPECT_EQ(old.story.checkpointHealth, 2.0f);
}

TEST_F(SaveFileTest, ADamagedFileIsKeptAsideAndReplacedByTheDefaults) {
    // A root followed by 100 nested <a> elements that are never closed.
    std::string deep = "<Tavorin>";
    for (int i = 0; i < 100; ++i)
        deep += "<a>";
    const std::string damaged[] = {
        firstStartFile().substr(0, 900),  // cut short
        "",
        "not xml at all",
        "<?xml version=\"1.0\" ?>\n<Other ver=\"1.000000\" />\n",
        deep,
        std::string("<Tavorin player_xp=\"5\"\0 />", 26),
    };
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes.substr(0, 40));
        // Clears the name the previous case used, so tavorin.xml.bad.2 is free again for this
        // case.
        std::remove(documents.path("tavorin.xml.bad.2").c_str());
        // An earlier damaged file stays as it is; this one takes the next name.
        documents.write("an older damaged file", "tavorin.xml.bad");
        documents.write(bytes);
        // The log is captured only from here on, so exactly one warning line must come from this
        // start, and it must name where the file was moved.
        test::LogCapture log;
        { Profile profile; }
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
        EXPECT_EQ(log.text().rfind("[WARNING]", 0), 0u) << log.text();
        EXPECT_NE(log.text().find("tavorin.xml.bad.2"), std::string::npos) << log.text();
        EXPECT_EQ(documents.file("tavorin.xml.bad"), "an older damaged file");
        EXPECT_EQ(documents.file("tavorin.xml.bad.2"), bytes);
        // After the move, the start writes the defaults in the file's place.
        EXPECT_EQ(documents.file(), firstStartFile());
    }
}

// Parts the reader keeps but the writer cannot give back in a form it reads (an unquoted value
// of broken UTF-8 is written quoted, and the parser then steps over the closing quote) would
// have the next start move the whole file aside. The file is saved with the profile's values
// only, and the next start reads it.
TEST_F(SaveFileTest, PartsThatWouldNotReadBackAreLeftOutAndTheProgressIsKept) {
    // The text of these bytes is never read; they only serve as an attribute value the writer
    // cannot give back in a readable form.
    const std::string brokenUtf8 = "\xe7\xce\xbd\xdf";
    const std::string progress = withValue(firstStartFile(), "", "player_xp", "1200");
    // The bytes are placed as an unquoted attribute on a challenge element, as one on the root,
    // and as the value of a known attribute in an element appended at the end of the text.
    const std::string files[] = {
        replaced(progress, "<challenge_9 ", "<challenge_9 note=" + brokenUtf8 + " "),
        replaced(progress, "<Tavorin ", "<Tavorin note=" + brokenUtf8 + " "),
        progress + "<challenge_9 highscore=\"2.000000\" locked_=" + brokenUtf8 + "/>\n",
    };
    for (const std::string& bytes : files) {
        documents.write(bytes);
        {
            test::LogCapture log;
            Profile profile;
            // The progress in the same file still loads, and the log says the unreadable part was
            // dropped.
            EXPECT_EQ(profile.savedUpgrades.xp, 1200);
            EXPECT_NE(log.text().find("would not read back"), std::string::npos) << log.text();
        }
        // The saved file holds only the profile's own values, so it equals the first-start file
        // with just the xp changed.
        EXPECT_EQ(documents.file(), withValue(firstStartFile(), "", "player_xp", "1200"));
        test::LogCapture log;
        // A second start reads that file silently and moves nothing aside.
        Profile again;
        EXPECT_EQ(again.savedUpgrades.xp, 1200);
        EXPECT_TRUE(log.lines().empty()) << log.text();
        EXPECT_FALSE(std::filesystem::exists(documents.path("tavorin.xml.bad")));
    }
}

// The damaged file is moved, not copied: all of it is kept however large, and every damaged
// file of a run of bad starts has its own name.
TEST_F(SaveFileTest, DamagedFilesAreMovedWholeAndNoneReplacesAnother) {
    // 3 << 20 is 3,145,728 bytes. The last byte differs from the rest, so a copy cut short
    // anywhere would not compare equal.
    std::string large(3 << 20, 'x');
    large[large.size() - 1] = 'y';
    // Three bad starts in a row are expected to take the names .bad, .bad.2 and .bad.3 in that
    // order.
    const std::string files[] = {large, "second", "<Tavorin third=\"1\">"};
    for (const std::string& bytes : files) {
        documents.write(bytes);
        test::LogCapture log;
        { Profile profile; }
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
    }
    EXPECT_EQ(documents.file("tavorin.xml.bad"), large);
    EXPECT_EQ(documents.file("tavorin.xml.bad.2"), "second");
    EXPECT_EQ(documents.file("tavorin.xml.bad.3"), "<Tavorin third=\"1\">");
    EXPECT_EQ(documents.file(), firstStartFile());
}

// Something that is no file in the save file's place is moved aside with its contents, with
// the system's reason, and saving works again.
TEST_F(SaveFileTest, AFolderInTheFilesPlaceIsMovedAsideAndSavingWorks) {
    // A directory stands where the save file should be, holding one file that must survive the
    // move.
    std::filesystem::create_directory(documents.path());
    documents.write("kept", "tavorin.xml/inside.txt");
    test::LogCapture log;
    {
        Profile profile;
        profile.savedUpgrades.xp = 40;
        profile.save();
    }
    const std::vector<std::string> lines = log.lines();
    // Exactly one warning line, quoting the system's reason. The directory moves whole to
    // tavorin.xml.bad with its contents, and the save then creates a real file holding xp 40.
    ASSERT_EQ(lines.size(), 1u) << log.text();
    EXPECT_EQ(lines[0].rfind("[WARNING]", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("cannot be read (Is a directory)"), std::string::npos) << lines[0];
    EXPECT_EQ(documents.file("tavorin.xml.bad/inside.txt"), "kept");
    EXPECT_EQ(attributeOf(documents.file(), "", "player_xp"), "40");
}

// The superuser writes into read-only folders: run as root, the test hands the folder to an
// ordinary user and writes as that user. The file-system user is the calling thread's alone, and
// the saves are written on the thread that makes them meanwhile.
class WritingAsAnOrdinaryUser {
  public:
    // Used as both the user id and the group id the folder is handed to.
    static constexpr uid_t kNobody = 65534;
    // Acts only when the effective user is root. Otherwise it does nothing, and the test already
    // runs as a user the read-only mode applies to.
    explicit WritingAsAnOrdinaryUser(const std::string& folder) {
        if (::geteuid() != 0)
            return;
        // active_ records whether chown succeeded and, below, whether the file-system uid switch
        // took effect.
        active_ = ::chown(folder.c_str(), kNobody, kNobody) == 0;
        ::setfsuid(kNobody);
        ::setfsgid(kNobody);
        // setfsuid says no error; asking again returns the one in force.
        active_ = active_ && ::setfsuid(kNobody) == static_cast<int>(kNobody);
        // The saves must run on the thread whose file-system ids were just switched; on any other
        // thread they would still write as root.
        SaveWriter::instance().setWritesOnCaller(true);
    }
    // Undoes the constructor's steps when running as root: writes go back to their own thread,
    // then the file-system ids go back to 0.
    ~WritingAsAnOrdinaryUser() {
        if (::geteuid() != 0)
            return;
        SaveWriter::instance().setWritesOnCaller(false);
        ::setfsuid(0);
        ::setfsgid(0);
    }
    // Copying is disabled so the ids are restored only once.
    WritingAsAnOrdinaryUser(const WritingAsAnOrdinaryUser&) = delete;
    WritingAsAnOrdinaryUser& operator=(const WritingAsAnOrdinaryUser&) = delete;
    // False when running as root and the folder could not be handed over.
    bool ready() const { return ::geteuid() != 0 || active_; }

  private:
    bool active_ = false;
};

// A folder the game may not write to: the save and the move aside fail with the reason said,
// and the damaged file stays as it was.
TEST_F(SaveFileTest, AReadOnlyFolderSaysWhySavingFails) {
    // The folder whose mode is changed is the one that holds the save file, not the file itself.
    const std::string folder = std::filesystem::path(documents.path()).parent_path();
    {
        // First phase: there is no file, so the start tries to write the defaults and must report
        // the permission error.
        WritingAsAnOrdinaryUser user(folder);
        if (!user.ready())
            GTEST_SKIP() << "as root, the folder could not be handed to an ordinary user";
        ::chmod(folder.c_str(), 0555);
        test::LogCapture log;
        { Profile profile; }
        // Pending main-thread work is run before the log is checked, so whatever the failed save
        // posts there has run.
        MainThreadQueue::instance().drain();
        ::chmod(folder.c_str(), 0755);
        EXPECT_TRUE(
            log.has("ERROR", "Could not save file: " + documents.path() + " (Permission denied)"))
            << log.text();
    }
    // Second phase: a damaged file cannot be moved aside in a read-only folder. Exactly one error
    // line is expected, and the damaged bytes must be left untouched.
    documents.write("damaged");
    WritingAsAnOrdinaryUser user(folder);
    ::chmod(folder.c_str(), 0555);
    test::LogCapture log;
    {
        Profile profile;
        profile.save();
    }
    MainThreadQueue::instance().drain();
    ::chmod(folder.c_str(), 0755);
    ASSERT_EQ(log.lines().size(), 1u) << log.text();
    EXPECT_EQ(log.text().rfind("[ERROR]", 0), 0u) << log.text();
    EXPECT_NE(log.text().find("(Permission denied)"), std::string::npos) << log.text();
    EXPECT_EQ(documents.file(), "damaged");
}

// A value put right is said once, naming where it was and what it held; a good file, and
// values that are only missing, say nothing.
TEST_F(SaveFileTest, UnusableValuesAreSaidWithTheirKeyAndText) {
    // line is the exact log message, with no level prefix, expected for the case.
    struct Case {
        const char* element;  // "" the root
        const char* attribute;
        const char* text;
        const char* line;
    } cases[] = {
        {"", "player_xp", "99999999999",
         "Save file value player_xp=\"99999999999\" is out of range: set to 0"},
        {"", "player_xp", "12abc", "Save file value player_xp=\"12abc\" is not a number: set to 0"},
        {"", "player_health_level", "7",
         "Save file value player_health_level=\"7\" is out of range: set to 3"},
        {"", "musicvol", "nan",
         "Save file value musicvol=\"nan\" is not a number: set to 0.750000"},
        {"", "soundvol", "1.5",
         "Save file value soundvol=\"1.5\" is out of range: set to 1.000000"},
        {"", "chapterTime_", "1e999",
         "Save file value chapterTime_=\"1e999\" is out of range: set to 0.000000"},
        {"player_power_4", "level", "9",
         "Save file value player_power_4 level=\"9\" is out of range: set to 3"},
        {"challenge_3", "rank", "x",
         "Save file value challenge_3 rank=\"x\" is not a number: set to -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        documents.write(withValue(firstStartFile(), c.element, c.attribute, c.text));
        test::LogCapture log;
        { Profile profile; }
        // Exactly one message per case, so a value is not reported twice.
        EXPECT_EQ(log.messages(), std::vector<std::string>({c.line}));
    }
    // An attribute that is only missing is filled silently.
    documents.write(replaced(firstStartFile(), " heroSkinType_=\"0\"", ""));
    test::LogCapture log;
    { Profile profile; }
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

// save() writes only the savedUpgrades block and the other in-memory fields, never the working
// block and never the bytes currently on disk.
TEST_F(SaveFileTest, SavingRewritesTheWholeFileFromMemoryWithTheSavedBlockOnly) {
    Profile profile;
    profile.savedUpgrades.xp = 120;
    // The working value 999 must not reach the file; only savedUpgrades.xp = 120 does.
    profile.upgrades.xp = 999;  // not committed
    profile.upgrades.powerLevel[2] = 3;
    profile.savedUpgrades.powerLevel[2] = 1;
    profile.bests.tower = 7.5f;
    profile.settings.heroSkin = 1;
    // Without a game challenge table, in-memory results are not written, so challenge_3 keeps its
    // file default of locked "1".
    profile.challenges.results[3] = {4.0f, 1, false};  // no challenge table: not written

    // Whatever happened to the file since the start does not matter.
    documents.write("<Tavorin player_xp=\"");
    profile.save();
    const std::string written = documents.file();
    EXPECT_EQ(attributeOf(written, "", "player_xp"), "120");
    EXPECT_EQ(attributeOf(written, "player_power_2", "level"), "1");
    EXPECT_EQ(attributeOf(written, "", "tower_data_highscore"), "7.500000");
    EXPECT_EQ(attributeOf(written, "", "heroSkinType_"), "1");
    EXPECT_EQ(attributeOf(written, "challenge_3", "locked_"), "1");
    // With the file deleted, a second save gives identical bytes, so the output comes from memory
    // alone.
    std::remove(documents.path().c_str());
    profile.save();
    EXPECT_EQ(documents.file(), written);
}

// The game mode is not part of the save file: whatever mode is running, the bytes written are
// those kept in testdata, which were taken from the writer before the modes became named.
TEST_F(SaveFileTest, TheWrittenFileIsTheSameInEveryGameMode) {
    // The expected bytes are read from testdata in the source tree, located through
    // VOSK_GAME_APP_SOURCE_DIR; an empty read fails at once instead of comparing against nothing.
    const std::string golden = test::TempDir::read(std::string(VOSK_GAME_APP_SOURCE_DIR) +
                                                   "/testdata/tavorin_any_mode.xml");
    ASSERT_FALSE(golden.empty());
    // mode runs from -1 to 10 and is cast to GameMode as it is, and every mode must give the same
    // bytes.
    for (int mode = -1; mode <= 10; ++mode) {
        SCOPED_TRACE(mode);
        Profile profile;
        profile.savedUpgrades.xp = 120;
        profile.savedUpgrades.powerLevel[2] = 1;
        profile.savedUpgrades.powerActive[4] = true;
        profile.story.activeLevel = 3;
        profile.bests.hardcore = 61.25f;
        profile.play.challengeIndex = 2;
        profile.play.gameMode = static_cast<GameMode>(mode);
        profile.save();
        EXPECT_EQ(documents.file(), golden);
        // The file is deleted between modes so each mode's save creates it afresh.
        std::remove(documents.path().c_str());
    }
}

// Two threads make 200 saves each while this thread keeps parsing the file. Every read must be
// complete XML with the Tavorin root, so no reader ever sees a half-written file.
TEST_F(SaveFileTest, SavesFromTwoThreadsAlwaysLeaveAWellFormedFile) {
    Profile profile;
    // Each saver decrements running when it finishes; it is atomic because the main loop reads it
    // while the savers change it.
    std::atomic<int> running{2};
    auto saver = [&] {
        for (int i = 0; i < 200; ++i)
            profile.save();
        --running;
    };
    std::thread first(saver), second(saver);
    int reads = 0;
    // reads == 0 forces at least one check even if both savers finish before the loop starts.
    while (running > 0 || reads == 0) {
        const std::string text = documents.file();
        TiXmlDocument doc;
        doc.Parse(text.c_str());
        ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
        ASSERT_NE(doc.RootElement(), nullptr);
        EXPECT_EQ(doc.RootElement()->ValueStr(), "Tavorin");
        ++reads;
    }
    first.join();
    second.join();
    // The profile was never changed, so the last save leaves exactly the first-start file.
    EXPECT_EQ(documents.file(), firstStartFile());
}

// Saves with the game's challenge table: its best results reach the file, and the report hook
// runs after each save.
class SaveWithGameTest : public test::GameAppTest {};

// With a game table attached, saving copies the table's best results into the first challengeCount
// slots, writes them out and calls the report hook once.
TEST_F(SaveWithGameTest, ChallengeRecordsAreCopiedInAndReportsFollowEachSave) {
    // This fixture is not SaveFileTest, so it needs its own folder. It is declared before the
    // profile, so it is built first and destroyed last.
    DocumentsFolder documents;
    documents.write(withValue(withValue(firstStartFile(), "challenge_5", "highscore", "9.000000"),
                              "challenge_5", "rank", "2"));
    Profile profile;
    profile.useGame(&app->tables(), app.get());
    // Only table indices 0 to 2 are copied. Index 1 gets 42 and rank 2; index 0 is written as
    // "0.000000" from the table.
    app->tables().challengeCount = 3;
    app->tables().challenges[1].bestValue = 42;
    app->tables().challenges[1].bestRank = 2;
    app->tables().challenges[2].bestValue = -1;
    app->tables().challenges[2].bestRank = -1;
    // Index 5 is beyond the three table entries, so the memory value 1.0 is not written and the
    // file keeps 9.000000 and rank 2.
    profile.challenges.results[5] = {1.0f, 0, false};  // past the table: the file keeps its own

    int reports = 0;
    // Each save calls the hook once, so the count goes 1, then 2.
    profile.reportHook = [&](const std::vector<ProgressReport>&) { ++reports; };
    profile.save();
    EXPECT_EQ(reports, 1);
    EXPECT_FLOAT_EQ(profile.challenges.results[1].highscore, 42.0f);
    EXPECT_EQ(profile.challenges.results[1].rank, 2);
    const std::string written = documents.file();
    EXPECT_EQ(attributeOf(written, "challenge_1", "highscore"), "42.000000");
    EXPECT_EQ(attributeOf(written, "challenge_1", "rank"), "2");
    EXPECT_EQ(attributeOf(written, "challenge_0", "highscore"), "0.000000");
    EXPECT_EQ(attributeOf(written, "challenge_5", "highscore"), "9.000000");
    EXPECT_EQ(attributeOf(written, "challenge_5", "rank"), "2");
    profile.save();
    EXPECT_EQ(reports, 2);
}

}  // namespace
}  // namespace vosk

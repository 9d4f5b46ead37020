#include <gtest/gtest.h>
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
#include "tests/support/log_capture.h"

namespace vosk {
namespace {

using test::attributeOf;
using test::DocumentsFolder;
using test::firstStartFile;
using test::replaced;
using test::withValue;

class SaveFileTest : public ::testing::Test {
  protected:
    DocumentsFolder documents;
};

TEST_F(SaveFileTest, FirstStartWritesEveryDefaultAndASecondStartKeepsTheFile) {
    {
        Profile profile;
        EXPECT_FLOAT_EQ(profile.version_, 1.1f);
        EXPECT_FLOAT_EQ(profile.soundVolume_, 0.5f);
        EXPECT_FLOAT_EQ(profile.musicVolume_, 0.75f);
        EXPECT_EQ(profile.hudLayout_, 3);
        EXPECT_EQ(profile.secondPower_, 1);
        EXPECT_EQ(profile.storyActiveLevel_, -1);
        EXPECT_EQ(profile.playerStoryGlobalLevelMax_, -1);
        EXPECT_EQ(profile.challengeSlots_, 100);
        for (const ChallengeResult& r : profile.challengeResults_) {
            EXPECT_EQ(r.highscore, -1.0f);
            EXPECT_EQ(r.rank, -1);
            EXPECT_TRUE(r.locked);
        }
        // Fields the file does not hold.
        EXPECT_EQ(profile.powerUnlockLevel_, 5);
        EXPECT_EQ(profile.lastHardcorePick_, -1);
        EXPECT_EQ(profile.lastMultiplayerPick_, -1);
    }
    const std::string first = documents.file();
    EXPECT_EQ(first, firstStartFile());
    { Profile again; }
    EXPECT_EQ(documents.file(), first);
}

TEST_F(SaveFileTest, LoadCompletesAPartialFileAndStartsTheWorkingBlockFromTheSavedOne) {
    // No skin attribute, no power element 3, no challenge element 7, some progress.
    std::string file = replaced(firstStartFile(), " heroSkinType_=\"0\"", "");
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

    Profile profile;
    EXPECT_EQ(profile.heroSkinType_, 0);
    EXPECT_EQ(profile.xp_, 250);
    EXPECT_EQ(profile.savedXp_, 250);
    EXPECT_EQ(profile.healthLevel_, 2);
    EXPECT_EQ(profile.powerLevel_[1], 1);
    EXPECT_TRUE(profile.powerActive_[1]);
    EXPECT_FALSE(profile.powerActive_[0]);
    EXPECT_FLOAT_EQ(profile.challengeResults_[4].highscore, 12.5f);
    EXPECT_EQ(profile.challengeResults_[4].rank, 2);
    EXPECT_FALSE(profile.challengeResults_[4].locked);
    EXPECT_TRUE(profile.challengeResults_[7].locked);
    for (float percent : profile.reportedPercent_)
        EXPECT_EQ(percent, 0.0f);
    EXPECT_EQ(profile.reportedKills_, 0);

    const std::string written = documents.file();
    TiXmlDocument doc;
    doc.Parse(written.c_str());
    ASSERT_NE(doc.RootElement(), nullptr);
    // The missing attribute comes last, the missing elements after all others.
    EXPECT_EQ(doc.RootElement()->LastAttribute()->NameTStr(), "heroSkinType_");
    EXPECT_EQ(doc.RootElement()->LastAttribute()->ValueStr(), "0");
    EXPECT_EQ(doc.RootElement()->LastChild()->PreviousSibling()->ValueStr(), "player_power_3");
    EXPECT_EQ(doc.RootElement()->LastChild()->ValueStr(), "challenge_7");
    EXPECT_EQ(attributeOf(written, "challenge_7", "locked_"), "1");
    EXPECT_EQ(attributeOf(written, "player_power_1", "active"), "7");
}

// Text that is not wholly a number in the classic locale reads as missing: the default,
// written back.
TEST_F(SaveFileTest, MalformedNumbersReadAsTheirDefault) {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + "=\"" + c.text + "\"");
        const std::string file = withValue(firstStartFile(), "", c.attribute, c.text);
        documents.write(file);
        Profile profile;
        EXPECT_EQ(attributeOf(documents.file(), "", c.attribute), c.written);
    }
}

// Values the player may have edited are brought back into the range the game can use.
TEST_F(SaveFileTest, OutOfRangeValuesAreBroughtIntoRange) {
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
        const int levels[] = {profile.savedHealthLevel_, profile.savedStaminaLevel_,
                              profile.savedPowerLevel_[4], profile.healthLevel_};
        for (int level : levels) {
            EXPECT_GE(level, 0);
            EXPECT_LE(level, 3);
        }
        EXPECT_TRUE(profile.heroSkinType_ == 0 || profile.heroSkinType_ == 1);
        EXPECT_GE(profile.challengeSlots_, 0);
    }
}

TEST_F(SaveFileTest, AChallengeCountAboveTheProfilesRoomReadsOnlyItsEntries) {
    const std::string file = withValue(firstStartFile(), "", "challenge_data_number", "150");
    std::string more;
    for (int n = 100; n < 150; ++n)
        more += "<challenge_" + std::to_string(n) + " highscore=\"3.0\" rank=\"1\" locked_=\"0\"/>";
    documents.write(replaced(file, "</Tavorin>", more + "</Tavorin>"));

    Profile profile;
    EXPECT_EQ(profile.challengeSlots_, 100);
    EXPECT_TRUE(profile.challengeResults_[99].locked);
    const std::string written = documents.file();
    EXPECT_EQ(attributeOf(written, "", "challenge_data_number"), "100");
    EXPECT_EQ(attributeOf(written, "challenge_149", "highscore"), "3.0");
}

TEST_F(SaveFileTest, AVersionOneFileResetsTheLaterChallengesOnce) {
    std::string file = withValue(firstStartFile(), "", "ver", "1.000000");
    for (const std::string n : {"24", "25", "60"}) {
        file = withValue(file, "challenge_" + n, "highscore", "8.000000");
        file = withValue(file, "challenge_" + n, "rank", "2");
        file = withValue(file, "challenge_" + n, "locked_", "0");
    }
    documents.write(file);
    {
        Profile profile;
        EXPECT_FLOAT_EQ(profile.version_, 1.1f);
        EXPECT_FLOAT_EQ(profile.challengeResults_[24].highscore, 8.0f);
        EXPECT_FALSE(profile.challengeResults_[24].locked);
        for (int n : {25, 60}) {
            EXPECT_EQ(profile.challengeResults_[n].highscore, -1.0f);
            EXPECT_EQ(profile.challengeResults_[n].rank, -1);
            EXPECT_TRUE(profile.challengeResults_[n].locked);
        }
    }
    const std::string written = documents.file();
    EXPECT_EQ(attributeOf(written, "", "ver"), "1.100000");
    EXPECT_EQ(attributeOf(written, "challenge_60", "locked_"), "1");
    EXPECT_EQ(attributeOf(written, "challenge_24", "highscore"), "8.000000");

    // A result made since survives the next start.
    documents.write(withValue(withValue(written, "challenge_60", "highscore", "5.000000"),
                              "challenge_60", "rank", "1"));
    Profile later;
    EXPECT_FLOAT_EQ(later.challengeResults_[60].highscore, 5.0f);
    EXPECT_EQ(later.challengeResults_[60].rank, 1);
}

TEST_F(SaveFileTest, CheckpointsKeepTheirFractionAndOldIntegersStillRead) {
    {
        Profile profile;
        profile.playerCheckpointStoryHealth_ = 1.75f;
        profile.playerCheckpointStoryPowerLevel_ = 0.5f;
        profile.save();
    }
    EXPECT_EQ(attributeOf(documents.file(), "", "playerCheckpointStoryHealth_"), "1.750000");
    {
        Profile profile;
        EXPECT_EQ(profile.playerCheckpointStoryHealth_, 1.75f);
        EXPECT_EQ(profile.playerCheckpointStoryPowerLevel_, 0.5f);
    }
    documents.write(withValue(firstStartFile(), "", "playerCheckpointStoryHealth_", "2"));
    Profile old;
    EXPECT_EQ(old.playerCheckpointStoryHealth_, 2.0f);
}

TEST_F(SaveFileTest, ADamagedFileIsKeptAsideAndReplacedByTheDefaults) {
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
        std::remove(documents.path("tavorin.xml.bad.2").c_str());
        // An earlier damaged file stays as it is; this one takes the next name.
        documents.write("an older damaged file", "tavorin.xml.bad");
        documents.write(bytes);
        test::LogCapture log;
        { Profile profile; }
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
        EXPECT_EQ(log.text().rfind("[WARNING]", 0), 0u) << log.text();
        EXPECT_NE(log.text().find("tavorin.xml.bad.2"), std::string::npos) << log.text();
        EXPECT_EQ(documents.file("tavorin.xml.bad"), "an older damaged file");
        EXPECT_EQ(documents.file("tavorin.xml.bad.2"), bytes);
        EXPECT_EQ(documents.file(), firstStartFile());
    }
}

// Parts the reader keeps but the writer cannot give back in a form it reads (an unquoted value
// of broken UTF-8 is written quoted, and the parser then steps over the closing quote) would
// have the next start move the whole file aside. The file is saved with the profile's values
// only, and the next start reads it.
TEST_F(SaveFileTest, PartsThatWouldNotReadBackAreLeftOutAndTheProgressIsKept) {
    const std::string brokenUtf8 = "\xe7\xce\xbd\xdf";
    const std::string progress = withValue(firstStartFile(), "", "player_xp", "1200");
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
            EXPECT_EQ(profile.savedXp_, 1200);
            EXPECT_NE(log.text().find("would not read back"), std::string::npos) << log.text();
        }
        EXPECT_EQ(documents.file(), withValue(firstStartFile(), "", "player_xp", "1200"));
        test::LogCapture log;
        Profile again;
        EXPECT_EQ(again.savedXp_, 1200);
        EXPECT_TRUE(log.lines().empty()) << log.text();
        EXPECT_FALSE(std::filesystem::exists(documents.path("tavorin.xml.bad")));
    }
}

// The damaged file is moved, not copied: all of it is kept however large, and every damaged
// file of a run of bad starts has its own name.
TEST_F(SaveFileTest, DamagedFilesAreMovedWholeAndNoneReplacesAnother) {
    std::string large(3 << 20, 'x');
    large[large.size() - 1] = 'y';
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
    std::filesystem::create_directory(documents.path());
    documents.write("kept", "tavorin.xml/inside.txt");
    test::LogCapture log;
    {
        Profile profile;
        profile.savedXp_ = 40;
        profile.save();
    }
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 1u) << log.text();
    EXPECT_EQ(lines[0].rfind("[WARNING]", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("cannot be read (Is a directory)"), std::string::npos) << lines[0];
    EXPECT_EQ(documents.file("tavorin.xml.bad/inside.txt"), "kept");
    EXPECT_EQ(attributeOf(documents.file(), "", "player_xp"), "40");
}

// A folder the game may not write to: the save and the move aside fail with the reason said,
// and the damaged file stays as it was.
TEST_F(SaveFileTest, AReadOnlyFolderSaysWhySavingFails) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    const std::string folder = std::filesystem::path(documents.path()).parent_path();
    {
        ::chmod(folder.c_str(), 0555);
        test::LogCapture log;
        { Profile profile; }
        MainThreadQueue::instance().drain();
        ::chmod(folder.c_str(), 0755);
        EXPECT_TRUE(
            log.has("ERROR", "Could not save file: " + documents.path() + " (Permission denied)"))
            << log.text();
    }
    documents.write("damaged");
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
        EXPECT_EQ(log.messages(), std::vector<std::string>({c.line}));
    }
    documents.write(replaced(firstStartFile(), " heroSkinType_=\"0\"", ""));
    test::LogCapture log;
    { Profile profile; }
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

TEST_F(SaveFileTest, SavingRewritesTheWholeFileFromMemoryWithTheSavedBlockOnly) {
    Profile profile;
    profile.savedXp_ = 120;
    profile.xp_ = 999;  // not committed
    profile.powerLevel_[2] = 3;
    profile.savedPowerLevel_[2] = 1;
    profile.towerHighscore_ = 7.5f;
    profile.heroSkinType_ = 1;
    profile.challengeResults_[3] = {4.0f, 1, false};  // no challenge table: not written

    // Whatever happened to the file since the start does not matter.
    documents.write("<Tavorin player_xp=\"");
    profile.save();
    const std::string written = documents.file();
    EXPECT_EQ(attributeOf(written, "", "player_xp"), "120");
    EXPECT_EQ(attributeOf(written, "player_power_2", "level"), "1");
    EXPECT_EQ(attributeOf(written, "", "tower_data_highscore"), "7.500000");
    EXPECT_EQ(attributeOf(written, "", "heroSkinType_"), "1");
    EXPECT_EQ(attributeOf(written, "challenge_3", "locked_"), "1");
    std::remove(documents.path().c_str());
    profile.save();
    EXPECT_EQ(documents.file(), written);
}

// The game mode is not part of the save file: whatever mode is running, the bytes written are
// those kept in testdata, which were taken from the writer before the modes became named.
TEST_F(SaveFileTest, TheWrittenFileIsTheSameInEveryGameMode) {
    const std::string golden = test::TempDir::read(std::string(VOSK_GAME_APP_SOURCE_DIR) +
                                                   "/testdata/tavorin_any_mode.xml");
    ASSERT_FALSE(golden.empty());
    for (int mode = -1; mode <= 10; ++mode) {
        SCOPED_TRACE(mode);
        Profile profile;
        profile.savedXp_ = 120;
        profile.savedPowerLevel_[2] = 1;
        profile.savedPowerActive_[4] = true;
        profile.storyActiveLevel_ = 3;
        profile.hardcoreHighscore_ = 61.25f;
        profile.challengeIndex_ = 2;
        profile.gameMode_ = static_cast<GameMode>(mode);
        profile.save();
        EXPECT_EQ(documents.file(), golden);
        std::remove(documents.path().c_str());
    }
}

TEST_F(SaveFileTest, SavesFromTwoThreadsAlwaysLeaveAWellFormedFile) {
    Profile profile;
    std::atomic<int> running{2};
    auto saver = [&] {
        for (int i = 0; i < 200; ++i)
            profile.save();
        --running;
    };
    std::thread first(saver), second(saver);
    int reads = 0;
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
    EXPECT_EQ(documents.file(), firstStartFile());
}

// Saves with the game's challenge table: its best results reach the file, and the report hook
// runs after each save.
class SaveWithGameTest : public test::GameAppTest {};

TEST_F(SaveWithGameTest, ChallengeRecordsAreCopiedInAndReportsFollowEachSave) {
    DocumentsFolder documents;
    documents.write(withValue(withValue(firstStartFile(), "challenge_5", "highscore", "9.000000"),
                              "challenge_5", "rank", "2"));
    Profile profile;
    app->challengeCount_ = 3;
    app->challenges_[1].bestValue = 42;
    app->challenges_[1].bestRank = 2;
    app->challenges_[2].bestValue = -1;
    app->challenges_[2].bestRank = -1;
    profile.challengeResults_[5] = {1.0f, 0, false};  // past the table: the file keeps its own

    int reports = 0;
    profile.reportHook_ = [&](const std::vector<ProgressReport>&) { ++reports; };
    profile.save();
    EXPECT_EQ(reports, 1);
    EXPECT_FLOAT_EQ(profile.challengeResults_[1].highscore, 42.0f);
    EXPECT_EQ(profile.challengeResults_[1].rank, 2);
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

#include "platform/ios/user_defaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace vosk {
namespace {

TEST(UserDefaultsTest, ValuesSurviveARestartWhenSynchronized) {
    test::TempDir dir;
    const std::string path = dir / UserDefaults::kFileName;
    {
        UserDefaults defaults(path);
        EXPECT_EQ(defaults.string("lastNewsUrl"), "");
        defaults.setString("lastNewsUrl", "https://news.example/a?x=1&y=<2>\"");
        defaults.setString("lastOneTimeNewsUrl", "https://news.example/once");
        defaults.setString("gone", "soon");
        defaults.remove("gone");
        EXPECT_TRUE(defaults.synchronize());
        defaults.setString("unsaved", "lost");
    }
    UserDefaults again(path);
    EXPECT_EQ(again.string("lastNewsUrl"), "https://news.example/a?x=1&y=<2>\"");
    EXPECT_EQ(again.string("lastOneTimeNewsUrl"), "https://news.example/once");
    EXPECT_EQ(again.string("gone"), "");
    EXPECT_EQ(again.string("unsaved"), "");
    // Written whole through a temporary file: nothing else is left in the folder.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(UserDefaultsTest, ADamagedFileStartsEmptyAndIsReplaced) {
    const char* damaged[] = {"<defaults><value key=\"a\">x</val", "<other/>", "\x01\x02",
                             "<!DOCTYPE d [<!ENTITY e \"x\">]><defaults/>"};
    for (const char* text : damaged) {
        test::TempDir dir;
        const std::string path = dir.write(UserDefaults::kFileName, text);
        test::LogCapture log;
        UserDefaults defaults(path);
        EXPECT_EQ(log.count("WARNING", "unreadable"), 1) << text;
        EXPECT_EQ(defaults.string("a"), "") << text;
        defaults.setString("a", "b");
        EXPECT_TRUE(defaults.synchronize());
        EXPECT_EQ(UserDefaults(path).string("a"), "b") << text;
    }
}

TEST(UserDefaultsTest, AnUnwritableFolderIsReportedNotHidden) {
    UserDefaults defaults("/nonexistent-folder/for/defaults.xml");
    defaults.setString("a", "b");
    test::LogCapture log;
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_EQ(log.count("WARNING", "could not be written"), 1);
}

}  // namespace
}  // namespace vosk

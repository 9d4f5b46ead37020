/*
 * Exercises UserDefaults against real files in a temporary folder: synchronized values survive a
 * fresh read and unsynchronized ones do not, parse drops entries that are not UTF-8 yet keeps the
 * rest, a damaged file starts empty and is then rewritten, and a failed write is logged.
 */
#include "platform/ios/user_defaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace vosk {
namespace {

TEST(UserDefaultsTest, ValuesSurviveARestartWhenSynchronized) {
    test::TempDir dir;
    const std::string path = dir / UserDefaults::kFileName;
    {
        // The object's scope ends without a synchronize after its last change.
        UserDefaults defaults(path);
        EXPECT_EQ(defaults.string("lastNewsUrl"), "");
        // Markup characters in a value must read back unchanged.
        defaults.setString("lastNewsUrl", "https://news.example/a?x=1&y=<2>\"");
        defaults.setString("lastOneTimeNewsUrl", "https://news.example/once");
        defaults.setString("gone", "soon");
        defaults.remove("gone");
        EXPECT_TRUE(defaults.synchronize());
        // Set after the last synchronize, so it is absent from the file.
        defaults.setString("unsaved", "lost");
    }
    UserDefaults again(path);
    EXPECT_EQ(again.string("lastNewsUrl"), "https://news.example/a?x=1&y=<2>\"");
    EXPECT_EQ(again.string("lastOneTimeNewsUrl"), "https://news.example/once");
    EXPECT_EQ(again.string("gone"), "");
    EXPECT_EQ(again.string("unsaved"), "");
    // Written whole through a temporary file: nothing else is left in the folder.
    int files = 0;
    // Only the defaults file is expected; a temporary left behind would make the count 2.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// A document without a proper declaration may carry bytes that are not UTF-8; the file is
// written as UTF-8, so such an entry is left out (with a WARNING) and what was read can always be
// written and read again.
TEST(UserDefaultsTest, EntriesThatAreNotUtf8AreLeftOutSoTheFileReadsBack) {
    test::LogCapture log;
    // The declaration is broken, and two entries carry bytes that wellFormedUtf8 refuses; only the
    // first entry is expected to survive.
    const std::string text =
        "<?xon=\"1.0 ?>\n<defaults>\n    <value key=\"lastNewsUrl\">https://news.example2</value>\n"
        "    <value key=\"lastOneTimeNewsUrl\xd6\"></value>\n    <value "
        "key=\"k\">\xc3\xa9\xed\xa0\x80"
        "</value>\n</defaults>\n";
    std::map<std::string, std::string> values;
    ASSERT_TRUE(UserDefaults::parse(text, values));
    EXPECT_EQ(values,
              (std::map<std::string, std::string>{{"lastNewsUrl", "https://news.example2"}}));
    EXPECT_EQ(log.count("WARNING", "User defaults: an entry that is not UTF-8 is left out"), 2);
    std::map<std::string, std::string> again;
    // What was kept is expected to format and parse back to the same map.
    ASSERT_TRUE(UserDefaults::parse(UserDefaults::format(values), again));
    EXPECT_EQ(again, values);
}

TEST(UserDefaultsTest, ADamagedFileStartsEmptyAndIsReplaced) {
    const char* damaged[] = {"<defaults><value key=\"a\">x</val", "<other/>", "\x01\x02",
                             "<!DOCTYPE d [<!ENTITY e \"x\">]><defaults/>"};
    for (const char* text : damaged) {
        test::TempDir dir;
        // Each damaged text gets its own folder and file.
        const std::string path = dir.write(UserDefaults::kFileName, text);
        test::LogCapture log;
        UserDefaults defaults(path);
        EXPECT_EQ(log.count("WARNING", "unreadable"), 1) << text;
        EXPECT_EQ(defaults.string("a"), "") << text;
        defaults.setString("a", "b");
        EXPECT_TRUE(defaults.synchronize());
        // A fresh read is expected to find the rewritten file.
        EXPECT_EQ(UserDefaults(path).string("a"), "b") << text;
    }
}

TEST(UserDefaultsTest, AnUnwritableFolderIsReportedNotHidden) {
    UserDefaults defaults("/nonexistent-folder/for/defaults.xml");
    defaults.setString("a", "b");
    // Capture starts after construction, so only the write's warning is counted.
    test::LogCapture log;
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_EQ(log.count("WARNING", "could not be written"), 1);
}

}  // namespace
}  // namespace vosk

/*
 * Checks the line LogMessage writes: level name, ctime-style date and message joined by " -- "
 * separators, control characters escaped so that a message cannot produce a second line, and whole
 * lines when several threads write at once. Tests that write read their lines and messages from a
 * test::LogCapture made before the writes, while tests of the layout alone call the static format,
 * which writes nothing.
 */
#include "engine/core/log_message.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>
#include <vector>

#include "tests/support/log_capture.h"

namespace vosk {
namespace {

// Group 1 is the level name and group 2 the message. Between them stands the 24-character ctime
// date: weekday, month, space-padded day, time and year.
const std::regex kLine(
    R"(\[(ERROR|WARNING|INFO|DEBUG)\] -- [A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9]\d \d\d:\d\d:\d\d \d{4} -- (.*))");

TEST(LogMessageTest, WritesOneFormattedLinePerMessage) {
    test::LogCapture capture;
    LogMessage(LOG_WARNING) << "Did not find resource '"
                            << "conf"
                            << "."
                            << "xml"
                            << "'";
    LogMessage(LOG_ERROR) << "count " << 42 << ' ' << 1.5;
    const std::string& text = capture.text();
    ASSERT_EQ(2u, capture.lines().size());
    std::smatch m;
    std::string first = capture.lines()[0];
    ASSERT_TRUE(std::regex_match(first, m, kLine)) << first;
    EXPECT_EQ("WARNING", m[1]);
    EXPECT_EQ("Did not find resource 'conf.xml'", m[2]);
    EXPECT_EQ("count 42 1.5", capture.messages()[1]);
    EXPECT_EQ('\n', text.back());
}

TEST(LogMessageTest, EmptyMessageStillHasSeparatorAndNewline) {
    // Time 0 and an empty message pin the length: 10 + 24 + 4 + 1 = 39 characters.
    const std::string line = LogMessage::format(LOG_INFO, 0, "");
    EXPECT_EQ(0u, line.find("[INFO] -- "));
    EXPECT_EQ(" -- \n", line.substr(line.size() - 5));
    // "[INFO] -- " + 24 characters of date + " -- " + "\n"
    EXPECT_EQ(10u + 24u + 4u + 1u, line.size());
}

TEST(LogMessageTest, SameSecondGivesSameTimeText) {
    // Level names of different lengths shift the date, so each substring starts after its own
    // prefix.
    const std::time_t t = 1700000000;
    const std::string a = LogMessage::format(LOG_ERROR, t, "a");
    const std::string b = LogMessage::format(LOG_DEBUG, t, "b");
    EXPECT_EQ(a.substr(std::string("[ERROR] -- ").size(), 24),
              b.substr(std::string("[DEBUG] -- ").size(), 24));
}

TEST(LogMessageTest, LinesFromSeveralThreadsDoNotMix) {
    test::LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) {
                // Each temporary writes its line when the statement ends, so the 4 threads write 4
                // × 50 = 200 lines in all.
                LogMessage(LOG_DEBUG) << "thread " << t << " line " << i;
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    const auto lines = capture.lines();
    ASSERT_EQ(200u, lines.size());
    for (const std::string& line : lines) {
        EXPECT_TRUE(std::regex_match(line, kLine)) << line;
    }
}

TEST(LogMessageTest, ControlCharactersCannotStartALineOfTheirOwn) {
    // The first case's newline would otherwise start a forged ERROR line. The second needs an
    // explicit length of 23 to keep its embedded NUL. The third shows that bytes of 0x80 and above
    // pass unchanged.
    const struct {
        std::string message;
        std::string written;
    } cases[] = {
        {"field 'a\n[ERROR] -- forged'", "field 'a\\n[ERROR] -- forged'"},
        {std::string("cr\r tab\t nul\0 esc\x1b del\x7f", 23),
         "cr\\r tab\\t nul\\x00 esc\\x1B del\\x7F"},
        {"caf\xC3\xA9 stays as it is", "caf\xC3\xA9 stays as it is"},
    };
    for (const auto& c : cases) {
        test::LogCapture capture;
        LogMessage(LOG_WARNING) << c.message;
        ASSERT_EQ(1u, capture.lines().size()) << capture.text();
        EXPECT_EQ(c.written, capture.messages()[0]);
    }
}

}  // namespace
}  // namespace vosk

#include "engine/core/log_message.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/log_capture.h"

namespace vosk {
namespace {

// Splits "[LEVEL] -- Www Mmm dd hh:mm:ss yyyy -- message" into level and message; false when
// the line has another shape. (Checked by hand: std::regex warns inside the library at -O1.)
bool splitLine(const std::string& line, std::string& level, std::string& message) {
    const size_t close = line.find("] -- ");
    if (line.empty() || line[0] != '[' || close == std::string::npos)
        return false;
    level = line.substr(1, close - 1);
    if (level != "ERROR" && level != "WARNING" && level != "INFO" && level != "DEBUG")
        return false;
    // A upper-case letter, a lower-case one, 9 a digit, # a digit or a space.
    const std::string shape = "Aaa Aaa #9 99:99:99 9999 -- ";
    const size_t date = close + 5;
    if (line.size() < date + shape.size())
        return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[date + i]);
        const bool fits = shape[i] == 'A'   ? std::isupper(c)
                          : shape[i] == 'a' ? std::islower(c)
                          : shape[i] == '9' ? std::isdigit(c)
                          : shape[i] == '#' ? (c == ' ' || std::isdigit(c))
                                            : c == static_cast<unsigned char>(shape[i]);
        if (!fits)
            return false;
    }
    message = line.substr(date + shape.size());
    return true;
}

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
    std::string level, message;
    const std::string first = capture.lines()[0];
    ASSERT_TRUE(splitLine(first, level, message)) << first;
    EXPECT_EQ("WARNING", level);
    EXPECT_EQ("Did not find resource 'conf.xml'", message);
    EXPECT_EQ("count 42 1.5", capture.messages()[1]);
    EXPECT_EQ('\n', text.back());
}

TEST(LogMessageTest, EmptyMessageStillHasSeparatorAndNewline) {
    const std::string line = LogMessage::format(LOG_INFO, 0, "");
    EXPECT_EQ(0u, line.find("[INFO] -- "));
    EXPECT_EQ(" -- \n", line.substr(line.size() - 5));
    // "[INFO] -- " + 24 characters of date + " -- " + "\n"
    EXPECT_EQ(10u + 24u + 4u + 1u, line.size());
}

TEST(LogMessageTest, SameSecondGivesSameTimeText) {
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
                LogMessage(LOG_DEBUG) << "thread " << t << " line " << i;
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    const auto lines = capture.lines();
    ASSERT_EQ(200u, lines.size());
    for (const std::string& line : lines) {
        std::string level, message;
        EXPECT_TRUE(splitLine(line, level, message)) << line;
        EXPECT_EQ(level, "DEBUG") << line;
    }
}

TEST(LogMessageTest, ControlCharactersCannotStartALineOfTheirOwn) {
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

/*
 * Tests the URL gate in IPhoneSystem. A table of addresses is checked against isOpenableUrl, and
 * openUrl is shown to log a refused address as one WARNING and nothing else. test::LogCapture
 * collects the log lines.
 */
#include "platform/ios/iphone_system.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"

namespace vosk {
namespace {

TEST(IPhoneSystemTest, OnlyHttpAndHttpsAddressesWithAHostOpen) {
    struct Case {
        const char* url;
        bool openable;
    };
    // The cases cover an upper-case scheme, missing hosts, other schemes, a leading dash, a
    // missing scheme, the empty string, and a space or newline inside.
    const Case cases[] = {
        {"http://example.com", true},
        {"https://example.com/news/news/click.php?id=1&x=2", true},
        {"HTTPS://Example.com/", true},
        {"http://", false},
        {"https:///path", false},
        {"ftp://example.com/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.com", false},
        {"-http://example.com", false},
        {"example.com", false},
        {"", false},
        {"http://example.com/a b", false},
        {"http://example.com/\n--help", false},
        {"http:/example.com", false},
        {"httpx://example.com", false},
    };
    // The url is streamed into each expectation, so a failure names its case.
    for (const Case& c : cases) {
        EXPECT_EQ(IPhoneSystem::isOpenableUrl(c.url), c.openable) << c.url;
    }
    // The two-argument string constructor keeps the embedded NUL, which the control-character scan
    // refuses. A C string would have ended there.
    EXPECT_FALSE(IPhoneSystem::isOpenableUrl(std::string("http://a\0b", 10)));
}

TEST(IPhoneSystemTest, RefusedAddressIsLoggedAndNotOpened) {
    IPhoneSystem system;
    test::LogCapture log;
    system.openUrl("file:///etc/passwd", false);
    // A single message shows that neither the "Could not open" line nor the "Opened" line followed
    // the refusal.
    EXPECT_EQ(log.messages(), std::vector<std::string>{"Refused to open URL 'file:///etc/passwd'"});
    EXPECT_TRUE(log.has("WARNING", "Refused to open URL 'file:///etc/passwd'"));
}

}  // namespace
}  // namespace vosk

#include "platform/ios/iphone_ftp.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/log_capture.h"

namespace vosk {
namespace {

TEST(FtpAddress, OnlyFtpAndFtpsWithAHostAndCredentialsInTheClearOnlyToThisMachine) {
    struct Case {
        const char* url;
        const char* user;
        bool allowed;
        bool secure;
        bool inTheClear;
    };
    const Case cases[] = {
        {"ftp://127.0.0.1:2121/save.dat", "dev", true, false, false},
        {"FTP://127.0.0.1/save.dat", "dev", true, false, false},
        {"ftp://127.200.3.4/save.dat", "dev", true, false, false},
        {"ftp://localhost/save.dat", "dev", true, false, false},
        {"ftp://LocalHost/save.dat", "dev", true, false, false},
        {"ftp://[::1]:2121/save.dat", "dev", true, false, false},
        {"ftp://[::ffff:127.0.0.1]/save.dat", "dev", true, false, false},
        // Names that only look local.
        {"ftp://127.0.0.1.files.example/save.dat", "dev", true, false, true},
        {"ftp://localhost.files.example/save.dat", "dev", true, false, true},
        {"ftp://files.example/save.dat", "dev", true, false, true},
        {"ftp://192.168.1.20/save.dat", "dev", true, false, true},
        {"ftp://dev:pw@files.example/save.dat", "", true, false, true},
        // No user: an anonymous login carries nothing of the player's.
        {"ftp://files.example/save.dat", "", true, false, false},
        {"ftps://files.example/save.dat", "dev", true, true, false},
        {"http://files.example/save.dat", "dev", false, false, false},
        {"https://files.example/save.dat", "", false, false, false},
        {"file:///etc/passwd", "", false, false, false},
        {"sftp://files.example/save.dat", "dev", false, false, false},
        {"127.0.0.1/save.dat", "", false, false, false},
        {"ftp://:21/save.dat", "", false, false, false},
        {"ftp://", "", false, false, false},
        {"", "", false, false, false},
    };
    for (const Case& c : cases) {
        const FtpAddress a = checkFtpAddress(c.url, c.user);
        EXPECT_EQ(a.allowed, c.allowed) << c.url;
        EXPECT_EQ(a.secure, c.secure) << c.url;
        EXPECT_EQ(a.credentialsInTheClear, c.inTheClear) << c.url << " user '" << c.user << "'";
    }
}

// A refused address fails at once, says why in one line and names neither user nor password,
// not even the ones written into the address.
TEST(FtpAddress, RefusedAddressesFailWithOneLineAndNoCredentials) {
    for (const char* url : {"http://agent-umber:pw-vermilion@127.0.0.1/x", "file:///etc/passwd"}) {
        test::LogCapture log;
        std::ostringstream out;
        std::istringstream in("bytes");
        IPhoneFtpGet get;
        IPhoneFtpPut put;
        EXPECT_FALSE(get.get(url, out, "agent-umber", "pw-vermilion")) << url;
        EXPECT_FALSE(put.put(url, in, "agent-umber", "pw-vermilion")) << url;
        EXPECT_EQ(log.count("WARNING", "FTP transfer refused"), 2) << log.text();
        EXPECT_EQ(log.text().find("agent-umber"), std::string::npos) << log.text();
        EXPECT_EQ(log.text().find("pw-vermilion"), std::string::npos) << log.text();
        EXPECT_EQ(out.str(), "");
    }
}

// Credentials over plain ftp to a host that is not named as this machine get one WARNING that
// names the host only. 0.0.0.0 counts as such a host, yet a connection to it stays on this
// machine, where nothing listens on port 1.
TEST(FtpAddress, CredentialsInTheClearGetOneWarningNamingTheHostOnly) {
    struct Case {
        const char* url;
        const char* user;
        int warnings;
    };
    const Case cases[] = {
        {"ftp://0.0.0.0:1/save.dat", "agent-umber", 1},
        {"ftp://agent-umber:pw-vermilion@0.0.0.0:1/save.dat", "", 1},
        {"ftp://0.0.0.0:1/save.dat", "", 0},
        {"ftps://0.0.0.0:1/save.dat", "agent-umber", 0},
        {"ftp://127.0.0.1:1/save.dat", "agent-umber", 0},
    };
    for (const Case& c : cases) {
        test::LogCapture log;
        std::ostringstream out;
        EXPECT_FALSE(IPhoneFtpGet().get(c.url, out, c.user, "pw-vermilion")) << c.url;
        EXPECT_EQ(log.count("WARNING", "FTP"), c.warnings) << c.url << "\n" << log.text();
        if (c.warnings > 0) {
            EXPECT_TRUE(
                log.has("WARNING", "FTP credentials are sent unencrypted to 0.0.0.0; use ftps"))
                << log.text();
        }
        EXPECT_EQ(log.text().find("agent-umber"), std::string::npos) << log.text();
        EXPECT_EQ(log.text().find("pw-vermilion"), std::string::npos) << log.text();
    }
}

}  // namespace
}  // namespace vosk

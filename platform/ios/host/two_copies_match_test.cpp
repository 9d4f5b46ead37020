// Two running copies of the game's program meet over loopback: one hosts at launch or from the
// multiplayer menu, the other accepts the invite; the invited one asks, the host starts the
// level of the game it chose.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace vosk {
namespace {

// A loopback port nothing listens on just now.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

int count(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const std::string& line : lines)
        n += line.find(text) != std::string::npos;
    return n;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// One copy's command line with its own save folder and log.
std::string copyCommand(const test::TempDir& dir, const std::string& name,
                        const std::string& args) {
    return "LSAN_OPTIONS=suppressions=" + std::string(VOSK_HOST_SOURCE_DIR) +
           "/lsan_suppressions.txt XDG_DATA_HOME='" + dir.path() + "/" + name + "' '" +
           VOSK_GAME_PROGRAM + "' --headless --fps 60 " + args + " > '" + dir.path() + "/" + name +
           ".log' 2>&1; echo $? > '" + dir.path() + "/" + name + ".rc'";
}

constexpr const char* kMatchWait = "90";

// Runs copy A with its arguments until its log says cue (by default: it waits for a match), then
// copy B; both logs and exit codes land in dir. A copy under a sanitizer on a busy machine may
// take many seconds to start, so A is awaited for up to 90 s and each copy waits up to
// kMatchWait seconds for the other.
void runPair(const test::TempDir& dir, const std::string& first, const std::string& second,
             const std::string& cue = "Waiting for a match") {
    const std::string script =
        "(" + first + ") & for i in $(seq 1 1800); do grep -q '" + cue + "' '" + dir.path() +
        "/a.log' 2>/dev/null && break; sleep 0.05; done; (" + second + "); wait";
    std::ofstream(dir.path() + "/run.sh") << script << "\n";
    ASSERT_EQ(std::system(("sh '" + dir.path() + "/run.sh'").c_str()), 0);
}

// A hosts at launch; B either accepts its invite (B asks, A hosts) or hosts as well and joins
// the copy already waiting (B's player id hashes greater, so at 60 frames per second B hosts).
// Two copies under one player id hash alike: the one that listened, A, decides and hosts.
// A copy takes up a match once its opening views have loaded the game's data: about 400 frames,
// but a sanitized copy on a busy machine has taken more than 600, so each copy runs 2400 frames
// (40 s) past the other's start.
// Each case is a test of its own, so that ctest runs the pairs side by side.
struct HostCase {
    const char* flow;
    const char* secondArgs;  // besides the address
    const char* secondId;
    bool firstHosts;
};

// Printed by name: ctest's test names (and its record of their costs) stay the same run to run.
void PrintTo(const HostCase& c, std::ostream* out) {
    *out << c.flow;
}

class TwoCopiesHostTest : public ::testing::TestWithParam<HostCase> {};

TEST_P(TwoCopiesHostTest, OneCopyHostsAndEachStartsItsLevelOnce) {
    const HostCase& c = GetParam();
    test::TempDir dir;
    const int port = freePort();
    ASSERT_GT(port, 0);
    const std::string address = "127.0.0.1:" + std::to_string(port);
    const std::string first =
        copyCommand(dir, "a",
                    "--frames 2520 --match-timeout " + std::string(kMatchWait) +
                        " --host-match "
                        "--player-id G:1001 --player-alias Ann --match " +
                        address);
    const std::string second = copyCommand(
        dir, "b",
        "--frames 2400 --match-timeout " + std::string(kMatchWait) + " --player-id " + c.secondId +
            " --player-alias Bob "
            "--match " +
            address + " " + c.secondArgs +
            (std::string(c.secondArgs) == "--invite" ? " " + address : ""));
    runPair(dir, first, second);
    const std::vector<std::string> a = linesOf(dir.path() + "/a.log");
    const std::vector<std::string> b = linesOf(dir.path() + "/b.log");
    SCOPED_TRACE("first:\n" + readAll(dir.path() + "/a.log") + "\nsecond:\n" +
                 readAll(dir.path() + "/b.log"));
    EXPECT_EQ(readAll(dir.path() + "/a.rc"), "0\n");
    EXPECT_EQ(readAll(dir.path() + "/b.rc"), "0\n");
    EXPECT_EQ(count(b, "GameCenter : acceptedInvite"), c.secondArgs == std::string("--invite"));
    const int sameIds = std::string(c.secondId) == "G:1001";
    EXPECT_EQ(count(a, "ids hash alike"), sameIds);
    EXPECT_EQ(count(b, "ids hash alike"), sameIds);
    for (const auto* lines : {&a, &b}) {
        EXPECT_EQ(count(*lines, "matchmakerViewController didFindMatch"), 1);
        // The aliases and ids are personal: DEBUG lines only.
        for (const std::string& line : *lines) {
            const bool personal = line.find("Ann") != std::string::npos ||
                                  line.find("Bob") != std::string::npos ||
                                  line.find("G:1001") != std::string::npos ||
                                  line.find("G:2002") != std::string::npos;
            if (personal) {
                EXPECT_EQ(line.rfind("[DEBUG]", 0), 0u) << line;
            }
        }
    }
    // The host plays its level number, the guest the one it was sent; once each.
    const auto& host = c.firstHosts ? a : b;
    const auto& guest = c.firstHosts ? b : a;
    EXPECT_EQ(count(host, "Level 1000 starts as LevelMultiplayerServer"), 1);
    EXPECT_EQ(count(host, "Level 2000 starts"), 0);
    EXPECT_EQ(count(guest, "Level 2000 starts as LevelMultiplayerClient"), 1);
    EXPECT_EQ(count(guest, "Level 1000 starts"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    TwoCopiesMatchTest, TwoCopiesHostTest,
    ::testing::Values(HostCase{"invite", "--invite", "G:2002", true},
                      HostCase{"bothHost", "--host-match", "G:2002", false},
                      HostCase{"bothHostUnderOneId", "--host-match", "G:1001", true}),
    [](const ::testing::TestParamInfo<HostCase>& info) { return std::string(info.param.flow); });

// A's player walks the menus as a mouse would: MULTIPLAYER on the main menu, then a game; B
// accepts the invite. The buttons' centres on the normal display: MULTIPLAYER (330, 100);
// SURVIVAL (240, 94) and COMPETITIVE (240, 140) on the multiplayer menu; 150 SEC (240, 126) on
// the competitive menu.
struct MenuCase {
    const char* game;
    const char* taps;
    const char* hostLevel;
    const char* guestLevel;
};

void PrintTo(const MenuCase& c, std::ostream* out) {
    *out << c.game;
}

class TwoCopiesMenuTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(TwoCopiesMenuTest, AGameChosenInTheMenusStartsOnBothCopies) {
    const MenuCase& c = GetParam();
    test::TempDir dir;
    const int port = freePort();
    ASSERT_GT(port, 0);
    const std::string address = "127.0.0.1:" + std::to_string(port);
    runPair(dir,
            copyCommand(dir, "a",
                        "--frames 3100 --match-timeout " + std::string(kMatchWait) +
                            " --player-id G:1001 "
                            "--player-alias Ann --match " +
                            address + " " + c.taps),
            copyCommand(dir, "b",
                        "--frames 2400 --match-timeout " + std::string(kMatchWait) +
                            " --player-id G:2002 "
                            "--player-alias Bob --match " +
                            address + " --invite " + address));
    const std::vector<std::string> a = linesOf(dir.path() + "/a.log");
    const std::vector<std::string> b = linesOf(dir.path() + "/b.log");
    SCOPED_TRACE("first:\n" + readAll(dir.path() + "/a.log") + "\nsecond:\n" +
                 readAll(dir.path() + "/b.log"));
    EXPECT_EQ(readAll(dir.path() + "/a.rc"), "0\n");
    EXPECT_EQ(readAll(dir.path() + "/b.rc"), "0\n");
    EXPECT_EQ(count(b, "GameCenter : acceptedInvite"), 1);
    EXPECT_EQ(count(a, c.hostLevel), 1);
    EXPECT_EQ(count(b, c.guestLevel), 1);
}

INSTANTIATE_TEST_SUITE_P(
    TwoCopiesMatchTest, TwoCopiesMenuTest,
    ::testing::Values(MenuCase{"survival", "--tap 330,100@430 --tap 240,94@490",
                               "Level 1000 starts", "Level 2000 starts as LevelMultiplayerClient"},
                      MenuCase{"competitive150Seconds",
                               "--tap 330,100@430 --tap 240,140@490 --tap 240,126@550",
                               "Level 1101 starts", "Level 2101 starts as LevelMultiplayerClient"}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.game); });

// A's player hosts from the multiplayer menu, thinks better of it and leaves: BACK of the wait,
// BACK of the menu, then the main menu's SURVIVAL into a one-player tower run. Only then does B
// accept the invite to A's address: nothing listens there any more, so B's invite fails and A
// stays in its own game. The taps' centres on the normal display: the wait's BACK (240, 230),
// the multiplayer menu's BACK (240, 252), the main menu's SURVIVAL (150, 148), TOWER (240, 84)
// and the survival intro's proceed (330, 250).
TEST(TwoCopiesMatchTest, LeavingTheWaitKeepsALaterGuestFromPullingTheHostAway) {
    test::TempDir dir;
    const int port = freePort();
    ASSERT_GT(port, 0);
    const std::string address = "127.0.0.1:" + std::to_string(port);
    runPair(dir,
            copyCommand(dir, "a",
                        "--frames 2100 --match-timeout 0 --player-id G:1001 --player-alias Ann "
                        "--match " +
                            address +
                            " --tap 330,100@430 --tap 240,94@490 --tap 240,230@560 "
                            "--tap 240,252@620 --tap 150,148@680 --tap 240,84@740 "
                            "--tap 330,250@800"),
            copyCommand(dir, "b",
                        "--frames 900 --match-timeout " + std::string(kMatchWait) +
                            " --player-id G:2002 --player-alias Bob --match " + address +
                            " --invite " + address),
            "starts as");
    const std::vector<std::string> a = linesOf(dir.path() + "/a.log");
    const std::vector<std::string> b = linesOf(dir.path() + "/b.log");
    SCOPED_TRACE("first:\n" + readAll(dir.path() + "/a.log") + "\nsecond:\n" +
                 readAll(dir.path() + "/b.log"));
    EXPECT_EQ(readAll(dir.path() + "/a.rc"), "0\n");
    EXPECT_EQ(readAll(dir.path() + "/b.rc"), "0\n");
    EXPECT_EQ(count(a, "Waiting for a match"), 1);
    EXPECT_EQ(count(a, "matchmakerViewControllerWasCancelled"), 1);
    // B did try, while A still ran.
    EXPECT_EQ(count(b, "matchmakerViewController didFailWithError"), 1);
    for (const auto* lines : {&a, &b}) {
        EXPECT_EQ(count(*lines, "didFindMatch"), 0);
        EXPECT_EQ(count(*lines, "LevelMultiplayer"), 0);
    }
}

}  // namespace
}  // namespace vosk

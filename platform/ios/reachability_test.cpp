/*
 * Checks anyReachable over hand-built ifaddrs lists, with no call to getifaddrs, and that the
 * Online and Offline modes decide connectedToNetwork whatever the interfaces are.
 */
#include "platform/ios/reachability.h"

#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <vector>

namespace vosk {
namespace {

TEST(ReachabilityTest, OnlyARunningOutsideInterfaceWithAnAddressCounts) {
    // Only the family is set: anyReachable reads nothing else of an address.
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    sockaddr link{};
    link.sa_family = AF_PACKET;
    const unsigned live = IFF_UP | IFF_RUNNING;
    struct Case {
        unsigned flags;
        sockaddr* address;
        bool reachable;
    } cases[] = {
        {live, reinterpret_cast<sockaddr*>(&v4), true},
        {live, reinterpret_cast<sockaddr*>(&v6), true},
        {live | IFF_LOOPBACK, reinterpret_cast<sockaddr*>(&v4), false},
        {IFF_UP, reinterpret_cast<sockaddr*>(&v4), false},  // cable out
        {IFF_RUNNING, reinterpret_cast<sockaddr*>(&v4), false},
        {live, &link, false},
        {live, nullptr, false},
    };
    // Each case is tried alone and again behind a loopback entry, which must not change the
    // answer.
    for (const Case& c : cases) {
        // Zero-initialised, so ifa_next is null and the list holds one entry.
        ifaddrs one{};
        one.ifa_flags = c.flags;
        one.ifa_addr = c.address;
        EXPECT_EQ(Reachability::anyReachable(&one), c.reachable) << c.flags;
        // Behind a loopback interface in the list.
        ifaddrs loop{};
        loop.ifa_flags = live | IFF_LOOPBACK;
        loop.ifa_addr = reinterpret_cast<sockaddr*>(&v4);
        loop.ifa_next = &one;
        EXPECT_EQ(Reachability::anyReachable(&loop), c.reachable) << c.flags;
    }
    // An empty list counts as no network.
    EXPECT_FALSE(Reachability::anyReachable(nullptr));
}

TEST(ReachabilityTest, TheModeOverridesTheInterfaces) {
    // The mode is process-wide, so it is put back for the tests that follow.
    const NetworkMode saved = Reachability::mode();
    Reachability::setMode(NetworkMode::Online);
    EXPECT_TRUE(Reachability::connectedToNetwork());
    Reachability::setMode(NetworkMode::Offline);
    EXPECT_FALSE(Reachability::connectedToNetwork());
    Reachability::setMode(saved);
}

}  // namespace
}  // namespace vosk

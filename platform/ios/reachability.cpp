/*
 * Answers whether the network can be reached: a process-wide atomic mode either fixes the answer
 * or hands it to a scan of the interfaces from getifaddrs, which anyReachable judges and
 * interfaceReachable frees.
 */
#include "platform/ios/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <atomic>
#include <cstdio>

namespace vosk {

namespace {
// Starts at Detect until setMode changes it.
std::atomic<NetworkMode> gMode{NetworkMode::Detect};
}  // namespace

void Reachability::setMode(NetworkMode mode) {
    gMode = mode;
}

NetworkMode Reachability::mode() {
    return gMode;
}

bool Reachability::connectedToNetwork() {
    switch (gMode.load()) {
        case NetworkMode::Online:
            return true;
        case NetworkMode::Offline:
            return false;
        case NetworkMode::Detect:
            break;
    }
    return interfaceReachable();
}

bool Reachability::interfaceReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        std::puts("Error. Could not recover network reachability flags");
        return false;
    }
    const bool reachable = anyReachable(list);
    freeifaddrs(list);
    return reachable;
}

bool Reachability::anyReachable(const ifaddrs* list) {
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        const unsigned flags = i->ifa_flags;
        // Interfaces that are down, not running (up with no link) or loopback never count.
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK))
            continue;
        // getifaddrs may list an interface that has no address.
        if (!i->ifa_addr)
            continue;
        const int family = i->ifa_addr->sa_family;
        // Other families, such as link-layer entries, are passed over; the first IPv4 or IPv6
        // match ends the walk.
        if (family == AF_INET || family == AF_INET6)
            return true;
    }
    return false;
}

}  // namespace vosk

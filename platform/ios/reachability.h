#pragma once

struct ifaddrs;

namespace vosk {

// Whether the network can be reached: asked, or set from the command line.
enum class NetworkMode { Detect, Online, Offline };

// The network test. Detect looks at the machine's interfaces; Online and Offline override it
// (tests and scripted runs stay offline, so nothing they do reaches the network). May be asked
// from any thread.
class Reachability {
  public:
    static void setMode(NetworkMode mode);
    static NetworkMode mode();
    // The mode's answer; Detect asks interfaceReachable().
    static bool connectedToNetwork();
    // True when some interface is up, running, not the loopback and has an IPv4 or IPv6
    // address. Interfaces that cannot be listed count as no network (one line to stdout).
    static bool interfaceReachable();
    // The same decision over a list as getifaddrs gives it.
    static bool anyReachable(const ifaddrs* list);
};

}  // namespace vosk

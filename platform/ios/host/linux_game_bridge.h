#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vosk {

// What the Linux stand-ins of the phone's services have been asked for. The desktop has no
// social-gaming service: its start is noted and does nothing else.
struct BridgeCalls {
    int socialStarts = 0;
    // The names of the last start; the product key and secret are not kept.
    std::string displayName;
    std::string shortName;
};

// A copy of the calls so far; safe from any thread.
BridgeCalls bridgeCalls();

// Where the game's bridge calls land on the main thread: the application delegate's side of
// the game centre and its matches.
class BridgeTarget {
  public:
    virtual ~BridgeTarget() = default;
    virtual void sendMultiplayerData(const std::vector<uint8_t>& bytes, bool unreliable) = 0;
    virtual void hostMatch() = 0;
    virtual void getMultiplayerPlayers() = 0;
};

// Sets the target (null: the calls are dropped when they reach the main thread). Main thread
// only: the queued calls read it there.
void setBridgeTarget(BridgeTarget* target);

}  // namespace vosk

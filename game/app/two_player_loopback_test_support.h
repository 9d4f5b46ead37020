#pragma once

// Two ends of a two-player match joined in one process: what one end sends waits in the other's
// inbox until that device takes it between two of its frames. Reliable messages always arrive;
// unreliable ones are lost while the sender's drop switch is on or its drop rule says so.

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace vosk::test {

using Bytes = std::vector<uint8_t>;

class LoopbackEnd {
  public:
    virtual ~LoopbackEnd() = default;

    // Notes the message and hands it to the peer's inbox, when there is a peer.
    void send(const uint8_t* bytes, int length, bool unreliable) {
        sent.emplace_back(bytes, bytes + length);
        unreliableSent.push_back(unreliable);
        if (!peer)
            return;
        if (unreliable && (dropUnreliable || (dropRule && dropRule()))) {
            ++droppedCount;
            return;
        }
        peer->inbox.emplace_back(bytes, bytes + length);
    }
    // Every message waiting, in arrival order, to receive(bytes, length).
    void deliverTo(const std::function<void(const uint8_t*, int)>& receive) {
        while (!inbox.empty()) {
            const Bytes message = inbox.front();
            inbox.pop_front();
            receive(message.data(), static_cast<int>(message.size()));
        }
    }

    std::vector<Bytes> sent;
    std::vector<bool> unreliableSent;
    std::deque<Bytes> inbox;
    LoopbackEnd* peer = nullptr;
    bool dropUnreliable = false;
    // Asked for each unreliable message sent: true loses it.
    std::function<bool()> dropRule;
    int droppedCount = 0;
};

inline void join(LoopbackEnd& a, LoopbackEnd& b) {
    a.peer = &b;
    b.peer = &a;
}

}  // namespace vosk::test

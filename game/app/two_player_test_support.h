#pragma once

// One device of a two-player match for tests: its own two-player state and link, profile and
// arena tables, and a game that records what the link sends and posts.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "game/app/game_app.h"
#include "game/app/profile.h"
#include "game/app/two_player_link.h"

namespace vosk::test {

using Bytes = std::vector<uint8_t>;

// One device of a match: its two-player state, a profile and arena tables of its own, and a
// game that records what is sent and posted. Sent messages also go to the peer's inbox, when
// there is a peer: reliable ones always, unreliable ones unless the drop switch is on.
class Device : public TwoPlayerLink::Game {
  public:
    Device() : tables(GameApp::kModeSlots) {}

    Profile& profile() override { return profile_; }
    ArenaTable* arenaTables() override { return tables.data(); }
    void sendMultiplayerData(const uint8_t* bytes, int length, bool unreliable) override {
        sent.emplace_back(bytes, bytes + length);
        unreliableSent.push_back(unreliable);
        if (peer && !(unreliable && dropUnreliable))
            peer->inbox.emplace_back(bytes, bytes + length);
    }
    void postStartLevel(int level) override {
        posts.push_back("startLevel " + std::to_string(level));
    }
    void postEndMultiplayerSession() override { posts.push_back("endSession"); }
    void postCoopResult() override { posts.push_back("coopResult"); }
    void postTwoPlayerLevelResult() override { posts.push_back("twoPlayerLevelResult"); }
    void postCompetitiveResult() override { posts.push_back("competitiveResult"); }

    // Between two frames: every message that arrived, in order.
    void deliver() {
        while (!inbox.empty()) {
            const Bytes message = inbox.front();
            inbox.pop_front();
            link.receiveMessage(message.data(), static_cast<int>(message.size()));
        }
    }
    void receive(const Bytes& message) {
        link.receiveMessage(message.data(), static_cast<int>(message.size()));
    }
    // Plays the given role without the start's messages.
    void setRole(TwoPlayerRole role) {
        state.role_ = role;
        state.host_ = role == TwoPlayerRole::Host;
    }

    std::vector<ArenaTable> tables;
    TwoPlayerState state;
    TwoPlayerLink link{state, *this};
    std::vector<Bytes> sent;
    std::vector<bool> unreliableSent;
    std::vector<std::string> posts;
    Device* peer = nullptr;
    bool dropUnreliable = false;
    std::deque<Bytes> inbox;

  private:
    Profile profile_;
};

}  // namespace vosk::test

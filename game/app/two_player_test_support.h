#pragma once

// One device of a two-player match for tests: its own two-player state and link, profile and
// arena tables, and a game that records what the link sends and posts.

#include <cstdint>
#include <string>
#include <vector>

#include "game/app/game_app.h"
#include "game/app/game_random.h"
#include "game/app/profile.h"
#include "game/app/two_player_link.h"
#include "game/app/two_player_loopback_test_support.h"

namespace vosk::test {

// One device of a match: its two-player state, a profile and arena tables of its own, and a
// game that records what is sent and posted. Joined to a peer, its messages wait in the peer's
// inbox.
class Device : public TwoPlayerLink::Game, public LoopbackEnd {
  public:
    Device() : tables(GameTables::kModeSlots) {}

    Profile& profile() override { return profile_; }
    ArenaTable* arenaTables() override { return tables.data(); }
    GameRandom& random() override { return processRandom(); }
    void sendMultiplayerData(const uint8_t* bytes, int length, bool unreliable) override {
        send(bytes, length, unreliable);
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
        deliverTo([this](const uint8_t* bytes, int length) { link.receiveMessage(bytes, length); });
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
    std::vector<std::string> posts;

  private:
    Profile profile_;
};

}  // namespace vosk::test

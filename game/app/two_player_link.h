#pragma once

#include <cstdint>
#include <string>

#include "game/app/two_player_messages.h"
#include "game/app/two_player_state.h"

namespace vosk {

struct ArenaTable;
class GameRandom;
class Profile;

// One device's end of a two-player match: starts the match, reads every message the other
// device sends into the two-player state, and builds and sends this device's messages. The
// game application owns one; tests join two through a fake transport.
//
// A received message is outside input: it is read over exactly its length, its values are
// checked, and a message that does not fit its role or the state of the match, runs past its
// end or carries a value this game cannot have is dropped whole, with one WARNING per kind of
// fault and match. Only a message taken resets the silence timer.
class TwoPlayerLink {
  public:
    // What the link needs of the game around it.
    class Game {
      public:
        virtual ~Game() = default;
        virtual Profile& profile() = 0;
        // The arena tables of the ten mode slots.
        virtual ArenaTable* arenaTables() = 0;
        // The host draws the match's place from it.
        virtual GameRandom& random() = 0;
        // Hands a message to the other device, unreliably or reliably.
        virtual void sendMultiplayerData(const uint8_t* bytes, int length, bool unreliable) = 0;
        // Screen changes for a later frame; one refused because another is pending is lost.
        virtual void postStartLevel(int level) = 0;
        virtual void postEndMultiplayerSession() = 0;
        virtual void postCoopResult() = 0;
        virtual void postTwoPlayerLevelResult() = 0;
        virtual void postCompetitiveResult() = 0;
    };

    TwoPlayerLink(TwoPlayerState& state, Game& game) : state_(state), game_(game) {}

    TwoPlayerLink(const TwoPlayerLink&) = delete;
    TwoPlayerLink& operator=(const TwoPlayerLink&) = delete;

    // The match is ready: the guest says so with message 90, the host picks the place and
    // starts the level on both devices with message 20.
    void startMultiplayer(bool host);
    // One message from the other device; run between frames, never during one.
    void receiveMessage(const uint8_t* bytes, int length);
    // The host's records and the partner's stroke of this frame as message 30, when there is
    // something to send and it fits.
    void sendWorldState();
    // A co-op revive: the host asks itself, the guest asks the host.
    void requestRevive();
    // Leaving the match during a level tells the other device, once.
    void leaveMultiplayer();
    // The level's end: tells the other device and opens the result, once per level.
    void endMultiplayerLevel();
    // The match is over (the other device left or went silent): only a new match's first
    // message, 20 or 90, is taken.
    void endMatch();

    // Whether a device in this role takes a message of this type. A device without a match
    // takes 90 (and hosts) and 20 (and plays the guest).
    static bool accepts(TwoPlayerRole role, int type);
    // The map group the host picks for the level, drawn from random; updates the profile's last
    // pick.
    static int pickMapGroup(Profile& profile, const ArenaTable& story, GameRandom& random);

  private:
    enum Warning : unsigned {
        kWarnedSize = 1u << 0,
        kWarnedRole = 1u << 1,
        kWarnedShort = 1u << 2,
        kWarnedValue = 1u << 3,
        kWarnedIdle = 1u << 4,
        kWarnedBusy = 1u << 5,
    };

    void startAsHost();
    void resetForStart();
    // Why a message of this type does not fit the match as it stands; null when it fits.
    const char* misfit(int type) const;
    // Reads the message's fields into the received ones, changing nothing else.
    MessageFault read(int type, MessageReader& in);
    // Acts on a message read whole.
    void take(int type);
    void takeStartLevel();
    void takeWorldState();
    void takeLevelOver(int type);
    void send(const MessageWriter& message, bool unreliable);
    void sendByte(int type);
    // Logs a dropped message, once per kind of fault and match.
    void dropped(int type, Warning kind, const std::string& why);
    bool dropped(int type, MessageFault fault);

    TwoPlayerState& state_;
    Game& game_;
    unsigned warned_ = 0;
    // The last message read, checked whole before anything of it is kept.
    WorldStateFields received_;
    StartLevelFields receivedStart_;
    RemoteInput receivedInput_ = {};
};

}  // namespace vosk

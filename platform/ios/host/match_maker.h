#pragma once

#include <boost/asio/io_context.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ios/host/match_link.h"

namespace vosk {

class App;

struct MatchPlayer {
    std::string playerId;
    std::string alias;
};

// FNV-1a, 64 bits, of a player id: the same on every build and machine, so two copies agree on
// which of them decides the start.
uint64_t playerIdHash(std::string_view playerId);

// The two-player side of the game-centre stand-in: matchmaking (hosting, or an accepted
// invite), the held match, the start decision, and the game's messages and the players' names
// in both directions. The matchmaker "view" is the wait for a peer: it opens on hostMatch or
// acceptInvite and closes when a match is found, the wait fails or it is cancelled; the view
// hook runs at each of those (the owner re-applies the interface orientation there).
// Runs on the main thread; calls into the App happen from poll().
class MatchMaker {
  public:
    // How the current matchmaking began.
    enum Type { HOSTED = 0, INVITED = 1 };
    // Where the matchmaker's view stands: closed without a match, waiting, or closed on one.
    enum ViewState { VIEW_ENDED = 0, VIEW_WAITING = 1, VIEW_MATCHED = 2 };

    // matchAddress is "host:port" (kDefaultMatchAddress when empty).
    MatchMaker(boost::asio::io_context& io, std::string matchAddress);

    MatchMaker(const MatchMaker&) = delete;
    MatchMaker& operator=(const MatchMaker&) = delete;

    // The App told of matches and messages; may be null (then nothing reaches a game).
    void setApp(App* app) { app_ = app; }
    void setLocalPlayer(const MatchPlayer& player) { local_ = player; }
    const MatchPlayer& localPlayer() const { return local_; }
    void setViewHook(std::function<void()> hook) { viewHook_ = std::move(hook); }
    // Zero for no limit.
    void setWaitTimeout(std::chrono::milliseconds timeout) { link_.setWaitTimeout(timeout); }

    // Opens matchmaking as host; a wait already running is replaced.
    void hostMatch();
    // Opens matchmaking for the invite of the copy listening at address.
    void acceptInvite(const std::string& address);
    // The player closed the matchmaker (Escape) or the wait timed out: logged, the game not told.
    void cancel();

    bool hasMatch() const { return link_.matched(); }
    bool waiting() const { return link_.waiting(); }
    int multiplayerType() const { return multiplayerType_; }
    ViewState viewState() const { return viewState_; }
    const std::string& matchAddress() const { return matchAddress_; }
    // The address the wait listens on ("" when not listening).
    std::string listenAddress() const { return link_.listenAddress(); }

    // One message of the game to the other device; the bytes are copied at once. Nothing
    // without a match.
    void sendMultiplayerData(const uint8_t* bytes, int length, bool unreliable);
    // Hands the two aliases to App::setPlayerNames at the next poll; nothing without a match.
    void getMultiplayerPlayers();

    // Runs what the sockets have ready (non-blocking); the host's main loop calls it each pass.
    void poll() { link_.poll(); }
    // Tests: outgoing unreliable messages are dropped while set.
    void setDropUnreliable(bool drop) { link_.setDropUnreliable(drop); }
    MatchLink& link() { return link_; }

  private:
    MatchHello localHello() const;
    // The matchmaker's view opened or closed, and now stands at state.
    void viewOpenedOrClosed(ViewState state);
    void matchFound(const MatchHello& peer);
    void connected(const MatchHello& peer);
    void received(const uint8_t* bytes, size_t size);
    void waitEnded(MatchLink::WaitEnd why);

    boost::asio::io_context& io_;
    std::string matchAddress_;
    MatchLink link_;
    App* app_ = nullptr;
    MatchPlayer local_;
    std::function<void()> viewHook_;
    int multiplayerType_ = HOSTED;
    ViewState viewState_ = VIEW_ENDED;
    // Names handed out later see it expired once this matchmaker is gone.
    std::shared_ptr<int> life_;
};

}  // namespace vosk

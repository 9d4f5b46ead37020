/*
 * Runs one two-player match over a MatchLink whose handlers are set once in the constructor.
 * hostMatch or acceptInvite opens a wait with a hello built from the local player. On a match,
 * matchFound moves the view state and may ask the App to start as guest, then connected uses the
 * hashed player ids to pick which copy starts the game. Every view change runs the view hook, and
 * game bytes pass through sendMultiplayerData and received.
 */
#include "platform/ios/host/match_maker.h"

#include <boost/asio/post.hpp>
#include <utility>

#include "engine/app/app.h"
#include "engine/core/log_message.h"

namespace vosk {

namespace {

// What a hello can carry: at most kMaxHelloField printable bytes, others shown as '?'.
std::string helloField(const std::string& text, const char* fallback) {
    // Cuts the text to kMaxHelloField bytes, then replaces each byte outside printable ASCII; with
    // a signed char, bytes of 0x80 and up are negative and caught by the first test. Example:
    // "a\tb" gives "a?b", and an empty text gives fallback.
    std::string out = text.substr(0, kMaxHelloField);
    for (char& c : out) {
        if (c < 0x20 || c > 0x7e)
            c = '?';
    }
    return out.empty() ? fallback : out;
}

}  // namespace

uint64_t playerIdHash(std::string_view playerId) {
    // XOR in each byte, then multiply; unsigned overflow wraps modulo 2^64, so every platform gets
    // the same result. An empty id returns the start value unchanged.
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : playerId) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

MatchMaker::MatchMaker(boost::asio::io_context& io, std::string matchAddress)
    : io_(io),
      matchAddress_(matchAddress.empty() ? kDefaultMatchAddress : std::move(matchAddress)),
      link_(io),
      life_(std::make_shared<int>(0)) {
    MatchLink::Handlers handlers;
    // matchFound runs before connected, so "match found" is logged, and an invited copy has asked
    // to be guest, before the hashes are logged and the start is decided.
    handlers.matched = [this](const MatchHello& peer) {
        matchFound(peer);
        connected(peer);
    };
    handlers.message = [this](const uint8_t* bytes, size_t size) { received(bytes, size); };
    handlers.waitEnded = [this](MatchLink::WaitEnd why) { waitEnded(why); };
    handlers.closed = [this] {
        LogMessage(LOG_INFO) << "The two-player match ended";
        // A match that ends before its game began leaves nothing to wait for.
        if (viewState_ == VIEW_MATCHED)
            viewOpenedOrClosed(VIEW_ENDED);
    };
    link_.setHandlers(std::move(handlers));
}

MatchHello MatchMaker::localHello() const {
    MatchHello hello;
    hello.playerId = helloField(local_.playerId, "player");
    hello.alias = helloField(local_.alias, "PLAYER");
    hello.invited = multiplayerType_ == INVITED;
    return hello;
}

void MatchMaker::hostMatch() {
    // Set before localHello so the hello says not invited; the view opens only if the link
    // accepted the request.
    multiplayerType_ = HOSTED;
    if (link_.host(matchAddress_, localHello()))
        viewOpenedOrClosed(VIEW_WAITING);
}

void MatchMaker::acceptInvite(const std::string& address) {
    LogMessage(LOG_INFO) << "GameCenter : acceptedInvite";
    multiplayerType_ = INVITED;
    if (link_.join(address, localHello()))
        viewOpenedOrClosed(VIEW_WAITING);
}

void MatchMaker::cancel() {
    // With no wait running, nothing is logged and the hook does not run, so a second cancel
    // changes nothing.
    if (!link_.waiting())
        return;
    link_.cancel();
    LogMessage(LOG_INFO) << "matchmakerViewControllerWasCancelled";
    viewOpenedOrClosed(VIEW_ENDED);
}

void MatchMaker::viewOpenedOrClosed(ViewState state) {
    viewState_ = state;
    if (viewHook_)
        viewHook_();
}

void MatchMaker::waitEnded(MatchLink::WaitEnd why) {
    LogMessage(LOG_INFO) << (why == MatchLink::WaitEnd::TIMED_OUT
                                 ? "matchmakerViewControllerWasCancelled"
                                 : "matchmakerViewController didFailWithError");
    viewOpenedOrClosed(VIEW_ENDED);
}

void MatchMaker::matchFound(const MatchHello& peer) {
    LogMessage(LOG_INFO) << "matchmakerViewController didFindMatch";
    viewOpenedOrClosed(VIEW_MATCHED);
    // The invited copy asks to start as guest (false); a game already running is left alone.
    if (multiplayerType_ == INVITED && app_ && !app_->isMultiplayer())
        app_->startMultiplayer(false);
}

void MatchMaker::connected(const MatchHello& peer) {
    if (!app_)
        return;
    const uint64_t local = playerIdHash(localHello().playerId);
    const uint64_t opponent = playerIdHash(peer.playerId);
    LogMessage(LOG_INFO) << "_playerHash: " << local << " _opponentHash: " << opponent;
    // After an accepted invite the invited device has already asked the other to host; a
    // second start from here could make both devices host.
    if (multiplayerType_ == INVITED || peer.invited)
        return;
    // With equal hashes, only the copy whose link reports matchAccepted goes on. Otherwise only
    // the greater hash goes on, starting as host when its App runs at 60 fps or more. Example:
    // local 9 and opponent 5 starts, while local 5 returns.
    if (local == opponent) {
        // Two copies under one player id: without a rule both would wait for the other.
        LogMessage(LOG_INFO) << "Both players' ids hash alike; the copy that listened decides";
        if (!link_.matchAccepted())
            return;
    } else if (local < opponent) {
        return;
    }
    if (!app_->isMultiplayer())
        app_->startMultiplayer(app_->fps_ >= 60);
}

void MatchMaker::received(const uint8_t* bytes, size_t size) {
    if (app_ && size > 0)
        app_->receiveMessage(bytes, static_cast<int>(size));
}

void MatchMaker::sendMultiplayerData(const uint8_t* bytes, int length, bool unreliable) {
    // A negative length, or null bytes with a positive length, sends nothing; zero length is
    // passed on even with null bytes.
    if (length < 0 || (bytes == nullptr && length > 0))
        return;
    link_.send(bytes, static_cast<size_t>(length), unreliable);
}

void MatchMaker::getMultiplayerPlayers() {
    if (!link_.matched())
        return;
    // The names arrive later, as they do from a player lookup.
    std::weak_ptr<int> life = life_;
    // The aliases are copied into the task now. The weak token makes a task that runs after this
    // MatchMaker is destroyed do nothing, and an empty peer alias reaches the App as null.
    boost::asio::post(io_, [this, life, local = localHello().alias, peer = link_.peer().alias] {
        if (life.expired())
            return;
        LogMessage(LOG_DEBUG) << "host name: " << local << " playerId connected: " << peer;
        if (app_)
            app_->setPlayerNames(local.c_str(), peer.empty() ? nullptr : peer.c_str());
    });
}

}  // namespace vosk

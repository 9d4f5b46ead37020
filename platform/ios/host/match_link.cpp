/*
 * Carries one two-player match over TCP, with a UDP socket beside it for unreliable messages,
 * using boost::asio. Every message is a frame with a 4-byte little-endian length, and the first
 * frame each side sends is a hello: a version byte, an invited flag and two length-prefixed
 * printable fields. host listens on the address, or connects to it when it cannot bind there; join
 * always connects. Each connection stays a candidate until its hello decodes, then promote makes
 * it the match, drops the rest and binds the datagram socket. Every asynchronous handler holds a
 * weak_ptr to life_ and returns once the destructor has reset it, and nothing runs until the main
 * loop calls poll.
 */
#include "platform/ios/host/match_link.h"

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <utility>

#include "engine/core/log_message.h"

namespace vosk {

namespace asio = boost::asio;
using asio::ip::tcp;
using asio::ip::udp;
using boost::system::error_code;

namespace {

// The first byte of every hello; decodeHello refuses any other value.
constexpr uint8_t kHelloVersion = 1;
constexpr int kMaxHandlersPerPoll = 1024;

// Only ASCII 0x20 to 0x7e passes; an empty text passes too, so decodeHello checks for an empty
// player id itself.
bool printable(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

// A field longer than kMaxHelloField is cut to that many bytes rather than refused, so its length
// byte always passes takeField's length check.
void putField(std::vector<uint8_t>& out, const std::string& field) {
    const size_t n = std::min(field.size(), kMaxHelloField);
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), field.begin(), field.begin() + static_cast<std::ptrdiff_t>(n));
}

// Reads a length byte and that many printable bytes at pos; false when they are not there.
bool takeField(const uint8_t* bytes, size_t size, size_t& pos, std::string& field) {
    if (pos >= size)
        return false;
    const size_t n = bytes[pos++];
    // Comparing size - pos with n cannot overflow; pos is at most size here because it was below
    // size before the increment.
    if (n > kMaxHelloField || size - pos < n)
        return false;
    field.assign(reinterpret_cast<const char*>(bytes + pos), n);
    pos += n;
    // pos has already moved past the field, but the caller refuses the whole hello on false, so
    // that does not matter.
    return printable(field);
}

// The address as an endpoint; nothing, with a WARNING, when it is not one.
std::optional<tcp::endpoint> readAddress(const std::string& address) {
    std::optional<tcp::endpoint> at = parseMatchAddress(address);
    if (!at)
        LogMessage(LOG_WARNING) << "Match address is not host:port: " << address;
    return at;
}

// An IPv6 address is bracketed so the text reads back through parseMatchAddress; ::1 on port 4000
// gives "[::1]:4000".
std::string formatEndpoint(const tcp::endpoint& at) {
    const std::string host = at.address().to_string();
    const std::string port = std::to_string(at.port());
    return at.address().is_v6() ? "[" + host + "]:" + port : host + ":" + port;
}

}  // namespace

// With invited set, playerId "p1" and an empty alias, the bytes are 1, 1, 2, 'p', '1', 0.
std::vector<uint8_t> encodeHello(const MatchHello& hello) {
    std::vector<uint8_t> out = {kHelloVersion, static_cast<uint8_t>(hello.invited ? 1 : 0)};
    putField(out, hello.playerId);
    putField(out, hello.alias);
    return out;
}

std::optional<MatchHello> decodeHello(const uint8_t* bytes, size_t size) {
    // The invited byte must be exactly 0 or 1.
    if (bytes == nullptr || size < 2 || bytes[0] != kHelloVersion || bytes[1] > 1)
        return std::nullopt;
    MatchHello hello;
    hello.invited = bytes[1] == 1;
    size_t pos = 2;
    // pos != size refuses trailing bytes after the alias, and an empty player id is refused.
    if (!takeField(bytes, size, pos, hello.playerId) || hello.playerId.empty() ||
        !takeField(bytes, size, pos, hello.alias) || pos != size)
        return std::nullopt;
    return hello;
}

// The length goes least significant byte first: a 300-byte body starts 0x2C 0x01 0x00 0x00. Only
// the low 32 bits of size are written; send refuses anything over kMaxMatchMessage before this.
std::vector<uint8_t> encodeFrame(const uint8_t* bytes, size_t size) {
    std::vector<uint8_t> out(4 + size);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>((size >> (8 * i)) & 0xff);
    if (size > 0)
        std::copy(bytes, bytes + size, out.begin() + 4);
    return out;
}

// Keeps its place across calls, so a header or body split over several reads is joined, and one
// call may deliver several frames. Once failed_ is set, every later call returns false without
// reading.
bool FrameReader::feed(const uint8_t* bytes, size_t size, const FrameHandler& onFrame) {
    while (size > 0 && !failed_) {
        if (!inBody_) {
            const size_t take = std::min(header_.size() - headerHave_, size);
            std::copy(bytes, bytes + take, header_.begin() + headerHave_);
            headerHave_ += take;
            bytes += take;
            size -= take;
            // Only part of the header has arrived; the bytes are kept for the next feed.
            if (headerHave_ < header_.size())
                break;
            headerHave_ = 0;
            const uint32_t length =
                static_cast<uint32_t>(header_[0]) | static_cast<uint32_t>(header_[1]) << 8 |
                static_cast<uint32_t>(header_[2]) << 16 | static_cast<uint32_t>(header_[3]) << 24;
            // An over-long length is refused before any body is stored; refusedLength_ keeps it
            // for the caller's log line.
            if (length > kMaxMatchMessage) {
                failed_ = true;
                refusedLength_ = length;
                break;
            }
            body_.clear();
            bodyWant_ = length;
            // A zero-length frame is delivered at once with size 0 and never enters the body
            // state.
            inBody_ = length > 0;
            if (!inBody_)
                onFrame(body_.data(), 0);
            continue;
        }
        // Takes only what completes this frame; the rest of the chunk goes round the loop as the
        // next header.
        const size_t take = std::min(bodyWant_ - body_.size(), size);
        body_.insert(body_.end(), bytes, bytes + take);
        bytes += take;
        size -= take;
        if (body_.size() == bodyWant_) {
            inBody_ = false;
            onFrame(body_.data(), body_.size());
        }
    }
    return !failed_;
}

std::optional<tcp::endpoint> parseMatchAddress(const std::string& address) {
    const size_t colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= address.size() ||
        address.size() - colon - 1 > 5)
        return std::nullopt;
    std::string host = address.substr(0, colon);
    const std::string port = address.substr(colon + 1);
    if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const unsigned long number = std::stoul(port);
    if (number > 65535)
        return std::nullopt;
    // Brackets are stripped only when both are present.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    if (host == "localhost")
        host = "127.0.0.1";
    error_code ec;
    const asio::ip::address ip = asio::ip::make_address(host, ec);
    if (ec)
        return std::nullopt;
    return tcp::endpoint(ip, static_cast<unsigned short>(number));
}

// Owned by shared_ptrs in candidates_ or match_ and in each of its pending handlers, so it
// outlives being dropped until those handlers finish; open = false tells them to stop.
struct MatchLink::Peer {
    explicit Peer(asio::io_context& io) : socket(io), helloTimer(io) {}

    tcp::socket socket;
    asio::steady_timer helloTimer;
    FrameReader reader;
    std::array<uint8_t, 4096> readBuffer{};
    // The front entry is the one in flight while writing is set; it must stay alive until
    // async_write completes, so it is popped only afterwards.
    std::deque<std::vector<uint8_t>> writes;
    bool writing = false;
    bool open = true;
    // Whether it came through the listener.
    bool accepted = false;
    // Set once its hello has been read.
    std::optional<MatchHello> hello;
    // Where its datagrams come from and go to: the far end of the connection.
    udp::endpoint datagrams;
};

// notes_ is indexed by the NoteKind passed to note, so its entries follow that enum's order. life_
// is the sentinel every handler's weak_ptr watches.
MatchLink::MatchLink(asio::io_context& io)
    : io_(io),
      acceptor_(io),
      timer_(io),
      notes_{{{LOG_WARNING, "Refused a second match connection"},
              {LOG_WARNING, "A match connection sent no hello in time; dropping it"},
              {LOG_WARNING, "A match peer's hello was not readable; dropping it"},
              {LOG_WARNING, "Too many match connections without a hello; dropping the oldest"},
              {LOG_INFO, "A match connection ended before its hello"},
              {LOG_DEBUG, "Ignored a datagram from outside the match"},
              {LOG_DEBUG, "Ignored a datagram longer than the longest match message"},
              {LOG_WARNING,
               "A match connection sent a frame longer than the longest match "
               "message before its hello; dropping it"}}},
      udp_(io),
      life_(std::make_shared<int>(0)) {}

// life_ goes first, so handlers that still complete after the sockets close return without
// touching this object. flushNotes then reports any repeated notes.
MatchLink::~MatchLink() {
    life_.reset();
    while (!candidates_.empty())
        drop(candidates_.front());
    if (match_)
        drop(match_);
    flushNotes();
    error_code ignored;
    acceptor_.close(ignored);
    udp_.close(ignored);
    timer_.cancel();
}

void MatchLink::setHandlers(Handlers handlers) {
    handlers_ = std::move(handlers);
}

// A static empty hello stands in when there is no match or no hello yet.
const MatchHello& MatchLink::peer() const {
    static const MatchHello kNone;
    return match_ && match_->hello ? *match_->hello : kNone;
}

std::string MatchLink::listenAddress() const {
    error_code ec;
    if (!acceptor_.is_open())
        return "";
    const tcp::endpoint at = acceptor_.local_endpoint(ec);
    return ec ? "" : formatEndpoint(at);
}

// The match connection's local address and port, which promote also binds the datagram socket to.
udp::endpoint MatchLink::matchEndpoint() const {
    error_code ec;
    if (!match_)
        return {};
    const tcp::endpoint at = match_->socket.local_endpoint(ec);
    return ec ? udp::endpoint() : udp::endpoint(at.address(), at.port());
}

// A bad address returns false before the current wait is touched. When the acceptor is still open
// because a match is held, it is reused. If binding fails, for example because another game
// already listens there, this side connects to that address instead, so two programs hosting the
// same address pair up.
bool MatchLink::host(const std::string& address, const MatchHello& local) {
    const std::optional<tcp::endpoint> at = readAddress(address);
    if (!at)
        return false;
    cancel();
    startWait(local);
    if (acceptor_.is_open())
        return true;  // still listening for the held match: the next connection is the new one
    if (!listen(*at))
        connect(*at);
    return true;
}

bool MatchLink::join(const std::string& address, const MatchHello& local) {
    const std::optional<tcp::endpoint> at = readAddress(address);
    if (!at)
        return false;
    cancel();
    startWait(local);
    connect(*at);
    return true;
}

// Does nothing when no wait is open. Raising waitGeneration_ makes a pending wait timer's callback
// return. The acceptor stays open while a match is held.
void MatchLink::cancel() {
    if (!waiting_)
        return;
    waiting_ = false;
    ++waitGeneration_;
    stopTimer();
    while (!candidates_.empty())
        drop(candidates_.front());
    if (!match_) {
        error_code ignored;
        acceptor_.close(ignored);
    }
}

// The acceptor is closed only when no wait needs it.
void MatchLink::closeMatch() {
    if (match_)
        drop(match_);
    if (!waiting_) {
        error_code ignored;
        acceptor_.close(ignored);
    }
}

// flushNotes closes the previous wait's note counts. A zero or negative timeout means the wait
// never times out. The captured generation lets the callback tell a later wait from this one.
void MatchLink::startWait(const MatchHello& local) {
    flushNotes();
    local_ = local;
    waiting_ = true;
    const unsigned generation = ++waitGeneration_;
    if (waitTimeout_.count() <= 0)
        return;
    timer_.expires_after(waitTimeout_);
    std::weak_ptr<int> life = life_;
    timer_.async_wait([this, life, generation](const error_code& ec) {
        if (ec || life.expired() || generation != waitGeneration_ || !waiting_)
            return;
        endWait(WaitEnd::TIMED_OUT);
    });
}

// Each step runs only when the one before succeeded. reuse_address lets a port that was just
// closed be bound again.
bool MatchLink::listen(const tcp::endpoint& at) {
    error_code ec;
    acceptor_.open(at.protocol(), ec);
    if (!ec)
        acceptor_.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec)
        acceptor_.bind(at, ec);
    if (!ec)
        acceptor_.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error_code ignored;
        acceptor_.close(ignored);
        LogMessage(LOG_DEBUG) << "Not listening on " << formatEndpoint(at) << " (" << ec.message()
                              << "); connecting to it";
        return false;
    }
    LogMessage(LOG_INFO) << "Waiting for a match on " << listenAddress();
    accept();
    return true;
}

// The handler arms the next accept while the acceptor is open, so one accept is outstanding at a
// time. A connection arriving while no wait is open is closed; when the candidates are full, the
// oldest is dropped to make room.
void MatchLink::accept() {
    auto peer = std::make_shared<Peer>(io_);
    std::weak_ptr<int> life = life_;
    acceptor_.async_accept(peer->socket, [this, life, peer](const error_code& ec) {
        if (life.expired() || ec == asio::error::operation_aborted)
            return;
        if (!ec) {
            if (waiting_) {
                if (candidates_.size() >= kMaxMatchCandidates) {
                    note(CROWDED);
                    drop(candidates_.front());
                }
                beginHandshake(peer, true);
            } else {
                note(REFUSED);
                error_code ignored;
                peer->socket.close(ignored);
            }
        }
        if (acceptor_.is_open())
            accept();
    });
}

// The peer joins candidates_ before it connects, so cancel can close it mid-connect; its handler
// then sees open false and returns. A failed connect ends the wait as FAILED.
void MatchLink::connect(const tcp::endpoint& to) {
    auto peer = std::make_shared<Peer>(io_);
    candidates_.push_back(peer);
    std::weak_ptr<int> life = life_;
    peer->socket.async_connect(to, [this, life, peer, to](const error_code& ec) {
        if (life.expired() || !peer->open)
            return;
        if (ec) {
            LogMessage(LOG_WARNING)
                << "No game to match with at " << formatEndpoint(to) << " (" << ec.message() << ")";
            drop(peer);
            endWait(WaitEnd::FAILED);
            return;
        }
        beginHandshake(peer, false);
    });
}

// Both sides send their hello first, with no leader. Accepted peers are added to candidates_ here,
// since connected ones already are. A peer still without a hello when helloTimer fires is lost.
// datagrams is the far end of the TCP connection, matching the address the other side's promote
// binds its UDP socket to.
void MatchLink::beginHandshake(std::shared_ptr<Peer> peer, bool accepted) {
    if (std::find(candidates_.begin(), candidates_.end(), peer) == candidates_.end())
        candidates_.push_back(peer);
    peer->accepted = accepted;
    if (helloTimeout_.count() > 0) {
        peer->helloTimer.expires_after(helloTimeout_);
        std::weak_ptr<int> life = life_;
        peer->helloTimer.async_wait([this, life, peer](const error_code& ec) {
            if (ec || life.expired() || !peer->open || peer->hello)
                return;
            note(SILENT_HELLO);
            lost(peer);
        });
    }
    error_code ec;
    peer->socket.set_option(tcp::no_delay(true), ec);
    const tcp::endpoint remote = peer->socket.remote_endpoint(ec);
    peer->datagrams = udp::endpoint(remote.address(), remote.port());
    const std::vector<uint8_t> hello = encodeHello(local_);
    peer->writes.push_back(encodeFrame(hello.data(), hello.size()));
    writeNext(peer);
    readFrom(std::move(peer));
}

// One read is outstanding at a time; each completion arms the next.
void MatchLink::readFrom(std::shared_ptr<Peer> peer) {
    std::weak_ptr<int> life = life_;
    peer->socket.async_read_some(
        asio::buffer(peer->readBuffer), [this, life, peer](const error_code& ec, size_t n) {
            if (life.expired() || !peer->open)
                return;
            if (ec) {
                ended(peer, ec);
                return;
            }
            const bool fine = peer->reader.feed(peer->readBuffer.data(), n,
                                                [&](const uint8_t* bytes, size_t size) {
                                                    // A frame can drop this peer (a bad hello) or
                                                    // promote it, which drops the others; the open check
                                                    // skips any further frames of the same chunk.
                                                    if (peer->open)
                                                        onFrame(peer, bytes, size);
                                                });
            if (!peer->open)
                return;
            if (!fine) {
                // Only the matched peer's is worth a line each: a stranger's is one of a kind.
                if (peer == match_)
                    LogMessage(LOG_WARNING)
                        << "A match message of " << peer->reader.refusedLength()
                        << " bytes is longer than " << kMaxMatchMessage << "; closing the match";
                else
                    note(LONG_HELLO);
                lost(peer);
                return;
            }
            readFrom(peer);
        });
}

// The first frame must be a hello. Later frames reach the message handler only from the current
// match.
void MatchLink::onFrame(const std::shared_ptr<Peer>& peer, const uint8_t* bytes, size_t size) {
    if (peer->hello) {
        if (peer == match_ && handlers_.message)
            handlers_.message(bytes, size);
        return;
    }
    std::optional<MatchHello> hello = decodeHello(bytes, size);
    if (!hello) {
        note(BAD_HELLO);
        lost(peer);
        return;
    }
    peer->hello = std::move(hello);
    promote(peer);
}

// The first candidate whose hello decodes wins, replacing any match still held. candidates_ is
// swapped out first because drop erases from it. handlers_.matched runs last, once the wait state
// is settled.
void MatchLink::promote(const std::shared_ptr<Peer>& peer) {
    if (match_)
        drop(match_);
    peer->helloTimer.cancel();
    std::deque<std::shared_ptr<Peer>> others;
    others.swap(candidates_);
    for (const std::shared_ptr<Peer>& other : others) {
        if (other != peer)
            drop(other);
    }
    flushNotes();
    match_ = peer;
    matchAccepted_ = peer->accepted;
    waiting_ = false;
    ++waitGeneration_;
    stopTimer();

    // Datagrams use the same local address and port as the connection, so each side knows
    // where the other's come from without being told.
    error_code ec;
    // With udpFallback_ set, send puts unreliable messages on the TCP connection.
    udpFallback_ = false;
    const tcp::endpoint local = peer->socket.local_endpoint(ec);
    if (!ec)
        udp_.open(local.protocol() == tcp::v6() ? udp::v6() : udp::v4(), ec);
    if (!ec)
        udp_.bind(udp::endpoint(local.address(), local.port()), ec);
    if (!ec)
        udp_.non_blocking(true, ec);
    if (ec) {
        error_code ignored;
        udp_.close(ignored);
        udpFallback_ = true;
        LogMessage(LOG_WARNING) << "No datagram socket beside the match (" << ec.message()
                                << "); unreliable messages go reliably";
    } else {
        receiveDatagram();
    }
    if (handlers_.matched)
        handlers_.matched(*peer->hello);
}

// Datagrams are taken only from the match's far end and only up to kMaxMatchMessage. The loop
// re-arms while udp_ is open; drop closes udp_ when the match goes, which ends it.
void MatchLink::receiveDatagram() {
    std::weak_ptr<int> life = life_;
    udp_.async_receive_from(
        asio::buffer(datagram_), udpFrom_, [this, life](const error_code& ec, size_t n) {
            if (life.expired() || ec == asio::error::operation_aborted || !udp_.is_open())
                return;
            if (!ec) {
                if (!match_ || udpFrom_ != match_->datagrams)
                    note(STRAY_DATAGRAM);
                else if (n > kMaxMatchMessage)
                    note(LONG_DATAGRAM);
                else if (handlers_.message)
                    handlers_.message(datagram_.data(), n);
            }
            if (udp_.is_open())
                receiveDatagram();
        });
}

// The size limit is the receiver's, so the other side's FrameReader never refuses a message this
// side sends. With dropUnreliable_ set, unreliable messages are discarded outright. Datagram send
// errors are ignored.
void MatchLink::send(const uint8_t* bytes, size_t size, bool unreliable) {
    if (!match_)
        return;
    if (size > kMaxMatchMessage || (bytes == nullptr && size > 0)) {
        LogMessage(LOG_WARNING) << "Not sending a match message of " << size << " bytes";
        return;
    }
    if (unreliable && dropUnreliable_)
        return;
    if (unreliable && !udpFallback_ && udp_.is_open()) {
        error_code ignored;
        udp_.send_to(asio::buffer(bytes, size), match_->datagrams, 0, ignored);
        return;
    }
    match_->writes.push_back(encodeFrame(bytes, size));
    writeNext(match_);
}

// One write in flight per peer keeps the frames in queue order on the stream.
void MatchLink::writeNext(const std::shared_ptr<Peer>& peer) {
    if (peer->writing || peer->writes.empty() || !peer->open)
        return;
    peer->writing = true;
    std::weak_ptr<int> life = life_;
    asio::async_write(peer->socket, asio::buffer(peer->writes.front()),
                      [this, life, peer](const error_code& ec, size_t) {
                          if (life.expired() || !peer->open)
                              return;
                          peer->writing = false;
                          if (ec) {
                              ended(peer, ec);
                              return;
                          }
                          peer->writes.pop_front();
                          writeNext(peer);
                      });
}

void MatchLink::ended(const std::shared_ptr<Peer>& peer, const error_code& ec) {
    if (peer->hello)
        LogMessage(LOG_INFO) << "The match connection ended (" << ec.message() << ")";
    else
        note(LEFT_BEFORE_HELLO);
    lost(peer);
}

// wasMatch and wasCandidate are read before drop clears both. Losing the match reports closed;
// losing a candidate ends the wait as FAILED only when this side connected instead of listening.
void MatchLink::lost(const std::shared_ptr<Peer>& peer) {
    const bool wasMatch = peer == match_;
    const bool wasCandidate =
        std::find(candidates_.begin(), candidates_.end(), peer) != candidates_.end();
    drop(peer);
    if (wasMatch) {
        if (!waiting_) {
            error_code ignored;
            acceptor_.close(ignored);
        }
        if (handlers_.closed)
            handlers_.closed();
    } else if (wasCandidate && waiting_ && !acceptor_.is_open()) {
        endWait(WaitEnd::FAILED);  // a listener keeps waiting for the next peer
    }
}

// open is cleared first, so handlers completing with an error after the close return at once. The
// datagram socket and notes belong to the match and close only with it.
void MatchLink::drop(const std::shared_ptr<Peer>& peer) {
    peer->open = false;
    error_code ignored;
    peer->socket.close(ignored);
    peer->helloTimer.cancel();
    candidates_.erase(std::remove(candidates_.begin(), candidates_.end(), peer), candidates_.end());
    if (peer == match_) {
        match_.reset();
        udp_.close(ignored);
        flushNotes();
    }
}

// cancel runs first, so the waitEnded handler finds no wait open and may start a new one.
void MatchLink::endWait(WaitEnd why) {
    cancel();
    if (handlers_.waitEnded)
        handlers_.waitEnded(why);
}

void MatchLink::stopTimer() {
    timer_.cancel();
}

// The first occurrence is logged at once; the rest are counted. Three stray datagrams give one
// line now and "(3 times in all)" when flushNotes runs.
void MatchLink::note(NoteKind kind) {
    Note& n = notes_[kind];
    if (n.count++ == 0)
        LogMessage(n.level) << n.text;
}

// Only kinds seen more than once get a summary line; every count restarts at zero.
void MatchLink::flushNotes() {
    for (Note& n : notes_) {
        if (n.count > 1)
            LogMessage(n.level) << n.text << " (" << n.count << " times in all)";
        n.count = 0;
    }
}

// An io_context that ran out of work stays stopped until restarted, so later handlers would never
// run without this. The loop caps each pass at kMaxHandlersPerPoll handlers.
void MatchLink::poll() {
    if (io_.stopped())
        io_.restart();
    // A peer that sends without pause keeps handlers ready; the main loop's pass must end.
    for (int i = 0; i < kMaxHandlersPerPoll && io_.poll_one() > 0; ++i) {
    }
}

}  // namespace vosk

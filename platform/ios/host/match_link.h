#pragma once

#include <array>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vosk {

// Where two copies of the game meet when nothing else is named: loopback only.
constexpr const char* kDefaultMatchAddress = "127.0.0.1:47016";
// The longest message either side takes; a longer frame closes the match (or, before a hello,
// drops the connection).
constexpr size_t kMaxMatchMessage = 10000;
// The longest player id or alias a hello may carry.
constexpr size_t kMaxHelloField = 64;
// How long a new connection has to send its hello before it is dropped.
constexpr std::chrono::milliseconds kDefaultHelloTimeout{5000};
// Connections whose hellos are awaited at once; a newer one pushes the oldest out, so strangers
// that stay silent never keep the real partner out.
constexpr size_t kMaxMatchCandidates = 8;

// What each side says first: who it is and whether it came through an accepted invite.
struct MatchHello {
    std::string playerId;
    std::string alias;
    bool invited = false;
};

// A hello as the payload of the first frame: a version byte (1), the invited flag (0 or 1),
// then the id and the alias, each as a length byte and that many printable bytes.
std::vector<uint8_t> encodeHello(const MatchHello& hello);
// The hello in exactly these bytes; nothing for a wrong version or flag, an empty or too long
// id, a too long alias, a byte outside printable ASCII, or bytes missing or left over.
std::optional<MatchHello> decodeHello(const uint8_t* bytes, size_t size);

// One message as a frame: its length as 4 bytes, little-endian, then its bytes.
std::vector<uint8_t> encodeFrame(const uint8_t* bytes, size_t size);

// Cuts a byte stream into frames. A frame's buffer is only sized once its length is known to
// be within kMaxMatchMessage.
class FrameReader {
  public:
    using FrameHandler = std::function<void(const uint8_t* bytes, size_t size)>;

    // Takes the next bytes of the stream and hands each whole frame to onFrame. False, with
    // nothing more handed on now or later, once a length above kMaxMatchMessage was read.
    bool feed(const uint8_t* bytes, size_t size, const FrameHandler& onFrame);
    bool failed() const { return failed_; }
    // The length that was refused (0 until one was).
    uint32_t refusedLength() const { return refusedLength_; }

  private:
    std::array<uint8_t, 4> header_{};
    size_t headerHave_ = 0;
    std::vector<uint8_t> body_;
    size_t bodyWant_ = 0;
    bool inBody_ = false;
    bool failed_ = false;
    uint32_t refusedLength_ = 0;
};

// "host:port" with a numeric IPv4 or IPv6 host ("[::1]:port") or "localhost"; nothing when
// the text is not one.
std::optional<boost::asio::ip::tcp::endpoint> parseMatchAddress(const std::string& address);

// The transport of a two-player match between two copies of the game. Hosting listens on the
// match address, or connects when another copy already listens there, so two copies that both
// host pair up; joining connects. Each side sends its hello; once both hellos are through the
// match is made. Reliable messages are frames on the TCP connection; unreliable ones are single
// UDP datagrams between the same two endpoints, taken only from the matched peer. While a match
// is held and nothing waits, further connections are refused. A connection that sends no
// readable hello in time is dropped and the wait goes on. Each kind of stray connection or
// datagram is logged once per wait and once per match, with a count when more followed.
// Everything runs in the owner's io_context, on the thread that polls it.
class MatchLink {
  public:
    enum class WaitEnd { TIMED_OUT, FAILED };
    struct Handlers {
        // Both hellos are through; the peer's hello. A previous match is gone by now.
        std::function<void(const MatchHello& peer)> matched;
        // One message from the matched peer, reliable or not, in arrival order.
        std::function<void(const uint8_t* bytes, size_t size)> message;
        // A wait ended without a match: its timeout, or nothing to listen on or connect to.
        std::function<void(WaitEnd why)> waitEnded;
        // The held match ended: the peer left, or sent what closes it.
        std::function<void()> closed;
    };

    explicit MatchLink(boost::asio::io_context& io);
    ~MatchLink();

    MatchLink(const MatchLink&) = delete;
    MatchLink& operator=(const MatchLink&) = delete;

    void setHandlers(Handlers handlers);
    // How long a wait lasts before it ends with TIMED_OUT; zero for no limit.
    void setWaitTimeout(std::chrono::milliseconds timeout) { waitTimeout_ = timeout; }
    // How long a connection may take to send its hello.
    void setHelloTimeout(std::chrono::milliseconds timeout) { helloTimeout_ = timeout; }
    // Outgoing unreliable messages are dropped while set.
    void setDropUnreliable(bool drop) { dropUnreliable_ = drop; }

    // Waits for a peer at address (listening, or connecting when the address is taken). A wait
    // already running is replaced; a held match stays until a new one is made. False (and no
    // wait) for an address that cannot be read.
    bool host(const std::string& address, const MatchHello& local);
    // Waits for the match by connecting to the peer listening at address.
    bool join(const std::string& address, const MatchHello& local);
    // Ends the wait, if any, without telling the handlers; a held match stays.
    void cancel();
    // Closes the held match, if any, without telling the handlers.
    void closeMatch();

    bool waiting() const { return waiting_; }
    bool matched() const { return match_ != nullptr; }
    // Whether the held match came through this side's listener (the other side connected).
    bool matchAccepted() const { return match_ != nullptr && matchAccepted_; }
    // The matched peer's hello (empty without a match).
    const MatchHello& peer() const;
    // The address this side listens on, as "host:port" ("" when not listening).
    std::string listenAddress() const;
    // The local TCP endpoint of the held match's connection (tests aim datagrams with it).
    boost::asio::ip::udp::endpoint matchEndpoint() const;

    // One message to the matched peer: copied at once; nothing without a match or for a
    // message longer than kMaxMatchMessage.
    void send(const uint8_t* bytes, size_t size, bool unreliable);

    // Runs the handlers that are ready, without blocking, up to a bound per call.
    void poll();

  private:
    struct Peer;
    // A kind of stray event: logged the first time, then counted until the notes are flushed.
    struct Note {
        int level;
        const char* text;
        int count = 0;
    };
    enum NoteKind {
        REFUSED,
        SILENT_HELLO,
        BAD_HELLO,
        CROWDED,
        LEFT_BEFORE_HELLO,
        STRAY_DATAGRAM,
        LONG_DATAGRAM,
        LONG_HELLO
    };

    void startWait(const MatchHello& local);
    bool listen(const boost::asio::ip::tcp::endpoint& at);
    void accept();
    void connect(const boost::asio::ip::tcp::endpoint& to);
    void beginHandshake(std::shared_ptr<Peer> peer, bool accepted);
    void readFrom(std::shared_ptr<Peer> peer);
    void onFrame(const std::shared_ptr<Peer>& peer, const uint8_t* bytes, size_t size);
    void promote(const std::shared_ptr<Peer>& peer);
    void receiveDatagram();
    void writeNext(const std::shared_ptr<Peer>& peer);
    // The peer's connection failed or it broke the protocol: dropped, and the owner told.
    void lost(const std::shared_ptr<Peer>& peer);
    // The peer's connection ended with the error: said (once per wait for connections that
    // never said hello), then lost.
    void ended(const std::shared_ptr<Peer>& peer, const boost::system::error_code& ec);
    // Closes the peer's connection without telling anyone.
    void drop(const std::shared_ptr<Peer>& peer);
    void endWait(WaitEnd why);
    void stopTimer();
    void note(NoteKind kind);
    // Says how often each kind happened when more than once, and starts counting afresh.
    void flushNotes();

    boost::asio::io_context& io_;
    Handlers handlers_;
    std::chrono::milliseconds waitTimeout_{0};
    std::chrono::milliseconds helloTimeout_{kDefaultHelloTimeout};
    bool dropUnreliable_ = false;
    bool waiting_ = false;
    MatchHello local_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer timer_;
    // The connections whose hellos are still being exchanged, oldest first, and the held match.
    std::deque<std::shared_ptr<Peer>> candidates_;
    std::shared_ptr<Peer> match_;
    bool matchAccepted_ = false;
    std::array<Note, 8> notes_;
    boost::asio::ip::udp::socket udp_;
    boost::asio::ip::udp::endpoint udpFrom_;
    std::array<uint8_t, kMaxMatchMessage + 1> datagram_{};
    // Set when no datagram socket could share the match's endpoint.
    bool udpFallback_ = false;
    // Which wait a late handler belongs to.
    unsigned waitGeneration_ = 0;
    // Handlers still queued in the io_context after this link is gone see it expired.
    std::shared_ptr<int> life_;
};

}  // namespace vosk

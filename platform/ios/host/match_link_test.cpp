/*
 * Exercises the hello codec, the frame reader, address parsing and then MatchLink over real
 * loopback sockets. The MatchLinkTest fixture builds two links, a and b, on one io_context that
 * raw sockets made by the tests also use. Its helpers drive everything through a's poll(), and
 * some predicates poll another link too for extra turns. Tests that assert something did not
 * happen first call settle() so late traffic has a chance to show up. Log checks use a LogCapture
 * opened before the traffic they count.
 */
#include "platform/ios/host/match_link.h"

#include <gtest/gtest.h>

#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/log_capture.h"

namespace vosk {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;
using asio::ip::udp;
using Bytes = std::vector<uint8_t>;

// The text's bytes, without a terminating zero.
Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// One hello is encoded and decoded to check that all three fields survive, one with both fields at
// the cap is accepted, and each bad case is refused.
TEST(MatchHelloTest, RoundTripsAndRefusesWhatIsNotAHello) {
    const MatchHello hello{"G:1234", "Kiri", true};
    const Bytes good = encodeHello(hello);
    const std::optional<MatchHello> back = decodeHello(good.data(), good.size());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->playerId, "G:1234");
    EXPECT_EQ(back->alias, "Kiri");
    EXPECT_TRUE(back->invited);

    // The cap is inclusive: an id and an alias of exactly kMaxHelloField (64) bytes still decode.
    const std::string longest(kMaxHelloField, 'x');
    const Bytes atCap = encodeHello({longest, longest, false});
    EXPECT_TRUE(decodeHello(atCap.data(), atCap.size()));

    struct Case {
        const char* why;
        Bytes bytes;
    };
    // Version 1, flag 0, an id length of 65 (one above the cap), 65 'x' bytes, then an empty
    // alias, so only the id length breaks a rule.
    Bytes tooLong = {1, 0, 65};
    tooLong.insert(tooLong.end(), 65, 'x');
    tooLong.push_back(0);
    // Each case breaks one rule of decodeHello; "alias cut short" announces 3 alias bytes but
    // carries only one, and "bytes left over" adds a zero after a complete hello.
    const Case bad[] = {
        {"empty", {}},
        {"wrong version", {2, 0, 1, 'a', 0}},
        {"flag not 0 or 1", {1, 2, 1, 'a', 0}},
        {"empty id", {1, 0, 0, 0}},
        {"id above the cap", tooLong},
        {"control byte in the alias", {1, 0, 1, 'a', 2, 'b', '\n'}},
        {"byte above ASCII in the id", {1, 0, 1, 0xc3, 0}},
        {"alias cut short", {1, 0, 1, 'a', 3, 'b'}},
        {"alias missing", {1, 0, 1, 'a'}},
        {"bytes left over", {1, 0, 1, 'a', 0, 0}},
    };
    // The why text names the failing case in the test output.
    for (const Case& c : bad)
        EXPECT_FALSE(decodeHello(c.bytes.data(), c.bytes.size())) << c.why;
}

// The messages include an empty one and one exactly at kMaxMatchMessage, so zero-length frames and
// the boundary length both have to pass.
TEST(FrameReaderTest, KeepsBoundariesHoweverTheStreamIsCut) {
    const std::vector<Bytes> messages = {
        bytesOf("one"), {}, Bytes(kMaxMatchMessage, 7), bytesOf("last")};
    Bytes stream;
    for (const Bytes& m : messages) {
        const Bytes frame = encodeFrame(m.data(), m.size());
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    // Chunks of 1 and 3 split the 4-byte header, 4096 splits the 10000-byte body, and
    // stream.size() feeds the whole stream in one call.
    for (const size_t chunk : {size_t{1}, size_t{3}, size_t{4096}, stream.size()}) {
        FrameReader reader;
        std::vector<Bytes> got;
        for (size_t at = 0; at < stream.size(); at += chunk) {
            const size_t n = std::min(chunk, stream.size() - at);
            // feed must return true on every chunk, since no length here is above the cap.
            ASSERT_TRUE(reader.feed(stream.data() + at, n, [&](const uint8_t* b, size_t size) {
                got.emplace_back(b, b + size);
            }));
        }
        EXPECT_EQ(got, messages) << "chunks of " << chunk;
    }
}

// The refusal has to happen as soon as the header is complete, before any body byte.
TEST(FrameReaderTest, RefusesALengthAboveTheCapFromItsHeaderAlone) {
    FrameReader reader;
    int frames = 0;
    // Little-endian: 0x11 + 0x27 * 256 = 10001, one above the cap.
    const Bytes header = {0x11, 0x27, 0, 0};  // 10001
    EXPECT_FALSE(
        reader.feed(header.data(), header.size(), [&](const uint8_t*, size_t) { ++frames; }));
    EXPECT_EQ(reader.refusedLength(), 10001u);
    // A valid empty frame after the refusal is still refused and never handed on: the failure is
    // sticky.
    const Bytes more = encodeFrame(nullptr, 0);
    EXPECT_FALSE(reader.feed(more.data(), more.size(), [&](const uint8_t*, size_t) { ++frames; }));
    EXPECT_EQ(frames, 0);
}

TEST(MatchAddressTest, ReadsHostAndPort) {
    EXPECT_EQ(parseMatchAddress("127.0.0.1:47016"),
              tcp::endpoint(asio::ip::make_address("127.0.0.1"), 47016));
    EXPECT_EQ(parseMatchAddress("localhost:9"),
              tcp::endpoint(asio::ip::make_address("127.0.0.1"), 9));
    EXPECT_EQ(parseMatchAddress("[::1]:80"), tcp::endpoint(asio::ip::make_address("::1"), 80));
    // Refused in turn: no port, no host, an empty port, a port above 65535, a trailing non-digit,
    // a host name other than localhost, and a port too large for any integer type in use.
    for (const char* bad : {"", "127.0.0.1", ":80", "127.0.0.1:", "127.0.0.1:65536", "127.0.0.1:8x",
                            "example.org:80", "127.0.0.1:999999999999"})
        EXPECT_FALSE(parseMatchAddress(bad)) << bad;
}

// One side of a match with everything its handlers were told.
struct End {
    // The handlers capture this, so an End has to stay at its address for as long as its link can
    // call them.
    explicit End(asio::io_context& io) : link(io) {
        MatchLink::Handlers h;
        h.matched = [this](const MatchHello& peer) { peers.push_back(peer); };
        h.message = [this](const uint8_t* b, size_t n) { messages.emplace_back(b, b + n); };
        h.waitEnded = [this](MatchLink::WaitEnd why) { waitEnds.push_back(why); };
        h.closed = [this] { ++closes; };
        link.setHandlers(std::move(h));
    }

    MatchLink link;
    std::vector<MatchHello> peers;
    std::vector<Bytes> messages;
    std::vector<MatchLink::WaitEnd> waitEnds;
    int closes = 0;
};

// Members are destroyed in reverse order, so b and a (and their links) go before io.
class MatchLinkTest : public ::testing::Test {
  protected:
    // Polls until pred holds; false after a bound that only a hung link reaches.
    template <typename Pred>
    bool pollUntil(Pred pred) {
        // Ten seconds is far beyond any loopback exchange, so reaching it means the link hung.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // Only a's link is polled here; the pairing in pair() relies on this one call also
            // running b's handlers queued in the shared io_context.
            a.link.poll();
            // A short sleep lets loopback traffic arrive without spinning hard.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // A bit more polling, for what should not happen.
    void settle() {
        // Fifty milliseconds of polling, long enough for loopback delivery, so an absent event can
        // be asserted afterwards.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
        while (std::chrono::steady_clock::now() < until) {
            a.link.poll();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    // a hosts on a free loopback port and b joins it.
    void pair() {
        // Port 0 lets the system pick a free port; listenAddress then reports the real one.
        ASSERT_TRUE(a.link.host("127.0.0.1:0", {"id-a", "Alias A", false}));
        ASSERT_FALSE(a.link.listenAddress().empty());
        // b joins as invited and a hosts uninvited, so the test can check that each side sees the
        // other's flag.
        ASSERT_TRUE(b.link.join(a.link.listenAddress(), {"id-b", "Alias B", true}));
        ASSERT_TRUE(pollUntil([&] { return a.link.matched() && b.link.matched(); }));
    }
    // A raw client connected to a's listener.
    tcp::socket rawClient() {
        // The connect is blocking and completes from the listen backlog before a has accepted; a
        // accepts once it is polled.
        tcp::socket s(io);
        s.connect(*parseMatchAddress(a.link.listenAddress()));
        return s;
    }

    asio::io_context io;
    End a{io};
    End b{io};
};

TEST_F(MatchLinkTest, HelloEachWayThenMessagesKeepBoundariesAndOrder) {
    pair();
    ASSERT_EQ(a.peers.size(), 1u);
    ASSERT_EQ(b.peers.size(), 1u);
    EXPECT_EQ(a.peers[0].playerId, "id-b");
    EXPECT_EQ(a.peers[0].alias, "Alias B");
    EXPECT_TRUE(a.peers[0].invited);
    EXPECT_EQ(b.link.peer().playerId, "id-a");
    EXPECT_FALSE(b.link.peer().invited);
    EXPECT_FALSE(a.link.waiting());

    std::vector<Bytes> sent;
    // Fifty sizes from 1 up to 1 + 49 * 37 = 1814 bytes, each filled with its index, so misplaced
    // boundaries or reordering show up as wrong contents.
    for (int i = 0; i < 50; ++i)
        sent.push_back(Bytes(static_cast<size_t>(1 + i * 37), static_cast<uint8_t>(i)));
    sent.push_back(Bytes(kMaxMatchMessage, 0xab));
    for (Bytes& m : sent) {
        a.link.send(m.data(), m.size(), false);
        m.push_back(0xff);  // the link has its own copy
        m.pop_back();
    }
    // Waiting for at least as many as were sent; the equality below then also catches extra
    // messages.
    ASSERT_TRUE(pollUntil([&] { return b.messages.size() >= sent.size(); }));
    EXPECT_EQ(b.messages, sent);

    const Bytes answer = bytesOf("answer");
    b.link.send(answer.data(), answer.size(), false);
    ASSERT_TRUE(pollUntil([&] { return !a.messages.empty(); }));
    EXPECT_EQ(a.messages, std::vector<Bytes>{answer});
}

TEST_F(MatchLinkTest, UnreliableMessagesAreDatagramsUnlessDropped) {
    pair();
    const Bytes marker = bytesOf("reliable");
    const Bytes datagram = Bytes(1200, 9);
    a.link.setDropUnreliable(true);
    a.link.send(datagram.data(), datagram.size(), true);
    // The reliable marker follows the dropped datagram; once it arrives, settle() gives the
    // datagram time to show up if it was sent at all.
    a.link.send(marker.data(), marker.size(), false);
    ASSERT_TRUE(pollUntil([&] { return !b.messages.empty(); }));
    settle();
    EXPECT_EQ(b.messages, std::vector<Bytes>{marker});

    a.link.setDropUnreliable(false);
    // A 1200-byte datagram crosses loopback in one piece.
    a.link.send(datagram.data(), datagram.size(), true);
    ASSERT_TRUE(pollUntil([&] { return b.messages.size() == 2; }));
    EXPECT_EQ(b.messages[1], datagram);
}

TEST_F(MatchLinkTest, UnreliableMessagesGoReliablyWhenNoDatagramSocketFits) {
    ASSERT_TRUE(a.link.host("127.0.0.1:0", {"id-a", "A", false}));
    const std::optional<tcp::endpoint> at = parseMatchAddress(a.link.listenAddress());
    ASSERT_TRUE(at);
    // Binding UDP on a's listen address and port takes the endpoint that a's accepted connection
    // has locally, so a's datagram socket cannot share it and a falls back.
    udp::socket squatter(io, udp::endpoint(at->address(), at->port()));
    // Opened before the join so the fallback message, logged when the match is made, lands in the
    // capture.
    test::LogCapture log;
    ASSERT_TRUE(b.link.join(a.link.listenAddress(), {"id-b", "B", true}));
    ASSERT_TRUE(pollUntil([&] { return a.link.matched() && b.link.matched(); }));
    EXPECT_NE(log.text().find("unreliable messages go reliably"), std::string::npos);

    std::vector<Bytes> sent;
    for (uint8_t i = 0; i < 20; ++i)
        sent.push_back(Bytes(100, i));
    for (const Bytes& m : sent)
        a.link.send(m.data(), m.size(), true);
    ASSERT_TRUE(pollUntil([&] { return b.messages.size() >= sent.size(); }));
    EXPECT_EQ(b.messages, sent);
}

TEST_F(MatchLinkTest, DatagramsFromAStrangerAreIgnored) {
    pair();
    udp::socket stranger(io, udp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const Bytes forged = bytesOf("forged");
    // matchEndpoint is b's local TCP endpoint, where b's datagram socket listens; the forged
    // datagram comes from another port.
    stranger.send_to(asio::buffer(forged), b.link.matchEndpoint());
    settle();
    EXPECT_TRUE(b.messages.empty());

    const Bytes real = bytesOf("real");
    a.link.send(real.data(), real.size(), true);
    ASSERT_TRUE(pollUntil([&] { return !b.messages.empty(); }));
    EXPECT_EQ(b.messages, std::vector<Bytes>{real});
}

TEST_F(MatchLinkTest, AFrameAboveTheCapClosesTheMatchWithOneWarning) {
    ASSERT_TRUE(a.link.host("127.0.0.1:0", {"id-a", "A", false}));
    // The raw client plays the peer by sending only a hello; a matches as soon as it reads it.
    tcp::socket client = rawClient();
    const Bytes hello = encodeHello({"id-c", "C", false});
    asio::write(client, asio::buffer(encodeFrame(hello.data(), hello.size())));
    ASSERT_TRUE(pollUntil([&] { return a.link.matched(); }));

    // Opened after the match so only the closing warning is counted.
    test::LogCapture log;
    // The header is refused at once; the three body bytes that follow must not produce a message
    // or a second warning.
    const Bytes header = {0x11, 0x27, 0, 0, 1, 2, 3};  // 10001, then a few bytes of it
    asio::write(client, asio::buffer(header));
    ASSERT_TRUE(pollUntil([&] { return a.closes == 1; }));
    EXPECT_FALSE(a.link.matched());
    int warnings = 0;
    // rfind with position 0 tests for the prefix only.
    for (const std::string& line : log.lines())
        warnings += line.rfind("[WARNING]", 0) == 0;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(log.has("WARNING",
                        "A match message of 10001 bytes is longer than 10000; "
                        "closing the match"));
    EXPECT_TRUE(a.messages.empty());
}

TEST_F(MatchLinkTest, ASecondConnectionIsRefusedWhileTheMatchIsHeld) {
    pair();
    tcp::socket intruder = rawClient();
    const Bytes hello = encodeHello({"id-c", "C", false});
    asio::write(intruder, asio::buffer(encodeFrame(hello.data(), hello.size())));
    // The intruder gets no hello back, only the end of the connection.
    intruder.non_blocking(true);
    boost::system::error_code ended;
    size_t heard = 0;
    ASSERT_TRUE(pollUntil([&] {
        Bytes got(64);
        // Any byte heard, even a's hello, would mean the intruder was handshaken rather than
        // refused.
        heard += intruder.read_some(asio::buffer(got), ended);
        return ended && ended != asio::error::would_block;
    }));
    // Closed at once, so the hello it sent may turn the end into a reset.
    EXPECT_TRUE(ended == asio::error::eof || ended == asio::error::connection_reset) << ended;
    EXPECT_EQ(heard, 0u);
    EXPECT_TRUE(a.link.matched());
    EXPECT_EQ(a.link.peer().playerId, "id-b");
    EXPECT_EQ(a.peers.size(), 1u);

    const Bytes still = bytesOf("still matched");
    b.link.send(still.data(), still.size(), false);
    ASSERT_TRUE(pollUntil([&] { return !a.messages.empty(); }));
    EXPECT_EQ(a.messages, std::vector<Bytes>{still});
}

TEST_F(MatchLinkTest, ABadHelloIsDroppedAndTheHostKeepsWaiting) {
    ASSERT_TRUE(a.link.host("127.0.0.1:0", {"id-a", "A", false}));
    tcp::socket client = rawClient();
    // The id "id" followed by byte 7 is three bytes long, and byte 7 is a control byte, so the
    // hello is unreadable.
    const Bytes bad = {1, 0, 3, 'i', 'd', '\x07', 0};
    asio::write(client, asio::buffer(encodeFrame(bad.data(), bad.size())));
    test::LogCapture log;
    settle();
    EXPECT_TRUE(log.has("WARNING", "A match peer's hello was not readable; dropping it"));
    EXPECT_FALSE(a.link.matched());
    EXPECT_TRUE(a.link.waiting());

    ASSERT_TRUE(b.link.join(a.link.listenAddress(), {"id-b", "B", true}));
    ASSERT_TRUE(pollUntil([&] { return a.link.matched() && b.link.matched(); }));
}

// Strangers that connect and never say hello neither keep the real partner out nor stay
// for ever: the partner is matched at once, however many of them wait, and each stranger is
// dropped when its hello is overdue.
TEST_F(MatchLinkTest, SilentStrangersNeitherBlockThePartnerNorStay) {
    // Ten strangers (kMaxMatchCandidates + 2) are more than the candidate list holds, so the
    // oldest get pushed out; a single stranger covers the plain case.
    for (const size_t strangers : {size_t{1}, kMaxMatchCandidates + 2}) {
        SCOPED_TRACE(std::to_string(strangers) + " silent strangers");
        // Fresh Ends each round, on the shared io, so one round's match cannot affect the next;
        // they are destroyed at the end of the round.
        End host(io);
        End partner(io);
        // A 30-second hello timeout keeps any stranger from being dropped by time, so the partner
        // has to get in regardless of the silent ones.
        host.link.setHelloTimeout(std::chrono::seconds(30));
        ASSERT_TRUE(host.link.host("127.0.0.1:0", {"id-a", "A", false}));
        const tcp::endpoint at = *parseMatchAddress(host.link.listenAddress());
        std::vector<tcp::socket> silent;
        for (size_t i = 0; i < strangers; ++i) {
            silent.emplace_back(io);
            silent.back().connect(at);
        }
        // The strangers are accepted first, so they already wait as candidates when the partner
        // connects.
        settle();
        ASSERT_TRUE(partner.link.join(host.link.listenAddress(), {"id-b", "B", true}));
        ASSERT_TRUE(pollUntil([&] {
            partner.link.poll();
            return host.link.matched() && partner.link.matched();
        }));
        EXPECT_EQ(host.link.peer().playerId, "id-b");
    }

    // Without a partner, each stranger is dropped when its hello is overdue and the wait goes on.
    a.link.setHelloTimeout(std::chrono::milliseconds(30));
    ASSERT_TRUE(a.link.host("127.0.0.1:0", {"id-a", "A", false}));
    test::LogCapture log;
    std::vector<tcp::socket> silent;
    for (int i = 0; i < 3; ++i)
        silent.push_back(rawClient());
    // Each stranger first reads a's hello and then sees its connection end once the 30 ms hello
    // timeout drops it.
    for (tcp::socket& s : silent) {
        s.non_blocking(true);
        boost::system::error_code ended;
        ASSERT_TRUE(pollUntil([&] {
            Bytes got(64);
            s.read_some(asio::buffer(got), ended);  // the host's hello first, then the end
            return ended && ended != asio::error::would_block;
        }));
    }
    EXPECT_TRUE(a.link.waiting());
    EXPECT_TRUE(a.waitEnds.empty());
    // Three strangers went silent, yet the warning appears once, because a note is said once per
    // wait and then only counted.
    EXPECT_EQ(log.count("WARNING", "sent no hello in time"), 1);
    ASSERT_TRUE(b.link.join(a.link.listenAddress(), {"id-b", "B", true}));
    ASSERT_TRUE(pollUntil([&] { return a.link.matched() && b.link.matched(); }));
}

// A copy that joins a listener which never says hello gives up when the hello is overdue.
TEST_F(MatchLinkTest, JoiningASilentListenerEndsTheWait) {
    // This acceptor never accepts: b's connect completes through the backlog, but no hello ever
    // comes back.
    tcp::acceptor silent(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const std::string address = "127.0.0.1:" + std::to_string(silent.local_endpoint().port());
    b.link.setHelloTimeout(std::chrono::milliseconds(30));
    ASSERT_TRUE(b.link.join(address, {"id-b", "B", true}));
    ASSERT_TRUE(pollUntil([&] {
        b.link.poll();
        return !b.waitEnds.empty();
    }));
    // An overdue hello on a join ends the wait as FAILED; the wait timeout defaults to zero, so
    // TIMED_OUT cannot happen.
    EXPECT_EQ(b.waitEnds, std::vector<MatchLink::WaitEnd>{MatchLink::WaitEnd::FAILED});
    EXPECT_FALSE(b.link.matched());
}

// Stray connections, unreadable hellos and stray datagrams are each said once per wait or
// match, then counted; the count is said when the match ends.
TEST_F(MatchLinkTest, StrayTrafficIsLoggedOncePerKindWithACount) {
    test::LogCapture log;
    ASSERT_TRUE(a.link.host("127.0.0.1:0", {"id-a", "A", false}));
    // Each connection closes before sending a hello, with settle() after each so they are separate
    // events.
    for (int i = 0; i < 4; ++i) {
        tcp::socket client = rawClient();
        client.close();
        settle();
    }
    const Bytes bad = {1, 0, 3, 'i', 'd', '\x07', 0};
    for (int i = 0; i < 5; ++i) {
        tcp::socket client = rawClient();
        asio::write(client, asio::buffer(encodeFrame(bad.data(), bad.size())));
        settle();
    }
    ASSERT_TRUE(b.link.join(a.link.listenAddress(), {"id-b", "B", true}));
    ASSERT_TRUE(pollUntil([&] {
        b.link.poll();
        return a.link.matched() && b.link.matched();
    }));
    // Twenty intruders are refused while the match is held.
    for (int i = 0; i < 20; ++i) {
        tcp::socket intruder = rawClient();
        intruder.close();
    }
    udp::socket stranger(io, udp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const Bytes forged = bytesOf("forged");
    for (int i = 0; i < 30; ++i)
        stranger.send_to(asio::buffer(forged), a.link.matchEndpoint());
    settle();
    // b closing its side ends a's match, and the notes counted so far are flushed with their
    // totals.
    b.link.closeMatch();
    ASSERT_TRUE(pollUntil([&] { return a.closes == 1; }));
    // Two lines: the first occurrence, then the summary with the count.
    EXPECT_EQ(log.count("INFO", "A match connection ended before its hello"), 2);
    EXPECT_TRUE(log.has("INFO", "A match connection ended before its hello (4 times in all)"));
    // The partner leaving is said separately, not counted among connections that ended before
    // their hello.
    EXPECT_EQ(log.count("INFO", "The match connection ended"), 1);  // the partner's leaving
    EXPECT_EQ(log.count("WARNING", "hello was not readable"), 2);
    EXPECT_TRUE(
        log.has("WARNING", "A match peer's hello was not readable; dropping it (5 times in all)"));
    EXPECT_EQ(log.count("WARNING", "Refused a second match connection"), 2);
    EXPECT_TRUE(log.has("WARNING", "Refused a second match connection (20 times in all)"));
    // The thirty forged datagrams give one line when first seen and one summary.
    EXPECT_EQ(log.count("DEBUG", "Ignored a datagram from outside the match"), 2);
    EXPECT_TRUE(a.messages.empty());
}

// Strangers that each send a length above the cap before any hello are one kind of stray
// traffic: said once per wait, then counted, and never as the end of a match.
TEST_F(MatchLinkTest, StrangersOversizeFramesAreSaidOncePerWait) {
    test::LogCapture log;
    ASSERT_TRUE(a.link.host("127.0.0.1:0", {"id-a", "A", false}));
    // Little-endian 0x7fffffff, 2147483647 bytes, is refused from the header alone, before any
    // hello.
    const Bytes header = {0xff, 0xff, 0xff, 0x7f};
    for (int i = 0; i < 30; ++i) {
        tcp::socket stranger = rawClient();
        asio::write(stranger, asio::buffer(header));
        boost::system::error_code ended;
        stranger.non_blocking(true);
        ASSERT_TRUE(pollUntil([&] {
            Bytes got(64);
            stranger.read_some(asio::buffer(got), ended);  // the host's hello, then the end
            return ended && ended != asio::error::would_block;
        }));
    }
    EXPECT_TRUE(a.link.waiting());
    ASSERT_TRUE(b.link.join(a.link.listenAddress(), {"id-b", "B", true}));
    ASSERT_TRUE(pollUntil([&] {
        b.link.poll();
        return a.link.matched() && b.link.matched();
    }));
    // Thirty oversize strangers give two lines, the first occurrence and the count said when the
    // wait ends in a match.
    EXPECT_EQ(log.count("WARNING", "longer than the longest match message before its hello"), 2)
        << log.text();
    EXPECT_TRUE(log.has("WARNING",
                        "A match connection sent a frame longer than the longest match message "
                        "before its hello; dropping it (30 times in all)"));
    // A stranger's oversize frame drops only that connection; there is no match yet to close.
    EXPECT_EQ(log.count("WARNING", "closing the match"), 0);
    EXPECT_EQ(a.closes, 0);
}

TEST_F(MatchLinkTest, TwoHostsOnOneAddressPairUp) {
    ASSERT_TRUE(a.link.host("127.0.0.1:0", {"id-a", "A", false}));
    // a already listens on this address, so b connects there instead of listening.
    ASSERT_TRUE(b.link.host(a.link.listenAddress(), {"id-b", "B", false}));
    EXPECT_EQ(b.link.listenAddress(), "");
    ASSERT_TRUE(pollUntil([&] { return a.link.matched() && b.link.matched(); }));
    EXPECT_EQ(a.link.peer().playerId, "id-b");
    EXPECT_EQ(b.link.peer().playerId, "id-a");
}

TEST_F(MatchLinkTest, AWaitEndsOnItsTimeoutOrWhenNothingListens) {
    // A 20 ms wait timeout with nobody connecting ends in TIMED_OUT.
    a.link.setWaitTimeout(std::chrono::milliseconds(20));
    ASSERT_TRUE(a.link.host("127.0.0.1:0", {"id-a", "A", false}));
    ASSERT_TRUE(pollUntil([&] { return !a.waitEnds.empty(); }));
    EXPECT_EQ(a.waitEnds, std::vector<MatchLink::WaitEnd>{MatchLink::WaitEnd::TIMED_OUT});
    EXPECT_FALSE(a.link.waiting());
    // The listener is closed once the wait ends.
    EXPECT_EQ(a.link.listenAddress(), "");

    std::string closedPort;
    {
        // The acceptor is bound and then destroyed at the end of the block, leaving a port where
        // nothing listens, so the connect fails and the wait ends as FAILED.
        tcp::acceptor gone(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
        closedPort = "127.0.0.1:" + std::to_string(gone.local_endpoint().port());
    }
    ASSERT_TRUE(b.link.join(closedPort, {"id-b", "B", true}));
    ASSERT_TRUE(pollUntil([&] { return !b.waitEnds.empty(); }));
    EXPECT_EQ(b.waitEnds, std::vector<MatchLink::WaitEnd>{MatchLink::WaitEnd::FAILED});
    EXPECT_FALSE(b.link.waiting());

    // An unreadable address returns false and starts no wait, so no waitEnded follows.
    EXPECT_FALSE(b.link.join("no address", {"id-b", "B", true}));
    EXPECT_FALSE(b.link.waiting());
}

TEST_F(MatchLinkTest, ThePeerLeavingClosesTheMatch) {
    pair();
    b.link.closeMatch();
    ASSERT_TRUE(pollUntil([&] { return a.closes == 1; }));
    EXPECT_FALSE(a.link.matched());
    // closeMatch tells its own link's handlers nothing.
    EXPECT_EQ(b.closes, 0);
    const Bytes late = bytesOf("late");
    a.link.send(late.data(), late.size(), false);  // nothing to send to: nothing happens
    // b has no match either, so its unreliable send is dropped too.
    b.link.send(late.data(), late.size(), true);
    settle();
    EXPECT_TRUE(a.messages.empty());
}

}  // namespace
}  // namespace vosk

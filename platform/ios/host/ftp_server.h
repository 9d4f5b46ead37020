#pragma once

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ios/host/ftp_session.h"

namespace vosk {

// A small FTP server for developers: it serves one folder (by default the documents folder)
// so that saves and test data can be listed, fetched, uploaded, renamed and deleted from a
// desktop FTP client. It listens on 127.0.0.1 only, lets in one user with a password, and runs
// on an io_context that the host's main loop polls once a frame: one thread, no locks, and a
// bounded amount of each client's work a poll, so that no client can hold up a frame. What
// strangers can make happen again and again (refused or pushed-out connections, late or failed
// logins) is logged once per burst, then counted.
class FtpServer {
  public:
    // A client idle this long is disconnected.
    static constexpr int kIdleSeconds = 300;

    struct Settings {
        uint16_t port = 0;  // 0: any free port (tests)
        std::string root;
        FtpCredential credential;
        // The bundle's "ftp_commands.plist".
        std::string commandTable;
        // Draws passive data ports; empty for a random one from 1024 to 65535.
        std::function<uint16_t()> choosePassivePort;
        // Clients connected at once. Those not logged in hold at most all but one slot: a
        // newcomer then pushes out the one that has waited longest. Once every slot is taken
        // by logged-in clients, more are answered 421 and closed.
        size_t maxConnections = 16;
        // A client that has not logged in this long after connecting is disconnected,
        // whatever it sends.
        std::chrono::milliseconds loginLimit{30 * 1000};
        // Replies waiting for a client that does not read them: past this many bytes the
        // server reads nothing more from it, and drops it when they stay unread for
        // stallLimit.
        size_t replyQueueLimit = 64 * 1024;
        std::chrono::milliseconds stallLimit{30 * 1000};
        // A client that sends no valid command for this long is disconnected.
        std::chrono::milliseconds idleLimit{kIdleSeconds * 1000};
        // After a failed password, the passwords of all clients are checked one at a time, this
        // long apart, in the order they came: a guesser gains nothing from more connections or
        // addresses. Only clients still connected wait in line, so the developer waits at most
        // one of these for each other client (maxConnections - 1).
        std::chrono::milliseconds loginFailureDelay{250};
        // A burst of one kind of stray event is logged at its first, then its count once per
        // this long while it lasts.
        std::chrono::milliseconds noteWindow{60 * 1000};
    };

    FtpServer(boost::asio::io_context& io, Settings settings);
    ~FtpServer();

    // Listens; false (with a WARNING line) when there is no credential or the port is taken.
    bool start();
    // Closes the listener and every connection.
    void stop();
    bool running() const { return acceptor_.is_open(); }
    // "127.0.0.1:PORT" while running, else empty.
    std::string address() const;
    uint16_t port() const;
    size_t connections() const { return connections_.size(); }

    // Runs the ready socket work; called by the main loop each pass. Answers how many
    // handlers ran.
    size_t poll();
    // What one client may have done in one poll: command lines taken, and entries of a listing
    // looked at or written. The rest waits for the next poll.
    static constexpr size_t kLinesPerPoll = 16;
    static constexpr size_t kListingEntriesPerPoll = 128;
    // The reply bytes waiting to be written to all clients.
    size_t queuedReplyBytes() const;
    // Passwords checked since the start, right or wrong.
    size_t passwordsChecked() const { return passwordsChecked_; }

    // A failed accept (no descriptors left, say) is tried again after this long.
    static constexpr std::chrono::milliseconds kAcceptRetry{250};

    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    class Connection;

  private:
    using Clock = std::chrono::steady_clock;
    enum NoteKind { REFUSED, PUSHED_OUT, LOGIN_LATE, LOGIN_FAILED, NOTE_KINDS };
    // A kind of stray event: said at its first, then counted and said with its count at the end
    // of each window while more come.
    struct Note {
        Note(boost::asio::io_context& io, int level, const char* text)
            : level(level), text(text), window(io) {}
        int level;
        const char* text;
        int count = 0;
        bool open = false;
        boost::asio::steady_timer window;
    };

    // Removes the hidden temporaries of uploads that a crash cut off (FtpUpload::removeLeftovers)
    // and says how many in one line.
    void removeLeftoverUploads();
    void accept();
    // Makes room for a newcomer: the client not logged in that has waited longest leaves when
    // those not logged in would otherwise hold every slot. False when no slot can be had.
    bool makeRoom();
    void refuse(boost::asio::ip::tcp::socket socket);
    void closed(Connection* connection);
    // Work for the next poll (see kLinesPerPoll).
    void nextPoll(std::function<void()> work) { nextPoll_.push_back(std::move(work)); }
    size_t polls() const { return polls_; }

    // Whether the connection may check a password now: its turn was handed to it, or nobody
    // waits and no failure is recent. Otherwise it joins the line and is handed its turn later.
    bool passwordTurn(Connection& connection);
    // A password was checked: a failure makes the next check wait loginFailureDelay, a success
    // lets it come at once.
    void passwordChecked(bool loggedIn);
    // Hands the turn to the first in line once the next check is due.
    void handTurnWhenDue();
    void note(NoteKind kind);
    void noteWindowEnded(NoteKind kind);

    boost::asio::io_context& io_;
    Settings settings_;
    FtpCommandTable commands_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer acceptRetry_;
    bool acceptFailing_ = false;
    std::vector<std::shared_ptr<Connection>> connections_;
    std::vector<std::function<void()>> nextPoll_;
    size_t polls_ = 0;
    // Connections whose password waits for its check, in the order they came; one that closes
    // leaves the line. The one handed the turn checks next.
    std::deque<Connection*> passwordLine_;
    Connection* passwordTurnHolder_ = nullptr;
    Clock::time_point nextPasswordCheck_;
    // Read by tests from their clients' threads.
    std::atomic<size_t> passwordsChecked_{0};
    boost::asio::steady_timer passwordTimer_;
    std::vector<std::unique_ptr<Note>> notes_;
};

// The FTP user and password, "USER:PASSWORD", from the environment variable
// INKBLADE_FTP_CREDENTIAL, else the first line of ftp-credential in the user's settings folder
// ($XDG_CONFIG_HOME/inkblade, else ~/.config/inkblade); empty when neither has one. Never
// part of the repository, never logged.
FtpCredential ftpCredentialFromSettings();
FtpCredential parseFtpCredential(const std::string& text);

}  // namespace vosk

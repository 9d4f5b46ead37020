#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ios/host/ftp_session.h"

namespace vosk {

// A small FTP server for developers: it serves one folder (by default the documents folder)
// so that saves and test data can be listed, fetched, uploaded, renamed and deleted from a
// desktop FTP client. It listens on 127.0.0.1 only, lets in one user with a password, and runs
// on an io_context that the host's main loop polls: one thread, no locks. What strangers can
// make happen again and again (refused or pushed-out connections, late or failed logins) is
// logged once per burst, then counted.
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
        // addresses, and the developer waits at most a few of these.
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
    // The reply bytes waiting to be written to all clients.
    size_t queuedReplyBytes() const;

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

    void accept();
    // Makes room for a newcomer: the client not logged in that has waited longest leaves when
    // those not logged in would otherwise hold every slot. False when no slot can be had.
    bool makeRoom();
    void refuse(boost::asio::ip::tcp::socket socket);
    void closed(Connection* connection);
    // When the next password may be checked: at once unless a check is under way or failed
    // lately, else the next free turn.
    Clock::time_point passwordTurn();
    // The real password was given: the pace starts afresh.
    void loginSucceeded();
    void loginFailed();
    void note(NoteKind kind);
    void noteWindowEnded(NoteKind kind);

    boost::asio::io_context& io_;
    Settings settings_;
    FtpCommandTable commands_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer acceptRetry_;
    bool acceptFailing_ = false;
    std::vector<std::shared_ptr<Connection>> connections_;
    Clock::time_point nextPasswordTurn_;
    std::vector<std::unique_ptr<Note>> notes_;
};

// The FTP user and password, "USER:PASSWORD", from the environment variable
// INKBLADE_FTP_CREDENTIAL, else the first line of ftp-credential in the user's settings folder
// ($XDG_CONFIG_HOME/inkblade, else ~/.config/inkblade); empty when neither has one. Never
// part of the repository, never logged.
FtpCredential ftpCredentialFromSettings();
FtpCredential parseFtpCredential(const std::string& text);

}  // namespace vosk

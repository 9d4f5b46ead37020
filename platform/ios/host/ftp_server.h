#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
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
// on an io_context that the host's main loop polls: one thread, no locks.
class FtpServer {
  public:
    struct Settings {
        uint16_t port = 0;  // 0: any free port (tests)
        std::string root;
        FtpCredential credential;
        // The bundle's "ftp_commands.plist".
        std::string commandTable;
        // Draws passive data ports; empty for a random one from 1024 to 65535.
        std::function<uint16_t()> choosePassivePort;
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

    // Runs the ready socket work; called by the main loop each pass.
    void poll();

    // A client idle this long is disconnected.
    static constexpr int kIdleSeconds = 300;

    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    class Connection;

  private:
    void accept();
    void closed(Connection* connection);

    boost::asio::io_context& io_;
    Settings settings_;
    FtpCommandTable commands_;
    boost::asio::ip::tcp::acceptor acceptor_;
    std::vector<std::shared_ptr<Connection>> connections_;
};

// The FTP user and password, "USER:PASSWORD", from the environment variable
// INKBLADE_FTP_CREDENTIAL, else the first line of ftp-credential in the user's settings folder
// ($XDG_CONFIG_HOME/inkblade, else ~/.config/inkblade); empty when neither has one. Never
// part of the repository, never logged.
FtpCredential ftpCredentialFromSettings();
FtpCredential parseFtpCredential(const std::string& text);

}  // namespace vosk

#include "platform/ios/host/ftp_server.h"

#include <array>
#include <boost/asio/connect.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <optional>
#include <utility>

#include "engine/core/log_message.h"

namespace vosk {

namespace asio = boost::asio;
using asio::ip::tcp;
namespace fs = std::filesystem;

namespace {

constexpr int kMaxHandlersPerPoll = 1024;
constexpr size_t kBlock = 64 * 1024;

}  // namespace

// One control connection and its data channel. Handlers hold the connection alive; those of a
// data socket that was replaced see a newer generation and do nothing.
class FtpServer::Connection : public FtpDataChannel,
                              public std::enable_shared_from_this<FtpServer::Connection> {
  public:
    Connection(FtpServer& server, tcp::socket socket)
        : server_(&server),
          io_(server.io_),
          control_(std::move(socket)),
          idle_(server.io_),
          session_(
              server.commands_, server.settings_.root, server.settings_.credential, *this,
              [this](const std::string& text) { reply(text); },
              server.settings_.choosePassivePort) {}

    void start() {
        boost::system::error_code ignored;
        peer_ = control_.remote_endpoint(ignored).address();
        session_.greet();
        restartIdleTimer();
        read();
    }

    // Ends everything at once (the server stops).
    void close() {
        if (closed_)
            return;
        closed_ = true;
        boost::system::error_code ignored;
        idle_.cancel();
        control_.close(ignored);
        dropData();
        // Uploads that never completed leave nothing behind.
        for (const Transfer& t : transfers_) {
            std::error_code error;
            if (t.kind == Transfer::Receive)
                fs::remove(t.file, error);
        }
        transfers_.clear();
        FtpServer* server = server_;
        server_ = nullptr;
        if (server)
            server->closed(this);
    }

    void detach() { server_ = nullptr; }

    // FtpDataChannel
    std::string localAddress() const override {
        boost::system::error_code error;
        const tcp::endpoint local = control_.local_endpoint(error);
        return error ? std::string("127.0.0.1") : local.address().to_string();
    }

    void listen(uint16_t port) override {
        dropData();
        const unsigned generation = generation_;
        boost::system::error_code error;
        dataAcceptor_.emplace(io_);
        dataAcceptor_->open(tcp::v4(), error);
        if (!error)
            dataAcceptor_->set_option(tcp::acceptor::reuse_address(true), error);
        if (!error)
            dataAcceptor_->bind(tcp::endpoint(asio::ip::address_v4::loopback(), port), error);
        if (!error)
            dataAcceptor_->listen(1, error);
        if (error) {
            LogMessage(LOG_DEBUG) << "-- " << error.message();
            return;
        }
        dataSocket_.emplace(io_);
        auto self = shared_from_this();
        dataAcceptor_->async_accept(
            *dataSocket_, [this, self, generation](const boost::system::error_code& e) {
                if (e || generation != generation_ || closed_)
                    return;
                boost::system::error_code ignored;
                dataAcceptor_->close(ignored);
                // Only the control connection's own client may connect.
                if (dataSocket_->remote_endpoint(ignored).address() != peer_) {
                    dropData();
                    return;
                }
                dataConnected_ = true;
                startTransfer();
            });
    }

    void connectBack(uint16_t port) override {
        dropData();
        const unsigned generation = generation_;
        dataSocket_.emplace(io_);
        auto self = shared_from_this();
        dataSocket_->async_connect(tcp::endpoint(peer_, port),
                                   [this, self, generation](const boost::system::error_code& e) {
                                       if (generation != generation_ || closed_)
                                           return;
                                       if (e) {
                                           LogMessage(LOG_DEBUG) << "-- " << e.message();
                                           return;
                                       }
                                       dataConnected_ = true;
                                       startTransfer();
                                   });
    }

    void sendText(const std::string& text) override {
        transfers_.push_back(Transfer{Transfer::Text, text, {}, {}});
        startTransfer();
    }

    void sendFile(const fs::path& file) override {
        transfers_.push_back(Transfer{Transfer::File, {}, file, {}});
        startTransfer();
    }

    void receiveFile(const fs::path& temporary, const fs::path& target) override {
        transfers_.push_back(Transfer{Transfer::Receive, {}, temporary, target});
        startTransfer();
    }

  private:
    struct Transfer {
        enum Kind { Text, File, Receive } kind;
        std::string text;
        fs::path file;    // the file sent, or the temporary file received into
        fs::path target;  // where a received file goes when complete
    };

    void reply(const std::string& text) {
        LogMessage(LOG_DEBUG) << ">" << text;
        outbox_.push_back(text + "\r\n");
        if (outbox_.size() == 1)
            writeNext();
    }

    void writeNext() {
        if (closed_)
            return;
        if (outbox_.empty()) {
            if (session_.closing())
                close();
            return;
        }
        auto self = shared_from_this();
        asio::async_write(control_, asio::buffer(outbox_.front()),
                          [this, self](const boost::system::error_code& e, size_t) {
                              if (e) {
                                  close();
                                  return;
                              }
                              outbox_.pop_front();
                              writeNext();
                          });
    }

    void read() {
        if (closed_)
            return;
        auto self = shared_from_this();
        control_.async_read_some(asio::buffer(buffer_),
                                 [this, self](const boost::system::error_code& e, size_t n) {
                                     if (e || closed_) {
                                         close();
                                         return;
                                     }
                                     takeBytes(n);
                                     if (session_.closing()) {
                                         if (outbox_.empty())
                                             close();
                                         return;
                                     }
                                     read();
                                 });
    }

    // Splits what arrived into lines; a line longer than the limit is answered once and
    // dropped up to its end.
    void takeBytes(size_t n) {
        for (size_t i = 0; i < n && !session_.closing(); ++i) {
            const char c = buffer_[i];
            if (c == '\n') {
                if (!discarding_) {
                    restartIdleTimer();
                    session_.handleLine(line_);
                }
                line_.clear();
                discarding_ = false;
                continue;
            }
            if (discarding_)
                continue;
            line_ += c;
            if (line_.size() > FtpSession::kMaxLine + 1) {
                reply("500 Command line too long.");
                line_.clear();
                discarding_ = true;
            }
        }
    }

    void restartIdleTimer() {
        idle_.expires_after(std::chrono::seconds(kIdleSeconds));
        auto self = shared_from_this();
        idle_.async_wait([this, self](const boost::system::error_code& e) {
            if (!e && !closed_) {
                LogMessage(LOG_INFO) << "An idle FTP client was disconnected";
                close();
            }
        });
    }

    void dropData() {
        ++generation_;
        boost::system::error_code ignored;
        if (dataAcceptor_)
            dataAcceptor_->close(ignored);
        if (dataSocket_)
            dataSocket_->close(ignored);
        dataConnected_ = false;
        // A transfer cut off by a new data socket runs again, whole, on the next one.
        if (active_) {
            active_ = false;
            sending_.reset();
            if (receiving_) {
                receiving_->close();
                receiving_.reset();
            }
        }
    }

    void startTransfer() {
        if (!dataConnected_ || active_ || transfers_.empty() || closed_)
            return;
        active_ = true;
        Transfer& t = transfers_.front();
        if (t.kind == Transfer::Text) {
            writeData(asio::buffer(t.text), [this] { finishTransfer(); });
        } else if (t.kind == Transfer::File) {
            sending_.emplace(t.file, std::ios::binary);
            sendBlock();
        } else {
            receiving_.emplace(t.file, std::ios::binary | std::ios::app);
            receiveBlock();
        }
    }

    template <typename Then>
    void writeData(asio::const_buffer bytes, Then then) {
        const unsigned generation = generation_;
        auto self = shared_from_this();
        asio::async_write(
            *dataSocket_, bytes,
            [this, self, generation, then](const boost::system::error_code& e, size_t) {
                if (generation != generation_ || closed_)
                    return;
                if (e) {
                    finishTransfer();
                    return;
                }
                then();
            });
    }

    void sendBlock() {
        sending_->read(block_.data(), block_.size());
        const size_t n = static_cast<size_t>(sending_->gcount());
        if (n == 0) {
            finishTransfer();
            return;
        }
        writeData(asio::buffer(block_.data(), n), [this] { sendBlock(); });
    }

    void receiveBlock() {
        const unsigned generation = generation_;
        auto self = shared_from_this();
        dataSocket_->async_read_some(
            asio::buffer(block_),
            [this, self, generation](const boost::system::error_code& e, size_t n) {
                if (generation != generation_ || closed_)
                    return;
                if (n > 0)
                    receiving_->write(block_.data(), static_cast<std::streamsize>(n));
                if (e) {
                    // The client closed the data connection: the upload is complete.
                    finishTransfer();
                    return;
                }
                receiveBlock();
            });
    }

    // The one end of the running transfer: its file put in place, "226", the data socket
    // closed.
    void finishTransfer() {
        if (!active_)
            return;
        Transfer t = std::move(transfers_.front());
        transfers_.pop_front();
        active_ = false;
        sending_.reset();
        if (receiving_) {
            receiving_->close();
            receiving_.reset();
            std::error_code error;
            fs::rename(t.file, t.target, error);
            if (error) {
                LogMessage(LOG_WARNING)
                    << "An upload could not be put in place: " << error.message();
                fs::remove(t.file, error);
            }
        }
        ++generation_;
        boost::system::error_code ignored;
        if (dataSocket_) {
            dataSocket_->shutdown(tcp::socket::shutdown_both, ignored);
            dataSocket_->close(ignored);
        }
        dataConnected_ = false;
        session_.transferEnded();
    }

    FtpServer* server_;
    asio::io_context& io_;
    tcp::socket control_;
    asio::steady_timer idle_;
    FtpSession session_;
    asio::ip::address peer_;
    std::array<char, 4096> buffer_{};
    std::string line_;
    bool discarding_ = false;
    std::deque<std::string> outbox_;
    bool closed_ = false;

    std::optional<tcp::acceptor> dataAcceptor_;
    std::optional<tcp::socket> dataSocket_;
    bool dataConnected_ = false;
    unsigned generation_ = 0;
    std::deque<Transfer> transfers_;
    bool active_ = false;
    std::optional<std::ifstream> sending_;
    std::optional<std::ofstream> receiving_;
    std::array<char, kBlock> block_{};
};

FtpServer::FtpServer(asio::io_context& io, Settings settings)
    : io_(io), settings_(std::move(settings)), acceptor_(io) {}

FtpServer::~FtpServer() {
    stop();
}

bool FtpServer::start() {
    if (running())
        return true;
    if (settings_.credential.empty()) {
        LogMessage(LOG_WARNING) << "The FTP server has no user and password; it does not start";
        return false;
    }
    commands_ = loadFtpCommandTable(settings_.commandTable);
    boost::system::error_code error;
    acceptor_.open(tcp::v4(), error);
    if (!error)
        acceptor_.set_option(tcp::acceptor::reuse_address(true), error);
    if (!error)
        acceptor_.bind(tcp::endpoint(asio::ip::address_v4::loopback(), settings_.port), error);
    if (!error)
        acceptor_.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        LogMessage(LOG_WARNING) << "The FTP server cannot listen on 127.0.0.1:" << settings_.port
                                << ": " << error.message();
        boost::system::error_code ignored;
        acceptor_.close(ignored);
        return false;
    }
    LogMessage(LOG_INFO) << "Listening on " << port();
    accept();
    return true;
}

void FtpServer::stop() {
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    std::vector<std::shared_ptr<Connection>> connections;
    connections.swap(connections_);
    for (const auto& connection : connections) {
        connection->detach();
        connection->close();
    }
}

std::string FtpServer::address() const {
    return running() ? "127.0.0.1:" + std::to_string(port()) : std::string();
}

uint16_t FtpServer::port() const {
    boost::system::error_code error;
    const tcp::endpoint local = acceptor_.local_endpoint(error);
    return error ? 0 : local.port();
}

void FtpServer::poll() {
    if (io_.stopped())
        io_.restart();
    for (int i = 0; i < kMaxHandlersPerPoll && io_.poll_one() > 0; ++i) {
    }
}

void FtpServer::accept() {
    acceptor_.async_accept([this](const boost::system::error_code& error, tcp::socket socket) {
        if (error == asio::error::operation_aborted || !acceptor_.is_open())
            return;
        if (!error) {
            auto connection = std::make_shared<Connection>(*this, std::move(socket));
            connections_.push_back(connection);
            connection->start();
        }
        accept();
    });
}

FtpCredential parseFtpCredential(const std::string& text) {
    std::string line = text.substr(0, text.find_first_of("\r\n"));
    const size_t colon = line.find(':');
    if (colon == std::string::npos)
        return {};
    return {line.substr(0, colon), line.substr(colon + 1)};
}

FtpCredential ftpCredentialFromSettings() {
    if (const char* value = std::getenv("INKBLADE_FTP_CREDENTIAL"))
        return parseFtpCredential(value);
    std::string folder;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        folder = std::string(config) + "/inkblade";
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        folder = std::string(home) + "/.config/inkblade";
    std::ifstream file(folder + "/ftp-credential");
    std::string line;
    if (folder.empty() || !file || !std::getline(file, line))
        return {};
    return parseFtpCredential(line);
}

void FtpServer::closed(Connection* connection) {
    for (auto it = connections_.begin(); it != connections_.end(); ++it) {
        if (it->get() == connection) {
            // Released once its own handlers have run.
            std::shared_ptr<Connection> keep = *it;
            connections_.erase(it);
            asio::post(io_, [keep] {});
            return;
        }
    }
}

}  // namespace vosk

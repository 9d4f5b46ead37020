#include "platform/ios/host/ftp_server.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <boost/asio/connect.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <optional>
#include <utility>

#include "engine/core/log_message.h"
#include "platform/ios/host/ftp_listing.h"

namespace vosk {

namespace asio = boost::asio;
using asio::ip::tcp;
namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxHandlersPerPoll = 1024;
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
          settings_(server.settings_),
          control_(std::move(socket)),
          idle_(server.io_),
          login_(server.io_),
          hold_(server.io_),
          session_(
              server.commands_, server.settings_.root, server.settings_.credential, *this,
              [this](const std::string& text) { reply(text); },
              server.settings_.choosePassivePort) {}

    void start() {
        boost::system::error_code ignored;
        peer_ = control_.remote_endpoint(ignored).address();
        session_.greet();
        restartIdleTimer();
        startLoginTimer();
        takeLines();
    }

    bool loggedIn() const { return session_.loggedIn(); }
    bool waitingForPasswordTurn() const { return holding_ == Hold::Password; }

    // The server hands this connection the turn its password waited for; false when no
    // password of it waits.
    bool takeTurn() {
        if (holding_ != Hold::Password)
            return false;
        release();
        return true;
    }

    // Ends everything at once (the server stops).
    void close() {
        if (closed_)
            return;
        closed_ = true;
        boost::system::error_code ignored;
        idle_.cancel();
        login_.cancel();
        hold_.cancel();
        control_.close(ignored);
        dropData();
        // An upload that never completed leaves nothing behind: its temporary goes with it.
        transfer_.reset();
        FtpServer* server = server_;
        server_ = nullptr;
        if (server)
            server->closed(this);
    }

    void detach() { server_ = nullptr; }
    size_t queuedReplyBytes() const { return outboxBytes_; }

    // FtpDataChannel
    std::string localAddress() const override {
        boost::system::error_code error;
        const tcp::endpoint local = control_.local_endpoint(error);
        return error ? std::string("127.0.0.1") : local.address().to_string();
    }

    bool listen(uint16_t port) override {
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
            dataAcceptor_.reset();
            return false;
        }
        dataSocket_.emplace(io_);
        auto self = shared_from_this();
        dataAcceptor_->async_accept(
            *dataSocket_, [this, self, generation](const boost::system::error_code& e) {
                if (generation != generation_ || closed_)
                    return;
                boost::system::error_code ignored;
                dataAcceptor_->close(ignored);
                // Only the control connection's own client may connect.
                if (e || dataSocket_->remote_endpoint(ignored).address() != peer_) {
                    dataUnavailable();
                    return;
                }
                dataConnected_ = true;
                startTransfer();
            });
        return true;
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
                                           dataUnavailable();
                                           return;
                                       }
                                       dataConnected_ = true;
                                       startTransfer();
                                   });
    }

    bool transferPending() const override { return transfer_.has_value(); }

    void sendListing(FtpDescriptor folder) override {
        begin(Transfer{Transfer::Listing, std::move(folder), {}, {}});
    }

    void sendFile(FtpDescriptor file) override {
        begin(Transfer{Transfer::File, std::move(file), {}, {}});
    }

    void receiveFile(std::unique_ptr<FtpUpload> upload) override {
        begin(Transfer{Transfer::Receive, {}, {}, std::move(upload)});
    }

  private:
    struct Transfer {
        enum Kind { Listing, File, Receive } kind;
        FtpDescriptor file;                   // the file sent, or the folder listed
        std::unique_ptr<FtpListing> listing;  // made afresh each time the transfer starts
        std::unique_ptr<FtpUpload> upload;    // the file received
    };

    // How a transfer ended: its data all moved, its data connection broken, or a local file
    // not read or written.
    enum class End { Complete, Aborted, LocalError };

    // Why the connection takes no lines for now.
    enum class Hold { None, Replies, Password };

    // Lines read ahead of those taken: enough to see a client leave while its lines wait.
    static constexpr size_t kReadAhead = 4096;

    void reply(const std::string& text) {
        // Before login nothing is logged: a stranger cannot fill the log.
        if (session_.loggedIn())
            LogMessage(LOG_DEBUG) << ">" << text;
        outbox_.push_back(text + "\r\n");
        outboxBytes_ += outbox_.back().size();
        if (outbox_.size() == 1)
            writeNext();
    }

    void writeNext() {
        if (closed_)
            return;
        if (outbox_.empty()) {
            if (ending())
                close();
            return;
        }
        auto self = shared_from_this();
        asio::async_write(
            control_, asio::buffer(outbox_.front()),
            [this, self](const boost::system::error_code& e, size_t) {
                if (closed_)
                    return;
                if (e) {
                    close();
                    return;
                }
                outboxBytes_ -= outbox_.front().size();
                outbox_.pop_front();
                // The client reads again: so does the server.
                if (holding_ == Hold::Replies && outboxBytes_ <= settings_.replyQueueLimit / 2)
                    release();
                writeNext();
            });
    }

    // Keeps a read pending while little is waiting, also while lines are held, so that a
    // client that leaves is seen at once.
    void read() {
        if (closed_ || reading_ || inputEnded_ || session_.closing() ||
            unread_.size() >= kReadAhead)
            return;
        reading_ = true;
        auto self = shared_from_this();
        control_.async_read_some(asio::buffer(buffer_),
                                 [this, self](const boost::system::error_code& e, size_t n) {
                                     reading_ = false;
                                     if (closed_)
                                         return;
                                     unread_.append(buffer_.data(), n);
                                     if (e && e != asio::error::eof) {
                                         close();
                                         return;
                                     }
                                     // The lines sent before the end are still carried out.
                                     inputEnded_ = e == asio::error::eof;
                                     takeLines();
                                 });
    }

    // Closing once the replies are written: after QUIT, or when the client's input ended and
    // its last line was carried out, transfer and all.
    bool ending() const {
        return session_.closing() ||
               (inputEnded_ && unread_.find('\n') == std::string::npos && !transfer_);
    }

    // Hands the complete lines that arrived to the session, at most kLinesPerPoll a poll. It
    // stops while the client leaves too many replies unread, and holds a password until its
    // turn; the lines not taken wait in unread_.
    void takeLines() {
        // A password whose client has gone gives up its place in line: nobody waits for it.
        if (inputEnded_ && holding_ == Hold::Password) {
            close();
            return;
        }
        while (!closed_ && !session_.closing() && holding_ == Hold::None) {
            if (outboxBytes_ > settings_.replyQueueLimit) {
                holdForReplies();
                break;
            }
            const size_t end = unread_.find('\n');
            if (end == std::string::npos) {
                // A line longer than the limit is answered once and dropped up to its end.
                if (!discarding_ && unread_.size() > FtpSession::kMaxLine + 1) {
                    reply("500 Command line too long.");
                    discarding_ = true;
                }
                if (discarding_)
                    unread_.clear();
                break;
            }
            if (discarding_) {
                unread_.erase(0, end + 1);
                discarding_ = false;
                continue;
            }
            if (!lineAllowedThisPoll())
                break;
            const std::string line = unread_.substr(0, end);
            const bool password = session_.isPasswordLine(line);
            if (password && !server_->passwordTurn(*this)) {
                holding_ = Hold::Password;
                if (inputEnded_)
                    close();
                break;
            }
            unread_.erase(0, end + 1);
            ++linesThisPoll_;
            // Only commands carried out count as activity.
            if (session_.handleLine(line))
                restartIdleTimer();
            if (session_.loggedIn())
                login_.cancel();
            if (password && server_)
                server_->passwordChecked(session_.loggedIn());
        }
        if (closed_)
            return;
        if (holding_ == Hold::None && !linesPutOff_ && ending()) {
            if (outbox_.empty())
                close();
            return;
        }
        read();
    }

    // Whether one more line may be taken in this poll; when not, the lines go on in the next.
    bool lineAllowedThisPoll() {
        if (linesPoll_ != server_->polls()) {
            linesPoll_ = server_->polls();
            linesThisPoll_ = 0;
        }
        if (linesThisPoll_ < kLinesPerPoll)
            return true;
        if (!linesPutOff_) {
            linesPutOff_ = true;
            auto self = shared_from_this();
            server_->nextPoll([this, self] {
                linesPutOff_ = false;
                takeLines();
            });
        }
        return false;
    }

    // Takes no lines until the client has read enough of its replies (release()); one that
    // leaves them unread past stallLimit is dropped.
    void holdForReplies() {
        holding_ = Hold::Replies;
        hold_.expires_after(settings_.stallLimit);
        auto self = shared_from_this();
        hold_.async_wait([this, self](const boost::system::error_code& e) {
            if (e || closed_ || holding_ != Hold::Replies)
                return;
            LogMessage(LOG_WARNING)
                << "An FTP client that does not read its replies was disconnected";
            close();
        });
    }

    void release() {
        holding_ = Hold::None;
        hold_.cancel();
        auto self = shared_from_this();
        // Taken in a handler of its own: release can be reached from inside a reply.
        asio::post(io_, [this, self] {
            if (holding_ == Hold::None)
                takeLines();
        });
    }

    void startLoginTimer() {
        login_.expires_after(settings_.loginLimit);
        auto self = shared_from_this();
        login_.async_wait([this, self](const boost::system::error_code& e) {
            if (e || closed_ || session_.loggedIn())
                return;
            if (server_)
                server_->note(LOGIN_LATE);
            close();
        });
    }

    void restartIdleTimer() {
        idle_.expires_after(settings_.idleLimit);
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
        dataFailed_ = false;
        // A transfer cut off by a new data socket runs again, whole, on the next one.
        active_ = false;
    }

    // The data connection cannot be had (refused, or taken by someone else): the transfer
    // waiting for it, and any until the next PORT or PASV, is answered 425.
    void dataUnavailable() {
        dropData();
        dataFailed_ = true;
        startTransfer();
    }

    void begin(Transfer transfer) {
        assert(!transfer_ && "the session starts one transfer at a time");
        transfer_.emplace(std::move(transfer));
        startTransfer();
    }

    void startTransfer() {
        if (!transfer_ || active_ || closed_)
            return;
        if (dataFailed_) {
            transfer_.reset();
            session_.dataConnectionFailed();
            return;
        }
        if (!dataConnected_)
            return;
        active_ = true;
        Transfer& t = *transfer_;
        if (t.kind == Transfer::Listing) {
            t.listing = std::make_unique<FtpListing>(t.file.get());
            sendListingPart();
        } else if (t.kind == Transfer::File) {
            sent_ = 0;
            sendBlock();
        } else if (t.upload->restart()) {
            // An upload run again stores only what this connection brings.
            receiveBlock();
        } else {
            finishTransfer(End::LocalError);
        }
    }

    // Runs work of the running transfer in the next poll, unless the transfer ended meanwhile.
    template <typename Work>
    void inNextPoll(Work work) {
        if (!server_)
            return;
        const unsigned generation = generation_;
        auto self = shared_from_this();
        server_->nextPoll([this, self, generation, work] {
            if (generation == generation_ && !closed_)
                work();
        });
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
                    LogMessage(LOG_INFO)
                        << "An FTP download or listing was cut off: " << e.message();
                    finishTransfer(End::Aborted);
                    return;
                }
                then();
            });
    }

    // One poll's part of the listing: a large folder is listed over many frames.
    void sendListingPart() {
        FtpListing& listing = *transfer_->listing;
        if (listing.done()) {
            finishTransfer(End::Complete);
            return;
        }
        listingPart_ = listing.next(kListingEntriesPerPoll);
        if (listingPart_.empty()) {
            inNextPoll([this] { sendListingPart(); });
            return;
        }
        writeData(asio::buffer(listingPart_),
                  [this] { inNextPoll([this] { sendListingPart(); }); });
    }

    void sendBlock() {
        const ssize_t n =
            ::pread(transfer_->file.get(), block_.data(), block_.size(), static_cast<off_t>(sent_));
        if (n < 0) {
            LogMessage(LOG_WARNING)
                << "A file could not be read for a download: " << std::strerror(errno);
            finishTransfer(End::LocalError);
            return;
        }
        if (n == 0) {
            finishTransfer(End::Complete);
            return;
        }
        sent_ += static_cast<size_t>(n);
        writeData(asio::buffer(block_.data(), static_cast<size_t>(n)), [this] { sendBlock(); });
    }

    void receiveBlock() {
        const unsigned generation = generation_;
        auto self = shared_from_this();
        dataSocket_->async_read_some(
            asio::buffer(block_),
            [this, self, generation](const boost::system::error_code& e, size_t n) {
                if (generation != generation_ || closed_)
                    return;
                if (n > 0 && !transfer_->upload->write(block_.data(), n)) {
                    LogMessage(LOG_WARNING)
                        << "An upload could not be written: " << std::strerror(errno);
                    finishTransfer(End::LocalError);
                    return;
                }
                if (e == asio::error::eof) {
                    // The client ended its data cleanly: the upload is complete.
                    finishTransfer(End::Complete);
                    return;
                }
                if (e) {
                    // A reset or any other error may have cut the file short anywhere.
                    LogMessage(LOG_INFO) << "An FTP upload was cut off (" << e.message()
                                         << "); the file it was to replace is kept";
                    finishTransfer(End::Aborted);
                    return;
                }
                receiveBlock();
            });
    }

    // The one end of the running transfer: a complete upload put in place, the data socket
    // closed, and its one reply. Only a complete transfer is answered 226.
    void finishTransfer(End end) {
        if (!active_)
            return;
        Transfer t = std::move(*transfer_);
        transfer_.reset();
        active_ = false;
        if (t.upload && end == End::Complete) {
            std::string error;
            if (!t.upload->place(error)) {
                LogMessage(LOG_WARNING) << "An upload could not be put in place: " << error;
                end = End::LocalError;
            }
        }
        // An upload not put in place takes its temporary with it: the file it was to replace
        // stays as it was.
        t.upload.reset();
        ++generation_;
        boost::system::error_code ignored;
        if (dataSocket_) {
            dataSocket_->shutdown(tcp::socket::shutdown_both, ignored);
            dataSocket_->close(ignored);
        }
        dataConnected_ = false;
        switch (end) {
            case End::Complete:
                session_.transferEnded();
                break;
            case End::Aborted:
                session_.transferAborted();
                break;
            case End::LocalError:
                session_.transferFailed();
                break;
        }
    }

    FtpServer* server_;
    asio::io_context& io_;
    const Settings settings_;
    tcp::socket control_;
    asio::steady_timer idle_;
    asio::steady_timer login_;
    asio::steady_timer hold_;
    FtpSession session_;
    asio::ip::address peer_;
    std::array<char, 4096> buffer_{};
    std::string unread_;
    bool reading_ = false;
    bool inputEnded_ = false;  // the client sends nothing more
    bool discarding_ = false;
    Hold holding_ = Hold::None;
    size_t linesPoll_ = 0;  // the poll linesThisPoll_ counts in
    size_t linesThisPoll_ = 0;
    bool linesPutOff_ = false;
    std::deque<std::string> outbox_;
    size_t outboxBytes_ = 0;
    bool closed_ = false;

    std::optional<tcp::acceptor> dataAcceptor_;
    std::optional<tcp::socket> dataSocket_;
    bool dataConnected_ = false;
    bool dataFailed_ = false;
    unsigned generation_ = 0;
    std::optional<Transfer> transfer_;
    bool active_ = false;
    size_t sent_ = 0;  // bytes of the running file transfer sent
    std::string listingPart_;
    std::array<char, kBlock> block_{};
};

FtpServer::FtpServer(asio::io_context& io, Settings settings)
    : io_(io), settings_(std::move(settings)), acceptor_(io), acceptRetry_(io), passwordTimer_(io) {
    notes_.resize(NOTE_KINDS);
    notes_[REFUSED] = std::make_unique<Note>(
        io, LOG_WARNING, "The FTP server's slots are all held by logged-in clients; refusing more");
    notes_[PUSHED_OUT] = std::make_unique<Note>(
        io, LOG_INFO, "An FTP client that had not logged in made room for a newer one");
    notes_[LOGIN_LATE] = std::make_unique<Note>(
        io, LOG_INFO, "An FTP client that did not log in in time was disconnected");
    notes_[LOGIN_FAILED] = std::make_unique<Note>(io, LOG_WARNING, "An FTP login failed");
}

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
    removeLeftoverUploads();
    accept();
    return true;
}

void FtpServer::removeLeftoverUploads() {
    // Only once listening: a second server refused the port leaves the first one's uploads be.
    const FtpDescriptor root(::open(settings_.root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root)
        return;
    const FtpUpload::Leftovers found = FtpUpload::removeLeftovers(root.get());
    if (found.removed == 0 && !found.limitReached)
        return;
    LogMessage log(LOG_INFO);
    log << "Leftover upload temporaries removed from the FTP folder: " << found.removed;
    if (found.limitReached)
        log << " (the search stopped after " << FtpUpload::kLeftoverEntries << " entries)";
}

void FtpServer::stop() {
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    acceptRetry_.cancel();
    passwordTimer_.cancel();
    passwordLine_.clear();
    passwordTurnHolder_ = nullptr;
    nextPoll_.clear();
    std::vector<std::shared_ptr<Connection>> connections;
    connections.swap(connections_);
    for (const auto& connection : connections) {
        connection->detach();
        connection->close();
    }
    for (size_t kind = 0; kind < notes_.size(); ++kind) {
        notes_[kind]->window.cancel();
        noteWindowEnded(static_cast<NoteKind>(kind));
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

size_t FtpServer::poll() {
    if (io_.stopped())
        io_.restart();
    ++polls_;
    std::vector<std::function<void()>> due;
    due.swap(nextPoll_);
    for (const auto& work : due)
        work();
    size_t ran = due.size();
    while (ran < kMaxHandlersPerPoll && io_.poll_one() > 0)
        ++ran;
    return ran;
}

size_t FtpServer::queuedReplyBytes() const {
    size_t bytes = 0;
    for (const auto& connection : connections_)
        bytes += connection->queuedReplyBytes();
    return bytes;
}

void FtpServer::accept() {
    acceptor_.async_accept([this](const boost::system::error_code& error, tcp::socket socket) {
        if (error == asio::error::operation_aborted || !acceptor_.is_open())
            return;
        if (error) {
            // Out of descriptors the listener stays readable: trying again at once would spin.
            if (!acceptFailing_)
                LogMessage(LOG_WARNING) << "The FTP server cannot accept a connection ("
                                        << error.message() << "); it tries again shortly";
            acceptFailing_ = true;
            acceptRetry_.expires_after(kAcceptRetry);
            acceptRetry_.async_wait([this](const boost::system::error_code& e) {
                if (!e && acceptor_.is_open())
                    accept();
            });
            return;
        }
        acceptFailing_ = false;
        if (!makeRoom()) {
            refuse(std::move(socket));
        } else {
            auto connection = std::make_shared<Connection>(*this, std::move(socket));
            connections_.push_back(connection);
            connection->start();
        }
        accept();
    });
}

bool FtpServer::makeRoom() {
    const size_t max = settings_.maxConnections;
    size_t strangers = 0;
    for (const auto& connection : connections_)
        strangers += connection->loggedIn() ? 0 : 1;
    if (strangers > 0 && (strangers + 1 >= max || connections_.size() >= max)) {
        // connections_ keeps the order they came in: the first not logged in waited longest.
        // One whose password waits in line keeps its place while another can go, so that a
        // password in line is checked within its few turns.
        auto oldest = std::find_if(connections_.begin(), connections_.end(), [](const auto& c) {
            return !c->loggedIn() && !c->waitingForPasswordTurn();
        });
        if (oldest == connections_.end())
            oldest = std::find_if(connections_.begin(), connections_.end(),
                                  [](const auto& c) { return !c->loggedIn(); });
        const std::shared_ptr<Connection> leaving = *oldest;
        note(PUSHED_OUT);
        leaving->close();
    }
    return connections_.size() < max;
}

void FtpServer::refuse(tcp::socket socket) {
    note(REFUSED);
    // Said without waiting: a client that does not read gets nothing more.
    static const std::string kFull = "421 Too many connections; try again later.\r\n";
    boost::system::error_code ignored;
    socket.non_blocking(true, ignored);
    socket.write_some(asio::buffer(kFull), ignored);
    socket.shutdown(tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
}

bool FtpServer::passwordTurn(Connection& connection) {
    if (passwordTurnHolder_ == &connection) {
        passwordTurnHolder_ = nullptr;
        return true;
    }
    if (!passwordTurnHolder_ && passwordLine_.empty() && Clock::now() >= nextPasswordCheck_)
        return true;
    if (std::find(passwordLine_.begin(), passwordLine_.end(), &connection) == passwordLine_.end())
        passwordLine_.push_back(&connection);
    handTurnWhenDue();
    return false;
}

void FtpServer::passwordChecked(bool loggedIn) {
    ++passwordsChecked_;
    const Clock::time_point now = Clock::now();
    if (loggedIn) {
        nextPasswordCheck_ = std::min(nextPasswordCheck_, now);
    } else {
        nextPasswordCheck_ = now + settings_.loginFailureDelay;
        note(LOGIN_FAILED);
    }
    handTurnWhenDue();
}

void FtpServer::handTurnWhenDue() {
    if (passwordTurnHolder_ || passwordLine_.empty())
        return;
    passwordTimer_.expires_at(nextPasswordCheck_);
    passwordTimer_.async_wait([this](const boost::system::error_code& e) {
        while (!e && !passwordTurnHolder_ && !passwordLine_.empty()) {
            Connection* next = passwordLine_.front();
            passwordLine_.pop_front();
            if (next->takeTurn())
                passwordTurnHolder_ = next;
        }
    });
}

void FtpServer::note(NoteKind kind) {
    Note& n = *notes_[kind];
    if (n.open) {
        ++n.count;
        return;
    }
    LogMessage(n.level) << n.text;
    n.open = true;
    n.count = 0;
    n.window.expires_after(settings_.noteWindow);
    n.window.async_wait([this, kind](const boost::system::error_code& e) {
        if (!e)
            noteWindowEnded(kind);
    });
}

void FtpServer::noteWindowEnded(NoteKind kind) {
    Note& n = *notes_[kind];
    if (n.count == 0) {
        n.open = false;  // the burst is over: the next one is said again
        return;
    }
    LogMessage(n.level) << n.text << " (" << n.count << " more in "
                        << settings_.noteWindow.count() / 1000.0 << " s)";
    n.count = 0;
    if (!acceptor_.is_open()) {
        n.open = false;
        return;
    }
    n.window.expires_after(settings_.noteWindow);
    n.window.async_wait([this, kind](const boost::system::error_code& e) {
        if (!e)
            noteWindowEnded(kind);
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
    // A password that waited in line gives its place up, and an unused turn goes to the next.
    passwordLine_.erase(std::remove(passwordLine_.begin(), passwordLine_.end(), connection),
                        passwordLine_.end());
    if (passwordTurnHolder_ == connection) {
        passwordTurnHolder_ = nullptr;
        handTurnWhenDue();
    }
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

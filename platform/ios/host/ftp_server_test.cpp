#include "platform/ios/host/ftp_server.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/ios/host/ftp_listing.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace vosk {
namespace {

namespace fs = std::filesystem;

const FtpCredential kCredential{"dev", "s3cret"};

std::string builtCommandTable() {
    return (fs::path(VOSK_GAME_PROGRAM).parent_path() / "data" / "ftp_commands.plist").string();
}

// The processor time this thread has taken, in seconds.
double threadSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A free loopback port, found by binding port 0.
uint16_t freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(fd);
    return ntohs(a.sin_port);
}

// A blocking client on its own thread, every read bounded by five seconds.
class LineClient {
  public:
    explicit LineClient(uint16_t port, const char* from = nullptr) : fd_(connectTo(port, from)) {}
    ~LineClient() {
        if (fd_ >= 0)
            ::close(fd_);
    }

    // Connects from the loopback address from when one is given.
    static int connectTo(uint16_t port, const char* from = nullptr) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        timeval limit{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        if (from) {
            sockaddr_in local{};
            local.sin_family = AF_INET;
            ::inet_pton(AF_INET, from, &local.sin_addr);
            ::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
        }
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    void send(const std::string& line) {
        const std::string bytes = line + "\r\n";
        ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

    // Sends nothing more, and goes on reading.
    void endInput() { ::shutdown(fd_, SHUT_WR); }

    // The next reply line without its CR LF; "<closed>" at the end, "<timeout>" after 5 s.
    // A server that closes while a line of ours is still unread in its buffer resets the
    // connection instead of ending it; to the client that is a close all the same.
    std::string line() {
        std::string text;
        char c = 0;
        for (;;) {
            const ssize_t n = ::recv(fd_, &c, 1, 0);
            if (n == 0 || (n < 0 && errno == ECONNRESET))
                return text.empty() ? "<closed>" : text;
            if (n < 0)
                return errno == EAGAIN || errno == EWOULDBLOCK ? "<timeout>" : "<error>";
            if (c == '\n')
                break;
            text += c;
        }
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        return text;
    }

    // Everything until the peer closes.
    static std::string readAll(int fd) {
        std::string bytes;
        char buffer[4096];
        for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            bytes.append(buffer, static_cast<size_t>(n));
        return bytes;
    }

  private:
    int fd_;
};

class FtpServerTest : public ::testing::Test {
  protected:
    FtpServerTest() {
        root_ = outer_ / "root";
        fs::create_directories(root_);
        // A sibling whose name starts like the root's, and a link leading into it.
        fs::create_directories(outer_ / "root2");
        outer_.write("root2/secret", "not yours");
        fs::create_symlink(outer_ / "root2", root_ / "link");
    }

    FtpServer::Settings serverSettings(FtpCredential credential = kCredential) const {
        FtpServer::Settings settings;
        settings.root = root_.string();
        settings.credential = std::move(credential);
        settings.commandTable = builtCommandTable();
        settings.choosePassivePort = &freePort;
        settings.loginFailureDelay = std::chrono::milliseconds(20);
        return settings;
    }

    std::unique_ptr<FtpServer> startServer(
        FtpCredential credential = kCredential,
        const std::function<void(FtpServer::Settings&)>& adjust = {}) {
        FtpServer::Settings settings = serverSettings(std::move(credential));
        if (adjust)
            adjust(settings);
        auto server = std::make_unique<FtpServer>(io_, settings);
        if (!server->start())
            return nullptr;
        return server;
    }

    // Runs the client on a thread of its own while this thread polls the server (and calls
    // eachPoll after each poll).
    void run(FtpServer& server, const std::function<void()>& client,
             const std::function<void()>& eachPoll = {}) {
        std::atomic<bool> done{false};
        std::thread thread([&] {
            client();
            done = true;
        });
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done && std::chrono::steady_clock::now() < limit) {
            const double began = threadSeconds();
            server.poll();
            mostPollSeconds_ = std::max(mostPollSeconds_, threadSeconds() - began);
            if (eachPoll)
                eachPoll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        thread.join();
        server.poll();
    }

    // Logs in as the developer; with the server given, answers how many passwords it checked
    // from the PASS to its reply, the developer's own among them.
    static size_t logIn(LineClient& c, const FtpServer* server = nullptr) {
        EXPECT_EQ(c.line(), "220 DevFTP server ready.");
        c.send("USER dev");
        EXPECT_EQ(c.line(), "331 Password required for dev");
        const size_t checked = server ? server->passwordsChecked() : 0;
        c.send("PASS s3cret");
        EXPECT_EQ(c.line(), "230 User dev logged in.");
        return server ? server->passwordsChecked() - checked : 0;
    }

    // Starts a server on the root in a child process, begins an upload of each name there with
    // `bytes` sent, and kills the child with SIGKILL while they run, as a crash of the game does.
    void killMidUploads(const std::vector<std::string>& names, size_t bytes);

    test::TempDir outer_;
    fs::path root_;
    boost::asio::io_context io_;
    // The most processor time one poll of run() took: the server's own work, whatever else
    // the machine runs.
    double mostPollSeconds_ = 0;
};

struct Exchange {
    std::string send;
    std::vector<std::string> replies;
};

TEST_F(FtpServerTest, AScriptedSessionGetsEveryReplyText) {
    outer_.write("root/small", std::string(10239, 's'));
    outer_.write("root/big", std::string(10240, 'b'));
    const std::vector<Exchange> session = {
        {"NOOP", {"200 NOOP command successful."}},
        {"PWD", {"530 Please login with USER and PASS."}},
        {"USER dev", {"331 Password required for dev"}},
        {"PASS s3cret", {"230 User dev logged in."}},
        {"PWD", {"257 \"/\" is the current directory."}},
        {"CWD ..", {"550 CWD failed."}},
        {"CWD /../root2", {"550 CWD failed."}},
        {"CWD link", {"550 CWD failed."}},
        {"MKD sub", {"250 MKD command successful."}},
        {"MKD sub", {"550 sub: File exists."}},
        {"MKD made/on/the/way", {"250 MKD command successful."}},
        {"MKD ../outside", {"550 ../outside: Permission denied."}},
        {"CWD sub", {"250 OK. Current directory is /sub/"}},
        {"PWD", {"257 \"/sub/\" is the current directory."}},
        {"CDUP", {"250 CDUP command successful."}},
        {"CDUP", {"250 CDUP command successful."}},
        {"PWD", {"257 \"/\" is the current directory."}},
        {"SYST", {"215 UNIX Type: L8 Version: devftp 1.0"}},
        {"STAT", {"211-localhost FTP server status:", "211 End of Status"}},
        {"FEAT", {"211-Features supported", "211 End"}},
        {"OPTS UTF8 ON", {"502 Unknown command 'UTF8'"}},
        {"TYPE I", {"200 Type set to  I."}},
        {"SIZE small", {"213 10239"}},
        {"SIZE /big", {"550 /big file too large for SIZE."}},
        {"SIZE link/secret", {"550 link/secret No such file or directory."}},
        {"RNTO other", {"550 RNTO command failed."}},
        {"RNFR missing", {"550 RNFR command failed."}},
        {"RNFR small", {"350 RNFR command successful."}},
        {"RNTO renamed", {"250 RNTO command successful."}},
        {"RETR sub", {"550 sub: Not a plain file."}},
        {"RETR nothing", {"550 nothing No such file or directory."}},
        {"RETR ../root2/secret", {"550 ../root2/secret No such file or directory."}},
        {"DELE sub", {"550 DELE command unsuccessful."}},
        {"DELE renamed", {"250 DELE command successful."}},
        {"MLST big", {"502 Command not implemented."}},
        {"XyZzY now", {"500 'XyZzY': command not understood."}},
        // A reply is one line: the control bytes of an echoed name are not sent.
        {"RETR a\rb", {"550 a?b No such file or directory."}},
        {std::string("RETR a\0b", 8), {"550 a?b No such file or directory."}},
        {"Xy\rZ", {"500 'Xy?Z': command not understood."}},
        {"RETR", {"501 Syntax error in parameters or arguments."}},
        {"LIST" + std::string(600, ' '), {"500 Command line too long."}},
        {"NOOP", {"200 NOOP command successful."}},
        {"QUIT",
         {"221- Data traffic for this session was 0 bytes in 0 files",
          "221 Thank you for using the FTP service on localhost.", "<closed>"}},
    };
    auto server = startServer();
    ASSERT_TRUE(server);
    run(*server, [&] {
        LineClient c(server->port());
        EXPECT_EQ(c.line(), "220 DevFTP server ready.");
        for (const Exchange& e : session) {
            c.send(e.send);
            for (const std::string& reply : e.replies)
                EXPECT_EQ(c.line(), reply) << "after " << e.send.substr(0, 40);
        }
    });
    EXPECT_TRUE(fs::is_directory(root_ / "sub"));
    EXPECT_FALSE(fs::exists(root_ / "small"));
    EXPECT_TRUE(fs::exists(outer_ / "root2/secret"));
    EXPECT_EQ(server->connections(), 0u);
}

// Before a successful PASS only a few verbs answer; three failed logins close the connection,
// and an unknown user fails exactly like a wrong password.
TEST_F(FtpServerTest, LoginIsRequiredAndThreeFailuresDisconnect) {
    auto server = startServer();
    ASSERT_TRUE(server);
    test::LogCapture log;
    run(*server, [&] {
        LineClient c(server->port());
        EXPECT_EQ(c.line(), "220 DevFTP server ready.");
        for (const char* verb : {"LIST", "RETR x", "STOR x", "CWD /", "PASV", "DELE x"}) {
            c.send(verb);
            EXPECT_EQ(c.line(), "530 Please login with USER and PASS.") << verb;
        }
        c.send("USER stranger");
        EXPECT_EQ(c.line(), "331 Password required for stranger");
        c.send("PASS s3cret");
        EXPECT_EQ(c.line(), "530 Please login with USER and PASS.");
        c.send("USER dev");
        EXPECT_EQ(c.line(), "331 Password required for dev");
        c.send("PASS wrong");
        EXPECT_EQ(c.line(), "530 Please login with USER and PASS.");
        c.send("PASS guess-again");
        EXPECT_EQ(c.line(), "530 Please login with USER and PASS.");
        EXPECT_EQ(c.line(), "<closed>");
    });
    EXPECT_EQ(log.text().find("s3cret"), std::string::npos);
    EXPECT_EQ(log.text().find("guess-again"), std::string::npos);
}

// Every verb that needs an argument, sent bare, and the data ports refused.
TEST_F(FtpServerTest, BareVerbsAndPrivilegedPortsAreSyntaxErrors) {
    auto server = startServer();
    ASSERT_TRUE(server);
    run(*server, [&] {
        LineClient c(server->port());
        logIn(c);
        for (const char* line : {"USER",
                                 "OPTS",
                                 "TYPE",
                                 "PORT",
                                 "LPRT",
                                 "EPRT",
                                 "CWD",
                                 "MKD",
                                 "RETR",
                                 "STOR",
                                 "DELE",
                                 "SIZE",
                                 "RNFR",
                                 "RNTO",
                                 "PORT 127,0,0,1,3,255",
                                 "PORT 1,2,3",
                                 "PORT a,b,c,d,e,f",
                                 "EPRT |1|127.0.0.1|1023|",
                                 "EPRT |1|127.0.0.1|",
                                 "LPRT 6,16,1,2"}) {
            c.send(line);
            EXPECT_EQ(c.line(), "501 Syntax error in parameters or arguments.") << line;
        }
    });
}

// The listing's whole lines, in the C locale and UTC.
TEST_F(FtpServerTest, ListingLinesKeepTheirFormat) {
    const char* zone = std::getenv("TZ");
    const std::string saved = zone ? zone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    outer_.write("root/notes.txt", "hello");
    fs::create_directories(root_ / "folder");
    outer_.write("root/folder/a", "1");
    outer_.write("root/folder/b", "2");
    outer_.write("root/.hidden", "x");
    fs::remove(root_ / "link");
    chmod((root_ / "notes.txt").c_str(), 0644);
    chmod((root_ / "folder").c_str(), 0777);
    const timespec when[2] = {{1709647620, 0}, {1709647620, 0}};  // 2024-03-05 14:07 UTC
    utimensat(AT_FDCWD, (root_ / "notes.txt").c_str(), when, 0);
    utimensat(AT_FDCWD, (root_ / "folder").c_str(), when, 0);
    struct stat folder {};
    stat((root_ / "folder").c_str(), &folder);
    const std::string owner = getpwuid(folder.st_uid)->pw_name;
    const std::string group = getgrgid(folder.st_gid)->gr_name;
    char expected[512];
    std::snprintf(expected, sizeof expected,
                  "total 2\r\n"
                  "drwxrwxrwx     2 %12s %12s %10llu Mar 05 14:07 folder\n"
                  "-rw-r--r--     1 %12s %12s          5 Mar 05 14:07 notes.txt\n",
                  owner.c_str(), group.c_str(), static_cast<unsigned long long>(folder.st_size),
                  owner.c_str(), group.c_str());
    const FtpDescriptor served(::open(root_.c_str(), O_RDONLY | O_DIRECTORY));
    EXPECT_EQ(ftpListing(served.get()), expected);
    if (zone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// A LIST sent before the data connection exists is delivered when the client connects, with
// exactly one "226" for the transfer.
TEST_F(FtpServerTest, AListBeforeTheDataConnectionArrivesOnceItConnects) {
    outer_.write("root/save.xml", "<save/>");
    auto server = startServer();
    ASSERT_TRUE(server);
    run(*server, [&] {
        LineClient c(server->port());
        logIn(c);
        c.send("PASV");
        const std::string reply = c.line();
        int h1, h2, h3, h4, p1, p2;
        ASSERT_EQ(std::sscanf(reply.c_str(), "227 Entering Passive Mode (%d,%d,%d,%d,%d,%d)", &h1,
                              &h2, &h3, &h4, &p1, &p2),
                  6)
            << reply;
        EXPECT_EQ(h1 * 1000 + h4, 127001);
        const int port = p1 * 256 + p2;
        EXPECT_GE(port, 1024);
        c.send("LIST");
        EXPECT_EQ(c.line(), "150 Opening ASCII mode data connection for '/bin/ls'.");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const int data = LineClient::connectTo(static_cast<uint16_t>(port));
        ASSERT_GE(data, 0);
        const std::string listing = LineClient::readAll(data);
        ::close(data);
        EXPECT_EQ(listing.rfind("total 2\r\n", 0), 0u) << listing;  // the file and the link
        EXPECT_NE(listing.find(" save.xml\n"), std::string::npos) << listing;
        EXPECT_EQ(c.line(), "226 Transfer complete.");
        c.send("NOOP");
        EXPECT_EQ(c.line(), "200 NOOP command successful.");
    });
}

size_t collect(char* bytes, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(bytes, size * count);
    return size * count;
}

size_t supply(char* bytes, size_t size, size_t count, void* in) {
    auto* source = static_cast<std::pair<const std::string*, size_t>*>(in);
    const size_t n = std::min(size * count, source->first->size() - source->second);
    std::memcpy(bytes, source->first->data() + source->second, n);
    source->second += n;
    return n;
}

// Uploads and fetches a file holding every byte value, in each of the four data-connection
// modes, with libcurl as the client.
TEST_F(FtpServerTest, FilesTravelByteForByteInEveryMode) {
    std::string content;
    for (int i = 0; i < 300 * 256; ++i)  // more than one 64 KiB block
        content += static_cast<char>(i % 256);
    auto server = startServer();
    ASSERT_TRUE(server);
    struct Mode {
        const char* name;
        bool active;
        bool extended;
    };
    for (const Mode m : {Mode{"PASV", false, false}, Mode{"EPSV", false, true},
                         Mode{"PORT", true, false}, Mode{"EPRT", true, true}}) {
        SCOPED_TRACE(m.name);
        const std::string url = "ftp://127.0.0.1:" + std::to_string(server->port()) + "/" +
                                std::string(m.name) + ".bin";
        std::string fetched;
        CURLcode uploaded = CURLE_OK, downloaded = CURLE_OK;
        run(*server, [&] {
            for (bool upload : {true, false}) {
                CURL* curl = curl_easy_init();
                curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
                curl_easy_setopt(curl, CURLOPT_USERPWD, "dev:s3cret");
                curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
                // The server answers SIZE only below 10240 bytes: fetch without asking.
                curl_easy_setopt(curl, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
                if (m.active) {
                    curl_easy_setopt(curl, CURLOPT_FTPPORT, "127.0.0.1");
                    curl_easy_setopt(curl, CURLOPT_FTP_USE_EPRT, m.extended ? 1L : 0L);
                } else {
                    curl_easy_setopt(curl, CURLOPT_FTP_USE_EPSV, m.extended ? 1L : 0L);
                }
                std::pair<const std::string*, size_t> source(&content, 0);
                if (upload) {
                    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
                    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &supply);
                    curl_easy_setopt(curl, CURLOPT_READDATA, &source);
                    uploaded = curl_easy_perform(curl);
                } else {
                    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
                    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &fetched);
                    downloaded = curl_easy_perform(curl);
                }
                curl_easy_cleanup(curl);
            }
        });
        EXPECT_EQ(uploaded, CURLE_OK) << curl_easy_strerror(uploaded);
        EXPECT_EQ(downloaded, CURLE_OK) << curl_easy_strerror(downloaded);
        EXPECT_EQ(test::TempDir::read((root_ / (std::string(m.name) + ".bin")).string()), content);
        EXPECT_TRUE(fetched == content) << fetched.size() << " bytes fetched";
    }
    // Uploads leave no temporary file behind.
    for (const auto& entry : fs::directory_iterator(root_))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

// Without a user and password, or with a missing command table, the server says so.
TEST_F(FtpServerTest, StartingNeedsACredentialAndAMissingTableUnderstandsNothing) {
    {
        test::LogCapture log;
        EXPECT_FALSE(startServer(FtpCredential{}));
        EXPECT_TRUE(
            log.has("WARNING", "The FTP server has no user and password; it does not start"));
    }
    FtpServer::Settings settings;
    settings.root = root_.string();
    settings.credential = kCredential;
    settings.commandTable = outer_ / "nowhere.plist";
    FtpServer server(io_, settings);
    test::LogCapture log;
    ASSERT_TRUE(server.start());
    EXPECT_TRUE(log.has("WARNING", "ftp_commands.plist missing")) << log.text();
    EXPECT_EQ(server.address(), "127.0.0.1:" + std::to_string(server.port()));
    run(server, [&] {
        LineClient c(server.port());
        EXPECT_EQ(c.line(), "220 DevFTP server ready.");
        c.send("USER dev");
        EXPECT_EQ(c.line(), "500 'USER': command not understood.");
    });
    server.stop();
    EXPECT_EQ(server.address(), "");
}

// Asks for a passive data port; 0 when none is given.
int passivePort(LineClient& c) {
    c.send("PASV");
    const std::string reply = c.line();
    int h1, h2, h3, h4, p1, p2;
    if (std::sscanf(reply.c_str(), "227 Entering Passive Mode (%d,%d,%d,%d,%d,%d)", &h1, &h2, &h3,
                    &h4, &p1, &p2) != 6) {
        ADD_FAILURE() << reply;
        return 0;
    }
    return p1 * 256 + p2;
}

// Asks for a passive data port and connects to it; -1 when either fails.
int openPassive(LineClient& c) {
    const int port = passivePort(c);
    return port > 0 ? LineClient::connectTo(static_cast<uint16_t>(port)) : -1;
}

// Opens a passive data connection and starts an upload of name over it: its data socket, or
// -1 when the connection could not be made.
int startUpload(LineClient& c, const std::string& name) {
    const int data = openPassive(c);
    if (data < 0)
        return -1;
    c.send("STOR " + name);
    EXPECT_EQ(c.line(), "150 Opening BINARY mode data connection for '" + name + "'.");
    return data;
}

void sendAll(int fd, const std::string& bytes) {
    for (size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<size_t>(n);
    }
}

// Waits until an upload's hidden temporary in folder holds size bytes, so that what follows
// meets an upload under way; the limit only ends a hung test on a busy machine.
bool uploadReached(const fs::path& folder, uintmax_t size) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < limit) {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            const std::string name = entry.path().filename().string();
            if (name[0] == '.' && fs::file_size(entry.path(), error) == size)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

std::vector<std::string> hiddenEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string()[0] == '.')
            names.push_back(entry.path().filename().string());
    }
    return names;
}

// A link planted where an upload used to put its temporary leads nowhere: the upload neither
// writes through it nor leaves its target a link.
TEST_F(FtpServerTest, AnUploadNeverWritesThroughAPlantedLink) {
    fs::create_directories(outer_ / "outside");
    outer_.write("outside/victim.txt", "keep");
    fs::create_symlink("../outside/victim.txt", root_ / ".up.txt.upload");
    auto server = startServer();
    ASSERT_TRUE(server);
    run(*server, [&] {
        LineClient c(server->port());
        logIn(c);
        const int data = startUpload(c, "up.txt");
        ASSERT_GE(data, 0);
        sendAll(data, "uploaded");
        ::close(data);
        EXPECT_EQ(c.line(), "226 Transfer complete.");
    });
    EXPECT_EQ(test::TempDir::read(outer_ / "outside/victim.txt"), "keep");
    EXPECT_FALSE(fs::is_symlink(root_ / "up.txt"));
    EXPECT_EQ(test::TempDir::read((root_ / "up.txt").string()), "uploaded");
    EXPECT_EQ(hiddenEntries(root_), std::vector<std::string>{".up.txt.upload"});
}

// A new data connection in the middle of an upload runs it again: the file holds what the
// retry brought, not the abandoned bytes before it.
TEST_F(FtpServerTest, ARetriedUploadStoresOnlyWhatTheRetryBrought) {
    auto server = startServer();
    ASSERT_TRUE(server);
    run(*server, [&] {
        LineClient c(server->port());
        logIn(c);
        const int first = startUpload(c, "retry.bin");
        ASSERT_GE(first, 0);
        sendAll(first, std::string(1000, 'A'));
        EXPECT_TRUE(uploadReached(root_, 1000));
        const int second = openPassive(c);
        ASSERT_GE(second, 0);
        sendAll(second, std::string(500, 'B'));
        ::close(second);
        EXPECT_EQ(c.line(), "226 Transfer complete.");
        ::close(first);
    });
    const std::string stored = test::TempDir::read((root_ / "retry.bin").string());
    EXPECT_TRUE(stored == std::string(500, 'B')) << stored.size() << " bytes stored";
    EXPECT_TRUE(hiddenEntries(root_).empty());
}

// Two uploads of one name at once each store their own bytes, whole; the one that completes
// last is the file.
TEST_F(FtpServerTest, TwoUploadsOfOneNameEachStoreTheirOwnBytes) {
    auto server = startServer();
    ASSERT_TRUE(server);
    run(*server, [&] {
        LineClient a(server->port()), b(server->port());
        logIn(a);
        logIn(b);
        const int dataA = openPassive(a);
        const int dataB = openPassive(b);
        ASSERT_GE(dataA, 0);
        ASSERT_GE(dataB, 0);
        a.send("STOR same.bin");
        EXPECT_EQ(a.line(), "150 Opening BINARY mode data connection for 'same.bin'.");
        sendAll(dataA, std::string(1000, 'A'));
        EXPECT_TRUE(uploadReached(root_, 1000));
        b.send("STOR same.bin");
        EXPECT_EQ(b.line(), "150 Opening BINARY mode data connection for 'same.bin'.");
        sendAll(dataB, std::string(100000, 'B'));
        ::close(dataB);
        EXPECT_EQ(b.line(), "226 Transfer complete.");
        EXPECT_TRUE(test::TempDir::read((root_ / "same.bin").string()) == std::string(100000, 'B'));
        ::close(dataA);
        EXPECT_EQ(a.line(), "226 Transfer complete.");
    });
    const std::string last = test::TempDir::read((root_ / "same.bin").string());
    EXPECT_TRUE(last == std::string(1000, 'A')) << last.size() << " bytes stored";
    EXPECT_TRUE(hiddenEntries(root_).empty());
}

// An upload whose name became a folder while it ran cannot be put in place: the client is
// told so, never "226", and nothing is left behind.
TEST_F(FtpServerTest, AnUploadThatCannotBePutInPlaceIsNotReportedComplete) {
    auto server = startServer();
    ASSERT_TRUE(server);
    test::LogCapture log;
    run(*server, [&] {
        LineClient c(server->port());
        logIn(c);
        const int data = startUpload(c, "clash");
        ASSERT_GE(data, 0);
        sendAll(data, "late");
        EXPECT_TRUE(uploadReached(root_, 4));
        fs::create_directories(root_ / "clash");
        outer_.write("root/clash/inside", "kept");
        ::close(data);
        EXPECT_EQ(c.line(), "451 Requested action aborted: local error in processing.");
    });
    EXPECT_EQ(test::TempDir::read((root_ / "clash/inside").string()), "kept");
    EXPECT_TRUE(hiddenEntries(root_).empty());
    EXPECT_EQ(log.count("WARNING", "An upload could not be put in place"), 1) << log.text();
}

// Closes a socket with a reset, as a client that is killed or gives up does.
void resetAndClose(int fd) {
    const linger now{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    ::close(fd);
}

// An upload whose data connection is reset part way replaces nothing: the developer's file
// stays whole, the client hears 426, never 226, nothing is left behind, and the session goes
// on to an upload that ends cleanly.
TEST_F(FtpServerTest, AnUploadCutOffByAResetKeepsTheFileAndIsAnswered426) {
    std::string kept;
    for (int i = 0; kept.size() < (1u << 20); ++i)
        kept += std::to_string(i) + "\n";
    outer_.write("root/keep.bin", kept);
    constexpr size_t kSent = 200 * 1024;
    auto server = startServer();
    ASSERT_TRUE(server);
    test::LogCapture log;
    run(*server, [&] {
        LineClient c(server->port());
        logIn(c);
        const int cut = startUpload(c, "keep.bin");
        ASSERT_GE(cut, 0);
        sendAll(cut, std::string(kSent, 'F'));
        EXPECT_TRUE(uploadReached(root_, kSent));
        resetAndClose(cut);
        EXPECT_EQ(c.line(), "426 Connection closed; transfer aborted.");
        const std::string after = test::TempDir::read((root_ / "keep.bin").string());
        EXPECT_TRUE(after == kept) << after.size() << " bytes in keep.bin";
        EXPECT_TRUE(hiddenEntries(root_).empty());

        const int whole = startUpload(c, "keep.bin");
        ASSERT_GE(whole, 0);
        sendAll(whole, "whole");
        ::close(whole);
        EXPECT_EQ(c.line(), "226 Transfer complete.");
    });
    EXPECT_EQ(test::TempDir::read((root_ / "keep.bin").string()), "whole");
    EXPECT_TRUE(hiddenEntries(root_).empty());
    EXPECT_EQ(log.count("INFO", "An FTP upload was cut off"), 1) << log.text();
}

// A download or a listing whose data connection the client resets, part way or before the
// first byte, is answered 426, never 226, and the session goes on. Writing into the reset
// connection raises no SIGPIPE: with its default action the test process would end.
TEST_F(FtpServerTest, ADownloadOrListingCutOffByTheClientIsAnswered426) {
    { std::ofstream big(root_ / "big.bin", std::ios::binary); }
    // Far more than the sockets' buffers hold, so the server is still sending at the reset.
    fs::resize_file(root_ / "big.bin", 64u << 20);
    struct Case {
        std::string command;
        std::string opening;
        size_t readBeforeReset;  // 0: reset before the command is sent
    };
    const Case cases[] = {
        {"RETR big.bin", "150 Opening BINARY mode data connection for 'big.bin'.", 128 * 1024},
        {"LIST", "150 Opening ASCII mode data connection for '/bin/ls'.", 0},
    };
    auto server = startServer();
    ASSERT_TRUE(server);
    const auto savedPipeAction = std::signal(SIGPIPE, SIG_DFL);
    run(*server, [&] {
        LineClient c(server->port());
        logIn(c);
        for (const Case& k : cases) {
            SCOPED_TRACE(k.command);
            const int data = openPassive(c);
            ASSERT_GE(data, 0);
            if (k.readBeforeReset == 0) {
                // Two round trips: the server has taken the data connection before the reset.
                for (int i = 0; i < 2; ++i) {
                    c.send("NOOP");
                    EXPECT_EQ(c.line(), "200 NOOP command successful.");
                }
                resetAndClose(data);
            }
            c.send(k.command);
            EXPECT_EQ(c.line(), k.opening);
            if (k.readBeforeReset > 0) {
                std::vector<char> buffer(16 * 1024);
                size_t read = 0;
                for (ssize_t n = 0; read < k.readBeforeReset; read += static_cast<size_t>(n)) {
                    n = ::recv(data, buffer.data(), buffer.size(), 0);
                    if (n <= 0)
                        break;
                }
                EXPECT_GE(read, k.readBeforeReset);
                resetAndClose(data);
            }
            EXPECT_EQ(c.line(), "426 Connection closed; transfer aborted.");
            c.send("NOOP");
            EXPECT_EQ(c.line(), "200 NOOP command successful.");
        }
    });
    std::signal(SIGPIPE, savedPipeAction);
}

void FtpServerTest::killMidUploads(const std::vector<std::string>& names, size_t bytes) {
    const FtpServer::Settings settings = serverSettings();
    int ports[2];
    ASSERT_EQ(::pipe(ports), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        boost::asio::io_context io;
        FtpServer server(io, settings);
        const uint16_t port = server.start() ? server.port() : 0;
        if (::write(ports[1], &port, sizeof port) != sizeof port)
            ::_exit(1);
        // Killed long before this ends.
        for (int i = 0; i < 120 * 1000; ++i) {
            server.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ::_exit(1);
    }
    ::close(ports[1]);
    uint16_t port = 0;
    const bool started = ::read(ports[0], &port, sizeof port) == sizeof port && port != 0;
    ::close(ports[0]);
    std::vector<std::unique_ptr<LineClient>> clients;
    std::vector<int> data;
    for (const std::string& name : names) {
        if (!started)
            break;
        clients.push_back(std::make_unique<LineClient>(port));
        LineClient& c = *clients.back();
        logIn(c);
        data.push_back(startUpload(c, name));
        sendAll(data.back(), std::string(bytes, 'x'));
        EXPECT_TRUE(uploadReached((root_ / name).parent_path(), bytes)) << name;
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (const int fd : data)
        ::close(fd);
    EXPECT_TRUE(started);
    EXPECT_TRUE(WIFSIGNALED(status));
}

// Uploads cut off by a crash leave their hidden temporaries, in the root and in the folders
// below it. The next start removes them all and says how many; a developer's files named
// like them but not of the server's making, a link named like one, and what lies beyond a
// link out of the root all stay.
TEST_F(FtpServerTest, AStartRemovesTheTemporariesOfUploadsCutOffByACrash) {
    const std::string kept(1000, 'k');
    outer_.write("root/keep.bin", kept);
    outer_.write("root/sub/keep.bin", kept);
    const std::vector<std::string> mine = {
        ".settings",
        "notes.upload",
        ".notes.upload",
        "keep.bin.0123456789abcdef.upload",
        ".keep.bin.0123456789ABCDEF.upload",
        ".keep.bin.0123456789abcde.upload",
        ".keep.bin.0123456789abcdef0.upload",
        ".keep.bin-0123456789abcdef.upload",
        "..0123456789abcdef.upload",
        ".keep.bin.0123456789abcdef.upload.old",
    };
    for (const std::string& name : mine)
        outer_.write("root/" + name, "mine");
    // root/link leads to root2, outside.
    outer_.write("root2/.keep.bin.0123456789abcdef.upload", "beyond the link");
    fs::create_symlink("keep.bin", root_ / ".linked.0123456789abcdef.upload");

    // The killed game's server removed what the first crash left when it started: one
    // temporary of the second crash in each folder.
    for (size_t crash = 1; crash <= 2; ++crash)
        killMidUploads({"keep.bin", "sub/keep.bin"}, crash * 64 * 1024);
    EXPECT_EQ(hiddenEntries(root_).size(), mine.size() - 2 + 1 + 1);
    EXPECT_EQ(hiddenEntries(root_ / "sub").size(), 1u);
    // One left by an upload into a deeper folder.
    outer_.write("root/deep/er/.save.xml.00000000deadbeef.upload", "left");

    test::LogCapture log;
    auto server = startServer();
    ASSERT_TRUE(server);
    EXPECT_TRUE(log.has("INFO", "Leftover upload temporaries removed from the FTP folder: 3"))
        << log.text();
    std::vector<std::string> expected;
    for (const std::string& name : mine) {
        if (name[0] == '.')
            expected.push_back(name);
        EXPECT_EQ(test::TempDir::read((root_ / name).string()), "mine") << name;
    }
    expected.push_back(".linked.0123456789abcdef.upload");
    std::vector<std::string> hidden = hiddenEntries(root_);
    std::sort(hidden.begin(), hidden.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(hidden, expected);
    EXPECT_TRUE(hiddenEntries(root_ / "sub").empty());
    EXPECT_TRUE(hiddenEntries(root_ / "deep/er").empty());
    EXPECT_TRUE(fs::is_symlink(root_ / ".linked.0123456789abcdef.upload"));
    EXPECT_EQ(test::TempDir::read(outer_ / "root2/.keep.bin.0123456789abcdef.upload"),
              "beyond the link");
    EXPECT_EQ(test::TempDir::read((root_ / "keep.bin").string()), kept);
    EXPECT_EQ(test::TempDir::read((root_ / "sub/keep.bin").string()), kept);
}

// A client that sends and never reads: past the cap the server reads nothing more from it and
// then drops it, and what waits for it stays near the cap.
TEST_F(FtpServerTest, AClientThatDoesNotReadItsRepliesIsCappedThenDropped) {
    constexpr size_t kCap = 8 * 1024;
    auto server = startServer(kCredential, [](FtpServer::Settings& s) {
        s.replyQueueLimit = kCap;
        s.stallLimit = std::chrono::milliseconds(200);
    });
    ASSERT_TRUE(server);
    test::LogCapture log;
    size_t mostQueued = 0;
    int fd = -1;
    run(
        *server,
        [&] {
            fd = ::socket(AF_INET, SOCK_STREAM, 0);
            const int small = 4096;
            ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(server->port());
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
            // Unknown verbs of 500 bytes; each answer echoes one.
            const std::string line = std::string(500, 'X') + "\r\n";
            // Sent until the server drops the connection, however slowly a busy machine lets
            // both sides go; the limit only ends a server that never does, within run()'s own.
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(25);
            // A line cut short by a full buffer is finished before the next: the server must
            // see whole lines to answer, whatever the machine's load.
            size_t at = 0;
            for (int sent = 0; std::chrono::steady_clock::now() < limit;) {
                const ssize_t n =
                    ::send(fd, line.data() + at, line.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    continue;
                }
                if (n <= 0)
                    break;  // dropped
                at += static_cast<size_t>(n);
                if (at == line.size()) {
                    at = 0;
                    ++sent;
                }
            }
        },
        [&] { mostQueued = std::max(mostQueued, server->queuedReplyBytes()); });
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (server->connections() > 0 && std::chrono::steady_clock::now() < limit) {
        server->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::close(fd);
    const bool said =
        log.has("WARNING", "An FTP client that does not read its replies was disconnected");
    EXPECT_TRUE(said);
    EXPECT_EQ(server->connections(), 0u);
    EXPECT_LE(mostQueued, kCap + 1024);
}

// Before login nothing the client sends reaches the log, and lines the server does not
// carry out do not keep the connection alive.
TEST_F(FtpServerTest, AStrangersLinesAreNotLoggedAndDoNotKeepItConnected) {
    auto server = startServer(
        kCredential, [](FtpServer::Settings& s) { s.idleLimit = std::chrono::milliseconds(300); });
    ASSERT_TRUE(server);
    test::LogCapture log;
    int answered = 0;
    run(*server, [&] {
        LineClient c(server->port());
        EXPECT_EQ(c.line(), "220 DevFTP server ready.");
        c.send("USER intruder-name");
        EXPECT_EQ(c.line(), "331 Password required for intruder-name");
        // Ten lines a second for at most ten seconds; the idle limit ends it long before.
        for (int i = 0; i < 100; ++i) {
            c.send(i % 2 ? "SECRETVERB 1" : "LIST secret-argument");
            const std::string reply = c.line();
            if (reply == "<closed>")
                break;
            ++answered;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    EXPECT_LT(answered, 100);
    EXPECT_TRUE(log.has("INFO", "An idle FTP client was disconnected")) << log.text();
    for (const char* secret : {"intruder-name", "SECRETVERB", "secret-argument"})
        EXPECT_EQ(log.text().find(secret), std::string::npos) << secret << "\n" << log.text();
}

// A failed password makes the next one wait, even on a new connection. The delay is long
// enough that a login without it, a few round trips, takes far less on a busy machine.
TEST_F(FtpServerTest, AFailedPasswordDelaysTheNext) {
    constexpr auto kDelay = std::chrono::seconds(2);
    auto server =
        startServer(kCredential, [&](FtpServer::Settings& s) { s.loginFailureDelay = kDelay; });
    ASSERT_TRUE(server);
    run(*server, [&] {
        const auto start = std::chrono::steady_clock::now();
        {
            LineClient guess(server->port());
            EXPECT_EQ(guess.line(), "220 DevFTP server ready.");
            guess.send("USER dev");
            EXPECT_EQ(guess.line(), "331 Password required for dev");
            guess.send("PASS wrong");
            EXPECT_EQ(guess.line(), "530 Please login with USER and PASS.");
        }
        LineClient again(server->port());
        logIn(again);
        EXPECT_GE(std::chrono::steady_clock::now() - start, kDelay);
        // A success adds no wait: the next login is checked at once.
        const auto second = std::chrono::steady_clock::now();
        LineClient next(server->port());
        logIn(next);
        EXPECT_LT(std::chrono::steady_clock::now() - second, kDelay);
    });
}

// Guessers on many connections, each from an address of its own, share one pace of checks:
// their guesses add up to one a delay, the developer's password waits its turn behind at most
// one of each, and the failures are said once, then counted.
TEST_F(FtpServerTest, GuessersFromManyAddressesShareOnePace) {
    constexpr auto kDelay = std::chrono::milliseconds(100);
    constexpr int kGuessers = 6;
    auto server = startServer(kCredential, [&](FtpServer::Settings& s) {
        s.loginFailureDelay = kDelay;
        s.noteWindow = std::chrono::seconds(30);
    });
    ASSERT_TRUE(server);
    test::LogCapture log;
    std::atomic<int> guesses{0};
    size_t developerWaited = 0;  // passwords checked while the developer's waited, its own too
    bool guessing = false;
    int guessedInWindow = 0;
    std::chrono::steady_clock::duration window{};
    const uint16_t port = server->port();
    run(*server, [&] {
        std::atomic<bool> stop{false};
        std::vector<std::thread> guessers;
        for (int g = 0; g < kGuessers; ++g) {
            guessers.emplace_back([&, g] {
                for (int n = 1; !stop && n < 250; ++n) {
                    const std::string from =
                        "127.1." + std::to_string(g + 1) + "." + std::to_string(n);
                    LineClient c(port, from.c_str());
                    if (c.line() != "220 DevFTP server ready.")
                        continue;
                    c.send("USER dev");
                    c.line();
                    for (int i = 0; i < 3 && !stop; ++i) {
                        c.send("PASS guess" + std::to_string(i));
                        if (c.line() == "530 Please login with USER and PASS.")
                            ++guesses;
                    }
                }
            });
        }
        // The pace is measured once the guessers are under way: their connections alone have
        // taken over a second under the thread sanitizer on a loaded machine.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (guesses < 3 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        guessing = guesses >= 3;
        const int before = guesses;
        const auto opened = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        guessedInWindow = guesses - before;
        window = std::chrono::steady_clock::now() - opened;
        LineClient developer(port);
        developerWaited = logIn(developer, server.get());
        stop = true;
        for (std::thread& t : guessers)
            t.join();
    });
    server->stop();
    // Checked after the capture ends: a failure's message printed during it would be taken for
    // the log's text, and lost.
    const std::string text = log.text();
    EXPECT_TRUE(guessing) << guesses << " guesses answered";
    // One check each kDelay, and the one under way when the window opened; each guesser may
    // also hold an answer it read before the window opened and counted only in it (a starved
    // thread on a busy machine). Unpaced, six guessers make hundreds in a second.
    EXPECT_LE(guessedInWindow, window / kDelay + 2 + kGuessers);
    // The one whose turn had come, one of each guesser, then the developer's own.
    EXPECT_LE(developerWaited, static_cast<size_t>(kGuessers + 2));
    EXPECT_EQ(log.count("WARNING", "An FTP login failed"), 2) << text;
    EXPECT_EQ(text.find("guess"), std::string::npos);
}

// A burst of one kind, in a note window of 30 s that the server's stop ends: said at its first,
// then once with how many more followed.
void expectSaidOncePerBurst(test::LogCapture& log, const std::string& level,
                            const std::string& text, int more) {
    EXPECT_EQ(log.count(level, text), 2) << log.text();
    EXPECT_TRUE(log.has(level, text + " (" + std::to_string(more) + " more in 30 s)"))
        << log.text();
}

// Once logged-in clients hold every slot, more are answered 421 and closed; one leaving makes
// room. A client that fills the last slot again and again, each time with another turned away,
// adds no line per refusal: the burst is said once and then counted.
TEST_F(FtpServerTest, ClientsBeyondTheCapAreTurnedAwayAndSaidOncePerBurst) {
    auto server = startServer(kCredential, [](FtpServer::Settings& s) {
        s.maxConnections = 2;
        s.noteWindow = std::chrono::seconds(30);
    });
    ASSERT_TRUE(server);
    test::LogCapture log;
    run(*server, [&] {
        LineClient holder(server->port());
        logIn(holder);
        for (int i = 0; i < 20; ++i) {
            auto last = std::make_unique<LineClient>(server->port());
            logIn(*last);
            LineClient turnedAway(server->port());
            EXPECT_EQ(turnedAway.line(), "421 Too many connections; try again later.");
            EXPECT_EQ(turnedAway.line(), "<closed>");
            last->send("QUIT");
            EXPECT_EQ(last->line(), "221- Data traffic for this session was 0 bytes in 0 files");
            EXPECT_EQ(last->line(), "221 Thank you for using the FTP service on localhost.");
            EXPECT_EQ(last->line(), "<closed>");
        }
    });
    server->stop();
    expectSaidOncePerBurst(
        log, "WARNING", "The FTP server's slots are all held by logged-in clients; refusing more",
        19);
}

// Strangers that crowd the slots and keep them with NOOPs neither keep the developer out nor
// stay past the login limit; pushing them out and dropping them is said once per burst.
TEST_F(FtpServerTest, StrangersThatNeverLogInLoseTheirSlots) {
    constexpr auto kLoginLimit = std::chrono::milliseconds(400);
    auto server = startServer(kCredential, [&](FtpServer::Settings& s) {
        s.maxConnections = 4;
        s.loginLimit = kLoginLimit;
        s.noteWindow = std::chrono::seconds(30);
    });
    ASSERT_TRUE(server);
    test::LogCapture log;
    run(*server, [&] {
        // They hold at most all slots but one: the fourth pushes out the first.
        std::vector<std::unique_ptr<LineClient>> strangers;
        for (int i = 0; i < 4; ++i) {
            strangers.push_back(std::make_unique<LineClient>(server->port()));
            EXPECT_EQ(strangers.back()->line(), "220 DevFTP server ready.");
        }
        const auto start = std::chrono::steady_clock::now();
        LineClient developer(server->port());
        logIn(developer);
        // The developer's connection pushed out the stranger that had waited longest then; the
        // others go at the login limit however busily they keep the line alive.
        for (size_t i = 0; i < strangers.size(); ++i) {
            for (;;) {
                strangers[i]->send("NOOP");
                const std::string reply = strangers[i]->line();
                if (reply != "200 NOOP command successful.") {
                    EXPECT_EQ(reply, "<closed>") << i;
                    break;
                }
                EXPECT_GE(i, 2u);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        const auto held = std::chrono::steady_clock::now() - start;
        EXPECT_GE(held, kLoginLimit / 2);
        // Far sooner than any other limit would drop them (five minutes without a valid command),
        // however slowly a busy machine runs the round trips.
        EXPECT_LT(held, kLoginLimit * 25);
        developer.send("NOOP");
        EXPECT_EQ(developer.line(), "200 NOOP command successful.");
    });
    server->stop();
    expectSaidOncePerBurst(log, "INFO",
                           "An FTP client that had not logged in made room for a newer one", 1);
    expectSaidOncePerBurst(log, "INFO",
                           "An FTP client that did not log in in time was disconnected", 1);
}

// With no descriptor left the listener stays readable; the server backs off, says so once,
// and takes the waiting client once descriptors are free again.
TEST_F(FtpServerTest, RunningOutOfDescriptorsBacksOffAndSaysSoOnce) {
    auto server = startServer();
    ASSERT_TRUE(server);
    const int client = LineClient::connectTo(server->port());
    ASSERT_GE(client, 0);
    test::LogCapture log;
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    const int lowestFree = ::dup(0);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    rlimit exhausted = saved;
    exhausted.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &exhausted), 0);
    size_t handlers = 0;
    for (int i = 0; i < 50; ++i) {
        handlers += server->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_LT(handlers, 50u);
    std::string greeting;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (greeting.find('\n') == std::string::npos && std::chrono::steady_clock::now() < limit) {
        server->poll();
        char buffer[256];
        const ssize_t n = ::recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0)
            greeting.append(buffer, static_cast<size_t>(n));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::close(client);
    EXPECT_EQ(greeting, "220 DevFTP server ready.\r\n");
    EXPECT_EQ(log.count("WARNING", "The FTP server cannot accept a connection"), 1) << log.text();
}

// A folder of the root is swapped, between one command and its use, for a link that leads out
// of the root from where it now stands. Whatever the command, nothing outside is read, listed
// or moved in.
TEST_F(FtpServerTest, ALinkMovedOutOfTheRootIsNeverFollowed) {
    outer_.write("outside/victim.txt", "outside");
    outer_.write("outside/inner.txt", "outside inner");
    outer_.write("root/a/victim.txt", "inside");
    outer_.write("root/a/inner.txt", "inside inner");
    fs::create_directories(root_ / "deep");
    // From where it stands it points inside the root (at a folder not there yet).
    fs::create_symlink("../outside", root_ / "deep/up");
    auto server = startServer();
    ASSERT_TRUE(server);
    run(*server, [&] {
        LineClient a(server->port()), b(server->port());
        logIn(a);
        logIn(b);
        auto move = [&](const std::string& from, const std::string& to) {
            b.send("RNFR " + from);
            EXPECT_EQ(b.line(), "350 RNFR command successful.");
            b.send("RNTO " + to);
            EXPECT_EQ(b.line(), "250 RNTO command successful.");
        };
        auto swapForTheLink = [&](const std::string& name, const std::string& keptAs) {
            move(name, keptAs);
            move("deep/up", name);
        };

        // A file asked for before the swap is the file sent after it.
        const int port = passivePort(a);
        a.send("RETR a/victim.txt");
        EXPECT_EQ(a.line(), "150 Opening BINARY mode data connection for 'a/victim.txt'.");
        swapForTheLink("a", "a_old");
        const int data = LineClient::connectTo(static_cast<uint16_t>(port));
        ASSERT_GE(data, 0);
        EXPECT_EQ(LineClient::readAll(data), "inside");
        ::close(data);
        EXPECT_EQ(a.line(), "226 Transfer complete.");
        a.send("RETR a/victim.txt");
        EXPECT_EQ(a.line(), "550 a/victim.txt No such file or directory.");

        // The current folder is found again at each use.
        move("a", "deep/up");
        a.send("CWD a_old");
        EXPECT_EQ(a.line(), "250 OK. Current directory is /a_old/");
        swapForTheLink("a_old", "a_kept");
        const int listing = openPassive(a);
        ASSERT_GE(listing, 0);
        a.send("LIST");
        EXPECT_EQ(a.line(), "550 The current directory cannot be listed.");
        ::close(listing);
        a.send("CWD /");
        EXPECT_EQ(a.line(), "250 OK. Current directory is /");

        // A name given to RNFR is found again when RNTO comes.
        move("a_old", "deep/up");
        a.send("RNFR a_kept/inner.txt");
        EXPECT_EQ(a.line(), "350 RNFR command successful.");
        swapForTheLink("a_kept", "a_last");
        a.send("RNTO stolen.txt");
        EXPECT_EQ(a.line(), "550 RNTO command failed.");
    });
    EXPECT_EQ(test::TempDir::read(outer_ / "outside/inner.txt"), "outside inner");
    EXPECT_FALSE(fs::exists(root_ / "stolen.txt"));
    EXPECT_EQ(test::TempDir::read(outer_ / "outside/victim.txt"), "outside");
}

// A passive port that cannot be listened on is not offered: another is drawn, and when none
// can be had the client hears 425, never a port something else holds.
TEST_F(FtpServerTest, PassiveModeOffersOnlyAPortItListensOn) {
    boost::asio::io_context other;
    boost::asio::ip::tcp::acceptor squatter(other, {boost::asio::ip::make_address("127.0.0.1"), 0});
    const uint16_t taken = squatter.local_endpoint().port();
    std::atomic<int> freeAfter{1};
    std::atomic<int> drawn{0};
    auto server = startServer(kCredential, [&](FtpServer::Settings& s) {
        s.choosePassivePort = [&] { return drawn++ < freeAfter ? taken : freePort(); };
    });
    ASSERT_TRUE(server);
    test::LogCapture log;
    outer_.write("root/save.xml", "<save/>");
    run(*server, [&] {
        LineClient c(server->port());
        logIn(c);
        c.send("EPSV");
        const std::string reply = c.line();
        int port = 0;
        ASSERT_EQ(std::sscanf(reply.c_str(), "229 Entering Extended Passive Mode (|||%d|)", &port),
                  1)
            << reply;
        EXPECT_NE(port, taken);
        const int data = LineClient::connectTo(static_cast<uint16_t>(port));
        ASSERT_GE(data, 0);
        c.send("RETR save.xml");
        EXPECT_EQ(c.line(), "150 Opening BINARY mode data connection for 'save.xml'.");
        EXPECT_EQ(LineClient::readAll(data), "<save/>");
        ::close(data);
        EXPECT_EQ(c.line(), "226 Transfer complete.");

        freeAfter = 1000;
        for (const char* verb : {"PASV", "EPSV"}) {
            c.send(verb);
            EXPECT_EQ(c.line(), "425 Can't open data connection.") << verb;
        }
    });
    EXPECT_EQ(log.count("WARNING", "No passive data port could be listened on"), 2) << log.text();
}

// Strangers that each send a wrong password, whether they leave at once or stay, give up their
// place in the line of password checks when they go, and only the slots' few can wait in it:
// the developer's password waits a few turns however many came before (200 turns were 20 s).
TEST_F(FtpServerTest, ABurstOfWrongPasswordsKeepsTheDeveloperWaitingAFewTurnsAtMost) {
    constexpr auto kDelay = std::chrono::milliseconds(100);
    constexpr int kStrangers = 200;
    for (const bool stay : {false, true}) {
        SCOPED_TRACE(stay ? "the strangers stay connected" : "the strangers leave at once");
        auto server =
            startServer(kCredential, [&](FtpServer::Settings& s) { s.loginFailureDelay = kDelay; });
        ASSERT_TRUE(server);
        size_t checks = 0;
        run(*server, [&] {
            std::vector<int> staying;
            for (int i = 0; i < kStrangers; ++i) {
                const int fd = LineClient::connectTo(server->port());
                if (fd < 0)
                    continue;
                sendAll(fd, "USER x\r\nPASS wrong\r\n");
                if (stay)
                    staying.push_back(fd);
                else
                    ::close(fd);
            }
            LineClient developer(server->port());
            checks = logIn(developer, server.get());
            for (const int fd : staying)
                ::close(fd);
        });
        // The one whose turn had come and one for each other client at most, then the
        // developer's own: counted, not timed, so that a busy machine's slow polls cannot fail
        // it (200 turns came first before).
        EXPECT_LE(checks, FtpServer::Settings().maxConnections + 1);
    }
}

size_t openDescriptors() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// Transfer commands sent at once with no data connection: the first waits for its data
// connection, every other is answered at once and opens nothing, and the session goes on.
TEST_F(FtpServerTest, ASessionHoldsOneTransferAndOpensNothingForTheRest) {
    constexpr int kStores = 2000;
    constexpr int kFetches = 20;
    outer_.write("root/hello.txt", "hello");
    auto server = startServer();
    ASSERT_TRUE(server);
    size_t before = 0;
    size_t after = 0;
    std::vector<std::string> hiddenDuringFlood;
    run(*server, [&] {
        LineClient c(server->port());
        logIn(c);
        before = openDescriptors();
        std::string flood;
        for (int i = 0; i < kStores; ++i)
            flood += "STOR f" + std::to_string(i) + "\r\n";
        for (int i = 0; i < kFetches; ++i)
            flood += "RETR hello.txt\r\n";
        c.send(flood + "NOOP");
        EXPECT_EQ(c.line(), "150 Opening BINARY mode data connection for 'f0'.");
        int busy = 0;
        std::string reply;
        while ((reply = c.line()) == "425 A transfer is already under way.")
            ++busy;
        EXPECT_EQ(busy, kStores - 1 + kFetches);
        EXPECT_EQ(reply, "200 NOOP command successful.");
        after = openDescriptors();
        hiddenDuringFlood = hiddenEntries(root_);
        // The transfer that waited is carried out once its data connection comes.
        const int data = openPassive(c);
        ASSERT_GE(data, 0);
        sendAll(data, "stored");
        ::close(data);
        EXPECT_EQ(c.line(), "226 Transfer complete.");
    });
    // The one upload's temporary and the folder it is made in.
    EXPECT_LE(after, before + 2);
    EXPECT_EQ(hiddenDuringFlood.size(), 1u);
    EXPECT_EQ(test::TempDir::read((root_ / "f0").string()), "stored");
    EXPECT_TRUE(hiddenEntries(root_).empty());
}

// One client asks for a large folder's listing 300 times in one write while another sends a
// NOOP: the listing comes whole, made over many polls; each LIST that comes while a transfer
// waits is answered at once, and no poll is held up (all 300 listings made in one poll took many
// seconds of processor time). Once the listing is sent, one more LIST may wait for a data
// connection of its own.
TEST_F(FtpServerTest, AFloodOfListsHoldsUpNoPoll) {
    constexpr int kFolders = 600;
    constexpr int kLists = 300;
    for (int i = 0; i < kFolders; ++i)
        fs::create_directory(root_ / (std::string(150, 'n') + std::to_string(i)));
    auto server = startServer();
    ASSERT_TRUE(server);
    std::string listing;
    run(*server, [&] {
        LineClient a(server->port()), b(server->port());
        logIn(a);
        logIn(b);
        const int data = openPassive(a);
        ASSERT_GE(data, 0);
        std::string flood;
        for (int i = 1; i < kLists; ++i)
            flood += "LIST\r\n";
        a.send(flood + "LIST");
        b.send("NOOP");
        EXPECT_EQ(b.line(), "200 NOOP command successful.");
        listing = LineClient::readAll(data);
        ::close(data);
        std::map<std::string, int> replies;
        for (int i = 0; i < kLists + 1; ++i)
            ++replies[a.line()];
        const int opened = replies["150 Opening ASCII mode data connection for '/bin/ls'."];
        EXPECT_TRUE(opened == 1 || opened == 2) << opened;
        EXPECT_EQ(replies["425 A transfer is already under way."], kLists - opened);
        EXPECT_EQ(replies["226 Transfer complete."], 1);
    });
    // The folders and the fixture's link.
    EXPECT_EQ(listing.rfind("total " + std::to_string(kFolders + 1) + "\r\n", 0), 0u);
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), kFolders + 2);
    EXPECT_LT(mostPollSeconds_, 1.0);
}

// A client that sends its commands and ends its input, as a script does, has every one carried
// out and answered, more than one poll takes, before the server closes.
TEST_F(FtpServerTest, CommandsSentBeforeTheInputEndsAreAllCarriedOut) {
    constexpr int kFolders = 40;
    auto server = startServer();
    ASSERT_TRUE(server);
    run(*server, [&] {
        LineClient c(server->port());
        logIn(c);
        std::string script;
        for (int i = 0; i < kFolders; ++i)
            script += "MKD m" + std::to_string(i) + "\r\n";
        c.send(script + "NOOP");
        c.endInput();
        for (int i = 0; i < kFolders; ++i)
            EXPECT_EQ(c.line(), "250 MKD command successful.") << i;
        EXPECT_EQ(c.line(), "200 NOOP command successful.");
        EXPECT_EQ(c.line(), "<closed>");
    });
    EXPECT_TRUE(fs::is_directory(root_ / ("m" + std::to_string(kFolders - 1))));
}

// An active-mode data connection that is refused ends the transfer waiting for it with 425,
// and each one after it until the next PORT or PASV: no client is left waiting, no upload is
// left behind, and the next command goes on.
TEST_F(FtpServerTest, ARefusedActiveDataConnectionIsAnswered425) {
    outer_.write("root/hello.txt", "hello");
    auto server = startServer();
    ASSERT_TRUE(server);
    const uint16_t nobody = freePort();
    const std::string port = std::to_string(nobody);
    struct Case {
        std::string mode;  // none: the refused mode still stands
        std::string command;
        std::string opening;
    };
    const Case cases[] = {
        {"PORT 127,0,0,1," + std::to_string(nobody / 256) + "," + std::to_string(nobody % 256),
         "LIST", "150 Opening ASCII mode data connection for '/bin/ls'."},
        {"EPRT |1|127.0.0.1|" + port + "|", "STOR up.bin",
         "150 Opening BINARY mode data connection for 'up.bin'."},
        {"", "RETR hello.txt", "150 Opening BINARY mode data connection for 'hello.txt'."},
    };
    run(*server, [&] {
        LineClient c(server->port());
        logIn(c);
        for (const Case& k : cases) {
            if (!k.mode.empty()) {
                c.send(k.mode);
                EXPECT_EQ(c.line().substr(0, 4), "200 ") << k.mode;
            }
            c.send(k.command);
            EXPECT_EQ(c.line(), k.opening);
            EXPECT_EQ(c.line(), "425 Can't open data connection.") << k.command;
            c.send("NOOP");
            EXPECT_EQ(c.line(), "200 NOOP command successful.") << k.command;
        }
        const int data = openPassive(c);
        ASSERT_GE(data, 0);
        c.send("RETR hello.txt");
        EXPECT_EQ(c.line(), "150 Opening BINARY mode data connection for 'hello.txt'.");
        EXPECT_EQ(LineClient::readAll(data), "hello");
        ::close(data);
        EXPECT_EQ(c.line(), "226 Transfer complete.");
    });
    EXPECT_TRUE(hiddenEntries(root_).empty());
    EXPECT_FALSE(fs::exists(root_ / "up.bin"));
}

// A listing is made a few entries at a time, and the count heading it is the count of its lines,
// also when an entry goes between two steps.
TEST(FtpListingTest, IsMadeInStepsAndCountsWhatItLists) {
    test::TempDir folder;
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"})
        folder.write(name, "x");
    const FtpDescriptor served(::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY));
    FtpListing listing(served.get());
    EXPECT_EQ(listing.next(4), "");  // a to d looked at
    fs::remove(folder / "e");
    EXPECT_EQ(listing.next(4), "");  // e gone, f to h looked at
    std::vector<std::string> parts;
    while (!listing.done())
        parts.push_back(listing.next(4));
    ASSERT_EQ(parts.size(), 3u);
    auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    EXPECT_EQ(parts[0].rfind("total 9\r\n", 0), 0u) << parts[0];
    EXPECT_EQ(lines(parts[0]), 1 + 2);  // the count, then a and b after looking at i and j
    EXPECT_EQ(lines(parts[1]), 4);
    EXPECT_EQ(lines(parts[2]), 3);
    EXPECT_EQ((parts[0] + parts[1] + parts[2]).find(" e\n"), std::string::npos);
}

// Links are followed only while they stay beneath the folder; the walk that stands in where the
// kernel cannot check that follows none.
TEST(FtpOpenBeneathTest, FollowsOnlyLinksThatStayBeneath) {
    test::TempDir outer;
    outer.write("root/a/f", "in");
    outer.write("outside/f", "out");
    const fs::path root = outer / "root";
    fs::create_symlink("a", root / "in");
    fs::create_symlink("../outside", root / "out");
    fs::create_symlink(outer / "outside", root / "absolute");
    const FtpDescriptor folder(::open(root.c_str(), O_RDONLY | O_DIRECTORY));
    ASSERT_TRUE(folder);
    struct Case {
        const char* path;
        bool byKernel;
        bool byWalk;
    };
    const Case cases[] = {
        {"a/f", true, true},
        {"", true, true},
        {"in/f", true, false},
        {"out/f", false, false},
        {"absolute/f", false, false},
        {"a/../../outside/f", false, false},
        {"../outside/f", false, false},
        {"missing", false, false},
    };
    for (const Case& c : cases) {
        for (const bool walk : {false, true}) {
            const FtpDescriptor fd = openBeneath(folder.get(), c.path, O_RDONLY, walk);
            EXPECT_EQ(static_cast<bool>(fd), walk ? c.byWalk : c.byKernel)
                << c.path << (walk ? " by the walk" : " by the kernel");
            char byte = 0;
            if (fd && ::pread(fd.get(), &byte, 1, 0) == 1) {
                EXPECT_EQ(byte, 'i') << c.path;
            }
        }
    }
}

TEST(FtpCredentialTest, ReadsUserAndPasswordFromOneLine) {
    const FtpCredential c = parseFtpCredential("dev:pa:ss\nrest");
    EXPECT_EQ(c.user, "dev");
    EXPECT_EQ(c.password, "pa:ss");
    EXPECT_TRUE(parseFtpCredential("no-colon").empty());
    EXPECT_TRUE(parseFtpCredential(":password").empty());
}

}  // namespace
}  // namespace vosk

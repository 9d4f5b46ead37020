#include "platform/ios/host/ftp_server.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace vosk {
namespace {

namespace fs = std::filesystem;

const FtpCredential kCredential{"dev", "s3cret"};

std::string builtCommandTable() {
    return (fs::path(VOSK_GAME_PROGRAM).parent_path() / "data" / "ftp_commands.plist").string();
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
    explicit LineClient(uint16_t port) : fd_(connectTo(port)) {}
    ~LineClient() {
        if (fd_ >= 0)
            ::close(fd_);
    }

    static int connectTo(uint16_t port) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        timeval limit{5, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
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

    // The next reply line without its CR LF; "<closed>" at the end, "<timeout>" after 5 s.
    std::string line() {
        std::string text;
        char c = 0;
        for (;;) {
            const ssize_t n = ::recv(fd_, &c, 1, 0);
            if (n == 0)
                return text.empty() ? "<closed>" : text;
            if (n < 0)
                return "<timeout>";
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

    std::unique_ptr<FtpServer> startServer(FtpCredential credential = kCredential) {
        FtpServer::Settings settings;
        settings.root = root_.string();
        settings.credential = std::move(credential);
        settings.commandTable = builtCommandTable();
        settings.choosePassivePort = &freePort;
        auto server = std::make_unique<FtpServer>(io_, settings);
        if (!server->start())
            return nullptr;
        return server;
    }

    // Runs the client on a thread of its own while this thread polls the server.
    void run(FtpServer& server, const std::function<void()>& client) {
        std::atomic<bool> done{false};
        std::thread thread([&] {
            client();
            done = true;
        });
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done && std::chrono::steady_clock::now() < limit) {
            server.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        thread.join();
        server.poll();
    }

    static void logIn(LineClient& c) {
        EXPECT_EQ(c.line(), "220 DevFTP server ready.");
        c.send("USER dev");
        EXPECT_EQ(c.line(), "331 Password required for dev");
        c.send("PASS s3cret");
        EXPECT_EQ(c.line(), "230 User dev logged in.");
    }

    test::TempDir outer_;
    fs::path root_;
    boost::asio::io_context io_;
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
    EXPECT_EQ(ftpListing(root_), expected);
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

TEST(FtpCredentialTest, ReadsUserAndPasswordFromOneLine) {
    const FtpCredential c = parseFtpCredential("dev:pa:ss\nrest");
    EXPECT_EQ(c.user, "dev");
    EXPECT_EQ(c.password, "pa:ss");
    EXPECT_TRUE(parseFtpCredential("no-colon").empty());
    EXPECT_TRUE(parseFtpCredential(":password").empty());
}

}  // namespace
}  // namespace vosk

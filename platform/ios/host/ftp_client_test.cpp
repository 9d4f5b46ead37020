// The platform's FTP client against the developer FTP server and two scripted listeners, all
// on loopback.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/platform_factory.h"
#include "platform/ios/host/ftp_server.h"
#include "platform/ios/https_download.h"
#include "platform/ios/iphone_ftp.h"
#include "platform/ios/media_module.h"
#include "platform/ios/movie_decoder.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace vosk {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The game's FTP client, from the media module the hooks load.
std::unique_ptr<FtpGet> newGet() {
    return std::unique_ptr<FtpGet>(VOSK_PLATFORM_HOOK(createFtpGet)());
}
std::unique_ptr<FtpPut> newPut() {
    return std::unique_ptr<FtpPut>(VOSK_PLATFORM_HOOK(createFtpPut)());
}

std::string everyByteValue(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i % 256);
    return bytes;
}

// A loopback socket listening on a free port. Until accept is called, a client's connection
// completes and then hears nothing.
class Listener {
  public:
    Listener() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        timeval limit{5, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 4);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &size);
        port_ = ntohs(a.sin_port);
    }
    ~Listener() { ::close(fd_); }
    uint16_t port() const { return port_; }
    // The next client, its reads bounded by five seconds; -1 when none came in five seconds.
    int accept() const {
        const int client = ::accept(fd_, nullptr, nullptr);
        if (client < 0)
            return -1;
        timeval limit{5, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        return client;
    }

    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

  private:
    int fd_;
    uint16_t port_ = 0;
};

// Plays a server that lets nobody in and keeps every command line it was sent.
class RecordingServer {
  public:
    RecordingServer() : thread_([this] { serve(); }) {}
    ~RecordingServer() {
        if (thread_.joinable())
            thread_.join();
    }
    uint16_t port() const { return listener_.port(); }
    // The lines received, once the client has gone.
    const std::vector<std::string>& lines() {
        if (thread_.joinable())
            thread_.join();
        return lines_;
    }

  private:
    void serve() {
        const int c = listener_.accept();
        say(c, "220 Recording server ready.");
        std::string line;
        char ch = 0;
        while (::recv(c, &ch, 1, 0) == 1) {
            if (ch != '\n') {
                line += ch;
                continue;
            }
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines_.push_back(line);
            if (line.rfind("USER", 0) == 0)
                say(c, "331 Password required.");
            else
                say(c, "530 Login incorrect.");
            line.clear();
        }
        ::close(c);
    }
    static void say(int c, const std::string& text) {
        const std::string bytes = text + "\r\n";
        ::send(c, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }

    Listener listener_;
    std::vector<std::string> lines_;
    std::thread thread_;
};

// Takes the first `limit` bytes written and refuses the rest, as a full disk would.
class LimitedBuffer : public std::streambuf {
  public:
    explicit LimitedBuffer(size_t limit) : limit_(limit) {}
    const std::string& kept() const { return kept_; }

  protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        const size_t take = std::min(static_cast<size_t>(n), limit_ - kept_.size());
        kept_.append(s, take);
        return static_cast<std::streamsize>(take);
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        if (kept_.size() >= limit_)
            return traits_type::eof();
        kept_ += traits_type::to_char_type(c);
        return c;
    }

  private:
    size_t limit_;
    std::string kept_;
};

// Gives `size` bytes, then fails as a broken device would.
class FailingSource : public std::streambuf {
  public:
    explicit FailingSource(size_t size) : bytes_(size, 'x') {
        setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
    }

  protected:
    int_type underflow() override { throw std::ios_base::failure("device gone"); }

  private:
    std::string bytes_;
};

class FtpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::path(dir_.path()) / "served";
        fs::create_directories(root_);
        FtpServer::Settings settings;
        settings.root = root_.string();
        settings.credential = FtpCredential{"dev", "s3cret"};
        settings.commandTable =
            (fs::path(VOSK_GAME_PROGRAM).parent_path() / "data" / "ftp_commands.plist").string();
        server_ = std::make_unique<FtpServer>(io_, settings);
        ASSERT_TRUE(server_->start());
        port_ = server_->port();  // read before the server's own thread polls it
        poller_ = std::thread([this] {
            while (!stop_) {
                server_->poll();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    void TearDown() override {
        stop_ = true;
        if (poller_.joinable())
            poller_.join();
    }

    std::string url(const std::string& name, const char* scheme = "ftp") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + "/" + name;
    }
    std::string served(const std::string& name) const {
        return test::TempDir::read((root_ / name).string());
    }

    test::TempDir dir_;
    fs::path root_;
    boost::asio::io_context io_;
    std::unique_ptr<FtpServer> server_;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread poller_;
};

// The game's program links neither FFmpeg nor libcurl: its first transfer loads them from the
// module in the build folder, which fills the movie decoder's and the https download's hooks too.
TEST(FtpClientModule, TheProgramLoadsTheMediaModuleFromTheBuildFolder) {
    ASSERT_TRUE(MediaModule::instance().load());
    EXPECT_EQ(fs::path(MediaModule::instance().path()).filename(), MediaModule::kFileName);
    EXPECT_NE(MovieDecoder::factory, nullptr);
    EXPECT_NE(IPhoneFtpGet::factory, nullptr);
    EXPECT_NE(IPhoneFtpPut::factory, nullptr);
    EXPECT_NE(HttpsDownload::get, nullptr);
}

// Up through the platform's hook, down through a system object's temporary client, and no
// line of the log names the password.
TEST_F(FtpClientTest, AFileWithEveryByteValueTravelsBothWays) {
    const std::string content = everyByteValue(100 * 1024);
    test::LogCapture log;
    std::unique_ptr<FtpPut> put = newPut();
    std::istringstream in(content);
    EXPECT_TRUE(put->put(url("every-byte.bin"), in, "dev", "s3cret"));
    EXPECT_TRUE(served("every-byte.bin") == content) << served("every-byte.bin").size();

    std::unique_ptr<System> system(VOSK_PLATFORM_HOOK(createSystem)());
    std::ostringstream out;
    EXPECT_TRUE(system->ftpGet(url("every-byte.bin"), out, "dev", "s3cret"));
    EXPECT_TRUE(out.str() == content) << out.str().size() << " bytes fetched";
    EXPECT_EQ(log.text().find("s3cret"), std::string::npos) << log.text();
    EXPECT_EQ(log.count("WARNING", "FTP"), 0) << log.text();
}

TEST_F(FtpClientTest, EmptyFilesSucceedWithNothingWrittenOrSent) {
    dir_.write("served/empty.txt", "");
    std::unique_ptr<System> system(VOSK_PLATFORM_HOOK(createSystem)());
    std::ostringstream out;
    EXPECT_TRUE(system->ftpGet(url("empty.txt"), out, "dev", "s3cret"));
    EXPECT_EQ(out.str(), "");

    std::istringstream nothing("");
    EXPECT_TRUE(system->ftpPut(url("made-empty.txt"), nothing, "dev", "s3cret"));
    ASSERT_TRUE(fs::exists(root_ / "made-empty.txt"));
    EXPECT_EQ(fs::file_size(root_ / "made-empty.txt"), 0u);
}

// A failed download keeps what the stream held before and logs nothing of its own.
TEST_F(FtpClientTest, FailedDownloadsKeepEarlierBytes) {
    dir_.write("served/there.txt", "served bytes");
    struct Case {
        const char* why;
        std::string url;
        const char* user;
        const char* password;
    };
    const Case cases[] = {
        {"missing file", url("not-there.txt"), "dev", "s3cret"},
        {"wrong password", url("there.txt"), "dev", "guess"},
        {"no credentials", url("there.txt"), "", "s3cret"},
        // ftps is TLS from the first byte: the plain server's greeting ends it.
        {"ftps to a plain server", url("there.txt", "ftps"), "dev", "s3cret"},
        {"nobody listening", "ftp://127.0.0.1:" + std::to_string(Listener().port()) + "/x", "dev",
         "s3cret"},
    };
    for (const Case& c : cases) {
        test::LogCapture log;
        std::ostringstream out;
        out << "earlier";
        EXPECT_FALSE(newGet()->get(c.url, out, c.user, c.password)) << c.why;
        EXPECT_EQ(out.str(), "earlier") << c.why;
        // The served side notes a failed login; the client says nothing.
        EXPECT_EQ(log.count("WARNING", "FTP") - log.count("WARNING", "An FTP login failed"), 0)
            << c.why << "\n"
            << log.text();
    }
}

// A stream that takes fewer bytes than offered ends the transfer as a failure: the bytes it
// took stay, and one line says why. An input stream that breaks ends an upload the same way.
TEST_F(FtpClientTest, AStreamThatFailsFailsTheTransfer) {
    const std::string content = everyByteValue(100 * 1024);
    dir_.write("served/big.bin", content);
    {
        test::LogCapture log;
        LimitedBuffer buffer(1000);
        std::ostream out(&buffer);
        EXPECT_FALSE(newGet()->get(url("big.bin"), out, "dev", "s3cret"));
        EXPECT_TRUE(buffer.kept() == content.substr(0, 1000));
        EXPECT_EQ(log.count("WARNING", "the output stream refused its bytes"), 1) << log.text();
    }
    {
        test::LogCapture log;
        FailingSource source(5000);
        std::istream in(&source);
        EXPECT_FALSE(newPut()->put(url("broken.bin"), in, "dev", "s3cret"));
        EXPECT_EQ(log.count("WARNING", "the input stream could not be read"), 1) << log.text();
    }
}

// Without a user the server sees an anonymous login, never the password; with one, both go.
TEST(FtpClientCredentials, AnEmptyUserSendsNoCredentials) {
    struct Case {
        const char* user;
        std::vector<std::string> wanted;
    };
    const Case cases[] = {
        {"", {"USER anonymous"}},
        {"agent-umber", {"USER agent-umber", "PASS pw-vermilion"}},
    };
    for (const Case& c : cases) {
        RecordingServer server;
        std::ostringstream out;
        EXPECT_FALSE(newGet()->get("ftp://127.0.0.1:" + std::to_string(server.port()) + "/f", out,
                                   c.user, "pw-vermilion"));
        const std::vector<std::string>& lines = server.lines();
        ASSERT_GE(lines.size(), c.wanted.size()) << c.user;
        for (size_t i = 0; i < c.wanted.size(); ++i)
            EXPECT_EQ(lines[i], c.wanted[i]) << "user '" << c.user << "'";
        if (c.user[0] == '\0') {
            for (const std::string& line : lines)
                EXPECT_EQ(line.find("pw-vermilion"), std::string::npos) << line;
        }
    }
}

// A transfer stalled on a server that never speaks ends soon after another thread cancels it.
TEST(FtpClientCancel, CancelFromAnotherThreadEndsAStalledTransfer) {
    for (const bool upload : {false, true}) {
        SCOPED_TRACE(upload ? "upload" : "download");
        Listener silent;
        const std::string url = "ftp://127.0.0.1:" + std::to_string(silent.port()) + "/f";
        const std::unique_ptr<FtpGet> get = newGet();
        const std::unique_ptr<FtpPut> put = newPut();
        std::atomic<bool> returned{false};
        bool result = true;
        Clock::time_point returnedAt;
        std::thread transfer([&] {
            std::ostringstream out;
            std::istringstream in("bytes");
            result =
                upload ? put->put(url, in, "dev", "s3cret") : get->get(url, out, "dev", "s3cret");
            returnedAt = Clock::now();
            returned = true;
        });
        // Once connected the client waits for a greeting that never comes.
        const int client = silent.accept();
        EXPECT_GE(client, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        EXPECT_FALSE(returned);
        const Clock::time_point cancelledAt = Clock::now();
        if (upload)
            put->cancel();
        else
            get->cancel();
        transfer.join();
        if (client >= 0)
            ::close(client);
        EXPECT_FALSE(result);
        // Far sooner than the client's own minute without a reply, however busy the machine.
        EXPECT_LT(returnedAt - cancelledAt, std::chrono::seconds(10));
    }
}

}  // namespace
}  // namespace vosk

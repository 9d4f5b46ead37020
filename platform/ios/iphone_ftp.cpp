#include "platform/ios/iphone_ftp.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <atomic>
#include <cassert>
#include <cstring>
#include <istream>
#include <mutex>
#include <ostream>

#include "engine/core/log_message.h"

namespace vosk {

namespace {

// The blocked transfer looks at its cancel flag at least this often.
constexpr long kPassMilliseconds = 100;
constexpr long kBufferBytes = 32768;
// A server that accepts the connection but stops answering is given up after these.
constexpr long kConnectSeconds = 30;
constexpr long kStallSeconds = 60;

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string lowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct EasyDeleter {
    void operator()(CURL* e) const { curl_easy_cleanup(e); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

// One part of a parsed address; empty when it has none.
std::string urlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr)
        return "";
    std::string copy = text;
    curl_free(text);
    return copy;
}

}  // namespace

bool isLoopbackHost(const std::string& host) {
    std::string name = lowerCase(host);
    if (name == "localhost")
        return true;
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']')
        name = name.substr(1, name.size() - 2);
    in_addr v4{};
    if (inet_pton(AF_INET, name.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, name.c_str(), &v6) == 1) {
        if (std::memcmp(&v6, &in6addr_loopback, sizeof v6) == 0)
            return true;
        static const unsigned char kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
        return std::memcmp(v6.s6_addr, kMappedPrefix, sizeof kMappedPrefix) == 0 &&
               v6.s6_addr[12] == 127;
    }
    return false;
}

FtpAddress checkFtpAddress(const std::string& url, const std::string& user) {
    initialiseCurlOnce();
    FtpAddress address;
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return address;
    const std::string scheme = lowerCase(urlPart(parsed.get(), CURLUPART_SCHEME));
    address.host = urlPart(parsed.get(), CURLUPART_HOST);
    if ((scheme != "ftp" && scheme != "ftps") || address.host.empty())
        return address;
    address.allowed = true;
    address.secure = scheme == "ftps";
    const bool credentials = !user.empty() || !urlPart(parsed.get(), CURLUPART_USER).empty();
    address.credentialsInTheClear = credentials && !address.secure && !isLoopbackHost(address.host);
    return address;
}

// Drives one libcurl transfer through its multi interface on the calling thread, so that a
// cancel from another thread is seen at once (it wakes the wait) or at the next pass.
class FtpTransferRunner {
  public:
    FtpTransferRunner() : mutex_(VOSK_PLATFORM_HOOK(createMutex)()) {}

    // A handle for the address with the settings both directions share; none (after a
    // WARNING line) for an address that is not ftp or ftps.
    static EasyHandle open(const std::string& url, const std::string& user,
                           const std::string& password) {
        const FtpAddress address = checkFtpAddress(url, user);
        if (!address.allowed) {
            LogMessage(LOG_WARNING)
                << "FTP transfer refused: only ftp and ftps addresses with a host are allowed";
            return nullptr;
        }
        if (address.credentialsInTheClear) {
            LogMessage(LOG_WARNING)
                << "FTP credentials are sent unencrypted to " << address.host << "; use ftps";
        }
        EasyHandle easy(curl_easy_init());
        if (!easy)
            return nullptr;
        CURL* e = easy.get();
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_BUFFERSIZE, kBufferBytes);
        curl_easy_setopt(e, CURLOPT_UPLOAD_BUFFERSIZE, kBufferBytes);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
        curl_easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, kStallSeconds);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
        // Servers may refuse SIZE for a file that exists (the developer server does above
        // 10 KB), which libcurl takes for a missing file: fetch without asking.
        curl_easy_setopt(e, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
        if (address.secure)
            curl_easy_setopt(e, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        if (!user.empty()) {
            curl_easy_setopt(e, CURLOPT_USERNAME, user.c_str());
            curl_easy_setopt(e, CURLOPT_PASSWORD, password.c_str());
        }
        return easy;
    }

    // True when libcurl finished the transfer without an error and no cancel came first.
    bool run(CURL* easy) {
        CURLM* multi = curl_multi_init();
        if (multi == nullptr)
            return false;
        curl_multi_add_handle(multi, easy);
        Running running;
        running.multi = multi;
        {
            MutexLock lock(*mutex_);
            assert(running_ == nullptr && "one transfer per object at a time");
            running_ = &running;
        }
        bool done = false;
        CURLcode result = CURLE_FAILED_INIT;
        while (!done && !running.finished.load()) {
            int active = 0;
            if (curl_multi_perform(multi, &active) != CURLM_OK)
                break;
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg == CURLMSG_DONE) {
                    done = true;
                    result = message->data.result;
                }
            }
            if (done || active == 0)
                break;
            curl_multi_poll(multi, nullptr, 0, kPassMilliseconds, nullptr);
        }
        {
            MutexLock lock(*mutex_);
            running_ = nullptr;
        }
        curl_multi_remove_handle(multi, easy);
        curl_multi_cleanup(multi);
        return done && result == CURLE_OK;
    }

    void cancel() {
        MutexLock lock(*mutex_);
        if (running_ != nullptr) {
            running_->finished = true;
            curl_multi_wakeup(running_->multi);
        }
    }

  private:
    struct Running {
        CURLM* multi = nullptr;
        std::atomic<bool> finished{false};
    };

    std::unique_ptr<Mutex> mutex_;
    Running* running_ = nullptr;  // guarded by mutex_
};

namespace {

struct Sink {
    std::ostream* out;
    bool refused = false;
};

size_t writeToStream(char* bytes, size_t size, size_t count, void* data) {
    auto* sink = static_cast<Sink*>(data);
    const size_t n = size * count;
    sink->out->write(bytes, static_cast<std::streamsize>(n));
    if (!*sink->out) {
        sink->refused = true;
        return 0;  // libcurl ends the transfer with a write error
    }
    return n;
}

struct Source {
    std::istream* in;
    bool failed = false;
};

size_t readFromStream(char* bytes, size_t size, size_t count, void* data) {
    auto* source = static_cast<Source*>(data);
    std::istream& in = *source->in;
    if (in.eof())
        return 0;
    if (!in) {
        source->failed = true;
        return CURL_READFUNC_ABORT;
    }
    in.read(bytes, static_cast<std::streamsize>(size * count));
    if (in.bad()) {
        source->failed = true;
        return CURL_READFUNC_ABORT;
    }
    return static_cast<size_t>(in.gcount());
}

}  // namespace

IPhoneFtpGet::IPhoneFtpGet() : runner_(std::make_unique<FtpTransferRunner>()) {}
IPhoneFtpGet::~IPhoneFtpGet() = default;

bool IPhoneFtpGet::get(const std::string& url, std::ostream& out, const std::string& user,
                       const std::string& password) {
    EasyHandle easy = FtpTransferRunner::open(url, user, password);
    if (!easy)
        return false;
    Sink sink{&out};
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &writeToStream);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &sink);
    const bool succeeded = runner_->run(easy.get());
    if (sink.refused) {
        LogMessage(LOG_WARNING) << "FTP download stopped: the output stream refused its bytes";
        return false;
    }
    return succeeded;
}

void IPhoneFtpGet::cancel() {
    runner_->cancel();
}

IPhoneFtpPut::IPhoneFtpPut() : runner_(std::make_unique<FtpTransferRunner>()) {}
IPhoneFtpPut::~IPhoneFtpPut() = default;

bool IPhoneFtpPut::put(const std::string& url, std::istream& in, const std::string& user,
                       const std::string& password) {
    EasyHandle easy = FtpTransferRunner::open(url, user, password);
    if (!easy)
        return false;
    Source source{&in};
    curl_easy_setopt(easy.get(), CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_READFUNCTION, &readFromStream);
    curl_easy_setopt(easy.get(), CURLOPT_READDATA, &source);
    const bool succeeded = runner_->run(easy.get());
    if (source.failed) {
        LogMessage(LOG_WARNING) << "FTP upload stopped: the input stream could not be read";
        return false;
    }
    return succeeded;
}

void IPhoneFtpPut::cancel() {
    runner_->cancel();
}

FtpGet* createIPhoneFtpGet() {
    return new IPhoneFtpGet();
}
FtpPut* createIPhoneFtpPut() {
    return new IPhoneFtpPut();
}

}  // namespace vosk

namespace {
const bool registered = [] {
    vosk::IPhoneFtpGet::factory = &vosk::createIPhoneFtpGet;
    vosk::IPhoneFtpPut::factory = &vosk::createIPhoneFtpPut;
    return true;
}();
}  // namespace

#include "platform/ios/media_module.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/core/log_message.h"
#include "engine/core/platform_factory.h"
#include "platform/ios/https_download.h"
#include "platform/ios/iphone_ftp.h"
#include "platform/ios/movie_decoder.h"

namespace vosk {

MovieDecoder* (*MovieDecoder::factory)() = nullptr;
FtpGet* (*IPhoneFtpGet::factory)() = nullptr;
FtpPut* (*IPhoneFtpPut::factory)() = nullptr;
HttpsDownload (*HttpsDownload::get)(const std::string&, const std::atomic<bool>&,
                                    const std::string&, size_t, long) = nullptr;

std::unique_ptr<MovieDecoder> MovieDecoder::create() {
    return MediaModule::instance().createMovieDecoder();
}

const char* const MediaModule::kFileName = VOSK_MEDIA_MODULE;

namespace {

constexpr const char* kWithout = ": no movies, FTP transfers or web pages";

bool hooksFilled() {
    return MovieDecoder::factory != nullptr && IPhoneFtpGet::factory != nullptr &&
           IPhoneFtpPut::factory != nullptr && HttpsDownload::get != nullptr;
}

// What the FTP hooks make when the module cannot be loaded (the loader has said why): every
// transfer fails at once.
class NoFtpGet : public FtpGet {
  public:
    bool get(const std::string&, std::ostream&, const std::string&, const std::string&) override {
        return false;
    }
    void cancel() override {}
};

class NoFtpPut : public FtpPut {
  public:
    bool put(const std::string&, std::istream&, const std::string&, const std::string&) override {
        return false;
    }
    void cancel() override {}
};

const bool registered = [] {
    PlatformFactory::createFtpGet = [] { return MediaModule::instance().createFtpGet(); };
    PlatformFactory::createFtpPut = [] { return MediaModule::instance().createFtpPut(); };
    return true;
}();

std::string programFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

}  // namespace

MediaModule& MediaModule::instance() {
    // Never a folder from the environment or the command line: the module runs as the game.
    static MediaModule module([] {
        std::vector<std::string> folders{programFolder()};
        if (folders.front() != VOSK_MEDIA_MODULE_DIR)
            folders.emplace_back(VOSK_MEDIA_MODULE_DIR);
        return folders;
    }());
    return module;
}

MediaModule::MediaModule(std::vector<std::string> folders) : folders_(std::move(folders)) {}

bool MediaModule::load() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!tried_) {
        tried_ = true;
        loaded_ = hooksFilled() || open();
    }
    if (!loaded_)
        LogMessage(LOG_ERROR) << error_;
    return loaded_;
}

std::unique_ptr<MovieDecoder> MediaModule::createMovieDecoder() {
    if (!load())
        return nullptr;
    return std::unique_ptr<MovieDecoder>(MovieDecoder::factory());
}

FtpGet* MediaModule::createFtpGet() {
    if (!load())
        return new NoFtpGet();
    return IPhoneFtpGet::factory();
}

FtpPut* MediaModule::createFtpPut() {
    if (!load())
        return new NoFtpPut();
    return IPhoneFtpPut::factory();
}

std::string MediaModule::path() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return path_;
}

bool MediaModule::open() {
    for (const std::string& folder : folders_) {
        if (folder.empty())
            continue;
        const std::string path = folder + "/" + kFileName;
        struct stat st;
        if (::stat(path.c_str(), &st) != 0)
            continue;
        const auto start = std::chrono::steady_clock::now();
        // Kept loaded for good: the hooks point into it. The module binds its own symbols now
        // (it is linked so); its libraries' are bound lazily, which halves the load.
        void* handle = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (!handle) {
            const char* why = ::dlerror();
            error_ = "The media module " + path + " cannot be loaded (" +
                     (why ? why : "unknown error") + ")" + kWithout;
            return false;
        }
        if (!hooksFilled()) {
            error_ = "The media module " + path + " filled no hook" + kWithout;
            return false;
        }
        path_ = path;
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        LogMessage(LOG_DEBUG) << "Loaded the media module " << path << " in "
                              << static_cast<int>(took.count()) << " ms";
        return true;
    }
    std::string looked;
    for (const std::string& folder : folders_) {
        if (!folder.empty())
            looked += (looked.empty() ? "" : ", ") + folder;
    }
    error_ = std::string("No media module ") + kFileName + " in " + looked + kWithout;
    return false;
}

}  // namespace vosk

#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vosk {

class FtpGet;
class FtpPut;
class MovieDecoder;

// The movie decoder (libavformat and libavcodec), the FTP client and the https download
// (libcurl) are a module of their own, loaded the first time a movie, a transfer or a web page
// needs it: loading those libraries' hundred-odd shared objects would cost every start of the
// game. The module fills MovieDecoder::factory, IPhoneFtpGet::factory, IPhoneFtpPut::factory and
// HttpsDownload::get from static initialisers as it loads; a program that links the media
// archive itself has them filled from the start and loads nothing. PlatformFactory's FTP hooks
// are filled by the platform and load the module at the first transfer.
class MediaModule {
  public:
    // The module's file name, as the build makes it.
    static const char* const kFileName;

    // The program's module: beside the program, else in the build folder it was made in.
    static MediaModule& instance();

    // Looks only in these folders, in order.
    explicit MediaModule(std::vector<std::string> folders);

    // True when the hooks are filled, loading the module the first time. False, after one
    // ERROR line each call, when it is missing or broken; loading is tried once.
    bool load();
    // What the module makes, loading it first. Without it: no decoder, and FTP clients whose
    // every transfer fails (after the loader's ERROR line).
    std::unique_ptr<MovieDecoder> createMovieDecoder();
    FtpGet* createFtpGet();
    FtpPut* createFtpPut();

    // The file loaded (empty when the hooks needed no loading or nothing was loaded).
    std::string path() const;

    MediaModule(const MediaModule&) = delete;
    MediaModule& operator=(const MediaModule&) = delete;

  private:
    bool open();

    const std::vector<std::string> folders_;
    mutable std::mutex mutex_;
    bool tried_ = false;
    bool loaded_ = false;
    std::string path_;
    std::string error_;
};

}  // namespace vosk

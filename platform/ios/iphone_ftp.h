#pragma once

#include "engine/core/platform_factory.h"

namespace vosk {

// No FTP client on Linux: every transfer fails.
class IPhoneFtpGet : public FtpGet {
  public:
    bool get(const std::string& url, std::ostream& out, const std::string& user,
             const std::string& password) override {
        return false;
    }
    void cancel() override {}
};

class IPhoneFtpPut : public FtpPut {
  public:
    bool put(const std::string& url, std::istream& in, const std::string& user,
             const std::string& password) override {
        return false;
    }
    void cancel() override {}
};

FtpGet* createIPhoneFtpGet();
FtpPut* createIPhoneFtpPut();

}  // namespace vosk

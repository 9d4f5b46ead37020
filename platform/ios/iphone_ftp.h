#pragma once

#include <memory>
#include <string>

#include "engine/core/platform_factory.h"

namespace vosk {

// What the FTP client makes of an address before it connects.
struct FtpAddress {
    // ftp or ftps with a host; anything else is refused.
    bool allowed = false;
    // ftps: the whole session runs over TLS or not at all.
    bool secure = false;
    // The host, as the address names it ("[::1]" for an IPv6 address).
    std::string host;
    // Credentials (the user given, or a user in the address) would cross the network in the
    // clear: plain ftp to a host other than this machine.
    bool credentialsInTheClear = false;
};

FtpAddress checkFtpAddress(const std::string& url, const std::string& user);

// True for "localhost" and the loopback addresses (127.0.0.0/8, ::1).
bool isLoopbackHost(const std::string& host);

class FtpTransferRunner;

// One FTP download or upload at a time, through libcurl, blocking the calling thread; cancel
// may come from any other thread and ends the transfer within a tenth of a second. With an
// empty user no credentials are sent (the server sees an anonymous login), even when a
// password is given. User names and passwords are never logged.
class IPhoneFtpGet : public FtpGet {
  public:
    // Filled by the media module as it loads; PlatformFactory::createFtpGet reaches it through
    // the module's loader.
    static FtpGet* (*factory)();

    // The lock comes from the platform's mutex hook.
    IPhoneFtpGet();
    ~IPhoneFtpGet() override;

    // Writes the file's bytes to out as they arrive. False when the transfer fails, is
    // cancelled or out refuses bytes; what was written before stays written.
    bool get(const std::string& url, std::ostream& out, const std::string& user,
             const std::string& password) override;
    void cancel() override;

    IPhoneFtpGet(const IPhoneFtpGet&) = delete;
    IPhoneFtpGet& operator=(const IPhoneFtpGet&) = delete;

  private:
    std::unique_ptr<FtpTransferRunner> runner_;
};

class IPhoneFtpPut : public FtpPut {
  public:
    // Filled by the media module as it loads (see IPhoneFtpGet::factory).
    static FtpPut* (*factory)();

    IPhoneFtpPut();
    ~IPhoneFtpPut() override;

    // Sends in's bytes until it runs out; an empty stream makes an empty file. False when the
    // transfer fails, is cancelled or in fails to read.
    bool put(const std::string& url, std::istream& in, const std::string& user,
             const std::string& password) override;
    void cancel() override;

    IPhoneFtpPut(const IPhoneFtpPut&) = delete;
    IPhoneFtpPut& operator=(const IPhoneFtpPut&) = delete;

  private:
    std::unique_ptr<FtpTransferRunner> runner_;
};

FtpGet* createIPhoneFtpGet();
FtpPut* createIPhoneFtpPut();

}  // namespace vosk

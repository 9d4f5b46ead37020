#pragma once

#include <string>

#include "engine/core/platform_factory.h"

namespace vosk {

// System services on Linux: addresses open in the desktop's browser; there is no news panel
// and no FTP client.
class IPhoneSystem : public System {
  public:
    // Hands an http or https address to xdg-open, with no shell in between; any other
    // address is refused with a WARNING line. The in-application flag has no web view to
    // use here.
    void openUrl(const std::string& url, bool inApplication) override;
    void closeNews() override {}
    void showNews(const std::string& url, int kind) override {}
    void forgetNews() override {}
    bool ftpGet(const std::string& url, std::ostream& out, const std::string& user,
                const std::string& password) override;
    bool ftpPut(const std::string& url, std::istream& in, const std::string& user,
                const std::string& password) override;

    // True for an absolute http or https address with a host and no blanks or control
    // characters.
    static bool isOpenableUrl(const std::string& url);
};

System* createIPhoneSystem();

}  // namespace vosk

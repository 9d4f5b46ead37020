#pragma once

#include <memory>
#include <string>

#include "engine/core/platform_factory.h"

namespace vosk {

class News;

// System services on Linux: addresses open in the desktop's browser, in the game or not (there
// is no embedded browser, and the game is not paused); the news panel is kept as state beside
// the menu (see News).
class IPhoneSystem : public System {
  public:
    IPhoneSystem();
    ~IPhoneSystem() override;
    // Inside the application, the news desk's page view opens the address when the host has
    // one; otherwise an http or https address goes to xdg-open, with no shell in between. Any
    // other address is refused with a WARNING line.
    void openUrl(const std::string& url, bool inApplication) override;
    // Asks the panel held to leave the screen; it is kept for the next showNews.
    void closeNews() override;
    // Shows the panel held, else a new one for url (later addresses do not replace the first).
    void showNews(const std::string& url, int kind) override;
    // Lets go of the panel held without closing it; the next showNews makes a new one.
    void forgetNews() override;
    bool ftpGet(const std::string& url, std::ostream& out, const std::string& user,
                const std::string& password) override;
    bool ftpPut(const std::string& url, std::istream& in, const std::string& user,
                const std::string& password) override;

    // True for an absolute http or https address with a host and no blanks or control
    // characters.
    static bool isOpenableUrl(const std::string& url);

    const std::shared_ptr<News>& news() const { return news_; }

  private:
    std::shared_ptr<News> news_;
};

System* createIPhoneSystem();

}  // namespace vosk

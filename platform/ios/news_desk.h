#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ios/link_policy.h"
#include "platform/ios/page_text.h"

namespace vosk {

class News;
class UserDefaults;

// The application's side of the news panel: what the panel reaches of the running program
// (the network test, the game's control sum, the stored addresses, the page loader, the
// browser and the player's consent), and the panel shown beside the menu. The desktop has no
// web view: a page "loads" by fetching its title, and the panel's place and tab are kept as
// state. Main thread only: show and hide called elsewhere run there, the caller waiting.
class NewsDesk {
  public:
    // What a finished page load hands back: the address finally loaded, the page's title,
    // the text it shows and its links. ok is false when the page could not be loaded.
    struct Page {
        bool ok = false;
        std::string url;
        std::string title;
        std::string text;
        std::vector<PageLink> links;
    };
    using PageDone = std::function<void(const Page&)>;

    struct Hooks {
        std::function<bool()> reachable;
        // The control sum the game saved when the player last opened the panel, and the one
        // to save now.
        std::function<int()> controlSum;
        std::function<void(int)> setControlSum;
        // True once after each activation of the application.
        std::function<bool()> justBecameActive;
        // Loads an https page off the main thread; done runs later on the main thread.
        std::function<void(const std::string& url, PageDone done)> loadPage;
        // Asks the player whether to leave the game for this address; open runs (now or later,
        // on the main thread) when the player agrees.
        std::function<void(const std::string& url, std::function<void()> open)> confirmOutside;
        // Hands the address to the desktop's browser.
        std::function<void(const std::string& url)> openOutside;
        // Opens the address in the game's own page view; null where there is none.
        std::function<void(const std::string& url)> openInApplication;
    };

    static NewsDesk& instance();

    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }
    const Hooks& hooks() const { return hooks_; }
    // The stored addresses; the standard user defaults unless set.
    void setDefaults(UserDefaults* defaults) { defaults_ = defaults; }
    UserDefaults& defaults();
    void setLinkSettings(LinkSettings settings) { links_ = std::move(settings); }
    const LinkSettings& linkSettings() const { return links_; }
    // The window in points, and whether the tablet's images are used.
    void setWindow(float width, float height, bool tablet);
    float windowWidth() const { return width_; }
    float windowHeight() const { return height_; }
    bool tablet() const { return tablet_; }

    // Puts the panel beside the menu (any other shown panel goes first): its control sum from
    // the game, then its page loaded. The desk keeps it until hide.
    void show(const std::shared_ptr<News>& news);
    // Takes the panel off; the desk lets go of it.
    void hide(News* news);
    const std::shared_ptr<News>& shown() const { return shown_; }

    bool reachable() const { return hooks_.reachable && hooks_.reachable(); }
    // Every hook, the window and the settings back to none; the shown panel let go.
    void reset();

  private:
    NewsDesk();

    Hooks hooks_;
    UserDefaults* defaults_ = nullptr;
    LinkSettings links_;
    float width_ = 480.0f;
    float height_ = 320.0f;
    bool tablet_ = false;
    std::shared_ptr<News> shown_;
};

}  // namespace vosk

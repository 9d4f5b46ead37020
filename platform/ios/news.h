#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ios/news_desk.h"

namespace vosk {

struct NewsPoint {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const NewsPoint& o) const { return x == o.x && y == o.y; }
};

// The news panel: a page that slides in from the right edge beside the menu, with a tab that
// stays on screen while it is hidden (type 0), or one-time news shown at once (type 1). The
// page's title is a number, its control sum: a number other than the one the game saved marks
// the tab as new until the player opens the panel, which saves the new number. The page's
// address is kept under a user-defaults key while its host is the news host, so a panel shown
// again (or shown offline) returns to the page last loaded.
class News : public std::enable_shared_from_this<News> {
  public:
    static constexpr int kSliding = 0;
    static constexpr int kOneTime = 1;
    static constexpr const char* kNewsUrlKey = "lastNewsUrl";
    static constexpr const char* kOneTimeNewsUrlKey = "lastOneTimeNewsUrl";
    // The panel's width and the tab's height, as parts of the window's width and height.
    static constexpr float kWidthShare = 0.6f;
    static constexpr float kTabShare = 0.1f;

    explicit News(std::string url);

    // 0 or 1; anything else is ignored.
    void setType(int type);
    void setControlSum(int sum) { controlSum_ = sum; }
    // Places the panel and loads its page (the stored address when there is one).
    void loadWebView();
    // The tab's action: opens a hidden panel (the page counts as seen) or hides a shown one.
    void move();
    // The menu goes away: the panel hides and leaves the screen.
    void exit();
    // A link the page follows: true when the panel loads it itself.
    bool shouldStartLoad(const std::string& url);
    // The player follows a link of the page: every link opens in the panel itself (whatever
    // window the page named for it), so the panel loads it when shouldStartLoad lets it.
    void followLink(const std::string& url);
    // The page's load ended.
    void pageFinished(const NewsDesk::Page& page);

    const std::string& url() const { return url_; }
    int type() const { return type_; }
    bool hidden() const { return hide_; }
    bool isNew() const { return isNew_; }
    int controlSum() const { return controlSum_; }
    bool loading() const { return loading_; }
    // The last page loaded: its title and the text it shows.
    const std::string& title() const { return title_; }
    const std::string& text() const { return text_; }
    const std::vector<PageLink>& links() const { return links_; }
    // The address last asked to load; empty when none was.
    const std::string& requested() const { return requested_; }
    NewsPoint centre() const { return centre_; }
    NewsPoint hiddenCentre() const { return hiddenCentre_; }
    NewsPoint shownCentre() const { return shownCentre_; }
    int borderWidth() const { return borderWidth_; }
    // The tab's image views, bottom first: each the file names of one image (two for the
    // blinking new-mark, new_2 then new_1).
    const std::vector<std::vector<std::string>>& tabViews() const { return tabViews_; }
    // The stem of the top image ("news_tab_normal", "news_tab_close", "news_tab_new"); empty
    // without one.
    std::string tab() const;

  private:
    enum class Tab { Normal, Close, New };
    std::vector<std::string> tabImages(Tab tab) const;
    // Replaces the tab's images, or adds one over them.
    void setTab(Tab tab);
    void addTab(Tab tab);
    const char* urlKey() const { return type_ == kOneTime ? kOneTimeNewsUrlKey : kNewsUrlKey; }
    // The stored address for the type, when it is an https page of the news host.
    std::string storedUrl() const;
    bool isNewsPage(const std::string& url) const;
    void load(const std::string& url);
    // The policy's decision for the link; the address to load when it loads in the panel.
    bool decide(const std::string& url, std::string& load);

    std::string url_;
    int type_ = kSliding;
    bool hide_ = true;
    bool isNew_ = false;
    int controlSum_ = -1;
    bool loading_ = false;
    std::string requested_;
    std::string title_;
    std::string text_;
    std::vector<PageLink> links_;
    NewsPoint centre_;
    NewsPoint hiddenCentre_;
    NewsPoint shownCentre_;
    int borderWidth_ = 0;
    std::vector<std::vector<std::string>> tabViews_;
};

}  // namespace vosk

/*
 * Drives one news panel. It places the panel from the desk's window size and loads its page
 * through the desk's loadPage hook. When the page returns, it stores the address and compares the
 * title's control sum with the saved one to choose the tab. Only https addresses load, and only
 * pages of the news host are stored or restored. Links pass through decideLink, which loads them
 * in the panel, asks before opening them outside, or refuses them. tabViews_ is a stack of image
 * sets with the last on top; move and exit change the place and the tab.
 */
#include "platform/ios/news.h"

#include <utility>

#include "engine/core/log_message.h"
#include "platform/ios/page_title.h"
#include "platform/ios/user_defaults.h"

namespace vosk {

News::News(std::string url) : url_(std::move(url)) {}

void News::setType(int type) {
    // Any other value leaves the type as it was, sliding by default.
    if (type == kSliding || type == kOneTime)
        type_ = type;
}

void News::loadWebView() {
    NewsDesk& desk = NewsDesk::instance();
    const float w = desk.windowWidth();
    const float h = desk.windowHeight();
    // For 480×320: v = 288 and t = 32. The hidden x is 480 + 144 − 32 = 592 when sliding and 624
    // for one-time; the shown x is 336 and y is 160.
    const float v = w * kWidthShare;
    const float t = h * kTabShare;
    // The sliding panel's tab stays on screen while the panel is hidden.
    hiddenCentre_ = {w + v / 2 - (type_ == kSliding ? t : 0.0f), h / 2};
    shownCentre_ = {w - v / 2, h / 2};
    // Other types only take the hidden place; hide_ keeps its current value.
    if (type_ == kOneTime) {
        hide_ = false;
        centre_ = shownCentre_;
    } else {
        centre_ = hiddenCentre_;
    }
    const std::string stored = storedUrl();
    // Offline, only a stored page loads; with none, nothing loads and the tab is left as it was.
    if (!desk.reachable()) {
        if (!stored.empty())
            load(stored);
        return;
    }
    // The first load after an activation keeps the existing tab views; the hook answers true only
    // once, so later loads set them.
    const bool justActive = desk.hooks().justBecameActive && desk.hooks().justBecameActive();
    if (!justActive)
        setTab(type_ == kOneTime ? Tab::Close : isNew_ ? Tab::New : Tab::Normal);
    // A stored address wins over url_, so the panel returns to the page last reached.
    load(stored.empty() ? url_ : stored);
    borderWidth_ = type_ == kSliding ? 6 : 3;
}

void News::load(const std::string& url) {
    WebAddress address;
    // A refused address changes nothing, not even requested_.
    if (!WebAddress::parse(url, address) || !address.https()) {
        LogMessage(LOG_WARNING) << "Refused to load news page '" << url << "': https only";
        return;
    }
    requested_ = url;
    NewsDesk& desk = NewsDesk::instance();
    if (!desk.hooks().loadPage)
        return;
    // requested_ is recorded even with no loader, but loading_ is set only when a load actually
    // starts.
    loading_ = true;
    // The panel may be gone by the time the page comes back.
    std::weak_ptr<News> self = weak_from_this();
    desk.hooks().loadPage(url, [self](const NewsDesk::Page& page) {
        if (const std::shared_ptr<News> news = self.lock())
            news->pageFinished(page);
    });
}

void News::pageFinished(const NewsDesk::Page& page) {
    loading_ = false;
    // A failed load keeps the previous title, text, links and tab.
    if (!page.ok)
        return;
    title_ = page.title;
    text_ = page.text;
    links_ = page.links;
    UserDefaults& defaults = NewsDesk::instance().defaults();
    // A link followed to another host is not stored, so the next show does not restore it.
    if (isNewsPage(page.url)) {
        defaults.setString(urlKey(), page.url);
        defaults.synchronize();
    }
    // Saved 7 with title "7" gives the normal tab. Title "8" adopts 8 and marks the panel new, but
    // the number is saved only by move. One-time news never marks new.
    const int number = PageTitle::controlSum(page.title);
    if (type_ == kOneTime) {
        setTab(Tab::Close);
    } else if (number == controlSum_) {
        setTab(Tab::Normal);
    } else {
        controlSum_ = number;
        isNew_ = true;
        setTab(Tab::New);
    }
}

void News::move() {
    isNew_ = false;
    // Opening saves controlSum_ through the hook, so the same title later counts as seen.
    if (hide_) {
        // Opened: the page counts as seen.
        if (NewsDesk::instance().hooks().setControlSum)
            NewsDesk::instance().hooks().setControlSum(controlSum_);
        centre_ = shownCentre_;
        hide_ = false;
        setTab(Tab::Close);
    } else {
        centre_ = hiddenCentre_;
        hide_ = true;
        setTab(type_ == kOneTime ? Tab::Close : Tab::Normal);
    }
}

void News::exit() {
    // The desk may hold the last reference to this panel.
    const std::shared_ptr<News> keep = weak_from_this().lock();
    // Pushed on top rather than replaced, so the stack grows by one view.
    addTab(type_ == kOneTime ? Tab::Close : Tab::Normal);
    hide_ = true;
    NewsDesk::instance().hide(this);
}

bool News::shouldStartLoad(const std::string& url) {
    std::string ignored;
    return decide(url, ignored);
}

void News::followLink(const std::string& url) {
    std::string to;
    // The address loaded is the decision's, which may differ from the one followed.
    if (decide(url, to))
        load(to);
}

bool News::decide(const std::string& url, std::string& to) {
    NewsDesk& desk = NewsDesk::instance();
    const LinkDecision decision = decideLink(url, url_, desk.reachable(), desk.linkSettings());
    switch (decision.action) {
        case LinkAction::Load:
            to = decision.url;
            return true;
        case LinkAction::OpenOutside:
            // Without a confirmOutside hook, the link is dropped and no warning is logged.
            if (desk.hooks().confirmOutside) {
                // The player's answer may come later, when the desk's hooks are others.
                const std::string to = decision.url;
                desk.hooks().confirmOutside(to, [to] {
                    if (const auto& open = NewsDesk::instance().hooks().openOutside)
                        open(to);
                });
            }
            return false;
        case LinkAction::Refuse:
            break;
    }
    // Only refused links reach here.
    LogMessage(LOG_WARNING) << "Refused the news page's link '" << url << "': " << decision.reason;
    return false;
}

std::string News::tab() const {
    if (tabViews_.empty())
        return std::string();
    const std::string& name = tabViews_.back().front();
    // Both blinking images share this prefix. Other stems end at the first '-' or '.', so
    // "news_tab_close-iPad.png" gives "news_tab_close".
    if (name.rfind("news_tab_new", 0) == 0)
        return "news_tab_new";
    return name.substr(0, name.find_first_of("-."));
}

std::vector<std::string> News::tabImages(Tab tab) const {
    const std::string suffix = NewsDesk::instance().tablet() ? "-iPad.png" : ".png";
    switch (tab) {
        case Tab::Normal:
            return {"news_tab_normal" + suffix};
        case Tab::Close:
            return {"news_tab_close" + suffix};
        case Tab::New:
            break;
    }
    return {"news_tab_new_2" + suffix, "news_tab_new_1" + suffix};
}

void News::setTab(Tab tab) {
    tabViews_.clear();
    addTab(tab);
}

void News::addTab(Tab tab) {
    tabViews_.push_back(tabImages(tab));
}

std::string News::storedUrl() const {
    const std::string stored = NewsDesk::instance().defaults().string(urlKey());
    // An empty value returns without a warning; a rejected one is ignored but stays stored.
    if (stored.empty() || isNewsPage(stored))
        return stored;
    LogMessage(LOG_WARNING) << "Refused the stored news page '" << stored
                            << "': not an https page of the news host";
    return std::string();
}

bool News::isNewsPage(const std::string& url) const {
    WebAddress address;
    const std::string& host = NewsDesk::instance().linkSettings().newsHost;
    // With an empty news host nothing matches, so no address is ever stored or restored.
    return WebAddress::parse(url, address) && address.https() && !host.empty() &&
           address.host == host;
}

}  // namespace vosk

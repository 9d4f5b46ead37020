/*
 * Tests the news panel through IPhoneSystem against a desk that the fixture resets and rewires.
 * The hooks record loads, consent questions and outside opens, and a load completes only when the
 * test calls finish. The cases cover the sliding panel's place, tab and saved sum across shows;
 * the stored page under each network state; the https and host checks; the tab kept after
 * activation; one-time news on a tablet; the panel the system keeps; and the decisions on links.
 */
#include "platform/ios/news.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ios/iphone_system.h"
#include "platform/ios/user_defaults.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace vosk {
namespace {

using Names = std::vector<std::string>;

const char* const kGamePage = "https://news.example/news/latest?id=12";

// The news desk over a scratch user-defaults file, a network switched by the test, a game
// whose saved control sum is 7, and pages that load only when the test finishes them.
class NewsTest : public ::testing::Test {
  protected:
    // The user-defaults file lives in a fresh scratch directory, so each test starts with no
    // stored address.
    NewsTest() : defaults(dir / UserDefaults::kFileName) {
        NewsDesk& desk = NewsDesk::instance();
        // The desk is a singleton that survives between tests; the destructor resets it again so
        // no later test calls hooks capturing this fixture.
        desk.reset();
        desk.setDefaults(&defaults);
        LinkSettings links;
        links.newsHost = "news.example";
        links.storeWebHost = "store.example";
        links.storeLinkHost = "link.example";
        links.allowedHosts = {"store.example", "link.example", "news.example", "maker.example"};
        desk.setLinkSettings(links);
        desk.setWindow(480, 320, false);
        NewsDesk::Hooks hooks;
        hooks.reachable = [this] { return online; };
        hooks.controlSum = [this] { return savedSum; };
        hooks.setControlSum = [this](int sum) { savedSum = sum; };
        // Like the real hook, it answers true once and then false.
        hooks.justBecameActive = [this] {
            const bool was = justActive;
            justActive = false;
            return was;
        };
        // Each load replaces pending, so finish completes the latest load.
        hooks.loadPage = [this](const std::string& url, NewsDesk::PageDone done) {
            loads.push_back(url);
            pending = std::move(done);
        };
        hooks.confirmOutside = [this](const std::string& url, std::function<void()> open) {
            asked.push_back(url);
            if (consent)
                open();
        };
        hooks.openOutside = [this](const std::string& url) { opened.push_back(url); };
        desk.setHooks(hooks);
    }
    ~NewsTest() override { NewsDesk::instance().reset(); }

    // The page last asked for finishes loading with this title at this address.
    void finish(const std::string& title, const std::string& url = kGamePage) {
        // pending is cleared before done runs, so a load started from inside done stays pending.
        ASSERT_TRUE(pending);
        NewsDesk::PageDone done = std::move(pending);
        pending = nullptr;
        // A successful page with no text and no links.
        done(NewsDesk::Page{true, url, title, "", {}});
    }

    test::TempDir dir;
    UserDefaults defaults;
    bool online = true;
    bool justActive = false;
    bool consent = true;
    int savedSum = 7;
    Names loads;
    Names asked;
    Names opened;
    NewsDesk::PageDone pending;
};

TEST_F(NewsTest, TheSlidingPanelThroughItsLife) {
    IPhoneSystem system;
    // Made hidden, with no sum of its own yet.
    system.showNews(kGamePage, News::kSliding);
    std::shared_ptr<News> news = system.news();
    ASSERT_TRUE(news);
    EXPECT_EQ(NewsDesk::instance().shown(), news);
    // Shown: the game's sum, placed hidden with its tab on screen (panel 288 wide, tab 32).
    EXPECT_EQ(news->controlSum(), 7);
    EXPECT_TRUE(news->hidden());
    EXPECT_EQ(news->hiddenCentre(), (NewsPoint{480 + 144 - 32, 160}));
    EXPECT_EQ(news->shownCentre(), (NewsPoint{480 - 144, 160}));
    EXPECT_EQ(news->centre(), news->hiddenCentre());
    EXPECT_EQ(news->borderWidth(), 6);
    EXPECT_EQ(loads, Names{kGamePage});
    EXPECT_EQ(news->tab(), "news_tab_normal");

    // The same number as saved: nothing new.
    finish("7");
    EXPECT_EQ(news->tab(), "news_tab_normal");
    EXPECT_FALSE(news->isNew());
    EXPECT_EQ(defaults.string(News::kNewsUrlKey), kGamePage);

    // The page moved on: the tab blinks until the panel is opened, which saves the number.
    system.showNews("https://news.example/ignored", News::kSliding);
    EXPECT_EQ(system.news(), news) << "a second request reuses the first panel";
    // This address is stored and restored by the show at the end of this test.
    finish("8", "https://news.example/news/2");
    EXPECT_TRUE(news->isNew());
    EXPECT_EQ(news->tab(), "news_tab_new");
    EXPECT_EQ(news->tabViews().back(), (Names{"news_tab_new_2.png", "news_tab_new_1.png"}));
    // Until the panel is opened, the new number stays unsaved.
    EXPECT_EQ(savedSum, 7);
    news->move();
    EXPECT_EQ(savedSum, 8);
    EXPECT_FALSE(news->hidden());
    EXPECT_FALSE(news->isNew());
    EXPECT_EQ(news->centre(), news->shownCentre());
    EXPECT_EQ(news->tab(), "news_tab_close");
    // Closed again: hidden, the normal tab.
    news->move();
    EXPECT_TRUE(news->hidden());
    EXPECT_EQ(news->centre(), news->hiddenCentre());
    EXPECT_EQ(news->tab(), "news_tab_normal");

    // Shown again: the page the player reached, not the game's.
    loads.clear();
    system.showNews(kGamePage, News::kSliding);
    // The address stored by the finish above wins over the game's.
    EXPECT_EQ(loads, Names{"https://news.example/news/2"});

    // Leaving: hidden, off the screen, the normal tab added over the earlier one.
    const size_t views = news->tabViews().size();
    system.closeNews();
    EXPECT_TRUE(news->hidden());
    EXPECT_EQ(news->tabViews().size(), views + 1);
    EXPECT_EQ(news->tab(), "news_tab_normal");
    EXPECT_EQ(NewsDesk::instance().shown(), nullptr);
    EXPECT_EQ(system.news(), news) << "kept for the next main menu";
}

TEST_F(NewsTest, WhatThePanelLoadsFollowsTheNetworkAndTheStoredPage) {
    struct Case {
        bool online;
        std::string stored;
        Names loads;
        int warnings;
    } cases[] = {
        {false, "", {}, 0},
        {false, "https://news.example/news/5", {"https://news.example/news/5"}, 0},
        {true, "", {kGamePage}, 0},
        {true, "https://news.example/news/5", {"https://news.example/news/5"}, 0},
        // Stored pages of another host or over http are not kept.
        {true, "https://elsewhere.example/x", {kGamePage}, 1},
        {true, "http://news.example/news/5", {kGamePage}, 1},
        {false, "http://news.example/news/5", {}, 1},
    };
    // Each case uses a fresh system that it closes at the end, so the desk holds no panel when the
    // next case starts.
    for (const Case& c : cases) {
        online = c.online;
        loads.clear();
        // Removing the key keeps a value stored by an earlier case from leaking into this one.
        if (c.stored.empty())
            defaults.remove(News::kNewsUrlKey);
        else
            defaults.setString(News::kNewsUrlKey, c.stored);
        IPhoneSystem system;
        test::LogCapture log;
        system.showNews(kGamePage, News::kSliding);
        EXPECT_EQ(loads, c.loads) << c.online << " " << c.stored;
        // The warning comes only from a rejected stored value, offline as well as online.
        EXPECT_EQ(log.count("WARNING", "stored news page"), c.warnings) << c.online << c.stored;
        system.closeNews();
    }
}

TEST_F(NewsTest, AnHttpPageFromTheGameIsRefused) {
    IPhoneSystem system;
    test::LogCapture log;
    // The game's http address is refused before loadPage is reached.
    system.showNews("http://news.example/news/latest?id=12", News::kSliding);
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(log.count("WARNING", "https only"), 1);
    system.closeNews();
}

TEST_F(NewsTest, AFinishedPageOfAnotherHostIsNotStored) {
    IPhoneSystem system;
    system.showNews(kGamePage, News::kSliding);
    // The page ends on another host, so the key reads back empty.
    finish("7", "https://elsewhere.example/page");
    EXPECT_EQ(defaults.string(News::kNewsUrlKey), "");
    system.closeNews();
}

TEST_F(NewsTest, TheFirstLoadAfterBecomingActiveKeepsTheTab) {
    IPhoneSystem system;
    system.showNews(kGamePage, News::kSliding);
    finish("9");
    // "9" differs from the saved 7, so the tab blinks.
    ASSERT_EQ(system.news()->tab(), "news_tab_new");
    system.closeNews();
    // Copied after close, which put a normal view on top.
    const auto views = system.news()->tabViews();
    justActive = true;
    // Just after activation, loadWebView leaves the views as they were.
    system.showNews(kGamePage, News::kSliding);
    EXPECT_EQ(system.news()->tabViews(), views);
    // The next load sets it again.
    system.closeNews();
    // The same panel is still marked new, and the tab is set again as a single view.
    system.showNews(kGamePage, News::kSliding);
    EXPECT_EQ(system.news()->tab(), "news_tab_new");
    EXPECT_EQ(system.news()->tabViews().size(), 1u);
    system.closeNews();
}

TEST_F(NewsTest, OneTimeNewsIsShownAtOnceWithTheTabletsImages) {
    // 1024 × 0.6 = 614.4 wide; one-time news subtracts no tab, so the hidden x is 1024 + 307.2.
    NewsDesk::instance().setWindow(1024, 768, true);
    IPhoneSystem system;
    system.showNews(kGamePage, News::kOneTime);
    const std::shared_ptr<News> news = system.news();
    EXPECT_FALSE(news->hidden());
    EXPECT_EQ(news->centre(), (NewsPoint{1024 - 614.4f / 2, 384}));
    EXPECT_EQ(news->hiddenCentre(), (NewsPoint{1024 + 614.4f / 2, 384}));
    EXPECT_EQ(news->borderWidth(), 3);
    EXPECT_EQ(news->tabViews(), (std::vector<Names>{{"news_tab_close-iPad.png"}}));
    finish("12", "https://news.example/once");
    EXPECT_EQ(defaults.string(News::kOneTimeNewsUrlKey), "https://news.example/once");
    // One-time news has its own key, and the sliding key is left untouched.
    EXPECT_EQ(defaults.string(News::kNewsUrlKey), "");
    EXPECT_EQ(news->tab(), "news_tab_close");
    // Although "12" differs from 7, one-time news never marks new.
    EXPECT_FALSE(news->isNew());
    system.closeNews();
}

TEST_F(NewsTest, TheSystemServicesKeepOnePanelUntilTheyForgetIt) {
    struct Step {
        const char* call;
        const char* url;
        const char* panelUrl;  // the held panel's address after the call; "" for none
    } steps[] = {
        {"close", "", ""},  // nothing held: nothing happens
        {"show", "https://news.example/a", "https://news.example/a"},
        {"show", "https://news.example/b", "https://news.example/a"},
        {"close", "", "https://news.example/a"},
        {"forget", "", ""},
        {"show", "https://news.example/b", "https://news.example/b"},
        {"close", "", "https://news.example/b"},
    };
    IPhoneSystem system;
    std::weak_ptr<News> first;
    for (const Step& s : steps) {
        const std::string call = s.call;
        if (call == "show")
            system.showNews(s.url, News::kSliding);
        else if (call == "close")
            system.closeNews();
        else
            system.forgetNews();
        EXPECT_EQ(system.news() ? system.news()->url() : "", s.panelUrl) << call << " " << s.url;
        // Watches the first panel without owning it, so the final check sees it freed.
        if (system.news() && system.news()->url() == "https://news.example/a")
            first = system.news();
    }
    // The first panel, forgotten and closed, is gone.
    EXPECT_TRUE(first.expired());
}

TEST_F(NewsTest, LinksInThePanel) {
    // Offline, every link loads in the panel. Store links are asked about under the link host.
    // Other allowed hosts are asked as given, and other addresses are refused with a warning.
    struct Case {
        bool online;
        std::string link;
        bool consent;
        bool loadsInPanel;
        Names asked;
        int warnings;
    } cases[] = {
        {false, "http://anywhere.example/x", true, true, {}, 0},
        {true, "https://news.example/news/3", true, true, {}, 0},
        {true,
         "https://store.example/app/id1?mt=8",
         true,
         false,
         {"https://link.example/app/id1"},
         0},
        {true, "https://maker.example/more", false, false, {"https://maker.example/more"}, 0},
        {true, "https://unknown.example/", true, false, {}, 1},
        {true, "http://news.example/news/3", true, false, {}, 1},
        {true, "javascript:alert(1)", true, false, {}, 1},
        {true, "file:///etc/passwd", true, false, {}, 1},
    };
    IPhoneSystem system;
    system.showNews(kGamePage, News::kSliding);
    for (const Case& c : cases) {
        online = c.online;
        consent = c.consent;
        asked.clear();
        opened.clear();
        test::LogCapture log;
        // True only for links decided to load in the panel.
        EXPECT_EQ(system.news()->shouldStartLoad(c.link), c.loadsInPanel) << c.link;
        EXPECT_EQ(asked, c.asked) << c.link;
        // The fixture's confirmOutside opens at once when consent is given, so opened equals
        // asked.
        EXPECT_EQ(opened, c.consent ? c.asked : Names{}) << c.link;
        // Only refused links log a warning.
        EXPECT_EQ(log.count("WARNING", "link"), c.warnings) << c.link;
    }
    system.closeNews();
}

}  // namespace
}  // namespace vosk

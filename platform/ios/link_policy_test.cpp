#include "platform/ios/link_policy.h"

#include <gtest/gtest.h>

#include <string>

namespace vosk {
namespace {

TEST(LinkPolicyTest, AddressesSplitIntoTheirParts) {
    struct Case {
        std::string text;
        bool ok;
        std::string scheme, host, port, path, query;
    } cases[] = {
        {"https://News.Example/news/Latest?id=12#top", true, "https", "news.example", "",
         "/news/Latest", "id=12"},
        {"HTTP://user:secret@host.example:8080", true, "http", "host.example", "8080", "", ""},
        {"https://host.example?x=1", true, "https", "host.example", "", "", "x=1"},
        {"https:///path", false, "", "", "", "", ""},
        {"news.example/news", false, "", "", "", "", ""},
        {"https://host.example/a b", false, "", "", "", "", ""},
        {"https://host.example/\n", false, "", "", "", "", ""},
        {"://host.example/", false, "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        WebAddress a;
        EXPECT_EQ(WebAddress::parse(c.text, a), c.ok) << c.text;
        if (!c.ok)
            continue;
        EXPECT_EQ(a.scheme, c.scheme) << c.text;
        EXPECT_EQ(a.host, c.host) << c.text;
        EXPECT_EQ(a.port, c.port) << c.text;
        EXPECT_EQ(a.path, c.path) << c.text;
        EXPECT_EQ(a.query, c.query) << c.text;
    }
}

TEST(LinkPolicyTest, DecisionsForTheNewsPanel) {
    LinkSettings settings;
    settings.newsHost = "news.example";
    settings.storeWebHost = "store.example";
    settings.storeLinkHost = "link.example";
    settings.allowedHosts = {"store.example", "link.example", "news.example", "", "maker.example"};
    const std::string panel = "https://news.example/news/latest?id=12";
    struct Case {
        std::string request;
        bool reachable;
        LinkAction action;
        std::string url;
    } cases[] = {
        // Offline every load stays in the panel, as it is.
        {"ftp://anything.example/x", false, LinkAction::Load, "ftp://anything.example/x"},
        // The store's web pages go to its direct-link host: scheme and path kept, query dropped.
        {"http://Store.Example:80/app/inkblade/id1?mt=8&ls=1", true, LinkAction::OpenOutside,
         "http://link.example/app/inkblade/id1"},
        {"https://news.example/other?id=3", true, LinkAction::Load,
         "https://news.example/other?id=3"},
        {"http://news.example/other", true, LinkAction::Refuse, "http://news.example/other"},
        {"https://maker.example/more", true, LinkAction::OpenOutside, "https://maker.example/more"},
        {"https://evil.example/", true, LinkAction::Refuse, "https://evil.example/"},
        {"mailto://maker.example", true, LinkAction::Refuse, "mailto://maker.example"},
        {"not an address", true, LinkAction::Refuse, "not an address"},
    };
    for (const Case& c : cases) {
        const LinkDecision d = decideLink(c.request, panel, c.reachable, settings);
        EXPECT_EQ(d.action, c.action) << c.request;
        EXPECT_EQ(d.url, c.url) << c.request;
        EXPECT_EQ(d.reason.empty(), d.action != LinkAction::Refuse) << c.request;
    }
}

}  // namespace
}  // namespace vosk

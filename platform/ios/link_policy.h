#pragma once

#include <string>
#include <vector>

namespace vosk {

// The web hosts the news panel knows: its own server, the store's web and direct-link hosts,
// and the hosts a page may send the player to outside the game.
struct LinkSettings {
    std::string newsHost;
    std::string storeWebHost;
    std::string storeLinkHost;
    // Hosts a link may open outside the game (the store's and the game's own); empty names
    // are ignored.
    std::vector<std::string> allowedHosts;

    // The hosts the build set (INKBLADE_NEWS_HOST, INKBLADE_RATING_HOST, INKBLADE_PROMO_HOST,
    // INKBLADE_STORE_WEB_HOST, INKBLADE_STORE_LINK_HOST).
    static LinkSettings fromBuild();
    bool allows(const std::string& host) const;
};

// The parts of an absolute address: "scheme://host[:port]/path?query#fragment". The scheme and
// host are lower case; the path keeps its case and starts with '/' (or is empty).
struct WebAddress {
    std::string scheme;
    std::string host;
    std::string port;
    std::string path;
    std::string query;

    // False for anything that is not scheme://host... with a host and no blanks or control
    // characters.
    static bool parse(const std::string& text, WebAddress& out);
    bool https() const { return scheme == "https"; }
};

enum class LinkAction {
    // The panel loads it.
    Load,
    // The player is asked; on yes the desktop's browser opens it.
    OpenOutside,
    // Nothing happens.
    Refuse,
};

struct LinkDecision {
    LinkAction action;
    // The address to load or open (the store's web links go to its direct-link host).
    std::string url;
    // Why a link is refused, for the WARNING line; empty otherwise.
    std::string reason;
};

// What the news panel does with a link the page follows, given the panel's own address and
// whether the network is reachable: without network the panel keeps every load (it can only
// show a stored page); a link to the store's web host becomes the same scheme and path on the
// direct-link host, query dropped; the panel's own host loads in the panel over https; any
// other http or https link to an allowed host opens outside; everything else is refused.
LinkDecision decideLink(const std::string& request, const std::string& panelUrl, bool reachable,
                        const LinkSettings& settings);

}  // namespace vosk

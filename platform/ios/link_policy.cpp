#include "platform/ios/link_policy.h"

#include <algorithm>

#ifndef INKBLADE_NEWS_HOST
#define INKBLADE_NEWS_HOST ""
#endif
#ifndef INKBLADE_RATING_HOST
#define INKBLADE_RATING_HOST ""
#endif
#ifndef INKBLADE_PROMO_HOST
#define INKBLADE_PROMO_HOST ""
#endif
#ifndef INKBLADE_STORE_WEB_HOST
#define INKBLADE_STORE_WEB_HOST ""
#endif
#ifndef INKBLADE_STORE_LINK_HOST
#define INKBLADE_STORE_LINK_HOST ""
#endif

namespace vosk {

namespace {
std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

bool isSchemeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.';
}
}  // namespace

LinkSettings LinkSettings::fromBuild() {
    LinkSettings settings;
    settings.newsHost = INKBLADE_NEWS_HOST;
    settings.storeWebHost = INKBLADE_STORE_WEB_HOST;
    settings.storeLinkHost = INKBLADE_STORE_LINK_HOST;
    settings.allowedHosts = {INKBLADE_STORE_WEB_HOST, INKBLADE_STORE_LINK_HOST, INKBLADE_NEWS_HOST,
                             INKBLADE_RATING_HOST, INKBLADE_PROMO_HOST};
    return settings;
}

bool LinkSettings::allows(const std::string& host) const {
    return !host.empty() && std::any_of(allowedHosts.begin(), allowedHosts.end(),
                                        [&](const std::string& h) { return lower(h) == host; });
}

bool WebAddress::parse(const std::string& text, WebAddress& out) {
    out = WebAddress();
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f)
            return false;
    }
    const size_t colon = text.find("://");
    if (colon == std::string::npos || colon == 0 ||
        !std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon), isSchemeChar))
        return false;
    out.scheme = lower(text.substr(0, colon));
    const size_t start = colon + 3;
    const size_t end = text.find_first_of("/?#", start);
    std::string authority = text.substr(start, end == std::string::npos ? end : end - start);
    // Credentials in the address are not part of the host.
    const size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority = authority.substr(at + 1);
    const size_t portColon = authority.rfind(':');
    if (portColon != std::string::npos && authority.find(']') == std::string::npos) {
        out.port = authority.substr(portColon + 1);
        authority = authority.substr(0, portColon);
    }
    out.host = lower(authority);
    if (out.host.empty())
        return false;
    if (end == std::string::npos)
        return true;
    const std::string rest = text.substr(end);
    const size_t hash = rest.find('#');
    const std::string beforeHash = rest.substr(0, hash);
    const size_t question = beforeHash.find('?');
    out.path = beforeHash.substr(0, question);
    if (question != std::string::npos)
        out.query = beforeHash.substr(question + 1);
    return true;
}

LinkDecision decideLink(const std::string& request, const std::string& panelUrl, bool reachable,
                        const LinkSettings& settings) {
    if (!reachable)
        return {LinkAction::Load, request, ""};
    WebAddress address;
    if (!WebAddress::parse(request, address))
        return {LinkAction::Refuse, request, "not a web address"};
    std::string url = request;
    if (!settings.storeWebHost.empty() && address.host == lower(settings.storeWebHost) &&
        !settings.storeLinkHost.empty()) {
        address.host = lower(settings.storeLinkHost);
        address.port.clear();
        url = address.scheme + "://" + address.host + address.path;
    }
    WebAddress panel;
    if (WebAddress::parse(panelUrl, panel) && panel.host == address.host) {
        if (!address.https())
            return {LinkAction::Refuse, url, "pages load over https only"};
        return {LinkAction::Load, url, ""};
    }
    if (address.scheme != "http" && address.scheme != "https")
        return {LinkAction::Refuse, url, "not an http or https address"};
    if (!settings.allows(address.host))
        return {LinkAction::Refuse, url, "not a host the game links to"};
    return {LinkAction::OpenOutside, url, ""};
}

}  // namespace vosk

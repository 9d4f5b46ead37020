/*
 * Builds https page addresses from hosts set at build time, each defaulting to none. Each page
 * method joins its host with a fixed path and query, picked by display type where two variants
 * exist.
 */
#include "game/app/web_addresses.h"

#include "engine/core/display_type.h"

#ifndef INKBLADE_NEWS_HOST
#define INKBLADE_NEWS_HOST ""
#endif
#ifndef INKBLADE_RATING_HOST
#define INKBLADE_RATING_HOST ""
#endif
#ifndef INKBLADE_PROMO_HOST
#define INKBLADE_PROMO_HOST ""
#endif

namespace vosk {

namespace {
std::string address(const std::string& host, const char* pathAndQuery) {
    return host.empty() ? std::string() : "https://" + host + pathAndQuery;
}
}  // namespace

WebAddresses WebAddresses::fromBuild() {
    return WebAddresses{INKBLADE_NEWS_HOST, INKBLADE_RATING_HOST, INKBLADE_PROMO_HOST};
}

std::string WebAddresses::news(int displayType) const {
    // Any display type other than the tablet gets the phone query.
    return address(newsHost,
                   displayType == kTabletDisplay ? "/news/latest?id=13" : "/news/latest?id=12");
}

std::string WebAddresses::rating() const {
    return address(ratingHost, "/promo/more-games?id=12");
}

std::string WebAddresses::promotion(int displayType) const {
    return address(promoHost, displayType == kTabletDisplay ? "/promo/more-games?id=2"
                                                            : "/promo/more-games?id=1");
}

}  // namespace vosk

#pragma once

#include <string>

namespace vosk {

// The pages the game opens on its maker's web server. Every address is https; without a host
// the address is empty.
struct WebAddresses {
    std::string newsHost;
    std::string ratingHost;
    std::string promoHost;

    // The hosts the build set (INKBLADE_NEWS_HOST, INKBLADE_RATING_HOST, INKBLADE_PROMO_HOST),
    // empty by default.
    static WebAddresses fromBuild();

    // "/news/latest", query "id=13" on the tablet (display type 2), "id=12" on the phones.
    std::string news(int displayType) const;
    // "/promo/more-games", query "id=12": the rating page.
    std::string rating() const;
    // "/promo/more-games", query "id=2" on the tablet, "id=1" on the phones: the page of
    // MORE GAMES.
    std::string promotion(int displayType) const;
};

}  // namespace vosk

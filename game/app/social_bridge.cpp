/*
 * Holds the storage for GameBridge's platform hooks, each one null until the platform layer
 * assigns it, and the accessors for the social-gaming service's product key and secret. Both come
 * from the INKBLADE_SOCIAL_KEY and INKBLADE_SOCIAL_SECRET macros when the build defines them.
 * Otherwise they come from the fallback literals below, which socialProductDefaults compares
 * against.
 */
#include "game/app/social_bridge.h"

#include <cstring>

#ifndef INKBLADE_SOCIAL_KEY
// socialProductDefaults compares against this same literal, so a change here must be made there
// too; the same holds for the secret's literal.
#define INKBLADE_SOCIAL_KEY "dummy-product-key"
#endif
#ifndef INKBLADE_SOCIAL_SECRET
#define INKBLADE_SOCIAL_SECRET "dummy-product-secret"
#endif

namespace vosk {

// Constant-initialised, so a registration from any static initialiser is kept.
void (*GameBridge::initSocialSdk)(const char*, const char*, const char*, const char*) = nullptr;
void (*GameBridge::getMultiplayerPlayers)() = nullptr;
void (*GameBridge::sendMultiplayerData)(const uint8_t*, int, bool) = nullptr;
void (*GameBridge::hostMatch)() = nullptr;
void (*GameBridge::cancelMatch)() = nullptr;
int (*GameBridge::matchmakingState)() = nullptr;
void (*GameBridge::postToMainThread)(const Function<void()>&) = nullptr;
void (*GameBridge::updateAchievement)(const char*, double, bool) = nullptr;
void (*GameBridge::sendHighscores)(const char*, int64_t, bool) = nullptr;
void (*GameBridge::sendHighscoresWithText)(const char*, int64_t, const char*, bool) = nullptr;
void (*GameBridge::startPopUp)(int, const char*, const char*, bool, const char*, bool, const char*,
                               bool, const char*) = nullptr;
void (*GameBridge::launchDashboard)() = nullptr;
void (*GameBridge::launchGameCenterLeaderboardDashboard)(const char*) = nullptr;
void (*GameBridge::launchGameCenterAchievementsDashboard)() = nullptr;
void (*GameBridge::showMediaPicker)() = nullptr;
bool (*GameBridge::connectedToNetwork)() = nullptr;

const char* socialProductKey() {
    return INKBLADE_SOCIAL_KEY;
}

const char* socialProductSecret() {
    return INKBLADE_SOCIAL_SECRET;
}

// strcmp compares contents, so a build that passes the fallback text itself also counts as using
// defaults. Either value alone left at its fallback makes the result true.
bool socialProductDefaults() {
    return std::strcmp(INKBLADE_SOCIAL_KEY, "dummy-product-key") == 0 ||
           std::strcmp(INKBLADE_SOCIAL_SECRET, "dummy-product-secret") == 0;
}

}  // namespace vosk

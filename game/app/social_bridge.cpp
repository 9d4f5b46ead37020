#include "game/app/social_bridge.h"

#ifndef INKBLADE_SOCIAL_KEY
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

const char* socialProductKey() {
    return INKBLADE_SOCIAL_KEY;
}

const char* socialProductSecret() {
    return INKBLADE_SOCIAL_SECRET;
}

}  // namespace vosk

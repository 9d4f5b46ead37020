#include "platform/ios/host/linux_game_bridge.h"

#include <mutex>

#include "game/app/social_bridge.h"

namespace vosk {

namespace {

std::mutex& callsMutex() {
    static std::mutex m;
    return m;
}

BridgeCalls& calls() {
    static BridgeCalls c;
    return c;
}

void initSocialSdk(const char*, const char*, const char* displayName, const char* shortName) {
    std::lock_guard<std::mutex> lock(callsMutex());
    BridgeCalls& c = calls();
    ++c.socialStarts;
    c.displayName = displayName ? displayName : "";
    c.shortName = shortName ? shortName : "";
}

}  // namespace

BridgeCalls bridgeCalls() {
    std::lock_guard<std::mutex> lock(callsMutex());
    return calls();
}

}  // namespace vosk

extern "C" {
bool vosk_registered_game_bridge = [] {
    vosk::GameBridge::initSocialSdk = &vosk::initSocialSdk;
    return true;
}();
}

#include "platform/ios/host/linux_game_bridge.h"

#include <mutex>
#include <string>

#include "engine/core/function.h"
#include "game/app/social_bridge.h"
#include "platform/ios/main_thread_queue.h"

// Every bridge function packs its arguments on the calling thread and hands the call to the
// main thread: without waiting (queued even when the caller is the main thread) or waiting
// until it has run (at once on the main thread).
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

// Read and written on the main thread only.
BridgeTarget* gTarget = nullptr;

void toMainThread(void (*call)(BridgeTarget&), bool wait) {
    MainThreadQueue::instance().post(makeFunction<void()>([call] {
                                         if (gTarget)
                                             call(*gTarget);
                                     }),
                                     wait);
}

void initSocialSdk(const char*, const char*, const char* displayName, const char* shortName) {
    std::string display = displayName ? displayName : "";
    std::string shortened = shortName ? shortName : "";
    MainThreadQueue::instance().post(makeFunction<void()>([display, shortened] {
                                         std::lock_guard<std::mutex> lock(callsMutex());
                                         BridgeCalls& c = calls();
                                         ++c.socialStarts;
                                         c.displayName = display;
                                         c.shortName = shortened;
                                     }),
                                     false);
}

void sendMultiplayerData(const uint8_t* bytes, int length, bool unreliable) {
    std::vector<uint8_t> copy;
    if (bytes && length > 0)
        copy.assign(bytes, bytes + length);
    MainThreadQueue::instance().post(makeFunction<void()>([copy, unreliable] {
                                         if (gTarget)
                                             gTarget->sendMultiplayerData(copy, unreliable);
                                     }),
                                     false);
}

void hostMatch() {
    toMainThread([](BridgeTarget& target) { target.hostMatch(); }, false);
}

void getMultiplayerPlayers() {
    toMainThread([](BridgeTarget& target) { target.getMultiplayerPlayers(); }, true);
}

}  // namespace

BridgeCalls bridgeCalls() {
    std::lock_guard<std::mutex> lock(callsMutex());
    return calls();
}

void setBridgeTarget(BridgeTarget* target) {
    gTarget = target;
}

}  // namespace vosk

extern "C" {
bool vosk_registered_game_bridge = [] {
    vosk::GameBridge::initSocialSdk = &vosk::initSocialSdk;
    vosk::GameBridge::sendMultiplayerData = &vosk::sendMultiplayerData;
    vosk::GameBridge::hostMatch = &vosk::hostMatch;
    vosk::GameBridge::getMultiplayerPlayers = &vosk::getMultiplayerPlayers;
    return true;
}();
}

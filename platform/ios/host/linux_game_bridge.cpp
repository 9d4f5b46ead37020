#include "platform/ios/host/linux_game_bridge.h"

#include <atomic>
#include <mutex>
#include <string>

#include "engine/core/function.h"
#include "engine/core/log_message.h"
#include "game/app/social_bridge.h"
#include "platform/ios/main_thread_queue.h"
#include "platform/ios/reachability.h"

// Every bridge function packs its arguments on the calling thread and hands the call to the
// main thread: without waiting (queued even when the caller is the main thread) or waiting
// until it has run (at once on the main thread). Only the matches' calls, the social service's
// start and work queued for the main thread (a save's reports) do not wait.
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

// Where the matchmaking the game opened stands: read by the game's frames, written by its
// requests and by the main thread as the wait opens and ends.
std::atomic<int>& matchmaking() {
    static std::atomic<int> state{GameBridge::MATCHMAKING_ENDED};
    return state;
}

void toMainThread(void (*call)(BridgeTarget&), bool wait) {
    MainThreadQueue::instance().post(makeFunction<void()>([call] {
                                         if (gTarget)
                                             call(*gTarget);
                                     }),
                                     wait);
}

std::string text(const char* chars) {
    return chars ? chars : "";
}

// Hands a package to one target method on the main thread, waiting until it has run.
void packageToMainThread(void (BridgeTarget::*method)(const BridgePackage&),
                         BridgePackage package) {
    MainThreadQueue::instance().post(makeFunction<void()>([method, package] {
                                         if (gTarget)
                                             (gTarget->*method)(package);
                                     }),
                                     true);
}

void postToMainThread(const Function<void()>& work) {
    MainThreadQueue::instance().post(work, false);
}

void initSocialSdk(const char* key, const char* secret, const char* displayName,
                   const char* shortName) {
    const BridgeDictionary start = {{"key", text(key)},
                                    {"secret", text(secret)},
                                    {"name", text(displayName)},
                                    {"short", text(shortName)}};
    MainThreadQueue::instance().post(makeFunction<void()>([start] {
                                         {
                                             std::lock_guard<std::mutex> lock(callsMutex());
                                             BridgeCalls& c = calls();
                                             ++c.socialStarts;
                                             c.displayName = start.at("name");
                                             c.shortName = start.at("short");
                                         }
                                         if (gTarget)
                                             gTarget->initSocialSdk(start);
                                     }),
                                     false);
}

void launchDashboard() {
    // The device's diagnostics, kept at their level.
    LogMessage(LOG_ERROR) << (MainThreadQueue::instance().isMainThread() ? "launchDashboard 1"
                                                                         : "launchDashboard 2");
    toMainThread([](BridgeTarget& target) { target.launchDashboard(); }, true);
}

void startPopUp(int id, const char* title, const char* message, bool hasCancel,
                const char* cancelText, bool hasButton1, const char* button1Text, bool hasButton2,
                const char* button2Text) {
    packageToMainThread(&BridgeTarget::startPopUp,
                        {id, text(title), text(message), hasCancel, text(cancelText), hasButton1,
                         text(button1Text), hasButton2, text(button2Text)});
}

void updateAchievement(const char* id, double percent, bool showNotification) {
    packageToMainThread(&BridgeTarget::updateAchievement,
                        {text(id), static_cast<float>(percent), showNotification});
}

void sendHighscores(const char* leaderboardId, int64_t score, bool silently) {
    packageToMainThread(&BridgeTarget::sendHighscores,
                        {static_cast<float>(score), text(leaderboardId), silently});
}

void sendHighscoresWithText(const char* leaderboardId, int64_t score, const char* displayText,
                            bool silently) {
    packageToMainThread(
        &BridgeTarget::sendHighscores,
        {static_cast<float>(score), text(displayText), text(leaderboardId), silently});
}

void launchGameCenterLeaderboardDashboard(const char* category) {
    packageToMainThread(&BridgeTarget::launchGameCenterLeaderboardDashboard, {text(category)});
}

void launchGameCenterAchievementsDashboard() {
    toMainThread([](BridgeTarget& target) { target.launchGameCenterAchievementsDashboard(); },
                 true);
}

// From the App thread the main thread shows the picker while the caller waits; the App's
// pause and resume never wait for a frame, so neither side can block the other.
void showMediaPicker() {
    toMainThread([](BridgeTarget& target) { target.showMediaPicker(); }, true);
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
    // Open from the call on, so the game's first look after asking finds the wait running.
    matchmaking().store(GameBridge::MATCHMAKING_WAITING);
    toMainThread([](BridgeTarget& target) { target.hostMatch(); }, false);
}

void cancelMatch() {
    matchmaking().store(GameBridge::MATCHMAKING_ENDED);
    toMainThread([](BridgeTarget& target) { target.cancelMatch(); }, false);
}

int matchmakingState() {
    return matchmaking().load();
}

void getMultiplayerPlayers() {
    toMainThread([](BridgeTarget& target) { target.getMultiplayerPlayers(); }, true);
}

}  // namespace

int packageInt(const BridgePackage& package, size_t i) {
    if (i >= package.size())
        return 0;
    const BridgeValue& v = package[i];
    if (const int* n = std::get_if<int>(&v))
        return *n;
    if (const bool* b = std::get_if<bool>(&v))
        return *b ? 1 : 0;
    if (const float* f = std::get_if<float>(&v))
        return *f > -2147483648.0f && *f < 2147483648.0f ? static_cast<int>(*f) : 0;
    return 0;
}

float packageFloat(const BridgePackage& package, size_t i) {
    if (i >= package.size())
        return 0;
    const BridgeValue& v = package[i];
    if (const float* f = std::get_if<float>(&v))
        return *f;
    if (std::holds_alternative<std::string>(v))
        return 0;
    return static_cast<float>(packageInt(package, i));
}

std::string packageText(const BridgePackage& package, size_t i) {
    if (i >= package.size())
        return std::string();
    const std::string* s = std::get_if<std::string>(&package[i]);
    return s ? *s : std::string();
}

BridgeCalls bridgeCalls() {
    std::lock_guard<std::mutex> lock(callsMutex());
    return calls();
}

void setBridgeTarget(BridgeTarget* target) {
    gTarget = target;
}

void setMatchmakingState(int state) {
    matchmaking().store(state);
}

}  // namespace vosk

extern "C" {
bool vosk_registered_game_bridge = [] {
    vosk::GameBridge::initSocialSdk = &vosk::initSocialSdk;
    vosk::GameBridge::sendMultiplayerData = &vosk::sendMultiplayerData;
    vosk::GameBridge::hostMatch = &vosk::hostMatch;
    vosk::GameBridge::cancelMatch = &vosk::cancelMatch;
    vosk::GameBridge::matchmakingState = &vosk::matchmakingState;
    vosk::GameBridge::getMultiplayerPlayers = &vosk::getMultiplayerPlayers;
    vosk::GameBridge::launchDashboard = &vosk::launchDashboard;
    vosk::GameBridge::startPopUp = &vosk::startPopUp;
    vosk::GameBridge::postToMainThread = &vosk::postToMainThread;
    vosk::GameBridge::updateAchievement = &vosk::updateAchievement;
    vosk::GameBridge::sendHighscores = &vosk::sendHighscores;
    vosk::GameBridge::sendHighscoresWithText = &vosk::sendHighscoresWithText;
    vosk::GameBridge::launchGameCenterLeaderboardDashboard =
        &vosk::launchGameCenterLeaderboardDashboard;
    vosk::GameBridge::launchGameCenterAchievementsDashboard =
        &vosk::launchGameCenterAchievementsDashboard;
    vosk::GameBridge::showMediaPicker = &vosk::showMediaPicker;
    vosk::GameBridge::connectedToNetwork = &vosk::Reachability::connectedToNetwork;
    return true;
}();
}

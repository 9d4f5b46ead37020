#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace vosk {

// What the Linux stand-ins of the phone's services have been asked for: the social-gaming
// service's starts (the service itself records its calls, see social_service.h).
struct BridgeCalls {
    int socialStarts = 0;
    // The names of the last start; the product key and secret are not kept.
    std::string displayName;
    std::string shortName;
};

// A copy of the calls so far; safe from any thread.
BridgeCalls bridgeCalls();

// One element of a bridge call's argument package, as the device's Foundation array holds it:
// a number (int, float or bool) or a UTF-8 text.
using BridgeValue = std::variant<int, float, bool, std::string>;
// A bridge call's arguments, packed on the calling thread.
using BridgePackage = std::vector<BridgeValue>;
// The start's dictionary: "key", "secret", "name", "short".
using BridgeDictionary = std::map<std::string, std::string>;

// Element i read as the device reads it; a missing element or one of another kind reads 0,
// 0.0 or "" (a flag is any non-zero number).
int packageInt(const BridgePackage& package, size_t i);
float packageFloat(const BridgePackage& package, size_t i);
std::string packageText(const BridgePackage& package, size_t i);

// Where the game's bridge calls land on the main thread: the application delegate's side of
// the game centre and its matches, the social-gaming service, alerts and dashboards.
class BridgeTarget {
  public:
    virtual ~BridgeTarget() = default;
    virtual void sendMultiplayerData(const std::vector<uint8_t>& bytes, bool unreliable) = 0;
    virtual void hostMatch() = 0;
    virtual void cancelMatch() {}
    virtual void getMultiplayerPlayers() = 0;
    virtual void initSocialSdk(const BridgeDictionary&) {}
    virtual void launchDashboard() {}
    virtual void startPopUp(const BridgePackage&) {}
    virtual void updateAchievement(const BridgePackage&) {}
    // Three elements (score, id, silently) or four (score, text, id, silently).
    virtual void sendHighscores(const BridgePackage&) {}
    virtual void launchGameCenterLeaderboardDashboard(const BridgePackage&) {}
    virtual void launchGameCenterAchievementsDashboard() {}
    virtual void showMediaPicker() {}
};

// Sets the target (null: the calls are dropped when they reach the main thread). Main thread
// only: the queued calls read it there.
void setBridgeTarget(BridgeTarget* target);

// What GameBridge::matchmakingState answers from now on (one of GameBridge::Matchmaking); the
// target says it on the main thread whenever its matchmaking opens or ends.
void setMatchmakingState(int state);

}  // namespace vosk

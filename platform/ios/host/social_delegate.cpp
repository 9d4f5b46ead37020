/*
 * Bridges the game's social calls to the recorded social service and, where the id mapping has an
 * entry, to the game centre, and carries the service's callbacks back into the App through the
 * Hooks. Scores and achievements always reach the service first, and reach the game centre only
 * after gameCenterReady passes and the mapped id is non-empty. Alerts are posted to the
 * main-thread queue and answered through alertClicked, with popUpId_ as the one slot both share.
 * Every posted alert holds alive_ weakly, so work that runs after destruction does nothing.
 */
#include "platform/ios/host/social_delegate.h"

#include <climits>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/app/app.h"
#include "engine/core/function.h"
#include "engine/core/log_message.h"
#include "game/app/social_bridge.h"
#include "platform/ios/host/game_center.h"
#include "platform/ios/main_thread_queue.h"

namespace vosk {

SocialDelegate::SocialDelegate(MainThreadQueue& queue, std::string recordPath, Hooks hooks)
    : queue_(queue), service_(std::move(recordPath)), hooks_(std::move(hooks)) {}

SocialDelegate::~SocialDelegate() = default;

void SocialDelegate::loadMappings(const std::string& path) {
    // Each failed load logs one WARNING naming the path, and a Read list returns silently. The
    // tests expect a failed reload to leave no dictionaries, even over an earlier good mapping.
    switch (readPropertyList(path, mappings_)) {
        case PropertyListStatus::Read:
            return;
        case PropertyListStatus::Missing:
            LogMessage(LOG_WARNING) << "The game centre id list " << path
                                    << " is missing; scores go to the social service only";
            return;
        case PropertyListStatus::Malformed:
            LogMessage(LOG_WARNING)
                << "The game centre id list " << path << " is not a property list; no id is mapped";
            return;
    }
}

void SocialDelegate::initSocialSdk(const BridgeDictionary& start) {
    // A name missing from the start dictionary reads as an empty string, so a start without "key"
    // or "secret" fails the comparison below.
    const auto entry = [&](const char* name) {
        const auto found = start.find(name);
        return found == start.end() ? std::string() : found->second;
    };
    SocialSettings settings;
    settings.dashboardOrientation = hooks_.orientation ? hooks_.orientation() : 0;
    settings.shortDisplayName = entry("short");
    // The stand-in takes any key; the record says only whether the build's dummies came.
    const bool defaults = socialProductDefaults() && entry("key") == socialProductKey() &&
                          entry("secret") == socialProductSecret();
    // Only the comparison's result goes on, never the key or secret themselves; the tests check
    // that neither reaches the record or the log.
    service_.start(defaults, entry("name"), settings, this);
}

void SocialDelegate::launchDashboard() {
    // A null presenter is passed on as is, and the dashboard then closes at once, so all four
    // dashboard callbacks arrive within this call.
    service_.showDashboard(hooks_.showDashboard);
}

bool SocialDelegate::gameCenterReady() const {
    GameCenter* center = hooks_.gameCenter ? hooks_.gameCenter() : nullptr;
    return center && center->isGameCenterAvailable() && center->isLoggedToGameCenter();
}

std::string SocialDelegate::gameCenterId(const char* kind, const std::string& id) {
    const PropertyDictionary& table = mappings_.dictionary(kind);
    const auto found = table.strings.find(id);
    if (found != table.strings.end())
        return found->second;
    // The set key joins kind and id, e.g. "Achievements/520672", so repeated reports of one
    // unmapped id warn once.
    if (unmappedWarned_.insert(std::string(kind) + "/" + id).second)
        LogMessage(LOG_WARNING) << "No game centre id for " << kind << " " << id
                                << "; only the social service gets it";
    return std::string();
}

void SocialDelegate::updateAchievement(const BridgePackage& package) {
    const std::string id = packageText(package, 0);
    const double percent = packageFloat(package, 1);
    service_.updateAchievement(id, percent, packageInt(package, 2) != 0);
    // The service has already been told. The mapping lookup, and so its warning, happens only once
    // this check passes.
    if (!gameCenterReady())
        return;
    const std::string identifier = gameCenterId("Achievements", id);
    if (!identifier.empty())
        hooks_.gameCenter()->reportAchievement(identifier, percent);
}

void SocialDelegate::sendHighscores(const BridgePackage& package) {
    // The score crossed as a float; it goes on truncated to a whole number.
    const float carried = packageFloat(package, 0);
    // NaN, infinities and magnitudes at or above 9.2e18 become 0, which keeps the cast within
    // int64. Otherwise it truncates toward zero: 12.9 reports 12.
    const int64_t score =
        std::isfinite(carried) && std::fabs(carried) < 9.2e18f ? static_cast<int64_t>(carried) : 0;
    std::string id;
    // Three elements are score, board id and flag; four put a display text between score and board
    // id. Any other size reports to no one.
    if (package.size() == 3) {
        id = packageText(package, 1);
        service_.submitScore(id, score, std::nullopt, packageInt(package, 2) != 0);
    } else if (package.size() == 4) {
        id = packageText(package, 2);
        service_.submitScore(id, score, packageText(package, 1), packageInt(package, 3) != 0);
    } else {
        return;
    }
    if (!gameCenterReady())
        return;
    const std::string category = gameCenterId("Leaderboards", id);
    if (!category.empty())
        hooks_.gameCenter()->reportScore(category, score);
}

void SocialDelegate::startPopUp(const BridgePackage& package) {
    // Package layout: 0 the id, 1 and 2 title and message, then flag and text pairs for cancel (3,
    // 4), first (5, 6) and second (7, 8). The id is stored before the empty check, so a buttonless
    // alert still replaces the pending id.
    popUpId_ = packageInt(package, 0);
    const bool hasCancel = packageInt(package, 3) != 0;
    const bool hasButton1 = packageInt(package, 5) != 0;
    const bool hasButton2 = packageInt(package, 7) != 0;
    AlertBox box;
    box.title = packageText(package, 1);
    box.message = packageText(package, 2);
    if (hasCancel) {
        box.cancelIndex = 0;
        box.buttons.push_back(packageText(package, 4));
    }
    if (hasButton1)
        box.buttons.push_back(packageText(package, 6));
    // The second button only ever comes with a cancel button.
    if (hasCancel && hasButton1 && hasButton2)
        box.buttons.push_back(packageText(package, 8));
    if (box.buttons.empty())
        return;
    // Shown on the next pass of the main loop, as the device's alert comes up after the call.
    std::weak_ptr<int> alive = alive_;
    // Both the posted task and the answer check the weak token, so an alert shown or answered
    // after destruction never touches this object.
    queue_.post(makeFunction<void()>([this, alive, box] {
                    if (alive.expired())
                        return;
                    const int count = static_cast<int>(box.buttons.size());
                    auto answer = [this, alive, count, cancel = box.cancelIndex](int chosen) {
                        if (!alive.expired())
                            alertClicked(chosen, count, cancel);
                    };
                    // Without an alert hook the alert is answered with its cancel index, which
                    // reaches the game as -1 in every layout.
                    if (hooks_.showAlert)
                        hooks_.showAlert(box, answer);
                    else
                        answer(box.cancelIndex);
                }),
                false);
}

void SocialDelegate::alertClicked(int buttonIndex, int buttonCount, int cancelIndex) {
    App* app = hooks_.app ? hooks_.app() : nullptr;
    // The id is taken and cleared before the App check, so a missing App still ends the alert, and
    // a later answer finds -1 and sends nothing.
    const int id = popUpId_;
    popUpId_ = -1;
    if (!app || id == -1)
        return;
    // Three buttons are always cancel, first and second, so the index shifts down by one: 0 gives
    // -1, 1 gives 0, 2 gives 1. Any other index sends nothing.
    if (buttonCount == 3) {
        if (buttonIndex >= 0 && buttonIndex <= 2)
            app->popUpButton(id, buttonIndex - 1);
        return;
    }
    // With one or two buttons, cancel gives -1 and anything else 0. For example, a lone "First"
    // (cancelIndex -1) answered 0 sends 0.
    app->popUpButton(id, buttonIndex == cancelIndex ? -1 : 0);
}

void SocialDelegate::dashboardWillAppear() {
    dashboardEvents_.push_back("willAppear");
    if (hooks_.pause) {
        // False keeps the theme playing while paused.
        hooks_.pause(false);
        dashboardEvents_.push_back("pause");
    }
}

void SocialDelegate::dashboardDidAppear() {
    dashboardEvents_.push_back("didAppear");
}

void SocialDelegate::dashboardWillDisappear() {
    dashboardEvents_.push_back("willDisappear");
    if (hooks_.hideLoadingIndicator)
        hooks_.hideLoadingIndicator();
}

void SocialDelegate::dashboardDidDisappear() {
    dashboardEvents_.push_back("didDisappear");
    if (hooks_.unpause) {
        hooks_.unpause(false);
        dashboardEvents_.push_back("unpause");
    }
}

int SocialDelegate::challengerId(const std::string& text) {
    if (text.empty())
        return 0;
    // The clamp at each step keeps value at most INT_MAX*10+9, so it never overflows. "2147483648"
    // ends at INT_MAX and "007" at 7, while a sign, space or letter gives 0.
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return 0;
        value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(value);
}

void SocialDelegate::userLaunchedChallenge(const ReceivedChallenge& challenge) {
    LogMessage(LOG_INFO) << "userLaunchedChallenge";
    challenge_ = std::make_unique<ReceivedChallenge>(challenge);
    // The challenge's words are the players' own: they stay out of the log.
    const int id = challengerId(challenge.senderId);
    if (App* app = hooks_.app ? hooks_.app() : nullptr)
        app->challengeLaunched(id);
    // The numeric id appears only at DEBUG.
    LogMessage(LOG_DEBUG) << "userLaunchedChallenge senderID: " << id;
}

void SocialDelegate::userSentChallenges() {
    LogMessage(LOG_INFO) << "userSentChallenges";
    if (App* app = hooks_.app ? hooks_.app() : nullptr)
        app->challengesSent();
}

void SocialDelegate::challengeCallback(const char* name) {
    LogMessage(LOG_INFO) << name;
}

void SocialDelegate::didRegisterForRemoteNotifications(const std::string& deviceToken) {
    // Tokens and payloads go only to the service, and the log names just the callback.
    service_.registeredForRemoteNotifications(deviceToken);
    LogMessage(LOG_INFO) << "didRegisterForRemoteNotificationsWithDeviceToken";
}

void SocialDelegate::didFailToRegisterForRemoteNotifications(const std::string& error) {
    service_.failedToRegisterForRemoteNotifications(error);
    LogMessage(LOG_INFO) << "didFailToRegisterForRemoteNotificationsWithError";
}

void SocialDelegate::didReceiveRemoteNotification(const std::string& userInfo) {
    service_.receivedRemoteNotification(userInfo);
    LogMessage(LOG_INFO) << "didReceiveRemoteNotification";
}

void SocialDelegate::orientationChanged(int orientation) {
    // Before start the change is dropped; start reads the orientation hook afresh.
    if (service_.started())
        service_.setDashboardOrientation(orientation);
}

void SocialDelegate::applicationLaunched(const std::map<std::string, std::string>& launchOptions) {
    service_.respondToLaunchOptions(launchOptions);
}

void SocialDelegate::applicationWillTerminate() {
    // This is called whether or not the service started; the tests expect nothing recorded for an
    // unstarted one.
    service_.shutdown();
}

}  // namespace vosk

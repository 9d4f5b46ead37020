#include "platform/ios/host/game_center.h"

#include <utility>

#include "engine/app/app.h"
#include "engine/core/function.h"
#include "engine/core/log_message.h"
#include "platform/ios/host/device_facts.h"
#include "platform/ios/main_thread_queue.h"

namespace vosk {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kStatusBarHeight = 20;

}  // namespace

void applyInterfaceOrientation(RootController& controller, int orientation, bool statusBarVisible,
                               bool ipadDisplay) {
    const int previous = controller.interfaceOrientation;
    if (!RootController::shouldAutorotate(orientation))
        return;
    controller.statusBarOrientation = orientation;
    controller.interfaceOrientation = orientation;
    const float width = ipadDisplay ? 768 : 320;
    const float height = ipadDisplay ? 1024 : 480;
    const bool right = orientation == kInterfaceLandscapeRight;
    // The other landscape orientation turns the view half round, its status bar at the bottom.
    controller.rotation = right ? 0 : kPi;
    if (statusBarVisible) {
        controller.frame =
            Rect<float>(0, right ? kStatusBarHeight : 0, width, height - kStatusBarHeight);
    } else {
        controller.frame = Rect<float>(0, 0, width, height);
        controller.bounds = controller.frame;
    }
    ++controller.layouts;
    controller.rotatedFrom = previous;
    controller.dashboardOrientation = orientation;
}

bool isGameCenterAvailable(bool servicePresent, const std::string& systemVersion, const App* app) {
    return servicePresent && compareVersions(systemVersion, "4.1") >= 0 &&
           (app == nullptr || app->useDisplayLink_);
}

GameCenter::GameCenter(GameCenterService service, std::string systemVersion,
                       GameCenterPlayer player, MainThreadQueue& queue)
    : service_(service),
      systemVersion_(std::move(systemVersion)),
      player_(std::move(player)),
      queue_(queue) {}

bool GameCenter::isGameCenterAvailable() const {
    return vosk::isGameCenterAvailable(service_ != GameCenterService::Absent, systemVersion_, app_);
}

void GameCenter::authenticate(std::function<void(bool ok)> completion) {
    // The device answers a login later, on the main thread; so does the stand-in.
    const bool ok = service_ == GameCenterService::Present;
    const std::weak_ptr<int> alive = alive_;
    queue_.post(makeFunction<void()>([this, alive, ok, completion] {
                    if (alive.expired())
                        return;
                    authenticated_ = ok;
                    completion(ok);
                }),
                false);
}

void GameCenter::authenticateToGameCenter(InviteHandler onInvite) {
    if (!isGameCenterAvailable()) {
        LogMessage(LOG_INFO) << "GameCenter : Is Not Supported";
        loginFailed_ = true;
        deliverInvite();
        return;
    }
    LogMessage(LOG_INFO) << "GameCenter : Is Supported";
    authenticate([this, onInvite](bool ok) {
        if (!ok) {
            LogMessage(LOG_INFO) << "Game Center: authentication failed";
            loginFailed_ = true;
            deliverInvite();
            return;
        }
        LogMessage(LOG_INFO) << "Game Center: authenticated";
        LogMessage(LOG_DEBUG) << "Game Center: local player " << player_.alias << " ("
                              << player_.playerId << ")";
        inviteHandler_ = onInvite;
        deliverInvite();
    });
}

void GameCenter::authenticateToGameCenterOnApplicationStart() {
    if (isGameCenterAvailable() && !authenticated_)
        authenticate([](bool) {});
}

void GameCenter::acceptInvite(const std::string& address) {
    pendingInvite_ = address;
    deliverInvite();
}

void GameCenter::deliverInvite() {
    if (pendingInvite_.empty())
        return;
    if (inviteHandler_) {
        const std::string address = std::exchange(pendingInvite_, std::string());
        inviteHandler_(address);
    } else if (loginFailed_) {
        pendingInvite_.clear();
        LogMessage(LOG_WARNING) << "The invite is dropped: not logged in to the game centre";
    }
}

void GameCenter::launchGameCenterLeaderboardDashboard(const std::string& category) {
    if (!isGameCenterAvailable())
        return;
    if (!isLoggedToGameCenter()) {
        authenticate([this, category](bool ok) {
            if (ok)
                launchGameCenterLeaderboardDashboard(category);
        });
        return;
    }
    // The category is not applied: the view opens on the default board.
    ++viewsOpened_;
    LogMessage(LOG_INFO) << "launchGameCenterLeaderboardDashboard";
    if (viewHook_)
        viewHook_(true);
    else
        leaderboardViewControllerDidFinish();
}

void GameCenter::reportScore(const std::string& category, int64_t value) {
    Report report;
    report.score = true;
    report.id = category;
    report.value = value;
    reports_.push_back(report);
    LogMessage(LOG_DEBUG) << "Game center score " << value << " for " << category;
}

void GameCenter::reportAchievement(const std::string& identifier, double percent) {
    Report report;
    report.id = identifier;
    report.percent = percent;
    reports_.push_back(report);
    LogMessage(LOG_DEBUG) << "Game center achievement " << identifier << " at " << percent;
}

void GameCenter::launchGameCenterAchievementsDashboard() {
    if (!isGameCenterAvailable())
        return;
    if (!isLoggedToGameCenter()) {
        authenticate([this](bool ok) {
            if (ok)
                launchGameCenterAchievementsDashboard();
        });
        return;
    }
    LogMessage(LOG_INFO) << "launchGameCenterAchievementsDashboard 1";
    ++viewsOpened_;
    LogMessage(LOG_INFO) << "launchGameCenterAchievementsDashboard 2";
    if (viewHook_)
        viewHook_(false);
    else
        achievementViewControllerDidFinish();
}

void GameCenter::leaderboardViewControllerDidFinish() {
    closeView();
}

void GameCenter::achievementViewControllerDidFinish() {
    closeView();
}

void GameCenter::closeView() {
    if (orientationHook_)
        orientationHook_();
}

}  // namespace vosk

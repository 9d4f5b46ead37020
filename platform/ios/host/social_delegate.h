#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ios/host/linux_game_bridge.h"
#include "platform/ios/host/social_service.h"
#include "platform/ios/property_list.h"

namespace vosk {

class App;
class GameCenter;
class MainThreadQueue;

// An alert as the desktop shows it: its buttons from the left, the cancel button's index
// among them (-1 without one).
struct AlertBox {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
    int cancelIndex = -1;
};

// A challenge the player launched from the service, kept until the next one.
struct ReceivedChallenge {
    std::string description;
    std::string userMessage;
    std::string senderId;
    std::string data;
};

// The application delegate's side of the social-gaming service: its start and shut-down, the
// scores and achievements it and the game centre get (the game centre's under the id
// mapping), its dashboard, the alerts the game opens and their answers, the service's
// challenge and remote-notification callbacks. Main thread only.
class SocialDelegate : public SocialServiceDelegate {
  public:
    struct Hooks {
        std::function<App*()> app;
        std::function<GameCenter*()> gameCenter;
        std::function<int()> orientation;
        // Pause and resume the App; the flag says whether the theme goes too.
        std::function<void(bool)> pause;
        std::function<void(bool)> unpause;
        // Shows an alert; answer gets the index of the button the player chose, on the main
        // thread, once they have.
        std::function<void(const AlertBox&, std::function<void(int)> answer)> showAlert;
        // Shows the dashboard and calls closed once the player has closed it; null closes it
        // at once.
        SocialService::DashboardPresenter showDashboard;
        // Takes the loading indicator away as the dashboard goes.
        std::function<void()> hideLoadingIndicator;
    };

    SocialDelegate(MainThreadQueue& queue, std::string recordPath, Hooks hooks);
    ~SocialDelegate() override;

    SocialDelegate(const SocialDelegate&) = delete;
    SocialDelegate& operator=(const SocialDelegate&) = delete;

    // The id mapping from the bundle's list; a missing or malformed list gives an empty
    // mapping and one WARNING.
    void loadMappings(const std::string& path);
    const PropertyDictionary& mappings() const { return mappings_; }

    // Bridge calls.
    void initSocialSdk(const BridgeDictionary& start);
    void launchDashboard();
    void updateAchievement(const BridgePackage& package);
    void sendHighscores(const BridgePackage& package);
    void startPopUp(const BridgePackage& package);

    // The player's answer to the alert on screen: the index of the button chosen among the
    // shown ones (from the left, cancel first).
    void alertClicked(int buttonIndex, int buttonCount, int cancelIndex);
    int popUpId() const { return popUpId_; }

    // The service's dashboard callbacks.
    void dashboardWillAppear() override;
    void dashboardDidAppear() override;
    void dashboardWillDisappear() override;
    void dashboardDidDisappear() override;
    // The service's own approval screen is always used.
    bool showCustomApprovalScreen() const { return false; }

    // The service's challenge callbacks.
    void userLaunchedChallenge(const ReceivedChallenge& challenge);
    void userSentChallenges();
    // The callbacks that only say that they came: "didFailRejectChallenge", "didRejectChallenge",
    // "didFailCompleteChallenge", "didCompleteChallenge", "userBootedWithUnviewedChallenges",
    // "completedChallengeScreenClosed", "sendChallengeScreenClosed", "userRestartedChallenge".
    void challengeCallback(const char* name);
    const ReceivedChallenge* challenge() const { return challenge_.get(); }

    // Remote notifications, handed to the service.
    void didRegisterForRemoteNotifications(const std::string& deviceToken);
    void didFailToRegisterForRemoteNotifications(const std::string& error);
    void didReceiveRemoteNotification(const std::string& userInfo);

    // The interface orientation changed: the dashboard follows it.
    void orientationChanged(int orientation);
    // The end of start-up: what the application was launched with goes to the service (it
    // may carry a notification the player opened the game from).
    void applicationLaunched(const std::map<std::string, std::string>& launchOptions);
    // Termination: the service shuts down when it was started.
    void applicationWillTerminate();

    bool socialServiceStarted() const { return service_.started(); }
    SocialService& service() { return service_; }
    // The dashboard's callbacks in order ("willAppear", "pause", ..., "unpause").
    const std::vector<std::string>& dashboardEvents() const { return dashboardEvents_; }

    // A challenger's user id: decimal digits only, clamped to the int range; anything else 0.
    static int challengerId(const std::string& text);

  private:
    // The Game Center id mapped from the service's; empty, with one WARNING per id, when the
    // mapping has none.
    std::string gameCenterId(const char* kind, const std::string& id);
    bool gameCenterReady() const;

    MainThreadQueue& queue_;
    SocialService service_;
    Hooks hooks_;
    PropertyDictionary mappings_;
    std::set<std::string> unmappedWarned_;
    int popUpId_ = -1;
    std::unique_ptr<ReceivedChallenge> challenge_;
    std::vector<std::string> dashboardEvents_;
    // Alerts shown on a later pass find this delegate gone once it has expired.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace vosk

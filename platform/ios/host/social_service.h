#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct yajl_gen_t;

namespace vosk {

// The social-gaming service's settings at its start.
struct SocialSettings {
    int dashboardOrientation = 0;
    std::string shortDisplayName;
    bool pushNotifications = true;
    bool userGeneratedContent = false;
    // The service's own Game Center reports: off, the delegate reports there itself.
    bool gameCenterIntegration = false;
    int notificationPosition = 1;
};

// What the service tells its delegate about its dashboard, on the main thread.
class SocialServiceDelegate {
  public:
    virtual ~SocialServiceDelegate() = default;
    virtual void dashboardWillAppear() = 0;
    virtual void dashboardDidAppear() = 0;
    virtual void dashboardWillDisappear() = 0;
    virtual void dashboardDidDisappear() = 0;
};

// The desktop's stand-in of the social-gaming service: it keeps no account and reaches no
// server; every call becomes one JSON line appended to its record file (in the caches
// folder), so a run can be checked afterwards. The product key and secret are never
// written: the start's line says only whether the build's dummy values were in use.
class SocialService {
  public:
    explicit SocialService(std::string recordPath);
    ~SocialService();
    SocialService(const SocialService&) = delete;
    SocialService& operator=(const SocialService&) = delete;

    void start(bool defaultCredentials, const std::string& displayName,
               const SocialSettings& settings, SocialServiceDelegate* delegate);
    bool started() const { return started_; }
    void shutdown();

    void setDashboardOrientation(int orientation);
    // A high score, with a display text or without.
    void submitScore(const std::string& leaderboard, int64_t score,
                     const std::optional<std::string>& displayText, bool silently);
    void updateAchievement(const std::string& id, double percent, bool showNotification);
    // Shows the dashboard and calls closed once the player has closed it.
    using DashboardPresenter = std::function<void(std::function<void()> closed)>;
    // Opens the dashboard: the delegate hears it will and did appear, then present shows it (a
    // null present closes it at once); once closed the delegate hears it will and did
    // disappear. An open while it is up is ignored.
    void showDashboard(const DashboardPresenter& present);
    bool dashboardShown() const { return dashboardShown_; }
    // What the application hands over from the system's remote notifications; the token and
    // the notification's contents are not recorded.
    void registeredForRemoteNotifications(const std::string& deviceToken);
    void failedToRegisterForRemoteNotifications(const std::string& error);
    void receivedRemoteNotification(const std::string& userInfo);
    // What the application was launched with, whether or not the service has started; only
    // the options' names are recorded, as with a notification's contents.
    void respondToLaunchOptions(const std::map<std::string, std::string>& options);

    const std::string& recordPath() const { return recordPath_; }

  private:
    // Appends one line: a JSON object of the call's name and fields written by fill.
    void record(const char* call, const std::function<void(::yajl_gen_t*)>& fill);

    struct CloseFile {
        void operator()(std::FILE* file) const;
    };

    std::string recordPath_;
    std::unique_ptr<std::FILE, CloseFile> file_;
    // The one WARNING of a record that cannot be written has been logged.
    bool recordFailed_ = false;
    bool started_ = false;
    bool dashboardShown_ = false;
    int dashboardOrientation_ = 0;
    SocialServiceDelegate* delegate_ = nullptr;
    // A dashboard closed after the service has gone finds it expired.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace vosk

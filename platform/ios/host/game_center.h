#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/rect.h"

namespace vosk {

class App;
class MainThreadQueue;

// The desktop's stand-in for the game-centre service: there and answering, removed
// (--game-center off), or there but refusing every login (--game-center fail).
enum class GameCenterService { Present, Absent, Failing };

// The two landscape interface orientations, the only ones the root controller takes.
constexpr int kInterfaceLandscapeRight = 3;
constexpr int kInterfaceLandscapeLeft = 4;

// The root view controller and its view as the interface orientation leaves them. The desktop
// window does not turn; the geometry is kept so that what the device would show is known.
struct RootController {
    int interfaceOrientation = kInterfaceLandscapeRight;
    int statusBarOrientation = kInterfaceLandscapeRight;
    Rect<float> frame{0, 0, 320, 480};
    Rect<float> bounds{0, 0, 320, 480};
    // The view's transform: a rotation by this many radians (0 or pi).
    float rotation = 0;
    // Layout passes the view was sent, and the orientation the last rotation came from.
    int layouts = 0;
    int rotatedFrom = 0;
    // The orientation the social-gaming service's dashboard opens in.
    int dashboardOrientation = kInterfaceLandscapeRight;

    static bool shouldAutorotate(int orientation) {
        return orientation == kInterfaceLandscapeRight || orientation == kInterfaceLandscapeLeft;
    }
};

// Puts the root controller in the orientation with the status bar shown or not, on the
// tablet's 768 x 1024 screen or the phones' 320 x 480 (points, upright). Orientations the
// controller refuses change nothing.
void applyInterfaceOrientation(RootController& controller, int orientation, bool statusBarVisible,
                               bool ipadDisplay);

// The local player as the stand-in service knows them.
struct GameCenterPlayer {
    std::string playerId;
    std::string alias;
};

// Whether the game-centre service can be used: the stand-in is there, the system is 4.1 or
// later (numbers compared one by one), and frames come from the display refresh (true while
// there is no App yet).
bool isGameCenterAvailable(bool servicePresent, const std::string& systemVersion, const App* app);

// The local player's login and the leaderboard and achievement views. Runs on the main
// thread; the login completes on a later pass of the main-thread queue, as the device's does.
class GameCenter {
  public:
    // An accepted invite to a match at the address ("host:port").
    using InviteHandler = std::function<void(const std::string& address)>;

    GameCenter(GameCenterService service, std::string systemVersion, GameCenterPlayer player,
               MainThreadQueue& queue);

    // Writes what is still pending of the record.
    ~GameCenter();

    GameCenter(const GameCenter&) = delete;
    GameCenter& operator=(const GameCenter&) = delete;

    // The App whose display-refresh flag counts; may be null.
    void setApp(const App* app) { app_ = app; }
    // Called after each stand-in view closes, to re-apply the interface orientation.
    void setOrientationHook(std::function<void()> hook) { orientationHook_ = std::move(hook); }
    // Shows the leaderboard (true) or the achievements (false) from the records until the
    // player closes it (then the matching DidFinish); without it a view closes at once.
    void setViewHook(std::function<void(bool leaderboard)> hook) { viewHook_ = std::move(hook); }

    bool isGameCenterAvailable() const;
    bool isLoggedToGameCenter() const { return authenticated_; }
    const GameCenterPlayer& localPlayer() const { return player_; }

    // The login at launch: logs whether the service is supported and how the login ended;
    // on success installs the invite handler.
    void authenticateToGameCenter(InviteHandler onInvite);
    // Logs in when available and not yet logged in; nothing follows.
    void authenticateToGameCenterOnApplicationStart();
    bool inviteHandlerInstalled() const { return static_cast<bool>(inviteHandler_); }
    // An invite the player accepted (on the desktop: --invite). It reaches the invite
    // handler once the login has installed it; a failed login drops it with a WARNING.
    void acceptInvite(const std::string& address);

    // Open the view (see setViewHook); not logged in, they log in first and open only when
    // that succeeds. Nothing while the service is unavailable.
    void launchGameCenterLeaderboardDashboard(const std::string& category);
    void launchGameCenterAchievementsDashboard();
    void leaderboardViewControllerDidFinish();
    void achievementViewControllerDidFinish();
    // Views opened so far (both kinds).
    int viewsOpened() const { return viewsOpened_; }

    // A score or an achievement's progress reported to the stand-in; it keeps them in order.
    struct Report {
        bool score = false;
        std::string id;  // the category or the achievement's identifier
        int64_t value = 0;
        double percent = 0;
    };
    void reportScore(const std::string& category, int64_t value);
    void reportAchievement(const std::string& identifier, double percent);
    const std::vector<Report>& reports() const { return reports_; }

    // Keeps what was reported in the file at path from now on, as the phone's service keeps it
    // on its server: a player's scores and achievements are still there at the next start. What
    // the file held is read first and counts as reported before anything of this start.
    void keepRecordIn(const std::string& path);
    // Writes the record when reports changed it since the last write. A report only marks it;
    // the write follows on the queue's next pass, once for all the reports of a pass (a first
    // save reports dozens), and the host calls this before going to the background.
    void writeRecord();
    // Writes of the record tried so far.
    int recordWrites() const { return recordWrites_; }
    // The record: one line per board with its best score ("score ID VALUE") and one per
    // achievement with its latest progress ("achievement ID PERCENT"), in the order first
    // reported. Ids that could not be read back (blanks, control characters, longer than
    // kMaxRecordId bytes) are left out.
    static std::string recordText(const std::vector<Report>& reports);
    // Reads a record: one report per readable line (at most kMaxRecordLines); empty lines are
    // skipped and every other line that cannot be read is counted in unreadable.
    static std::vector<Report> readRecord(const std::string& text, int& unreadable);
    static constexpr size_t kMaxRecordId = 128;
    static constexpr size_t kMaxRecordLines = 4096;

  private:
    void authenticate(std::function<void(bool ok)> completion);
    void closeView();
    void deliverInvite();
    // Folds the report into the record and, when it changed, has it written on the next pass.
    void keep(const Report& report);

    GameCenterService service_;
    std::string systemVersion_;
    GameCenterPlayer player_;
    MainThreadQueue& queue_;
    const App* app_ = nullptr;
    std::function<void()> orientationHook_;
    std::function<void(bool leaderboard)> viewHook_;
    InviteHandler inviteHandler_;
    std::string pendingInvite_;
    bool loginFailed_ = false;
    bool authenticated_ = false;
    int viewsOpened_ = 0;
    std::vector<Report> reports_;
    // The record's file ("" when none is kept), and its reports: one per id.
    std::string recordPath_;
    std::vector<Report> kept_;
    bool recordWriteFailed_ = false;
    bool recordDirty_ = false;
    bool recordWritePosted_ = false;
    int recordWrites_ = 0;
    // Logins answered after this object is gone find it expired and do nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace vosk

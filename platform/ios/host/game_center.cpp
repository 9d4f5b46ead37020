#include "platform/ios/host/game_center.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/app/app.h"
#include "engine/core/function.h"
#include "engine/core/log_message.h"
#include "platform/ios/atomic_file.h"
#include "platform/ios/host/device_facts.h"
#include "platform/ios/main_thread_queue.h"

namespace vosk {

namespace {

constexpr float kPi = 3.14159265358979f;
// Points the shown status bar takes off the view's height and, in the right landscape orientation,
// off its top.
constexpr float kStatusBarHeight = 20;
// A record larger than this is not the stand-in's: only its start is read.
constexpr size_t kMaxRecordBytes = 1 << 20;

// Accepts 1 to kMaxRecordId bytes of printable ASCII without blanks, since record lines are split
// at whitespace: "high score" fails at its blank, "" fails at once.
bool isRecordId(const std::string& id) {
    if (id.empty() || id.size() > GameCenter::kMaxRecordId)
        return false;
    for (const char c : id) {
        if (c <= ' ' || c > '~')
            return false;
    }
    return true;
}

// Folds a report into the record's reports: a board keeps its best score, an achievement its
// latest progress. True when the record changed.
bool fold(std::vector<GameCenter::Report>& kept, const GameCenter::Report& report) {
    // Entries match on both kind and id, so a board and an achievement sharing an id are kept
    // apart.
    for (GameCenter::Report& k : kept) {
        if (k.score != report.score || k.id != report.id)
            continue;
        if (report.score) {
            // With 120 kept, a score of 100 or 120 changes nothing and 150 replaces it.
            if (report.value <= k.value)
                return false;
            k.value = report.value;
        } else {
            // Progress may go down: the latest value wins, and only an identical percent counts as
            // no change.
            if (report.percent == k.percent)
                return false;
            k.percent = report.percent;
        }
        return true;
    }
    // A new id goes at the end, keeping the order in which ids were first reported.
    kept.push_back(report);
    return true;
}

bool readLine(const std::string& line, GameCenter::Report& report) {
    std::istringstream in(line);
    std::string kind, id, number, extra;
    // Exactly three fields: a fourth field, or an id isRecordId refuses, makes the line
    // unreadable.
    if (!(in >> kind >> id >> number) || (in >> extra) || !isRecordId(id))
        return false;
    report = GameCenter::Report();
    report.id = id;
    char* end = nullptr;
    // Cleared first because strtoll and strtod set errno only on failure, such as ERANGE for
    // out-of-range numbers.
    errno = 0;
    if (kind == "score") {
        report.score = true;
        const long long value = std::strtoll(number.c_str(), &end, 10);
        // The whole field must be a number: for "12x" end stops at 'x' and the line is refused.
        if (errno != 0 || end != number.c_str() + number.size())
            return false;
        report.value = value;
        return true;
    }
    if (kind == "achievement") {
        const double percent = std::strtod(number.c_str(), &end);
        // strtod accepts "nan" and "inf"; they are refused here, as recordText never writes them.
        if (errno != 0 || end != number.c_str() + number.size() || !std::isfinite(percent))
            return false;
        report.percent = percent;
        return true;
    }
    return false;
}

}  // namespace

void applyInterfaceOrientation(RootController& controller, int orientation, bool statusBarVisible,
                               bool ipadDisplay) {
    // Read before anything changes, so rotatedFrom holds the orientation this call started from.
    const int previous = controller.interfaceOrientation;
    // A refused orientation returns before any field changes, layouts included.
    if (!RootController::shouldAutorotate(orientation))
        return;
    controller.statusBarOrientation = orientation;
    controller.interfaceOrientation = orientation;
    const float width = ipadDisplay ? 768 : 320;
    const float height = ipadDisplay ? 1024 : 480;
    const bool right = orientation == kInterfaceLandscapeRight;
    // The other landscape orientation turns the view half round, its status bar at the bottom.
    controller.rotation = right ? 0 : kPi;
    // On the phone, right landscape gives (0, 20, 320, 460) and left (0, 0, 320, 460); bounds is
    // only set when the status bar is hidden.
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
    // With no App yet the display-refresh condition is taken as met.
    return servicePresent && compareVersions(systemVersion, "4.1") >= 0 &&
           (app == nullptr || app->useDisplayLink_);
}

GameCenter::GameCenter(GameCenterService service, std::string systemVersion,
                       GameCenterPlayer player, MainThreadQueue& queue)
    : service_(service),
      systemVersion_(std::move(systemVersion)),
      player_(std::move(player)),
      queue_(queue) {}

GameCenter::~GameCenter() {
    writeRecord();
}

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
                    // Set before the completion runs, so a completion that checks
                    // isLoggedToGameCenter, as the dashboards' retry does, already sees the login.
                    authenticated_ = ok;
                    completion(ok);
                }),
                false);
}

void GameCenter::authenticateToGameCenter(InviteHandler onInvite) {
    if (!isGameCenterAvailable()) {
        LogMessage(LOG_INFO) << "GameCenter : Is Not Supported";
        // Marks the login failed so that a pending or later invite is dropped instead of waiting
        // for a handler that never comes.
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
        // Installed before deliverInvite, so an invite accepted while the login was pending
        // reaches it now.
        inviteHandler_ = onInvite;
        deliverInvite();
    });
}

void GameCenter::authenticateToGameCenterOnApplicationStart() {
    if (isGameCenterAvailable() && !authenticated_)
        authenticate([](bool) {});
}

void GameCenter::acceptInvite(const std::string& address) {
    // A second invite before delivery replaces the first.
    pendingInvite_ = address;
    deliverInvite();
}

void GameCenter::deliverInvite() {
    // With no handler and no failed login, the invite stays pending until the login ends.
    if (pendingInvite_.empty())
        return;
    if (inviteHandler_) {
        // Emptied before the call, so an invite the handler itself accepts stays pending instead
        // of being lost.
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
        // After a successful login the second call finds authenticated_ set and opens the view; a
        // failed one opens nothing.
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
    // Every report is listed, including those keep skips for having no record path, an unreadable
    // id or no change.
    reports_.push_back(report);
    LogMessage(LOG_DEBUG) << "Game center score " << value << " for " << category;
    keep(report);
}

void GameCenter::reportAchievement(const std::string& identifier, double percent) {
    Report report;
    report.id = identifier;
    report.percent = percent;
    reports_.push_back(report);
    LogMessage(LOG_DEBUG) << "Game center achievement " << identifier << " at " << percent;
    keep(report);
}

void GameCenter::keepRecordIn(const std::string& path) {
    // Flushes kept_ to the previous path before recordPath_ changes; the reset flag lets a failure
    // at the new path be warned about again.
    writeRecord();  // what is pending belongs to the file kept until now
    recordPath_ = path;
    recordWriteFailed_ = false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;  // nothing reported here yet
    std::string text(kMaxRecordBytes, '\0');
    in.read(&text[0], static_cast<std::streamsize>(text.size()));
    // At most kMaxRecordBytes are read; gcount trims the buffer to what was read, and a last line
    // cut by the limit is read as it stands.
    text.resize(static_cast<size_t>(in.gcount()));
    int unreadable = 0;
    const std::vector<Report> read = readRecord(text, unreadable);
    if (unreadable > 0)
        LogMessage(LOG_WARNING) << "The game centre record " << path << " has " << unreadable
                                << " unreadable lines; the rest is kept";
    // Read first, so that this start's reports follow them as on the service.
    reports_.insert(reports_.begin(), read.begin(), read.end());
    // Folded without marking the record dirty: the file already holds these, so nothing is written
    // until a new report changes them.
    for (const Report& report : read)
        fold(kept_, report);
}

void GameCenter::keep(const Report& report) {
    if (recordPath_.empty() || !isRecordId(report.id) || !fold(kept_, report))
        return;
    recordDirty_ = true;
    // One write per pass however many reports arrive; if the host writes first, the posted write
    // finds recordDirty_ false and does nothing.
    if (recordWritePosted_)
        return;
    recordWritePosted_ = true;
    const std::weak_ptr<int> alive = alive_;
    queue_.post(makeFunction<void()>([this, alive] {
                    if (alive.expired())
                        return;
                    recordWritePosted_ = false;
                    writeRecord();
                }),
                false);
}

void GameCenter::writeRecord() {
    if (!recordDirty_)
        return;
    // Cleared before the write, so a failed write waits for the next change to try again;
    // recordWrites_ counts failed attempts too.
    recordDirty_ = false;
    ++recordWrites_;
    const std::string text = recordText(kept_);
    if (writeFileAtomically(recordPath_, reinterpret_cast<const uint8_t*>(text.data()),
                            text.size())) {
        recordWriteFailed_ = false;
        return;
    }
    // Said once until a write succeeds again; the reports stay in this start's views, and the
    // next change tries again.
    if (!recordWriteFailed_)
        LogMessage(LOG_WARNING) << "Could not keep the game centre record in " << recordPath_
                                << ": " << std::strerror(errno);
    recordWriteFailed_ = true;
}

std::string GameCenter::recordText(const std::vector<Report>& reports) {
    // Folds again, so a raw list such as reports() yields one line per id; every written line can
    // be read back by readRecord.
    std::vector<Report> kept;
    for (const Report& report : reports) {
        if (isRecordId(report.id) && (report.score || std::isfinite(report.percent)))
            fold(kept, report);
    }
    std::string text;
    char number[64];
    for (const Report& report : kept) {
        if (report.score)
            std::snprintf(number, sizeof number, "%lld", static_cast<long long>(report.value));
        else
            std::snprintf(number, sizeof number, "%.17g", report.percent);
        text += (report.score ? "score " : "achievement ") + report.id + " " + number + "\n";
    }
    return text;
}

std::vector<GameCenter::Report> GameCenter::readRecord(const std::string& text, int& unreadable) {
    std::vector<Report> reports;
    unreadable = 0;
    size_t start = 0;
    size_t lines = 0;
    // Empty lines count toward kMaxRecordLines; text past the limit is ignored without counting as
    // unreadable.
    while (start < text.size() && lines < kMaxRecordLines) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Past the line feed; a final "\n" leaves start at the end and adds no empty line.
        start = end + 1;
        ++lines;
        // A carriage return before the line feed is dropped.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        Report report;
        // A line holding a NUL byte counts as unreadable.
        if (line.find('\0') == std::string::npos && readLine(line, report))
            reports.push_back(report);
        else
            ++unreadable;
    }
    return reports;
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

// Both views end here, so the orientation hook runs after either closes.
void GameCenter::closeView() {
    if (orientationHook_)
        orientationHook_();
}

}  // namespace vosk

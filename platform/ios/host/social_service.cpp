/*
 * Turns each social-service call into one JSON line appended to the record file. Each public
 * method passes record a lambda that writes its fields. record wraps those fields in an object
 * that starts with "call", adds a newline and appends the line to a file it opens on first need
 * and keeps open. start sets the delegate and orientation that showDashboard later uses, and
 * shutdown clears them only after a start. showDashboard blocks a second open with dashboardShown_
 * and gives present a close callback that first checks alive_ to see whether the service still
 * exists.
 */
#include "platform/ios/host/social_service.h"

#include <yajl/yajl_gen.h>

#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/core/log_message.h"

namespace vosk {

namespace {

// Writes only a map key, so exactly one value must follow it, as each helper below writes.
void key(yajl_gen g, const char* name) {
    yajl_gen_string(g, reinterpret_cast<const unsigned char*>(name), std::strlen(name));
}

void text(yajl_gen g, const char* name, const std::string& value) {
    key(g, name);
    yajl_gen_string(g, reinterpret_cast<const unsigned char*>(value.data()), value.size());
}

void flag(yajl_gen g, const char* name, bool value) {
    key(g, name);
    yajl_gen_bool(g, value ? 1 : 0);
}

void integer(yajl_gen g, const char* name, long long value) {
    key(g, name);
    yajl_gen_integer(g, value);
}

}  // namespace

SocialService::SocialService(std::string recordPath) : recordPath_(std::move(recordPath)) {}

SocialService::~SocialService() = default;

void SocialService::CloseFile::operator()(std::FILE* file) const {
    std::fclose(file);
}

void SocialService::record(const char* call, const std::function<void(::yajl_gen_t*)>& fill) {
    yajl_gen g = yajl_gen_alloc(nullptr);
    // Text from the game goes out checked: invalid UTF-8 is not written.
    yajl_gen_config(g, yajl_gen_validate_utf8, 1);
    yajl_gen_map_open(g);
    text(g, "call", call);
    if (fill)
        fill(g);
    yajl_gen_map_close(g);
    const unsigned char* bytes = nullptr;
    size_t length = 0;
    // When the buffer cannot be read, the call leaves no line and the file is not touched.
    if (yajl_gen_get_buf(g, &bytes, &length) != yajl_gen_status_ok) {
        yajl_gen_free(g);
        LogMessage(LOG_WARNING) << "The social-gaming record skipped a " << call
                                << " call it could not write as JSON";
        return;
    }
    std::string line(reinterpret_cast<const char*>(bytes), length);
    yajl_gen_free(g);
    // The newline ends each object, so the record holds one JSON object per line.
    line += '\n';
    // Kept open between calls: a save makes some 45 of them, each waited for by a frame.
    if (!file_)
        file_.reset(std::fopen(recordPath_.c_str(), "ab"));
    if (!file_ || std::fwrite(line.data(), 1, line.size(), file_.get()) != line.size() ||
        std::fflush(file_.get()) != 0) {
        // recordFailed_ is never cleared, so only the first failure logs. file_.reset() makes the
        // next call try fopen again.
        if (!recordFailed_)
            LogMessage(LOG_WARNING)
                << "The social-gaming record " << recordPath_ << " cannot be written";
        recordFailed_ = true;
        file_.reset();
    }
}

void SocialService::start(bool defaultCredentials, const std::string& displayName,
                          const SocialSettings& settings, SocialServiceDelegate* delegate) {
    delegate_ = delegate;
    dashboardOrientation_ = settings.dashboardOrientation;
    started_ = true;
    // record calls fill before it returns, so the references this lambda captures are still live
    // when it runs.
    record("start", [&](yajl_gen g) {
        text(g, "name", displayName);
        flag(g, "defaultCredentials", defaultCredentials);
        key(g, "settings");
        yajl_gen_map_open(g);
        integer(g, "dashboardOrientation", settings.dashboardOrientation);
        text(g, "shortDisplayName", settings.shortDisplayName);
        flag(g, "pushNotifications", settings.pushNotifications);
        flag(g, "userGeneratedContent", settings.userGeneratedContent);
        flag(g, "gameCenterIntegration", settings.gameCenterIntegration);
        integer(g, "notificationPosition", settings.notificationPosition);
        yajl_gen_map_close(g);
    });
}

void SocialService::shutdown() {
    // A shutdown without a start writes no line, and a repeated shutdown does nothing.
    if (!started_)
        return;
    started_ = false;
    delegate_ = nullptr;
    record("shutdown", nullptr);
}

void SocialService::setDashboardOrientation(int orientation) {
    dashboardOrientation_ = orientation;
    record("dashboardOrientation", [&](yajl_gen g) { integer(g, "orientation", orientation); });
}

void SocialService::submitScore(const std::string& leaderboard, int64_t score,
                                const std::optional<std::string>& displayText, bool silently) {
    record("score", [&](yajl_gen g) {
        text(g, "leaderboard", leaderboard);
        integer(g, "score", score);
        if (displayText)
            text(g, "text", *displayText);
        flag(g, "silently", silently);
    });
}

void SocialService::updateAchievement(const std::string& id, double percent,
                                      bool showNotification) {
    record("achievement", [&](yajl_gen g) {
        text(g, "id", id);
        key(g, "percent");
        yajl_gen_double(g, percent);
        flag(g, "notification", showNotification);
    });
}

void SocialService::showDashboard(const DashboardPresenter& present) {
    if (dashboardShown_) {
        LogMessage(LOG_DEBUG) << "The dashboard is up already";
        return;
    }
    record("dashboard", [&](yajl_gen g) { integer(g, "orientation", dashboardOrientation_); });
    dashboardShown_ = true;
    // The close callback uses this copy, so it reports to the delegate present at opening even if
    // shutdown clears delegate_ first.
    SocialServiceDelegate* delegate = delegate_;
    if (delegate) {
        delegate->dashboardWillAppear();
        delegate->dashboardDidAppear();
    }
    const std::weak_ptr<int> alive = alive_;
    auto closed = [this, alive, delegate] {
        // Checking dashboardShown_ makes a second call of closed do nothing. An expired alive
        // means the service is gone, so no member is read.
        if (alive.expired() || !dashboardShown_)
            return;
        dashboardShown_ = false;
        if (delegate) {
            delegate->dashboardWillDisappear();
            delegate->dashboardDidDisappear();
        }
    };
    // With no present, closed runs at once: the delegate hears all four calls in a row and
    // dashboardShown_ ends false.
    if (present)
        present(closed);
    else
        closed();
}

// The device token is never written; the line holds only the event name.
void SocialService::registeredForRemoteNotifications(const std::string&) {
    record("remoteNotifications", [](yajl_gen g) { text(g, "event", "registered"); });
}

void SocialService::failedToRegisterForRemoteNotifications(const std::string&) {
    record("remoteNotifications", [](yajl_gen g) { text(g, "event", "failed"); });
}

void SocialService::respondToLaunchOptions(const std::map<std::string, std::string>& options) {
    record("launchOptions", [&](yajl_gen g) {
        key(g, "options");
        yajl_gen_array_open(g);
        // std::map walks its keys in order, so options {"b": "x", "a": "y"} are written as ["a",
        // "b"]. The values are never written.
        for (const auto& option : options)
            yajl_gen_string(g, reinterpret_cast<const unsigned char*>(option.first.data()),
                            option.first.size());
        yajl_gen_array_close(g);
    });
}

void SocialService::receivedRemoteNotification(const std::string&) {
    record("remoteNotifications", [](yajl_gen g) { text(g, "event", "received"); });
}

}  // namespace vosk

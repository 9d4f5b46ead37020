#pragma once

#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "game/app/social_bridge.h"

namespace vosk::test {

// The social-gaming bridge's reports as text, from any thread: "410016 150" for a score sent
// silently, "410026 75 shown" for one shown to the player, "410026 75 \"00:00\" shown" with its
// text, "520662 100 complete" for a completed achievement. Alerts are kept apart, one line each:
// "666 \"Rate Inkblade\" \"<message>\" cancel \"No, Thanks\" first \"Rate it!\" hidden
// \"Remind me later\"" (a hidden button says "hidden" in place of its name). The network counts
// as reachable while online is set. Installed, it fills those hooks of GameBridge; its
// destructor empties them.
class RecordingBridge {
  public:
    RecordingBridge() {
        current() = this;
        GameBridge::updateAchievement = &achievement;
        GameBridge::sendHighscores = &score;
        GameBridge::sendHighscoresWithText = &scoreWithText;
        GameBridge::startPopUp = &popUp;
        GameBridge::connectedToNetwork = &reachable;
    }
    ~RecordingBridge() {
        GameBridge::updateAchievement = nullptr;
        GameBridge::sendHighscores = nullptr;
        GameBridge::sendHighscoresWithText = nullptr;
        GameBridge::startPopUp = nullptr;
        GameBridge::connectedToNetwork = nullptr;
        current() = nullptr;
    }
    RecordingBridge(const RecordingBridge&) = delete;
    RecordingBridge& operator=(const RecordingBridge&) = delete;

    // Runs on the reporting thread before the call is noted.
    std::function<void()> onReport;

    bool online = false;

    std::vector<std::string> takePopUps() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> taken;
        taken.swap(popUps_);
        return taken;
    }

    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> taken;
        taken.swap(calls_);
        return taken;
    }

  private:
    static RecordingBridge*& current() {
        static RecordingBridge* bridge = nullptr;
        return bridge;
    }
    void note(const std::string& call) {
        if (onReport)
            onReport();
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(call);
    }
    static void achievement(const char* id, double percent, bool notify) {
        std::ostringstream text;
        text << id << ' ' << percent << (notify ? " complete" : "");
        current()->note(text.str());
    }
    static void score(const char* id, int64_t value, bool silently) {
        current()->note(std::string(id) + ' ' + std::to_string(value) + (silently ? "" : " shown"));
    }
    static void scoreWithText(const char* id, int64_t value, const char* text, bool silently) {
        current()->note(std::string(id) + ' ' + std::to_string(value) + " \"" + text + '"' +
                        (silently ? "" : " shown"));
    }

    static void popUp(int id, const char* title, const char* message, bool hasCancel,
                      const char* cancel, bool hasFirst, const char* first, bool hasSecond,
                      const char* second) {
        auto button = [](const char* role, bool shown, const char* text) {
            return std::string(" ") + (shown ? role : "hidden") + " \"" + text + '"';
        };
        const std::string line = std::to_string(id) + " \"" + title + "\" \"" + message + '"' +
                                 button("cancel", hasCancel, cancel) +
                                 button("first", hasFirst, first) +
                                 button("second", hasSecond, second);
        std::lock_guard<std::mutex> lock(current()->mutex_);
        current()->popUps_.push_back(line);
    }
    static bool reachable() { return current()->online; }

    std::mutex mutex_;
    std::vector<std::string> calls_;
    std::vector<std::string> popUps_;
};

}  // namespace vosk::test

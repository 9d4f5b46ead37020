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
// text, "520662 100 complete" for a completed achievement. Installed, it fills the report hooks
// of GameBridge; its destructor empties them.
class RecordingBridge {
  public:
    RecordingBridge() {
        current() = this;
        GameBridge::updateAchievement = &achievement;
        GameBridge::sendHighscores = &score;
        GameBridge::sendHighscoresWithText = &scoreWithText;
    }
    ~RecordingBridge() {
        GameBridge::updateAchievement = nullptr;
        GameBridge::sendHighscores = nullptr;
        GameBridge::sendHighscoresWithText = nullptr;
        current() = nullptr;
    }
    RecordingBridge(const RecordingBridge&) = delete;
    RecordingBridge& operator=(const RecordingBridge&) = delete;

    // Runs on the reporting thread before the call is noted.
    std::function<void()> onReport;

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

    std::mutex mutex_;
    std::vector<std::string> calls_;
};

}  // namespace vosk::test

/*
 * Keeps a process-wide set of texts already logged, under a mutex, so each distinct warning is
 * written once.
 */
#include "game/enemies/record_warning.h"

#include <mutex>
#include <set>

#include "engine/core/log_message.h"

namespace vosk {

void warnOnce(const std::string& text) {
    static std::mutex guard;
    static std::set<std::string> warned;
    {
        std::lock_guard<std::mutex> lock(guard);
        if (!warned.insert(text).second)
            return;
    }
    LogMessage(LOG_WARNING) << text;
}

}  // namespace vosk

/*
 * Writes an error line only the first time it is seen, remembering up to kMaxRemembered distinct
 * lines.
 */
#include "engine/scene/once_log.h"

#include "engine/core/log_message.h"

namespace vosk::res {

void OnceLog::error(const std::string& message) {
    if (said_.count(message) != 0) {
        return;
    }
    if (said_.size() < kMaxRemembered) {
        said_.insert(message);
    }
    LogMessage(LOG_ERROR) << message;
}

}  // namespace vosk::res

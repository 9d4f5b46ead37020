#pragma once

#include <ctime>
#include <sstream>

namespace vosk {

enum LogLevel { LOG_ERROR = 0, LOG_WARNING = 1, LOG_INFO = 2, LOG_DEBUG = 3 };

// One diagnostic line. Build it as a temporary at the call site:
//   LogMessage(LOG_ERROR) << "Could not open file: " << path;
// The whole line is written to standard output, and flushed, when the temporary dies.
class LogMessage {
  public:
    explicit LogMessage(int level);
    ~LogMessage();

    LogMessage(const LogMessage&) = delete;
    LogMessage& operator=(const LogMessage&) = delete;

    template <typename T>
    LogMessage& operator<<(const T& value) {
        message_ << value;
        return *this;
    }

    static const char* const kLevelNames[4];

    // The finished line for a level, time and message, without writing it.
    static std::string format(int level, std::time_t time, const std::string& message);

  private:
    std::ostringstream message_;
    int level_;
    std::time_t time_;
};

}  // namespace vosk

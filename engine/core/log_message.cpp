#include "engine/core/log_message.h"

#include <cstdio>

namespace vosk {

namespace {

// Names and values from files go into messages as they are: a line break in one would start a
// line of its own that looks like any other. Control characters are written as escapes.
void appendEscaped(std::string& line, const std::string& message) {
    static const char kHex[] = "0123456789ABCDEF";
    for (const char c : message) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) {
            line += c;
        } else if (c == '\n') {
            line += "\\n";
        } else if (c == '\r') {
            line += "\\r";
        } else if (c == '\t') {
            line += "\\t";
        } else {
            line += "\\x";
            line += kHex[u >> 4];
            line += kHex[u & 0xF];
        }
    }
}

}  // namespace

const char* const LogMessage::kLevelNames[4] = {"ERROR", "WARNING", "INFO", "DEBUG"};

LogMessage::LogMessage(int level) : level_(level), time_(std::time(nullptr)) {}

LogMessage::~LogMessage() {
    const std::string line = format(level_, time_, message_.str());
    // One write per line so lines from several threads never interleave.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

std::string LogMessage::format(int level, std::time_t time, const std::string& message) {
    // ctime() shares one static buffer between threads; ctime_r gives the same 24 characters.
    char when[32] = {0};
    if (ctime_r(&time, when) == nullptr) {
        when[0] = '\0';
    }
    std::string stamp(when);
    if (!stamp.empty() && stamp.back() == '\n') {
        stamp.pop_back();
    }
    const char* name = (level >= 0 && level < 4) ? kLevelNames[level] : "DEBUG";
    std::string line;
    line.reserve(stamp.size() + message.size() + 20);
    line += "[";
    line += name;
    line += "] -- ";
    line += stamp;
    line += " -- ";
    appendEscaped(line, message);
    line += "\n";
    return line;
}

}  // namespace vosk

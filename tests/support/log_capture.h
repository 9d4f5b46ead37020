#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vosk::test {

// Captures what log lines write to standard output between construction and lines().
class LogCapture {
  public:
    LogCapture() { ::testing::internal::CaptureStdout(); }
    ~LogCapture() {
        if (!taken_) {
            ::testing::internal::GetCapturedStdout();
        }
    }

    // Everything written so far; ends the capture.
    const std::string& text() {
        if (!taken_) {
            text_ = ::testing::internal::GetCapturedStdout();
            taken_ = true;
        }
        return text_;
    }

    // The messages of the captured lines (what follows the second " -- "), in order.
    std::vector<std::string> messages() { return split(true); }
    // The whole captured lines without their newline.
    std::vector<std::string> lines() { return split(false); }

    // True when some captured line has this level and exactly this message.
    bool has(const std::string& level, const std::string& message) {
        for (const std::string& line : lines()) {
            if (line.rfind("[" + level + "] -- ", 0) == 0 && messageOf(line) == message) {
                return true;
            }
        }
        return false;
    }

    // How many captured lines carry the level's tag ("[WARNING]") and mention part.
    int count(const std::string& level, const std::string& part) {
        int n = 0;
        for (const std::string& line : lines()) {
            if (line.find("[" + level + "]") != std::string::npos &&
                line.find(part) != std::string::npos)
                ++n;
        }
        return n;
    }

    static std::string messageOf(const std::string& line) {
        const std::string sep = " -- ";
        size_t first = line.find(sep);
        if (first == std::string::npos)
            return line;
        size_t second = line.find(sep, first + sep.size());
        if (second == std::string::npos)
            return line;
        return line.substr(second + sep.size());
    }

  private:
    std::vector<std::string> split(bool messageOnly) {
        std::vector<std::string> out;
        const std::string& all = text();
        size_t start = 0;
        while (start < all.size()) {
            size_t end = all.find('\n', start);
            if (end == std::string::npos)
                end = all.size();
            std::string line = all.substr(start, end - start);
            out.push_back(messageOnly ? messageOf(line) : line);
            start = end + 1;
        }
        return out;
    }

    std::string text_;
    bool taken_ = false;
};

}  // namespace vosk::test

#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>

namespace vosk::res {

// Writes each distinct ERROR line once. A broken pack entry is asked for again on every use
// (a sound on every hit, a picture on every screen), and the same line over and over hides
// the others. Used from one thread at a time, as the manager is.
class OnceLog {
  public:
    // Lines remembered; past this many, new lines are written every time they come.
    static constexpr size_t kMaxRemembered = 4096;

    void error(const std::string& message);

  private:
    std::unordered_set<std::string> said_;
};

}  // namespace vosk::res

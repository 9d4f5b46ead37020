#pragma once

#include <cstddef>
#include <string>

namespace vosk {

// What a page shows as plain text, for the game's own page view: the body's words with tags
// dropped, scripts, styles and the head left out, the common entities read, blanks collapsed,
// and one line break where a paragraph, heading, list item, table row or <br> ends a line.
// Reads at most the first kMaxScan bytes and gives at most kMaxText bytes, cut at a whole
// character; bytes that are not UTF-8 come out as '?'.
struct PageText {
    static std::string extract(const std::string& page);
    static constexpr size_t kMaxScan = 256 * 1024;
    static constexpr size_t kMaxText = 16 * 1024;
};

}  // namespace vosk

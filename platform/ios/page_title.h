#pragma once

#include <cstddef>
#include <string>

namespace vosk {

// What a news page says through its document title: a number, the page's control sum.
struct PageTitle {
    // The title's text: the first <title> element's contents, entities left as they are, blanks
    // at both ends trimmed; empty when the page has none. Reads at most the first kMaxScan bytes.
    static std::string extract(const std::string& page);
    static constexpr size_t kMaxScan = 64 * 1024;
    // The title read as an int: leading blanks, a sign and the digits up to the first other
    // character; 0 when there are no digits, clamped to the int range when out of it.
    static int controlSum(const std::string& title);
};

}  // namespace vosk

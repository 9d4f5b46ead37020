#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vosk {

// A link of a page as its text shows it: the bytes [begin, end) of the text are its words,
// url the absolute http or https address it leads to.
struct PageLink {
    std::string url;
    size_t begin = 0;
    size_t end = 0;
    bool operator==(const PageLink& o) const {
        return url == o.url && begin == o.begin && end == o.end;
    }
};

// What a page shows as plain text, for the game's own page view: the body's words with tags
// dropped, scripts, styles and the head left out, the common entities read, blanks collapsed,
// and one line break where a paragraph, heading, list item, table row or <br> ends a line.
// Reads at most the first kMaxScan bytes and gives at most kMaxText bytes, cut at a whole
// character; bytes that are not UTF-8 come out as '?'.
struct PageText {
    struct Read {
        std::string text;
        // In text order; links to other schemes, to the page itself ('#') and without words
        // are left out.
        std::vector<PageLink> links;
    };
    static std::string extract(const std::string& page);
    // The text and its links, each address read against base (the page's own address).
    static Read read(const std::string& page, const std::string& base);
    // href as an absolute address against base; empty when it is none of http or https.
    static std::string resolve(const std::string& href, const std::string& base);
    static constexpr size_t kMaxScan = 256 * 1024;
    static constexpr size_t kMaxText = 16 * 1024;
    static constexpr size_t kMaxLinks = 200;
    static constexpr size_t kMaxUrl = 2048;
};

}  // namespace vosk

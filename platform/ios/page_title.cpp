/*
 * Finds a page's title text and reads it as a signed number. extract() scans the first kMaxScan
 * bytes for the first "<title" opening tag, matched in any case, and returns its contents trimmed
 * of blanks. controlSum() parses a leading integer from that text and clamps it to the int range.
 */
#include "platform/ios/page_title.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace vosk {

namespace {
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The position of needle in text from start, ignoring ASCII case; npos when absent.
size_t findNoCase(const std::string& text, const std::string& needle, size_t start) {
    // Compares bytes after tolower, so only ASCII letters match regardless of case.
    const auto lower = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    // A start past the end finds nothing.
    if (start > text.size())
        return std::string::npos;
    const auto found = std::search(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(),
                                   needle.begin(), needle.end(), lower);
    return found == text.end() ? std::string::npos : static_cast<size_t>(found - text.begin());
}
}  // namespace

std::string PageTitle::extract(const std::string& page) {
    const std::string text = page.substr(0, kMaxScan);
    // The match is checked for a '>' or blank after "<title". A match at the very end of the text
    // passes this check, and the '>' search below then fails.
    size_t open = findNoCase(text, "<title", 0);
    // "<titles>" or "<title-x>" is not the title element.
    while (open != std::string::npos && open + 6 < text.size() && text[open + 6] != '>' &&
           !isBlank(text[open + 6]))
        open = findNoCase(text, "<title", open + 6);
    if (open == std::string::npos)
        return std::string();
    // The search starts at the opening tag itself, so its attributes are skipped: '<Title
    // lang="en">' opens the contents after its '>'.
    const size_t start = text.find('>', open);
    if (start == std::string::npos)
        return std::string();
    // Without a closing tag there is no title, even if text follows.
    size_t end = findNoCase(text, "</title", start + 1);
    if (end == std::string::npos)
        return std::string();
    // Blanks are trimmed at both ends; when the title is all blanks, first meets end and the
    // result is empty.
    size_t first = start + 1;
    while (first < end && isBlank(text[first]))
        ++first;
    while (end > first && isBlank(text[end - 1]))
        --end;
    return text.substr(first, end - first);
}

int PageTitle::controlSum(const std::string& title) {
    size_t i = 0;
    while (i < title.size() && isBlank(title[i]))
        ++i;
    bool negative = false;
    if (i < title.size() && (title[i] == '+' || title[i] == '-')) {
        negative = title[i] == '-';
        ++i;
    }
    // Accumulated as a magnitude that stops growing past the int range.
    long long magnitude = 0;
    // The negative limit is one larger than INT_MAX, so "-2147483648" reaches INT_MIN exactly.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; i < title.size() && title[i] >= '0' && title[i] <= '9'; ++i)
        magnitude = std::min(magnitude * 10 + (title[i] - '0'), limit);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace vosk

/*
 * Turns a configuration record's colour text into an Rgba. readHex32 scans the text as a base-16
 * strtoul would into a 32-bit value, and parseColor splits that value into red, green and blue,
 * taking alpha from the top byte only when the text is longer than six characters.
 */
#include "game/config/color_text.h"

#include <cstdint>

namespace vosk {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// strtoul with base 16 on a 32-bit unsigned long, bounded by the string's length.
uint32_t readHex32(const std::string& text) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // "0x" counts as a prefix only when a digit follows; otherwise the "0" alone is read.
    if (i + 2 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        hexDigit(text[i + 2]) >= 0)
        i += 2;
    // The 64-bit accumulator can hold one more digit past 32 bits, so overflow is seen before it
    // wraps. Clamping keeps it seen: for "ffffffffff" every digit after the eighth sets overflow
    // again.
    uint64_t value = 0;
    bool overflow = false;
    for (; i < n && hexDigit(text[i]) >= 0; ++i) {
        value = value * 16 + static_cast<uint64_t>(hexDigit(text[i]));
        if (value > UINT32_MAX) {
            overflow = true;
            value = UINT32_MAX;
        }
    }
    if (overflow)
        return UINT32_MAX;
    const uint32_t result = static_cast<uint32_t>(value);
    // A sign wraps modulo 2^32, as strtoul does for 32 bits: "-1" gives 0xffffffff. On overflow
    // the sign is ignored.
    return negative ? 0u - result : result;
}

}  // namespace

Rgba parseColor(const std::string& text) {
    const uint32_t v = readHex32(text);
    // The length counts every character, including blanks, sign and "0x". So "ff0000" (six) gets
    // alpha 255, while "0x00ff00" (eight) takes bits 24-31, which are 0.
    const uint8_t alpha = text.size() <= 6 ? 255 : static_cast<uint8_t>(v >> 24);
    return Rgba(static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                static_cast<uint8_t>(v), alpha);
}

}  // namespace vosk

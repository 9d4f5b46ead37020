/*
 * Builds a UString by copying the bytes and counting characters once, then walks UTF-8 without
 * checking it. countCharacters steps by sequenceLength, and next decodes one character and
 * advances by the same clipped length, so both agree on where each character starts.
 */
#include "engine/scene/ustring.h"

#include <cstring>

namespace vosk {

UString::UString(const std::string& text)
    : bytes_(text), count_(countCharacters(text.data(), text.data() + text.size())) {}

UString::UString(const char* text) : UString(text, text + std::strlen(text)) {}

UString::UString(const char* begin, const char* end)
    : bytes_(begin, end), count_(countCharacters(begin, end)) {}

unsigned UString::countCharacters(const char* begin, const char* end) {
    unsigned n = 0;
    for (const char* p = begin; p < end; ++n) {
        const size_t length = sequenceLength(static_cast<unsigned char>(*p));
        const size_t left = static_cast<size_t>(end - p);
        // A sequence cut short counts once. In "a\xE2\x82", the lead \xE2 asks for 3 bytes but 2
        // remain, so p lands on end and n is 2.
        p += length < left ? length : left;
    }
    return n;
}

unsigned UString::next(const char*& p, const char* end) {
    const unsigned char lead = static_cast<unsigned char>(*p);
    const size_t length = sequenceLength(lead);
    if (length == 1) {
        ++p;
        return lead;
    }
    static const unsigned char kLeadBits[5] = {0, 0, 0x1F, 0x0F, 0x07};
    unsigned code = lead & kLeadBits[length];
    const size_t left = static_cast<size_t>(end - p);
    for (size_t i = 1; i < length; ++i) {
        // For a lone "\xC3" the code becomes (0xC3 & 0x1F) << 6 | 0 = 0xC0.
        const unsigned bits = i < left ? static_cast<unsigned char>(p[i]) & 0x3Fu : 0u;
        code = code << 6 | bits;
    }
    p += length < left ? length : left;
    return code;
}

}  // namespace vosk

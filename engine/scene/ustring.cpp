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
        const unsigned char lead = static_cast<unsigned char>(*p);
        size_t length = 1;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
        }
        p += length < static_cast<size_t>(end - p) ? length : static_cast<size_t>(end - p);
    }
    return n;
}

}  // namespace vosk

#pragma once

#include <cstddef>
#include <string>

namespace vosk {

// Text as UTF-8 bytes together with its number of characters. Texts are never validated:
// every byte sequence walks, a stray byte being one character of its own.
class UString {
  public:
    UString() = default;
    UString(const std::string& text);  // NOLINT: texts are made from plain strings freely
    UString(const char* text);         // NOLINT
    UString(const char* begin, const char* end);

    const std::string& bytes() const { return bytes_; }
    const char* begin() const { return bytes_.data(); }
    const char* end() const { return bytes_.data() + bytes_.size(); }
    unsigned count() const { return count_; }
    size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }

    bool operator==(const UString& o) const { return bytes_ == o.bytes_; }
    bool operator!=(const UString& o) const { return bytes_ != o.bytes_; }

    // Characters in [begin, end): one per lead byte, a stray byte counting as one character and
    // a sequence cut short by the end still counting as one.
    static unsigned countCharacters(const char* begin, const char* end);

    // Bytes of the character whose first byte is lead: 1 to 4 by its high bits; a byte that
    // starts no sequence (10xxxxxx, 11111xxx) is a character of one byte.
    static size_t sequenceLength(unsigned char lead) {
        if (lead < 0x80)
            return 1;
        if ((lead & 0xE0) == 0xC0)
            return 2;
        if ((lead & 0xF0) == 0xE0)
            return 3;
        if ((lead & 0xF8) == 0xF0)
            return 4;
        return 1;
    }

    // The code of the character at p, moving p past it; never reads at or past end (p < end).
    // The bytes after a lead byte are taken as its continuation without being examined; those
    // a cut-short sequence lacks count as zero bits.
    static unsigned next(const char*& p, const char* end);

  private:
    std::string bytes_;
    unsigned count_ = 0;
};

}  // namespace vosk

#pragma once

#include <cstddef>
#include <string>

namespace vosk {

// Text as UTF-8 bytes together with its number of characters.
class UString {
  public:
    UString() = default;
    UString(const std::string& text);  // NOLINT: texts are made from plain strings freely
    UString(const char* text);         // NOLINT
    UString(const char* begin, const char* end);

    const std::string& bytes() const { return bytes_; }
    unsigned count() const { return count_; }
    size_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }

    // Characters in [begin, end): one per lead byte, a stray byte counting as one character and
    // a sequence cut short by the end still counting as one.
    static unsigned countCharacters(const char* begin, const char* end);

  private:
    std::string bytes_;
    unsigned count_ = 0;
};

}  // namespace vosk

// libFuzzer target: the colour text reader against the C library's strtoul.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/config/color_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const vosk::Rgba got = vosk::parseColor(text);
    if (size <= 6 && got.a != 255)
        std::abort();

    // strtoul sees the text up to its first NUL; a signed text wraps in 64 bits, not 32.
    const std::string cut(text.c_str());
    const size_t first = cut.find_first_not_of(" \t\n\v\f\r");
    if (first != std::string::npos && (cut[first] == '-' || cut[first] == '+'))
        return 0;
    const unsigned long want = std::strtoul(cut.c_str(), nullptr, 16);
    const uint32_t value = want > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(want);
    if (got.r != static_cast<uint8_t>(value >> 16) || got.g != static_cast<uint8_t>(value >> 8) ||
        got.b != static_cast<uint8_t>(value))
        std::abort();
    if (size > 6 && got.a != static_cast<uint8_t>(value >> 24))
        std::abort();
    return 0;
}

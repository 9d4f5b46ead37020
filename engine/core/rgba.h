#pragma once

#include <cstdint>

namespace vosk {

// A colour as four bytes, laid out r, g, b, a as in vertex data.
struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Rgba() = default;
    constexpr Rgba(uint8_t pr, uint8_t pg, uint8_t pb, uint8_t pa) : r(pr), g(pg), b(pb), a(pa) {}

    constexpr bool operator==(const Rgba& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(const Rgba& o) const { return !(*this == o); }
};

static_assert(sizeof(Rgba) == 4, "Rgba is four packed bytes");

}  // namespace vosk

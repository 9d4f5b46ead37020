/*
 * An axis-aligned rectangle stored as a corner and an extent, with edge accessors derived from
 * them. Rect(2, 3, 4, 5) has left 2, bottom 3, right 6 and top 8, and two rectangles compare equal
 * only when both corner and extent match.
 */
#pragma once

#include "engine/core/vec2.h"

namespace vosk {

// {origin, size}; size.x is the width and size.y the height.
template <typename T>
struct Rect {
    Vec2<T> origin;
    Vec2<T> size;

    constexpr Rect() = default;
    constexpr Rect(T x, T y, T w, T h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2<T>& o, const Vec2<T>& s) : origin(o), size(s) {}

    constexpr T left() const { return origin.x; }
    constexpr T bottom() const { return origin.y; }
    constexpr T right() const { return origin.x + size.x; }
    constexpr T top() const { return origin.y + size.y; }

    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
};

}  // namespace vosk

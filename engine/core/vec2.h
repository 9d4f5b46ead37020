/*
 * A two-component value with component-wise addition, subtraction and scaling, plus the dot and 2D
 * cross products computed from its components.
 */
#pragma once

namespace vosk {

template <typename T>
struct Vec2 {
    T x = T();
    T y = T();

    constexpr Vec2() = default;
    constexpr Vec2(T px, T py) : x(px), y(py) {}

    constexpr Vec2 operator+(const Vec2& o) const { return Vec2(x + o.x, y + o.y); }
    constexpr Vec2 operator-(const Vec2& o) const { return Vec2(x - o.x, y - o.y); }
    constexpr Vec2 operator*(T s) const { return Vec2(x * s, y * s); }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }
};

template <typename T>
constexpr T dot(const Vec2<T>& a, const Vec2<T>& b) {
    // For a = (1, 2) and b = (3, 4) the result is 1*3 + 2*4 = 11.
    return a.x * b.x + a.y * b.y;
}

// z of the 3D cross product: positive when b lies counter-clockwise of a.
template <typename T>
constexpr T cross(const Vec2<T>& a, const Vec2<T>& b) {
    // For a = (1, 0) and b = (0, 1) this gives 1*1 - 0*0 = 1; swapping the arguments gives -1, and
    // parallel vectors give 0.
    return a.x * b.y - a.y * b.x;
}

}  // namespace vosk

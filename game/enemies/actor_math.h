#pragma once

#include <cstdint>
#include <cstring>

#include "engine/core/vec2.h"

// The geometry the actors share: their turn, and lengths by the inverse square root estimate
// (the bit trick and two Newton steps), which is what their motion was tuned with.
namespace vosk::actor_math {

constexpr double kDegreesToRadians = 0.017453292;
constexpr double kRadiansToDegrees = 57.2957763671875;

inline float inverseSqrt(float x) {
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits = 0x5f3759dfu - (bits >> 1);
    float y;
    std::memcpy(&y, &bits, sizeof y);
    y = y * (1.5f - 0.5f * x * y * y);
    y = y * (1.5f - 0.5f * x * y * y);
    return y;
}

inline float length(const Vec2<float>& v) {
    const float sq = v.x * v.x + v.y * v.y;
    return sq * inverseSqrt(sq);
}

// (0, 0) for the zero vector.
inline Vec2<float> unit(const Vec2<float>& v) {
    const float sq = v.x * v.x + v.y * v.y;
    if (!(sq > 0))
        return Vec2<float>();
    return v * inverseSqrt(sq);
}

// Turns v by degrees the way polygons and scene nodes turn: (1, 0) goes to (0, -1) at 90.
Vec2<float> turn(const Vec2<float>& v, float degrees);

}  // namespace vosk::actor_math

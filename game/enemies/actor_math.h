#pragma once

#include "engine/core/fast_inv_sqrt.h"
#include "engine/core/vec2.h"

// The geometry the actors share: their turn, and lengths by the engine's fast inverse square
// root (the bit trick and two Newton steps), which is what their motion was tuned with.
namespace vosk::actor_math {

constexpr double kDegreesToRadians = 0.017453292;
constexpr double kRadiansToDegrees = 57.2957763671875;

inline float length(const Vec2<float>& v) {
    const float sq = v.x * v.x + v.y * v.y;
    return sq * fastInvSqrt(sq);
}

// (0, 0) for the zero vector.
inline Vec2<float> unit(const Vec2<float>& v) {
    const float sq = v.x * v.x + v.y * v.y;
    if (!(sq > 0))
        return Vec2<float>();
    return v * fastInvSqrt(sq);
}

// Turns v by degrees the way polygons and scene nodes turn: (1, 0) goes to (0, -1) at 90.
Vec2<float> turn(const Vec2<float>& v, float degrees);

}  // namespace vosk::actor_math

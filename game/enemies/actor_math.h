#pragma once

#include <optional>

#include "engine/core/fast_inv_sqrt.h"
#include "engine/core/vec2.h"

// The geometry the actors share: their turn, and lengths by the engine's fast inverse square
// root (the bit trick and two Newton steps), which is what their motion was tuned with.
namespace vosk::actor_math {

constexpr double kDegreesToRadians = 0.017453292;
constexpr double kRadiansToDegrees = 57.2957763671875;
// The motion is tuned in ticks of 0.03 s.
constexpr double kTicksPerSecond = 100.0 / 3.0;

// The game time dt as ticks.
inline double ticks(float dt) {
    return static_cast<double>(dt) * kTicksPerSecond;
}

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

// The box a move from before to after swept, in hundredths of a unit: where particles along
// the move are drawn from.
struct HundredthsBox {
    long x0, x1, y0, y1;
};
// Nothing when a coordinate is not a number or 1e7 or more from 0, so the hundredths fit an
// int with room for a spread around them.
std::optional<HundredthsBox> sweptHundredths(const Vec2<float>& before, const Vec2<float>& after);

}  // namespace vosk::actor_math

/*
 * Out-of-line actor geometry: a turn of a vector by degrees, and the integer hundredths box a move
 * swept, refused when a coordinate cannot be scaled.
 */
#include "game/enemies/actor_math.h"

#include <algorithm>
#include <cmath>

namespace vosk::actor_math {

Vec2<float> turn(const Vec2<float>& v, float degrees) {
    // A zero turn returns v as it is, without the trigonometry.
    if (degrees == 0)
        return v;
    const auto r = static_cast<float>(degrees * kDegreesToRadians);
    const float s = std::sin(r);
    const float c = std::cos(r);
    return Vec2<float>(v.x * c + v.y * s, v.y * c - v.x * s);
}

std::optional<HundredthsBox> sweptHundredths(const Vec2<float>& before, const Vec2<float>& after) {
    constexpr float kLongest = 1e7f;
    for (const float v : {before.x, before.y, after.x, after.y})
        if (!(std::fabs(v) < kLongest))
            return std::nullopt;
    // Each cast truncates toward zero: 1.239 gives 123, -1.239 gives -123.
    return HundredthsBox{static_cast<long>(std::min(before.x, after.x) * 100),
                         static_cast<long>(std::max(before.x, after.x) * 100),
                         static_cast<long>(std::min(before.y, after.y) * 100),
                         static_cast<long>(std::max(before.y, after.y) * 100)};
}

}  // namespace vosk::actor_math

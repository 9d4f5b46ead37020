#include "game/enemies/actor_math.h"

#include <cmath>

namespace vosk::actor_math {

Vec2<float> turn(const Vec2<float>& v, float degrees) {
    if (degrees == 0)
        return v;
    const auto r = static_cast<float>(degrees * kDegreesToRadians);
    const float s = std::sin(r);
    const float c = std::cos(r);
    return Vec2<float>(v.x * c + v.y * s, v.y * c - v.x * s);
}

}  // namespace vosk::actor_math

/*
 * Spawns spray particles over the box a moving enemy covered in one frame, working in integer
 * hundredths so that every coordinate, angle and speed comes from the game's random draws. Each
 * particle takes four draws in a fixed order: x, y, angle and speed.
 */
#include "game/enemies/fire_trail.h"

#include <algorithm>
#include <cmath>

#include "game/app/game_random.h"
#include "game/app/world_context.h"
#include "game/enemies/actor_math.h"
#include "game/maps/place_interfaces.h"

namespace vosk {

namespace {

constexpr int kSpreadX = 31;
constexpr int kHalfSpreadX = 15;
constexpr int kRise = 4001;
constexpr int kAngles = 171;
constexpr int kMaxAngle = 85;
constexpr float kSpeed = 2.9f;
constexpr float kLongestPosition = 1e7f;

}  // namespace

void shedFireTrail(ActorPlace& map, const Vec2<float>& before, const Vec2<float>& after,
                   int count) {
    const auto x0 = std::min(before.x, after.x), x1 = std::max(before.x, after.x);
    const auto y0 = std::min(before.y, after.y), y1 = std::max(before.y, after.y);
    // A NaN fails the comparison and is rejected too. Below 1e7 the hundredths stay under 1e9, and
    // b - a + 31 stays within int.
    for (const float v : {x0, x1, y0, y1})
        if (!(std::fabs(v) < kLongestPosition))
            return;
    const int a = static_cast<int>(x0 * 100), b = static_cast<int>(x1 * 100);
    const int c = static_cast<int>(y0 * 100), e = static_cast<int>(y1 * 100);
    for (int i = 0; i < count; ++i) {
        EffectSpawn s;
        // Spans a - 15 to b + 15 hundredths. For example, a = b = 1000 gives x from 9.85 to 10.15.
        s.position.x = static_cast<float>(map.context().random().next() % (b - a + kSpreadX) + a -
                                          kHalfSpreadX) /
                       100;
        // From c up to e + 4000 hundredths, so as much as 40 above the box's top.
        s.position.y =
            static_cast<float>(map.context().random().next() % (e - c + kRise) + c) / 100;
        // Draws 0 to 170, shifted to -85 to 85 degrees; sin goes to x and cos to y, so 0 throws
        // straight up along +y.
        const double q = static_cast<double>(map.context().random().next() % kAngles - kMaxAngle) *
                         actor_math::kDegreesToRadians;
        // 80 to 120 per cent of kSpeed, so speeds from 2.32 to 3.48.
        const double m = static_cast<double>(map.context().random().next() % 41 + 80);
        s.vector = Vec2<float>(static_cast<float>(kSpeed * m / 100 * std::sin(q)),
                               static_cast<float>(kSpeed * m / 100 * std::cos(q)));
        s.angle = 0;
        s.scale = 0.5f;
        s.secondScale = 0.8f;
        s.kind = 1;
        map.spawnEffect(EffectKind::Spray, s);
    }
}

}  // namespace vosk

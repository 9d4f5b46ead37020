/*
 * Moves the first player's hero through the samurai duel. samuraiDashTarget and samuraiDashStep
 * are the entry points. Each checks the current state, sets a dash target, a velocity and a
 * facing, and switches state. dashToTarget and dashBackToTarget then advance the hero each tick,
 * and once it has passed the target they set Wait or StandOff. samuraiDuelSlash cuts the stroke's
 * pieces where they were drawn instead of moving the hero along them.
 */
#include <cmath>

#include "game/app/game_random.h"
#include "game/app/world_context.h"
#include "game/hero/hero.h"
#include "game/maps/place_interfaces.h"

// The first player's hero in the samurai duel: the samurai enemy moves it through the two
// manager calls, and in the stand-off its strokes cut where they lie.

namespace vosk {

namespace {

constexpr float kDuelDistance = 480;
constexpr float kDashSpeed = 60;
constexpr float kReturnSpeed = 30;
constexpr float kHomeFromLeft = 50;
// A draw modulo 31, minus 15, gives a whole angle from -15 to 15 degrees.
constexpr int kAngleSpread = 31;
constexpr int kLargestAngle = 15;
constexpr double kDegreesToRadians = 3.14159265358979323846 / 180;
// How many ticks a lifted stroke's first point to be slashed stays.
constexpr float kDuelStrokeAge = 0.5f;

}  // namespace

bool Hero::samuraiDashTarget(const Vec2<float>& point) {
    if (phase_.state == kHeroSamuraiStandOff) {
        // The target always lies kDuelDistance to the left of the point, whichever side the hero
        // is on: for example (1000, 60) gives (520, 60).
        motion_.dashTarget = Vec2<float>(point.x - kDuelDistance, point.y);
        setState(kHeroSamuraiDash);
    } else if (phase_.state == kHeroSamuraiWait) {
        motion_.dashTarget = point;
        // Example: a draw of 30 gives 30 % 31 - 15 = 15 degrees, and a draw of 15 gives 0.
        const double a =
            static_cast<double>(context().random().next() % kAngleSpread - kLargestAngle) *
            kDegreesToRadians;
        const Vec2<float> away(static_cast<float>(kDuelDistance * std::cos(a)),
                               static_cast<float>(kDuelDistance * std::sin(a)));
        // A hero left of the arena's left edge reappears to the left of the point; otherwise it
        // reappears to the right, with the vertical offset mirrored. Its target is the point
        // itself, so it dashes through it.
        motion_.position = map_->currentArenaLeft() > motion_.position.x
                               ? Vec2<float>(point.x - away.x, point.y + away.y)
                               : Vec2<float>(point.x + away.x, point.y - away.y);
        setState(kHeroSamuraiPass);
    } else {
        return false;
    }
    motion_.velocity = heroToward(motion_.dashTarget - motion_.position, kDashSpeed);
    // Facing 0 means moving left; zero horizontal speed counts as facing right.
    motion_.facing = motion_.velocity.x < 0 ? 0 : 1;
    return true;
}

bool Hero::samuraiDashStep() {
    if (phase_.state != kHeroSamuraiWait)
        return false;
    motion_.dashTarget =
        Vec2<float>(map_->currentArenaLeft() + kHomeFromLeft, map_->groundHeight());
    setState(kHeroSamuraiReturn);
    motion_.velocity = heroToward(motion_.dashTarget - motion_.position, kReturnSpeed);
    motion_.facing = motion_.velocity.x < 0 ? 0 : 1;
    return true;
}

void Hero::samuraiDuelSlash(float dt) {
    stroke_.segmentEnd = 0;
    const int first = firstCutPoint();
    if (first < 0)
        return;
    auto point = [this](int i) -> StrokePoint& { return stroke_.points[static_cast<size_t>(i)]; };
    for (int i = 0; i + 1 < stroke_.pointCount; ++i) {
        const StrokePoint& a = point(i);
        const StrokePoint& b = point(i + 1);
        // A piece is skipped if it crosses into another segment, if its start is not marked for
        // cutting, or if it has zero length.
        if (a.segment != b.segment || a.status != 1 || (a.x == b.x && a.y == b.y))
            continue;
        map_->slash(Vec2<float>(a.x, a.y), Vec2<float>(b.x, b.y), identity_.slashId);
    }
    const float ticks = dt * kTicksPerSecond;
    for (int i = 0; i < stroke_.pointCount; ++i)
        point(i).age += ticks;
    // A held stroke is never cleared here. A lifted one goes in the first frame its first cut
    // point's age exceeds half a tick.
    if (!stroke_.active && point(first).age > kDuelStrokeAge)
        clearStroke();
}

void Hero::dashToTarget(float ticks) {
    // The stroke is dropped on every tick of a dash.
    clearStroke();
    move(ticks);
    if (passed(motion_.dashTarget))
        setState(kHeroSamuraiWait);
}

void Hero::dashBackToTarget(float ticks) {
    clearStroke();
    move(ticks);
    if (passed(motion_.dashTarget))
        setState(kHeroSamuraiStandOff);
}

}  // namespace vosk

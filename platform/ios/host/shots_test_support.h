// How the scripted players meet a gunslinger who shoots from out of sight: his bullets are no
// target (the blade passes through them) but tell the side they come from; once shot at, strokes
// start at the hero and run over the bullets' height, and with no enemy in sight the hero dashes
// toward the shots. Points are the level as the view shows it (y up).
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/vec2.h"
#include "game/enemies/actor.h"
#include "game/enemies/actor_types.h"

namespace vosk::test {

// A stroke over the shots: this high above the ground (a hero this high is above a bullet's
// reach), and at least this long.
constexpr float kOverShotsHeight = 60;
constexpr float kOverShotsShortest = 100;

// The side a bullet seen at `x` was fired from when it flies at the hero at `heroX` (-1 left,
// 1 right); 0 for any other actor and for a bullet flying away.
inline int shotSide(const Actor& a, float x, float heroX) {
    if (a.typeCode() != actor_types::kGunslingerBullet || (a.velocity().x > 0) != (x < heroX))
        return 0;
    return a.velocity().x > 0 ? -1 : 1;
}

// A stroke from above the hero to `to` across, running toward `side` (1 right, -1 left) over
// the shots, so the hero leaps before it goes; kept on the screen and long enough to count.
inline std::vector<Vec2<float>> strokeOverShots(float heroX, float ground, float to, float side,
                                                float screenWidth) {
    to = std::clamp(to, 10.0f, screenWidth - 10);
    float from = heroX;
    if ((to - from) * side < kOverShotsShortest)
        from = to - side * kOverShotsShortest;
    return {Vec2<float>(from, ground + kOverShotsHeight),
            Vec2<float>(to, ground + kOverShotsHeight + 5)};
}

// With no enemy in sight, the move toward the shooter on `side`: a stroke from the hero to the
// screen's edge there, which the hero leaps to and slashes along; near that edge a tap (one
// point), which runs the hero on while the view follows it (the view holds still while the
// hero slashes).
inline std::vector<Vec2<float>> dashTowardShots(float heroX, float ground, int side,
                                                float screenWidth) {
    const float edge = side > 0 ? screenWidth - 10 : 10;
    if ((edge - heroX) * static_cast<float>(side) < kOverShotsShortest)
        return {Vec2<float>(edge, ground + kOverShotsHeight)};
    return {Vec2<float>(heroX, ground + kOverShotsHeight),
            Vec2<float>(edge, ground + kOverShotsHeight + 5)};
}

}  // namespace vosk::test

#pragma once

#include "engine/core/vec2.h"

namespace vosk {

class ActorPlace;

// The sparks a crew or parted enemy sheds while the fire power throws it up: count particles
// of the map's second list over the box of the frame's move from before to after, widened by
// 0.15 on both sides and reaching 40 above it, thrown up within 85 degrees of the vertical.
// Nothing for a move too far out for its hundredths to fit an int.
void shedFireTrail(ActorPlace& map, const Vec2<float>& before, const Vec2<float>& after, int count);

}  // namespace vosk

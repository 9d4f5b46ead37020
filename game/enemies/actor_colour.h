#pragma once

#include "engine/core/rgba.h"

namespace vosk {
class ActorManager;
class WorldContext;
}  // namespace vosk

// The colours actors draw themselves in: blends between the map's colours and the
// world's sprite override colour.
namespace vosk::actor_colour {

// A colour channel from 0..255 as a float to a byte: truncated, held within 0..255, and
// not a number gives 0.
uint8_t toByte(float value);

// from + k (to - from), per channel on values over 255, then times 255 into a byte.
Rgba blend(const Rgba& from, const Rgba& to, float k);

// The colour an enemy enters in, d of the way through its entrance (0 to 1): from the pool's
// spawn begin colour to its spawn end colour over the first four fifths, then on to the stage
// colour over lastPart.
Rgba entranceColour(ActorManager& pool, float d, float lastPart);

// Sets the context's sprite override colour and turns the override on.
void setSpriteColour(WorldContext& context, const Rgba& colour);

}  // namespace vosk::actor_colour

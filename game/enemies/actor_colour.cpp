/*
 * Gives actors their colours by blending and clamping. blend interpolates each channel as a
 * fraction of 255 and passes the result through toByte, which clamps it. entranceColour chooses
 * one of two blends by how far the entrance has run. setSpriteColour writes the world's sprite
 * colour and turns the override on.
 */
#include "game/enemies/actor_colour.h"

#include <cmath>

#include "game/app/world_context.h"
#include "game/enemies/actor_manager.h"

namespace vosk::actor_colour {

namespace {

// This is where the two entrance blends meet. For example, with d = 0.9 and lastPart = 0.2, k =
// (0.9 - 0.8) / 0.2 = 0.5, so the result is halfway from the spawn end colour to the stage colour.
constexpr float kEntranceFadeSplit = 0.8f;

}  // namespace

uint8_t toByte(float value) {
    if (std::isnan(value) || value <= 0)
        return 0;
    if (value >= 255)
        return 255;
    return static_cast<uint8_t>(value);
}

namespace {

uint8_t blendChannel(uint8_t from, uint8_t to, float k) {
    const float a = from / 255.0f;
    const float b = to / 255.0f;
    return toByte((a + k * (b - a)) * 255.0f);
}

}  // namespace

Rgba blend(const Rgba& from, const Rgba& to, float k) {
    return Rgba(blendChannel(from.r, to.r, k), blendChannel(from.g, to.g, k),
                blendChannel(from.b, to.b, k), blendChannel(from.a, to.a, k));
}

void setSpriteColour(WorldContext& context, const Rgba& colour) {
    context.spriteColour() = colour;
    context.overrideSpriteColour() = true;
}

Rgba entranceColour(ActorManager& pool, float d, float lastPart) {
    return d < kEntranceFadeSplit
               ? blend(pool.spawnBeginColor(), pool.spawnEndColor(), d / kEntranceFadeSplit)
               : blend(pool.spawnEndColor(), pool.stageColor(),
                       (d - kEntranceFadeSplit) / lastPart);
}

}  // namespace vosk::actor_colour

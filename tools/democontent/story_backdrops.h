#pragma once

#include <cstdint>

#include "tools/democontent/demo_content.h"

namespace vosk::tools::democontent {

// The painted scenes behind the story's cutscenes, one for each story folder, 480 x 320 points
// (y down, the figures' feet on the ground line 268 from the top): the burned bamboo forest at
// dusk, the raided village at night, the port at dawn with the raiders' ship, the ship's deck
// on a grey sea, the hold below deck by lamp light, the stairway to the temple in mist, the
// cherry grove by moonlight and, for the ending, the forest at sunrise as the raiders' sails
// leave.
constexpr float kBackdropWidth = 480, kBackdropHeight = 320;
constexpr float kBackdropGround = 268;
Picture drawStoryBackdrop(uint16_t folder);
// Soft shapes that drift over a backdrop: a cloud (or, below deck, a lamp's haze) 200 x 60 and
// a band of mist 480 x 50, in the folder's light.
Picture drawStoryCloud(uint16_t folder);
Picture drawStoryMist(uint16_t folder);

}  // namespace vosk::tools::democontent

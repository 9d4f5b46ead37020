#pragma once

#include "engine/core/polygon.h"
#include "engine/core/vec2.h"
#include "engine/scene/image.h"
#include "game/enemies/layered_cut_record.h"

namespace vosk {

// A crew enemy's cut, or a crew cut piece's second cut: the cut's record with the back and the
// front layer.
struct CrewCutRecord : LayeredCutRecord {
    // Origins of the layers' pictures relative to origin, the layer's mirroring included.
    Vec2<float> frontOffset;
    Vec2<float> backOffset;
    // This side's piece of each layer's picture outline, relative to origin + the layer's
    // offset; the whole outline when the layer has no piece on this side (see hasFront).
    Polygon frontPoints;
    Polygon backPoints;
    // The frames the layers showed at the cut; they share their textures.
    Image frontImage;
    Image backImage;
    bool hasFront = false;
    bool hasBack = false;
};

}  // namespace vosk

#pragma once

#include "engine/core/polygon.h"
#include "engine/core/vec2.h"
#include "engine/scene/image.h"
#include "game/enemies/layered_cut_record.h"

namespace vosk {

// A parted enemy's cut, or a cut piece's second cut: the cut's record with the three layers C,
// A and B.
struct PartedCutRecord : LayeredCutRecord {
    // Origins of the layers' pictures relative to origin, the layer's mirroring included.
    Vec2<float> layerOffsetC;
    Vec2<float> layerOffsetA;
    Vec2<float> layerOffsetB;
    // This side's piece of each layer's picture outline, relative to origin + the layer's
    // offset; the other side's piece when the layer has none on this side (see hasLayerC).
    Polygon layerPointsC;
    Polygon layerPointsA;
    Polygon layerPointsB;
    // The frames the layers showed at the cut; they share their textures.
    Image imageC;
    Image imageA;
    Image imageB;
    bool hasLayerC = false;
    bool hasLayerA = false;
    bool hasLayerB = false;
};

}  // namespace vosk

#pragma once

#include "engine/core/polygon.h"
#include "engine/core/vec2.h"
#include "engine/scene/image.h"

namespace vosk {

// What a parted enemy's cut, or a cut piece's second cut, hands the pool for each piece it
// makes. The piece's frame has its origin at origin and is unmirrored.
struct PartedCutRecord {
    // World position of the layers' origin while unturned; the piece's position.
    Vec2<float> origin;
    // Origins of the layers' pictures relative to origin, the layer's mirroring included.
    Vec2<float> layerOffsetC;
    Vec2<float> layerOffsetA;
    Vec2<float> layerOffsetB;
    Vec2<float> velocity;
    // Degrees.
    float rotation = 0;
    // The whole weight; the piece takes the share of its area of totalArea.
    float weight = 0;
    float totalArea = 0;
    int facing = 0;
    // This side's piece of the cut outline, in the piece's frame.
    Polygon bodyPoints;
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
    // The cuts behind the piece: 0 for an enemy.
    int generation = 0;
    // The slash in world coordinates.
    Vec2<float> slashStart;
    Vec2<float> slashEnd;
    // Where the slash entered and left the hit outline, relative to origin.
    Vec2<float> chordStart;
    Vec2<float> chordEnd;
    // The side left of slashStart -> slashEnd.
    bool firstSide = false;
    // The piece's type code: the enemy's plus 1.
    int type = 0;
};

}  // namespace vosk

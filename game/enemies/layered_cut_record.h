#pragma once

#include "engine/core/polygon.h"
#include "engine/core/vec2.h"

namespace vosk {

// What every layered enemy's cut, or a cut piece's second cut, hands the pool for each piece
// it makes, whatever the family's layers. The piece's frame has its origin at origin and is
// unmirrored; each family's record adds its layers' offsets, outlines and pictures.
struct LayeredCutRecord {
    // World position of the layers' origin while unturned; the piece's position.
    Vec2<float> origin;
    Vec2<float> velocity;
    // Degrees.
    float rotation = 0;
    // The whole weight; the piece takes the share of its area of totalArea.
    float weight = 0;
    float totalArea = 0;
    int facing = 0;
    // This side's piece of the cut outline, in the piece's frame.
    Polygon bodyPoints;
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

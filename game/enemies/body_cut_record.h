#pragma once

#include "engine/core/polygon.h"
#include "engine/core/vec2.h"
#include "engine/scene/image.h"

namespace vosk {

// What a single-body enemy's cut, or a cut body's second cut, hands the pool for each piece it
// makes. The piece's frame has its origin at position and is unmirrored.
struct BodyCutRecord {
    // The enemy's reference point (its position plus its body offset); the piece's position.
    Vec2<float> position;
    // The picture's origin relative to position, the mirroring included.
    Vec2<float> paintPosition;
    Vec2<float> velocity;
    // Degrees.
    float rotation = 0;
    // The whole weight; the piece takes the share of its area of area.
    float weight = 0;
    float area = 0;
    int facing = 0;
    // This side's piece of the cut outline, in the piece's frame.
    Polygon cutPiece;
    // This side's piece of the picture outline relative to the picture's origin; the other
    // side's piece when this one has none (see hasPicturePiece).
    Polygon picturePiece;
    // The frame the picture showed at the cut; it shares its texture.
    Image image;
    bool hasPicturePiece = false;
    // The cuts behind the piece: 0 for an enemy.
    int generation = 0;
    // The slash in world coordinates.
    Vec2<float> slashStart;
    Vec2<float> slashEnd;
    // Where the slash entered and left the outline, relative to position.
    Vec2<float> cutEntry;
    Vec2<float> cutExit;
    // The enemy's cut: this piece reaches at least as high as the other (the first one on a
    // tie). A piece's second cut: the side left of the slash. Also the side it is thrown to.
    bool isCutUp = false;
    // The piece's type code: the enemy's plus 1.
    int type = 0;
};

}  // namespace vosk

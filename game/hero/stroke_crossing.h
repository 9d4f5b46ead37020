#pragma once

#include <vector>

#include "engine/core/vec2.h"

namespace vosk {

struct HeroSegment;

// Whether the stroke piece p-q crosses the segment a-b: a proper crossing, or one end of either
// lying exactly on the other's line within its bounding box (bounds included), so a touch at a
// corner or an overlap along the line counts.
bool piecesCross(const Vec2<float>& p, const Vec2<float>& q, const Vec2<float>& a,
                 const Vec2<float>& b);

// Marks every segment of list that the piece p-q crosses as hit (hit segments stay hit); true
// when the piece crossed any of them.
bool markCrossedSegments(const Vec2<float>& p, const Vec2<float>& q,
                         std::vector<HeroSegment>& list);

}  // namespace vosk

/*
 * Decides whether a stroke piece crosses a segment from the signs of three-point orientations, and
 * marks each segment of a list that a piece crosses.
 */
#include "game/hero/stroke_crossing.h"

#include <algorithm>

#include "game/hero/hero.h"

namespace vosk {

namespace {

// The z of (v - u) x (w - u): which side of the line u-v the point w lies on, 0 on it.
float orient(const Vec2<float>& u, const Vec2<float>& v, const Vec2<float>& w) {
    return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
}

bool inBox(const Vec2<float>& w, const Vec2<float>& u, const Vec2<float>& v) {
    return w.x >= std::min(u.x, v.x) && w.x <= std::max(u.x, v.x) && w.y >= std::min(u.y, v.y) &&
           w.y <= std::max(u.y, v.y);
}

}  // namespace

bool piecesCross(const Vec2<float>& p, const Vec2<float>& q, const Vec2<float>& a,
                 const Vec2<float>& b) {
    const float abp = orient(a, b, p), abq = orient(a, b, q);
    const float pqa = orient(p, q, a), pqb = orient(p, q, b);
    // Opposite signs on both lines mean the interiors cross: p (0,-1), q (0,1) against a (-1,0), b
    // (1,0) gives abp -2, abq 2, pqa 2, pqb -2.
    if (abp * abq < 0 && pqa * pqb < 0)
        return true;
    return (abp == 0 && inBox(p, a, b)) || (abq == 0 && inBox(q, a, b)) ||
           (pqa == 0 && inBox(a, p, q)) || (pqb == 0 && inBox(b, p, q));
}

bool markCrossedSegments(const Vec2<float>& p, const Vec2<float>& q,
                         std::vector<HeroSegment>& list) {
    bool crossed = false;
    // The loop never stops early, so one piece can mark several segments in one call.
    for (HeroSegment& s : list)
        if (piecesCross(p, q, s.from, s.to)) {
            s.hit = 1;
            crossed = true;
        }
    return crossed;
}

}  // namespace vosk

#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/rect.h"
#include "engine/core/vec2.h"

namespace vosk {

// An outline: corner points, closed implicitly (the last point connects back to the first).
//
// A constructed polygon is either empty or has at least three points, no three consecutive
// collinear points, and a clockwise winding in y-up coordinates (negative shoelace sum), so
// that signedArea() is never negative. The transforms keep that winding.
class Polygon {
  public:
    using Point = Vec2<float>;
    // (pieces on the positive side of the slash, pieces on the negative side).
    using CutResult = std::pair<std::vector<Polygon>, std::vector<Polygon>>;

    // The empty polygon.
    Polygon() = default;
    // Drops collinear points and normalises the winding. Fewer than three usable points give
    // the empty polygon and an ERROR log line.
    explicit Polygon(const std::vector<Point>& points);

    const std::vector<Point>& points() const { return points_; }
    bool empty() const { return points_.empty(); }

    // Positive for a polygon with area. 0 for the empty polygon.
    float signedArea() const;
    // The empty rectangle at the origin for the empty polygon.
    Rect<float> boundingRect() const;
    // Area centroid; the mean of the points when the area is zero, (0, 0) when empty.
    Point centroid() const;

    // In-place transforms; each returns the polygon so calls chain.
    Polygon& translate(float dx, float dy);
    // About the origin, in the scene nodes' sense: (1, 0) turns to (0, -1) by 90 degrees.
    Polygon& rotate(float degrees);
    Polygon& mirrorX();
    Polygon& scale(float sx, float sy);

    // The span of parameters t of a + t * (b - a) over which the line meets the outline.
    // False (with tMin = +inf, tMax = -inf) when the line does not meet it.
    bool lineIntersection(Point a, Point b, float& tMin, float& tMax) const;

    // (normal, offset) that moves the outline out of the half-plane behind the line a -> b;
    // both zero when no point reaches the line (or the line has no direction).
    std::pair<Point, Point> penetration(Point a, Point b) const;

    // Triangle list over the points, 3 * (n - 2) indices for a simple outline. Outlines that
    // run out of ears (self-touching, degenerate) get the triangles found up to there.
    std::vector<std::uint16_t> drawIndices() const;

    // Cuts the outline along the infinite line through a and b. The input is not modified.
    CutResult cut(Point a, Point b) const;

    // Erases points that lie on the line through their neighbours, wrap-around included.
    static void removeCollinear(std::vector<Point>& points);

    // What the cut makes of each piece it traces, before the piece becomes a polygon: merges
    // neighbouring points in one unit cell where that changes the area by less than 0.05, drops
    // the piece (false) when fewer than three points remain or it covers less than one square
    // unit, erases collinear points and turns the winding clockwise. Open for its own tests.
    static bool closePiece(std::vector<Point>& points);

  private:
    // Points that are known to hold no collinear triple and to wind clockwise.
    struct Normalised {};
    Polygon(std::vector<Point>&& points, Normalised) : points_(std::move(points)) {}

    struct CutNode;
    struct CutRing;
    using CrossingStep = CutNode* (*)(CutNode* node, const CutNode* head);

    static CutNode* nextCrossing(CutNode* node, const CutNode* head);
    static CutNode* prevCrossing(CutNode* node, const CutNode* head);

    // Fills the ring with corner and crossing nodes, links the crossings in outline order and
    // returns the end of the used part of the ring.
    CutNode* buildCutNodes(Point a, Point b, const float* sides, CutRing& ring) const;
    // The cut of a line that crosses exactly two edges and meets no corner, made without the
    // ring, as the traces would make it; false (nothing added) for any other line.
    bool cutAcrossTwoEdges(Point a, Point b, const float* sides, CutResult& out) const;
    // A closed piece appended to the side it lies on; the polygon takes over the piece's list.
    static void keepPiece(std::vector<Point> piece, bool negative, CutResult& out);
    static void sortCrossings(CutRing& ring, bool byX);
    // One trace; the forward and backward steps walk the crossing list in its two directions.
    template <CrossingStep forward, CrossingStep backward>
    static void tracePieces(const CutRing& ring, CutNode* start, CutNode* stop, Point a, Point b,
                            bool reversed, CutResult& out, std::vector<Point>& scratch);

    std::vector<Point> points_;
};

}  // namespace vosk

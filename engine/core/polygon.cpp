#include "engine/core/polygon.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/fast_inv_sqrt.h"
#include "engine/core/log_message.h"

namespace vosk {

namespace {

using Point = Polygon::Point;

constexpr float kDegreesToRadians = 0.017453292f;
// Parameter taken for a crossing whose edge runs parallel to the line.
constexpr float kParallelT = -1000.0f;
// How close to the line, relative to the size of the coordinates, a corner counts as on it.
constexpr float kOnLineTolerance = 8.0f * FLT_EPSILON;
// From this many corners on, the two-edge cut finds its crossings in a loop the compiler widens
// and copies its pieces without searching each one's farthest corner; below, plain walks cost
// less.
constexpr std::size_t kWidenedScan = 16;
// Traced pieces smaller than this (in square units) are dropped.
constexpr float kMinPieceArea = 1.0f;
// Two neighbouring points of a traced piece in one unit cell merge only when that changes the
// piece's area by less than this (in square units): near-duplicates go, while the corners of a
// thin strip, which stand in one cell with their neighbour across it, stay.
constexpr double kMaxMergeArea = 0.05;

bool collinear(const Point& p, const Point& q, const Point& r) {
    return std::fabs(cross(q - p, r - p)) < FLT_EPSILON;
}

float shoelace(const std::vector<Point>& pts) {
    float s = 0.0f;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        s += cross(pts[i], pts[i + 1]);
    }
    s += cross(pts.back(), pts.front());
    return s;
}

// |v| as v * 1/sqrt(v) with the bit-trick estimate and two Newton steps.
float fastLength(float lengthSquared) {
    const float y = fastInvSqrt(lengthSquared);
    return lengthSquared * y;
}

// Whether a piece lies on the negative side of the line a -> b, judged by its point farthest
// from the line. Points on or next to the line (crossings, corners the line grazes) carry
// rounding errors of either sign; the farthest point's side holds at every scale. Its sign is
// worked out in double so that the products of large coordinates keep it.
bool behind(Point p, Point a, Point b) {
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    return dx * (static_cast<double>(p.y) - a.y) - dy * (static_cast<double>(p.x) - a.x) < 0.0;
}

bool onNegativeSide(const std::vector<Point>& pts, Point a, Point b) {
    const Point d = b - a;
    const Point* farthest = nullptr;
    float reach = -1.0f;
    for (const Point& p : pts) {
        const float distance = std::fabs(cross(d, p - a));
        if (distance > reach) {
            reach = distance;
            farthest = &p;
        }
    }
    return farthest && behind(*farthest, a, b);
}

bool sameCell(const Point& p, const Point& q) {
    // Points a unit or more apart on an axis never share a cell: the common case, decided
    // without rounding. Compared as floats so that huge or NaN coordinates never reach an
    // integer conversion.
    if (!(std::fabs(p.x - q.x) < 1.0f && std::fabs(p.y - q.y) < 1.0f)) {
        return false;
    }
    return std::trunc(p.x) == std::trunc(q.x) && std::trunc(p.y) == std::trunc(q.y);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction and plain geometry

Polygon::Polygon(const std::vector<Point>& points) : points_(points) {
    removeCollinear(points_);
    if (points_.size() < 3) {
        points_.clear();
        LogMessage(LOG_ERROR) << "Invalid points specification in Polygon construcor";
        return;
    }
    if (shoelace(points_) >= 0.0f) {
        std::reverse(points_.begin(), points_.end());
    }
}

void Polygon::removeCollinear(std::vector<Point>& pts) {
    if (pts.size() < 3) {
        return;
    }
    std::size_t i = 2;
    while (i < pts.size()) {
        if (collinear(pts[i], pts[i - 1], pts[i - 2])) {
            pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i - 1));
            // Re-test the triple that now ends at the point moved into position i - 1.
            if (i > 2) {
                --i;
            }
        } else {
            ++i;
        }
    }
    if (pts.size() >= 3 && collinear(pts.front(), pts.back(), pts[pts.size() - 2])) {
        pts.pop_back();
    }
    if (pts.size() >= 3 && collinear(pts[1], pts.front(), pts.back())) {
        pts.erase(pts.begin());
    }
}

float Polygon::signedArea() const {
    if (points_.empty()) {
        return 0.0f;
    }
    return -0.5f * shoelace(points_);
}

Rect<float> Polygon::boundingRect() const {
    if (points_.empty()) {
        return Rect<float>();
    }
    float minX = points_[0].x, maxX = points_[0].x;
    float minY = points_[0].y, maxY = points_[0].y;
    for (const Point& p : points_) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect<float>(minX, minY, maxX - minX, maxY - minY);
}

Point Polygon::centroid() const {
    const std::size_t n = points_.size();
    if (n == 0) {
        return Point();
    }
    float s = 0.0f, cx = 0.0f, cy = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const Point& p = points_[i];
        const Point& q = points_[i + 1 == n ? 0 : i + 1];
        const float c = cross(p, q);
        s += c;
        cx += (p.x + q.x) * c;
        cy += (p.y + q.y) * c;
    }
    if (s == 0.0f) {
        Point sum;
        for (const Point& p : points_) {
            sum += p;
        }
        return sum * (1.0f / static_cast<float>(n));
    }
    return Point(cx / (3.0f * s), cy / (3.0f * s));
}

Polygon& Polygon::translate(float dx, float dy) {
    for (Point& p : points_) {
        p.x += dx;
        p.y += dy;
    }
    return *this;
}

Polygon& Polygon::rotate(float degrees) {
    const float theta = degrees * kDegreesToRadians;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    for (Point& p : points_) {
        const float x = p.x;
        const float y = p.y;
        p.x = x * c + y * s;
        p.y = y * c - x * s;
    }
    return *this;
}

Polygon& Polygon::mirrorX() {
    for (Point& p : points_) {
        p.x = -p.x;
    }
    std::reverse(points_.begin(), points_.end());
    return *this;
}

Polygon& Polygon::scale(float sx, float sy) {
    for (Point& p : points_) {
        p.x *= sx;
        p.y *= sy;
    }
    if ((sx < 0.0f) != (sy < 0.0f)) {
        std::reverse(points_.begin(), points_.end());
    }
    return *this;
}

bool Polygon::lineIntersection(Point a, Point b, float& tMin, float& tMax) const {
    tMin = std::numeric_limits<float>::infinity();
    tMax = -std::numeric_limits<float>::infinity();
    const std::size_t n = points_.size();
    if (n == 0) {
        return false;
    }
    const Point d = b - a;
    const float dd = dot(d, d);
    auto add = [&](float t) {
        if (t < tMin)
            tMin = t;
        if (t > tMax)
            tMax = t;
    };
    std::size_t prev = n - 1;
    for (std::size_t i = 0; i < n; prev = i, ++i) {
        const Point& p = points_[prev];
        const Point& q = points_[i];
        const float sp = cross(d, p - a);
        if (sp == 0.0f) {
            add(dot(d, p - a) / dd);
            continue;
        }
        const float sq = cross(d, q - a);
        if (sq == 0.0f) {
            continue;  // q is taken as the first point of the next edge
        }
        if ((sp < 0.0f) != (sq < 0.0f)) {
            const Point e = q - p;
            const float denom = d.y * e.x - d.x * e.y;
            add(denom == 0.0f ? kParallelT : (e.y * (a.x - p.x) - e.x * (a.y - p.y)) / denom);
        }
    }
    return tMin != std::numeric_limits<float>::infinity();
}

std::pair<Point, Point> Polygon::penetration(Point a, Point b) const {
    const std::pair<Point, Point> none(Point(0.0f, 0.0f), Point(0.0f, 0.0f));
    if (points_.empty()) {
        return none;
    }
    const Point d = b - a;
    float deepest = -std::numeric_limits<float>::infinity();
    for (const Point& p : points_) {
        deepest = std::max(deepest, d.y * (p.x - a.x) - d.x * (p.y - a.y));
    }
    const float lengthSquared = dot(d, d);
    // A line without direction has no normal to push along.
    if (!(deepest >= 0.0f) || lengthSquared == 0.0f) {
        return none;
    }
    const float length = fastLength(lengthSquared);
    const Point normal(-d.y / length, d.x / length);
    return {normal, normal * deepest};
}

std::vector<std::uint16_t> Polygon::drawIndices() const {
    const std::size_t n = points_.size();
    if (n < 3) {
        return {};
    }
    std::vector<std::uint16_t> out(3 * (n - 2));
    std::size_t written = 0;
    std::vector<std::uint16_t> list(n);
    for (std::size_t i = 0; i < n; ++i) {
        list[i] = static_cast<std::uint16_t>(i);
    }
    std::size_t count = n;
    auto at = [this](std::uint16_t index) -> const Point& { return points_[index]; };

    while (count > 2) {
        std::size_t kept = 1;  // list[0 .. kept) is compacted, the first entry always stays
        std::uint16_t prev = list[0];
        std::uint16_t cur = list[1];
        bool clipped = false;
        for (std::size_t j = 2; j < count; ++j) {
            const std::uint16_t nxt = list[j];
            const Point& p = at(prev);
            const Point& c = at(cur);
            const Point& x = at(nxt);
            bool ear = cross(c - p, x - p) < 0.0f;
            if (ear) {
                // Every other live entry: the compacted ones before prev, and the unvisited
                // ones after nxt.
                auto inside = [&](std::uint16_t k) {
                    const Point& q = at(k);
                    return cross(p - c, q - c) >= 0.0f && cross(c - x, q - x) >= 0.0f &&
                           cross(x - p, q - p) >= 0.0f;
                };
                for (std::size_t k = 0; ear && k + 1 < kept; ++k) {
                    ear = !inside(list[k]);
                }
                for (std::size_t k = j + 1; ear && k < count; ++k) {
                    ear = !inside(list[k]);
                }
            }
            if (ear) {
                out[written++] = prev;
                out[written++] = cur;
                out[written++] = nxt;
                clipped = true;
                cur = nxt;
            } else {
                list[kept++] = cur;
                prev = cur;
                cur = nxt;
            }
        }
        list[kept++] = cur;
        count = kept;
        if (!clipped) {
            break;  // no ear left: a self-touching or degenerate outline
        }
    }
    out.resize(written);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Slash cut

namespace {

constexpr std::uint32_t kUsed = 1u;

// Twice the area of the triangle p, q, r, in double precision.
double twiceTriangle(const Point& p, const Point& q, const Point& r) {
    return std::fabs((static_cast<double>(q.x) - p.x) * (static_cast<double>(r.y) - p.y) -
                     (static_cast<double>(q.y) - p.y) * (static_cast<double>(r.x) - p.x));
}

}  // namespace

// Of two neighbours in one cell, the one whose removal changes the area less goes (the later one
// on a tie).
bool Polygon::closePiece(std::vector<Point>& pts) {
    std::size_t n = pts.size();
    if (n < 3) {
        return false;
    }
    // One pass for the common case, a piece with no two neighbours in one cell: its area (about
    // the first point, so that far-out coordinates keep their precision), and whether it holds
    // neighbours in one cell or collinear triples at all.
    float twiceArea = 0.0f;
    bool shared = false;
    bool straight = false;
    {
        const Point* q = pts.data();
        // Neighbours less than a unit apart on both axes are checked for a shared cell
        // afterwards. The tests of each point stand apart from the others', so they run in a
        // loop of their own that the compiler can widen; the area's sum keeps its order.
        auto near = [](const Point& p, const Point& prev) {
            return static_cast<unsigned>(std::fabs(p.x - prev.x) < 1.0f) &
                   static_cast<unsigned>(std::fabs(p.y - prev.y) < 1.0f);
        };
        unsigned close = near(q[0], q[n - 1]) | near(q[1], q[0]);
        unsigned bent = static_cast<unsigned>(collinear(q[0], q[n - 1], q[n - 2])) |
                        static_cast<unsigned>(collinear(q[1], q[0], q[n - 1]));
        for (std::size_t i = 2; i < n; ++i) {
            close |= near(q[i], q[i - 1]);
            bent |= static_cast<unsigned>(collinear(q[i], q[i - 1], q[i - 2]));
        }
        straight = bent != 0;
        const Point origin = q[0];
        twiceArea += cross(q[n - 1] - origin, q[0] - origin);
        for (std::size_t i = 1; i < n; ++i) {
            twiceArea += cross(q[i - 1] - origin, q[i] - origin);
        }
        for (std::size_t i = 0; close && !shared && i < n; ++i) {
            shared = sameCell(pts[i], pts[i + 1 == n ? 0 : i + 1]);
        }
    }
    if (shared) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const Point& q = pts[i];
            const Point& after = pts[i + 1 == n ? 0 : i + 1];
            bool merged = false;
            while (kept > 0 && sameCell(q, pts[kept - 1])) {
                const Point& p = pts[kept - 1];
                const Point& before = kept > 1 ? pts[kept - 2] : pts[n - 1];
                const double dropP = twiceTriangle(before, p, q);
                const double dropQ = twiceTriangle(p, q, after);
                if (std::min(dropP, dropQ) >= 2.0 * kMaxMergeArea) {
                    break;  // both stay
                }
                if (dropP < dropQ) {
                    --kept;  // p goes, q takes its place (and may meet the point before it)
                } else {
                    merged = true;  // q goes
                    break;
                }
            }
            if (!merged) {
                pts[kept++] = q;
            }
        }
        while (kept > 1 && sameCell(pts[kept - 1], pts[0])) {
            const Point& before = pts[kept - 2];
            const Point& after = pts[1 % kept];
            const double dropFirst = twiceTriangle(pts[kept - 1], pts[0], after);
            const double dropLast = twiceTriangle(before, pts[kept - 1], pts[0]);
            if (kept > 2 && std::min(dropFirst, dropLast) >= 2.0 * kMaxMergeArea) {
                break;  // both stay
            }
            if (kept > 2 && dropFirst < dropLast) {
                pts[0] = pts[kept - 1];  // the first goes, the last takes its place
            }
            --kept;
        }
        pts.resize(kept);
        n = kept;
        if (n < 3) {
            return false;
        }
        const Point origin = pts[0];
        twiceArea = 0.0f;
        for (std::size_t i = 2; i < n; ++i) {
            twiceArea += cross(pts[i - 1] - origin, pts[i] - origin);
        }
        straight = true;
    }
    if (!(std::fabs(twiceArea) >= 2.0f * kMinPieceArea)) {
        return false;
    }
    // What constructing a polygon does, done here on the reused list: the construction then
    // only copies the points.
    if (straight) {
        removeCollinear(pts);
    }
    if (twiceArea > 0.0f) {
        std::reverse(pts.begin(), pts.end());
    }
    return true;
}

// A corner, or a point where an edge crosses the slash line. Crossings are linked into the
// crossing list; plain corners keep both links null.
struct Polygon::CutNode {
    CutNode* next = nullptr;
    CutNode* prev = nullptr;
    Point point;
    std::uint32_t flags = 0;
    float side = 0.0f;  // of the line a -> b, as the ring was built (0 for a crossing)

    bool crossing() const { return next != nullptr; }
    void reset(Point at, float sideOfLine) {
        next = nullptr;
        prev = nullptr;
        point = at;
        flags = 0;
        side = sideOfLine;
    }
};

struct Polygon::CutRing {
    explicit CutRing(std::vector<CutNode>& n) : nodes(n) {}

    std::vector<CutNode>& nodes;
    std::size_t crossings = 0;
    CutNode* begin = nullptr;
    CutNode* end = nullptr;  // one past the last used node
    CutNode head;            // sentinel of the circular crossing list

    CutNode* successor(CutNode* node) const {
        CutNode* s = node + 1;
        return s == end ? begin : s;
    }
    void append(CutNode* node) {
        ++crossings;
        node->prev = head.prev;
        node->next = &head;
        head.prev->next = node;
        head.prev = node;
    }
    bool emptyList() const { return head.next == &head; }
};

Polygon::CutNode* Polygon::nextCrossing(CutNode* node, const CutNode* head) {
    return node->next == head ? nullptr : node->next;
}

Polygon::CutNode* Polygon::prevCrossing(CutNode* node, const CutNode* head) {
    return node->prev == head ? nullptr : node->prev;
}

namespace {

// The side of each corner of the line a -> b, 0 for a corner on it, into sides. A corner within
// rounding distance of the line counts as on it: float coordinates carry about one part in 2^24
// of their size, so such a corner could fall on either side, and its two edges' crossings, a
// rounding error apart, could sort in either order along the line and send the trace astray.
void sidesOfLine(const std::vector<Point>& pts, Point a, Point b, float* sides) {
    const Point d = b - a;
    const float reach = kOnLineTolerance * (std::fabs(d.x) + std::fabs(d.y));
    const float aMagnitude = std::max(std::fabs(a.x), std::fabs(a.y));
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point& p = pts[i];
        const float side = cross(d, p - a);
        const float magnitude = std::max(aMagnitude, std::max(std::fabs(p.x), std::fabs(p.y)));
        sides[i] = std::fabs(side) <= reach * magnitude ? 0.0f : side;
    }
}

// Where the edge from q (on side sideQ) to p crosses the line a -> b with direction d.
Point crossingPoint(Point q, Point p, float sideQ, Point d) {
    const Point e = p - q;
    const float denom = cross(d, e);
    const float t = denom == 0.0f ? kParallelT : -sideQ / denom;
    return q + e * t;
}

}  // namespace

Polygon::CutNode* Polygon::buildCutNodes(Point a, Point b, const float* sides,
                                         CutRing& ring) const {
    const std::size_t n = points_.size();
    const Point d = b - a;
    CutNode* out = ring.nodes.data();
    ring.begin = out;
    ring.head.next = ring.head.prev = &ring.head;
    ring.crossings = 0;
    if (n == 0) {
        ring.end = out;
        return out;
    }
    float sideQ = sides[n - 1];
    for (std::size_t i = 0; i < n; ++i) {
        const Point& p = points_[i];
        const Point& q = points_[i == 0 ? n - 1 : i - 1];
        const float sideP = sides[i];
        if (sideP == 0.0f) {
            out->reset(p, 0.0f);
            ring.append(out++);
        } else if (sideQ == 0.0f || (sideQ < 0.0f) == (sideP < 0.0f)) {
            (out++)->reset(p, sideP);
        } else {
            out->reset(crossingPoint(q, p, sideQ, d), 0.0f);
            ring.append(out++);
            (out++)->reset(p, sideP);
        }
        sideQ = sideP;
    }
    ring.end = out;
    return out;
}

// Stable merge sort of the crossing list along one axis; relinks the nodes without moving them.
void Polygon::sortCrossings(CutRing& ring, bool byX) {
    if (ring.emptyList()) {
        return;
    }
    auto key = [byX](const CutNode* node) { return byX ? node->point.x : node->point.y; };

    // A slash through an enemy meets a handful of edges: insertion into the sorted front of the
    // list, stable since a node only passes nodes with a strictly larger key.
    if (ring.crossings <= 16) {
        CutNode* head = &ring.head;
        CutNode* node = head->next->next;
        while (node != head) {
            CutNode* next = node->next;
            CutNode* place = node->prev;
            if (key(node) < key(place)) {
                node->prev->next = node->next;
                node->next->prev = node->prev;
                while (place->prev != head && key(node) < key(place->prev)) {
                    place = place->prev;
                }
                node->prev = place->prev;
                node->next = place;
                place->prev->next = node;
                place->prev = node;
            }
            node = next;
        }
        return;
    }

    // Merges two null-terminated chains; on equal keys the left (earlier) chain goes first.
    auto merge = [&key](CutNode* left, CutNode* right) {
        CutNode start;
        CutNode* tail = &start;
        while (left && right) {
            if (key(right) < key(left)) {
                tail->next = right;
                right = right->next;
            } else {
                tail->next = left;
                left = left->next;
            }
            tail = tail->next;
        }
        tail->next = left ? left : right;
        return start.next;
    };

    // Bin k holds a sorted run of 2^k nodes; higher bins hold earlier nodes.
    CutNode* bins[64] = {};
    ring.head.prev->next = nullptr;
    CutNode* node = ring.head.next;
    while (node) {
        CutNode* carry = node;
        node = node->next;
        carry->next = nullptr;
        std::size_t k = 0;
        for (; k < 63 && bins[k]; ++k) {
            carry = merge(bins[k], carry);
            bins[k] = nullptr;
        }
        bins[k] = k == 63 && bins[k] ? merge(bins[k], carry) : carry;
    }
    CutNode* sorted = nullptr;
    for (CutNode* bin : bins) {
        if (bin) {
            sorted = merge(bin, sorted);
        }
    }

    CutNode* prev = &ring.head;
    for (CutNode* n = sorted; n; n = n->next) {
        n->prev = prev;
        prev->next = n;
        prev = n;
    }
    prev->next = &ring.head;
    ring.head.prev = prev;
}

template <Polygon::CrossingStep forward, Polygon::CrossingStep backward>
void Polygon::tracePieces(const CutRing& ring, CutNode* start, CutNode* stop, Point a, Point b,
                          bool reversed, CutResult& out, std::vector<Point>& scratch) {
    // The side of a corner along the trace line: the side the ring was built with, only the
    // sign turned for a trace line that runs b -> a. Measured afresh from the trace line's
    // start, a corner within rounding distance of the line could change sides between the
    // two, and the trace would lose its way.
    auto tside = [reversed](const CutNode* node) { return reversed ? -node->side : node->side; };
    const CutNode* head = &ring.head;
    // A piece of a simple outline visits each node at most once or twice; the budget only stops
    // a piece of a broken (or nearly degenerate) outline from walking forever. Each piece has
    // its own, so a piece that runs away is dropped alone.
    const std::size_t ringSize = static_cast<std::size_t>(ring.end - ring.begin);
    const std::size_t pieceBudget = 4 * ringSize + 16;

    for (CutNode* c = start; c && c != stop; c = forward(c, head)) {
        CutNode* pos = ring.successor(c);
        if ((c->flags & kUsed) || pos->crossing() || tside(pos) >= 0.0f) {
            continue;
        }
        c->flags |= kUsed;
        scratch.clear();
        scratch.push_back(c->point);
        std::size_t budget = pieceBudget;
        // The piece's corner farthest from the line (crossings lie on it).
        const CutNode* farthest = nullptr;
        float reach = -1.0f;
        bool closed = false;
        bool lost = false;
        while (!closed && !lost) {
            // Along the outline up to the next crossing.
            while (!pos->crossing()) {
                if (budget == 0)
                    break;
                --budget;
                scratch.push_back(pos->point);
                if (std::fabs(pos->side) > reach) {
                    reach = std::fabs(pos->side);
                    farthest = pos;
                }
                pos = ring.successor(pos);
            }
            if (budget == 0) {
                lost = true;  // ran away
                break;
            }
            CutNode* p = pos;
            for (;;) {
                if (p == c) {
                    closed = true;
                    break;
                }
                if (budget == 0) {
                    lost = true;  // ran away
                    break;
                }
                --budget;
                const Point prev = scratch.back();
                CutNode* q = ring.successor(p);
                scratch.push_back(p->point);
                if (cross(p->point - prev, q->point - prev) < 0.0f &&
                    (q->crossing() || tside(q) < 0.0f)) {
                    // The outline goes on along this side.
                    p->flags |= kUsed;
                    pos = q;
                    break;
                }
                // Jump along the line to the neighbouring crossing.
                p = backward(p, head);
                if (!p) {
                    lost = true;  // left the crossing list: only a broken outline gets here
                    break;
                }
            }
        }
        // Each piece goes to the side its farthest point lies on. The pieces of one trace
        // lie on one side of a simple outline, so each side keeps them in the order found.
        if (closed && closePiece(scratch)) {
            const bool negative =
                farthest ? behind(farthest->point, a, b) : onNegativeSide(scratch, a, b);
            keepPiece(scratch, negative, out);
        }
    }
}

void Polygon::keepPiece(std::vector<Point> piece, bool negative, CutResult& out) {
    std::vector<Polygon>& side = negative ? out.second : out.first;
    if (piece.size() >= 3) {
        side.push_back(Polygon(std::move(piece), Normalised()));
    } else {
        side.emplace_back(piece);  // logs the failed construction, arrives empty
    }
}

bool Polygon::cutAcrossTwoEdges(Point a, Point b, const float* sides, CutResult& out) const {
    const std::size_t n = points_.size();
    // The corners that the two crossing edges run into, in outline order, and, on a larger
    // outline, whether any side is not a number.
    std::size_t into[2] = {0, 0};
    unsigned unordered = 0;
    if (n < kWidenedScan) {
        // A walk that stops at a corner on the line or at a third change of sign.
        std::size_t crossings = 0;
        bool prevNegative = sides[n - 1] < 0.0f;
        for (std::size_t i = 0; i < n; ++i) {
            if (sides[i] == 0.0f) {
                return false;
            }
            const bool negative = sides[i] < 0.0f;
            if (negative != prevNegative) {
                if (crossings == 2) {
                    return false;
                }
                into[crossings++] = i;
            }
            prevNegative = negative;
        }
        if (crossings != 2) {
            return false;
        }
    } else {
        // No branch per corner, so that the compiler widens the loop: the number of changes of
        // sign, the sum of their places and the last place. With two changes the first place
        // is the sum less the last (0 when the closing edge makes the first change).
        if (n > std::numeric_limits<unsigned>::max()) {
            return false;
        }
        const unsigned corners = static_cast<unsigned>(n);
        unsigned crossings = (sides[0] < 0.0f) != (sides[n - 1] < 0.0f) ? 1u : 0u;
        unsigned placeSum = 0;
        unsigned lastPlace = 0;
        unsigned onLine = sides[0] == 0.0f ? 1u : 0u;
        unordered = sides[0] != sides[0] ? 1u : 0u;
        for (unsigned i = 1; i < corners; ++i) {
            const unsigned negative = sides[i] < 0.0f ? 1u : 0u;
            const unsigned wasNegative = sides[i - 1] < 0.0f ? 1u : 0u;
            const unsigned changed = negative ^ wasNegative;
            crossings += changed;
            placeSum += changed * i;
            lastPlace = changed ? i : lastPlace;
            onLine |= sides[i] == 0.0f ? 1u : 0u;
            unordered |= sides[i] != sides[i] ? 1u : 0u;
        }
        if (onLine || crossings != 2) {
            return false;
        }
        into[0] = placeSum - lastPlace;
        into[1] = lastPlace;
    }
    const Point d = b - a;
    auto crossingInto = [&](std::size_t i) {
        const std::size_t before = i == 0 ? n - 1 : i - 1;
        return crossingPoint(points_[before], points_[i], sides[before], d);
    };
    // The crossing list sorted along the line (stable: equal keys keep outline order).
    const Point x0 = crossingInto(into[0]);
    const Point x1 = crossingInto(into[1]);
    const bool byX = std::fabs(a.x - b.x) > std::fabs(a.y - b.y);
    const bool swapped = byX ? x1.x < x0.x : x1.y < x0.y;
    const Point first = swapped ? x1 : x0;
    const Point last = swapped ? x0 : x1;
    const std::size_t firstInto = swapped ? into[1] : into[0];
    const std::size_t lastInto = swapped ? into[0] : into[1];
    if (first == last) {
        return false;
    }
    // The first trace starts a piece at the first crossing only when the outline leaves it on
    // the trace line's negative side; the rest of that case is left to the trace.
    const bool alongSlash = dot(last - first, b - a) > 0.0f;
    const float tside = alongSlash ? -sides[firstInto] : sides[firstInto];
    if (tside >= 0.0f) {
        return false;
    }
    // Each piece runs from one crossing along the outline to the other, as the two traces
    // walk them: the first crossing's piece first.
    auto piece = [&](Point from, std::size_t corner, std::size_t end, Point to) {
        const std::size_t count = (end > corner ? end - corner : end + n - corner);
        // Built in the piece's own list, which the polygon then takes over.
        std::vector<Point> pts(count + 2);
        Point* piecePoints = pts.data();
        *piecePoints++ = from;
        // The piece goes to the side of its farthest corner. Every corner here lies farther from
        // the line than its side's rounding can reach (nearer ones count as on it and send the
        // cut to the ring), so each one's side is the farthest one's: on a larger outline the
        // first corner's is taken, sparing the search. A side that is not a number has no such
        // bound.
        bool negative = false;
        if (n < kWidenedScan || unordered) {
            std::size_t farthest = corner;
            float reach = -1.0f;
            for (std::size_t k = 0; k < count; ++k) {
                *piecePoints++ = points_[corner];
                const float distance = std::fabs(sides[corner]);
                if (distance > reach) {
                    reach = distance;
                    farthest = corner;
                }
                corner = corner + 1 == n ? 0 : corner + 1;
            }
            negative = behind(points_[farthest], a, b);
        } else {
            negative = sides[corner] < 0.0f;
            // The corners run up to the end of the outline and on from its start.
            const std::size_t tail = std::min(count, n - corner);
            for (std::size_t k = corner; k < corner + tail; ++k) {
                *piecePoints++ = points_[k];
            }
            for (std::size_t k = 0; k < count - tail; ++k) {
                *piecePoints++ = points_[k];
            }
        }
        *piecePoints = to;
        if (closePiece(pts)) {
            keepPiece(std::move(pts), negative, out);
        }
    };
    piece(first, firstInto, lastInto, last);
    piece(last, lastInto, firstInto, first);
    return true;
}

Polygon::CutResult Polygon::cut(Point a, Point b) const {
    CutResult result;
    const std::size_t n = points_.size();
    // Scratch kept between cuts, so that a cut allocates nothing but its pieces. One holder, so
    // that a cut looks its thread's copy up once.
    struct Scratch {
        std::vector<CutNode> nodes;
        std::vector<Point> points;
        std::vector<float> sides;
    };
    thread_local Scratch kept;
    std::vector<CutNode>& nodes = kept.nodes;
    std::vector<Point>& scratch = kept.points;
    std::vector<float>& sides = kept.sides;
    if (sides.size() < n) {
        sides.resize(n);
    }
    sidesOfLine(points_, a, b, sides.data());
    // Most slashes cross two edges and touch no corner: the pieces are then the two runs of
    // corners between the crossings, taken straight from the outline.
    if (n >= 3 && cutAcrossTwoEdges(a, b, sides.data(), result)) {
        return result;
    }
    if (nodes.size() < 2 * n) {
        nodes.resize(2 * n);  // each corner adds at most one crossing ahead of it
        scratch.reserve(2 * n + 2);
    }
    CutRing ring(nodes);
    buildCutNodes(a, b, sides.data(), ring);
    sortCrossings(ring, std::fabs(a.x - b.x) > std::fabs(a.y - b.y));

    CutNode* first = ring.head.next;
    CutNode* last = ring.head.prev;
    if (ring.emptyList() || first->point == last->point) {
        if (onNegativeSide(points_, a, b)) {
            result.second.push_back(*this);
        } else {
            result.first.push_back(*this);
        }
        return result;
    }

    // The trace line runs from the last crossing toward the first one: along the slash when
    // the crossings are ordered along a -> b (their directions less than 90 degrees apart).
    const Point span = last->point - first->point;
    const bool alongSlash = dot(span, b - a) > 0.0f;

    tracePieces<nextCrossing, prevCrossing>(ring, first, last, a, b, alongSlash, result, scratch);
    tracePieces<prevCrossing, nextCrossing>(ring, last, first, a, b, !alongSlash, result, scratch);
    return result;
}

}  // namespace vosk

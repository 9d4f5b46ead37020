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
constexpr float kRadiansToDegrees = 57.295776f;
// Parameter taken for a crossing whose edge runs parallel to the line.
constexpr float kParallelT = -1000.0f;
// How far behind the slash (in units) a point must lie to count as on its negative side.
constexpr double kSideTolerance = -0.1;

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

// Whether some point lies more than 0.1 units behind the line a -> b. The limit is a distance:
// crossing points carry rounding errors that grow with the slash's length, and an unscaled
// limit on the cross product would let them flip whole pieces to the wrong side.
bool anyBehind(const std::vector<Point>& pts, Point a, Point b) {
    const Point d = b - a;
    const double limit =
        kSideTolerance * std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y);
    for (const Point& p : pts) {
        if (static_cast<double>(cross(d, p - a)) < limit) {
            return true;
        }
    }
    return false;
}

bool sameCell(const Point& p, const Point& q) {
    // Compared as floats so that huge or NaN coordinates never reach an integer conversion.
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

// Keeps a traced piece unless it is too small to matter: fewer than three points, or two
// neighbouring points in the same unit cell.
void closePiece(const std::vector<Point>& pts, std::vector<Polygon>& out) {
    const std::size_t n = pts.size();
    if (n < 3) {
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (sameCell(pts[i], pts[i + 1 == n ? 0 : i + 1])) {
            return;
        }
    }
    out.emplace_back(pts);
}

}  // namespace

// A corner, or a point where an edge crosses the slash line. Crossings are linked into the
// crossing list; plain corners keep both links null.
struct Polygon::CutNode {
    CutNode* next = nullptr;
    CutNode* prev = nullptr;
    Point point;
    std::uint32_t flags = 0;

    bool crossing() const { return next != nullptr; }
};

struct Polygon::CutRing {
    std::vector<CutNode> nodes;
    CutNode* begin = nullptr;
    CutNode* end = nullptr;  // one past the last used node
    CutNode head;            // sentinel of the circular crossing list

    CutNode* successor(CutNode* node) const {
        CutNode* s = node + 1;
        return s == end ? begin : s;
    }
    void append(CutNode* node) {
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

Polygon::CutNode* Polygon::buildCutNodes(Point a, Point b, CutRing& ring) const {
    const std::size_t n = points_.size();
    const Point d = b - a;
    CutNode* out = ring.nodes.data();
    ring.begin = out;
    ring.head.next = ring.head.prev = &ring.head;
    if (n == 0) {
        ring.end = out;
        return out;
    }
    float sideQ = cross(d, points_[n - 1] - a);
    for (std::size_t i = 0; i < n; ++i) {
        const Point& p = points_[i];
        const Point& q = points_[i == 0 ? n - 1 : i - 1];
        const float sideP = cross(d, p - a);
        if (sideP == 0.0f) {
            out->point = p;
            ring.append(out++);
        } else if (sideQ == 0.0f || (sideQ < 0.0f) == (sideP < 0.0f)) {
            (out++)->point = p;
        } else {
            const Point e = p - q;
            const float denom = cross(d, e);
            const float t = denom == 0.0f ? kParallelT : -sideQ / denom;
            out->point = q + e * t;
            ring.append(out++);
            (out++)->point = p;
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

void Polygon::tracePieces(const CutRing& ring, CutNode* start, CutNode* stop, CrossingStep forward,
                          CrossingStep backward, Point lineStart, Point lineEnd,
                          std::vector<Polygon>& out, std::vector<Point>& scratch) {
    const Point dir = lineEnd - lineStart;
    auto tside = [&](const CutNode* node) { return cross(dir, node->point - lineStart); };
    const CutNode* head = &ring.head;
    // A simple outline adds every node to at most a few pieces of one trace; the budget only
    // stops broken outlines from walking forever.
    const std::size_t ringSize = static_cast<std::size_t>(ring.end - ring.begin);
    std::size_t budget = 8 * ringSize + 16;

    for (CutNode* c = start; c && c != stop; c = forward(c, head)) {
        CutNode* pos = ring.successor(c);
        if ((c->flags & kUsed) || pos->crossing() || tside(pos) >= 0.0f) {
            continue;
        }
        c->flags |= kUsed;
        scratch.clear();
        scratch.push_back(c->point);
        bool closed = false;
        bool lost = false;
        while (!closed && !lost) {
            // Along the outline up to the next crossing.
            while (!pos->crossing()) {
                if (budget == 0)
                    return;
                --budget;
                scratch.push_back(pos->point);
                pos = ring.successor(pos);
            }
            CutNode* p = pos;
            for (;;) {
                if (p == c) {
                    closed = true;
                    break;
                }
                if (budget == 0)
                    return;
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
        if (closed) {
            closePiece(scratch, out);
        }
    }
}

Polygon::CutResult Polygon::cut(Point a, Point b) const {
    CutResult result;
    const std::size_t n = points_.size();
    CutRing ring;
    ring.nodes.resize(2 * n);  // each corner adds at most one crossing ahead of it
    buildCutNodes(a, b, ring);
    sortCrossings(ring, std::fabs(a.x - b.x) > std::fabs(a.y - b.y));

    CutNode* first = ring.head.next;
    CutNode* last = ring.head.prev;
    if (ring.emptyList() || first->point == last->point) {
        if (anyBehind(points_, a, b)) {
            result.second.push_back(*this);
        } else {
            result.first.push_back(*this);
        }
        return result;
    }

    // The trace line runs from the last crossing toward the first one.
    const float alpha =
        std::atan2(-(last->point.y - first->point.y), last->point.x - first->point.x) *
        kRadiansToDegrees;
    const float beta = std::atan2(-(b.y - a.y), b.x - a.x) * kRadiansToDegrees;
    const bool alongSlash = std::fabs(std::fabs(alpha - beta) - 180.0f) > 90.0f;
    const Point lineStart = alongSlash ? b : a;
    const Point lineEnd = alongSlash ? a : b;

    std::vector<Point> scratch;
    scratch.reserve(2 * n + 2);
    std::vector<Polygon> firstTrace;
    std::vector<Polygon> secondTrace;
    tracePieces(ring, first, last, nextCrossing, prevCrossing, lineStart, lineEnd, firstTrace,
                scratch);
    tracePieces(ring, last, first, prevCrossing, nextCrossing, lineEnd, lineStart, secondTrace,
                scratch);

    if (firstTrace.empty()) {
        result.second = std::move(secondTrace);
    } else if (anyBehind(firstTrace.front().points(), a, b)) {
        result.first = std::move(secondTrace);
        result.second = std::move(firstTrace);
    } else {
        result.first = std::move(firstTrace);
        result.second = std::move(secondTrace);
    }
    return result;
}

}  // namespace vosk

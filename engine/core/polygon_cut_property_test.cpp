#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>
#include <random>
#include <vector>

#include "engine/core/polygon.h"
#include "tests/support/log_capture.h"

// Properties of the slash cut over many random outlines and lines (fixed seeds).

namespace vosk {
namespace {

using P = Vec2<float>;
using Points = std::vector<P>;

constexpr double kPi = 3.14159265358979323846;

// A star-shaped outline of the given size around a centre: corners at jittered, increasing
// angles. With one radius it is convex; with random radii it is concave, often with deep
// notches.
Points starOutline(std::mt19937& rng, int corners, bool convex, P centre, float size) {
    std::uniform_real_distribution<float> jitter(0.15f, 0.85f);
    std::uniform_real_distribution<float> radius(0.25f * size, 0.5f * size);
    const float fixedRadius = 0.5f * size;
    Points pts;
    for (int i = 0; i < corners; ++i) {
        const double angle = (i + jitter(rng)) * 2.0 * kPi / corners;
        const float r = convex ? fixedRadius : radius(rng);
        pts.emplace_back(centre.x + r * static_cast<float>(std::cos(angle)),
                         centre.y + r * static_cast<float>(std::sin(angle)));
    }
    return pts;
}

// An orthogonal outline: a row of columns of random heights on a common base (a skyline),
// with 2 * columns + 2 corners, all edges axis-parallel.
Points skylineOutline(std::mt19937& rng, int columns, P centre, float size) {
    std::uniform_real_distribution<float> height(0.1f * size, 0.5f * size);
    const float width = size / static_cast<float>(columns);
    const float left = centre.x - 0.5f * size;
    const float base = centre.y - 0.5f * size;
    Points pts;
    pts.emplace_back(left, base);
    float last = -1.0f;
    for (int i = 0; i < columns; ++i) {
        float h = height(rng);
        if (h == last)
            h += 0.25f * width;
        pts.emplace_back(left + width * static_cast<float>(i), base + 0.5f * size + h);
        pts.emplace_back(left + width * static_cast<float>(i + 1), base + 0.5f * size + h);
        last = h;
    }
    pts.emplace_back(left + size, base);
    return pts;
}

// The shoelace area in double precision, so that only the cut's own rounding shows.
double areaOf(const Points& pts) {
    double s = 0.0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const P& p = pts[i];
        const P& q = pts[(i + 1) % pts.size()];
        s += static_cast<double>(p.x) * q.y - static_cast<double>(p.y) * q.x;
    }
    return -0.5 * s;
}

// Even-odd test of a point against an outline, in double precision.
bool inside(const Points& pts, double x, double y) {
    bool in = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const double xi = pts[i].x, yi = pts[i].y, xj = pts[j].x, yj = pts[j].y;
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
            in = !in;
    }
    return in;
}

double distanceToOutline(const Points& pts, double x, double y) {
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const double ax = pts[j].x, ay = pts[j].y;
        const double dx = pts[i].x - ax, dy = pts[i].y - ay;
        const double dd = dx * dx + dy * dy;
        double t = dd > 0.0 ? ((x - ax) * dx + (y - ay) * dy) / dd : 0.0;
        t = std::min(1.0, std::max(0.0, t));
        best = std::min(best, std::hypot(x - (ax + t * dx), y - (ay + t * dy)));
    }
    return best;
}

// Whether two points may fall into one unit cell, allowing for rounding.
bool mayShareCell(double ux, double uy, double vx, double vy) {
    const double e = 0.01;
    auto overlap = [e](double u, double v) {
        return std::trunc(u - e) <= std::trunc(v + e) && std::trunc(v - e) <= std::trunc(u + e);
    };
    return overlap(ux, vx) && overlap(uy, vy);
}

// How many of the points where the line crosses the outline (worked out independently in
// double precision) may share a unit cell with a corner of their edge or with another
// crossing. The cut merges such neighbours, which moves the piece's edge by up to a cell's
// diagonal along a whole chord; lines with none of them must keep the area closely.
int nearCrossings(const Points& pts, P a, P b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    auto side = [&](const P& p) { return dx * (p.y - a.y) - dy * (p.x - a.x); };
    std::vector<std::pair<double, double>> hits;
    int near = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const P& p = pts[i];
        const P& q = pts[(i + 1) % pts.size()];
        const double sp = side(p), sq = side(q);
        if ((sp < 0) == (sq < 0) && sp != 0.0)
            continue;
        const double t = sp == sq ? 0.0 : sp / (sp - sq);
        const double x = p.x + (q.x - p.x) * t, y = p.y + (q.y - p.y) * t;
        bool close = mayShareCell(x, y, p.x, p.y) || mayShareCell(x, y, q.x, q.y);
        for (const auto& h : hits)
            close = close || mayShareCell(x, y, h.first, h.second);
        near += close ? 1 : 0;
        hits.emplace_back(x, y);
    }
    return near;
}

struct Stats {
    int cuts = 0;
    int clean = 0;
    int twoSided = 0;
    int recuts = 0;
};

// A line through a random point of the outline's box, at a random angle, as long as a slash.
std::pair<P, P> lineThrough(std::mt19937& rng, const Rect<float>& box) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::uniform_real_distribution<double> angle(0.0, 2.0 * kPi);
    std::uniform_real_distribution<float> reach(0.6f, 3.0f);
    const P through(box.origin.x + u(rng) * box.size.x, box.origin.y + u(rng) * box.size.y);
    const double t = angle(rng);
    const float length = reach(rng) * std::max(box.size.x, box.size.y);
    const P dir(static_cast<float>(std::cos(t)) * length, static_cast<float>(std::sin(t)) * length);
    return {through - dir, through + dir};
}

// Checks one cut: every kept piece is a valid outline on its own side of the line, no two
// pieces overlap, and the kept areas add up to the outline's. Then cuts each piece once more.
void checkCut(const Polygon& outline, P a, P b, bool recut, std::mt19937& rng, Stats& stats) {
    SCOPED_TRACE(::testing::Message()
                 << std::setprecision(9) << "line (" << a.x << "," << a.y << ") -> (" << b.x << ","
                 << b.y << "), " << outline.points().size() << " corners at ("
                 << outline.points()[0].x << "," << outline.points()[0].y << ")");
    const Polygon::CutResult result = outline.cut(a, b);
    const Rect<float> box = outline.boundingRect();
    const double area = areaOf(outline.points());
    ++stats.cuts;

    // Crossing points carry float rounding, which grows with the coordinates.
    const double scale = std::max({std::fabs(box.left()), std::fabs(box.right()),
                                   std::fabs(box.bottom()), std::fabs(box.top())});
    const double sideTolerance = 0.01 + 1e-5 * scale;
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);

    std::vector<const Points*> pieces;
    double total = 0.0;
    for (int side = 0; side < 2; ++side) {
        for (const Polygon& piece : side == 0 ? result.first : result.second) {
            ASSERT_GE(piece.points().size(), 3u);
            ASSERT_GT(piece.signedArea(), 0.0f);
            for (const P& p : piece.points()) {
                const double distance = (dx * (p.y - a.y) - dy * (p.x - a.x)) / length;
                if (side == 0) {
                    ASSERT_GE(distance, -sideTolerance) << "point of a first piece behind";
                } else {
                    ASSERT_LE(distance, sideTolerance) << "point of a second piece in front";
                }
            }
            total += areaOf(piece.points());
            pieces.push_back(&piece.points());
        }
    }
    // Within 1 % or 2 square units; each crossing merged into a neighbour may cost a sliver
    // one cell wide along the chord on top of that.
    const int near = nearCrossings(outline.points(), a, b);
    const double diagonal = std::hypot(box.size.x, box.size.y);
    EXPECT_NEAR(total, area, std::max(0.01 * area, 2.0) + 0.75 * diagonal * near);
    if (near == 0)
        ++stats.clean;
    if (!result.first.empty() && !result.second.empty())
        ++stats.twoSided;

    // Overlap, sampled: no point well inside one piece lies inside another.
    const int grid = 16;
    for (int i = 0; i < grid && pieces.size() > 1; ++i) {
        for (int j = 0; j < grid; ++j) {
            const double x = box.left() + (i + 0.5) * box.size.x / grid;
            const double y = box.bottom() + (j + 0.5) * box.size.y / grid;
            int deepIn = 0;
            for (const Points* piece : pieces) {
                if (inside(*piece, x, y) && distanceToOutline(*piece, x, y) > 1.5)
                    ++deepIn;
            }
            ASSERT_LE(deepIn, 1) << "pieces overlap at (" << x << "," << y << ")";
        }
    }

    if (recut) {
        for (const std::vector<Polygon>* side : {&result.first, &result.second}) {
            for (const Polygon& piece : *side) {
                ++stats.recuts;
                const std::pair<P, P> line = lineThrough(rng, piece.boundingRect());
                checkCut(piece, line.first, line.second, false, rng, stats);
                if (::testing::Test::HasFatalFailure())
                    return;
            }
        }
    }
}

// Random simple outlines (convex, concave, orthogonal; 3 to 64 corners; 10 to 300 units
// across) at enemy scale near the origin and at world scale up to 3000 units out, each cut by
// lines through it (one of them grazing a corner), and every piece cut once more.
TEST(PolygonCutPropertyTest, PiecesStayOnTheirSideDoNotOverlapAndKeepTheArea) {
    std::mt19937 rng(20261212u);
    std::uniform_int_distribution<int> cornerCount(3, 64);
    std::uniform_real_distribution<float> size(10.0f, 300.0f);
    std::uniform_real_distribution<float> near(-300.0f, 300.0f);
    std::uniform_real_distribution<float> far(-3000.0f, 3000.0f);
    Stats stats;
    for (int round = 0; round < 500; ++round) {
        const bool world = round % 2 == 1;
        const P centre = world ? P(far(rng), far(rng)) : P(near(rng), near(rng));
        const float across = size(rng);
        // Corners at least about four units apart along the outline, as on a drawn enemy:
        // finer detail than the unit grid is merged away by the cut.
        const int corners =
            std::min(cornerCount(rng), std::max(3, static_cast<int>(across * 0.75f)));
        Points pts;
        switch (round % 3) {
            case 0:
                pts = starOutline(rng, corners, true, centre, across);
                break;
            case 1:
                pts = starOutline(rng, corners, false, centre, across);
                break;
            default:
                pts = skylineOutline(rng, std::max(1, corners / 2 - 1), centre, across);
                break;
        }
        const Polygon outline(pts);
        ASSERT_FALSE(outline.empty());
        for (int line = 0; line < 4; ++line) {
            std::pair<P, P> l = lineThrough(rng, outline.boundingRect());
            if (line == 3) {
                // Within about 1e-5 of a corner, in the same direction.
                std::uniform_real_distribution<float> nudge(-1e-5f, 1e-5f);
                const P& corner = outline.points()[rng() % outline.points().size()];
                const P through = corner + P(nudge(rng), nudge(rng));
                const P half = (l.second - l.first) * 0.5f;
                l = {through - half, through + half};
            }
            checkCut(outline, l.first, l.second, true, rng, stats);
            if (HasFatalFailure())
                return;
        }
    }
    // Most lines must really split their outline, and the pieces must be cut again.
    EXPECT_GT(stats.twoSided, stats.cuts / 2);
    EXPECT_GT(stats.clean, stats.cuts * 7 / 10);
    EXPECT_GT(stats.recuts, 2000);
}

// Outlines that break the cut's assumptions: self-intersecting, repeated corners, corners on
// the line, huge and non-finite coordinates. Nothing is checked but that the cut and the
// triangulation end with sane output.
TEST(PolygonCutPropertyTest, BrokenOutlinesAlwaysEnd) {
    std::mt19937 rng(7u);
    std::uniform_int_distribution<int> cornerCount(3, 40);
    std::uniform_int_distribution<int> grid(-5, 5);
    std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
    std::uniform_int_distribution<int> pick(0, 99);
    const float specials[] = {std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(), -1e30f, 1e30f, 0.0f};

    test::LogCapture log;  // failed constructions write ERROR lines; keep them out of the output
    int pieces = 0;
    for (int round = 0; round < 3000; ++round) {
        const int n = cornerCount(rng);
        const int kind = round % 3;
        Points pts;
        for (int i = 0; i < n; ++i) {
            if (kind == 0) {
                pts.emplace_back(static_cast<float>(grid(rng)), static_cast<float>(grid(rng)));
            } else {
                pts.emplace_back(coordinate(rng), coordinate(rng));
            }
            if (pick(rng) < 3)
                pts.back().x = specials[pick(rng) % 5];
        }
        const Polygon outline(pts);
        const std::size_t size = outline.points().size();

        const std::vector<std::uint16_t> indices = outline.drawIndices();
        ASSERT_EQ(indices.size() % 3, 0u);
        ASSERT_LE(indices.size(), size < 3 ? 0 : 3 * (size - 2));
        for (std::uint16_t i : indices)
            ASSERT_LT(i, size);

        for (int line = 0; line < 4; ++line) {
            P a, b;
            if (line == 0 && size > 1) {  // through two corners
                a = outline.points()[0];
                b = outline.points()[size / 2];
            } else if (line == 1) {  // no direction
                a = b = P(static_cast<float>(grid(rng)), static_cast<float>(grid(rng)));
            } else {
                a = P(static_cast<float>(grid(rng)), static_cast<float>(grid(rng)));
                b = P(coordinate(rng), coordinate(rng));
            }
            const Polygon::CutResult result = outline.cut(a, b);
            for (const std::vector<Polygon>* side : {&result.first, &result.second}) {
                ASSERT_LE(side->size(), 2 * size + 1);
                for (const Polygon& piece : *side) {
                    ++pieces;
                    ASSERT_LE(piece.points().size(), 16 * size + 16);
                    piece.cut(b, a);  // a piece of a broken outline is cut without harm too
                    piece.drawIndices();
                }
            }
        }
    }
    log.text();
    EXPECT_GT(pieces, 0);
}

}  // namespace
}  // namespace vosk

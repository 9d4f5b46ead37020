#include <gtest/gtest.h>

#include <cmath>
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

// A star-shaped outline around a random centre: corners at jittered, increasing angles.
// With one radius it is convex; with random radii it is concave, often with deep notches.
Points starOutline(std::mt19937& rng, int corners, bool convex) {
    std::uniform_real_distribution<float> jitter(0.15f, 0.85f);
    std::uniform_real_distribution<float> radius(120.0f, 400.0f);
    std::uniform_real_distribution<float> centre(-300.0f, 300.0f);
    const float cx = centre(rng);
    const float cy = centre(rng);
    const float fixedRadius = radius(rng);
    Points pts;
    for (int i = 0; i < corners; ++i) {
        const double angle = (i + jitter(rng)) * 2.0 * kPi / corners;
        const float r = convex ? fixedRadius : radius(rng);
        pts.emplace_back(cx + r * static_cast<float>(std::cos(angle)),
                         cy + r * static_cast<float>(std::sin(angle)));
    }
    return pts;
}

// Whether two points may fall into one unit cell, allowing for rounding.
bool mayShareCell(double ux, double uy, double vx, double vy) {
    const double e = 0.01;
    auto overlap = [e](double u, double v) {
        return std::trunc(u - e) <= std::trunc(v + e) && std::trunc(v - e) <= std::trunc(u + e);
    };
    return overlap(ux, vx) && overlap(uy, vy);
}

// Where a line meets an outline, worked out independently in double precision. A line is
// "near" when some piece could lose a point pair to the unit-cell rule (or meets a corner),
// which is the only way the cut may drop a piece.
struct LineFacts {
    int crossings = 0;
    bool near = false;
};

LineFacts inspect(const Points& pts, P a, P b) {
    LineFacts facts;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    auto side = [&](const P& p) { return dx * (p.y - a.y) - dy * (p.x - a.x); };
    std::vector<std::pair<double, double>> hits;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const P& p = pts[i];
        const P& q = pts[(i + 1) % pts.size()];
        const double sp = side(p), sq = side(q);
        if (std::fabs(sp) / length < 0.01)
            facts.near = true;
        if ((sp < 0) != (sq < 0)) {
            const double t = sp / (sp - sq);
            const double x = p.x + (q.x - p.x) * t, y = p.y + (q.y - p.y) * t;
            if (mayShareCell(x, y, p.x, p.y) || mayShareCell(x, y, q.x, q.y))
                facts.near = true;
            for (const auto& h : hits) {
                if (mayShareCell(x, y, h.first, h.second))
                    facts.near = true;
            }
            hits.emplace_back(x, y);
        }
    }
    facts.crossings = static_cast<int>(hits.size());
    return facts;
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

struct Stats {
    int cuts = 0;
    int clean = 0;
    int twoSided = 0;
    int recuts = 0;
};

P randomPointIn(std::mt19937& rng, const Rect<float>& box) {
    std::uniform_real_distribution<float> u(-0.2f, 1.2f);
    return P(box.origin.x + u(rng) * box.size.x, box.origin.y + u(rng) * box.size.y);
}

void checkCut(const Polygon& outline, P a, P b, int depth, std::mt19937& rng, Stats& stats) {
    SCOPED_TRACE(::testing::Message() << "line (" << a.x << "," << a.y << ") -> (" << b.x << ","
                                      << b.y << "), " << outline.points().size() << " corners");
    const Polygon::CutResult result = outline.cut(a, b);
    const LineFacts facts = inspect(outline.points(), a, b);
    const Rect<float> box = outline.boundingRect();
    const double area = areaOf(outline.points());
    ++stats.cuts;

    double total = 0.0;
    for (const std::vector<Polygon>* side : {&result.first, &result.second}) {
        for (const Polygon& piece : *side) {
            // A valid piece: at least three points, clockwise, inside the outline's bounds.
            ASSERT_GE(piece.points().size(), 3u);
            ASSERT_GT(piece.signedArea(), 0.0f);
            for (const P& p : piece.points()) {
                ASSERT_GE(p.x, box.left() - 0.01f);
                ASSERT_LE(p.x, box.right() + 0.01f);
                ASSERT_GE(p.y, box.bottom() - 0.01f);
                ASSERT_LE(p.y, box.top() + 0.01f);
            }
            total += areaOf(piece.points());
        }
    }

    const double tolerance = 1e-5 * area + 1e-2;
    if (facts.near) {
        EXPECT_LE(total, area + tolerance);
    } else {
        ++stats.clean;
        EXPECT_NEAR(total, area, tolerance);
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double sideTolerance = 0.01 * std::sqrt(dx * dx + dy * dy);
        for (const Polygon& piece : result.first) {
            for (const P& p : piece.points()) {
                EXPECT_GE(dx * (p.y - a.y) - dy * (p.x - a.x), -sideTolerance);
            }
        }
        for (const Polygon& piece : result.second) {
            for (const P& p : piece.points()) {
                EXPECT_LE(dx * (p.y - a.y) - dy * (p.x - a.x), sideTolerance);
            }
        }
        if (facts.crossings >= 2) {
            EXPECT_FALSE(result.first.empty());
            EXPECT_FALSE(result.second.empty());
            ++stats.twoSided;
        }
    }

    if (depth > 0) {
        for (const std::vector<Polygon>* side : {&result.first, &result.second}) {
            for (const Polygon& piece : *side) {
                // Through the piece's centroid at a random angle.
                std::uniform_real_distribution<double> angle(0.0, 2.0 * kPi);
                const double t = angle(rng);
                const P c = piece.centroid();
                const P dir(static_cast<float>(std::cos(t)), static_cast<float>(std::sin(t)));
                ++stats.recuts;
                checkCut(piece, c - dir * 50.0f, c + dir * 50.0f, depth - 1, rng, stats);
            }
        }
    }
}

TEST(PolygonCutPropertyTest, PiecesKeepTheAreaAndCanBeCutAgain) {
    std::mt19937 rng(20240601u);
    std::uniform_int_distribution<int> cornerCount(3, 64);
    Stats stats;
    for (int round = 0; round < 400; ++round) {
        const bool convex = round % 3 == 0;
        Polygon outline(starOutline(rng, cornerCount(rng), convex));
        ASSERT_FALSE(outline.empty());
        const Rect<float> box = outline.boundingRect();
        for (int line = 0; line < 6; ++line) {
            P a = randomPointIn(rng, box);
            P b = randomPointIn(rng, box);
            if (a == b)
                continue;
            checkCut(outline, a, b, 1, rng, stats);
            if (HasFatalFailure())
                return;
        }
    }
    // The cases must mostly be clean ones, where the area is checked exactly, and many must
    // really split the outline.
    EXPECT_GT(stats.clean, stats.cuts * 8 / 10);
    EXPECT_GT(stats.twoSided, 1000);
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

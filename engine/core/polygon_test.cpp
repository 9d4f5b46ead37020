/*
 * Unit tests for Polygon, covering several areas. Construction drops collinear points and turns
 * the outline clockwise in y-up coordinates, where signedArea is positive. Fewer than three usable
 * points give the empty polygon and one error line. Further tests cover area, bounds, centroid and
 * the chainable transforms, then the line span and penetration queries, the ear triangulation
 * behind drawIndices, and the slash cut with its closePiece step. Expected outlines are shared
 * constant point lists, compared corner by corner in order through samePoints and samePieces. A
 * LogCapture around each call checks that normal operation logs nothing.
 */
#include "engine/core/polygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/log_capture.h"

namespace vosk {
namespace {

using P = Vec2<float>;
using Points = std::vector<P>;

// Already clockwise in y-up, so construction keeps it as listed, and the cut table can compare
// pieces against it corner by corner.
const Points kSquare = {{0, 10}, {10, 10}, {10, 0}, {0, 0}};
// The same square about 900 units out, where float crossing points carry coarser rounding.
const Points kSquareFar = {{900, 1000}, {1000, 1000}, {1000, 900}, {900, 900}};
// Its x coordinates are off the unit grid: a crossing at x 100.7 on the top edge shares a cell
// with the corner at x 100.4.
const Points kTallBox = {{100.4f, 10}, {100.4f, 122}, {146.4f, 122}, {146.4f, 10}};
// The apex is 3 units high. At y 2.95 the edges are at x 49.1667 and 50.8333, so the cut-off tip
// is 1.667 wide and 0.05 deep: about 0.04 square units.
const Points kFlat = {{0, 0}, {50, 3}, {100, 0}};
// The rest of kFlat after that cut, listed from the crossing on the descending edge.
const Points kFlatRest = {{50.833333f, 2.95f}, {100, 0}, {0, 0}, {49.166667f, 2.95f}};
// Ten times wider than kFlat. At y 2.91 the edges are at x 485 and 515, so the tip is 30 wide and
// 0.09 deep: 1.35 square units, enough to be kept.
const Points kWide = {{0, 0}, {500, 3}, {1000, 0}};
// A 30x30 square with a 10x20 notch from the top, listed clockwise; its area is 700.
const Points kU = {{0, 30}, {10, 30}, {10, 10}, {20, 10}, {20, 30}, {30, 30}, {30, 0}, {0, 0}};
// Sixteen corners: enough that the cut finds its crossings in its widened loop.
const Points kSixteen = {{4, 12}, {8, 12}, {10, 11}, {11, 10}, {12, 8}, {12, 4}, {11, 2}, {10, 1},
                         {8, 0},  {4, 0},  {2, 1},   {1, 2},   {0, 4},  {0, 8},  {1, 10}, {2, 11}};

::testing::AssertionResult samePoints(const Points& actual, const Points& expected,
                                      float tolerance = 1e-4f) {
    // Formats each corner with std::to_string, six decimals, for the failure message only.
    auto text = [](const Points& pts) {
        std::string s;
        for (const P& p : pts) {
            s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ") ";
        }
        return s;
    };
    // A size mismatch fails at once. Otherwise the loop stops at the first corner off by more than
    // the tolerance, so an outline listed from a different start corner counts as different.
    bool same = actual.size() == expected.size();
    for (std::size_t i = 0; same && i < actual.size(); ++i) {
        same = std::fabs(actual[i].x - expected[i].x) <= tolerance &&
               std::fabs(actual[i].y - expected[i].y) <= tolerance;
    }
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got " << text(actual) << " expected " << text(expected);
}

::testing::AssertionResult samePieces(const std::vector<Polygon>& actual,
                                      const std::vector<Points>& expected) {
    // Pieces are matched by position in the vector, so their order is part of what is checked.
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure()
               << actual.size() << " pieces, expected " << expected.size();
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        ::testing::AssertionResult r = samePoints(actual[i].points(), expected[i]);
        // Prefixes the inner failure with the piece index, so the mismatching piece can be
        // located.
        if (!r)
            return ::testing::AssertionFailure() << "piece " << i << ": " << r.message();
    }
    return ::testing::AssertionSuccess();
}

// --- construction -----------------------------------------------------------------------------

struct ConstructCase {
    // Shown in failure messages.
    const char* name;
    // Given to the constructor.
    Points input;
    // The corner list after collinear points are removed and the winding is made clockwise.
    Points expected;
};

TEST(PolygonTest, ConstructionDropsCollinearPointsAndMakesTheWindingClockwise) {
    // The expected orders follow removal, then reversal. For the mid-edge first point, dropping
    // (5,0) leaves (10,0),(10,10),(0,10),(0,0), which is counter-clockwise and becomes
    // (0,0),(0,10),(10,10),(10,0).
    const ConstructCase cases[] = {
        {"counter-clockwise square is reversed",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
         {{0, 10}, {10, 10}, {10, 0}, {0, 0}}},
        {"clockwise square is kept", kSquare, kSquare},
        {"mid-edge point dropped",
         {{0, 0}, {5, 0}, {10, 0}, {10, 10}},
         {{10, 10}, {10, 0}, {0, 0}}},
        {"first point in the middle of an edge",
         {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
         {{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
        {"last point in the middle of an edge",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}},
         {{0, 10}, {10, 10}, {10, 0}, {0, 0}}},
        {"run of collinear points re-tested after each erase",
         {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {10, 0}, {10, 10}},
         {{10, 10}, {10, 0}, {0, 0}}},
    };
    for (const ConstructCase& c : cases) {
        // A fresh capture per case, so the emptiness check covers this construction only.
        test::LogCapture log;
        Polygon polygon(c.input);
        const std::vector<std::string> messages = log.messages();
        EXPECT_TRUE(samePoints(polygon.points(), c.expected)) << c.name;
        EXPECT_TRUE(messages.empty()) << c.name;
    }
}

TEST(PolygonTest, FewerThanThreeUsablePointsGiveTheEmptyPolygonAndOneErrorLine) {
    // Three collinear points, two points, no points, and one point three times: none leaves three
    // usable corners.
    const Points inputs[] = {
        {{0, 0}, {5, 0}, {10, 0}}, {{1, 1}, {2, 2}}, {}, {{3, 3}, {3, 3}, {3, 3}}};
    for (const Points& input : inputs) {
        test::LogCapture log;
        Polygon polygon(input);
        const std::vector<std::string> messages = log.messages();
        EXPECT_TRUE(polygon.empty());
        EXPECT_EQ(messages.size(), 1u);
        // The message text must match what the constructor logs, character for character.
        EXPECT_TRUE(log.has("ERROR", "Invalid points specification in Polygon construcor"));
    }
}

TEST(PolygonTest, AreaBoundsAndCentroid) {
    Polygon square({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // The input is counter-clockwise, yet the area comes out positive because the constructor
    // reversed it.
    EXPECT_FLOAT_EQ(square.signedArea(), 100.0f);
    EXPECT_EQ(square.boundingRect(), Rect<float>(0, 0, 10, 10));
    EXPECT_EQ(square.centroid(), P(5, 5));

    Polygon u(kU);
    EXPECT_FLOAT_EQ(u.signedArea(), 30 * 30 - 10 * 20);
    // Rect takes origin then size, so this is the box from (0,0) to (30,30).
    EXPECT_EQ(u.boundingRect(), Rect<float>(0, 0, 30, 30));
    // Base 30x10 at y 5, arms 10x20 at y 20 each: (300*5 + 400*20) / 700.
    EXPECT_NEAR(u.centroid().x, 15.0f, 1e-4f);
    EXPECT_NEAR(u.centroid().y, 9500.0f / 700.0f, 1e-4f);

    Polygon shifted(kSquare);
    shifted.translate(-20, 3);
    // Translation moves only the origin; the 10x10 size is unchanged.
    EXPECT_EQ(shifted.boundingRect(), Rect<float>(-20, 3, 10, 10));

    Polygon none;
    // A default polygon has zero area and a default box, with no error.
    EXPECT_EQ(none.signedArea(), 0.0f);
    EXPECT_EQ(none.boundingRect(), Rect<float>());
}

TEST(PolygonTest, TransformsKeepThePositiveArea) {
    Polygon mirrored(kU);
    // Negating x alone would reverse the winding. The positive 700 shows the transform restores
    // clockwise order.
    mirrored.mirrorX();
    EXPECT_FLOAT_EQ(mirrored.signedArea(), 700.0f);
    EXPECT_EQ(mirrored.boundingRect(), Rect<float>(-30, 0, 30, 30));

    Polygon scaled(kU);
    scaled.scale(-1, 1);
    // scale(-1, 1) must give exactly the corners of mirrorX, in the same order.
    EXPECT_EQ(scaled.points(), mirrored.points());

    Polygon flipped(kSquare);
    flipped.scale(-1, -1);
    // Negating both axes is a half turn, which keeps the winding, so each corner is negated in
    // place.
    EXPECT_EQ(flipped.points(), (Points{{0, -10}, {-10, -10}, {-10, 0}, {0, 0}}));
    EXPECT_FLOAT_EQ(flipped.signedArea(), 100.0f);

    Polygon stretched(kSquare);
    // The area scales by 2 * 0.5, staying at 100. The box is x 0..20 and y -5..0, moved by (1,1),
    // giving origin (1,-4) and size (20,5). The calls chain because each returns the polygon.
    stretched.scale(2, -0.5f).translate(1, 1);
    EXPECT_FLOAT_EQ(stretched.signedArea(), 100.0f);
    EXPECT_EQ(stretched.boundingRect(), Rect<float>(1, -4, 20, 5));

    Polygon none;
    // Every transform on the empty polygon is a no-op that still chains.
    none.translate(1, 1).rotate(30).mirrorX().scale(-2, 3);
    EXPECT_TRUE(none.empty());
}

TEST(PolygonTest, RotationTurnsClockwiseInYUp) {
    // Clockwise in y-up, so construction keeps this order and the indices line up with before.
    Polygon triangle({{1, 0}, {0, 1}, {0, 0}});
    const Points before = triangle.points();
    triangle.rotate(90);
    ASSERT_EQ(triangle.points().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // (x, y) -> (y, -x) by a quarter turn.
        EXPECT_NEAR(triangle.points()[i].x, before[i].y, 1e-6f);
        EXPECT_NEAR(triangle.points()[i].y, -before[i].x, 1e-6f);
    }
    // A rotation keeps the winding, so the area stays positive.
    EXPECT_GT(triangle.signedArea(), 0.0f);

    // About a centre: translate, rotate, translate back.
    Polygon square(kSquare);
    square.translate(-5, -5).rotate(45).translate(5, 5);
    EXPECT_NEAR(square.signedArea(), 100.0f, 1e-3f);
    EXPECT_NEAR(square.centroid().x, 5.0f, 1e-4f);
    // A square turned by 45 degrees spans its diagonal, 10 * sqrt(2), about 14.14.
    EXPECT_NEAR(square.boundingRect().size.x, 10.0f * std::sqrt(2.0f), 1e-4f);
}

// --- lines ------------------------------------------------------------------------------------

TEST(PolygonTest, LineIntersectionSpan) {
    // lineIntersection gives the entry and exit parameters of the infinite line through a and b,
    // as fractions of a->b. On a miss it returns false with tMin = inf and tMax = -inf.
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        P a, b;
        bool hit;
        float tMin, tMax;
    };
    const Case cases[] = {
        {"across", {-5, 5}, {15, 5}, true, 0.25f, 0.75f},
        {"across, reversed", {15, 5}, {-5, 5}, true, 0.25f, 0.75f},
        {"segment short of the square still gives the line's span",
         {-25, 5},
         {-15, 5},
         true,
         2.5f,
         3.5f},
        {"miss", {-5, 20}, {15, 20}, false, inf, -inf},
        {"one corner", {5, 15}, {15, 5}, true, 0.5f, 0.5f},
        {"diagonal through two corners", {-5, -5}, {15, 15}, true, 0.25f, 0.75f},
        {"along the top edge", {-5, 10}, {15, 10}, true, 0.25f, 0.75f},
    };
    Polygon square(kSquare);
    for (const Case& c : cases) {
        float tMin = 0, tMax = 0;
        EXPECT_EQ(square.lineIntersection(c.a, c.b, tMin, tMax), c.hit) << c.name;
        EXPECT_FLOAT_EQ(tMin, c.tMin) << c.name;
        EXPECT_FLOAT_EQ(tMax, c.tMax) << c.name;
    }

    float tMin = 0, tMax = 0;
    // The empty polygon reports a miss with the same sentinel values.
    EXPECT_FALSE(Polygon().lineIntersection({0, 0}, {1, 1}, tMin, tMax));
    EXPECT_EQ(tMin, inf);
    EXPECT_EQ(tMax, -inf);

    // The U's line across both arms meets four edges; the span runs from the first to the last.
    EXPECT_TRUE(Polygon(kU).lineIntersection({-5, 20}, {35, 20}, tMin, tMax));
    // The line is 40 long from x -5: x 0 gives 5/40 = 0.125 and x 30 gives 35/40 = 0.875. The
    // inner arm edges lie between and do not narrow the span.
    EXPECT_FLOAT_EQ(tMin, 0.125f);
    EXPECT_FLOAT_EQ(tMax, 0.875f);
}

TEST(PolygonTest, PenetrationPushesTheOutlineOntoTheLine) {
    Polygon square(kSquare);
    // The returned pair is (unit normal, offset). The normal (0,1) is the left side of a->b. The
    // square reaches 2 units below y 2, and the offset (0,2) pushes it onto the line.
    auto [normal, offset] = square.penetration({0, 2}, {1, 2});
    EXPECT_NEAR(normal.x, 0.0f, 1e-6f);
    EXPECT_NEAR(normal.y, 1.0f, 1e-5f);
    EXPECT_NEAR(offset.x, 0.0f, 1e-6f);
    EXPECT_NEAR(offset.y, 2.0f, 1e-5f);

    const std::pair<P, P> zero(P(0, 0), P(0, 0));
    // A square wholly on the normal's side needs no push, so the pair is zero.
    EXPECT_EQ(square.penetration({0, -1}, {1, -1}), zero);
    EXPECT_EQ(Polygon().penetration({0, 2}, {1, 2}), zero);
    // A line without direction has no normal; it must not produce NaN.
    EXPECT_EQ(square.penetration({5, 5}, {5, 5}), zero);

    // A sloped line: the normal is still unit length (fast inverse square root).
    std::tie(normal, offset) = square.penetration({0, 12}, {3, 16});
    // The direction (3,4) over length 5 has left normal (-4,3)/5 = (-0.8,0.6); the tolerance
    // allows for the approximate normalisation.
    EXPECT_NEAR(normal.x, -0.8f, 1e-4f);
    EXPECT_NEAR(normal.y, 0.6f, 1e-4f);
}

// --- triangles --------------------------------------------------------------------------------

float trianglesArea(const Polygon& polygon, const std::vector<std::uint16_t>& indices) {
    float area = 0.0f;
    // The i + 2 bound skips a trailing partial triple. The sign matches signedArea, so clockwise
    // triangles add positive area.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const P& a = polygon.points()[indices[i]];
        const P& b = polygon.points()[indices[i + 1]];
        const P& c = polygon.points()[indices[i + 2]];
        area += -0.5f * cross(b - a, c - a);
    }
    return area;
}

TEST(PolygonTest, DrawIndices) {
    // A clockwise triangle is kept as given and comes back as a single triangle in corner order.
    EXPECT_EQ(Polygon({{0, 0}, {0, 1}, {1, 0}}).drawIndices(),
              (std::vector<std::uint16_t>{0, 1, 2}));
    Polygon pentagon({{0, 0}, {-1, 2}, {1, 4}, {3, 2}, {2, 0}});
    // The pentagon is convex and clockwise, so the expected triangles form a fan from corner 0.
    EXPECT_EQ(pentagon.drawIndices(), (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3, 0, 3, 4}));

    // Concave: every triangle is clockwise and together they cover the outline.
    Polygon u(kU);
    std::vector<std::uint16_t> indices = u.drawIndices();
    // A simple outline with n corners needs n - 2 triangles: 6 for the eight-corner U.
    ASSERT_EQ(indices.size(), 3u * (kU.size() - 2));
    // Equal area, with every triangle clockwise, means the triangles cover the U without overlap.
    EXPECT_FLOAT_EQ(trianglesArea(u, indices), u.signedArea());

    EXPECT_TRUE(Polygon().drawIndices().empty());
}

TEST(PolygonTest, DrawIndicesEndsOnOutlinesWithoutEars) {
    test::LogCapture log;
    // Two squares touching at one corner, the shared corner listed twice: the corner blocks
    // ears on both sides, so the triangulation stops early.
    Polygon bowtie({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {20, 0}, {20, -10}, {10, -10}, {10, 0}});
    std::vector<std::uint16_t> indices = bowtie.drawIndices();
    // Only the bounds are checked here: a multiple of three, at most n - 2 triangles, and every
    // index within range.
    EXPECT_LE(indices.size(), 3u * (bowtie.points().size() - 2));
    EXPECT_EQ(indices.size() % 3, 0u);
    for (std::uint16_t i : indices)
        EXPECT_LT(i, bowtie.points().size());

    Polygon collapsed(kSquare);
    // Scaling by zero puts every corner at the origin, leaving no area to triangulate.
    collapsed.scale(0, 0);
    EXPECT_TRUE(collapsed.drawIndices().empty());
}

// --- cut --------------------------------------------------------------------------------------

struct CutCase {
    const char* name;
    // Points at one of the constant outlines, which must survive construction unchanged.
    const Points* outline;
    // The slash, from a to b.
    P a, b;
    // Expected pieces on the left of a->b, the side where the cross product of the direction with
    // (p - a) is positive.
    std::vector<Points> first;
    // Expected pieces on the right of a->b.
    std::vector<Points> second;
};

TEST(PolygonTest, CutTable) {
    // Each piece starts at a crossing point, and reversing the slash swaps first and second. Some
    // trimmed examples: the nick cut off at (0,0.8) and (0.8,0) is a triangle of 0.5 * 0.8 * 0.8 =
    // 0.32 square units, below one unit, so it is dropped. A 0.5 wide strip is 0.5 * 10 = 5 square
    // units and stays.
    const CutCase cases[] = {
        {"square across",
         &kSquare,
         {-5, 5},
         {15, 5},
         {{{0, 5}, {0, 10}, {10, 10}, {10, 5}}},
         {{{10, 5}, {10, 0}, {0, 0}, {0, 5}}}},
        {"square across, slash reversed",
         &kSquare,
         {15, 5},
         {-5, 5},
         {{{10, 5}, {10, 0}, {0, 0}, {0, 5}}},
         {{{0, 5}, {0, 10}, {10, 10}, {10, 5}}}},
        {"vertical",
         &kSquare,
         {5, -5},
         {5, 15},
         {{{5, 0}, {0, 0}, {0, 10}, {5, 10}}},
         {{{5, 10}, {10, 10}, {10, 0}, {5, 0}}}},
        {"diagonal through two corners",
         &kSquare,
         {-5, -5},
         {15, 15},
         {{{0, 0}, {0, 10}, {10, 10}}},
         {{{10, 10}, {10, 0}, {0, 0}}}},
        {"miss above", &kSquare, {-5, 20}, {15, 20}, {}, {kSquare}},
        {"miss above, reversed", &kSquare, {15, 20}, {-5, 20}, {kSquare}, {}},
        {"touches one corner", &kSquare, {5, 15}, {15, 5}, {}, {kSquare}},
        // Along an edge the whole square comes back traced, starting at another corner.
        {"along the top edge",
         &kSquare,
         {-5, 10},
         {15, 10},
         {},
         {{{10, 10}, {10, 0}, {0, 0}, {0, 10}}}},
        {"along the bottom edge",
         &kSquare,
         {-5, 0},
         {15, 0},
         {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
         {}},
        // The nick covers under one square unit and is dropped. The rest keeps both its
        // crossings, although they share a cell: merging them would cut off 3.7 square units.
        {"sub-unit nick across a corner",
         &kSquare,
         {-5, 5.8f},
         {5.8f, -5},
         {{{0, 0.8f}, {0, 10}, {10, 10}, {10, 0}, {0.8f, 0}}},
         {}},
        {"a equals b", &kSquare, {5, 5}, {5, 5}, {}, {}},
        // The strip's corners share cells pairwise, but merging them would lose its 5 square
        // units: it is kept.
        {"0.5 unit strip",
         &kSquare,
         {0.5f, 15},
         {0.5f, -5},
         {{{0.5f, 10}, {10, 10}, {10, 0}, {0.5f, 0}}},
         {{{0.5f, 0}, {0, 0}, {0, 10}, {0.5f, 10}}}},
        {"1.5 unit strip",
         &kSquare,
         {1.5f, 15},
         {1.5f, -5},
         {{{1.5f, 10}, {10, 10}, {10, 0}, {1.5f, 0}}},
         {{{1.5f, 0}, {0, 0}, {0, 10}, {1.5f, 10}}}},
        // Far from the origin a crossing point rounds to 0.125 behind the line; that must not
        // send the piece in front of the line to the negative side.
        {"long slash, crossing rounded behind the line",
         &kSquareFar,
         {37, -157},
         {1111, 1161},
         {{{900, 902.063293f}, {900, 1000}, {979.805786f, 1000}}},
         {{{979.805786f, 1000}, {1000, 1000}, {1000, 900}, {900, 900}, {900, 902.063293f}}}},
        // The crossing (100.7, 122) and the corner (100.4, 122) share a cell; merging them
        // would cut off a sliver of 16.8 square units, so both stay.
        {"crossing and corner in one cell",
         &kTallBox,
         {100.7f, 122},
         {140, 10},
         {{{100.7f, 122}, {146.4f, 122}, {146.4f, 10}, {140, 10}}},
         {{{140, 10}, {100.4f, 10}, {100.4f, 122}, {100.7f, 122}}}},
        // A 0.05-deep apex of 0.04 square units is dropped; the rest lies in front.
        {"sliver under one square unit", &kFlat, {150, 2.95f}, {-50, 2.95f}, {kFlatRest}, {}},
        // The apex lies 0.09 units behind the line: well inside the rounding of the crossings
        // at this length, but its farthest point decides its side.
        {"thin sliver behind the line",
         &kWide,
         {1500, 2.91f},
         {-500, 2.91f},
         {{{515, 2.91f}, {1000, 0}, {0, 0}, {485, 2.91f}}},
         {{{485, 2.91f}, {500, 3}, {515, 2.91f}}}},
        {"thin sliver in front of the line",
         &kWide,
         {-500, 2.91f},
         {1500, 2.91f},
         {{{485, 2.91f}, {500, 3}, {515, 2.91f}}},
         {{{515, 2.91f}, {1000, 0}, {0, 0}, {485, 2.91f}}}},
        {"U across both arms",
         &kU,
         {-5, 20},
         {35, 20},
         {{{0, 20}, {0, 30}, {10, 30}, {10, 20}}, {{20, 20}, {20, 30}, {30, 30}, {30, 20}}},
         {{{30, 20}, {30, 0}, {0, 0}, {0, 20}, {10, 20}, {10, 10}, {20, 10}, {20, 20}}}},
        {"U below the arms",
         &kU,
         {-5, 5},
         {35, 5},
         {{{0, 5}, {0, 30}, {10, 30}, {10, 10}, {20, 10}, {20, 30}, {30, 30}, {30, 5}}},
         {{{30, 5}, {30, 0}, {0, 0}, {0, 5}}}},
        // The upper piece runs on over the end of the outline to its start.
        {"sixteen corners across",
         &kSixteen,
         {-5, 6},
         {20, 6},
         {{{0, 6},
           {0, 8},
           {1, 10},
           {2, 11},
           {4, 12},
           {8, 12},
           {10, 11},
           {11, 10},
           {12, 8},
           {12, 6}}},
         {{{12, 6}, {12, 4}, {11, 2}, {10, 1}, {8, 0}, {4, 0}, {2, 1}, {1, 2}, {0, 4}, {0, 6}}}},
        {"sixteen corners across, slash reversed",
         &kSixteen,
         {20, 6},
         {-5, 6},
         {{{12, 6}, {12, 4}, {11, 2}, {10, 1}, {8, 0}, {4, 0}, {2, 1}, {1, 2}, {0, 4}, {0, 6}}},
         {{{0, 6},
           {0, 8},
           {1, 10},
           {2, 11},
           {4, 12},
           {8, 12},
           {10, 11},
           {11, 10},
           {12, 8},
           {12, 6}}}},
        // The edge from the last corner to the first is the first to cross.
        {"sixteen corners, across the closing edge",
         &kSixteen,
         {3, 20},
         {3, -5},
         {{{3, 11.5f},
           {4, 12},
           {8, 12},
           {10, 11},
           {11, 10},
           {12, 8},
           {12, 4},
           {11, 2},
           {10, 1},
           {8, 0},
           {4, 0},
           {3, 0.5f}}},
         {{{3, 0.5f}, {2, 1}, {1, 2}, {0, 4}, {0, 8}, {1, 10}, {2, 11}, {3, 11.5f}}}},
    };
    for (const CutCase& c : cases) {
        // Constructing from the constant must not reorder it, or the expected lists below would be
        // shifted.
        Polygon outline(*c.outline);
        ASSERT_TRUE(samePoints(outline.points(), *c.outline)) << c.name;
        test::LogCapture log;
        Polygon::CutResult result = outline.cut(c.a, c.b);
        const std::vector<std::string> messages = log.messages();
        EXPECT_TRUE(samePieces(result.first, c.first)) << c.name << " (first)";
        EXPECT_TRUE(samePieces(result.second, c.second)) << c.name << " (second)";
        EXPECT_TRUE(messages.empty()) << c.name;
        // The cut must leave the polygon it is called on unchanged.
        EXPECT_TRUE(samePoints(outline.points(), *c.outline)) << c.name << ": input changed";
    }
}

// Lines that pass within about 1e-5 of a corner far from the origin: the corner lies within the
// rounding of the coordinates, and both its edges' crossings round onto nearly the same spot.
TEST(PolygonTest, CutNextToACornerFarOutKeepsEveryPiece) {
    struct Case {
        Points outline;
        P a, b;
    };
    // Each outline lies over 1500 units from the origin, with a slash passing a corner. Losing a
    // piece there would show both as a wrong count and as lost area.
    const Case cases[] = {
        {{{1019.13928f, -1575.03687f}, {1043.66479f, -1610.40369f}, {1029.31995f, -1627.03418f},
          {995.692078f, -1630.47864f}, {978.448486f, -1646.98962f}, {949.450989f, -1677.58398f},
          {926.805664f, -1658.38147f}, {891.498169f, -1642.38196f}, {908.371338f, -1607.31775f},
          {849.230408f, -1601.19043f}, {878.05426f, -1575.63062f},  {853.567688f, -1534.50305f},
          {880.753845f, -1515.52161f}, {895.842712f, -1504.99939f}, {932.941589f, -1516.36975f},
          {941.3479f, -1460.44531f},   {971.068237f, -1512.12744f}, {1020.95166f, -1480.42004f},
          {1003.8949f, -1525.37964f},  {1058.20911f, -1533.22778f}, {1054.82361f, -1557.15527f}},
         {956.934509f, -1302.27527f},
         {1050.85535f, -1748.48401f}},
        {{{-2325.1228f, 511.455231f},
          {-2361.26465f, 506.302765f},
          {-2391.54761f, 466.575806f},
          {-2440.98242f, 490.04126f},
          {-2474.79663f, 528.612427f},
          {-2466.18188f, 549.996521f},
          {-2422.34033f, 570.253845f},
          {-2396.25806f, 608.942566f},
          {-2352.14404f, 605.905701f},
          {-2357.99048f, 553.989563f}},
         {-2240.39453f, 610.492676f},
         {-2482.13477f, 402.112823f}},
    };
    for (const Case& c : cases) {
        const Polygon outline(c.outline);
        const Polygon::CutResult result = outline.cut(c.a, c.b);
        EXPECT_EQ(result.first.size(), 2u);
        EXPECT_EQ(result.second.size(), 1u);
        double kept = 0.0;
        for (const std::vector<Polygon>* side : {&result.first, &result.second}) {
            for (const Polygon& piece : *side)
                kept += piece.signedArea();
        }
        // Float areas of the pieces are added in double precision, with a 1 % tolerance.
        EXPECT_NEAR(kept, outline.signedArea(), 0.01 * outline.signedArea());
    }
}

TEST(PolygonTest, CutPiecesCanBeCutAgain) {
    Polygon square(kSquare);
    Polygon::CutResult halves = square.cut({-5, 5}, {15, 5});
    ASSERT_EQ(halves.first.size(), 1u);
    // The upper half (0,5),(0,10),(10,10),(10,5) is cut by an upward line at x 5. Its left side, x
    // below 5, becomes first.
    Polygon::CutResult quarters = halves.first[0].cut({5, -5}, {5, 15});
    EXPECT_TRUE(samePieces(quarters.first, {{{5, 5}, {0, 5}, {0, 10}, {5, 10}}}));
    EXPECT_TRUE(samePieces(quarters.second, {{{5, 10}, {10, 10}, {10, 5}, {5, 5}}}));
}

TEST(PolygonTest, CutOfTheEmptyPolygonReturnsItWhole) {
    // An empty polygon comes back as one empty piece in first, not as an empty list.
    Polygon::CutResult result = Polygon().cut({0, 0}, {1, 1});
    ASSERT_EQ(result.first.size(), 1u);
    EXPECT_TRUE(result.first[0].empty());
    EXPECT_TRUE(result.second.empty());
}

// What the cut makes of a traced piece, which benchmarks also call on their own pieces.
TEST(PolygonTest, ClosePieceMergesDropsAndNormalises) {
    struct Case {
        const char* what;
        Points piece;
        // Whether closePiece should return true, meaning the piece is kept.
        bool kept;
        // The corners expected after closePiece has normalised the piece in place.
        Points closed;
    };
    const Case cases[] = {
        {"counter-clockwise turns", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true, kSquare},
        {"collinear point goes", {{0, 10}, {5, 10}, {10, 10}, {10, 0}, {0, 0}}, true, kSquare},
        {"repeated point merges", {{0, 10}, {10, 10}, {10, 10}, {10, 0}, {0, 0}}, true, kSquare},
        {"thin strip's corners in one cell stay",
         {{0, 0.5f}, {40, 0.5f}, {40, 0}, {0, 0}},
         true,
         {{0, 0.5f}, {40, 0.5f}, {40, 0}, {0, 0}}},
        {"under one square unit is dropped", {{0, 0.05f}, {10, 0.05f}, {10, 0}, {0, 0}}, false, {}},
        {"two points are dropped", {{0, 0}, {10, 10}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Points piece = c.piece;
        // An assertion, so a wrong keep decision stops the case before the point comparison. For
        // dropped pieces the vector's contents are not checked.
        ASSERT_EQ(Polygon::closePiece(piece), c.kept);
        if (c.kept) {
            EXPECT_TRUE(samePoints(piece, c.closed));
        }
    }
}

}  // namespace
}  // namespace vosk

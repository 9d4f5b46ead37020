// The cuts of the crew run in world coordinates, on the enemies' own shapes placed at
// fractional positions: no sizeable piece may be lost and each list holds its own side.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/polygon.h"

namespace vosk {
namespace {

using Point = Vec2<float>;

// A crew silhouette of 14 corners, feet apart and hands out (concave at the crotch and under
// the arms), and a layer picture's quad.
const std::vector<Point> kBody = {{-12, -50}, {-4, -50}, {0, -20},  {4, -50}, {12, -50},
                                  {14, 10},   {24, 28},  {18, 32},  {12, 40}, {6, 44},
                                  {-6, 44},   {-12, 40}, {-24, 30}, {-14, 10}};
const std::vector<Point> kQuad = {{-20, -25}, {-20, 25}, {20, 25}, {20, -25}};

// Where the shapes are cut: the places the game puts them at.
const Point kPlaces[] = {{100.37f, 40.25f}, {0.5f, 0.5f}, {-0.4f, 90.6f}};

struct Line {
    const char* name;
    const std::vector<Point>* shape;
    Point through;  // in the shape's frame
    Point direction;
};

const Line kLines[] = {
    {"body: through a corner", &kBody, {-12, -50}, {1, 0.7f}},
    {"body: within 0.5 of a corner", &kBody, {-11.6f, -50}, {1, -1}},
    {"body: along the soles", &kBody, {0, -50}, {1, 0}},
    {"body: 0.5 inside the soles", &kBody, {0, -49.5f}, {1, 0}},
    {"body: 0.5 inside the right hand", &kBody, {23.5f, 0}, {0, 1}},
    {"body: steep through both arms' roots", &kBody, {0, 0}, {0.05f, 1}},
    {"body: shallow across both hands", &kBody, {0, 29}, {1, 0.05f}},
    {"quad: through a corner", &kQuad, {-20, -25}, {1, 0.4f}},
    {"quad: within 0.5 of a corner", &kQuad, {-19.7f, -25}, {1, -1}},
    {"quad: along an edge", &kQuad, {-20, 0}, {0, 1}},
    {"quad: 0.5 inside an edge", &kQuad, {-19.5f, 0}, {0, -1}},
    {"quad: steep", &kQuad, {0.3f, 0}, {0.05f, 1}},
    {"quad: shallow", &kQuad, {0, 0.3f}, {1, 0.05f}},
};

float areaOf(const std::vector<Polygon>& pieces) {
    float sum = 0;
    for (const Polygon& p : pieces)
        sum += p.signedArea();
    return sum;
}

// The worst distance by which a piece's points lie on the wrong side (0 when none does).
float wrongSide(const Polygon& piece, Point a, Point b, bool left) {
    const Point d = b - a;
    const float length = std::sqrt(dot(d, d));
    float worst = 0;
    for (const Point& p : piece.points()) {
        const float side = cross(d, p - a) / length;
        worst = std::max(worst, left ? -side : side);
    }
    return worst;
}

TEST(CrewCutGeometryTest, CutsAtFractionalPlacesKeepEveryPieceOnItsSide) {
    for (const Point& place : kPlaces) {
        for (const Line& line : kLines) {
            SCOPED_TRACE(std::string(line.name) + " at " + std::to_string(place.x));
            Polygon shape(*line.shape);
            shape.translate(place.x, place.y);
            const Point a = line.through + place - line.direction * 100;
            const Point b = line.through + place + line.direction * 100;
            const Polygon::CutResult sides = shape.cut(a, b);
            EXPECT_NEAR(areaOf(sides.first) + areaOf(sides.second), shape.signedArea(), 2);
            for (const Polygon& p : sides.first)
                EXPECT_LT(wrongSide(p, a, b, true), 0.2f);
            for (const Polygon& p : sides.second)
                EXPECT_LT(wrongSide(p, a, b, false), 0.2f);
        }
    }
}

}  // namespace
}  // namespace vosk

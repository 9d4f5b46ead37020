/*
 * Tests draw-element geometry: unit quad corners and bounds under a transform, textured quad
 * bounds, and the index pairs polylines write into the engine's indexed buffer. Between polyline
 * cases upload() empties that buffer, as the final empty check shows, so each case's indices start
 * again from 0.
 */
#include "engine/render/draw_element.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/render_test_fixture.h"

namespace vosk::vre {
namespace {

class DrawElementTest : public test::RenderTest {
  protected:
    // Fills the polylines, in order, into the indexed buffer; returns its indices.
    std::vector<uint16_t> fillLines(
        std::initializer_list<std::pair<std::vector<Vec2<float>>, bool>> lines) {
        for (const auto& l : lines) {
            // Each element lives only for its own fill; what it wrote stays in the buffer.
            PolylineElement e(Rgba(1, 2, 3, 4), l.first, l.second, this->lines());
            e.fill(indexed);
        }
        return indexed->indices();
    }
    std::vector<Vec2<float>> positions() {
        std::vector<Vec2<float>> out;
        for (const ColoredVertex& v : indexed->vertices())
            out.emplace_back(v.x, v.y);
        return out;
    }

    IndexedVertexBuffer* indexed = engine_.buffers().indexedBuffer();
};

TEST_F(DrawElementTest, UnitQuadCornersAndBounds) {
    ColorQuadElement identity(quads(), Rgba(), Transform());
    const Vec2<float> expected[4] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(identity.corners()[i], expected[i]);
    EXPECT_EQ(identity.bounds(), Rect<float>(-0.5f, -0.5f, 1, 1));

    const float r = std::sqrt(0.5f);
    // A 45-degree turn moved to (10, 20): corner (-,-) maps to x = -0.5r + 0.5r + 10 = 10 and y =
    // 20 - r, so the box is 2r = sqrt(2) wide and high, centred on (10, 20).
    ColorQuadElement turned(quads(), Rgba(), Transform{r, -r, 10, r, r, 20});
    EXPECT_NEAR(turned.bounds().size.x, std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(turned.bounds().size.y, std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(turned.bounds().origin.x + turned.bounds().size.x / 2, 10, 1e-5);
    EXPECT_NEAR(turned.bounds().origin.y + turned.bounds().size.y / 2, 20, 1e-5);
}

TEST_F(DrawElementTest, TexturedQuadBoundsComeFromPositionsOnly) {
    // The large texture coordinates would widen the box if the bounds read them; only the first
    // two fields, the positions, count.
    TexturedVertex v[4] = {{1, 2, 0, 0, 0, 0, -500, 900},
                           {1, 6, 0, 0, 0, 0, 0, 0},
                           {5, 2, 0, 0, 0, 0, 700, -30},
                           {5, 6, 0, 0, 0, 0, 0, 0}};
    // A null context is enough, since only the bounds are checked.
    TexturedQuadElement e(nullptr, v);
    EXPECT_EQ(e.bounds(), Rect<float>(1, 2, 4, 4));
}

TEST_F(DrawElementTest, PolylineIndexPairs) {
    using Idx = std::vector<uint16_t>;
    const Vec2<float> p0(1, 1), p1(5, 1), p2(5, 5);
    EXPECT_EQ(fillLines({{{p0, p1}, false}}), (Idx{0, 1}));
    indexed->upload();
    EXPECT_EQ(fillLines({{{p0, p1}, true}}), (Idx{0, 1, 1, 2}));
    EXPECT_EQ(positions(), (std::vector<Vec2<float>>{p0, p1, p0}));
    indexed->upload();
    EXPECT_EQ(fillLines({{{p0, p1, p2}, true}}), (Idx{0, 1, 1, 2, 2, 3}));
    EXPECT_EQ(positions(), (std::vector<Vec2<float>>{p0, p1, p2, p0}));
    indexed->upload();
    // The second outline's indices start after the first one's vertices.
    EXPECT_EQ(fillLines({{{p0, p1, p2}, false}, {{p0, p1}, true}}), (Idx{0, 1, 1, 2, 3, 4, 4, 5}));
    // Every vertex carries the element's colour, whose alpha is 4.
    EXPECT_EQ(indexed->vertices().front().a, 4);
    indexed->upload();
    // Fewer than two points draw nothing.
    EXPECT_EQ(fillLines({{{p0}, true}, {{}, true}}), Idx{});
    EXPECT_TRUE(indexed->vertices().empty());
}

}  // namespace
}  // namespace vosk::vre

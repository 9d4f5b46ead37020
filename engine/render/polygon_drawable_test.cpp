/*
 * Tests the polygon and colour-quad drawables on the RenderTest fixture. It covers type ids and
 * kind chains, the context each drawable picks, what emit adds to the engine's pending elements,
 * outlines under a transform, and how blend and indexed changes move a drawable between contexts.
 * Emitted elements are filled into the indexed buffer so their vertices and indices can be read.
 */
#include "engine/render/polygon_drawable.h"

#include <gtest/gtest.h>

#include "engine/render/color_quad_drawable.h"
#include "engine/render/drawable_test_support.h"
#include "engine/render/render_test_fixture.h"
#include "tests/support/log_capture.h"

namespace vosk {
namespace {

using Points = std::vector<Vec2<float>>;
using vre::BlendMode;

class PolygonDrawableTest : public vre::test::RenderTest {
  protected:
    vre::IndexedVertexBuffer* indexed() { return engine_.buffers().indexedBuffer(); }
};

TEST_F(PolygonDrawableTest, KindAndContext) {
    PolygonDrawable p(Points{{0, 0}, {10, 0}, {0, 10}}, Rgba(1, 2, 3, 4));
    // The polygon's type id is 5. Along its class chain it is also a kind of 2 and 6, but not of
    // 7, the colour quad's id.
    EXPECT_EQ(p.typeId(), 5);
    EXPECT_TRUE(p.isKindOf(5));
    EXPECT_TRUE(p.isKindOf(2));
    EXPECT_TRUE(p.isKindOf(6));
    EXPECT_FALSE(p.isKindOf(7));
    EXPECT_EQ(p.context, lines());
    EXPECT_EQ(p.blend(), BlendMode::opaque());
}

TEST_F(PolygonDrawableTest, EmitsOneClosedPolylineThroughTheTransform) {
    PolygonDrawable p(Points{{0, 0}, {10, 0}, {0, 10}}, Rgba(1, 2, 3, 4));
    p.emit(Transform());
    auto elements = vre::test::pendingElements(engine_);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0]->context(), p.context);
    vre::test::fillElement(elements[0]);
    Points positions;
    for (const vre::ColoredVertex& v : indexed()->vertices()) {
        positions.emplace_back(v.x, v.y);
        EXPECT_EQ(Rgba(v.r, v.g, v.b, v.a), Rgba(1, 2, 3, 4));
    }
    // Closing the outline repeats the first point as a fourth vertex. The three edges become the
    // index pairs 0-1, 1-2 and 2-3.
    EXPECT_EQ(positions, (Points{{0, 0}, {10, 0}, {0, 10}, {0, 0}}));
    EXPECT_EQ(indexed()->indices(), (std::vector<uint16_t>{0, 1, 1, 2, 2, 3}));
}

TEST_F(PolygonDrawableTest, EmitMapsPointsAndLaterChangesDoNotReachTheElement) {
    PolygonDrawable p(Points{{0, 0}, {10, 0}}, Rgba(9, 9, 9, 255));
    // Maps (0,0) to (5,7) and (10,0) to (2*10+5, 7), which is (25,7). The bounds are x 5, y 7,
    // width 20, height 0.
    p.emit(Transform{2, 0, 5, 0, 3, 7});
    p.points[1] = Vec2<float>(1000, 1000);
    // These edits come after emit and must not show in the filled vertices.
    p.color = Rgba();
    auto elements = vre::test::pendingElements(engine_);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0]->bounds(), Rect<float>(5, 7, 20, 0));
    vre::test::fillElement(elements[0]);
    EXPECT_EQ(indexed()->vertices()[1].x, 25);
    EXPECT_EQ(indexed()->vertices()[1].r, 9);
}

TEST_F(PolygonDrawableTest, FewerThanTwoPointsDrawNothing) {
    // Covers both the empty case and the single-point case.
    for (const Points& pts : {Points{}, Points{{3, 3}}}) {
        PolygonDrawable p(pts, Rgba(255, 255, 255, 255));
        p.emit(Transform());
    }
    EXPECT_EQ(engine_.pendingStats().elementsAdded, 0u);
}

TEST_F(PolygonDrawableTest, KeepsCollinearPointsButItsOutlineDropsThem) {
    PolygonDrawable p(Points{{0, 0}, {0, 5}, {0, 10}, {10, 0}}, Rgba());
    EXPECT_EQ(p.points.size(), 4u);
    // The middle point (0,5) lies on the edge from (0,0) to (0,10). It stays in points but not in
    // the outline. The translation by (1,1) moves the 10x10 box to start at (1,1).
    Polygon o = p.outline(Transform{1, 0, 1, 0, 1, 1});
    EXPECT_EQ(o.points().size(), 3u);
    EXPECT_EQ(o.boundingRect(), Rect<float>(1, 1, 10, 10));
}

TEST_F(PolygonDrawableTest, CollapsedOutlineIsEmptyWithTheErrorLine) {
    PolygonDrawable p(Points{{0, 0}, {10, 0}, {0, 10}}, Rgba());
    vosk::test::LogCapture log;
    // An all-zero transform maps every point to the origin. The outline comes back empty and at
    // least one line is logged.
    EXPECT_TRUE(p.outline(Transform{0, 0, 0, 0, 0, 0}).empty());
    EXPECT_FALSE(log.messages().empty());
}

TEST_F(PolygonDrawableTest, SetBlendChangesOnlyTheBlend) {
    PolygonDrawable p(Points{{0, 0}, {10, 0}}, Rgba());
    vre::Context* before = p.context;
    // The blend is already opaque, so the early return keeps the same context pointer.
    p.setBlend(BlendMode::opaque());
    EXPECT_EQ(p.context, before);
    p.setBlend(BlendMode::alphaBlend());
    EXPECT_EQ(p.context, lines(BlendMode::alphaBlend()));
}

class ColorQuadDrawableTest : public vre::test::RenderTest {};

TEST_F(ColorQuadDrawableTest, KindsAnswerAlongTheClassChain) {
    ColorQuadDrawable q(false, Rgba(0, 0, 0, 255));
    // The colour quad's type id is 7. It is a kind of 7, 2 and 6, and of none of the other ids
    // tried.
    EXPECT_EQ(q.typeId(), 7);
    EXPECT_EQ(ColorQuadDrawable::classTypeId, 7);
    for (int id : {7, 2, 6})
        EXPECT_TRUE(q.isKindOf(id)) << id;
    for (int id : {0, 1, 3, 4, 5, 8})
        EXPECT_FALSE(q.isKindOf(id)) << id;
}

TEST_F(ColorQuadDrawableTest, OutlineIsTheUnitSquareWhateverIndexedSays) {
    for (bool indexed : {false, true}) {
        ColorQuadDrawable q(indexed, Rgba(0, 0, 0, 255));
        EXPECT_EQ(q.outline(Transform()).points(),
                  (Points{{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}}));
        // The unit square scaled by 200x100 and moved by (40,30) spans x -60 to 140 and y -20 to
        // 80.
        EXPECT_EQ(q.outline(Transform{200, 0, 40, 0, 100, 30}).boundingRect(),
                  Rect<float>(-60, -20, 200, 100));
    }
}

TEST_F(ColorQuadDrawableTest, EmitsAColourQuadUnlessIndexed) {
    ColorQuadDrawable shown(false, Rgba(10, 20, 30, 255));
    ColorQuadDrawable marker(true, Rgba(10, 20, 30, 255));
    // An indexed colour quad emits nothing. Its type id stays 7.
    marker.emit(Transform());
    EXPECT_EQ(engine_.pendingStats().elementsAdded, 0u);
    EXPECT_EQ(marker.typeId(), 7);

    shown.emit(Transform{10, 0, 20, 0, 4, 30});
    auto elements = vre::test::pendingElements(engine_);
    ASSERT_EQ(elements.size(), 1u);
    auto* quad = static_cast<vre::ColorQuadElement*>(elements[0]);
    EXPECT_EQ(quad->context(), quads());
    EXPECT_EQ(quad->color(), Rgba(10, 20, 30, 255));
    // Scale 10x4 about the centre (20,30) spans x 15 to 25 and y 28 to 32.
    EXPECT_EQ(quad->bounds(), Rect<float>(15, 28, 10, 4));
}

TEST_F(ColorQuadDrawableTest, BlendFollowsAlphaInTheShortConstructor) {
    // Alpha 255 gives the opaque blend and alpha 128 gives alpha blending. Indexed quads use the
    // lines context, and an explicit blend overrides the alpha rule.
    EXPECT_EQ(ColorQuadDrawable(false, Rgba(1, 1, 1, 255)).context, quads(BlendMode::opaque()));
    EXPECT_EQ(ColorQuadDrawable(false, Rgba(1, 1, 1, 128)).context, quads(BlendMode::alphaBlend()));
    EXPECT_EQ(ColorQuadDrawable(true, Rgba(1, 1, 1, 128)).context, lines(BlendMode::alphaBlend()));
    const BlendMode* additive = BlendMode::get(1, 1);
    EXPECT_EQ(ColorQuadDrawable(false, Rgba(1, 1, 1, 255), additive).context, quads(additive));
}

TEST_F(ColorQuadDrawableTest, SetIndexedAndSetBlendKeepTheOtherHalfOfTheState) {
    const BlendMode* additive = BlendMode::get(1, 1);
    ColorQuadDrawable q(false, Rgba(1, 1, 1, 255), additive);
    // setIndexed swaps between the lines and quads contexts and keeps the blend. setBlend keeps
    // the indexed state. Repeating either call leaves the context unchanged.
    q.setIndexed(true);
    EXPECT_TRUE(q.indexed());
    EXPECT_EQ(q.context, lines(additive));
    q.setIndexed(true);
    EXPECT_EQ(q.context, lines(additive));
    q.setBlend(BlendMode::alphaBlend());
    EXPECT_EQ(q.context, lines(BlendMode::alphaBlend()));
    q.setIndexed(false);
    EXPECT_FALSE(q.indexed());
    EXPECT_EQ(q.context, quads(BlendMode::alphaBlend()));
    vre::Context* before = q.context;
    q.setBlend(BlendMode::alphaBlend());
    EXPECT_EQ(q.context, before);
}

}  // namespace
}  // namespace vosk

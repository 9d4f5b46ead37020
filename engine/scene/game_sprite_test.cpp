/*
 * Tests sector and polygon sprites: the vertices each emits into the engine's quad buffer, their
 * texels in a 64 x 32 picture, culling by bounds, the sprite colour override, and pixels actually
 * drawn. Each check emits a drawable, takes the single pending element, fills it and reads only
 * the vertices that fill appended; a flush and a frame allocator reset end the frame. Sector
 * angles run clockwise from 12 o'clock, so 0 to 90 is the upper right quarter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/drawable_test_support.h"
#include "engine/render/render_test_fixture.h"
#include "engine/render/sprite_colour_override.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/scene/polygon_sprite_drawable.h"
#include "engine/scene/sector_sprite_drawable.h"

namespace vosk {
namespace {

using Vertices = std::vector<vre::TexturedVertex>;

// An expected vertex: position and texel.
struct Corner {
    float x, y;
    int s, t;
};

// Sector and polygon sprites over a 64 x 32 picture at texel rectangle (0, 0, 64, 32).
class GameSpriteTest : public vre::test::RenderTest {
  protected:
    // Rect takes x, y, width, height, so the viewport spans -100 to 100 on both axes.
    GameSpriteTest() { engine_.setViewport(Rect<float>(-100, -100, 200, 200)); }

    // A page of 64 x 32 texels, the left half red and the right half green.
    static std::shared_ptr<vre::Texture> page() {
        // Four bytes per texel, row by row.
        std::vector<uint8_t> pixels;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 64; ++x)
                pixels.insert(pixels.end(),
                              {uint8_t(x < 32 ? 255 : 0), uint8_t(x < 32 ? 0 : 255), 0, 255});
        }
        return vre::Texture::create(1, 64, 32, pixels.data(), pixels.size(),
                                    vre::TextureSampling::defaults());
    }

    // The vertices the only pending element fills, four per quad.
    Vertices filled() {
        auto elements = vre::test::pendingElements(engine_);
        EXPECT_EQ(elements.size(), 1u);
        if (elements.size() != 1)
            return {};
        auto* buffer = engine_.buffers().quadsBuffer<vre::TexturedVertex>();
        // Vertices already in the buffer are skipped, so only this element's fill is returned.
        const size_t start = buffer->arrayPart().vertices().size();
        vre::test::fillElement(elements[0]);
        const auto& v = buffer->arrayPart().vertices();
        return Vertices(v.begin() + start, v.end());
    }

    // One frame with a sector sprite; the flush ends it while the sprite lives.
    Vertices sector(float start, float end) {
        SectorSpriteDrawable s(image_, start, end, Rgba(255, 255, 255, 255));
        s.emit(Transform());
        Vertices v = filled();
        engine_.flush();
        // Resets per-frame memory so the next call starts a fresh frame.
        vre::FrameAllocator::instance().reset();
        return v;
    }

    static void expectCorners(const Vertices& v, const std::vector<Corner>& want,
                              const char* what) {
        ASSERT_EQ(v.size(), want.size()) << what;
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_NEAR(v[i].x, want[i].x, 1e-4) << what << " vertex " << i;
            EXPECT_NEAR(v[i].y, want[i].y, 1e-4) << what << " vertex " << i;
            EXPECT_EQ(v[i].s, want[i].s) << what << " vertex " << i;
            EXPECT_EQ(v[i].t, want[i].t) << what << " vertex " << i;
        }
    }

    Image image_{page(), 0, 64 | 32 << 16};
};

// The picture's corners centred on the origin, in quad order (left, bottom), (left, top), (right,
// bottom), (right, top), and Q, the centre with texel (32, 16).
const Corner V0{-32, -16, 0, 0}, V1{-32, 16, 0, 32}, V2{32, -16, 64, 0}, V3{32, 16, 64, 32};
const Corner Q{0, 0, 32, 16};

TEST_F(GameSpriteTest, SectorSlicesFollowTheAngles) {
    const Corner top{0, 16, 32, 32};
    // Edge midpoints with their texels: a quarter runs from one midpoint round the corner between
    // to the next, closed on the centre.
    const Corner right{32, 0, 64, 16};
    const Corner left{-32, 0, 0, 16};
    struct Case {
        float start, end;
        std::vector<Corner> quads;
    } cases[] = {
        {0, 360, {V0, V1, V2, V3}},
        {360, 0, {V0, V1, V2, V3}},
        {0, 90, {top, V3, Q, right}},
        {270, 360, {left, V1, Q, top}},
        {90, 90, {}},
        {360, 360, {}},
        // The whole way round from 30 to 10: three quads, the last closed on the centre.
        {30, 10, {}},
    };
    for (const Case& c : cases) {
        Vertices v = sector(c.start, c.end);
        // 30 to 10 goes almost all the way round, so the start and end points on the top edge are
        // only checked for lying on it and in order.
        if (c.start == 30) {
            ASSERT_EQ(v.size(), 12u);
            // P = S, V3, V2, V0, V1, E: quads (S, V3, Q, V2), (V2, V0, Q, V1), (V1, E, Q, Q).
            expectCorners(Vertices(v.begin() + 1, v.begin() + 8), {V3, Q, V2, V2, V0, Q, V1},
                          "30/10 first two");
            expectCorners(Vertices(v.begin() + 10, v.end()), {Q, Q}, "30/10 last");
            EXPECT_NEAR(v[0].y, 16, 1e-4);
            EXPECT_NEAR(v[9].y, 16, 1e-4);
            EXPECT_GT(v[0].x, v[9].x) << "S at 30 lies right of E at 10";
            continue;
        }
        expectCorners(v, c.quads, (std::to_string(c.start) + "/" + std::to_string(c.end)).c_str());
    }
}

TEST_F(GameSpriteTest, ANarrowSliceIsOneTriangleOnTheTopEdge) {
    Vertices v = sector(10, 30);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[0].y, 16, 1e-4);
    EXPECT_NEAR(v[1].y, 16, 1e-4);
    // Both ends lie on the top edge; the third vertex is the centre and the fourth repeats the
    // second, giving one triangle.
    EXPECT_NEAR(v[0].x, 16 * tanf(10 * 3.1415927f / 180) * 2, 1e-3);
    EXPECT_LT(v[0].x, v[1].x);
    EXPECT_EQ(v[2].x, 0);
    EXPECT_EQ(v[3].x, v[1].x);
}

TEST_F(GameSpriteTest, FortyFiveDegreesIsTheCornerFromEitherSide) {
    Vertices v = sector(45, 100);
    ASSERT_FALSE(v.empty());
    // 45 degrees falls exactly on the top right corner, so the slice starts at V3.
    expectCorners(Vertices(v.begin(), v.begin() + 1), {V3}, "start at 45");
}

TEST_F(GameSpriteTest, AnglesFarOutsideTheCircleStillEnd) {
    for (auto [start, end] :
         {std::pair<float, float>{1e30f, 2e30f}, {-1e30f, 1e30f}, {NAN, 10}, {500, 720}}) {
        Vertices v = sector(start, end);
        // At most four quads, so huge, NaN and over-360 angles still give a bounded result.
        EXPECT_LE(v.size(), 16u) << start << " " << end;
    }
}

TEST_F(GameSpriteTest, APolygonSpriteCutsItsTrianglesFromThePicture) {
    // Corners map to texels: (-32, -16) to (0, 0), (32, -16) to (64, 0), (0, 16) to (32, 32).
    Polygon triangle({{-32, -16}, {32, -16}, {0, 16}});
    PolygonSpriteDrawable p(image_, triangle, Rgba(1, 2, 3, 4));
    EXPECT_EQ(p.indices.size(), 3u);
    p.emit(Transform());
    Vertices v = filled();
    ASSERT_EQ(v.size(), 4u);
    std::vector<std::pair<int, int>> texels;
    for (int i = 0; i < 3; ++i)
        texels.emplace_back(v[i].s, v[i].t);
    std::sort(texels.begin(), texels.end());
    EXPECT_EQ(texels, (std::vector<std::pair<int, int>>{{0, 0}, {32, 32}, {64, 0}}));
    // The triangle fills one quad, its fourth vertex repeating the third.
    EXPECT_EQ(v[3].x, v[2].x);
    EXPECT_EQ(v[3].y, v[2].y);
    EXPECT_EQ(Rgba(v[0].r, v[0].g, v[0].b, v[0].a), Rgba(1, 2, 3, 4));

    PolygonSpriteDrawable none(image_, Polygon(), Rgba(1, 2, 3, 4));
    none.emit(Transform());
    EXPECT_TRUE(none.indices.empty());
}

// The element keeps the frame's transform and reads the sprite's points at fill: its bounds
// (what the engine culls by) and the vertices it fills are the points placed through it.
TEST_F(GameSpriteTest, APolygonSpritePlacesItsPointsThroughTheFramesTransform) {
    PolygonSpriteDrawable p(image_, Polygon({{-32, -16}, {32, -16}, {0, 16}}), Rgba(1, 2, 3, 4));
    // x' = -2y + 10, y' = x + 20: (-32, -16) goes to (42, -12), (32, -16) to (42, 52), (0, 16) to
    // (-22, 20), so the bounds span 64 each way from (-22, -12).
    const Transform quarterTurn{0, -2, 10, 1, 0, 20};  // turned, twice as wide, moved
    p.emit(quarterTurn);
    auto elements = vre::test::pendingElements(engine_);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0]->bounds(), Rect<float>(-22, -12, 64, 64));
    EXPECT_FALSE(elements[0]->needsDestroy());
    Vertices v = filled();
    ASSERT_EQ(v.size(), 4u);
    std::vector<std::pair<float, float>> placed;
    for (int i = 0; i < 3; ++i)
        placed.emplace_back(v[i].x, v[i].y);
    std::sort(placed.begin(), placed.end());
    EXPECT_EQ(placed, (std::vector<std::pair<float, float>>{{-22, 20}, {42, -12}, {42, 52}}));
    engine_.flush();

    // Moved out of the viewport, it is culled by those bounds.
    p.emit(Transform{0, -2, 500, 1, 0, 20});
    EXPECT_TRUE(vre::test::pendingElements(engine_).empty());
}

TEST_F(GameSpriteTest, BothAreSpritesAndTakeTheOverrideColour) {
    SectorSpriteDrawable s(image_, 10, 200, Rgba(1, 1, 1, 1));
    PolygonSpriteDrawable p(image_, Polygon({{0, 0}, {10, 0}, {0, 10}}), Rgba(1, 1, 1, 1));
    // The outline of a plain sprite on the same picture, which both shapes must report.
    const Polygon whole = SpriteDrawable(image_, Rgba(1, 1, 1, 1)).outline(Transform());
    for (SpriteDrawable* d : {static_cast<SpriteDrawable*>(&s), static_cast<SpriteDrawable*>(&p)}) {
        EXPECT_EQ(d->typeId(), DRAWABLE_TYPE_SPRITE);
        EXPECT_EQ(d->outline(Transform()).points(), whole.points());
    }
    bool on = true;
    Rgba colour(9, 8, 7, 6);
    // Kept attached through emit and fill, and detached only after the vertices are read back.
    SpriteColourOverride::attach(&on, &colour);
    p.emit(Transform());
    Vertices v = filled();
    SpriteColourOverride::detach();
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(Rgba(v[0].r, v[0].g, v[0].b, v[0].a), colour);
}

TEST_F(GameSpriteTest, AGaugeDrawsItsSliceOnScreen) {
    // Pixel projection with a 64 x 64 viewport and the node at its centre (32, 32); y grows
    // upward, so (40, 36) is right of and above the centre.
    gl_.setPixelProjection();
    engine_.setViewport(Rect<float>(0, 0, 64, 64));
    Node root(-1);
    auto gauge = std::make_unique<SectorSpriteDrawable>(image_, 0, 90, Rgba(255, 255, 255, 255));
    SectorSpriteDrawable* sector = gauge.get();
    auto node = std::make_unique<Node>(std::move(gauge));
    node->x = 32;
    node->y = 32;
    root.addChild(std::move(node));
    auto draw = [&] {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        vre::FrameAllocator::instance().reset();
        engine_.setViewport(Rect<float>(0, 0, 64, 64));
        root.draw(Transform());
        engine_.flush();
    };
    draw();
    const Rgba black(0, 0, 0, 255), green(0, 255, 0, 255), red(255, 0, 0, 255);
    // The quarter from 12 to 3 o'clock: the right half of the picture, green, above centre.
    EXPECT_EQ(gl_.pixel(40, 36), green);
    EXPECT_EQ(gl_.pixel(60, 45), green);
    EXPECT_EQ(gl_.pixel(24, 36), black);
    EXPECT_EQ(gl_.pixel(40, 24), black);
    // Filled three quarters: 90 round to 360.
    sector->startAngle = 90;
    sector->endAngle = 360;
    draw();
    EXPECT_EQ(gl_.pixel(40, 36), black);
    EXPECT_EQ(gl_.pixel(40, 24), green);
    EXPECT_EQ(gl_.pixel(24, 24), red);
    EXPECT_EQ(gl_.pixel(24, 40), red);
}

}  // namespace
}  // namespace vosk

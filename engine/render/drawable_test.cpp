/*
 * Checks the fixed drawable type ids and the ones handed out past them, then an empty drawable's
 * kinds, its diamond outline through a transform, and that emitting it adds no element.
 */
#include "engine/render/drawable.h"

#include <gtest/gtest.h>

#include "engine/render/render_test_fixture.h"

namespace vosk {
namespace {

using Points = std::vector<Vec2<float>>;

TEST(DrawableTypeIdTest, FixedValues) {
    EXPECT_EQ(EmptyDrawable::classTypeId, 1);
    EXPECT_EQ(ColoredDrawable::classTypeId, 2);
    EXPECT_EQ(Drawable::classTypeId, 6);
    EXPECT_EQ(DRAWABLE_TYPE_CROPPED_SPRITE, 3);
    EXPECT_EQ(DRAWABLE_TYPE_SPRITE, 4);
    EXPECT_EQ(DRAWABLE_TYPE_POLYGON, 5);
    EXPECT_EQ(DRAWABLE_TYPE_COLOR_QUAD, 7);
    EXPECT_EQ(DRAWABLE_TYPE_TEXT, 8);
    EXPECT_EQ(DRAWABLE_TYPE_SECTOR_SPRITE, 9);
    EXPECT_EQ(DRAWABLE_TYPE_POLYGON_SPRITE, 10);
}

TEST(DrawableTypeIdTest, LaterKindsGetIdsPastTheTable) {
    int first = Drawable::nextTypeId();
    EXPECT_GE(first, DRAWABLE_TYPE_COUNT);
    // Each call hands out an id one above the call before, so two calls in a row differ by exactly
    // one.
    EXPECT_EQ(Drawable::nextTypeId(), first + 1);
}

TEST(EmptyDrawableTest, KindAndVisibility) {
    EmptyDrawable e;
    EXPECT_TRUE(e.visible);
    EXPECT_EQ(e.typeId(), 1);
    // Both its own id 1 and the Drawable id 6 match, while 2 and 0 do not.
    EXPECT_TRUE(e.isKindOf(1));
    EXPECT_TRUE(e.isKindOf(6));
    EXPECT_FALSE(e.isKindOf(2));
    EXPECT_FALSE(e.isKindOf(0));
}

TEST(EmptyDrawableTest, OutlineIsADiamondThroughTheTransform) {
    EmptyDrawable e;
    EXPECT_EQ(e.outline(Transform()).points(), (Points{{0, 1}, {1, 0}, {0, -1}, {-1, 0}}));
    EXPECT_EQ(e.outline(Transform{10, 0, 0, 0, 10, 0}).points(),
              (Points{{0, 10}, {10, 0}, {0, -10}, {-10, 0}}));
    // The last entry of each row translates, so the point (0, 1) becomes (0 + 5, 1 - 3) = (5, -2).
    EXPECT_EQ(e.outline(Transform{1, 0, 5, 0, 1, -3}).points(),
              (Points{{5, -2}, {6, -3}, {5, -4}, {4, -3}}));
}

class EmptyDrawableEmitTest : public vre::test::RenderTest {};

TEST_F(EmptyDrawableEmitTest, EmitAddsNothing) {
    EmptyDrawable e;
    e.emit(Transform());
    // elementsAdded counts culled elements too, so zero means emit passed on none at all.
    EXPECT_EQ(engine_.pendingStats().elementsAdded, 0u);
}

}  // namespace
}  // namespace vosk

/*
 * Tests for sprite drawables, cropped sprites and sprite batches, run against a render fixture.
 * Helpers build 128 x 64 pages, pack a picture's place and size into two ints, and fill the single
 * pending element into the textured quads buffer to read back its vertices. Cases cover type ids,
 * geometry and texels, batching and culling, snapping, the colour override, how contexts follow
 * blend, image and sampling, crop arithmetic with bad inputs, and a picture without a page.
 * Because elements read their drawable at fill time, each frame is flushed while the sprites it
 * drew still exist.
 */
#include "engine/scene/sprite_drawable.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/blend_mode.h"
#include "engine/render/drawable_test_support.h"
#include "engine/render/render_test_fixture.h"
#include "engine/render/sprite_colour_override.h"
#include "engine/render/texture.h"
#include "engine/scene/sprite_batch.h"
#include "tests/support/log_capture.h"

namespace vosk {
namespace {

using Points = std::vector<Vec2<float>>;
using vre::BlendMode;
using vre::TextureSampling;

class SpriteDrawableTest : public vre::test::RenderTest {
  protected:
    // A texture page of the pixel-format code, 128 x 64 texels.
    static std::shared_ptr<vre::Texture> page(
        int format = 1, const TextureSampling* sampling = TextureSampling::defaults()) {
        // 128 * 64 texels at four bytes each, all set to 0x80; the byte count is passed with the
        // pointer.
        std::vector<uint8_t> pixels(128 * 64 * 4, 0x80);
        return vre::Texture::create(format, 128, 64, pixels.data(), pixels.size(), sampling);
    }
    // A picture of w x h texels at (x, y) in the page.
    static Image picture(std::shared_ptr<vre::Texture> t, int x, int y, int w, int h) {
        // The low 16 bits carry x or w and the high 16 bits carry y or h: (10, 20) becomes 10 | 20
        // << 16.
        return Image(std::move(t), x | y << 16, w | h << 16);
    }

    // The only pending element, filled into its buffer; returns its four vertices.
    std::vector<vre::TexturedVertex> filled() {
        auto elements = vre::test::pendingElements(engine_);
        EXPECT_EQ(elements.size(), 1u);
        if (elements.size() != 1)
            return {};
        auto* buffer = engine_.buffers().quadsBuffer<vre::TexturedVertex>();
        // Only the vertices added by this fill are returned, even when the buffer already holds
        // earlier ones.
        size_t start = buffer->arrayPart().vertices().size();
        vre::test::fillElement(elements[0]);
        const auto& v = buffer->arrayPart().vertices();
        return std::vector<vre::TexturedVertex>(v.begin() + start, v.end());
    }
    static Points positions(const std::vector<vre::TexturedVertex>& v) {
        Points out;
        for (const auto& x : v)
            out.emplace_back(x.x, x.y);
        return out;
    }
    static std::vector<std::pair<int, int>> texels(const std::vector<vre::TexturedVertex>& v) {
        std::vector<std::pair<int, int>> out;
        for (const auto& x : v)
            out.emplace_back(x.s, x.t);
        return out;
    }
    using Texels = std::vector<std::pair<int, int>>;

    // Moves the sprite to the context of its present one with unit 0 sampling as given.
    void resample(SpriteDrawable& s, const TextureSampling* sampling) {
        // Only unit 0's sampling changes; blend and texture come from the present context.
        vre::ContextDesc desc(*s.context);
        desc.units[0].setSampling(sampling);
        s.setContext(engine_.getContext(desc));
    }

    // Ends the frame and starts another whose viewport takes in the origin.
    void newFrame() {
        // The frame allocator is reset after the flush, so batch memory from the ended frame is
        // not reused; batches built later capture the new viewport.
        engine_.flush();
        vre::FrameAllocator::instance().reset();
        engine_.setViewport(Rect<float>(-100, -100, 200, 200));
    }
    Rect<float> onlyBounds() {
        auto elements = vre::test::pendingElements(engine_);
        // A rectangle of -1s stands in for an answer when there is not exactly one element.
        return elements.size() == 1 ? elements[0]->bounds() : Rect<float>(-1, -1, -1, -1);
    }

    std::shared_ptr<vre::Texture> rgba_ = page();
};

TEST_F(SpriteDrawableTest, KindsAnswerAlongTheClassChain) {
    SpriteDrawable s(picture(rgba_, 0, 0, 8, 8), Rgba(255, 255, 255, 255));
    CroppedSpriteDrawable c(s);
    // The sprite answers to 4, 2 and 6; the cropped kind adds its own 3 and inherits the rest.
    EXPECT_EQ(SpriteDrawable::classTypeId, 4);
    EXPECT_EQ(s.typeId(), 4);
    EXPECT_EQ(c.typeId(), 3);
    for (int id : {4, 2, 6})
        EXPECT_TRUE(s.isKindOf(id)) << id;
    for (int id : {1, 3, 5, 7, 8})
        EXPECT_FALSE(s.isKindOf(id)) << id;
    for (int id : {3, 4, 2, 6})
        EXPECT_TRUE(c.isKindOf(id)) << id;
    EXPECT_FALSE(c.isKindOf(7));
    EXPECT_EQ(s.secondColor, Rgba(0, 0, 0, 255));
    EXPECT_TRUE(s.visible);
}

TEST_F(SpriteDrawableTest, CornersBoundsOutlineAndTexelsUnderTheIdentity) {
    // A 64 x 32 picture at (10, 20): half sizes 32 and 16, texels from 10 to 74 across and 20 to
    // 52 down.
    SpriteDrawable s(picture(rgba_, 10, 20, 64, 32), Rgba(1, 2, 3, 4));
    EXPECT_EQ(s.outline(Transform()).points(),
              (Points{{-32, -16}, {-32, 16}, {32, 16}, {32, -16}}));
    s.emit(Transform());
    auto elements = vre::test::pendingElements(engine_);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0]->context(), s.context);
    EXPECT_EQ(elements[0]->bounds(), Rect<float>(-32, -16, 64, 32));
    auto v = filled();
    EXPECT_EQ(positions(v), (Points{{-32, -16}, {-32, 16}, {32, -16}, {32, 16}}));
    EXPECT_EQ(texels(v), (Texels{{10, 20}, {10, 52}, {74, 20}, {74, 52}}));
    for (const auto& x : v)
        EXPECT_EQ(Rgba(x.r, x.g, x.b, x.a), Rgba(1, 2, 3, 4));
}

TEST_F(SpriteDrawableTest, ABatchWritesEachQuadAsTheSpriteWouldAndLeavesOutTheOffScreenOnes) {
    SpriteDrawable s(picture(rgba_, 10, 20, 8, 4), Rgba(1, 2, 3, 4));
    const Transform placed[] = {Transform{1, 0, 20, 0, 1, 30}, Transform{0, -2, 5, 1, 0, 9},
                                Transform{1, 0, 500, 0, 1, 30}};
    const Rgba colours[] = {Rgba(9, 8, 7, 6), Rgba(5, 4, 3, 2), Rgba(1, 1, 1, 1)};
    // The sprite's own quads, one element each, as reference.
    std::vector<vre::TexturedVertex> reference;
    // Each reference quad is emitted alone and flushed; the 64 x 64 viewport set here is the one
    // the batch captures below.
    for (int i = 0; i < 2; ++i) {
        s.color = colours[i];
        s.emit(placed[i]);
        const std::vector<vre::TexturedVertex> v = filled();
        reference.insert(reference.end(), v.begin(), v.end());
        engine_.flush();
        vre::FrameAllocator::instance().reset();
        engine_.setViewport(Rect<float>(0, 0, 64, 64));
    }
    SpriteBatch batch(s, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(batch.add(placed[i], colours[i]));
    // The third transform moves the sprite to x 500, outside the viewport.
    EXPECT_EQ(batch.count(), 2) << "the third lies outside the 64 x 64 viewport";
    batch.submit();
    auto elements = vre::test::pendingElements(engine_);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0]->context(), s.context);
    const std::vector<vre::TexturedVertex> v = filled();
    ASSERT_EQ(v.size(), reference.size());
    EXPECT_EQ(positions(v), positions(reference));
    EXPECT_EQ(texels(v), texels(reference));
    // Four vertices per quad, so vertex i carries the colour of quad i / 4.
    for (size_t i = 0; i < v.size(); ++i)
        EXPECT_EQ(Rgba(v[i].r, v[i].g, v[i].b, v[i].a), colours[i / 4]) << i;
}

TEST_F(SpriteDrawableTest, AFullBatchRefusesAndAnOffScreenQuadTakesNoRoom) {
    SpriteDrawable s(picture(rgba_, 10, 20, 8, 4), Rgba(1, 2, 3, 4));
    const Transform inside{1, 0, 20, 0, 1, 30}, outside{1, 0, 500, 0, 1, 30};
    SpriteBatch batch(s, 1);
    // A culled add still returns true yet takes no room, so the capacity of one is left for the
    // inside quad.
    EXPECT_TRUE(batch.add(outside, s.color));
    EXPECT_EQ(batch.count(), 0);
    EXPECT_TRUE(batch.add(inside, s.color));
    EXPECT_FALSE(batch.add(inside, s.color)) << "full";
    EXPECT_FALSE(batch.add(outside, s.color)) << "full, even for a quad that would be culled";
    EXPECT_EQ(batch.count(), 1);
    batch.submit();
    EXPECT_EQ(vre::test::pendingElements(engine_).size(), 1u);
}

TEST_F(SpriteDrawableTest, NearestSnapsEveryCoordinate) {
    SpriteDrawable s(picture(rgba_, 0, 0, 64, 32), Rgba(255, 255, 255, 255));
    s.nearest = true;
    s.emit(Transform{1, 0, 10.3f, 0, 1, 5.7f});
    // Corner (-32, -16) moved by (10.3, 5.7) is (-21.7, -10.3); rounding gives -22 and -10, plus
    // 0.375.
    EXPECT_EQ(
        positions(filled()),
        (Points{{-21.625f, -9.625f}, {-21.625f, 22.375f}, {42.375f, -9.625f}, {42.375f, 22.375f}}));

    struct Case {
        float in, out;
    };
    newFrame();
    // Halves round upward: -0.5 goes to 0, then plus 0.375.
    for (Case c : {Case{0.5f, 1.375f}, Case{-0.5f, 0.375f}, Case{-1.5f, -0.625f}}) {
        SpriteDrawable one(picture(rgba_, 0, 0, 1, 1), Rgba(), BlendMode::opaque());
        one.nearest = true;
        // A one-texel sprite at c.in + 0.5 puts its left edge at exactly c.in.
        one.emit(Transform{1, 0, c.in + 0.5f, 0, 1, 0});
        EXPECT_EQ(onlyBounds().origin.x, c.out) << c.in;
        // Flushing before the loop ends its sprite keeps the element from reading a destroyed
        // drawable.
        newFrame();  // before the sprite goes: its element reads it at flush
    }
}

TEST_F(SpriteDrawableTest, ColourOverrideAppliesToSpritesButNotToCroppedOnes) {
    bool active = true;
    Rgba colour(9, 8, 7, 6);
    SpriteColourOverride::attach(&active, &colour);
    SpriteDrawable s(picture(rgba_, 0, 0, 8, 8), Rgba(1, 2, 3, 4));
    CroppedSpriteDrawable c(s);
    s.emit(Transform());
    auto v = filled();
    EXPECT_EQ(Rgba(v[0].r, v[0].g, v[0].b, v[0].a), colour);

    newFrame();
    c.emit(Transform());
    v = filled();
    // The cropped copy keeps its own colour (1, 2, 3, 4) while the override is active.
    EXPECT_EQ(Rgba(v[3].r, v[3].g, v[3].b, v[3].a), Rgba(1, 2, 3, 4));

    newFrame();
    // With the flag cleared, the sprite draws its own colour again.
    active = false;
    s.emit(Transform());
    v = filled();
    EXPECT_EQ(Rgba(v[0].r, v[0].g, v[0].b, v[0].a), Rgba(1, 2, 3, 4));
    SpriteColourOverride::detach();
    EXPECT_EQ(SpriteColourOverride::current(), nullptr);
}

TEST_F(SpriteDrawableTest, BlendComesFromTheTextureAlphaBits) {
    // The page of format code 0 gives the opaque blend; rgba_ of code 1 gives the alpha blend.
    Image opaque = picture(page(0), 0, 0, 4, 4);
    Image alpha = picture(rgba_, 0, 0, 4, 4);
    EXPECT_EQ(SpriteDrawable(opaque, Rgba()).blend(), BlendMode::opaque());
    EXPECT_EQ(SpriteDrawable(alpha, Rgba()).blend(), BlendMode::alphaBlend());
    // A blend given to the constructor is kept as it is, and the context matches makeContextDesc
    // with it.
    const BlendMode* additive = BlendMode::get(1, 1);
    SpriteDrawable given(alpha, Rgba(), additive);
    EXPECT_EQ(given.blend(), additive);
    EXPECT_EQ(given.context, engine_.getContext(SpriteDrawable::makeContextDesc(alpha, additive)));
    const vre::TextureUnitState& unit = given.context->unit(0);
    EXPECT_TRUE(unit.enabled);
    EXPECT_EQ(unit.texture.lock(), rgba_);
    EXPECT_EQ(unit.getSampling(), rgba_->sampling());
    EXPECT_EQ(given.context->mode(), static_cast<GLenum>(GL_TRIANGLES));
    EXPECT_FALSE(given.context->unit(1).enabled);
}

TEST_F(SpriteDrawableTest, SetBlendRebuildsFromTheImage) {
    Image img = picture(rgba_, 0, 0, 4, 4);
    SpriteDrawable s(img, Rgba());
    // Resampling to nearest sets nearest; setBlend with the blend already in use keeps the
    // context, while another blend rebuilds it from the image and loses the nearest sampling.
    resample(s, TextureSampling::get(1, 1, 0, 0));
    EXPECT_TRUE(s.nearest);

    vre::Context* before = s.context;
    s.setBlend(BlendMode::alphaBlend());
    EXPECT_EQ(s.context, before);
    s.setBlend(BlendMode::opaque());
    EXPECT_EQ(s.context,
              engine_.getContext(SpriteDrawable::makeContextDesc(img, BlendMode::opaque())));
    EXPECT_FALSE(s.nearest);
}

TEST_F(SpriteDrawableTest, SetImageChangesContextOnlyForAnotherPage) {
    Image a = picture(rgba_, 0, 0, 4, 4);
    SpriteDrawable s(a, Rgba());
    resample(s, TextureSampling::get(1, 1, 1, 1));
    vre::Context* before = s.context;

    // On the same page only the image changes; width and texels update while the context stays.
    Image samePage = picture(rgba_, 16, 8, 20, 10);
    s.setImage(samePage);
    EXPECT_EQ(s.context, before);
    EXPECT_EQ(s.image().width, 20);
    EXPECT_EQ(s.image().texels.x, 16);

    auto other = page();
    // Another page keeps unit 0's sampling and the blend from the old context, so nearest stays
    // set.
    s.setImage(picture(other, 0, 0, 4, 4));
    EXPECT_NE(s.context, before);
    EXPECT_EQ(s.context->unit(0).texture.lock(), other);
    EXPECT_EQ(s.context->unit(0).getSampling(), TextureSampling::get(1, 1, 1, 1));
    EXPECT_EQ(s.context->blend(), before->blend());
    EXPECT_TRUE(s.nearest);
    EXPECT_EQ(s.image().texture, other);
}

TEST_F(SpriteDrawableTest, SetContextFollowsTheMinifyingFilter) {
    SpriteDrawable s(picture(page(1, TextureSampling::get(1, 1, 0, 0)), 0, 0, 4, 4), Rgba());
    EXPECT_TRUE(s.nearest);
    resample(s, TextureSampling::defaults());
    EXPECT_FALSE(s.nearest);
}

TEST_F(SpriteDrawableTest, TexelsAreReadWhenTheFlushFills) {
    SpriteDrawable s(picture(rgba_, 0, 0, 8, 8), Rgba(255, 255, 255, 255));
    s.emit(Transform());
    // Texels are read at fill, so the bottom-right texel is 4 + 100 = 104, while positions keep
    // the 8 x 8 corner (4, 4) from emit.
    s.setImage(picture(rgba_, 4, 4, 100, 100));
    auto v = filled();
    EXPECT_EQ(texels(v)[3], std::make_pair(104, 104));
    EXPECT_EQ(positions(v)[3], Vec2<float>(4, 4));
}

TEST_F(SpriteDrawableTest, CroppedGeometryAndTexels) {
    SpriteDrawable s(picture(rgba_, 10, 20, 100, 40), Rgba(5, 5, 5, 5));
    // The copy inherits nearest and the context, yet its quad is never snapped.
    s.nearest = true;
    CroppedSpriteDrawable c(s);
    EXPECT_TRUE(c.nearest);
    EXPECT_EQ(c.context, s.context);
    EXPECT_EQ(c.image().texture, rgba_);
    c.cropRight = 0.25f;
    EXPECT_EQ(c.outline(Transform()).points(),
              (Points{{-50, -20}, {-50, 20}, {25, 20}, {25, -20}}));
    c.emit(Transform{1, 0, 0.3f, 0, 1, 0});
    auto v = filled();
    // Never snapped, whatever nearest says.
    EXPECT_EQ(positions(v), (Points{{-49.7f, -20}, {-49.7f, 20}, {25.3f, -20}, {25.3f, 20}}));
    // s1 = 10 + trunc(0.75 * 100) = 85, and t1 = 20 + 40 = 60.
    EXPECT_EQ(texels(v), (Texels{{10, 20}, {10, 60}, {85, 20}, {85, 60}}));
}

// A bar with no fill yet is cropped to nothing: it covers no ground and logs nothing.
TEST_F(SpriteDrawableTest, CroppedToNothingHasNoOutline) {
    SpriteDrawable s(picture(rgba_, 10, 20, 100, 40), Rgba(5, 5, 5, 5));
    CroppedSpriteDrawable c(s);
    // Each crop leaves zero width or height: left plus right 1, both halves, or top plus bottom 1.
    for (const auto& [left, right, top, bottom] :
         {std::tuple{0.0f, 1.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.7f, 0.3f}}) {
        c.cropLeft = left;
        c.cropRight = right;
        c.cropTop = top;
        c.cropBottom = bottom;
        test::LogCapture log;
        EXPECT_TRUE(c.outline(Transform()).empty()) << left << " " << right << " " << top;
        EXPECT_EQ(log.lines(), std::vector<std::string>{});
    }
}

TEST_F(SpriteDrawableTest, CroppedFractionsTruncateTowardsZero) {
    CroppedSpriteDrawable c(SpriteDrawable(picture(rgba_, 0, 0, 10, 10), Rgba(7, 7, 7, 7)));
    c.cropLeft = 0.25f;   // 2.5 texels: 2
    c.cropTop = 0.33f;    // 3.3: 3
    c.cropBottom = 0.1f;  // height 0.57 * 10 = 5.7: 5
    c.emit(Transform{1, 0, 20, 0, 1, 20});
    // Changed after emit but before the fill, so the vertices carry (8, 8, 8, 8).
    c.color = Rgba(8, 8, 8, 8);  // read at fill time
    auto v = filled();
    EXPECT_EQ(texels(v), (Texels{{2, 3}, {2, 8}, {9, 3}, {9, 8}}));
    EXPECT_EQ(v[0].r, 8);

    newFrame();
    c.cropLeft = c.cropRight = 0.5f;
    c.emit(Transform());
    // A crop to nothing still emits an element, with bounds of zero width.
    EXPECT_EQ(onlyBounds().size.x, 0);
}

// A bar worked out from a bad value (a price of 1e308, a maximum of 0) crops by NaN or by a
// huge fraction: the texels hold at the picture's edge or the 16-bit limit.
TEST_F(SpriteDrawableTest, CropsThatAreNoNumberOrHugeGiveHeldTexels) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float left, right;
        Texels want;
    } cases[] = {
        {nan, 0, {{0, 0}, {0, 10}, {0, 0}, {0, 10}}},
        {0, nan, {{0, 0}, {0, 10}, {0, 0}, {0, 10}}},
        {-inf, 0, {{-32768, 0}, {-32768, 10}, {-1, 0}, {-1, 10}}},
        {0, -1e30f, {{0, 0}, {0, 10}, {32767, 0}, {32767, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " " + std::to_string(c.right));
        CroppedSpriteDrawable cropped(
            SpriteDrawable(picture(rgba_, 0, 0, 10, 10), Rgba(7, 7, 7, 7)));
        cropped.cropLeft = c.left;
        cropped.cropRight = c.right;
        cropped.emit(Transform());
        EXPECT_EQ(texels(filled()), c.want);
        // The frame ends while the sprite its element reads still lives.
        newFrame();
    }
}

TEST_F(SpriteDrawableTest, PictureWithoutPageDrawsAndItsContextOutlivesTheFlush) {
    // No texture and an 8 x 8 size: the blend is opaque and unit 0 is left off.
    Image none(nullptr, 0, 8 | 8 << 16);
    SpriteDrawable s(none, Rgba(255, 255, 255, 255));
    EXPECT_EQ(s.blend(), BlendMode::opaque());
    vre::Context* c = s.context;
    s.emit(Transform{1, 0, 10, 0, 1, 10});
    engine_.flush();
    // After the flush the same description still returns the same context, and its textures are
    // not expired.
    EXPECT_EQ(engine_.getContext(SpriteDrawable::makeContextDesc(none)), c);
    EXPECT_FALSE(c->texturesExpired());
}

}  // namespace
}  // namespace vosk

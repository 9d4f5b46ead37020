/*
 * Draws a 3 x 2 image in every pixel format through the engine and reads the framebuffer to check
 * each texel. encode() writes the image in the format's byte layout, and expected() predicts what
 * the modulated, possibly blended texel shows over black. The fixture builds a context, draws a
 * quad whose texture coordinates are texel positions, and samples the centre of each texel's
 * screen cell. Later tests check modulate tinting, combine's alpha product, and the few calls a
 * switch between two modulating contexts needs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/render/gl.h"
#include "engine/render/render_test_fixture.h"
#include "engine/render/tex_env_mode.h"
#include "engine/render/texture.h"

namespace vosk::vre {
namespace {

// A 3 x 2 image (so every row but RGBA's is padded) drawn at 8 pixels per texel with nearest
// sampling at (8, 8): texel (i, j) covers [8 + 8i, 16 + 8i] x [8 + 8j, 16 + 8j].
const Rgba kTexels[2][3] = {
    {Rgba(255, 0, 0, 255), Rgba(0, 255, 0, 128), Rgba(0, 0, 255, 0)},
    {Rgba(255, 255, 255, 255), Rgba(200, 100, 40, 255), Rgba(96, 160, 224, 64)},
};

class TexturePixelsTest : public test::RenderTest {
  protected:
    void clear() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    Context* textured(const std::shared_ptr<Texture>& t, const TexEnvMode* env,
                      const BlendMode* blend) {
        ContextDesc desc(GL_TRIANGLES);
        desc.setBuffer(engine_.buffers().quadsBuffer<TexturedVertex>())
            .setBlend(blend)
            .setUnit(TextureUnitState(0, t, env, TextureSampling::get(1, 1, 1, 1)));
        return engine_.getContext(desc);
    }

    void drawImage(Context* c, Rgba color = Rgba(255, 255, 255, 255)) {
        auto v = [&](float x, float y, int16_t s, int16_t t) {
            return TexturedVertex{x, y, color.r, color.g, color.b, color.a, s, t};
        };
        // Corners run from (8, 8) to (32, 24) with texel coordinates 0 to 3 and 0 to 2. That
        // spreads 24 by 16 pixels over 3 by 2 texels, 8 pixels a texel, while the texture matrix
        // divides by the rounded size of 4.
        const TexturedVertex quad[4] = {v(8, 8, 0, 0), v(8, 24, 0, 2), v(32, 8, 3, 0),
                                        v(32, 24, 3, 2)};
        FrameAllocator::instance().reset();
        engine_.setViewport(Rect<float>(0, 0, 64, 64));
        engine_.addElement(std::make_unique<TexturedQuadElement>(c, quad));
        engine_.flush();
    }

    // 12 + 8i is 4 pixels into texel i's 8-pixel cell, its centre.
    Rgba texelOnScreen(int i, int j) { return gl_.pixel(12 + 8 * i, 12 + 8 * j); }
};

// Pixel data in the layout of the format, rows padded to four bytes.
std::vector<unsigned char> encode(const PixelFormat* f) {
    // Each row is rowStride(3) long with 0xEE in the padding; RGB's 9 bytes per row become 12.
    std::vector<unsigned char> out(f->rowStride(3) * 2, 0xEE);
    for (int j = 0; j < 2; ++j) {
        unsigned char* p = out.data() + f->rowStride(3) * j;
        for (int i = 0; i < 3; ++i) {
            const Rgba c = kTexels[j][i];
            unsigned v = 0;
            switch (f->id) {
                case 0:
                    *p++ = c.r, *p++ = c.g, *p++ = c.b;
                    break;
                case 1:
                    *p++ = c.r, *p++ = c.g, *p++ = c.b, *p++ = c.a;
                    break;
                case 2:
                    // 5-6-5 packing: (200, 100, 40) gives 25 << 11 | 25 << 5 | 5 = 52005.
                    v = (c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3);
                    break;
                case 3:
                    // 5-5-5-1 keeps only the top bit of alpha, so 128 is opaque and 64
                    // transparent.
                    v = (c.r >> 3) << 11 | (c.g >> 3) << 6 | (c.b >> 3) << 1 | (c.a >> 7);
                    break;
                case 4:
                    *p++ = c.a;
                    break;
                case 5:
                    *p++ = c.r;
                    break;
                case 6:
                    *p++ = c.r, *p++ = c.a;
                    break;
            }
            // Formats 2 and 3 write their packed value low byte first. Format 6 also has two bytes
            // a pixel, but it already wrote them as luminance and alpha.
            if (f->bytesPerPixel == 2 && f->id != 6) {
                *p++ = static_cast<unsigned char>(v & 0xFF);
                *p++ = static_cast<unsigned char>(v >> 8);
            }
        }
    }
    return out;
}

int widen(int v, int bits) {
    // Scales a value of the given bit width to 0 to 255, rounding to nearest: widen(25, 5) is
    // (6375 + 15) / 31 = 206, and widen(31, 5) is 255.
    return (v * 255 + ((1 << bits) - 1) / 2) / ((1 << bits) - 1);
}

// What a white quad of the texel shows over black: modulated, blended when the format has
// alpha bits.
Rgba expected(const PixelFormat* f, Rgba c) {
    int r = c.r, g = c.g, b = c.b, a = 255;
    switch (f->id) {
        case 1:
            a = c.a;
            break;
        case 2:
            r = widen(c.r >> 3, 5), g = widen(c.g >> 2, 6), b = widen(c.b >> 3, 5);
            break;
        case 3:
            r = widen(c.r >> 3, 5), g = widen(c.g >> 3, 5), b = widen(c.b >> 3, 5);
            a = (c.a >> 7) ? 255 : 0;
            break;
        case 4:
            // Under modulate, alpha-only texels take their colour from the white vertex, so only
            // alpha varies.
            r = g = b = 255, a = c.a;
            break;
        case 5:
            g = b = r;
            break;
        case 6:
            g = b = r, a = c.a;
            break;
    }
    if (f->hasAlpha()) {
        // Alpha blending over black multiplies by alpha with rounding: green 255 at alpha 128
        // gives (32640 + 127) / 255 = 128.
        r = (r * a + 127) / 255, g = (g * a + 127) / 255, b = (b * a + 127) / 255;
    }
    return Rgba(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255);
}

TEST_F(TexturePixelsTest, EveryFormatDrawsItsTexels) {
    // Exact where the data reaches the framebuffer unchanged; blending and the widening of
    // 5- and 6-bit components may round either way by a step.
    for (int code = 0; code < PixelFormat::kCount; ++code) {
        SCOPED_TRACE(code);
        const PixelFormat* f = PixelFormat::get(code);
        // Formats 0 and 5 carry 8-bit colour with no alpha, so the framebuffer shows them exactly.
        const int tolerance = (code == 0 || code == 5) ? 0 : 2;
        std::vector<unsigned char> data = encode(f);
        ASSERT_GE(data.size(), f->dataSize(3, 2));
        auto t = Texture::create(code, 3, 2, data.data(), f->dataSize(3, 2));
        ASSERT_NE(t, nullptr);
        // 3 is not a power of two, so both sides round up, and 2 becomes 4 as well.
        EXPECT_EQ(t->width(), 4.0f);
        EXPECT_EQ(t->height(), 4.0f);
        clear();
        const BlendMode* blend = f->hasAlpha() ? BlendMode::alphaBlend() : BlendMode::opaque();
        drawImage(textured(t, &texEnvModulate, blend));
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(testing::Message() << "texel " << i << "," << j);
                const Rgba want = expected(f, kTexels[j][i]);
                const Rgba got = texelOnScreen(i, j);
                EXPECT_LE(std::abs(got.r - want.r), tolerance) << int(got.r) << " " << int(want.r);
                EXPECT_LE(std::abs(got.g - want.g), tolerance) << int(got.g) << " " << int(want.g);
                EXPECT_LE(std::abs(got.b - want.b), tolerance) << int(got.b) << " " << int(want.b);
            }
        }
        // Nothing outside the quad.
        EXPECT_EQ(gl_.pixel(4, 4), Rgba(0, 0, 0, 255));
        // (36, 12) lies right of the quad, which ends at x 32.
        EXPECT_EQ(gl_.pixel(36, 12), Rgba(0, 0, 0, 255));
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(TexturePixelsTest, ModulateTintsWithTheVertexColour) {
    const PixelFormat* f = PixelFormat::get(0);
    std::vector<unsigned char> data = encode(f);
    auto t = Texture::create(0, 3, 2, data.data(), data.size());
    clear();
    drawImage(textured(t, &texEnvModulate, BlendMode::opaque()), Rgba(255, 128, 0, 255));
    EXPECT_EQ(texelOnScreen(0, 1), Rgba(255, 128, 0, 255));  // white texel
    Rgba red = texelOnScreen(0, 0);
    EXPECT_EQ(red, Rgba(255, 0, 0, 255));
    Rgba brown = texelOnScreen(1, 1);  // (200, 100, 40) x (1, 0.5, 0)
    EXPECT_EQ(brown.r, 200);
    // 100 times 128/255 is about 50.2, hence the tolerance of one.
    EXPECT_NEAR(brown.g, 50, 1);
    EXPECT_EQ(brown.b, 0);
}

TEST_F(TexturePixelsTest, CombineTakesTheVertexColourAndMultipliesAlpha) {
    const PixelFormat* f = PixelFormat::get(4);  // alpha only
    std::vector<unsigned char> data = encode(f);
    auto t = Texture::create(4, 3, 2, data.data(), data.size());
    clear();
    drawImage(textured(t, &texEnvCombine, BlendMode::alphaBlend()), Rgba(255, 64, 0, 128));
    // Texel alpha 255 and 128 under a vertex alpha of 128, over black.
    Rgba full = texelOnScreen(0, 0);
    // Alpha 128/255 over black turns red 255 into 128 and green 64 into 32.
    EXPECT_NEAR(full.r, 128, 1);
    EXPECT_NEAR(full.g, 32, 1);
    EXPECT_EQ(full.b, 0);
    Rgba half = texelOnScreen(1, 0);
    // Texel alpha 128 times vertex alpha 128 over 255 is about 64, which scales red to about 64
    // and green to about 16. The value is rounded twice, so the tolerance is two.
    EXPECT_NEAR(half.r, 64, 2);
    EXPECT_NEAR(half.g, 16, 2);
    EXPECT_EQ(texelOnScreen(2, 0), Rgba(0, 0, 0, 255));  // texel alpha 0
    // check() reads the active unit's environment, so unit 0, where the context put combine, must
    // be active.
    glActiveTexture(GL_TEXTURE0);
    EXPECT_TRUE(texEnvCombine.check());
}

TEST_F(TexturePixelsTest, SwitchingBetweenModulateContextsSendsNoEnvironment) {
    std::vector<unsigned char> data = encode(PixelFormat::get(1));
    auto t = Texture::create(1, 3, 2, data.data(), data.size());
    ContextDesc text(GL_TRIANGLES);
    text.setBuffer(engine_.buffers().quadsBuffer<TexturedVertex>())
        .setBlend(BlendMode::alphaBlend())
        .setUnit(TextureUnitState(0, t, &texEnvModulate, TextureSampling::get(0, 0, 1, 1)));
    Context* sprite = textured(t, &texEnvModulate, BlendMode::alphaBlend());
    const TexturedVertex q[4] = {{0, 0, 255, 255, 255, 255, 0, 0},
                                 {0, 4, 255, 255, 255, 255, 0, 2},
                                 {4, 0, 255, 255, 255, 255, 3, 0},
                                 {4, 4, 255, 255, 255, 255, 3, 2}};
    engine_.addElement(std::make_unique<TexturedQuadElement>(sprite, q));
    engine_.addElement(std::make_unique<TexturedQuadElement>(engine_.getContext(text), q));
    gl::Recording rec;
    engine_.flush();
    int envs = 0, binds = 0;
    for (const std::string& c : rec.calls()) {
        // rfind(prefix, 0) == 0 tests whether the recorded call starts with that prefix.
        envs += c.rfind("glTexEnvi", 0) == 0;
        binds += c.rfind("glBindTexture", 0) == 0;
    }
    EXPECT_EQ(envs, 1);  // the first batch's full state only
    // The texture is bound once even though the two batches differ in sampling; there are two draw
    // calls, one per context.
    EXPECT_EQ(binds, 1);
    EXPECT_EQ(engine_.stats().drawCalls, 2u);
}

}  // namespace
}  // namespace vosk::vre

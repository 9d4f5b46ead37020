/*
 * Unit tests for the pixel-format table, the sampling table, Texture and TextureUnitState, mostly
 * comparing the GL calls a Recording captures with an exact expected list. They check size
 * rounding and upload calls, and refusal of short data before any GL call. They also check the
 * texture matrix and sampling sent on bind, and the calls bindAfter() and the unit states skip
 * when the unit already holds a setting. Last come how unit states order and how they detect an
 * expired texture.
 */
#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/gl.h"
#include "engine/render/tex_env_mode.h"
#include "engine/render/texture_unit_state.h"
#include "tests/support/gl_context.h"
#include "tests/support/log_capture.h"

namespace vosk::vre {
namespace {

using Calls = std::vector<std::string>;

// Each test gets a fresh 16 by 16 GL context, since textures need a current context.
class TextureTest : public ::testing::Test {
  protected:
    vosk::test::GlContext gl_{16, 16};
};

// Zero-filled pixels of exactly dataSize bytes, made through create() so the length check passes;
// format 1 is RGBA.
std::shared_ptr<Texture> blank(unsigned w, unsigned h, int format = 1,
                               const TextureSampling* s = TextureSampling::defaults()) {
    const PixelFormat* f = PixelFormat::get(format);
    std::vector<unsigned char> data(f->dataSize(w, h));
    return Texture::create(format, w, h, data.data(), data.size(), s);
}

// Codes 0 to 6 map to their own records. 7 and -1 are out of range and get record 1, which is also
// defaults().
TEST(PixelFormatTest, RecordsAndFallback) {
    struct Case {
        int code;
        int id, bytes;
        GLenum format, type;
        int alpha;
    };
    const Case cases[] = {
        {0, 0, 3, GL_RGB, GL_UNSIGNED_BYTE, 0},
        {1, 1, 4, GL_RGBA, GL_UNSIGNED_BYTE, 8},
        {2, 2, 2, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0},
        {3, 3, 2, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 1},
        {4, 4, 1, GL_ALPHA, GL_UNSIGNED_BYTE, 8},
        {5, 5, 1, GL_LUMINANCE, GL_UNSIGNED_BYTE, 0},
        {6, 6, 2, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 8},
        {7, 1, 4, GL_RGBA, GL_UNSIGNED_BYTE, 8},
        {-1, 1, 4, GL_RGBA, GL_UNSIGNED_BYTE, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const PixelFormat* f = PixelFormat::get(c.code);
        EXPECT_EQ(f->id, c.id);
        EXPECT_EQ(f->bytesPerPixel, c.bytes);
        EXPECT_EQ(f->format, c.format);
        EXPECT_EQ(f->type, c.type);
        EXPECT_EQ(f->alphaBits, c.alpha);
    }
    EXPECT_EQ(PixelFormat::get(7), PixelFormat::defaults());
    EXPECT_EQ(PixelFormat::get(1), PixelFormat::defaults());
}

// Worked sizes: RGB 3 x 2 has a 9-byte row padded to 12 plus a last row of 9, 21 bytes in all.
// 5-6-5 3 x 2 is 8 + 6, and a zero width or height gives 0.
TEST(PixelFormatTest, DataSizePadsEveryRowButTheLastToFourBytes) {
    // {format, width, height, bytes}
    const int cases[][4] = {
        {0, 3, 2, 12 + 9}, {0, 4, 2, 24},      {1, 3, 3, 36}, {2, 3, 2, 8 + 6}, {4, 3, 3, 8 + 3},
        {5, 1, 1, 1},      {6, 5, 2, 12 + 10}, {0, 0, 5, 0},  {1, 7, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << " " << c[1] << "x" << c[2]);
        EXPECT_EQ(PixelFormat::get(c[0])->dataSize(c[1], c[2]), static_cast<size_t>(c[3]));
    }
}

TEST(TextureSamplingTest, TableIndexAndQueries) {
    const TextureSampling* nearest = TextureSampling::get(1, 1, 0, 0);
    // The index is minSel + 2 magSel + 4 clampS + 8 clampT, so (1, 1, 0, 0) is 3 and (0, 0, 1, 1)
    // is 12.
    EXPECT_EQ(nearest, TextureSampling::defaults() + 3);
    EXPECT_EQ(nearest->minFilter, GLenum(GL_NEAREST));
    EXPECT_EQ(nearest->magFilter, GLenum(GL_NEAREST));
    EXPECT_EQ(nearest->wrapS, GLenum(GL_REPEAT));
    EXPECT_EQ(nearest->wrapT, GLenum(GL_REPEAT));
    EXPECT_TRUE(nearest->isNearest());
    const TextureSampling* clamped = TextureSampling::get(0, 0, 1, 1);
    EXPECT_EQ(clamped, TextureSampling::defaults() + 12);
    EXPECT_EQ(clamped->wrapS, GLenum(GL_CLAMP_TO_EDGE));
    EXPECT_EQ(clamped->wrapT, GLenum(GL_CLAMP_TO_EDGE));
    EXPECT_FALSE(clamped->isNearest());
    EXPECT_TRUE(clamped->clampsS());
    EXPECT_TRUE(clamped->clampsT());
    const TextureSampling* d = TextureSampling::defaults();
    EXPECT_EQ(d->minFilter, GLenum(GL_LINEAR));
    EXPECT_EQ(d->magFilter, GLenum(GL_LINEAR));
    EXPECT_EQ(d->wrapS, GLenum(GL_REPEAT));
    EXPECT_EQ(d->wrapT, GLenum(GL_REPEAT));
    // Changing only the filter keeps the wraps.
    const TextureSampling* s = TextureSampling::get(0, 1, 1, 0);
    // Rebuilding from the clamp queries gives (1, 1, 1, 0), index 7, keeping s's clamp on S.
    EXPECT_EQ(TextureSampling::get(1, 1, s->clampsS(), s->clampsT()),
              TextureSampling::get(1, 1, 1, 0));
}

TEST(TextureSamplingTest, ApplyAfterSendsOnlyDifferences) {
    const TextureSampling* d = TextureSampling::defaults();
    const TextureSampling* nearest = TextureSampling::get(1, 1, 0, 0);
    gl::Recording rec;
    d->applyAfter(d);
    EXPECT_TRUE(rec.calls().empty());
    // Going from default to nearest differs only in the filters, so the wraps are not sent.
    nearest->applyAfter(d);
    EXPECT_EQ(rec.calls(),
              (Calls{"glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST)",
                     "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST)"}));
    rec.clear();
    // A null previous sends all four, in min, mag, wrap S, wrap T order.
    TextureSampling::get(1, 0, 0, 1)->applyAfter(nullptr);
    EXPECT_EQ(rec.calls(),
              (Calls{"glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST)",
                     "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR)",
                     "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT)",
                     "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE)"}));
}

TEST_F(TextureTest, SizesRoundUpUnlessBothArePowersOfTwo) {
    struct Case {
        unsigned w, h;
        int rw, rh;
    };
    // 60 rounds to 64 while 32 stays, and 3 x 5 gives 4 x 8. 2 x 3 gives 4 x 4 because 2 also goes
    // through roundUp(), which starts at 4. 1 x 1 and 2 x 1 are powers of two and are kept.
    const Case cases[] = {{64, 32, 64, 32}, {60, 32, 64, 32}, {3, 5, 4, 8}, {5, 4, 8, 4},
                          {2, 3, 4, 4},     {1, 1, 1, 1},     {2, 1, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const PixelFormat* f = PixelFormat::get(0);
        std::vector<unsigned char> data(f->dataSize(c.w, c.h));
        gl::Recording rec;
        Texture t(data.data(), c.w, c.h, f, TextureSampling::defaults());
        EXPECT_EQ(t.width(), static_cast<float>(c.rw));
        EXPECT_EQ(t.height(), static_cast<float>(c.rh));
        EXPECT_EQ(t.pixelFormat(), f);
        EXPECT_EQ(t.sampling(), TextureSampling::defaults());
        const std::string name = std::to_string(t.name());
        Calls expected = {"glGenTextures(1)", "glBindTexture(GL_TEXTURE_2D, " + name + ")"};
        const std::string size = std::to_string(c.rw) + ", " + std::to_string(c.rh);
        // The recorded glTexImage2D ends in GL_TRUE where upload passes the pixels. It ends in
        // GL_FALSE for the empty allocation that glTexSubImage2D then fills.
        if (static_cast<int>(c.w) == c.rw && static_cast<int>(c.h) == c.rh) {
            expected.push_back("glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, " + size +
                               ", 0, GL_RGB, GL_UNSIGNED_BYTE, GL_TRUE)");
        } else {
            expected.push_back("glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, " + size +
                               ", 0, GL_RGB, GL_UNSIGNED_BYTE, GL_FALSE)");
            expected.push_back("glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, " + std::to_string(c.w) +
                               ", " + std::to_string(c.h) + ", GL_RGB, GL_UNSIGNED_BYTE)");
        }
        // A new texture has no stored sampling, so all four parameters follow the upload.
        for (const char* p : {"MIN_FILTER, GL_LINEAR", "MAG_FILTER, GL_LINEAR", "WRAP_S, GL_REPEAT",
                              "WRAP_T, GL_REPEAT"}) {
            expected.push_back(std::string("glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_") + p + ")");
        }
        EXPECT_EQ(rec.calls(), expected);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}

TEST_F(TextureTest, ReuploadKeepsTheNameAndSendsOnlyTheSamplingThatChanged) {
    auto t = blank(4, 4);
    const GLuint name = t->name();
    std::vector<unsigned char> data(4 * 4 * 4);
    gl::Recording rec;
    // The name is kept, so there is no glGenTextures, and going from defaults to nearest sends
    // only the two filters.
    t->upload(data.data(), 4, 4, PixelFormat::defaults(), TextureSampling::get(1, 1, 0, 0));
    EXPECT_EQ(t->name(), name);
    EXPECT_EQ(rec.calls(),
              (Calls{"glBindTexture(GL_TEXTURE_2D, " + std::to_string(name) + ")",
                     "glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, "
                     "GL_UNSIGNED_BYTE, GL_TRUE)",
                     "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST)",
                     "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST)"}));
    // Without a sampling the stored one is sent again in full.
    rec.clear();
    t->upload(data.data(), 4, 4, PixelFormat::defaults(), nullptr);
    // The bind and glTexImage2D, then all four sampling parameters; the stored sampling stays
    // nearest.
    EXPECT_EQ(rec.calls().size(), 2u + 4u);
    EXPECT_EQ(t->sampling(), TextureSampling::get(1, 1, 0, 0));
}

// Each length is dataSize minus one. RGB 3 x 2 needs 21, 5-6-5 3 x 3 needs 8 + 8 + 6 = 22, and
// luminance-alpha 2 x 2 needs 4 + 4 = 8.
TEST_F(TextureTest, ShortDataIsRefusedBeforeAnyGlCall) {
    // {format, width, height, length}: one byte short of what GL would read.
    const unsigned cases[][4] = {{0, 3, 2, 20}, {1, 2, 2, 15}, {2, 3, 3, 21},
                                 {4, 5, 1, 4},  {5, 3, 2, 6},  {6, 2, 2, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c[0] << " " << c[1] << "x" << c[2]);
        std::vector<unsigned char> data(c[3]);
        vosk::test::LogCapture log;
        gl::Recording rec;
        auto t = Texture::create(static_cast<int>(c[0]), c[1], c[2], data.data(), data.size());
        EXPECT_EQ(t, nullptr);
        EXPECT_TRUE(rec.calls().empty());
        const auto messages = log.messages();
        ASSERT_EQ(messages.size(), 1u);
        // The refusal is logged at ERROR level.
        EXPECT_EQ(log.lines()[0].rfind("[ERROR] -- ", 0), 0u);
        EXPECT_NE(messages[0].find("Texture data too short"), std::string::npos);
        // One more byte is enough.
        data.push_back(0);
        EXPECT_NE(Texture::create(static_cast<int>(c[0]), c[1], c[2], data.data(), data.size()),
                  nullptr);
    }
    vosk::test::LogCapture log;
    // Null data is refused when the size needs bytes, even though the length claims enough.
    EXPECT_EQ(Texture::create(1, 2, 2, nullptr, 16), nullptr);
    EXPECT_EQ(log.messages().size(), 1u);
}

TEST_F(TextureTest, BindLoadsTheTexelScaleAndTheWholeSampling) {
    auto t = blank(60, 32);
    const std::string name = std::to_string(t->name());
    gl::Recording rec;
    // 60 x 32 rounds to 64 x 32, so the matrix scales by 1/64 = 0.015625 and 1/32 = 0.03125.
    t->bind();
    EXPECT_EQ(
        rec.calls(),
        (Calls{"glBindTexture(GL_TEXTURE_2D, " + name + ")", "glMatrixMode(GL_TEXTURE)",
               "glLoadIdentity()", "glScalef(0.015625, 0.03125, 1)", "glMatrixMode(GL_MODELVIEW)",
               "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR)",
               "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR)",
               "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT)",
               "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT)"}));
    GLfloat m[16];
    glMatrixMode(GL_TEXTURE);
    glGetFloatv(GL_TEXTURE_MATRIX, m);
    glMatrixMode(GL_MODELVIEW);
    // Elements 0 and 5 of the column-major matrix are the x and y scales.
    EXPECT_FLOAT_EQ(m[0], 1.0f / 64);
    EXPECT_FLOAT_EQ(m[5], 1.0f / 32);
}

TEST_F(TextureTest, BindAfterSkipsWhatTheUnitAlreadyHas) {
    auto a = blank(60, 32);  // 64 x 32
    auto b = blank(64, 32);
    auto c = blank(8, 8);
    const TextureSampling* d = TextureSampling::defaults();
    const TextureSampling* nearest = TextureSampling::get(1, 1, 0, 0);
    gl::Recording rec;
    // Same rounded size: one bind, no matrix, no sampling.
    b->bindAfter(a.get(), d);
    EXPECT_EQ(rec.calls(),
              (Calls{"glBindTexture(GL_TEXTURE_2D, " + std::to_string(b->name()) + ")"}));
    rec.clear();
    // Same texture, so no bind, and d matches b's stored sampling.
    b->bindAfter(b.get(), d);
    EXPECT_TRUE(rec.calls().empty());
    // Another size reloads the matrix; a new sampling sends only its differences.
    c->bindAfter(b.get(), nearest);
    EXPECT_EQ(rec.calls(),
              (Calls{"glBindTexture(GL_TEXTURE_2D, " + std::to_string(c->name()) + ")",
                     "glMatrixMode(GL_TEXTURE)", "glLoadIdentity()", "glScalef(0.125, 0.125, 1)",
                     "glMatrixMode(GL_MODELVIEW)",
                     "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST)",
                     "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST)"}));
    // The texture now stores nearest, so a later bindAfter() compares against it.
    EXPECT_EQ(c->sampling(), nearest);
    // Nothing known of the unit: the matrix is loaded even for the same size.
    rec.clear();
    a->bindAfter(nullptr, d);
    // The bind plus the four matrix calls; d equals a's stored sampling, so nothing more.
    EXPECT_EQ(rec.calls().size(), 5u);
}

TEST_F(TextureTest, DestructorDeletesTheName) {
    auto t = blank(2, 2);
    const GLuint name = t->name();
    EXPECT_TRUE(glIsTexture(name));
    gl::Recording rec;
    t.reset();
    EXPECT_EQ(rec.calls(), (Calls{"glDeleteTextures(1)"}));
    EXPECT_FALSE(glIsTexture(name));
}

// --- Texture unit states ---

TEST_F(TextureTest, UnitStateConstructorsAndOrdering) {
    // t stores nearest sampling, which own takes when no sampling is given; given overrides it.
    auto t = blank(4, 4, 1, TextureSampling::get(1, 1, 0, 0));
    auto u = blank(4, 4);
    TextureUnitState own(1, t, &texEnvModulate);
    EXPECT_EQ(own.unit, GLenum(GL_TEXTURE1));
    EXPECT_EQ(own.unitIndex(), 1);
    EXPECT_TRUE(own.enabled);
    EXPECT_EQ(own.sampling, t->sampling());
    EXPECT_EQ(own.env, &texEnvModulate);
    TextureUnitState given(0, t, &texEnvModulate, TextureSampling::defaults());
    EXPECT_EQ(given.sampling, TextureSampling::defaults());

    TextureUnitState none;
    EXPECT_EQ(none.unit, GLenum(0x0500));
    TextureUnitState offT, offU;
    offT.texture = t;
    offU.texture = u;
    offU.env = &texEnvCombine;
    // These disabled states compare equal even though their textures and environments differ.
    EXPECT_FALSE(offT < offU);
    EXPECT_FALSE(offU < offT);
    // A disabled state orders before an enabled one.
    EXPECT_TRUE(offT < given);
    EXPECT_FALSE(given < offT);
    // Enabled states: texture first, then sampling, then environment; the unit is ignored.
    TextureUnitState combine(1, t, &texEnvCombine, TextureSampling::defaults());
    // Only the environment differs, so exactly one direction is less.
    EXPECT_NE(given < combine, combine < given);
    TextureUnitState sameOtherUnit(1, t, &texEnvModulate, TextureSampling::defaults());
    // Unit 0 against unit 1 with everything else equal: neither is less.
    EXPECT_FALSE(given < sameOtherUnit);
    EXPECT_FALSE(sameOtherUnit < given);
    TextureUnitState other(0, u, &texEnvModulate, TextureSampling::defaults());
    // Only the texture differs, so exactly one direction is less.
    EXPECT_NE(given < other, other < given);
    TextureUnitState empty;
    empty.enabled = true;
    EXPECT_TRUE(empty < given || empty < other);
}

TEST_F(TextureTest, IsTextureGone) {
    TextureUnitState disabled;
    EXPECT_FALSE(disabled.isTextureGone());
    auto t = blank(2, 2);
    TextureUnitState s(0, t, &texEnvModulate);
    EXPECT_FALSE(s.isTextureGone());
    t.reset();
    // The state holds the texture weakly, so resetting the last shared pointer expires it.
    EXPECT_TRUE(s.isTextureGone());
    s.enabled = false;
    // Once disabled, the expired texture no longer counts as gone.
    EXPECT_FALSE(s.isTextureGone());
}

TEST_F(TextureTest, DisabledAfterEnabledSendsOneDisableAndKeepsWhatTheUnitHolds) {
    auto t = blank(4, 4);
    TextureUnitState on(0, t, &texEnvCombine);
    TextureUnitState off;
    off.setUnit(0);
    off.sampling = TextureSampling::get(1, 1, 1, 1);
    gl::Recording rec;
    // Going from enabled to disabled sends only glDisable. The state takes the unit's texture and
    // environment from on but keeps its own sampling.
    off.applyAfter(on);
    EXPECT_EQ(rec.calls(), (Calls{"glDisable(GL_TEXTURE_2D)"}));
    EXPECT_EQ(off.texture.lock(), t);
    EXPECT_EQ(off.env, &texEnvCombine);
    EXPECT_EQ(off.sampling, TextureSampling::get(1, 1, 1, 1));
    // Disabled after disabled: nothing at all.
    rec.clear();
    TextureUnitState again;
    // again has no unit set, yet it still inherits the texture from off.
    again.applyAfter(off);
    EXPECT_TRUE(rec.calls().empty());
    EXPECT_EQ(again.texture.lock(), t);
}

TEST_F(TextureTest, EnabledAfterChangesOnlyWhatDiffers) {
    auto a = blank(4, 4);
    auto b = blank(4, 4);
    const TextureSampling* nearest = TextureSampling::get(1, 1, 0, 0);
    TextureUnitState sprite(0, a, &texEnvModulate, TextureSampling::defaults());
    TextureUnitState text(0, a, &texEnvModulate, nearest);
    TextureUnitState other(0, b, &texEnvCombine, TextureSampling::defaults());
    TextureUnitState off;
    off.setUnit(0);

    gl::Recording rec;
    sprite.apply();
    EXPECT_EQ(rec.calls().front(), "glEnable(GL_TEXTURE_2D)");
    EXPECT_EQ(rec.calls().back(), "glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE)");
    // Sprite to text, both modulating the same texture: only the filters.
    rec.clear();
    // Same texture and environment, so only the filters that differ from a's stored defaults go
    // out.
    text.applyAfter(sprite);
    EXPECT_EQ(rec.calls(),
              (Calls{"glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST)",
                     "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST)"}));
    // Another texture of the same size and another environment.
    rec.clear();
    other.applyAfter(text);
    Calls expected = {"glBindTexture(GL_TEXTURE_2D, " + std::to_string(b->name()) + ")",
                      "glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE)"};
    // Ten calls are the bind and combine's nine settings. That leaves no matrix load, since both
    // are 4 x 4, and no sampling, since b already stores the defaults.
    ASSERT_EQ(rec.calls().size(), 10u);
    EXPECT_EQ(rec.calls()[0], expected[0]);
    EXPECT_EQ(rec.calls()[1], expected[1]);
    // From a disabled unit that still holds b: enable only.
    rec.clear();
    // off inherits b and combine from other.
    off.applyAfter(other);
    rec.clear();
    TextureUnitState back(0, b, &texEnvCombine, TextureSampling::defaults());
    back.applyAfter(off);
    // back matches what the unit kept, so only the enable goes out.
    EXPECT_EQ(rec.calls(), (Calls{"glEnable(GL_TEXTURE_2D)"}));
}

TEST_F(TextureTest, FullApplyUsesTheStatesSampling) {
    auto t = blank(4, 4);
    TextureUnitState text(0, t, &texEnvModulate, TextureSampling::get(1, 1, 0, 0));
    // glGetTexParameteriv below reads the texture bound on the active unit.
    text.activate();
    text.apply();
    GLint minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_NEAREST);
    // apply() also stores the state's sampling in the texture.
    EXPECT_EQ(t->sampling(), TextureSampling::get(1, 1, 0, 0));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    // A disabled state still binds its live texture and sends its environment.
    TextureUnitState off;
    off.setUnit(0);
    off.texture = t;
    off.env = &texEnvCombine;
    off.apply();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(texEnvCombine.check());
}

TEST_F(TextureTest, EnabledStateWithAnExpiredTextureBindsNothing) {
    auto t = blank(4, 4);
    TextureUnitState s(0, t, &texEnvModulate);
    t.reset();
    gl::Recording rec;
    // With the texture expired there is nothing to bind, so no bind, matrix or sampling calls come
    // between the enable and the mode.
    s.apply();
    EXPECT_EQ(rec.calls(), (Calls{"glEnable(GL_TEXTURE_2D)",
                                  "glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE)"}));
}

}  // namespace
}  // namespace vosk::vre

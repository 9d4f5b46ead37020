/*
 * Tests UTF-8 decoding and counting in UString, glyph lookup, text widths and glyph quads on fonts
 * built in code, and fonts and texts read from packs written with PackWriter. The loader fixture
 * swaps the manager's texture maker for a fake one in SetUp and restores the real one in TearDown,
 * so pages need no real textures and their ids can be checked. Packs are written into a temporary
 * bundle as folder 4, which the ids then name.
 */
#include "engine/scene/font.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/font_test_support.h"
#include "engine/scene/manager.h"
#include "engine/scene/ustring.h"
#include "tests/support/log_capture.h"
#include "tests/support/pack_test_support.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk {
namespace {

using fonttest::bitmapFont;
using fonttest::glyph;
using fonttest::letters;

TEST(UStringTest, DecodesEveryByteSequenceWithinItsEnd) {
    // In "\xC3\n" the lead's bits give 0xC0 and the newline's low six bits 0x0A; in "a\xE2\x82"
    // the lead gives 0x2000 and 0x82 adds 0x80, while the missing byte adds nothing.
    struct Case {
        std::string bytes;
        std::vector<unsigned> codes;
    } cases[] = {
        {"a\x7F", {'a', 0x7F}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\x80\xBFz", {0x80, 0xBF, 'z'}},  // stray continuation bytes stand alone
        {"\xF8\xFF", {0xF8, 0xFF}},        // no sequence starts with 11111xxx
        {"\xC3\n", {0xC0 | 0x0A}},         // followers are not examined
        {"a\xE2\x82", {'a', 0x2080}},      // cut short: missing bits are zero
        {"\xF0", {0}},
    };
    for (const Case& c : cases) {
        // An exactly sized heap copy, so that a read past the end is caught.
        std::unique_ptr<char[]> bytes(new char[c.bytes.size()]);
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.get());
        const char* end = bytes.get() + c.bytes.size();
        std::vector<unsigned> codes;
        for (const char* p = bytes.get(); p < end;) {
            codes.push_back(UString::next(p, end));
        }
        EXPECT_EQ(c.codes, codes) << c.bytes;
        // The count must agree with the decoding loop, including cut and stray bytes.
        EXPECT_EQ(c.codes.size(), UString::countCharacters(bytes.get(), end)) << c.bytes;
    }
}

TEST(UStringTest, MadeFromEachSourceWithItsCount) {
    const char raw[] = "h\xC3\xA9llo";
    // Three bytes hold two characters, 'h' and the two-byte é.
    const UString fromRange(raw, raw + 3);
    EXPECT_EQ("h\xC3\xA9", fromRange.bytes());
    EXPECT_EQ(2u, fromRange.count());
    const UString fromC(raw);
    const UString fromString{std::string(raw)};
    // Six bytes, five characters.
    EXPECT_EQ(5u, fromC.count());
    EXPECT_EQ(fromC, fromString);
    UString copy = fromC;
    EXPECT_EQ(5u, copy.count());
    EXPECT_EQ(fromC.bytes(), copy.bytes());
}

TEST(FontTest, GlyphLookupFindsTheCodeOrFallsBack) {
    // Table: space, '?', a to z, the euro sign and a TAB glyph, sorted by code.
    const auto font = bitmapFont(letters({glyph(0x20AC, 12), glyph('\t', 30)}));
    struct Case {
        unsigned code;
        unsigned found;
    } cases[] = {
        {'a', 'a'},  {'z', 'z'}, {' ', ' '},        {0x20AC, 0x20AC},
        {'A', '?'},  {0, '?'},   {0xFFFFFFFF, '?'}, {'\t', '\t'},  // its own glyph wins
        {'\v', ' '},  // spaced like a space without one
        {'\f', ' '},
    };
    // 'A' and 0 miss and take '?', the first glyph from '?' on; VT and FF take the space since the
    // font has no glyph for them. Both lookups are checked so glyph and glyphIndex agree.
    for (const Case& c : cases) {
        EXPECT_EQ(c.found, font->glyph(c.code).code) << c.code;
        EXPECT_EQ(c.found, font->glyphs()[font->glyphIndex(c.code)].code) << c.code;
    }
}

TEST(FontTest, FontsWithoutQuestionMarkStayInsideTheirGlyphs) {
    // No '?': the first glyph from '?' on stands in.
    EXPECT_EQ(unsigned('a'), bitmapFont({glyph(' ', 5), glyph('a', 10)})->glyph('#').code);
    // Nothing from '?' on: the last glyph.
    EXPECT_EQ(unsigned('0'), bitmapFont({glyph(' ', 5), glyph('0', 10)})->glyph('x').code);
    // No glyphs at all (never loaded from a pack, but constructible): a zero glyph.
    const auto empty = bitmapFont({});
    EXPECT_EQ(-1, empty->glyphIndex('x'));
    EXPECT_EQ(0, empty->glyph('x').advance);
    // Every character gets the zero glyph, so both the padding and the advances are 0.
    EXPECT_EQ(0.0f, empty->textWidth("ab", "ab" + 2));
    vre::TexturedVertex quad[4] = {};
    // Index -1: zero position, zero glyph, advance 0.
    EXPECT_EQ(0.0f, empty->glyphQuad('x', 1, 2, quad));
}

TEST(FontTest, TextWidthSumsAdvancesAndPadsTheFirstGlyph) {
    // 'j' reaches 2 left of the pen, 'k' starts 3 right of it; both advance 10.
    const auto font = bitmapFont(letters({glyph('j', 10, -2), glyph('k', 10, 3)}));
    struct Case {
        std::string text;
        float width;
    } cases[] = {
        {"", 0},           {"j", 12}, {"aj", 20},
        {"ja", 22},        {"k", 10},  // a glyph right of the pen adds nothing
        {"A", 7},                      // measured as '?'
        {"a\xC3\xA9", 17},
    };
    // "ja" = 2 + 10 + 10 = 22 while "aj" = 20, since only the first glyph is padded; "a\xC3\xA9" =
    // 10 + 7 because é has no glyph and falls back to '?'.
    for (const Case& c : cases) {
        EXPECT_EQ(c.width, font->textWidth(c.text.data(), c.text.data() + c.text.size())) << c.text;
    }
}

TEST(FontTest, GlyphQuadsPlaceThePictureFromThePen) {
    // Glyph 'a': advance 9, xOffset -1, width 6, height 11, yOffset -3.
    const auto font = bitmapFont({glyph('?', 7), glyph('a', 9, -1, 6, 11, -3)});
    vre::TexturedVertex quad[4] = {};
    EXPECT_EQ(9.0f, font->glyphQuad('a', 100.5f, 50, quad));
    // 'a' is glyph 1, at page position (10, 0).
    const float xs[4] = {99.5f, 99.5f, 105.5f, 105.5f};
    // Bottom 50 - 3 = 47, top 47 + 11 = 58; texels run from the page position by the glyph's size.
    const float ys[4] = {47, 58, 47, 58};
    const int ss[4] = {10, 10, 16, 16};
    const int ts[4] = {0, 11, 0, 11};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(xs[i], quad[i].x) << i;
        EXPECT_EQ(ys[i], quad[i].y) << i;
        EXPECT_EQ(ss[i], quad[i].s) << i;
        EXPECT_EQ(ts[i], quad[i].t) << i;
    }
}

// Fonts read from packs, with stand-in page textures.
class FontLoaderTest : public ::testing::Test {
  protected:
    // Fake textures keep the id they were loaded with, read back through packtest::fake.
    void SetUp() override { res::Manager::setTextureMaker(&res::packtest::makeFakeTexture); }
    void TearDown() override { res::Manager::setTextureMaker(&res::makeTexture); }

    // Written in code order, since lookup in the loaded font binary-searches by code.
    static std::vector<tools::FontGlyph> glyphs() {
        std::vector<tools::FontGlyph> g(3);
        g[0].code = ' ';
        g[0].advance = 4;
        g[1].code = '?';
        g[1].advance = 7;
        g[1].width = 6;
        g[1].height = 9;
        g[1].pageX = 1;
        g[1].pageY = 2;
        g[1].secondX = 3;
        g[1].secondY = 4;
        g[2].code = 0x20AC;
        g[2].advance = 11;
        g[2].xOffset = -2;
        g[2].yOffset = -3;
        g[2].pageX = 500;
        g[2].pageY = 600;
        g[2].secondX = 700;
        g[2].secondY = 800;
        return g;
    }

    res::packtest::TempBundle bundle_;
    res::Manager manager_;
};

TEST_F(FontLoaderTest, ReadsBothKindsWithTheirPages) {
    tools::PackWriter p;
    const uint16_t page = p.addTexture(0, 1, 1, {1, 2, 3, 4});
    const uint16_t second = p.addTexture(0, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    // Line height 21 and second metric 17 come from the entry's width and height arguments.
    const uint16_t one = p.addFont(0, 21, 17, tools::fontData(0, glyphs(), res::Id(4, page)));
    const uint16_t two =
        p.addFont(1, 22, 18, tools::fontData(1, glyphs(), res::Id(4, page), res::Id(4, second)),
                  tools::Storage::Compressed);
    bundle_.writePack("4", p);

    const std::shared_ptr<Font> font = res::getFont(res::Id(4, one));
    ASSERT_TRUE(font);
    EXPECT_EQ(0, font->kind());
    EXPECT_EQ(21.0f, font->lineHeight());
    EXPECT_EQ(17.0f, font->secondMetric());
    EXPECT_EQ(res::Id(4, one), font->id());
    ASSERT_EQ(3u, font->glyphs().size());
    const Glyph& euro = font->glyph(0x20AC);
    EXPECT_EQ(0x20ACu, euro.code);
    EXPECT_EQ(11, euro.advance);
    EXPECT_EQ(-2, euro.xOffset);
    EXPECT_EQ(-3, euro.yOffset);
    const auto& bitmap = static_cast<const BitmapFont&>(*font);
    EXPECT_EQ(res::Id(4, page), res::packtest::fake(bitmap.page()).id);
    // Glyph 2, the euro, keeps page position (500, 600).
    EXPECT_EQ(500, bitmap.pagePositions()[2].x);
    EXPECT_EQ(600, bitmap.pagePositions()[2].y);

    const std::shared_ptr<Font> layered = res::getFont(res::Id(4, two));
    ASSERT_TRUE(layered);
    EXPECT_EQ(1, layered->kind());
    EXPECT_EQ(22.0f, layered->lineHeight());
    const auto& l = static_cast<const LayeredFont&>(*layered);
    EXPECT_EQ(bitmap.page(), l.page());  // one texture object, shared through the cache
    EXPECT_EQ(res::Id(4, second), res::packtest::fake(l.secondPage()).id);
    EXPECT_EQ(700, l.secondPagePositions()[2].x);
    EXPECT_EQ(4, l.secondPagePositions()[1].y);

    vre::TexturedVertex first[4] = {};
    vre::TexturedVertex secondQuad[4] = {};
    // 'x' falls back to '?', whose page positions are (1, 2) and (3, 4) and size 6 x 9: s runs
    // 1..7 on the first page, t 4..13 on the second, and both quads share their positions.
    EXPECT_EQ(7.0f, l.glyphQuads('x', 0, 0, first, secondQuad));  // drawn as '?'
    EXPECT_EQ(1, first[0].s);
    EXPECT_EQ(3, secondQuad[0].s);
    EXPECT_EQ(7, first[3].s);
    EXPECT_EQ(13, secondQuad[3].t);
    EXPECT_EQ(first[3].x, secondQuad[3].x);
}

TEST_F(FontLoaderTest, RefusesFontsItCannotReadWhole) {
    const std::vector<uint8_t> whole = tools::fontData(0, glyphs(), res::Id(4, 0)).data();
    // One byte short: the count fits, then the last page position runs out.
    std::vector<uint8_t> shortPositions(whole.begin(), whole.end() - 1);
    // Twenty bytes cannot hold the three 20-byte records the count announces.
    std::vector<uint8_t> shortRecords(whole.begin(), whole.begin() + 20);
    const std::vector<uint8_t> noGlyphs = tools::fontData(0, {}, res::Id(4, 0)).data();
    // A count far beyond the bytes that follow it.
    const std::vector<uint8_t> hugeCount = {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0};

    tools::PackWriter p;
    p.addTexture(0, 1, 1, {1, 2, 3, 4});
    struct Case {
        uint16_t res;
        const char* line;  // empty: refused silently
    } cases[] = {
        {p.addRaw(res::ENTRY_FONT, 0, 20, shortPositions),
         "Resource data ends early id.folder: 4 id.res: 1"},
        {p.addRaw(res::ENTRY_FONT, 0, 20, shortRecords),
         "Resource count larger than its data id.folder: 4 id.res: 2"},
        {p.addRaw(res::ENTRY_FONT, 0, 20, noGlyphs), "Font has no glyphs id.folder: 4 id.res: 3"},
        {p.addRaw(res::ENTRY_FONT, 0, 20, hugeCount),
         "Resource count larger than its data id.folder: 4 id.res: 4"},
        // The second page of a kind 1 font is missing.
        {p.addRaw(res::ENTRY_FONT, 1, 20, whole),
         "Resource count larger than its data id.folder: 4 id.res: 5"},
        {p.addRaw(res::ENTRY_FONT, 2, 20, whole), ""},
    };
    bundle_.writePack("4", p);
    for (const Case& c : cases) {
        vosk::test::LogCapture log;
        // Each case must fail and log its own reason, or nothing for kind 2.
        EXPECT_FALSE(manager_.loadFont(res::Id(4, c.res), true)) << c.res;
        if (*c.line) {
            EXPECT_TRUE(log.has("ERROR", c.line + res::packtest::inPack(4))) << c.res;
        } else {
            EXPECT_TRUE(log.messages().empty()) << c.res;
        }
    }
}

TEST_F(FontLoaderTest, TextsFromPacksCountTheirCharacters) {
    tools::PackWriter p;
    // Three characters in five bytes.
    const uint16_t inlined = p.addText("\xC3\xA9t\xC3\xA9");
    const uint16_t stored =
        p.addText("caf\xC3\xA9 \xF0\x9F\x98\x80 and a long tail", tools::Storage::Compressed);
    const uint16_t broken = p.addText("ab\xE2\x82", tools::Storage::Plain, false);
    bundle_.writePack("4", p);
    EXPECT_EQ(3u, res::getText(res::Id(4, inlined)).count());
    // Counts characters, not bytes: é and the emoji each count once.
    EXPECT_EQ(22u, res::getText(res::Id(4, stored)).count());
    const UString cut = res::getText(res::Id(4, broken));
    EXPECT_EQ(4u, cut.size());
    // Four bytes, three characters: the cut three-byte sequence counts as one.
    EXPECT_EQ(3u, cut.count());
}

}  // namespace
}  // namespace vosk

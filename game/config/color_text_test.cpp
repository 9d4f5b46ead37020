#include "game/config/color_text.h"

#include <gtest/gtest.h>

#include "engine/core/config.h"

namespace vosk {
namespace {

TEST(ColorTextTest, ReadsHexadecimalTextAsRgba) {
    struct Case {
        const char* text;
        Rgba want;
    };
    const Case cases[] = {
        {"ff0000", Rgba(255, 0, 0, 255)},
        {"FF0000", Rgba(255, 0, 0, 255)},
        {"80ff0000", Rgba(255, 0, 0, 128)},
        {"0", Rgba(0, 0, 0, 255)},
        {"", Rgba(0, 0, 0, 255)},
        // Eight characters, so the alpha comes from bits 24-31, which are 0: transparent.
        {"0x00ff00", Rgba(0, 255, 0, 0)},
        {"0x123456", Rgba(0x12, 0x34, 0x56, 0)},
        {"12G4", Rgba(0, 0, 18, 255)},
        // Too large for 32 bits: all bits set.
        {"ffffffffff", Rgba(255, 255, 255, 255)},
        {"123456789abc", Rgba(255, 255, 255, 255)},
        {"  00ff00", Rgba(0, 255, 0, 0)},
        {" ff00", Rgba(0, 255, 0, 255)},
        // "0x" with no digit after it reads the "0" alone.
        {"0xg", Rgba(0, 0, 0, 255)},
        {"zz", Rgba(0, 0, 0, 255)},
        {"-1", Rgba(255, 255, 255, 255)},
        {"fF8000c0", Rgba(0x80, 0x00, 0xc0, 0xff)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseColor(c.text), c.want);
    }
}

TEST(ColorTextTest, UnsetColourFieldIsOpaqueBlack) {
    Config record("color_text_test_record", "");
    ConfigField<std::string> color("damage_color", record, "damageColor", false, "0");
    EXPECT_EQ(parseColor(color.value()), Rgba(0, 0, 0, 255));
}

}  // namespace
}  // namespace vosk

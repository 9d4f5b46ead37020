/*
 * Tests the reading of element records and the blending of key values. The Read helper feeds one
 * built record to readElement and keeps the reader for checks on errors and leftover bytes.
 * Separate groups cover colour byte conversion, the blend index table, flag-driven optional
 * fields, bad records, the creator table, interpolation per kind, and neutral and clone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/blend_mode.h"
#include "engine/scene/byte_reader.h"
#include "engine/scene/color_value.h"
#include "engine/scene/element_creator_table.h"
#include "engine/scene/polygon_value.h"
#include "engine/scene/scalar_value.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk {
namespace {

using tools::RecordBuilder;
using vre::BlendMode;

// Reads one element from the builder's bytes; remembers whether the reader stayed sound and
// how much was left.
struct Read {
    // Members are initialised in declaration order: bytes, then a reader over bytes, then the
    // element read from it. The reader must stay declared after bytes.
    explicit Read(const RecordBuilder& record)
        : bytes(record.data()),
          reader(bytes.data(), bytes.data() + bytes.size()),
          value(readElement(reader)) {}

    template <typename T>
    const T& as() const {
        // Unchecked cast: the caller must know the kind, and value must be non-null.
        return static_cast<const T&>(*value);
    }

    std::vector<uint8_t> bytes;
    res::ByteReader reader;
    std::unique_ptr<KeyValue> value;
};

// Colour records here always leave out the transform. The blend index word is written only when
// the flags keep the blend present.
RecordBuilder colorRecord(uint32_t flags, float alpha, uint32_t blendIndex, uint16_t extra = 0) {
    RecordBuilder r;
    r.element(ELEMENT_COLOR, extra,
              flags | ELEMENT_NO_POSITION | ELEMENT_NO_ROTATION | ELEMENT_NO_SCALE);
    // The red, green and blue are fixed. Only alpha varies between calls.
    r.f32s({0.25f, 0.5f, 0.75f, alpha});
    if (!(flags & ELEMENT_NO_BLEND)) {
        r.u32(blendIndex);
    }
    return r;
}

TEST(ColorByteTest, ComponentsTruncateAndClamp) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float in;
        uint8_t out;
    } cases[] = {{1.0f, 255}, {0.999f, 254}, {0.5f, 127}, {0.0f, 0},  {-0.5f, 0},
                 {1.5f, 255}, {1e30f, 255},  {nan, 0},    {inf, 255}, {-inf, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.out, colorByte(c.in)) << c.in;
    }
    // -3 clamps to 0, in the blue slot.
    EXPECT_EQ(Rgba(255, 127, 0, 254), colorBytes(1, 0.5f, -3, 0.999f));
}

TEST(ElementReadTest, BlendIndicesMapToTheTable) {
    const struct {
        uint32_t index;
        const BlendMode* blend;
    } cases[] = {{0, BlendMode::opaque()},   {50, BlendMode::alphaBlend()},
                 {11, BlendMode::get(1, 1)},  // additive: ONE, ONE
                 {73, BlendMode::opaque()},  {1, BlendMode::get(0, 0)},
                 {72, BlendMode::get(8, 7)}};
    for (const auto& c : cases) {
        Read r(colorRecord(0, 1, c.index));
        ASSERT_TRUE(r.reader.ok()) << c.index;
        EXPECT_EQ(c.blend, r.as<ColorValue>().blend) << c.index;
        // Reaching the end shows the blend word was read exactly once.
        EXPECT_TRUE(r.reader.atEnd());
    }
}

TEST(ElementReadTest, BlendIndexPastTheTableFailsTheReader) {
    // 74 is the first index past the table, since 73 is still valid.
    Read r(colorRecord(0, 1, 74));
    EXPECT_FALSE(r.value);
    EXPECT_STREQ("Unknown blend index", r.reader.error());
}

TEST(ElementReadTest, AbsentBlendFollowsTheColourAlpha) {
    Read half(colorRecord(ELEMENT_NO_BLEND, 0.5f, 0));
    // With the blend absent, alpha 0.5 selects alpha blending and alpha 1 selects opaque.
    EXPECT_EQ(BlendMode::alphaBlend(), half.as<ColorValue>().blend);
    Read whole(colorRecord(ELEMENT_NO_BLEND, 1, 0, 1));
    EXPECT_EQ(BlendMode::opaque(), whole.as<ColorValue>().blend);
    // In these records indexed follows the extra value: 1 gives true and 0 gives false.
    EXPECT_TRUE(whole.as<ColorValue>().indexed);
    EXPECT_FALSE(half.as<ColorValue>().indexed);
    EXPECT_TRUE(whole.reader.atEnd());
}

TEST(ElementReadTest, TransformFieldsFollowTheFlags) {
    // Flags 7: no transform part at all.
    Read none(RecordBuilder().element(ELEMENT_COLOR, 0, 7 | ELEMENT_NO_COLOR | ELEMENT_NO_BLEND));
    ASSERT_TRUE(none.reader.ok());
    const auto& c = none.as<ColorValue>();
    EXPECT_EQ(0, c.x);
    EXPECT_EQ(0, c.y);
    EXPECT_EQ(0, c.rotation);
    EXPECT_EQ(1, c.scaleX);
    EXPECT_EQ(1, c.scaleY);
    EXPECT_EQ(1, c.r);
    EXPECT_EQ(1, c.a);
    // With colour and blend both absent, alpha stays 1, so the blend falls back to opaque.
    EXPECT_EQ(BlendMode::opaque(), c.blend);

    // Only the rotation absent: position and scale are read around it.
    Read some(RecordBuilder()
                  .element(ELEMENT_COLOR, 0, ELEMENT_NO_ROTATION | ELEMENT_NO_COLOR)
                  .f32s({3, -4, 2, 0.5f})
                  .u32(50));
    ASSERT_TRUE(some.reader.ok());
    const auto& s = some.as<ColorValue>();
    EXPECT_EQ(3, s.x);
    EXPECT_EQ(-4, s.y);
    EXPECT_EQ(0, s.rotation);
    EXPECT_EQ(2, s.scaleX);
    EXPECT_EQ(0.5f, s.scaleY);
    EXPECT_EQ(BlendMode::alphaBlend(), s.blend);
    EXPECT_TRUE(some.reader.atEnd());
}

TEST(ElementReadTest, ScalarKindsReadOneWordAndIgnoreTheirFlags) {
    // Even with every flag bit set and extra 9, the int kind reads its one word and nothing more.
    Read i(RecordBuilder().element(ELEMENT_INT, 9, 0xFFFFFFFF).i32(-7));
    Read f(RecordBuilder().element(ELEMENT_FLOAT, 0, 0).f32(2.5f));
    Read s(RecordBuilder().element(ELEMENT_STEPPED, 0, 0).u32(0xFFFFFFF0u));
    EXPECT_EQ(-7, i.as<IntValue>().value);
    EXPECT_EQ(2.5f, f.as<FloatValue>().value);
    EXPECT_EQ(0xFFFFFFF0u, s.as<SteppedValue>().value);
    for (const Read* r : {&i, &f, &s}) {
        EXPECT_TRUE(r->reader.atEnd());
    }
}

TEST(ElementReadTest, PolygonReadsColourAndPoints) {
    Read r(RecordBuilder()
               .element(ELEMENT_POLYGON, 0, ELEMENT_NO_ROTATION | ELEMENT_NO_SCALE)
               .f32s({1, 2, 1, 0, 0, 0.5f})
               .u32(3)
               .f32s({0, 0, 10, 0, 0, 10}));
    ASSERT_TRUE(r.reader.ok());
    const auto& p = r.as<PolygonValue>();
    EXPECT_EQ(1, p.x);
    EXPECT_EQ(2, p.y);
    EXPECT_EQ(0.5f, p.a);
    EXPECT_EQ((std::vector<Vec2<float>>{{0, 0}, {10, 0}, {0, 10}}), p.points);
    // Red 1 gives 255 and alpha 0.5 gives 127.
    EXPECT_EQ(Rgba(255, 0, 0, 127), p.colorBytes());
}

// Bad records fail the reader with a reason and give no element.
TEST(ElementReadTest, BadRecordsFailTheReader) {
    const struct {
        const char* name;
        RecordBuilder record;
        const char* error;
    } cases[] = {
        {"kind 8", RecordBuilder().element(8, 0, 0).u32(0), "Unknown element kind"},
        {"kind 0xFFFF", RecordBuilder().element(0xFFFF, 0, 0), "Unknown element kind"},
        {"head cut", RecordBuilder().u16(4).u16(0), res::ByteReader::kEndsEarly},
        {"value cut", RecordBuilder().element(ELEMENT_FLOAT, 0, 0).u16(1),
         res::ByteReader::kEndsEarly},
        {"points past data",
         RecordBuilder().element(ELEMENT_POLYGON, 0, 0xF).u32(0x20000000).f32s({1, 1}),
         res::ByteReader::kCountTooLarge},
        {"colour cut", RecordBuilder().element(ELEMENT_COLOR, 0, 7).f32(1),
         res::ByteReader::kEndsEarly},
    };
    for (const auto& c : cases) {
        Read r(c.record);
        EXPECT_FALSE(r.value) << c.name;
        EXPECT_STREQ(c.error, r.reader.error()) << c.name;
    }
}

TEST(ElementCreatorTableTest, RegistrationReplacesAndRefusesKindsOutsideTheTable) {
    ElementCreatorTable& table = ElementCreatorTable::instance();
    for (int kind = 0; kind < ELEMENT_KIND_COUNT; ++kind) {
        EXPECT_TRUE(table.creator(kind)) << kind;
    }
    EXPECT_FALSE(table.creator(8));
    EXPECT_FALSE(table.creator(-1));
    // Kinds outside the table can be neither looked up nor registered.
    EXPECT_FALSE(registerElementCreator(8, &IntValue::create));

    // Kind 5 read as an int for a moment.
    const ElementCreator before = table.creator(ELEMENT_FLOAT);
    // The table is a shared singleton, so the old creator is saved and put back below for the
    // other tests.
    EXPECT_TRUE(registerElementCreator(ELEMENT_FLOAT, &IntValue::create));
    Read r(RecordBuilder().element(ELEMENT_FLOAT, 0, 0).i32(12));
    // The record's kind field picks the creator, and the creator decides the resulting value's
    // kind.
    EXPECT_EQ(ELEMENT_INT, r.value->kind());
    registerElementCreator(ELEMENT_FLOAT, before);
}

TEST(InterpolateTest, IntMovesByTheWholePartOfTheStep) {
    const struct {
        int32_t from, to;
        int smooth;
        float f;
        int32_t out;
    } cases[] = {{10, 13, 1, 0.5f, 11}, {10, 13, 1, 0.9f, 12}, {10, 13, 1, 1, 13},
                 {13, 10, 1, 0.5f, 12}, {10, 13, 0, 0.9f, 10}, {10, 13, 0, 1, 13},
                 {10, 13, 0, 1.5f, 13}};
    for (const auto& c : cases) {
        IntValue a, b;
        a.value = c.from;
        b.value = c.to;
        a.interpolate(b, c.smooth, c.f);
        EXPECT_EQ(c.out, a.value) << c.from << "->" << c.to << " " << c.smooth << " " << c.f;
    }
}

TEST(InterpolateTest, IntSurvivesExtremeValuesAndOddFractions) {
    const int32_t lo = std::numeric_limits<int32_t>::min();
    const int32_t hi = std::numeric_limits<int32_t>::max();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        int32_t from, to;
        float f;
        int32_t out;
    } cases[] = {
        {lo, hi, 1, hi}, {hi, lo, 1, lo}, {0, hi, 4, hi}, {5, 6, nan, 5}, {0, 100, -1e30f, lo}};
    for (const auto& c : cases) {
        IntValue a, b;
        a.value = c.from;
        b.value = c.to;
        a.interpolate(b, 1, c.f);
        EXPECT_EQ(c.out, a.value) << c.from << "->" << c.to << " " << c.f;
    }
}

TEST(InterpolateTest, FloatLerpsOrStepsSteppedSwitchesOnlyAtOne) {
    FloatValue f, fTo;
    fTo.value = 8;
    f.interpolate(fTo, 1, 0.25f);
    EXPECT_EQ(2, f.value);
    f.interpolate(fTo, 0, 0.99f);
    // Stepped at 0.99, the value stays at 2.
    EXPECT_EQ(2, f.value);

    SteppedValue s, sTo;
    sTo.value = 4;
    s.interpolate(sTo, 1, 0.999f);
    EXPECT_EQ(0u, s.value);
    // A stepped value does not switch at 1.5 when not smooth. It switches only at fraction 1
    // exactly.
    s.interpolate(sTo, 0, 1.5f);
    EXPECT_EQ(0u, s.value);
    s.interpolate(sTo, 1, 1);
    EXPECT_EQ(4u, s.value);

    // Another kind is no target.
    IntValue i;
    i.value = 3;
    f.interpolate(i, 1, 1);
    EXPECT_EQ(2, f.value);
}

TEST(InterpolateTest, TransformAndColourBlendContentSwitchesAtOne) {
    ColorValue a, b;
    a.blend = BlendMode::opaque();
    b.x = 10;
    b.rotation = 350;
    b.scaleX = 3;
    b.r = 0;
    b.blend = BlendMode::alphaBlend();
    b.indexed = true;

    ColorValue half = a;
    half.interpolate(b, 1, 0.5f);
    EXPECT_EQ(5, half.x);
    EXPECT_EQ(175, half.rotation);  // a plain number, not the shorter turn
    // x moves from 0 to 10 and reaches 5. scaleX moves from 1 to 3 and reaches 2. r moves from 1
    // to 0 and reaches 0.5.
    EXPECT_EQ(2, half.scaleX);
    EXPECT_EQ(0.5f, half.r);
    EXPECT_EQ(BlendMode::opaque(), half.blend);
    // The blend and indexed are content, so they stay until fraction 1.
    EXPECT_FALSE(half.indexed);

    ColorValue stepped = a;
    stepped.interpolate(b, 0, 0.99f);
    EXPECT_EQ(0, stepped.x);
    EXPECT_EQ(1, stepped.r);
    stepped.interpolate(b, 0, 1);
    EXPECT_EQ(10, stepped.x);
    EXPECT_EQ(0, stepped.r);
    EXPECT_EQ(BlendMode::alphaBlend(), stepped.blend);
    EXPECT_TRUE(stepped.indexed);

    PolygonValue p, pTo;
    pTo.points = {{1, 1}, {2, 2}};
    // Points switch whole at 1, even when smooth.
    p.interpolate(pTo, 1, 0.99f);
    EXPECT_TRUE(p.points.empty());
    p.interpolate(pTo, 1, 1);
    EXPECT_EQ(pTo.points, p.points);
}

TEST(NeutralAndCloneTest, NeutralKeepsContentResetsTheRest) {
    ColorValue c;
    c.x = 4;
    c.r = 0.2f;
    c.blend = BlendMode::alphaBlend();
    std::unique_ptr<KeyValue> n = c.neutral();
    ASSERT_EQ(ELEMENT_COLOR, n->kind());
    const auto& cn = static_cast<const ColorValue&>(*n);
    EXPECT_EQ(0, cn.x);
    EXPECT_EQ(1, cn.r);
    EXPECT_EQ(BlendMode::opaque(), cn.blend);
    // The neutral colour is opaque white at the default transform, with opaque blending and
    // indexed set.
    EXPECT_TRUE(cn.indexed);

    PolygonValue p;
    p.points = {{1, 2}, {3, 4}};
    p.a = 0.5f;
    p.scaleY = 9;
    std::unique_ptr<KeyValue> pn = p.neutral();
    const auto& pnv = static_cast<const PolygonValue&>(*pn);
    // Polygon neutral keeps the points but resets alpha and scale to 1.
    EXPECT_EQ(p.points, pnv.points);
    EXPECT_EQ(1, pnv.a);
    EXPECT_EQ(1, pnv.scaleY);

    IntValue i;
    i.value = 5;
    EXPECT_EQ(0, static_cast<const IntValue&>(*i.neutral()).value);
    std::unique_ptr<KeyValue> ic = i.clone();
    EXPECT_EQ(5, static_cast<const IntValue&>(*ic).value);

    std::unique_ptr<KeyValue> pc = p.clone();
    const auto& pcv = static_cast<const PolygonValue&>(*pc);
    EXPECT_EQ(p.points, pcv.points);
    EXPECT_EQ(9, pcv.scaleY);
    // The clone owns separate point storage, not a shared buffer.
    EXPECT_NE(p.points.data(), pcv.points.data());
}

}  // namespace
}  // namespace vosk

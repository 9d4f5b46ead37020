/*
 * Checks the two-player wire format byte for byte. It covers the writer's truncation and byte
 * order, and the reader's length limit. For guest input, start level and world state it checks a
 * golden byte sequence in both directions, plus damaged and out-of-range messages. written() runs
 * one write step into a buffer, fails on overflow and trims the result to what was written. Every
 * reading test first skips the type byte with a u8 read, since the message readers start behind
 * it. Multi-byte fields are little-endian: 2101 = 0x0835 goes out as 0x35, 0x08.
 */
#include "game/app/two_player_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace vosk {
namespace {

using Bytes = std::vector<uint8_t>;

// The default capacity equals the 10000-byte message limit, so writing more than that fails the
// overflow check here.
template <typename Write>
Bytes written(Write write, int capacity = 10000) {
    Bytes buffer(static_cast<size_t>(capacity));
    MessageWriter out(buffer.data(), capacity);
    write(out);
    EXPECT_FALSE(out.overflowed());
    buffer.resize(static_cast<size_t>(out.length()));
    return buffer;
}

// 16-bit fields take the low 16 bits of the value truncated toward zero and come back
// sign-extended; 8-bit fields the low byte.
TEST(MessageWriterTest, FieldsCarryTheLowBitsAndReadBackSignExtended) {
    // Worked values: 70000 is 0x11170, and its low 16 bits 0x1170 = 4464 go out as 0x70, 0x11.
    // 40000.5 truncates to 40000 = 0x9C40, which reads back as 40000 - 65536 = -25536. -32769
    // leaves 0x7FFF = 32767.
    struct Case {
        const char* what;
        Bytes bytes;
        int readBack;
    } cases[] = {
        {"int 70000", written([](MessageWriter& w) { w.i16(70000); }), 4464},
        {"int -1", written([](MessageWriter& w) { w.i16(-1); }), -1},
        {"float -1.9", written([](MessageWriter& w) { w.i16(-1.9f); }), -1},
        {"float 40000.5", written([](MessageWriter& w) { w.i16(40000.5f); }), -25536},
        {"float -32769", written([](MessageWriter& w) { w.i16(-32769.0f); }), 32767},
        {"float 1e10", written([](MessageWriter& w) { w.i16(1e10f); }), -7168},
        {"NaN", written([](MessageWriter& w) { w.i16(std::nanf("")); }), 0},
        {"infinity",
         written([](MessageWriter& w) { w.i16(std::numeric_limits<float>::infinity()); }), 0},
    };
    // Expected bytes in case order. 1e10 is 0x2540BE400, so even a value past 32 bits keeps its
    // low 16 bits 0xE400 and reads back as -7168. NaN and infinity write 0.
    const Bytes expected[] = {{0x70, 0x11}, {0xFF, 0xFF}, {0xFF, 0xFF}, {0x40, 0x9C},
                              {0xFF, 0x7F}, {0x00, 0xE4}, {0x00, 0x00}, {0x00, 0x00}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.bytes, expected[n++]);
        MessageReader in(c.bytes.data(), static_cast<int>(c.bytes.size()));
        int value = 0;
        ASSERT_TRUE(in.i16(value));
        EXPECT_EQ(value, c.readBack);
        // Each case is exactly two bytes, so one i16 read must consume all of it.
        EXPECT_TRUE(in.atEnd());
    }
    // u8(300) keeps the low byte 0x2C = 44, and u8(-1) writes 0xFF. i32 takes four little-endian
    // bytes, and 40025.9 truncates to 40025 = 0x9C59.
    const Bytes small = written([](MessageWriter& w) {
        w.u8(200);
        w.u8(-1);
        w.u8(300);
        w.i32(-2);
        w.i32(40025.9f);
    });
    EXPECT_EQ(small, (Bytes{0xC8, 0xFF, 0x2C, 0xFE, 0xFF, 0xFF, 0xFF, 0x59, 0x9C, 0x00, 0x00}));
    MessageReader in(small.data(), static_cast<int>(small.size()));
    int a = 0, b = 0, c = 0, d = 0, e = 0;
    // The same bytes read with different signedness: 0xC8 as i8 is 200 - 256 = -56, while 0xFF as
    // u8 stays 255.
    ASSERT_TRUE(in.i8(a) && in.u8(b) && in.i8(c) && in.i32(d) && in.i32(e));
    EXPECT_EQ(std::vector<int>({a, b, c, d, e}), std::vector<int>({-56, 255, 44, -2, 40025}));
}

// The reader never reads past the length it was given, and a failed read fails every later one.
TEST(MessageReaderTest, StopsAtTheReceivedLength) {
    // The fourth byte lies beyond the length 3 given to the reader and is never read.
    const uint8_t bytes[] = {0x01, 0x02, 0x03, 0xAA};
    MessageReader in(bytes, 3);
    int value = 0;
    ASSERT_TRUE(in.i16(value));
    // Little-endian: bytes 0x01, 0x02 make 0x0201.
    EXPECT_EQ(value, 0x0201);
    EXPECT_FALSE(in.i16(value)) << "one byte left of three";
    // A failed read leaves its target as it was.
    EXPECT_EQ(value, 0x0201);
    EXPECT_FALSE(in.i8(value)) << "a failed reader stays failed";
    EXPECT_FALSE(in.ok());
    // A null buffer reads as empty whatever length comes with it.
    MessageReader none(nullptr, 5);
    EXPECT_TRUE(none.atEnd());
    EXPECT_FALSE(none.u8(value));
    // A writer refuses what does not fit and says so.
    uint8_t out[3] = {};
    MessageWriter w(out, 3);
    w.i16(7);
    w.i16(8);
    EXPECT_TRUE(w.overflowed());
    // The second i16 would need bytes 2 and 3 of a 3-byte buffer, so none of it is written and the
    // length stays at 2.
    EXPECT_EQ(w.length(), 2);
}

// Message 10 with every tag kind.
const Bytes kGuestInput = {
    10, 0x2C, 0x01, 0xEC, 0xFF,                  // view (300, -20)
    10, 0x01, 11,   0xFF, 12,   0x01, 13, 0xFF,  // left pressed, right released, power A, power B
    50, 0,    0x01, 0x00, 0x2C, 0x01,            // began, slot 0: finger 0 at (1, 300)
    51, 1,    0x02, 0x00, 0x2D, 0x01,            // began, slot 1
    52, 2,    0x03, 0x00, 0x2E, 0x01,            // moved, slots 4 to 7
    53, 3,    0x04, 0x00, 0x2F, 0x01,            //
    54, 4,    0x05, 0x00, 0x30, 0x01,            //
    55, 5,    0x06, 0x00, 0x31, 0x01,            //
    56, 6,    0x07, 0x00, 0x32, 0x01,            // ended, slots 8 and 9
    57, 7,    0x08, 0x00, 0x33, 0x01,            //
    58, 8,    0x09, 0x00, 0x34, 0x01,            // run toward, slots 12 and 13
    59, 9,    0x0A, 0x00, 0x35, 0x01,            //
};
// The same table as in the messages code: tag 50 + k names slot kSlotOfTag[k].
constexpr int kSlotOfTag[] = {0, 1, 4, 5, 6, 7, 8, 9, 12, 13};

// Marks every slot a tag can name as empty (finger -1), so writeGuestInput sends no touch for it.
RemoteInput emptyInput() {
    RemoteInput input;
    for (int slot : kSlotOfTag)
        input.touches[slot].finger = -1;
    return input;
}

TEST(GuestInputMessageTest, GoldenBytesBothWays) {
    RemoteInput recorded = emptyInput();
    // 300.7 and -20.2 truncate to 300 (0x012C) and -20 (0xFFEC), the four bytes after the type.
    recorded.viewX = 300.7f;
    recorded.viewY = -20.2f;
    recorded.left = 1;
    recorded.right = -1;
    recorded.powerA = 1;
    recorded.powerB = -1;
    // Slot kSlotOfTag[k] gets finger k at (k + 1.5, 300 + k); x arrives as k + 1 because the
    // fraction is cut.
    for (int k = 0; k < 10; ++k)
        recorded.touches[kSlotOfTag[k]] = {k, k + 1.5f, 300.0f + k};
    EXPECT_EQ(written([&](MessageWriter& w) { writeGuestInput(recorded, w); }), kGuestInput);
    // Nothing recorded: the view offset alone.
    EXPECT_EQ(written([](MessageWriter& w) { writeGuestInput(emptyInput(), w); }),
              (Bytes{10, 0, 0, 0, 0}));

    RemoteInput input = emptyInput();
    input.touches[2] = {77, 1, 1};  // a slot no tag names keeps what it had
    MessageReader in(kGuestInput.data(), static_cast<int>(kGuestInput.size()));
    int type = 0;
    // Skips the type byte; readGuestInput starts at the view offset.
    in.u8(type);
    ASSERT_EQ(readGuestInput(in, input), MessageFault::None);
    EXPECT_EQ(input.viewX, 300);
    EXPECT_EQ(input.viewY, -20);
    EXPECT_EQ(std::vector<int>({input.left, input.right, input.powerA, input.powerB}),
              std::vector<int>({1, -1, 1, -1}));
    for (int k = 0; k < 10; ++k) {
        const RemoteTouch& t = input.touches[kSlotOfTag[k]];
        EXPECT_EQ(t.finger, k);
        EXPECT_EQ(t.x, k + 1.0f);
        EXPECT_EQ(t.y, 300.0f + k);
    }
    EXPECT_EQ(input.touches[2].finger, 77);
}

// A tag outside the table is skipped alone; a field running past the end leaves the input
// as it was, view offset included; a later message changes only what it carries.
TEST(GuestInputMessageTest, UnknownTagsAndShortMessages) {
    // Tag 99, and tags 0 and 255, are each skipped as one byte before 10, 0xFF sets left to -1. A
    // view alone leaves left at 1, since an absent button keeps its value. A finger of -1 is read
    // like any other.
    struct Case {
        const char* what;
        Bytes bytes;
        MessageFault fault;
        int left;
        float viewX;
    } cases[] = {
        {"tag 99 then a release", {10, 5, 0, 0, 0, 99, 10, 0xFF}, MessageFault::None, -1, 5},
        {"tags 0 and 255 then a press", {10, 5, 0, 0, 0, 0, 255, 10, 1}, MessageFault::None, 1, 5},
        {"only a view", {10, 6, 0, 0, 0}, MessageFault::None, 1, 6},
        {"a touch with finger -1",
         {10, 6, 0, 0, 0, 50, 0xFF, 1, 0, 2, 0},
         MessageFault::None,
         1,
         6},
        {"a view cut short", {10, 7, 0, 0}, MessageFault::Short, 1, 8},
        {"a button without its value", {10, 7, 0, 0, 0, 11}, MessageFault::Short, 1, 8},
        {"a touch cut short", {10, 7, 0, 0, 0, 50, 3, 1, 0, 2}, MessageFault::Short, 1, 8},
    };
    RemoteInput input = emptyInput();
    input.left = 1;
    input.viewX = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset before every case, so each case is judged against left 1 and view 8, which a Short
        // case must leave as they are.
        input.left = 1;
        input.viewX = 8;
        MessageReader in(c.bytes.data(), static_cast<int>(c.bytes.size()));
        int type = 0;
        in.u8(type);
        EXPECT_EQ(readGuestInput(in, input), c.fault);
        EXPECT_EQ(input.left, c.left);
        EXPECT_EQ(input.viewX, c.viewX);
    }
}

TEST(StartLevelMessageTest, GoldenBytesAndTheValuesAGuestTakes) {
    StartLevelFields start;
    start.level = 2101;
    start.group = 7;
    start.hostSkin = 1;
    start.guestSkin = 0;
    start.healthLevel = 3;
    start.staminaLevel = 2;
    // 2101 = 0x0835, then group 7 as 0x07, 0x00, then the four one-byte fields.
    const Bytes golden = {20, 0x35, 0x08, 0x07, 0x00, 0x01, 0x00, 0x03, 0x02};
    EXPECT_EQ(written([&](MessageWriter& w) { writeStartLevel(start, w); }), golden);

    // 0xFF, 0xFF is level -1, so the group of 99 and the 9s pass unchecked. 1999 = 0x07CF and 2260
    // = 0x08D4 fall just outside the playable ranges.
    struct Case {
        const char* what;
        Bytes bytes;
        MessageFault fault;
    } cases[] = {
        {"golden", golden, MessageFault::None},
        {"no level, any fields", {20, 0xFF, 0xFF, 0x63, 0, 9, 9, 9, 9}, MessageFault::None},
        {"co-op 2000", {20, 0xD0, 0x07, 0, 0, 0, 1, 0, 0}, MessageFault::None},
        {"co-op 2099, group 9", {20, 0x33, 0x08, 9, 0, 0, 1, 0, 0}, MessageFault::None},
        {"competitive 2102", {20, 0x36, 0x08, 0, 0, 0, 1, 0, 0}, MessageFault::None},
        {"competitive 2103", {20, 0x37, 0x08, 0, 0, 0, 1, 0, 0}, MessageFault::None},
        {"competitive 2199", {20, 0x97, 0x08, 0, 0, 0, 1, 0, 0}, MessageFault::None},
        {"two-player level 2259", {20, 0xD3, 0x08, 0, 0, 0, 1, 0, 0}, MessageFault::None},
        {"eight bytes", {20, 0xD0, 0x07, 0, 0, 0, 1, 0}, MessageFault::Short},
        {"level 1999", {20, 0xCF, 0x07, 0, 0, 0, 1, 0, 0}, MessageFault::BadValue},
        {"level 2260", {20, 0xD4, 0x08, 0, 0, 0, 1, 0, 0}, MessageFault::BadValue},
        {"group 10", {20, 0xD0, 0x07, 10, 0, 0, 1, 0, 0}, MessageFault::BadValue},
        {"group -1", {20, 0xD0, 0x07, 0xFF, 0xFF, 0, 1, 0, 0}, MessageFault::BadValue},
        {"host skin 2", {20, 0xD0, 0x07, 0, 0, 2, 1, 0, 0}, MessageFault::BadValue},
        {"guest skin -1", {20, 0xD0, 0x07, 0, 0, 0, 0xFF, 0, 0}, MessageFault::BadValue},
        {"health level 4", {20, 0xD0, 0x07, 0, 0, 0, 1, 4, 0}, MessageFault::BadValue},
        {"stamina level -1", {20, 0xD0, 0x07, 0, 0, 0, 1, 0, 0xFF}, MessageFault::BadValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartLevelFields read;
        // A value no case writes, to show that a dropped message leaves the output untouched.
        read.level = 12345;
        MessageReader in(c.bytes.data(), static_cast<int>(c.bytes.size()));
        int type = 0;
        in.u8(type);
        EXPECT_EQ(readStartLevel(in, read), c.fault);
        if (c.fault != MessageFault::None) {
            EXPECT_EQ(read.level, 12345) << "nothing is taken from a dropped message";
        }
    }
    // A separate read of the golden bytes to check every field, not only the fault.
    StartLevelFields read;
    MessageReader in(golden.data(), static_cast<int>(golden.size()));
    int type = 0;
    in.u8(type);
    ASSERT_EQ(readStartLevel(in, read), MessageFault::None);
    EXPECT_EQ(std::vector<int>({read.level, read.group, read.hostSkin, read.guestSkin,
                                read.healthLevel, read.staminaLevel}),
              std::vector<int>({2101, 7, 1, 0, 3, 2}));
}

// Target equals position, so a record built here sets kTargetDiffers only when its target is
// changed afterward.
WorldStateRecord record(int id, int kind, float x, float y, int facing, int state) {
    WorldStateRecord r;
    r.id = id;
    r.kind = kind;
    r.x = x;
    r.y = y;
    r.targetX = x;
    r.targetY = y;
    r.facing = facing;
    r.state = state;
    return r;
}

// Eight records: no optional field, each flag bit alone, every bit; then two stroke points.
std::vector<WorldStateRecord> goldenRecords() {
    std::vector<WorldStateRecord> r;
    r.push_back(record(1000, 4, 10.2f, 20.8f, 1, 5));
    r.back().targetX = 10.9f;  // the same whole numbers as the position: no target
    r.back().targetY = 20.3f;
    r.back().velocityY = 0.9f;  // zero once converted: no velocity
    r.push_back(record(1001, 6, -5, 0, 0, 2));
    // targetY 1 against y 0 sets kTargetDiffers alone.
    r.back().targetY = 1;
    r.push_back(record(1002, 8, 0, 0, 1, 3));
    // -3.5 and 0.9 convert to -3 and 0. One nonzero part is enough for kMoving, and velocityY
    // arrives as 0.
    r.back().velocityX = -3.5f;
    r.back().velocityY = 0.9f;
    // Kind -1 goes out as 0xFF and comes back as -1, because readRecord reads it sign-extended.
    r.push_back(record(100, -1, 7, 8, 0, 9));
    r.back().rotation = -45.9f;
    r.push_back(record(101, -1, 1, 2, 1, 6));
    r.back().health = 200;
    r.push_back(record(1003, 10, 3, 4, 0, 0));
    r.back().stamina = 150;
    r.push_back(record(1004, 12, 5, 6, 1, 7));
    r.back().slashEntryX = 10;
    r.back().slashEntryY = 20;
    r.back().slashExitX = 30;
    r.back().slashExitY = -40;
    // Every optional field is set, so this record takes the largest size, 32 bytes, with flags
    // 0x3F.
    WorldStateRecord all = record(1005, 32, 100, 50, 1, 4);
    all.targetX = 120;
    all.velocityX = 2;
    all.velocityY = -1;
    all.rotation = 90;
    all.health = 1000;
    all.stamina = 300;
    all.slashEntryX = 1;
    all.slashEntryY = 2;
    all.slashExitX = 3;
    all.slashExitY = 4;
    r.push_back(all);
    return r;
}

// x 12.7 arrives as 12; flags 1 and 2 lie within the accepted 0 to 2.
const std::vector<PartnerStrokePoint> kGoldenPoints = {{0, 1, 12.7f, 300, 25}, {1, 2, -7, 0, 1000}};

// Eleven header bytes (type, four-byte match time 40025 = 0x9C59, two kills, the record count),
// then the records, the point count and 8 bytes per point.
const Bytes kWorldState = {
    30,
    0x59,
    0x9C,
    0x00,
    0x00,  // match time 400.25 s
    0x03,
    0x00,
    0x2C,
    0x01,  // kills 3 and 300
    0x08,
    0x00,  // 8 records
    // flags, id, kind, position, [target], [velocity], facing, state, [rotation], [health],
    // [stamina], [slash]
    0x00,
    0xE8,
    0x03,
    0x04,
    0x0A,
    0x00,
    0x14,
    0x00,
    0x01,
    0x05,
    0x01,
    0xE9,
    0x03,
    0x06,
    0xFB,
    0xFF,
    0x00,
    0x00,
    0xFB,
    0xFF,
    0x01,
    0x00,
    0x00,
    0x02,
    0x02,
    0xEA,
    0x03,
    0x08,
    0x00,
    0x00,
    0x00,
    0x00,
    0xFD,
    0xFF,
    0x00,
    0x00,
    0x01,
    0x03,
    0x04,
    0x64,
    0x00,
    0xFF,
    0x07,
    0x00,
    0x08,
    0x00,
    0x00,
    0x09,
    0xD3,
    0xFF,
    0x08,
    0x65,
    0x00,
    0xFF,
    0x01,
    0x00,
    0x02,
    0x00,
    0x01,
    0x06,
    0xC8,
    0x00,
    0x10,
    0xEB,
    0x03,
    0x0A,
    0x03,
    0x00,
    0x04,
    0x00,
    0x00,
    0x00,
    0x96,
    0x00,
    0x20,
    0xEC,
    0x03,
    0x0C,
    0x05,
    0x00,
    0x06,
    0x00,
    0x01,
    0x07,
    0x0A,
    0x00,
    0x14,
    0x00,
    0x1E,
    0x00,
    0xD8,
    0xFF,
    0x3F,
    0xED,
    0x03,
    0x20,
    0x64,
    0x00,
    0x32,
    0x00,
    0x78,
    0x00,
    0x32,
    0x00,
    0x02,
    0x00,
    0xFF,
    0xFF,
    0x01,
    0x04,
    0x5A,
    0x00,
    0xE8,
    0x03,
    0x2C,
    0x01,
    0x01,
    0x00,
    0x02,
    0x00,
    0x03,
    0x00,
    0x04,
    0x00,
    0x02,
    0x00,  // 2 stroke points: segment, flag, x, y, age
    0x00,
    0x01,
    0x0C,
    0x00,
    0x2C,
    0x01,
    0x19,
    0x00,
    0x01,
    0x02,
    0xF9,
    0xFF,
    0x00,
    0x00,
    0xE8,
    0x03,
};

// The default time 40025 is 400.25 s in hundredths, as in kWorldState; the kills are always 3 and
// 300.
Bytes writtenWorldState(const std::vector<WorldStateRecord>& records,
                        const std::vector<PartnerStrokePoint>& points, int matchTime = 40025) {
    return written([&](MessageWriter& w) {
        writeWorldState(matchTime, 3, 300, records.data(), static_cast<int>(records.size()),
                        points.data(), static_cast<int>(points.size()), w);
    });
}

// No records and no points, so only the header values are under test.
Bytes withKills(int first, int second) {
    return written(
        [&](MessageWriter& w) { writeWorldState(100, first, second, nullptr, 0, nullptr, 0, w); });
}

// Skips the type byte, as readWorldState expects, then parses the rest.
MessageFault readBack(const Bytes& bytes, WorldStateFields& fields) {
    MessageReader in(bytes.data(), static_cast<int>(bytes.size()));
    int type = 0;
    in.u8(type);
    return readWorldState(in, fields);
}

TEST(WorldStateMessageTest, GoldenBytesBothWays) {
    EXPECT_EQ(writtenWorldState(goldenRecords(), kGoldenPoints), kWorldState);

    // On the heap: the arrays of 100 records and 1000 points make WorldStateFields large.
    auto fields = std::make_unique<WorldStateFields>();
    ASSERT_EQ(readBack(kWorldState, *fields), MessageFault::None);
    EXPECT_EQ(fields->matchTime, 40025);
    EXPECT_EQ(fields->firstPlayerKills, 3);
    EXPECT_EQ(fields->secondPlayerKills, 300);
    ASSERT_EQ(fields->recordCount, 8);
    // What arrives: whole numbers, and the defaults where a field did not travel.
    struct Expected {
        // Row 0 shows 10.2, 20.8 arriving as 10, 20, with the unsent target defaulting to that
        // position. Row 2 shows velocity (-3, 0).
        int id, kind;
        float x, y, targetX, targetY, velocityX, velocityY;
        int facing, state;
        float rotation;
        int health, stamina;
        float entryX, entryY, exitX, exitY;
    } expected[] = {
        {1000, 4, 10, 20, 10, 20, 0, 0, 1, 5, 0, 0, 0, 0, 0, 0, 0},
        {1001, 6, -5, 0, -5, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0},
        {1002, 8, 0, 0, 0, 0, -3, 0, 1, 3, 0, 0, 0, 0, 0, 0, 0},
        {100, -1, 7, 8, 7, 8, 0, 0, 0, 9, -45, 0, 0, 0, 0, 0, 0},
        {101, -1, 1, 2, 1, 2, 0, 0, 1, 6, 0, 200, 0, 0, 0, 0, 0},
        {1003, 10, 3, 4, 3, 4, 0, 0, 0, 0, 0, 0, 150, 0, 0, 0, 0},
        {1004, 12, 5, 6, 5, 6, 0, 0, 1, 7, 0, 0, 0, 10, 20, 30, -40},
        {1005, 32, 100, 50, 120, 50, 2, -1, 1, 4, 90, 1000, 300, 1, 2, 3, 4},
    };
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const WorldStateRecord& r = fields->records[i];
        const Expected& e = expected[i];
        EXPECT_EQ(std::vector<int>({r.id, r.kind, r.facing, r.state, r.health, r.stamina}),
                  std::vector<int>({e.id, e.kind, e.facing, e.state, e.health, e.stamina}));
        EXPECT_EQ(std::vector<float>({r.x, r.y, r.targetX, r.targetY, r.velocityX, r.velocityY,
                                      r.rotation, r.slashEntryX, r.slashEntryY, r.slashExitX,
                                      r.slashExitY}),
                  std::vector<float>({e.x, e.y, e.targetX, e.targetY, e.velocityX, e.velocityY,
                                      e.rotation, e.entryX, e.entryY, e.exitX, e.exitY}));
    }
    ASSERT_EQ(fields->pointCount, 2);
    const PartnerStrokePoint& p = fields->points[0];
    EXPECT_EQ(std::vector<float>({float(p.segment), float(p.flag), p.x, p.y, float(p.age)}),
              std::vector<float>({0, 1, 12, 300, 25}));
    const PartnerStrokePoint& q = fields->points[1];
    EXPECT_EQ(std::vector<float>({float(q.segment), float(q.flag), q.x, q.y, float(q.age)}),
              std::vector<float>({1, 2, -7, 0, 1000}));
}

// Records beyond 100 and points beyond 1000 are read over but not kept; a count, a match time
// or kills below zero, a match time past any clock's, a point flag outside 0 to 2 or a field
// past the end drops the message.
TEST(WorldStateMessageTest, OversizedCountsAndDamagedMessages) {
    // 101 ten-byte records and 1001 eight-byte points make 13 + 1010 + 8008 = 9031 bytes.
    // written() does not overflow, though fitsWorldState refuses these counts.
    const std::vector<WorldStateRecord> many(101, record(1000, 2, 1, 2, 0, 0));
    std::vector<PartnerStrokePoint> points(1001, PartnerStrokePoint{0, 2, 5, 5, 1});
    // Only the 1001st point differs. It goes to the reader's spare point, so points[999].x stays
    // 5.
    points.back().x = 99;
    auto fields = std::make_unique<WorldStateFields>();
    ASSERT_EQ(readBack(writtenWorldState(many, points), *fields), MessageFault::None);
    EXPECT_EQ(fields->keptRecords(), 100);
    EXPECT_EQ(fields->keptPoints(), 1000);
    EXPECT_EQ(fields->points[999].x, 5);

    Bytes lastFlag3 = kWorldState;
    // Seven bytes from the end is the flag of the last point (segment, flag, x, y and age make 8
    // bytes).
    lastFlag3[lastFlag3.size() - 7] = 3;
    Bytes negativeRecords = writtenWorldState({}, {});
    // Bytes 9 and 10 hold the record count, after the type (1), the match time (4) and the two
    // kills (4).
    negativeRecords[9] = 0xFF;
    negativeRecords[10] = 0xFF;
    Bytes negativePoints = writtenWorldState({}, {});
    // Byte 12 is the high byte of the point count, so 0x80 makes it 0x8000 = -32768.
    negativePoints[12] = 0x80;
    // The largest time accepted, 104857600; one more is refused.
    const int lastClockTime = 100 * (1 << 20);
    // Cutting 18 bytes removes both points and the 2-byte point count. Keeping 40 bytes stops
    // inside the records, and keeping 9 stops before the record count.
    struct Case {
        const char* what;
        Bytes bytes;
        MessageFault fault;
    } cases[] = {
        {"a point with flag 3", lastFlag3, MessageFault::BadValue},
        {"-1 records", negativeRecords, MessageFault::BadValue},
        {"-32768 points", negativePoints, MessageFault::BadValue},
        {"the last point cut short", Bytes(kWorldState.begin(), kWorldState.end() - 1),
         MessageFault::Short},
        {"no point count", Bytes(kWorldState.begin(), kWorldState.end() - 18), MessageFault::Short},
        {"a record cut short", Bytes(kWorldState.begin(), kWorldState.begin() + 40),
         MessageFault::Short},
        {"a header cut short", Bytes(kWorldState.begin(), kWorldState.begin() + 9),
         MessageFault::Short},
        {"no records, no points", writtenWorldState({}, {}), MessageFault::None},
        {"match time 0", writtenWorldState({}, {}, 0), MessageFault::None},
        {"match time 2^20 s", writtenWorldState({}, {}, lastClockTime), MessageFault::None},
        {"match time past 2^20 s", writtenWorldState({}, {}, lastClockTime + 1),
         MessageFault::BadValue},
        {"match time of a NaN's bits", writtenWorldState({}, {}, 0x7FC00000),
         MessageFault::BadValue},
        {"match time -1", writtenWorldState({}, {}, -1), MessageFault::BadValue},
        {"kills -5", withKills(-5, 0), MessageFault::BadValue},
        {"second player's kills -32768", withKills(0, -32768), MessageFault::BadValue},
        {"kills 32767 each", withKills(32767, 32767), MessageFault::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the fault is compared, so fields carries over from case to case.
        EXPECT_EQ(readBack(c.bytes, *fields), c.fault);
    }
}

// A message never exceeds 10 000 bytes: 8 per point and 32 per record fit in 9987.
TEST(WorldStateMessageTest, SizeRule) {
    // The room is 9987 bytes: 30 records and 1000 points take 960 + 8000. 100 records take 3200,
    // leaving 6787, which holds 848 points (6784) but not 849 (6792). 101 records or 1001 points
    // exceed the arrays whatever their size.
    struct Case {
        int records, points;
        bool fits;
    } cases[] = {{30, 1000, true}, {100, 848, true}, {100, 849, false}, {0, 1000, true},
                 {101, 0, false},  {0, 1001, false}, {-1, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(fitsWorldState(c.records, c.points), c.fits) << c.records << " " << c.points;
}

}  // namespace
}  // namespace vosk

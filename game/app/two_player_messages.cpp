/*
 * Encodes and decodes three of the two-player messages (guest input, start level and world state)
 * on top of MessageWriter and MessageReader. Each writer emits the type byte and then the fields.
 * Each reader starts just after the type byte. It returns Short when a field runs past the end and
 * BadValue when a value read falls outside its range. Guest input is a stream of tags naming only
 * the buttons and touch slots in use. Each world-state record starts with a flags byte from
 * worldStateFlags that says which optional fields follow, so writeRecord and readRecord must test
 * the same bits in the same order.
 */
#include "game/app/two_player_messages.h"

namespace vosk {

namespace {

// Message 10's tags: the four buttons, then one per used touch slot.
constexpr int kLeftTag = 10;
constexpr int kPowerBTag = 13;
constexpr int kFirstTouchTag = 50;
// The touch slot of tags 50 to 59.
constexpr int kTouchSlotOfTag[] = {0, 1, 4, 5, 6, 7, 8, 9, 12, 13};
// Ten entries, so touch tags run 50 to 59; slots 2, 3, 10 and 11 have no tag and never travel.
constexpr int kTouchTags = sizeof(kTouchSlotOfTag) / sizeof(kTouchSlotOfTag[0]);

// Bits of a record's flags byte; a set bit means its optional fields follow, at the place
// writeRecord puts them.
enum RecordFlag {
    kTargetDiffers = 1 << 0,
    kMoving = 1 << 1,
    kRotated = 1 << 2,
    kHasHealth = 1 << 3,
    kHasStamina = 1 << 4,
    kSlashShown = 1 << 5,
};

// Stroke point flags the heroes know: 0, 1 and 2.
constexpr int kLastPointFlag = 2;

// The level numbers a guest can start: co-op, competitive (2103 and up play as 2102's mode),
// two-player levels.
bool playableLevel(int level) {
    // Together the three ranges are 2000 to 2259 with no gap, so 1999 and 2260 are the nearest
    // levels refused.
    return (level >= 2000 && level <= 2099) || (level >= 2100 && level <= 2199) ||
           (level >= 2200 && level <= 2259);
}

// The host's match clock is a float advanced a frame at a time: at 30 frames a second or more
// it never passes 2^20 s, so a later time (seconds x 100) is no clock's.
constexpr int kMaxMatchTime = 100 * (1 << 20);

bool oneOf01(int value) {
    return value == 0 || value == 1;
}

bool upgradeLevel(int value) {
    return value >= 0 && value <= 3;
}

// Tags 10 to 13 index left, right, power A and power B, so tag 12 gives &input.powerA; the caller
// checks the range first.
int* buttonOfTag(RemoteInput& input, int tag) {
    int* buttons[] = {&input.left, &input.right, &input.powerA, &input.powerB};
    return buttons[tag - kLeftTag];
}

// Compares the points as they will arrive, so 10.2 and 10.9 (both 10) count as the same and set no
// flag.
bool samePoint16(float ax, float ay, float bx, float by) {
    return MessageWriter::wire16(ax) == MessageWriter::wire16(bx) &&
           MessageWriter::wire16(ay) == MessageWriter::wire16(by);
}

// Each field must come in the order readRecord reads it; a record takes 8 bytes with no flag set
// and 32 with all six.
void writeRecord(const WorldStateRecord& r, MessageWriter& out) {
    const int flags = worldStateFlags(r);
    out.u8(flags);
    out.i16(r.id);
    out.u8(r.kind);
    out.i16(r.x);
    out.i16(r.y);
    if (flags & kTargetDiffers) {
        out.i16(r.targetX);
        out.i16(r.targetY);
    }
    if (flags & kMoving) {
        out.i16(r.velocityX);
        out.i16(r.velocityY);
    }
    out.u8(r.facing);
    out.u8(r.state);
    if (flags & kRotated)
        out.i16(r.rotation);
    if (flags & kHasHealth)
        out.i16(r.health);
    if (flags & kHasStamina)
        out.i16(r.stamina);
    if (flags & kSlashShown) {
        out.i16(r.slashEntryX);
        out.i16(r.slashEntryY);
        out.i16(r.slashExitX);
        out.i16(r.slashExitY);
    }
}

// Reads one record; absent fields take their defaults (target = position, the others 0).
bool readRecord(MessageReader& in, WorldStateRecord& r) {
    // Resets first, so fields the flags leave out hold defaults rather than earlier values; kind,
    // facing and state come back sign-extended from one byte.
    r = WorldStateRecord();
    int flags = 0;
    if (!in.u8(flags) || !in.i16(r.id) || !in.i8(r.kind) || !in.i16(r.x) || !in.i16(r.y))
        return false;
    r.targetX = r.x;
    r.targetY = r.y;
    if ((flags & kTargetDiffers) && !(in.i16(r.targetX) && in.i16(r.targetY)))
        return false;
    if ((flags & kMoving) && !(in.i16(r.velocityX) && in.i16(r.velocityY)))
        return false;
    if (!in.i8(r.facing) || !in.i8(r.state))
        return false;
    if ((flags & kRotated) && !in.i16(r.rotation))
        return false;
    if ((flags & kHasHealth) && !in.i16(r.health))
        return false;
    if ((flags & kHasStamina) && !in.i16(r.stamina))
        return false;
    if (flags & kSlashShown)
        return in.i16(r.slashEntryX) && in.i16(r.slashEntryY) && in.i16(r.slashExitX) &&
               in.i16(r.slashExitY);
    return true;
}

}  // namespace

void writeGuestInput(const RemoteInput& input, MessageWriter& out) {
    out.u8(kGuestInputMessage);
    out.i16(input.viewX);
    out.i16(input.viewY);
    // A zero button is left out, and the reader keeps its previous value; -1 and 1 travel as 0xFF
    // and 0x01.
    const int buttons[] = {input.left, input.right, input.powerA, input.powerB};
    for (int i = 0; i < 4; ++i) {
        if (buttons[i] != 0) {
            out.u8(kLeftTag + i);
            out.u8(buttons[i]);
        }
    }
    for (int i = 0; i < kTouchTags; ++i) {
        const RemoteTouch& touch = input.touches[kTouchSlotOfTag[i]];
        // Finger -1 marks an empty slot: it is not sent, so the receiver keeps that slot as it
        // was.
        if (touch.finger == -1)
            continue;
        out.u8(kFirstTouchTag + i);
        out.u8(touch.finger);
        out.i16(touch.x);
        out.i16(touch.y);
    }
}

MessageFault readGuestInput(MessageReader& in, RemoteInput& input) {
    // Works on a copy and assigns it only at the end, so a Short return leaves input unchanged,
    // view offset included.
    RemoteInput next = input;
    if (!in.i16(next.viewX) || !in.i16(next.viewY))
        return MessageFault::Short;
    while (!in.atEnd()) {
        int tag = 0;
        // The byte exists because atEnd was checked. A tag in neither range consumes only this
        // byte, and the next byte is read as a tag.
        in.u8(tag);
        if (tag >= kLeftTag && tag <= kPowerBTag) {
            if (!in.i8(*buttonOfTag(next, tag)))
                return MessageFault::Short;
        } else if (tag >= kFirstTouchTag && tag < kFirstTouchTag + kTouchTags) {
            RemoteTouch& touch = next.touches[kTouchSlotOfTag[tag - kFirstTouchTag]];
            RemoteTouch read;
            if (!in.i8(read.finger) || !in.i16(read.x) || !in.i16(read.y))
                return MessageFault::Short;
            touch = read;
        }
    }
    input = next;
    return MessageFault::None;
}

void writeStartLevel(const StartLevelFields& fields, MessageWriter& out) {
    out.u8(kStartLevelMessage);
    out.i16(fields.level);
    out.i16(fields.group);
    out.u8(fields.hostSkin);
    out.u8(fields.guestSkin);
    out.u8(fields.healthLevel);
    out.u8(fields.staminaLevel);
}

MessageFault readStartLevel(MessageReader& in, StartLevelFields& fields) {
    StartLevelFields read;
    if (!in.i16(read.level) || !in.i16(read.group) || !in.i8(read.hostSkin) ||
        !in.i8(read.guestSkin) || !in.i8(read.healthLevel) || !in.i8(read.staminaLevel))
        return MessageFault::Short;
    // A negative level means nothing to start and skips every other check. A real level must be
    // playable, with group 0 to 9, skins 0 or 1 and upgrade levels 0 to 3. Only then is fields
    // assigned.
    if (read.level >= 0 && !(playableLevel(read.level) && read.group >= 0 && read.group <= 9 &&
                             oneOf01(read.hostSkin) && oneOf01(read.guestSkin) &&
                             upgradeLevel(read.healthLevel) && upgradeLevel(read.staminaLevel)))
        return MessageFault::BadValue;
    fields = read;
    return MessageFault::None;
}

// Position, target, velocity and the slash ends are compared after conversion to 16 bits;
// rotation, health and stamina are tested as given.
int worldStateFlags(const WorldStateRecord& r) {
    int flags = 0;
    if (!samePoint16(r.x, r.y, r.targetX, r.targetY))
        flags |= kTargetDiffers;
    if (MessageWriter::wire16(r.velocityX) != 0 || MessageWriter::wire16(r.velocityY) != 0)
        flags |= kMoving;
    if (r.rotation != 0.0f)
        flags |= kRotated;
    if (r.health != 0)
        flags |= kHasHealth;
    if (r.stamina != 0)
        flags |= kHasStamina;
    if (!samePoint16(r.slashEntryX, r.slashEntryY, r.slashExitX, r.slashExitY))
        flags |= kSlashShown;
    return flags;
}

// kRoom is 10000 - 13 = 9987, and every record is counted at its largest, 32 bytes. With 100
// records, the remaining 6787 bytes hold 848 points (6784) but not 849.
bool fitsWorldState(int recordCount, int pointCount) {
    constexpr int kRoom = 10000 - WorldStateFields::kFixedBytes;
    return recordCount >= 0 && pointCount >= 0 && recordCount <= WorldStateFields::kRecords &&
           pointCount <= WorldStateFields::kPoints &&
           WorldStateFields::kPointBytes * pointCount +
                   WorldStateFields::kMaxRecordBytes * recordCount <=
               kRoom;
}

void writeWorldState(int matchTime, int firstPlayerKills, int secondPlayerKills,
                     const WorldStateRecord* records, int recordCount,
                     const PartnerStrokePoint* points, int pointCount, MessageWriter& out) {
    out.u8(kWorldStateMessage);
    out.i32(matchTime);
    out.i16(firstPlayerKills);
    out.i16(secondPlayerKills);
    out.i16(recordCount);
    for (int i = 0; i < recordCount; ++i)
        writeRecord(records[i], out);
    out.i16(pointCount);
    for (int i = 0; i < pointCount; ++i) {
        const PartnerStrokePoint& p = points[i];
        out.u8(p.segment);
        out.u8(p.flag);
        out.i16(p.x);
        out.i16(p.y);
        out.i16(p.age);
    }
}

MessageFault readWorldState(MessageReader& in, WorldStateFields& fields) {
    // Unlike the other readers, this one writes into fields as it goes, so after a fault fields
    // can hold part of the message.
    if (!in.i32(fields.matchTime) || !in.i16(fields.firstPlayerKills) ||
        !in.i16(fields.secondPlayerKills) || !in.i16(fields.recordCount))
        return MessageFault::Short;
    // kMaxMatchTime is 100 x 2^20 = 104857600.
    if (fields.matchTime < 0 || fields.matchTime > kMaxMatchTime || fields.firstPlayerKills < 0 ||
        fields.secondPlayerKills < 0 || fields.recordCount < 0)
        return MessageFault::BadValue;
    // Records past the capacity are read over, into a record nobody keeps.
    WorldStateRecord spare;
    for (int i = 0; i < fields.recordCount; ++i) {
        // Every record is still parsed, to reach the point count behind them; records from index
        // 100 on land in spare, each overwriting the last.
        if (!readRecord(in, i < WorldStateFields::kRecords ? fields.records[i] : spare))
            return MessageFault::Short;
    }
    if (!in.i16(fields.pointCount))
        return MessageFault::Short;
    if (fields.pointCount < 0)
        return MessageFault::BadValue;
    PartnerStrokePoint spareP;
    for (int i = 0; i < fields.pointCount; ++i) {
        // The flag check runs on every point, kept or not, once the whole point is read.
        PartnerStrokePoint& p = i < WorldStateFields::kPoints ? fields.points[i] : spareP;
        if (!in.i8(p.segment) || !in.i8(p.flag) || !in.i16(p.x) || !in.i16(p.y) || !in.i16(p.age))
            return MessageFault::Short;
        if (p.flag < 0 || p.flag > kLastPointFlag)
            return MessageFault::BadValue;
    }
    return MessageFault::None;
}

}  // namespace vosk

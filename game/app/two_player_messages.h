#pragma once

#include <cstdint>

#include "game/app/game_records.h"
#include "game/app/message_reader.h"
#include "game/app/message_writer.h"

// The messages two devices exchange in a two-player match, byte for byte. Byte 0 is the type;
// the writers add it, the readers expect the reader to stand behind it.

namespace vosk {

enum TwoPlayerMessage : uint8_t {
    kGuestInputMessage = 10,  // guest to host, every guest frame, unreliable
    kStartLevelMessage = 20,  // host to guest, reliable
    kWorldStateMessage = 30,  // host to guest, unreliable
    kLeaveMessage = 40,
    kCoopOverMessage = 50,
    kTwoPlayerLevelOverMessage = 60,
    kCompetitiveOverMessage = 70,
    kReviveRequestMessage = 80,  // guest to host
    kReadyMessage = 90,          // guest to host
};

// Why a received message was dropped.
enum class MessageFault { None, Short, BadValue };

// Message 20: what the guest starts.
struct StartLevelFields {
    // 2000 co-op, 2100 + variant competitive (up to 2199), 2200 + variant two-player level;
    // negative: none.
    int level = -1;
    int group = 0;
    int hostSkin = 0;
    int guestSkin = 0;
    int healthLevel = 0;
    int staminaLevel = 0;
};

// Message 30: the host's world in one frame.
struct WorldStateFields {
    static constexpr int kRecords = 100;
    static constexpr int kPoints = 1000;
    // Fixed bytes (type, match time, kills, the two counts), the largest record, a point.
    static constexpr int kFixedBytes = 13;
    static constexpr int kMaxRecordBytes = 32;
    static constexpr int kPointBytes = 8;

    int matchTime = 0;  // seconds x 100
    int firstPlayerKills = 0;
    int secondPlayerKills = 0;
    // The message's counts; only the first kRecords records and kPoints points are kept.
    int recordCount = 0;
    int pointCount = 0;
    WorldStateRecord records[kRecords] = {};
    PartnerStrokePoint points[kPoints] = {};

    int keptRecords() const { return recordCount < kRecords ? recordCount : kRecords; }
    int keptPoints() const { return pointCount < kPoints ? pointCount : kPoints; }
};

// Message 10 from the recorded controls: the view offset, then the buttons that changed and the
// touch slots that hold a finger. 73 bytes at most.
void writeGuestInput(const RemoteInput& input, MessageWriter& out);
// Applies message 10 to input: only the fields the message carries change, and nothing changes
// when a field runs past the end. Unknown tags are skipped one byte at a time.
MessageFault readGuestInput(MessageReader& in, RemoteInput& input);

void writeStartLevel(const StartLevelFields& fields, MessageWriter& out);
// A level number the guest can play, or a negative one; every other field is checked only when
// the level is to be started.
MessageFault readStartLevel(MessageReader& in, StartLevelFields& fields);

// Message 30 of `records` records and `points` stroke points. The caller keeps the counts
// within the fields' capacity and the size rule (fitsWorldState).
void writeWorldState(int matchTime, int firstPlayerKills, int secondPlayerKills,
                     const WorldStateRecord* records, int recordCount,
                     const PartnerStrokePoint* points, int pointCount, MessageWriter& out);
// A match time below 0 or past any clock's, kills below 0, counts below 0 or a point flag
// outside 0 to 2 is a bad value.
MessageFault readWorldState(MessageReader& in, WorldStateFields& fields);
// The largest message of that many records and points stays within 10 000 bytes.
bool fitsWorldState(int recordCount, int pointCount);

// The record's flags byte: which optional fields travel.
int worldStateFlags(const WorldStateRecord& record);

}  // namespace vosk

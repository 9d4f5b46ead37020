#pragma once

#include <cstdint>

#include "game/app/game_records.h"

namespace vosk {

// Which side of a two-player match this device plays; None outside a match.
enum class TwoPlayerRole { None, Host, Guest };

// The two-player state of the game application: the message buffer, the world-state records of
// this frame (host) or of the last message (guest), the guest's queue of received frames, the
// partner's stroke and the guest's controls. The levels, heroes and actors read and write these
// fields directly; TwoPlayerLink fills them from the other device's messages.
struct TwoPlayerState {
    static constexpr int kMaxMessage = 10000;
    static constexpr int kWorldStateRecords = 100;
    static constexpr int kFrameQueueCapacity = 25;
    static constexpr int kStrokePoints = 1000;
    // The first network id handed to an actor on the host.
    static constexpr int kFirstActorId = 1000;

    // Empties the guest's queue of frames and restarts the actors' network ids.
    void resetFrameQueue();
    // Zeroes the guest's controls and empties the ten touch slots that carry touches.
    void clearRemoteInput();
    // The next world-state record of this frame, cleared; null once the frame holds
    // kWorldStateRecords, with one WARNING per level.
    WorldStateRecord* appendWorldStateRecord();

    uint8_t messageBuffer_[kMaxMessage] = {};
    int messageLength_ = 0;
    WorldStateRecord worldState_[kWorldStateRecords] = {};
    int worldStateCount_ = 0;
    WorldStateRecord frameQueue_[kFrameQueueCapacity][kWorldStateRecords] = {};
    int frameRecordCounts_[kFrameQueueCapacity] = {};
    int frameQueueCount_ = 0;
    int frameQueueCapacity_ = 0;
    bool host_ = false;
    TwoPlayerRole role_ = TwoPlayerRole::None;
    PartnerStrokePoint partnerStrokePoints_[kStrokePoints] = {};
    int partnerStrokePointCount_ = 0;
    int nextActorId_ = 0;
    bool multiplayerActive_ = false;
    float silenceTimer_ = 0;
    // The running two-player level's number, -1 none.
    int multiplayerLevel_ = -1;
    int multiplayerMapGroup_ = 0;
    RemoteInput remoteInput_ = {};
    // Limits met in this level, each reported once: records past kWorldStateRecords, a world
    // state too large to send.
    bool recordsOverflowReported_ = false;
    bool worldStateTooLargeReported_ = false;
};

}  // namespace vosk

#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "game/app/game_records.h"

namespace vosk {

// Which side of a two-player match this device plays; None outside a match.
enum class TwoPlayerRole { None, Host, Guest };

// The two-player state of the game application: the message buffer, the world-state records of
// this frame (host) or of the last message (guest), the guest's queue of received frames, the
// partner's stroke and the guest's controls. The levels, heroes and actors read and write these
// fields directly; TwoPlayerLink fills them from the other device's messages.
//
// The guest's queue of frames has no lock: receiveMessage fills it, and the game application
// runs that from its inbox at the start of a frame, on the thread that runs the frames; the
// actor pool reads it and the map empties it during the frame. Everything reaches the queue
// through the queue operations below, which check in debug builds that no other thread is
// running a frame meanwhile (the game application's frame marks its thread while it runs).
struct TwoPlayerState {
    static constexpr int kMaxMessage = 10000;
    static constexpr int kWorldStateRecords = 100;
    static constexpr int kFrameQueueCapacity = 25;
    static constexpr int kStrokePoints = 1000;
    // The network ids handed to actors on the host: they travel in 16 signed bits, so the
    // counter wraps from the last to the first.
    static constexpr int kFirstActorId = 1000;
    static constexpr int kLastActorId = 32767;

    // Empties the guest's queue of frames and restarts the actors' network ids.
    void resetFrameQueue();
    // The host's next network id that held does not answer true for, counted up from
    // nextActorId_ and wrapping past kLastActorId; -1 when held answers true for every id.
    int takeActorId(const std::function<bool(int)>& held);

    // The queue operations (see above).
    // One received frame of count records (those past kWorldStateRecords are not kept); false,
    // and nothing queued, while the queue is full.
    bool queueFrame(const WorldStateRecord* records, int count);
    // Empties the queue of frames (its capacity back to 25), ids untouched: the two-player
    // maps call it after their update, and the guest's map once when it is built.
    void clearFrameQueue();
    int queuedFrames() const;
    // 0 for a frame that is not queued.
    int queuedRecordCount(int frame) const;
    // Null outside the queued frames and their records.
    WorldStateRecord* queuedRecord(int frame, int record);
    // The calling thread runs a frame until leaveFrame.
    void enterFrame();
    void leaveFrame();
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
    // A received record the guest's actors could not take (reported once per level).
    bool badRecordReported_ = false;

  private:
    // Debug builds: stops when the queue is used while another thread runs a frame.
    void checkFrameThread() const;

    // The thread running a frame; none between frames. It belongs to the object: copying a
    // state (a test playing two devices in one application swaps them) leaves it as it was.
    struct FrameThread {
        FrameThread() = default;
        FrameThread(const FrameThread&) {}
        FrameThread& operator=(const FrameThread&) { return *this; }
        std::thread::id load() const { return id.load(); }
        FrameThread& operator=(std::thread::id value) {
            id = value;
            return *this;
        }
        std::atomic<std::thread::id> id{std::thread::id()};
    };
    FrameThread frameThread_;
};

}  // namespace vosk

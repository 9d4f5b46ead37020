/*
 * Holds the two-player frame queue, the host's actor-id counter, the guest's controls and this
 * frame's outgoing world-state records, all in fixed arrays. queueFrame copies received records
 * into the next free queue row while the count is below the clamped capacity. queuedFrames,
 * queuedRecordCount and queuedRecord read the rows back, with every index range-checked, and
 * clearFrameQueue zeroes the counts. enterFrame and leaveFrame mark the running frame's thread so
 * checkFrameThread can assert in debug builds that queue calls come only from it.
 * appendWorldStateRecord hands out cleared slots of worldState_ until the limit and warns once on
 * overflow.
 */
#include "game/app/two_player_state.h"

#include <algorithm>
#include <cassert>

#include "engine/core/log_message.h"

namespace vosk {

namespace {
// Touch slots of the guest's input that carry touches: began, moved, ended, run toward.
constexpr int kUsedTouchSlots[] = {0, 1, 4, 5, 6, 7, 8, 9, 12, 13};
}  // namespace

void TwoPlayerState::resetFrameQueue() {
    nextActorId_ = kFirstActorId;
    frameQueueCapacity_ = kFrameQueueCapacity;
    clearFrameQueue();
}

int TwoPlayerState::takeActorId(const std::function<bool(int)>& held) {
    // Runs kLastActorId - kFirstActorId + 1 times (31768), so each id in the range is offered once
    // before giving up with -1.
    for (int tries = 0; tries <= kLastActorId - kFirstActorId; ++tries) {
        // An out-of-range counter restarts at 1000: the default 0 before resetFrameQueue, or 32768
        // right after 32767 was handed out.
        if (nextActorId_ < kFirstActorId || nextActorId_ > kLastActorId)
            nextActorId_ = kFirstActorId;
        const int id = nextActorId_++;
        // With no held function the first candidate is taken.
        if (!held || !held(id))
            return id;
    }
    return -1;
}

void TwoPlayerState::checkFrameThread() const {
#ifndef NDEBUG
    const std::thread::id running = frameThread_.load();
    // The default id means no frame is running, so calls between frames pass from any thread.
    assert((running == std::thread::id() || running == std::this_thread::get_id()) &&
           "the world-state queue is used while another thread runs a frame");
#endif
}

void TwoPlayerState::enterFrame() {
    frameThread_ = std::this_thread::get_id();
}

void TwoPlayerState::leaveFrame() {
    frameThread_ = std::thread::id();
}

bool TwoPlayerState::queueFrame(const WorldStateRecord* records, int count) {
    checkFrameThread();
    const int frame = frameQueueCount_;
    // The capacity starts at 0 in the header, so every frame is refused until resetFrameQueue or
    // clearFrameQueue sets it to 25. The clamp keeps the row within frameQueue_'s 25 rows.
    const int capacity = std::clamp(frameQueueCapacity_, 0, kFrameQueueCapacity);
    if (frame < 0 || frame >= capacity)
        return false;
    // A count of 130 keeps the first 100 records, and a negative count keeps none but still queues
    // an empty frame.
    const int n = std::clamp(count, 0, kWorldStateRecords);
    frameRecordCounts_[frame] = n;
    std::copy(records, records + n, frameQueue_[frame]);
    frameQueueCount_ = frame + 1;
    return true;
}

void TwoPlayerState::clearFrameQueue() {
    checkFrameThread();
    frameQueueCapacity_ = kFrameQueueCapacity;
    frameQueueCount_ = 0;
    for (int& count : frameRecordCounts_)
        count = 0;
}

int TwoPlayerState::queuedFrames() const {
    checkFrameThread();
    return std::clamp(frameQueueCount_, 0, kFrameQueueCapacity);
}

int TwoPlayerState::queuedRecordCount(int frame) const {
    // queuedFrames clamps the count, so only frames 0 to count-1 are answered.
    if (frame < 0 || frame >= queuedFrames())
        return 0;
    return std::clamp(frameRecordCounts_[frame], 0, kWorldStateRecords);
}

WorldStateRecord* TwoPlayerState::queuedRecord(int frame, int record) {
    // An unqueued frame gives 0 records here, so any record index in it returns null.
    if (record < 0 || record >= queuedRecordCount(frame))
        return nullptr;
    return &frameQueue_[frame][record];
}

void TwoPlayerState::clearRemoteInput() {
    remoteInput_.viewX = 0;
    remoteInput_.viewY = 0;
    remoteInput_.left = 0;
    remoteInput_.right = 0;
    remoteInput_.powerA = 0;
    remoteInput_.powerB = 0;
    // Only the listed slots get finger -1; the other slots keep their contents.
    for (int slot : kUsedTouchSlots)
        remoteInput_.touches[slot].finger = -1;
}

WorldStateRecord* TwoPlayerState::appendWorldStateRecord() {
    // A negative count is treated as an empty frame.
    if (worldStateCount_ < 0)
        worldStateCount_ = 0;
    if (worldStateCount_ >= kWorldStateRecords) {
        // The flag stops repeat overflows from logging again until something clears it.
        if (!recordsOverflowReported_) {
            recordsOverflowReported_ = true;
            LogMessage(LOG_WARNING) << "Two-player frame holds " << kWorldStateRecords
                                    << " records already: further records are not sent";
        }
        return nullptr;
    }
    WorldStateRecord* record = &worldState_[worldStateCount_++];
    *record = WorldStateRecord();
    return record;
}

}  // namespace vosk

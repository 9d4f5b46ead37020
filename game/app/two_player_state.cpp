#include "game/app/two_player_state.h"

#include "engine/core/log_message.h"

namespace vosk {

namespace {
// Touch slots of the guest's input that carry touches: began, moved, ended, run toward.
constexpr int kUsedTouchSlots[] = {0, 1, 4, 5, 6, 7, 8, 9, 12, 13};
}  // namespace

void TwoPlayerState::resetFrameQueue() {
    nextActorId_ = kFirstActorId;
    frameQueueCount_ = 0;
    frameQueueCapacity_ = kFrameQueueCapacity;
    for (int& count : frameRecordCounts_)
        count = 0;
}

void TwoPlayerState::clearRemoteInput() {
    remoteInput_.viewX = 0;
    remoteInput_.viewY = 0;
    remoteInput_.left = 0;
    remoteInput_.right = 0;
    remoteInput_.powerA = 0;
    remoteInput_.powerB = 0;
    for (int slot : kUsedTouchSlots)
        remoteInput_.touches[slot].finger = -1;
}

WorldStateRecord* TwoPlayerState::appendWorldStateRecord() {
    if (worldStateCount_ < 0)
        worldStateCount_ = 0;
    if (worldStateCount_ >= kWorldStateRecords) {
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

#pragma once

#include <cstdint>

#include "game/app/game_records.h"
#include "game/level/level.h"

namespace vosk {

// The two-player guest's level (numbers 2000 and above). It records its player's controls
// while they also act at once on its own side, sends them as message 10 at the end of every
// frame (an empty frame too), follows the host's world state through its map, plays the
// competitive warnings from the match time the host sends and ends when the host says so.
class LevelMultiplayerClient : public Level {
  public:
    // Room for the largest message 10.
    static constexpr int kOutgoingBytes = 1026;

    LevelMultiplayerClient(GameApp& game, int levelNumber, const MapMaker& makeMap);

    int update(float dt) override;
    void leftButton(bool pressed) override;
    void rightButton(bool pressed) override;
    void touchBegan(float x, float y, int finger) override;
    void touchMoved(float x, float y, int finger) override;
    void touchEnded(float x, float y, int finger) override;
    void runTowardTouch(float x, float y, int finger) override;
    // In the co-operative game the power buttons ask the host to revive the partner.
    void powerButtonA() override;
    void powerButtonB() override;
    // Co-operative game only: the second player's hero alone stands and the shared power
    // charge is full.
    bool canRevive() override;
    void reviveButtonA();
    void reviveButtonB();

    // The controls recorded since the last message 10, and that message.
    const RemoteInput& recorded() const { return recorded_; }
    const uint8_t* outgoing() const { return outgoing_; }
    int outgoingLength() const { return outgoingLength_; }

  private:
    // The ten used fingers -1, the buttons 0; the points stay.
    void clearRecorded();
    // A touch into the first free slot of a pair, else the second one.
    void recordInPair(int first, float x, float y, int finger);

    uint8_t outgoing_[kOutgoingBytes] = {};
    int outgoingLength_ = 0;
    RemoteInput recorded_;
};

}  // namespace vosk

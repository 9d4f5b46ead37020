#pragma once

#include "game/app/game_records.h"
#include "game/level/level.h"

namespace vosk {

// The two-player host's level (numbers 1000 to 1999). Each frame it plays the guest's controls,
// received since the last frame, on the second player's hero; runs the map and the camera;
// sends the world state (every frame at 30 frames a second; above that every second frame and
// every frame that shows a slash); revives a fallen partner in the co-operative game; and ends
// the level when both heroes are down or a competitive game's time is up.
class LevelMultiplayerServer : public Level {
  public:
    LevelMultiplayerServer(GameApp& game, int levelNumber, const MapMaker& makeMap);

    int update(float dt) override;
    // In the co-operative game the power buttons revive the partner (see canRevive).
    void powerButtonA() override;
    void powerButtonB() override;
    // Co-operative game only: the first player's hero alone stands and the shared power charge
    // is full.
    bool canRevive() override;
    // Empties the charge and asks for the revive, which the next frame carries out.
    void reviveButtonA();
    void reviveButtonB();

    int frameCounter() const { return frameCounter_; }

  private:
    // The guest's controls on the second player's hero. Only the ten used slots are read, and
    // only touches with a finger of 0 or above; nothing received is used as an index.
    void playRemoteInput(const RemoteInput& input);
    void reviveIfAsked();
    bool sendsWorldStateThisFrame();
    // The level is over on both devices: the loop sounds stop and update answers kLost.
    int endLevel();

    int frameCounter_ = 0;
};

}  // namespace vosk

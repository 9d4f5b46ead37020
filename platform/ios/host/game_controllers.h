#pragma once

#include <SDL2/SDL.h>

#include <vector>

namespace vosk {

// What a desktop has of a phone's motion hardware: a rumble for the vibration and an
// accelerometer, both from SDL's game controllers, haptic devices and sensors.
class GameControllers {
  public:
    virtual ~GameControllers() = default;
    // Shakes the first controller that can for milliseconds; false when none can.
    virtual bool rumble(int milliseconds) = 0;
    // The acceleration now, in units of gravity; false when nothing measures it.
    virtual bool readAcceleration(float xyz[3]) = 0;
};

// The controllers SDL finds: an accelerometer sensor of the machine first, else a game
// controller's; a game controller's rumble first, else a haptic device's. SDL's subsystems
// are started at the first question and stopped with the object.
class SdlGameControllers : public GameControllers {
  public:
    SdlGameControllers() = default;
    ~SdlGameControllers() override;
    bool rumble(int milliseconds) override;
    bool readAcceleration(float xyz[3]) override;

    SdlGameControllers(const SdlGameControllers&) = delete;
    SdlGameControllers& operator=(const SdlGameControllers&) = delete;

  private:
    // Opens the game controllers SDL lists that are not open yet.
    void openControllers();

    Uint32 started_ = 0;
    bool tried_ = false;
    std::vector<SDL_GameController*> controllers_;
    SDL_Sensor* sensor_ = nullptr;
    SDL_Haptic* haptic_ = nullptr;
};

}  // namespace vosk

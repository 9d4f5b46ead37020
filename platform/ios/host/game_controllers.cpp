/*
 * Gives a desktop rumble and acceleration through SDL. Each public call first runs
 * openControllers, which starts the subsystems once and then opens newly listed controllers, so
 * controllers plugged in later are picked up. Rumble tries attached controllers, then haptic
 * device 0. Acceleration tries a machine accelerometer, then controller sensors. The destructor
 * closes devices before quitting the subsystems that started.
 */
#include "platform/ios/host/game_controllers.h"

#include <algorithm>

namespace vosk {

SdlGameControllers::~SdlGameControllers() {
    if (haptic_)
        SDL_HapticClose(haptic_);
    if (sensor_)
        SDL_SensorClose(sensor_);
    for (SDL_GameController* controller : controllers_)
        SDL_GameControllerClose(controller);
    if (started_)
        SDL_QuitSubSystem(started_);
}

void SdlGameControllers::openControllers() {
    if (!tried_) {
        // Set before trying, so failed subsystems are not retried on later calls.
        tried_ = true;
        // Each subsystem on its own: a machine without haptic support still has controllers.
        for (Uint32 system : {SDL_INIT_GAMECONTROLLER, SDL_INIT_SENSOR, SDL_INIT_HAPTIC}) {
            if (SDL_InitSubSystem(system) == 0)
                started_ |= system;
        }
    }
    if (!(started_ & SDL_INIT_GAMECONTROLLER))
        return;
    // Refreshes SDL's device list before it is counted.
    SDL_GameControllerUpdate();
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i))
            continue;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        // Instance ids are compared, so a controller already in controllers_ is not opened again.
        const bool open = std::any_of(controllers_.begin(), controllers_.end(), [&](auto* c) {
            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id;
        });
        if (open)
            continue;
        // A failed open is skipped here and tried again on the next call.
        if (SDL_GameController* controller = SDL_GameControllerOpen(i))
            controllers_.push_back(controller);
    }
}

bool SdlGameControllers::rumble(int milliseconds) {
    openControllers();
    // A negative duration becomes 0.
    const Uint32 ms = static_cast<Uint32>(std::max(milliseconds, 0));
    for (SDL_GameController* controller : controllers_) {
        // Unplugged controllers stay listed but are skipped; the first that accepts the rumble
        // ends the search.
        if (SDL_GameControllerGetAttached(controller) &&
            SDL_GameControllerRumble(controller, 0xFFFF, 0xFFFF, ms) == 0)
            return true;
    }
    if (!(started_ & SDL_INIT_HAPTIC))
        return false;
    if (!haptic_ && SDL_NumHaptics() > 0) {
        haptic_ = SDL_HapticOpen(0);
        // A device that cannot rumble is closed, so a later call may try again.
        if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
            SDL_HapticClose(haptic_);
            haptic_ = nullptr;
        }
    }
    return haptic_ && SDL_HapticRumblePlay(haptic_, 1.0f, ms) == 0;
}

bool SdlGameControllers::readAcceleration(float xyz[3]) {
    openControllers();
    if (!sensor_ && (started_ & SDL_INIT_SENSOR)) {
        const int count = SDL_NumSensors();
        // Stops at the first accelerometer found.
        for (int i = 0; i < count && !sensor_; ++i) {
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL)
                sensor_ = SDL_SensorOpen(i);
        }
    }
    float data[3] = {};
    bool read = false;
    if (sensor_) {
        SDL_SensorUpdate();
        read = SDL_SensorGetData(sensor_, data, 3) == 0;
    }
    for (auto it = controllers_.begin(); !read && it != controllers_.end(); ++it) {
        SDL_GameController* controller = *it;
        if (!SDL_GameControllerHasSensor(controller, SDL_SENSOR_ACCEL))
            continue;
        SDL_GameControllerSetSensorEnabled(controller, SDL_SENSOR_ACCEL, SDL_TRUE);
        read = SDL_GameControllerGetSensorData(controller, SDL_SENSOR_ACCEL, data, 3) == 0;
    }
    if (!read)
        return false;
    // SDL gives metres per second squared; the phone's samples are in units of gravity.
    for (int i = 0; i < 3; ++i)
        xyz[i] = data[i] / SDL_STANDARD_GRAVITY;
    return true;
}

}  // namespace vosk

/*
 * Opens the SDL2 shared library at run time and defines, with C linkage, the SDL functions the
 * host calls, each forwarding to the library's own definition. The host can therefore link without
 * SDL and still run where the library is absent, with every forwarded call returning its failure
 * value. library() opens the library once and keeps the handle and any load error. symbol looks
 * names up in that handle. Each forwarder caches its looked-up pointer in a function-local static
 * on its first call, so a missing function is never looked up again.
 */
#include "platform/ios/host/sdl_library.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <string>

namespace vosk {

namespace {

// The versioned runtime name of the SDL2 library, resolved through the dynamic loader's search
// path.
constexpr const char* kLibrary = "libSDL2-2.0.so.0";

// Set once the opening below has run, whether or not it succeeded; sdlLoaded reads it without
// triggering the opening.
std::atomic<bool> loaded{false};

struct Library {
    void* handle = nullptr;
    std::string error;
};

const Library& library() {
    // A function-local static, so the library is opened at most once, on the first lookup from any
    // forwarder or from SDL_GetError.
    static const Library opened = [] {
        Library l;
        // RTLD_NOW resolves the library's own references during the open, so a broken installation
        // fails here rather than at a later call; RTLD_LOCAL keeps its symbols out of the global
        // lookup scope.
        l.handle = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!l.handle) {
            // dlerror can return null, hence the fallback text.
            const char* why = ::dlerror();
            l.error = std::string("SDL2 could not be loaded (") + kLibrary +
                      "): " + (why ? why : "unknown error");
        }
        loaded = true;
        return l;
    }();
    return opened;
}

// The library's own definition of name, or null without the library.
template <typename F>
F* symbol(const char* name) {
    const Library& l = library();
    // Null also when the library is open but does not define `name`, which makes the forwarder
    // return its failure value.
    return l.handle ? reinterpret_cast<F*>(::dlsym(l.handle, name)) : nullptr;
}

}  // namespace

bool sdlLoaded() {
    // True once the first lookup has tried to open the library, including when the open failed.
    return loaded;
}

}  // namespace vosk

// Each function the host calls, as SDL's headers declare it: forwarded to the library's, or
// the failure value when the library (or the function) is missing.
#define VOSK_SDL_FORWARD(result, name, params, args, failure)            \
    extern "C" result SDLCALL name params {                              \
        static auto* const real = vosk::symbol<decltype(::name)>(#name); \
        if (!real)                                                       \
            return failure;                                              \
        return real args;                                                \
    }
// Without the library or the function, the call does nothing.
#define VOSK_SDL_FORWARD_VOID(name, params, args)                        \
    extern "C" void SDLCALL name params {                                \
        static auto* const real = vosk::symbol<decltype(::name)>(#name); \
        if (real)                                                        \
            real args;                                                   \
    }

// Failure values follow SDL's own conventions for each function: -1 for status codes, SDL_FALSE,
// null handles, and zero counts, so no devices and no events appear without the library.
VOSK_SDL_FORWARD(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
VOSK_SDL_FORWARD_VOID(SDL_QuitSubSystem, (Uint32 flags), (flags))
VOSK_SDL_FORWARD_VOID(SDL_Quit, (void), ())
VOSK_SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value),
                 SDL_FALSE)
VOSK_SDL_FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
VOSK_SDL_FORWARD(SDL_Window*, SDL_CreateWindow,
                 (const char* title, int x, int y, int w, int h, Uint32 flags),
                 (title, x, y, w, h, flags), nullptr)
VOSK_SDL_FORWARD_VOID(SDL_DestroyWindow, (SDL_Window * window), (window))
VOSK_SDL_FORWARD_VOID(SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
VOSK_SDL_FORWARD(SDL_bool, SDL_GetWindowWMInfo, (SDL_Window * window, SDL_SysWMinfo* info),
                 (window, info), SDL_FALSE)
VOSK_SDL_FORWARD_VOID(SDL_EnableScreenSaver, (void), ())
VOSK_SDL_FORWARD_VOID(SDL_DisableScreenSaver, (void), ())
VOSK_SDL_FORWARD(SDL_bool, SDL_IsScreenSaverEnabled, (void), (), SDL_FALSE)
VOSK_SDL_FORWARD_VOID(SDL_StartTextInput, (void), ())
VOSK_SDL_FORWARD_VOID(SDL_StopTextInput, (void), ())
VOSK_SDL_FORWARD(int, SDL_NumJoysticks, (void), (), 0)
VOSK_SDL_FORWARD(SDL_bool, SDL_IsGameController, (int index), (index), SDL_FALSE)
VOSK_SDL_FORWARD(SDL_JoystickID, SDL_JoystickGetDeviceInstanceID, (int index), (index), -1)
VOSK_SDL_FORWARD(SDL_JoystickID, SDL_JoystickInstanceID, (SDL_Joystick * joystick), (joystick), -1)
VOSK_SDL_FORWARD(SDL_GameController*, SDL_GameControllerOpen, (int index), (index), nullptr)
VOSK_SDL_FORWARD_VOID(SDL_GameControllerClose, (SDL_GameController * c), (c))
VOSK_SDL_FORWARD_VOID(SDL_GameControllerUpdate, (void), ())
VOSK_SDL_FORWARD(SDL_bool, SDL_GameControllerGetAttached, (SDL_GameController * c), (c), SDL_FALSE)
VOSK_SDL_FORWARD(SDL_Joystick*, SDL_GameControllerGetJoystick, (SDL_GameController * c), (c),
                 nullptr)
VOSK_SDL_FORWARD(int, SDL_GameControllerRumble,
                 (SDL_GameController * c, Uint16 low, Uint16 high, Uint32 ms), (c, low, high, ms),
                 -1)
VOSK_SDL_FORWARD(SDL_bool, SDL_GameControllerHasSensor,
                 (SDL_GameController * c, SDL_SensorType type), (c, type), SDL_FALSE)
VOSK_SDL_FORWARD(int, SDL_GameControllerSetSensorEnabled,
                 (SDL_GameController * c, SDL_SensorType type, SDL_bool enabled),
                 (c, type, enabled), -1)
VOSK_SDL_FORWARD(int, SDL_GameControllerGetSensorData,
                 (SDL_GameController * c, SDL_SensorType type, float* data, int count),
                 (c, type, data, count), -1)
VOSK_SDL_FORWARD(int, SDL_NumSensors, (void), (), 0)
VOSK_SDL_FORWARD(SDL_SensorType, SDL_SensorGetDeviceType, (int index), (index), SDL_SENSOR_INVALID)
VOSK_SDL_FORWARD(SDL_Sensor*, SDL_SensorOpen, (int index), (index), nullptr)
VOSK_SDL_FORWARD_VOID(SDL_SensorClose, (SDL_Sensor * sensor), (sensor))
VOSK_SDL_FORWARD_VOID(SDL_SensorUpdate, (void), ())
VOSK_SDL_FORWARD(int, SDL_SensorGetData, (SDL_Sensor * sensor, float* data, int count),
                 (sensor, data, count), -1)
VOSK_SDL_FORWARD(int, SDL_NumHaptics, (void), (), 0)
VOSK_SDL_FORWARD(SDL_Haptic*, SDL_HapticOpen, (int index), (index), nullptr)
VOSK_SDL_FORWARD_VOID(SDL_HapticClose, (SDL_Haptic * haptic), (haptic))
VOSK_SDL_FORWARD(int, SDL_HapticRumbleInit, (SDL_Haptic * haptic), (haptic), -1)
VOSK_SDL_FORWARD(int, SDL_HapticRumblePlay, (SDL_Haptic * haptic, float strength, Uint32 ms),
                 (haptic, strength, ms), -1)

// The library's last error, or why the library itself did not load.
extern "C" const char* SDLCALL SDL_GetError(void) {
    // Looked up once, like the forwarders.
    static auto* const real = vosk::symbol<decltype(::SDL_GetError)>("SDL_GetError");
    // Without the library, the stored load error is returned; it lives in the static Library, so
    // the pointer stays valid.
    return real ? real() : vosk::library().error.c_str();
}

/*
 * Owns one OpenAL device and context and lets its opening wait. openAudioDeviceLater stores an
 * open under pendingMutex and raises openPending. ensureAudioDevice takes that open and runs it at
 * most once. attach and detach switch the current context while holding contextSwitchMutex
 * exclusively.
 */
#include "engine/sound/audio_device.h"

#include <AL/alc.h>

#include <atomic>
#include <mutex>
#include <shared_mutex>

#include "engine/core/log_message.h"
#include "engine/sound/openal_player.h"

namespace vosk::snd {

namespace {

std::mutex pendingMutex;
std::function<void()> pendingOpen;
// Read without the lock on every sound made: set while an open waits.
std::atomic<bool> openPending{false};

}  // namespace

void openAudioDeviceLater(std::function<void()> open) {
    std::lock_guard<std::mutex> lock(pendingMutex);
    pendingOpen = std::move(open);
    // An empty function stores false, so ensureAudioDevice returns early without taking the lock.
    openPending.store(static_cast<bool>(pendingOpen), std::memory_order_release);
}

void ensureAudioDevice() {
    if (!openPending.load(std::memory_order_acquire))
        return;
    // Held while the device opens, so a second caller waits for the context.
    std::lock_guard<std::mutex> lock(pendingMutex);
    // The open is moved out and cleared first, so a caller that gets the lock afterwards finds
    // nothing to run. The flag drops only after the open ends, so no caller that saw it raised
    // returns before the context exists.
    const std::function<void()> open = std::move(pendingOpen);
    pendingOpen = nullptr;
    if (open)
        open();
    openPending.store(false, std::memory_order_release);
}

AudioDevice::AudioDevice(const std::string& name) {
    ALCdevice* device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    // On either failure device_ and context_ stay null, so isOpen is false and the destructor does
    // nothing.
    if (!device) {
        LogMessage(LOG_WARNING) << "No audio device; the game plays no sound";
        return;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        LogMessage(LOG_WARNING) << "No audio context; the game plays no sound";
        if (context) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return;
    }
    device_ = device;
    context_ = context;
}

AudioDevice::~AudioDevice() {
    if (context_) {
        // The context is made current once more first, so sources and buffers given back while it
        // was detached are deleted before it goes.
        attach();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(context_));
        alcCloseDevice(static_cast<ALCdevice*>(device_));
    }
}

void AudioDevice::detach() {
    std::unique_lock<std::shared_mutex> lock(contextSwitchMutex());
    alcMakeContextCurrent(nullptr);
}

void AudioDevice::attach() {
    if (context_) {
        {
            std::unique_lock<std::shared_mutex> lock(contextSwitchMutex());
            alcMakeContextCurrent(static_cast<ALCcontext*>(context_));
        }
        // Runs after the lock is released, once the context is current again.
        deleteKeptNames();
    }
}

}  // namespace vosk::snd

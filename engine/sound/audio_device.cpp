#include "engine/sound/audio_device.h"

#include <AL/alc.h>

#include <mutex>
#include <shared_mutex>

#include "engine/core/log_message.h"
#include "engine/sound/openal_player.h"

namespace vosk::snd {

AudioDevice::AudioDevice(const std::string& name) {
    ALCdevice* device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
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
        deleteKeptNames();
    }
}

}  // namespace vosk::snd

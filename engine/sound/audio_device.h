#pragma once

#include <functional>
#include <string>

namespace vosk::snd {

// The OpenAL device and context the players need: opened and made current at launch (or on
// first need, see openAudioDeviceLater), closed at the end. Without any device the game runs
// silently.
class AudioDevice {
  public:
    // Opens the named device, or the default one for an empty name.
    explicit AudioDevice(const std::string& name = std::string());
    ~AudioDevice();

    bool isOpen() const { return context_ != nullptr; }

    // Leaves no context current (an audio interruption), then makes it current again and
    // deletes the sources and buffers given back meanwhile.
    void detach();
    void attach();

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

  private:
    void* device_ = nullptr;
    void* context_ = nullptr;
};

// Opening the device sets up the library's mixer, which a program's first frame does not need.
// The caller hands over how to open it; it runs once, on the first thread that makes a sound,
// a buffer or asks for the context (see ensureAudioDevice), or when the caller runs it itself.
// An empty function drops a pending open (at the end, when nothing may open it any more).
void openAudioDeviceLater(std::function<void()> open);

// Runs the pending open, if there is one, and returns once the device is open or has failed
// to open; other threads asking meanwhile wait for it. Cheap when nothing is pending.
void ensureAudioDevice();

}  // namespace vosk::snd

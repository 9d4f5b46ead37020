#pragma once

#include <string>

namespace vosk::snd {

// The OpenAL device and context the players need: opened and made current at launch, closed
// at the end. Without any device the game runs silently.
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

}  // namespace vosk::snd

#pragma once

namespace vosk {

// Keeps the sound libraries' own error lines off the console while the audio device is looked
// for: on a machine without sound hardware they print about ten lines on every start, where
// the game's one "No audio device" warning says all that matters. A log level the user set
// for OpenAL is kept.
void quietAudioDeviceProbe();

}  // namespace vosk

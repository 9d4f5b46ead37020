// Registers the sound-file makers before the first sound is loaded.

#include "engine/scene/file_creator.h"
#include "engine/sound/mp3_buffer.h"
#include "engine/sound/wav_buffer.h"

namespace {

const bool mp3Registered =
    vosk::res::registerFileCreator(vosk::res::makeTag3("mp3"), &vosk::snd::createMp3Buffer);
const bool wavRegistered =
    vosk::res::registerFileCreator(vosk::res::makeTag3("wav"), &vosk::snd::createWavBuffer);
const bool waveRegistered =
    vosk::res::registerFileCreator(vosk::res::makeTag4("wave"), &vosk::snd::createWavBuffer);

}  // namespace

// Feeds arbitrary bytes, as the contents of a sound entry, to the two real decoders the sound
// kinds use: WAVE through libsndfile ("wav" and "wave" entries) and MP3 through mpg123 ("mp3"
// entries, decoded when the compressed-audio player is made). The seeds are short files of
// several sample formats written with libsndfile.
#include <cstddef>
#include <cstdint>

#include "engine/sound/compressed_audio_player.h"
#include "engine/sound/pcm.h"

namespace {

volatile size_t sink;

void consume(const vosk::snd::Pcm& pcm) {
    size_t sum = pcm.frames();
    for (const int16_t sample : pcm.samples) {
        sum += static_cast<uint16_t>(sample);
    }
    sink = sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vosk::snd::Pcm wave;
    if (vosk::snd::decodeWave(data, size, wave)) {
        consume(wave);
    }
    vosk::snd::Pcm mp3;
    if (vosk::snd::decodeMp3(data, size, mp3)) {
        consume(mp3);
    }
    return 0;
}

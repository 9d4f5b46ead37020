// Feeds arbitrary bytes, as the contents of a sound entry, to the two real decoders the sound
// kinds use: WAVE through libsndfile ("wav" and "wave" entries) and MP3 through mpg123 ("mp3"
// entries, decoded when the compressed-audio player is made), and the piecewise reading a
// long sound streams with: looped pieces, a seek into the middle and back. The seeds are short
// files of several sample formats written with libsndfile.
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

// Reads a few looped pieces, as a streaming player does, after a seek to the middle.
void stream(const uint8_t* data, size_t size) {
    const auto stream = vosk::snd::SampleStream::open(data, size);
    if (!stream) {
        return;
    }
    int16_t piece[2 * 512];
    size_t sum = 0;
    stream->seek(stream->declaredFrames() / 2);
    for (int i = 0; i < 8; ++i) {
        const size_t n = stream->readLooped(piece, 512, true);
        for (size_t k = 0; k < n * static_cast<size_t>(stream->channels()); ++k) {
            sum += static_cast<uint16_t>(piece[k]);
        }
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
    stream(data, size);
    return 0;
}

// A movie file from any bytes: the decoder reads what the bundle or the developer hands it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ios/movie_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::unique_ptr<vosk::MovieDecoder> decoder = vosk::MovieDecoder::create();
    std::string error;
    if (!decoder || !decoder->openMemory(data, size, error))
        return 0;
    // Bounded: each call reads one packet of the finite input.
    while (decoder->readMore()) {
        for (const vosk::MovieFrame& frame : decoder->frames()) {
            if (frame.rgba.size() != static_cast<size_t>(frame.width) * frame.height * 4 ||
                frame.width > vosk::MovieDecoder::kMaxSide)
                __builtin_trap();
        }
        decoder->frames().clear();
        decoder->takeAudio();
    }
    return 0;
}

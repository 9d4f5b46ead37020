#include "engine/sound/pcm.h"

#include <AL/al.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace vosk::snd {

namespace {

constexpr sf_count_t kChunkFrames = 4096;

// The decoder's read position over the bytes.
struct MemoryFile {
    const uint8_t* data;
    sf_count_t size;
    sf_count_t position;
};

sf_count_t memoryLength(void* user) {
    return static_cast<MemoryFile*>(user)->size;
}

sf_count_t memorySeek(sf_count_t offset, int whence, void* user) {
    MemoryFile& f = *static_cast<MemoryFile*>(user);
    sf_count_t base = whence == SEEK_CUR ? f.position : whence == SEEK_END ? f.size : 0;
    const sf_count_t target = base + offset;
    if (target < 0) {
        return -1;
    }
    f.position = target;
    return f.position;
}

// A read past the end is shortened to what remains; at or past the end it reads nothing.
sf_count_t memoryRead(void* out, sf_count_t count, void* user) {
    MemoryFile& f = *static_cast<MemoryFile*>(user);
    const sf_count_t left = f.position < f.size ? f.size - f.position : 0;
    count = std::min(count, left);
    if (count > 0) {
        std::memcpy(out, f.data + f.position, static_cast<size_t>(count));
        f.position += count;
    }
    return count;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t memoryTell(void* user) {
    return static_cast<MemoryFile*>(user)->position;
}

}  // namespace

bool decodeWave(const uint8_t* data, size_t size, Pcm& out) {
    MemoryFile file{data, static_cast<sf_count_t>(size), 0};
    SF_VIRTUAL_IO io{&memoryLength, &memorySeek, &memoryRead, &memoryWrite, &memoryTell};
    SF_INFO info{};
    SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sf) {
        return false;
    }
    const bool ok = info.channels > 0 && info.samplerate > 0 && info.frames >= 0;
    if (ok) {
        out.channels = info.channels;
        out.rate = info.samplerate;
        out.samples.clear();
        // Piece by piece, as far as the bytes go: the frame count is the file's own word (an
        // MPEG header's, for one), and memory sized from it would let a few bytes ask for
        // gigabytes.
        std::vector<int16_t> chunk(static_cast<size_t>(kChunkFrames) * info.channels);
        for (sf_count_t left = info.frames; left > 0;) {
            const sf_count_t read = sf_readf_short(sf, chunk.data(), std::min(left, kChunkFrames));
            if (read <= 0) {
                break;
            }
            out.samples.insert(out.samples.end(), chunk.begin(),
                               chunk.begin() + static_cast<ptrdiff_t>(read) * info.channels);
            left -= read;
        }
    }
    sf_close(sf);
    return ok;
}

unsigned uploadPcm(const Pcm& pcm) {
    ALuint name = 0;
    alGetError();
    alGenBuffers(1, &name);
    if (alGetError() != AL_NO_ERROR) {
        return 0;
    }
    const ALenum format = pcm.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    alBufferData(name, format, pcm.samples.data(),
                 static_cast<ALsizei>(pcm.samples.size() * sizeof(int16_t)), pcm.rate);
    return name;
}

}  // namespace vosk::snd

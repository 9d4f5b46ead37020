#include "engine/sound/pcm.h"

#include <AL/al.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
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

struct SampleStream::File {
    MemoryFile memory;
    SF_VIRTUAL_IO io{&memoryLength, &memorySeek, &memoryRead, &memoryWrite, &memoryTell};
    SNDFILE* sf = nullptr;
};

std::unique_ptr<SampleStream> SampleStream::open(const uint8_t* data, size_t size) {
    std::unique_ptr<SampleStream> stream(new SampleStream());
    stream->file_ = std::make_unique<File>();
    File& f = *stream->file_;
    f.memory = MemoryFile{data, static_cast<sf_count_t>(size), 0};
    SF_INFO info{};
    f.sf = sf_open_virtual(&f.io, SFM_READ, &info, &f.memory);
    if (!f.sf || info.channels <= 0 || info.samplerate <= 0 || info.frames < 0) {
        return nullptr;
    }
    stream->channels_ = info.channels;
    stream->rate_ = info.samplerate;
    stream->declared_ = info.frames;
    return stream;
}

SampleStream::~SampleStream() {
    if (file_ && file_->sf) {
        sf_close(file_->sf);
    }
}

size_t SampleStream::read(int16_t* out, size_t frames) {
    // Never past the declared frames: some decoders hand out padding beyond them.
    const sf_count_t want =
        std::min(static_cast<sf_count_t>(frames), std::max<sf_count_t>(0, declared_ - position_));
    const sf_count_t got = want > 0 ? sf_readf_short(file_->sf, out, want) : 0;
    if (got <= 0) {
        return 0;
    }
    position_ += got;
    return static_cast<size_t>(got);
}

size_t SampleStream::readLooped(int16_t* out, size_t frames, bool loop) {
    size_t got = 0;
    bool rewound = false;
    while (got < frames) {
        const size_t n = read(out + got * static_cast<size_t>(channels_), frames - got);
        if (n > 0) {
            got += n;
            rewound = false;
            continue;
        }
        // A sound that gives nothing even from its start ends here, looped or not.
        if (!loop || rewound || !seek(0)) {
            break;
        }
        rewound = true;
    }
    return got;
}

bool SampleStream::seek(int64_t frame) {
    frame = std::max<int64_t>(0, std::min(frame, declared_));
    if (sf_seek(file_->sf, frame, SEEK_SET) < 0) {
        return false;
    }
    position_ = frame;
    return true;
}

bool decodeWave(const uint8_t* data, size_t size, Pcm& out) {
    const std::unique_ptr<SampleStream> stream = SampleStream::open(data, size);
    if (!stream) {
        return false;
    }
    out.channels = stream->channels();
    out.rate = stream->rate();
    out.samples.clear();
    // Piece by piece, as far as the bytes go: the frame count is the file's own word (an MPEG
    // header's, for one), and memory sized from it would let a few bytes ask for gigabytes.
    std::vector<int16_t> chunk(static_cast<size_t>(kChunkFrames) * out.channels);
    for (;;) {
        const size_t read = stream->read(chunk.data(), kChunkFrames);
        if (read == 0) {
            break;
        }
        out.samples.insert(out.samples.end(), chunk.begin(),
                           chunk.begin() + static_cast<ptrdiff_t>(read) * out.channels);
    }
    return true;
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

namespace {

std::atomic<size_t> heldSampleBytes{0};

}  // namespace

void HeldSamples::set(size_t bytes) {
    heldSampleBytes += bytes;
    heldSampleBytes -= bytes_;
    bytes_ = bytes;
}

size_t HeldSamples::total() {
    return heldSampleBytes;
}

}  // namespace vosk::snd

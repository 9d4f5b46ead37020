#include "engine/sound/pcm.h"

#include <AL/al.h>
#include <sndfile.h>
#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/sound/audio_device.h"
#include "engine/sound/codec_library.h"
#include "engine/sound/mpg123_handle.h"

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

// mpg123's reader over the same bytes.
ssize_t mpegRead(void* user, void* out, size_t count) {
    return static_cast<ssize_t>(memoryRead(out, static_cast<sf_count_t>(count), user));
}

off_t mpegSeek(void* user, off_t offset, int whence) {
    return static_cast<off_t>(memorySeek(offset, whence, user));
}

// Whether the sound-file library would take the bytes for MPEG audio: an ID3 tag or a frame
// sync at the start. Such bytes go to mpg123 directly, whose console lines can be silenced.
bool looksLikeMpeg(const uint8_t* data, size_t size) {
    if (size >= 3 && std::memcmp(data, "ID3", 3) == 0) {
        return true;
    }
    return size >= 2 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0;
}

// Reads a frame's side information bit by bit, most significant first; past its end it reads
// zeros.
class Bits {
  public:
    Bits(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    unsigned take(int count) {
        unsigned value = 0;
        for (int i = 0; i < count; ++i, ++at_) {
            const size_t byte = at_ / 8;
            const unsigned bit = byte < size_ ? (data_[byte] >> (7 - at_ % 8)) & 1u : 0u;
            value = (value << 1) | bit;
        }
        return value;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Whether a Layer III frame's side information asks for more bits than the frame and its bit
// reservoir hold, for impossible spectral values, or for a window switch without a block type:
// the decoder drops such a frame's audio (its data is damaged).
bool damagedLayer3(unsigned long header, const uint8_t* body, size_t bodyBytes) {
    if (((header >> 17) & 3) != 1) {
        return false;  // not Layer III: nothing to check
    }
    const bool mpeg1 = ((header >> 19) & 3) == 3;
    const bool mono = ((header >> 6) & 3) == 3;
    const size_t crc = (header >> 16) & 1 ? 0 : 2;
    const size_t side = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    if (bodyBytes < crc + side) {
        return true;
    }
    const int channels = mono ? 1 : 2;
    const int granules = mpeg1 ? 2 : 1;
    Bits bits(body + crc, side);
    const unsigned mainDataBegin = bits.take(mpeg1 ? 9 : 8);
    bits.take(mpeg1 ? (mono ? 5 : 3) : (mono ? 1 : 2));  // private bits
    if (mpeg1) {
        bits.take(4 * channels);  // scale factor selection
    }
    const unsigned long available = 8ul * (mainDataBegin + (bodyBytes - crc - side));
    unsigned long asked = 0;
    for (int g = 0; g < granules; ++g) {
        for (int c = 0; c < channels; ++c) {
            asked += bits.take(12);  // part2_3_length
            const unsigned bigValues = bits.take(9);
            bits.take(8 + (mpeg1 ? 4 : 9));  // global gain, scale factor compression
            const bool windowSwitching = bits.take(1) != 0;
            const unsigned blockType = windowSwitching ? bits.take(2) : 0;
            bits.take(windowSwitching ? 20 : 22);  // the rest of the region fields
            bits.take(mpeg1 ? 3 : 2);              // pre-emphasis, scale, count1 table
            if (bigValues > 288 || (windowSwitching && blockType == 0)) {
                return true;
            }
        }
    }
    return asked > available;
}

// The length of the MPEG audio frame whose header is at data, 0 when it is no header this can
// measure (free format included).
size_t mpegFrameLength(const uint8_t* h) {
    static const int kbps[2][3][15] = {
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
    static const int rates[3] = {44100, 48000, 32000};
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) {
        return 0;
    }
    const int version = (h[1] >> 3) & 3;  // 3 MPEG 1, 2 MPEG 2, 0 MPEG 2.5
    const int layer = 4 - ((h[1] >> 1) & 3);
    const int bitrateIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    if (version == 1 || layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
        return 0;
    }
    const bool mpeg1 = version == 3;
    const long rate = rates[rateIndex] / (mpeg1 ? 1 : version == 2 ? 2 : 4);
    const long bitrate = 1000L * kbps[mpeg1 ? 0 : 1][layer - 1][bitrateIndex];
    const long padding = (h[2] >> 1) & 1;
    if (layer == 1) {
        return static_cast<size_t>((12 * bitrate / rate + padding) * 4);
    }
    return static_cast<size_t>((layer == 3 && !mpeg1 ? 72 : 144) * bitrate / rate + padding);
}

// Walks the frames of MPEG audio bytes as mpg123 will read them, counting the damaged ones: a
// frame whose Layer III side information the decoder will refuse, a run of bytes between
// frames that is no frame, and a last frame cut short. Tags before and after are no damage.
int64_t countDamagedMpegFrames(const uint8_t* data, size_t size) {
    if (!looksLikeMpeg(data, size)) {
        return 0;
    }
    size_t at = 0;
    if (size >= 10 && std::memcmp(data, "ID3", 3) == 0) {
        at = 10 + ((data[6] & 0x7Fu) << 21 | (data[7] & 0x7Fu) << 14 | (data[8] & 0x7Fu) << 7 |
                   (data[9] & 0x7Fu));
        at += (data[5] & 0x10) ? 10 : 0;  // a footer
    }
    int64_t damaged = 0;
    bool inJunk = false;
    while (at + 4 <= size) {
        const size_t length = mpegFrameLength(data + at);
        if (length > 4) {
            if (at + length > size) {
                return damaged + 1;
            }
            const unsigned long header = static_cast<unsigned long>(data[at]) << 24 |
                                         static_cast<unsigned long>(data[at + 1]) << 16 |
                                         static_cast<unsigned long>(data[at + 2]) << 8 |
                                         data[at + 3];
            damaged += damagedLayer3(header, data + at + 4, length - 4) ? 1 : 0;
            inJunk = false;
            at += length;
            continue;
        }
        const size_t left = size - at;
        if ((left == 128 && std::memcmp(data + at, "TAG", 3) == 0) ||
            (left >= 8 && std::memcmp(data + at, "APETAGEX", 8) == 0) ||
            (left >= 6 && std::memcmp(data + at, "LYRICS", 6) == 0)) {
            break;
        }
        if (!inJunk) {
            ++damaged;
            inJunk = true;
        }
        ++at;
    }
    return damaged;
}

}  // namespace

mpg123_handle* newQuietMpg123() {
    mpg123_handle* mh = mpg123().loaded() ? mpg123().mpg123_new(nullptr, nullptr) : nullptr;
    if (!mh) {
        return nullptr;
    }
    // The library writes its complaints about damaged frames to the console: the game says so
    // in its own log instead, once.
    mpg123().mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // 16-bit samples at whatever rate and channel count the stream has.
    mpg123().mpg123_format_none(mh);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123().mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i) {
        mpg123().mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    return mh;
}

int64_t damagedMpegFrames(const uint8_t* data, size_t size) {
    return countDamagedMpegFrames(data, size);
}

int64_t SampleStream::damagedFrames() const {
    if (mpegBytes_) {
        damaged_ = countDamagedMpegFrames(mpegBytes_, mpegSize_);
        mpegBytes_ = nullptr;
    }
    return damaged_;
}

struct SampleStream::File {
    ~File() {
        if (sf) {
            sndfile().sf_close(sf);
        }
        if (mh) {
            mpg123().mpg123_close(mh);
            mpg123().mpg123_delete(mh);
        }
    }

    // Up to frames frames from mpg123 into out: what is left of the last decoded frame first.
    size_t readMpeg(int16_t* out, size_t frames, int channels);

    MemoryFile memory;
    SF_VIRTUAL_IO io{&memoryLength, &memorySeek, &memoryRead, &memoryWrite, &memoryTell};
    SNDFILE* sf = nullptr;
    mpg123_handle* mh = nullptr;
    long mpegRate = 0;
    std::vector<int16_t> pending;  // samples of the last decoded frame not yet handed out
    size_t pendingAt = 0;
    bool mpegEnded = false;
};

size_t SampleStream::File::readMpeg(int16_t* out, size_t frames, int channels) {
    const size_t wanted = frames * static_cast<size_t>(channels);
    size_t got = 0;
    while (got < wanted) {
        if (pendingAt < pending.size()) {
            const size_t n = std::min(wanted - got, pending.size() - pendingAt);
            std::memcpy(out + got, pending.data() + pendingAt, n * sizeof(int16_t));
            got += n;
            pendingAt += n;
            continue;
        }
        if (mpegEnded) {
            break;
        }
        off_t number = 0;
        unsigned char* audio = nullptr;
        size_t bytes = 0;
        const int rc = mpg123().mpg123_decode_frame(mh, &number, &audio, &bytes);
        if (rc == MPG123_NEW_FORMAT) {
            long rate = 0;
            int ch = 0, encoding = 0;
            mpg123().mpg123_getformat(mh, &rate, &ch, &encoding);
            if (rate != mpegRate || ch != channels) {
                mpegEnded = true;  // a stream that changes format midway ends there
            }
            continue;
        }
        if (rc != MPG123_OK) {
            mpegEnded = true;  // the end, or data mpg123 cannot go on with
            continue;
        }
        pending.resize(bytes / sizeof(int16_t) / static_cast<size_t>(channels) *
                       static_cast<size_t>(channels));
        if (!pending.empty()) {
            std::memcpy(pending.data(), audio, pending.size() * sizeof(int16_t));
        }
        pendingAt = 0;
    }
    return got / static_cast<size_t>(channels);
}

namespace {

// The reason a header's rate, channel count or length is refused, or empty.
std::string outOfBounds(long rate, int channels, int64_t frames) {
    if (channels < 1 || channels > kMaxSoundChannels) {
        return "has " + std::to_string(channels) + " channels; only mono and stereo play";
    }
    if (rate < kMinSoundRate || rate > kMaxSoundRate) {
        return "declares a sample rate of " + std::to_string(rate) + " Hz; " +
               std::to_string(kMinSoundRate) + " to " + std::to_string(kMaxSoundRate) + " Hz play";
    }
    if (frames < 0 || frames > kMaxSoundSeconds * rate) {
        return "declares " + std::to_string(frames) + " frames, more than " +
               std::to_string(kMaxSoundSeconds / 3600) + " hours; too long to play";
    }
    return {};
}

std::string text(const mpg123_string* s) {
    if (!s || !s->p || s->fill == 0) {
        return {};
    }
    return std::string(s->p, strnlen(s->p, s->fill));
}

// A fixed ID3v1 field, cut at its first zero and its trailing blanks.
std::string text(const char* field, size_t size) {
    std::string out(field, strnlen(field, size));
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

}  // namespace

std::unique_ptr<SampleStream> SampleStream::open(const uint8_t* data, size_t size,
                                                 std::string* refusal) {
    if (refusal) {
        refusal->clear();
    }
    std::unique_ptr<SampleStream> stream(new SampleStream());
    stream->file_ = std::make_unique<File>();
    File& f = *stream->file_;
    f.memory = MemoryFile{data, static_cast<sf_count_t>(size), 0};
    long rate = 0;
    int channels = 0;
    int64_t frames = 0;
    if (looksLikeMpeg(data, size)) {
        f.mh = newQuietMpg123();
        int encoding = 0;
        if (!f.mh ||
            mpg123().mpg123_replace_reader_handle(f.mh, &mpegRead, &mpegSeek, nullptr) !=
                MPG123_OK ||
            mpg123().mpg123_open_handle(f.mh, &f.memory) != MPG123_OK ||
            mpg123().mpg123_getformat(f.mh, &rate, &channels, &encoding) != MPG123_OK) {
            return nullptr;
        }
        // The length counted from the frames themselves, not from what a header claims.
        mpg123().mpg123_scan(f.mh);
        const off_t length = mpg123().mpg123_length(f.mh);
        frames = length > 0 ? static_cast<int64_t>(length) : 0;
        f.mpegRate = rate;
        stream->mpegBytes_ = data;
        stream->mpegSize_ = size;
        mpg123_id3v1* v1 = nullptr;
        mpg123_id3v2* v2 = nullptr;
        if (mpg123().mpg123_meta_check(f.mh) & MPG123_ID3 &&
            mpg123().mpg123_id3(f.mh, &v1, &v2) == MPG123_OK) {
            stream->title_ = v2 ? text(v2->title) : "";
            stream->artist_ = v2 ? text(v2->artist) : "";
            if (v1 && stream->title_.empty()) {
                stream->title_ = text(v1->title, sizeof v1->title);
            }
            if (v1 && stream->artist_.empty()) {
                stream->artist_ = text(v1->artist, sizeof v1->artist);
            }
        }
    } else {
        SF_INFO info{};
        f.sf = sndfile().loaded() ? sndfile().sf_open_virtual(&f.io, SFM_READ, &info, &f.memory)
                                  : nullptr;
        if (!f.sf) {
            return nullptr;
        }
        rate = info.samplerate;
        channels = info.channels;
        frames = info.frames;
        const char* title = sndfile().sf_get_string(f.sf, SF_STR_TITLE);
        const char* artist = sndfile().sf_get_string(f.sf, SF_STR_ARTIST);
        stream->title_ = title ? title : "";
        stream->artist_ = artist ? artist : "";
    }
    // Checked before anything is sized from them: a ring piece holds a quarter of the rate.
    const std::string problem = outOfBounds(rate, channels, frames);
    if (!problem.empty()) {
        if (refusal) {
            *refusal = problem;
        }
        return nullptr;
    }
    stream->channels_ = channels;
    stream->rate_ = static_cast<int>(rate);
    stream->declared_ = frames;
    return stream;
}

SampleStream::~SampleStream() = default;

size_t SampleStream::read(int16_t* out, size_t frames) {
    // Never past the declared frames: some decoders hand out padding beyond them.
    const sf_count_t want =
        std::min(static_cast<sf_count_t>(frames), std::max<sf_count_t>(0, declared_ - position_));
    sf_count_t got = 0;
    if (want > 0) {
        got = file_->mh ? static_cast<sf_count_t>(
                              file_->readMpeg(out, static_cast<size_t>(want), channels_))
                        : sndfile().sf_readf_short(file_->sf, out, want);
    }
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
    if (file_->mh) {
        if (mpg123().mpg123_seek(file_->mh, static_cast<off_t>(frame), SEEK_SET) < 0) {
            return false;
        }
        file_->pending.clear();
        file_->pendingAt = 0;
        file_->mpegEnded = false;
    } else if (sndfile().sf_seek(file_->sf, frame, SEEK_SET) < 0) {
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
    out.damagedFrames = 0;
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
    out.damagedFrames = stream->damagedFrames();
    return true;
}

unsigned uploadPcm(const Pcm& pcm) {
    ensureAudioDevice();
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

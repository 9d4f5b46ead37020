/*
 * Decodes a movie with libavformat and libavcodec, reading its bytes either from a file or from a
 * block of memory through custom read and seek callbacks on a ByteSource. openStreams probes only
 * the listed containers, refuses any request to open another file, and opens at most one video and
 * one audio decoder. Each readMore call reads one packet and pushes its decoded pictures,
 * converted to RGBA and timed in seconds from the video start, onto frames_. Its sound is
 * resampled to 16-bit stereo at kAudioRate and appended to audio_. DecoderState owns every libav
 * object and frees them in the order they depend on each other.
 */
#include "platform/ios/movie_decoder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace vosk {

namespace {

// The containers a movie of the game comes in; playlists and concatenations, which name other
// files, are not among them.
constexpr const char* kContainers = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi,mpeg,mpegts,ogg";
// The size of the buffer libavformat reads through, handed to avio_alloc_context.
constexpr int kIoBufferSize = 32768;
// A longer movie than a day is a damaged length.
constexpr double kLongestMovie = 24.0 * 3600.0;

// Where the container's bytes come from: a file or a block of memory.
struct ByteSource {
    // Set for a file; the memory fields are then unused, and the FILE is closed with the source.
    FILE* file = nullptr;
    const uint8_t* data = nullptr;
    size_t size = 0;
    // Read offset into data, kept between 0 and size by readBytes and seekBytes.
    size_t position = 0;

    ~ByteSource() {
        if (file)
            std::fclose(file);
    }
};

int readBytes(void* opaque, uint8_t* buffer, int size) {
    ByteSource& source = *static_cast<ByteSource*>(opaque);
    if (size <= 0)
        return AVERROR_EOF;
    if (source.file) {
        const size_t got = std::fread(buffer, 1, static_cast<size_t>(size), source.file);
        return got == 0 ? AVERROR_EOF : static_cast<int>(got);
    }
    // Memory reads return what is left up to size bytes, then AVERROR_EOF once position reaches
    // size.
    const size_t left = source.size - source.position;
    const size_t got = left < static_cast<size_t>(size) ? left : static_cast<size_t>(size);
    if (got == 0)
        return AVERROR_EOF;
    std::memcpy(buffer, source.data + source.position, got);
    source.position += got;
    return static_cast<int>(got);
}

int64_t seekBytes(void* opaque, int64_t offset, int whence) {
    ByteSource& source = *static_cast<ByteSource*>(opaque);
    // AVSEEK_FORCE only hints that seeking may be slow, so it is removed before whence is
    // compared.
    whence &= ~AVSEEK_FORCE;
    if (source.file) {
        // AVSEEK_SIZE asks for the total length only, so the file position is put back where it
        // was.
        if (whence == AVSEEK_SIZE) {
            const long here = std::ftell(source.file);
            if (std::fseek(source.file, 0, SEEK_END) != 0)
                return -1;
            const long size = std::ftell(source.file);
            std::fseek(source.file, here, SEEK_SET);
            return size;
        }
        if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)
            return -1;
        if (std::fseek(source.file, static_cast<long>(offset), whence) != 0)
            return -1;
        return std::ftell(source.file);
    }
    int64_t base = 0;
    switch (whence) {
        case AVSEEK_SIZE:
            return static_cast<int64_t>(source.size);
        case SEEK_SET:
            base = 0;
            break;
        case SEEK_CUR:
            base = static_cast<int64_t>(source.position);
            break;
        case SEEK_END:
            base = static_cast<int64_t>(source.size);
            break;
        default:
            return -1;
    }
    // Targets outside 0..size are refused. For example, with size 100 and position 40, SEEK_CUR by
    // 70 fails (70 > 60), while SEEK_CUR by -40 lands on 0.
    if (offset > static_cast<int64_t>(source.size) - base || offset < -base)
        return -1;
    source.position = static_cast<size_t>(base + offset);
    return static_cast<int64_t>(source.position);
}

// A container that asks to open another file or address is refused.
int refuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof(text));
    return text;
}

// The libav objects of one open movie. The destructor frees frame and packet first, then the
// scaler, the resampler and the decoders, then closes the format context, and frees the I/O
// context last.
struct DecoderState {
    ByteSource source;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    // The input rate, format and channel count the resampler was built for; a format of -1 matches
    // no frame, so the first audio frame always builds one.
    int resamplerRate = 0;
    int resamplerFormat = -1;
    int resamplerChannels = 0;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    double videoStart = 0;
    double frameStep = 1.0 / 30.0;
    // Below zero until the first picture; a first picture without a usable stamp is then placed at
    // 0.
    double lastFrameTime = -1;
    bool drained = false;

    ~DecoderState() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&resampler);
        sws_freeContext(scaler);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
        if (io) {
            // io->buffer is freed rather than the pointer first allocated, since libavformat may
            // have replaced the buffer while reading.
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }
};

class FfmpegMovieDecoder final : public MovieDecoder {
  public:
    FfmpegMovieDecoder() {
        // A damaged movie gets one line of the game's own, not libav's running commentary.
        av_log_set_level(AV_LOG_QUIET);
    }

    bool open(const std::string& path, std::string& error) override;
    bool openMemory(const uint8_t* data, size_t size, std::string& error) override;
    // 1/30 unless openStreams found a usable frame rate.
    double frameStep() const override { return impl_->frameStep; }
    bool readMore() override;

  private:
    bool openStreams(std::string& error);
    void decodeVideo(bool flush);
    void decodeAudio(bool flush);

    std::unique_ptr<DecoderState> impl_ = std::make_unique<DecoderState>();
};

bool FfmpegMovieDecoder::open(const std::string& path, std::string& error) {
    // A file opened here stays open until the decoder is destroyed.
    impl_->source.file = std::fopen(path.c_str(), "rb");
    if (!impl_->source.file) {
        error = std::strerror(errno);
        return false;
    }
    return openStreams(error);
}

bool FfmpegMovieDecoder::openMemory(const uint8_t* data, size_t size, std::string& error) {
    // The bytes are read in place from position 0 and are not copied.
    impl_->source.data = data;
    impl_->source.size = size;
    return openStreams(error);
}

bool FfmpegMovieDecoder::openStreams(std::string& error) {
    DecoderState& d = *impl_;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    d.io = buffer ? avio_alloc_context(buffer, kIoBufferSize, 0, &d.source, &readBytes, nullptr,
                                       &seekBytes)
                  : nullptr;
    d.format = avformat_alloc_context();
    d.packet = av_packet_alloc();
    d.frame = av_frame_alloc();
    // When avio_alloc_context was never called or failed, nothing owns buffer yet, so it is freed
    // here; otherwise the destructor frees it through io.
    if (!d.io || !d.format || !d.packet || !d.frame) {
        if (!d.io)
            av_free(buffer);
        error = "out of memory";
        return false;
    }
    d.format->pb = d.io;
    // Every attempt by a demuxer to open a further resource fails with EPERM.
    d.format->io_open = &refuseOpen;
    // The whitelist is duplicated because the format context frees it when it closes.
    d.format->format_whitelist = av_strdup(kContainers);
    // On failure d.format is set to null, so the destructor does not close it a second time.
    int result = avformat_open_input(&d.format, nullptr, nullptr, nullptr);
    if (result < 0) {
        // avformat_open_input frees the context it could not open.
        error = "not a movie (" + avError(result) + ")";
        return false;
    }
    result = avformat_find_stream_info(d.format, nullptr);
    if (result < 0) {
        error = "no readable streams (" + avError(result) + ")";
        return false;
    }
    const auto openCodec = [&](AVMediaType type, int& index) -> AVCodecContext* {
        const AVCodec* codec = nullptr;
        // Both related-stream and stream-number arguments of -1 let libav choose; the result is
        // the stream index, or negative when no stream of this type has a decoder.
        const int found = av_find_best_stream(d.format, type, -1, -1, &codec, 0);
        if (found < 0 || !codec)
            return nullptr;
        AVCodecContext* context = avcodec_alloc_context3(codec);
        if (!context)
            return nullptr;
        // One thread keeps decoding on the thread that calls readMore.
        context->thread_count = 1;
        if (avcodec_parameters_to_context(context, d.format->streams[found]->codecpar) < 0 ||
            avcodec_open2(context, codec, nullptr) < 0) {
            avcodec_free_context(&context);
            return nullptr;
        }
        // The index is written only on success, so hasVideo and hasAudio stay false for a stream
        // whose decoder failed to open.
        index = found;
        return context;
    };
    d.video = openCodec(AVMEDIA_TYPE_VIDEO, videoIndex_);
    d.audio = openCodec(AVMEDIA_TYPE_AUDIO, audioIndex_);
    // The size is checked from the stream parameters here, and again for each frame in
    // decodeVideo, because a stream can change size midway.
    if (d.video && (d.video->width <= 0 || d.video->height <= 0 || d.video->width > kMaxSide ||
                    d.video->height > kMaxSide)) {
        error = "a picture of " + std::to_string(d.video->width) + " x " +
                std::to_string(d.video->height) + " pixels";
        return false;
    }
    if (!d.video && !d.audio) {
        error = "no picture or sound it can decode";
        return false;
    }
    if (d.video) {
        const AVStream* stream = d.format->streams[videoIndex_];
        // For example, a start_time of 900 with a time_base of 1/90000 gives 0.01 s, which is
        // subtracted from every frame stamp so that the first picture comes near 0.
        if (stream->start_time != AV_NOPTS_VALUE)
            d.videoStart = static_cast<double>(stream->start_time) * av_q2d(stream->time_base);
        const AVRational rate =
            av_guess_frame_rate(d.format, const_cast<AVStream*>(stream), nullptr);
        // A 25/1 rate gives a frameStep of 0.04 s. Rates with a zero term, and rates of 1000 or
        // more per second, keep the default.
        if (rate.num > 0 && rate.den > 0 && av_q2d(rate) < 1000.0)
            d.frameStep = 1.0 / av_q2d(rate);
    }
    if (d.format->duration != AV_NOPTS_VALUE && d.format->duration > 0) {
        const double seconds = static_cast<double>(d.format->duration) / AV_TIME_BASE;
        // duration counts AV_TIME_BASE units, so 90,000,000 is 90 s. A day or more is treated as
        // unknown and left at 0.
        duration_ = seconds < kLongestMovie ? seconds : 0.0;
    }
    return true;
}

bool FfmpegMovieDecoder::readMore() {
    DecoderState& d = *impl_;
    if (ended_)
        return false;
    const int result = av_read_frame(d.format, d.packet);
    if (result < 0) {
        // The end of the file, or damage that ends reading: what the decoders hold comes out.
        if (d.video && avcodec_send_packet(d.video, nullptr) >= 0)
            decodeVideo(true);
        if (d.audio && avcodec_send_packet(d.audio, nullptr) >= 0)
            decodeAudio(true);
        ended_ = true;
        return false;
    }
    // Packets of any other stream, such as subtitles or a second sound track, are dropped unread.
    if (d.packet->stream_index == videoIndex_ && d.video) {
        // A packet the decoder refuses is passed over: the next key frame mends the picture.
        if (avcodec_send_packet(d.video, d.packet) >= 0)
            decodeVideo(false);
    } else if (d.packet->stream_index == audioIndex_ && d.audio) {
        if (avcodec_send_packet(d.audio, d.packet) >= 0)
            decodeAudio(false);
    }
    // The packet is cleared so the next av_read_frame starts from an empty packet.
    av_packet_unref(d.packet);
    return true;
}

void FfmpegMovieDecoder::decodeVideo(bool flush) {
    DecoderState& d = *impl_;
    const AVStream* stream = d.format->streams[videoIndex_];
    while (avcodec_receive_frame(d.video, d.frame) >= 0) {
        AVFrame* f = d.frame;
        const int w = f->width, h = f->height;
        if (w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide) {
            // The cached context is reused while size and pixel format stay the same, and is
            // rebuilt when either changes. Input and output sizes are equal, so SWS_POINT only
            // converts the pixel format.
            d.scaler =
                sws_getCachedContext(d.scaler, w, h, static_cast<AVPixelFormat>(f->format), w, h,
                                     AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr);
        }
        if (w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && d.scaler) {
            MovieFrame out;
            out.width = w;
            out.height = h;
            out.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
            uint8_t* planes[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
            // A stride of w * 4 packs the rows tightly, matching the w * h * 4 bytes of rgba.
            int strides[4] = {w * 4, 0, 0, 0};
            sws_scale(d.scaler, f->data, f->linesize, 0, h, planes, strides);
            // The fallback places the frame one step after the last. For example, at a step of
            // 1/30 with the last frame at 1.0, this frame gets about 1.033.
            double time = d.lastFrameTime < 0 ? 0.0 : d.lastFrameTime + d.frameStep;
            if (f->best_effort_timestamp != AV_NOPTS_VALUE) {
                // For example, a stamp of 45000 with a time_base of 1/90000 and videoStart 0 gives
                // 0.5 s.
                const double stamped =
                    static_cast<double>(f->best_effort_timestamp) * av_q2d(stream->time_base) -
                    d.videoStart;
                // Stamps that run backwards or far off are damage: the frame follows the last.
                if (stamped >= 0 && stamped < kLongestMovie && stamped > d.lastFrameTime)
                    time = stamped;
            }
            out.time = time;
            d.lastFrameTime = time;
            frames_.push_back(std::move(out));
        }
        av_frame_unref(f);
    }
    (void)flush;
}

void FfmpegMovieDecoder::decodeAudio(bool flush) {
    DecoderState& d = *impl_;
    while (avcodec_receive_frame(d.audio, d.frame) >= 0) {
        AVFrame* f = d.frame;
        const int channels = f->ch_layout.nb_channels;
        if (f->nb_samples > 0 && channels > 0 && f->sample_rate > 0) {
            // When rate, format or channel count change, the resampler is rebuilt. If building
            // fails, the new parameters are still recorded, so frames with those parameters are
            // dropped without a retry until the parameters change again.
            if (!d.resampler || d.resamplerRate != f->sample_rate ||
                d.resamplerFormat != f->format || d.resamplerChannels != channels) {
                swr_free(&d.resampler);
                AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
                if (swr_alloc_set_opts2(&d.resampler, &stereo, AV_SAMPLE_FMT_S16, kAudioRate,
                                        &f->ch_layout, static_cast<AVSampleFormat>(f->format),
                                        f->sample_rate, 0, nullptr) < 0 ||
                    swr_init(d.resampler) < 0) {
                    swr_free(&d.resampler);
                }
                d.resamplerRate = f->sample_rate;
                d.resamplerFormat = f->format;
                d.resamplerChannels = channels;
            }
            if (d.resampler) {
                // This is an upper bound on the output for this input, including samples the
                // resampler has buffered. The vector is grown by that much and then cut back to
                // what swr_convert actually produced.
                const int room = swr_get_out_samples(d.resampler, f->nb_samples);
                if (room > 0) {
                    const size_t before = audio_.size();
                    audio_.resize(before + static_cast<size_t>(room) * kAudioChannels);
                    uint8_t* out = reinterpret_cast<uint8_t*>(audio_.data() + before);
                    const int made =
                        swr_convert(d.resampler, &out, room,
                                    const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
                    // Each output sample is kAudioChannels int16 values, so 1024 samples add 2048
                    // values to audio_.
                    const int kept = made > 0 ? made : 0;
                    audio_.resize(before + static_cast<size_t>(kept) * kAudioChannels);
                    audioFrames_ += kept;
                }
            }
        }
        av_frame_unref(f);
    }
    if (flush && d.resampler) {
        // With zero input samples this counts what the resampler still holds; converting from null
        // input drains it at the end of the movie.
        const int room = swr_get_out_samples(d.resampler, 0);
        if (room > 0) {
            const size_t before = audio_.size();
            audio_.resize(before + static_cast<size_t>(room) * kAudioChannels);
            uint8_t* out = reinterpret_cast<uint8_t*>(audio_.data() + before);
            const int made = swr_convert(d.resampler, &out, room, nullptr, 0);
            const int kept = made > 0 ? made : 0;
            audio_.resize(before + static_cast<size_t>(kept) * kAudioChannels);
            audioFrames_ += kept;
        }
    }
}

MovieDecoder* createFfmpegMovieDecoder() {
    return new FfmpegMovieDecoder();
}

}  // namespace

}  // namespace vosk

namespace {
// Runs when this translation unit's statics are initialized, putting the maker into
// MovieDecoder::factory as the module loads.
const bool registered = [] {
    vosk::MovieDecoder::factory = &vosk::createFfmpegMovieDecoder;
    return true;
}();
}  // namespace

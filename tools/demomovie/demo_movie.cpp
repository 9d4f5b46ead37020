/*
 * Encodes a short made-up test movie with the FFmpeg libraries: MPEG-4 pictures and an optional
 * AAC stereo tone in an MP4 file. writeDemoMovie opens the container and both encoders through
 * openEncoder. For each picture it fills a YUV frame from demoMoviePixel and then sends the sound
 * samples due by that picture's end, so the two streams are written interleaved. After the loop it
 * drains both encoders and writes the trailer. Encoding holds every FFmpeg object of the run and
 * frees them on every return path, and single threads with bit-exact flags keep the bytes the same
 * from run to run.
 */
#include "tools/demomovie/demo_movie.h"

#include <cmath>
#include <cstdio>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

namespace vosk::tools {

namespace {

constexpr int kSoundRate = 44100;

// Owns what one encoding run allocates.
struct Encoding {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    // Each free call here accepts a null pointer, so a run that stopped halfway is released the
    // same way as a finished one. The file opened with avio_open must be closed separately,
    // because avformat_free_context does not close it.
    ~Encoding() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format) {
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

// Returns false so that call sites can write return fail(...) in one step.
bool fail(const char* what) {
    std::fprintf(stderr, "vosk-demomovie: %s\n", what);
    return false;
}

// Sends one frame (null: the end) and writes every packet that comes out.
bool encode(Encoding& e, AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
    // A null frame puts the encoder into draining mode, and the loop below then receives what is
    // left until AVERROR_EOF.
    if (avcodec_send_frame(codec, frame) < 0)
        return fail("the encoder refused a frame");
    for (;;) {
        const int result = avcodec_receive_packet(codec, e.packet);
        // EAGAIN means the encoder needs more input, and EOF means draining is over; both end this
        // call with success.
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
            return true;
        if (result < 0)
            return fail("the encoder failed");
        // A picture lasts one frame: without the length the file's edit list would end at the
        // last picture's start and players would drop it.
        if (codec->codec_type == AVMEDIA_TYPE_VIDEO && e.packet->duration == 0)
            e.packet->duration = 1;
        // The encoder stamps packets in its own time base. avformat_write_header may change the
        // stream's time base, so the packets are converted to it here.
        av_packet_rescale_ts(e.packet, codec->time_base, stream->time_base);
        e.packet->stream_index = stream->index;
        // av_interleaved_write_frame takes over the packet's data and leaves e.packet blank for
        // the next receive.
        if (av_interleaved_write_frame(e.format, e.packet) < 0)
            return fail("could not write a packet");
    }
}

// Finds the encoder for id, configures it through setUp, opens it and adds a stream that carries
// its parameters. Returns null on any failure; a stream that was already added stays with the
// container.
AVCodecContext* openEncoder(Encoding& e, AVCodecID id, AVStream*& stream,
                            void (*setUp)(AVCodecContext*, const DemoMovieSettings&),
                            const DemoMovieSettings& settings) {
    const AVCodec* codec = avcodec_find_encoder(id);
    if (!codec)
        return nullptr;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context)
        return nullptr;
    // A single thread and bit-exact mode keep the encoded bytes the same on every run.
    context->thread_count = 1;
    context->flags |= AV_CODEC_FLAG_BITEXACT;
    // Formats that set AVFMT_GLOBALHEADER, MP4 among them, want codec headers in extradata instead
    // of inside the stream.
    if (e.format->oformat->flags & AVFMT_GLOBALHEADER)
        context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // setUp must fill the size, format and time base before avcodec_open2 reads them.
    setUp(context, settings);
    stream = avformat_new_stream(e.format, nullptr);
    if (!stream || avcodec_open2(context, codec, nullptr) < 0 ||
        avcodec_parameters_from_context(stream->codecpar, context) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    // The stream starts with the codec's time base; encode rescales in case the muxer later picks
    // another.
    stream->time_base = context->time_base;
    return context;
}

// At 25 fps this gives a key frame every 12 pictures. With no B-frames, packets leave in picture
// order. The quality is a fixed quantiser of 3 instead of a bit rate.
void setUpVideo(AVCodecContext* c, const DemoMovieSettings& s) {
    c->width = s.width;
    c->height = s.height;
    c->time_base = AVRational{1, s.fps};
    c->framerate = AVRational{s.fps, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->gop_size = s.fps / 2;
    c->max_b_frames = 0;
    c->flags |= AV_CODEC_FLAG_QSCALE;
    c->global_quality = FF_QP2LAMBDA * 3;
}

// Planar float stereo at 44100 Hz and 96 kbit/s; opening the AAC encoder sets the frame_size that
// writeDemoMovie uses.
void setUpAudio(AVCodecContext* c, const DemoMovieSettings&) {
    c->sample_fmt = AV_SAMPLE_FMT_FLTP;
    c->sample_rate = kSoundRate;
    c->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
    c->bit_rate = 96000;
    c->time_base = AVRational{1, kSoundRate};
}

bool writePicture(Encoding& e, const DemoMovieSettings& s, int n) {
    AVFrame* f = e.frame;
    // The same frame serves both pictures and sound, so the previous buffers are dropped before
    // new ones are allocated.
    av_frame_unref(f);
    f->format = AV_PIX_FMT_YUV420P;
    f->width = s.width;
    f->height = s.height;
    if (av_frame_get_buffer(f, 0) < 0)
        return fail("no memory for a picture");
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            unsigned char rgb[3];
            demoMoviePixel(s, n, x, y, rgb);
            // White (255, 255, 255) gives Y 235 and U and V 128, which is studio-range white.
            const double r = rgb[0], g = rgb[1], b = rgb[2];
            // BT.601 studio range, as the decoder's conversion expects.
            f->data[0][y * f->linesize[0] + x] =
                static_cast<uint8_t>(std::lround(16 + 0.257 * r + 0.504 * g + 0.098 * b));
            // U and V are half size on both axes (4:2:0), so only even pixels write them, taking
            // the top-left pixel of each 2×2 block.
            if (x % 2 == 0 && y % 2 == 0) {
                f->data[1][(y / 2) * f->linesize[1] + x / 2] =
                    static_cast<uint8_t>(std::lround(128 - 0.148 * r - 0.291 * g + 0.439 * b));
                f->data[2][(y / 2) * f->linesize[2] + x / 2] =
                    static_cast<uint8_t>(std::lround(128 + 0.439 * r - 0.368 * g - 0.071 * b));
            }
        }
    }
    // pts counts pictures, which matches the 1/fps time base.
    f->pts = n;
    return encode(e, e.video, e.videoStream, f);
}

// Fills count samples from absolute sample first with a sine of amplitude 0.3 at toneHz, the same
// in both planar channels.
bool writeSound(Encoding& e, const DemoMovieSettings& s, long long first, int count) {
    AVFrame* f = e.frame;
    av_frame_unref(f);
    f->format = AV_SAMPLE_FMT_FLTP;
    f->sample_rate = kSoundRate;
    av_channel_layout_copy(&f->ch_layout, &e.audio->ch_layout);
    f->nb_samples = count;
    if (av_frame_get_buffer(f, 0) < 0)
        return fail("no memory for sound");
    for (int i = 0; i < count; ++i) {
        // The time comes from the absolute sample index, so the wave runs on across frame borders
        // without a jump.
        const double t = static_cast<double>(first + i) / kSoundRate;
        const float v = static_cast<float>(0.3 * std::sin(2.0 * M_PI * s.toneHz * t));
        reinterpret_cast<float*>(f->data[0])[i] = v;
        reinterpret_cast<float*>(f->data[1])[i] = v;
    }
    // pts counts samples, which matches the 1/44100 time base.
    f->pts = first;
    return encode(e, e.audio, e.audioStream, f);
}

}  // namespace

void demoMoviePixel(const DemoMovieSettings& s, int n, int x, int y, unsigned char rgb[3]) {
    // The count is truncated: 2.0 s at 25 fps gives 50 pictures.
    const int frames = static_cast<int>(s.seconds * s.fps);
    const int barWidth = s.width / 8;
    // The bar slides from x=0 at the first picture to the right edge at the last. For example, at
    // width 320 the bar is 40 wide, and picture 49 of 50 puts it at 280*49/49 = 280.
    const int barX = frames > 1 ? (s.width - barWidth) * n / (frames - 1) : 0;
    if (x >= barX && x < barX + barWidth) {
        rgb[0] = rgb[1] = rgb[2] = 235;
        return;
    }
    // Top half warm, bottom half cool, both darkening over the movie.
    const int fade = frames > 1 ? 150 * n / (frames - 1) : 0;
    const bool top = y < s.height / 2;
    // At the last picture the top half is (145, 90, 40) and the bottom half (40, 50, 180).
    rgb[0] = static_cast<unsigned char>(top ? 220 - fade / 2 : 40);
    rgb[1] = static_cast<unsigned char>(top ? 90 : 200 - fade);
    rgb[2] = static_cast<unsigned char>(top ? 40 : 230 - fade / 3);
}

bool writeDemoMovie(const std::string& path, const DemoMovieSettings& s) {
    Encoding e;
    // The format is named as mp4, so it does not depend on the path's extension.
    if (avformat_alloc_output_context2(&e.format, nullptr, "mp4", path.c_str()) < 0 || !e.format)
        return fail("no MP4 writer");
    // Bit-exact muxing keeps the version strings out of the file, so runs match byte for byte.
    e.format->flags |= AVFMT_FLAG_BITEXACT;
    e.video = openEncoder(e, AV_CODEC_ID_MPEG4, e.videoStream, &setUpVideo, s);
    if (!e.video)
        return fail("no MPEG-4 encoder");
    if (s.sound) {
        e.audio = openEncoder(e, AV_CODEC_ID_AAC, e.audioStream, &setUpAudio, s);
        if (!e.audio)
            return fail("no AAC encoder");
    }
    e.frame = av_frame_alloc();
    e.packet = av_packet_alloc();
    if (!e.frame || !e.packet)
        return fail("out of memory");
    // The file is opened only after both encoders are ready, so a missing encoder leaves no file
    // behind.
    if (avio_open(&e.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
        return fail("cannot write the output file");
    if (avformat_write_header(e.format, nullptr) < 0)
        return fail("cannot write the header");
    const int frames = static_cast<int>(s.seconds * s.fps);
    // At 2.0 s this is 88200 samples.
    const long long samples = static_cast<long long>(s.seconds * kSoundRate);
    long long soundDone = 0;
    for (int n = 0; n < frames; ++n) {
        if (!writePicture(e, s, n))
            return false;
        // The sound up to the end of this picture, in the encoder's frame size.
        const long long due = std::min(samples, static_cast<long long>(n + 1) * kSoundRate / s.fps);
        while (e.audio && soundDone < due) {
            const long long left = samples - soundDone;
            // Each frame holds frame_size samples; only the last one is cut down to what is left.
            const int count = static_cast<int>(std::min<long long>(e.audio->frame_size, left));
            if (!writeSound(e, s, soundDone, count))
                return false;
            soundDone += count;
        }
    }
    // Sends any samples the picture loop did not reach, such as when seconds*fps was truncated.
    while (e.audio && soundDone < samples) {
        const int count =
            static_cast<int>(std::min<long long>(e.audio->frame_size, samples - soundDone));
        if (!writeSound(e, s, soundDone, count))
            return false;
        soundDone += count;
    }
    // Null frames drain the video encoder first and then the audio one; the trailer is written
    // only after both.
    if (!encode(e, e.video, e.videoStream, nullptr) ||
        (e.audio && !encode(e, e.audio, e.audioStream, nullptr)))
        return false;
    if (av_write_trailer(e.format) < 0)
        return fail("cannot finish the file");
    return true;
}

}  // namespace vosk::tools

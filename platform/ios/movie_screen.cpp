/*
 * Plays one movie on the game's canvas, driven by a clock that only advance() moves. After each
 * advance, decodeDue reads packets until the newest picture is past the clock and the sound runs
 * kSoundAhead seconds ahead of it, makes the latest due frame current_, and hands the decoded
 * sound through pendingSound_ to queueSound, which queues OpenAL buffers on one source. draw
 * uploads current_ to a power-of-two texture only when it changed, and draws it aspect-filled on
 * black. release frees the OpenAL source with its buffers, and the texture when the GL context is
 * current. open must succeed before advance or draw are used.
 */
#include "platform/ios/movie_screen.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "engine/core/log_message.h"
#include "engine/render/gl_canvas.h"
#include "engine/sound/audio_device.h"
#include "platform/ios/power_of_two.h"
#include "platform/ios/saved_gl_state.h"

namespace vosk {

namespace {

// Sound is decoded this far ahead of the clock, and handed to OpenAL in pieces of at least
// this many samples, so the source never runs dry between two refreshes.
constexpr double kSoundAhead = 0.5;
// 4410 samples per channel, a tenth of a second.
constexpr size_t kSoundPiece = MovieDecoder::kAudioRate / 10;

}  // namespace

MovieScreen::~MovieScreen() {
    // Passes false because no GL context can be assumed here; the texture name is dropped
    // undeleted, while OpenAL objects are freed if a context is current.
    release(false);
}

bool MovieScreen::open(const std::string& path) {
    // The module that decodes movies is loaded with the first; it said why when it cannot be.
    decoder_ = MovieDecoder::create();
    if (!decoder_)
        return false;
    std::string why;
    if (!decoder_->open(path, why)) {
        LogMessage(LOG_WARNING) << "The movie " << path << " cannot be played: " << why;
        return false;
    }
    // The first picture shows at once.
    while (!decoder_->ended() && decoder_->hasVideo() && decoder_->frames().empty())
        decoder_->readMore();
    // A movie whose video stream yields no picture is refused, unless some sound from it was
    // decoded.
    if (decoder_->hasVideo() && decoder_->frames().empty() && decoder_->audioDecoded() <= 0) {
        LogMessage(LOG_WARNING) << "The movie " << path
                                << " cannot be played: no picture in it could be decoded";
        return false;
    }
    // Runs at clock 0, showing the first picture and queuing the first half second of sound.
    decodeDue();
    return true;
}

void MovieScreen::advance(double seconds) {
    // A zero or negative step leaves the clock where it is, so it never runs backwards.
    if (seconds > 0)
        clock_ += seconds;
    if (decoder_)
        decodeDue();
}

void MovieScreen::decodeDue() {
    std::deque<MovieFrame>& frames = decoder_->frames();
    for (;;) {
        // Reading continues while even the newest decoded picture is already due, so one frame
        // beyond the clock is always waiting. For example, at clock 1.0 a last frame at 0.967 asks
        // for more.
        const bool wantPicture =
            decoder_->hasVideo() && (frames.empty() || frames.back().time <= clock_);
        const bool wantSound =
            decoder_->hasAudio() && decoder_->audioDecoded() < clock_ + kSoundAhead;
        if (decoder_->ended() || !(wantPicture || wantSound))
            break;
        decoder_->readMore();
    }
    // The latest frame due is shown; those it overtook are dropped.
    while (!frames.empty() && (frames.front().time <= clock_ || !hasFrame_)) {
        current_ = std::move(frames.front());
        frames.pop_front();
        hasFrame_ = true;
        uploaded_ = false;
        ++framesShown_;
        // A last frame at 9.96 with a step of 0.04 makes the end 10.0.
        lastFrameEnd_ = std::max(lastFrameEnd_, current_.time + decoder_->frameStep());
    }
    std::vector<int16_t> sound = decoder_->takeAudio();
    pendingSound_.insert(pendingSound_.end(), sound.begin(), sound.end());
    // Once the decoder has ended, a final piece shorter than kSoundPiece is still queued.
    queueSound(decoder_->ended());
}

double MovieScreen::length() const {
    if (!decoder_)
        return lastFrameEnd_;
    // Each of the three sources can be missing or short, so the largest is taken; the result grows
    // as decoding goes on.
    double known = std::max(decoder_->duration(), lastFrameEnd_);
    return std::max(known, decoder_->audioDecoded());
}

bool MovieScreen::finished() const {
    if (!decoder_)
        return true;
    return decoder_->ended() && !decoder_->framesLeft() && clock_ >= length();
}

void MovieScreen::queueSound(bool last) {
    const size_t channels = MovieDecoder::kAudioChannels;
    // Sound is held back until 8820 values (0.1 s of stereo) have gathered, except for the last
    // piece.
    if (pendingSound_.empty() || (!last && pendingSound_.size() < kSoundPiece * channels))
        return;
    // Interleaved values divided by the channel count give samples per channel, so 8820 values are
    // 4410 samples.
    const size_t samples = pendingSound_.size() / channels;
    snd::ensureAudioDevice();
    if (!alcGetCurrentContext()) {
        // Without the engine's device (none, or an audio interruption) the movie is silent.
        if (!noSoundSaid_)
            LogMessage(LOG_DEBUG) << "No sound device: the movie plays silently";
        noSoundSaid_ = true;
        pendingSound_.clear();
        return;
    }
    if (!source_)
        alGenSources(1, &source_);
    // Buffers the source has played are given back before new ones are queued.
    ALint played = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &played);
    while (played-- > 0) {
        ALuint done = 0;
        alSourceUnqueueBuffers(source_, 1, &done);
        alDeleteBuffers(1, &done);
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_STEREO16, pendingSound_.data(),
                 static_cast<ALsizei>(pendingSound_.size() * sizeof(int16_t)),
                 MovieDecoder::kAudioRate);
    alSourceQueueBuffers(source_, 1, &buffer);
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // Restarts the source when it stopped after running out of queued buffers.
    if (state != AL_PLAYING)
        alSourcePlay(source_);
    // The samples are counted only when OpenAL reported no error since it was last asked. The call
    // also clears the error state.
    if (alGetError() == AL_NO_ERROR)
        soundQueued_ += static_cast<long long>(samples);
    pendingSound_.clear();
}

void MovieScreen::uploadFrame() {
    const int w = current_.width, h = current_.height;
    if (!texture_) {
        glGenTextures(1, &texture_);
        textureWidth_ = textureHeight_ = 0;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The texture only grows, and a smaller frame reuses it. A 640x360 frame allocates 1024x512
    // and uses a 0.625 by about 0.703 corner of it.
    if (textureWidth_ < w || textureHeight_ < h) {
        // GL ES 1.1 textures have sides that are powers of two; the frame sits in a corner.
        textureWidth_ = powerOfTwoAtLeast(w);
        textureHeight_ = powerOfTwoAtLeast(h);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, textureWidth_, textureHeight_, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // An alignment of 4 matches the tightly packed RGBA rows, which are always a multiple of 4
    // bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, current_.rgba.data());
    uploaded_ = true;
}

void MovieScreen::draw(GLCanvas& canvas) {
    SavedGlState saved;
    canvas.bindFramebuffer();
    const Rect<int> viewport = canvas.viewport();
    glViewport(viewport.origin.x, viewport.origin.y, viewport.size.x, viewport.size.y);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (hasFrame_ && current_.width > 0 && current_.height > 0) {
        glEnable(GL_TEXTURE_2D);
        if (!uploaded_)
            uploadFrame();
        glBindTexture(GL_TEXTURE_2D, texture_);
        canvas.setProjection();
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        canvas.applyOrientation();
        // Aspect fill: the frame covers the screen, its overhang cut off by the viewport.
        const Vec2<float> screen = canvas.size();
        const float fw = static_cast<float>(current_.width);
        const float fh = static_cast<float>(current_.height);
        // For example, on a 480x320 screen a 640x360 frame gets max(0.75, 0.889) = 0.889. It is
        // drawn about 569 wide from x0 = -44.4, cut at both sides, and exactly 320 high.
        const float scale = std::max(screen.x / fw, screen.y / fh);
        const float x0 = (screen.x - fw * scale) * 0.5f, x1 = x0 + fw * scale;
        const float y0 = (screen.y - fh * scale) * 0.5f, y1 = y0 + fh * scale;
        const float u = fw / static_cast<float>(textureWidth_);
        const float v = fh / static_cast<float>(textureHeight_);
        // The frame's first row is its top; the screen's y grows upward.
        const GLfloat positions[] = {x0, y0, x1, y0, x1, y1, x0, y1};
        // The bottom vertices take v and the top ones 0, which flips the rows so the frame's first
        // row appears at the top.
        const GLfloat texels[] = {0, v, u, v, u, 0, 0, 0};
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glColor4f(1, 1, 1, 1);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, positions);
        glTexCoordPointer(2, GL_FLOAT, 0, texels);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    }
}

void MovieScreen::release(bool glCurrent) {
    if (texture_ && glCurrent)
        glDeleteTextures(1, &texture_);
    texture_ = 0;
    // OpenAL objects are deleted only while a context is current; the handle is forgotten either
    // way.
    if (source_ && alcGetCurrentContext()) {
        alSourceStop(source_);
        ALint queued = 0;
        alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
        while (queued-- > 0) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source_, 1, &buffer);
            alDeleteBuffers(1, &buffer);
        }
        alDeleteSources(1, &source_);
    }
    source_ = 0;
}

}  // namespace vosk

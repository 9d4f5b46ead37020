#pragma once

#include <GLES/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ios/movie_decoder.h"

namespace vosk {

class GLCanvas;

// One movie on the screen: its clock, the frame now due drawn over the whole canvas (aspect
// fill on black, as the device's player scales), and its sound queued on an OpenAL source of
// the engine's device. The clock moves only when advance() is called, one display refresh at a
// time, so a run is the same however fast the machine is.
class MovieScreen {
  public:
    MovieScreen() = default;
    // Frees its GL texture only through release(), with the context current.
    ~MovieScreen();

    // False, after one WARNING line naming the file and what is wrong with it, when the movie
    // cannot be played (one ERROR line when the media module cannot be loaded).
    bool open(const std::string& path);

    // Moves the clock on by seconds, decoding the pictures and the sound now due.
    void advance(double seconds);
    // The clock has passed the movie's length and nothing is left to show.
    bool finished() const;
    double clock() const { return clock_; }
    // The movie's length as far as it is known: its container's, or what was decoded.
    double length() const;

    // The frame now shown; null before the first.
    const MovieFrame* currentFrame() const { return hasFrame_ ? &current_ : nullptr; }
    // Frames shown so far (each frame counts once, however many refreshes it stays).
    int framesShown() const { return framesShown_; }
    // Sound samples per channel handed to OpenAL so far.
    long long soundQueued() const { return soundQueued_; }

    // Draws the frame now due over the canvas's whole screen; black without one. The canvas's
    // context must be current on the calling thread; GL state the game's frames rely on is
    // put back.
    void draw(GLCanvas& canvas);
    // Stops the sound and deletes the texture (the canvas's context current, if any).
    void release(bool glCurrent);
    // Hands the texture over to be deleted where the context is current.
    GLuint takeTexture() {
        const GLuint texture = texture_;
        texture_ = 0;
        return texture;
    }

    MovieScreen(const MovieScreen&) = delete;
    MovieScreen& operator=(const MovieScreen&) = delete;

  private:
    void decodeDue();
    void queueSound(bool last);
    void uploadFrame();

    // Made by open.
    std::unique_ptr<MovieDecoder> decoder_;
    double clock_ = 0;
    double lastFrameEnd_ = 0;
    MovieFrame current_;
    bool hasFrame_ = false;
    bool uploaded_ = false;
    int framesShown_ = 0;
    GLuint texture_ = 0;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    // Sound decoded and not yet handed to OpenAL.
    std::vector<int16_t> pendingSound_;
    unsigned source_ = 0;
    long long soundQueued_ = 0;
    bool noSoundSaid_ = false;
};

}  // namespace vosk

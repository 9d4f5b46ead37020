#pragma once

#include <GLES/gl.h>

namespace vosk {

class GLCanvas;

// The picture the game's last frame left on the screen, kept while the game is held under a
// modal view (its paused screens draw nothing) and drawn back pixel for pixel under it. Runs
// on the thread that draws frames, with the canvas's context current there.
class HeldPicture {
  public:
    HeldPicture() = default;
    ~HeldPicture();
    HeldPicture(const HeldPicture&) = delete;
    HeldPicture& operator=(const HeldPicture&) = delete;

    // Copies the screen as it stands (before this frame clears it).
    void take(GLCanvas& canvas);
    // Draws it over the whole screen; nothing when none was taken.
    void draw(GLCanvas& canvas) const;
    // Lets the copy go.
    void release();
    bool taken() const { return texture_ != 0; }

  private:
    GLuint texture_ = 0;
    int width_ = 0;
    int height_ = 0;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
};

}  // namespace vosk

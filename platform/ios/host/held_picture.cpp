/*
 * Keeps a copy of the last drawn frame in a texture and paints it back over the whole viewport.
 * take copies the canvas framebuffer's viewport region into a texture with power-of-two sides. It
 * records the real size so draw samples only the filled corner. draw resets the matrices and state
 * to paint one full-screen quad. Each GL sequence runs inside a SavedGlState scope. take and the
 * destructor call release first, so one texture at most is held at a time.
 */
#include "platform/ios/host/held_picture.h"

#include "engine/render/gl_canvas.h"
#include "platform/ios/power_of_two.h"
#include "platform/ios/saved_gl_state.h"

namespace vosk {

HeldPicture::~HeldPicture() {
    release();
}

void HeldPicture::take(GLCanvas& canvas) {
    release();
    SavedGlState saved;
    canvas.bindFramebuffer();
    const Rect<int> viewport = canvas.viewport();
    width_ = viewport.size.x;
    height_ = viewport.size.y;
    // An empty viewport leaves nothing taken: texture_ stays 0, so taken() is false and draw does
    // nothing.
    if (width_ <= 0 || height_ <= 0)
        return;
    // For example, a 480x320 viewport gets a 512x512 texture whose lower-left 480x320 holds the
    // picture; width_ and height_ keep the used part for draw.
    textureWidth_ = powerOfTwoAtLeast(width_);
    textureHeight_ = powerOfTwoAtLeast(height_);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The storage is allocated with no pixels (nullptr), so only the viewport-sized corner filled
    // by the copy below holds the picture.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, textureWidth_, textureHeight_, 0, GL_RGB,
                 GL_UNSIGNED_BYTE, nullptr);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, viewport.origin.x, viewport.origin.y, width_,
                        height_);
}

void HeldPicture::draw(GLCanvas& canvas) const {
    if (!texture_)
        return;
    SavedGlState saved;
    const Rect<int> viewport = canvas.viewport();
    glViewport(viewport.origin.x, viewport.origin.y, viewport.size.x, viewport.size.y);
    // The screen's own pixels, whatever way the canvas turns the game's picture.
    for (GLenum mode : {GL_PROJECTION, GL_TEXTURE, GL_MODELVIEW}) {
        glMatrixMode(mode);
        glLoadIdentity();
    }
    // With blending, scissor, depth and alpha test off, each texel lands unchanged over the full
    // viewport.
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // The arrays below are client-side, so buffer objects are unbound; otherwise the pointers
    // would be read as buffer offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    // u and v are the used fraction of the texture, e.g. 480 / 512 = 0.9375, so the quad samples
    // only the copied pixels.
    const GLfloat u = static_cast<GLfloat>(width_) / static_cast<GLfloat>(textureWidth_);
    const GLfloat v = static_cast<GLfloat>(height_) / static_cast<GLfloat>(textureHeight_);
    // Under identity matrices, these clip-space corners from -1 to 1 drawn as a triangle strip
    // cover the whole viewport.
    const GLfloat corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    const GLfloat texels[8] = {0, 0, u, 0, 0, v, u, v};
    glColor4f(1, 1, 1, 1);
    glVertexPointer(2, GL_FLOAT, 0, corners);
    glTexCoordPointer(2, GL_FLOAT, 0, texels);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Calling it again is a no-op once texture_ is 0.
void HeldPicture::release() {
    if (texture_)
        glDeleteTextures(1, &texture_);
    texture_ = 0;
}

}  // namespace vosk

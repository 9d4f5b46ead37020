/*
 * Saves a fixed list of GL ES 1 state for the lifetime of a scoped object: the constructor reads
 * bindings, colours, blend factors and enable flags into members and pushes the projection,
 * texture and model-view matrices, and the destructor pops those matrices and sets each saved
 * value back. The drawing in between must leave every matrix stack as deep as it found it.
 */
#pragma once

#include <GLES/gl.h>

#include <cstddef>

namespace vosk {

// The GL state a picture drawn over the game's (a movie frame, the loading indicator) changes,
// taken before and put back after, so the game's next frame finds what its own drawing left.
class SavedGlState {
  public:
    SavedGlState() {
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer_);
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer_);
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode_);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear_);
        glGetFloatv(GL_CURRENT_COLOR, colour_);
        glGetIntegerv(GL_BLEND_SRC, &blendSource_);
        glGetIntegerv(GL_BLEND_DST, &blendTarget_);
        for (size_t i = 0; i < kCaps; ++i)
            caps_[i] = glIsEnabled(kCapList[i]);
        for (size_t i = 0; i < kArrays; ++i)
            arrays_[i] = glIsEnabled(kArrayList[i]);
        // Ends with GL_MODELVIEW as the current matrix mode; the mode in force before is not read.
        for (GLenum mode : {GL_PROJECTION, GL_TEXTURE, GL_MODELVIEW}) {
            glMatrixMode(mode);
            glPushMatrix();
        }
    }
    // Pops in the order the constructor pushed, so each stack loses exactly the entry it gained.
    ~SavedGlState() {
        for (GLenum mode : {GL_PROJECTION, GL_TEXTURE, GL_MODELVIEW}) {
            glMatrixMode(mode);
            glPopMatrix();
        }
        // Each flag is set back both ways: a capability the drawing enabled is disabled again, and
        // one it disabled is enabled.
        for (size_t i = 0; i < kCaps; ++i)
            caps_[i] ? glEnable(kCapList[i]) : glDisable(kCapList[i]);
        for (size_t i = 0; i < kArrays; ++i)
            arrays_[i] ? glEnableClientState(kArrayList[i]) : glDisableClientState(kArrayList[i]);
        // The integers hold the enum values GL reported, so the casts lose nothing.
        glBlendFunc(static_cast<GLenum>(blendSource_), static_cast<GLenum>(blendTarget_));
        glColor4f(colour_[0], colour_[1], colour_[2], colour_[3]);
        glClearColor(clear_[0], clear_[1], clear_[2], clear_[3]);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(elementBuffer_));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer_));
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture_));
    }
    // A copy would restore twice and pop each matrix stack one entry too many.
    SavedGlState(const SavedGlState&) = delete;
    SavedGlState& operator=(const SavedGlState&) = delete;

  private:
    static constexpr size_t kCaps = 5;
    static constexpr GLenum kCapList[kCaps] = {GL_TEXTURE_2D, GL_BLEND, GL_SCISSOR_TEST,
                                               GL_DEPTH_TEST, GL_ALPHA_TEST};
    static constexpr size_t kArrays = 4;
    static constexpr GLenum kArrayList[kArrays] = {GL_VERTEX_ARRAY, GL_TEXTURE_COORD_ARRAY,
                                                   GL_COLOR_ARRAY, GL_NORMAL_ARRAY};
    GLint texture_ = 0;
    GLint arrayBuffer_ = 0;
    GLint elementBuffer_ = 0;
    // GL's initial values; the constructor overwrites each one.
    GLint envMode_ = GL_MODULATE;
    GLint blendSource_ = GL_ONE;
    GLint blendTarget_ = GL_ZERO;
    GLfloat clear_[4] = {};
    GLfloat colour_[4] = {};
    GLboolean caps_[kCaps] = {};
    GLboolean arrays_[kArrays] = {};
};

}  // namespace vosk

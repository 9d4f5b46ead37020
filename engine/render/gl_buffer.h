#pragma once

#include <GLES/gl.h>

namespace vosk::vre {

// Owns one GL buffer object: generated (and left bound) on construction, deleted on
// destruction.
class GLBuffer {
  public:
    explicit GLBuffer(GLenum target);
    ~GLBuffer();

    GLBuffer(const GLBuffer&) = delete;
    GLBuffer& operator=(const GLBuffer&) = delete;

    void bind() const;
    // Sends the data to the buffer bound to the target; the caller binds first.
    void setData(unsigned size, const void* data, GLenum usage);
    // The same for data sent every frame: while it fits in the storage GL already has, it is
    // written into that storage rather than replacing it, which spares the driver a fresh
    // allocation (and its page faults) per frame.
    void streamData(unsigned size, const void* data, GLenum usage);

    GLenum target() const { return target_; }
    GLuint name() const { return name_; }
    unsigned size() const { return size_; }

  private:
    GLenum target_;
    GLuint name_ = 0;
    unsigned size_ = 0;
    unsigned storage_ = 0;  // bytes of GL storage behind the name
};

}  // namespace vosk::vre

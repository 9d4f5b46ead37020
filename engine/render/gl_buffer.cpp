/*
 * Implements GLBuffer over the gl wrappers. It tracks the bytes of GL storage so that streamData
 * can choose between reallocating and writing in place.
 */
#include "engine/render/gl_buffer.h"

#include "engine/render/gl.h"

namespace vosk::vre {

GLBuffer::GLBuffer(GLenum target) : target_(target) {
    gl::genBuffers(1, &name_);
    gl::bindBuffer(target_, name_);
}

GLBuffer::~GLBuffer() {
    gl::deleteBuffers(1, &name_);
}

void GLBuffer::bind() const {
    gl::bindBuffer(target_, name_);
}

void GLBuffer::setData(unsigned size, const void* data, GLenum usage) {
    size_ = size;
    storage_ = size;
    gl::bufferData(target_, size, data, usage);
}

void GLBuffer::streamData(unsigned size, const void* data, GLenum usage) {
    // Example: with 1024 bytes of storage, a 1500-byte stream reallocates to 1500. A 600-byte
    // stream then overwrites the first 600 bytes, storage stays at 1500 and usage is ignored.
    if (size > storage_) {
        setData(size, data, usage);
        return;
    }
    size_ = size;
    gl::bufferSubData(target_, 0, size, data);
}

}  // namespace vosk::vre

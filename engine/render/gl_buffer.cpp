#include "engine/render/gl_buffer.h"

#include "engine/render/gl.h"

namespace vosk::vre {

GLBuffer::GLBuffer(GLenum target) : target_(target) {
    gl::genBuffers(1, &name_);
    gl::bindBuffer(target_, name_);
}

GLBuffer::~GLBuffer() { gl::deleteBuffers(1, &name_); }

void GLBuffer::bind() const { gl::bindBuffer(target_, name_); }

void GLBuffer::setData(unsigned size, const void* data, GLenum usage) {
    size_ = size;
    gl::bufferData(target_, size, data, usage);
}

}  // namespace vosk::vre

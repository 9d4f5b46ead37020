/*
 * Creates and uploads GL 2D textures, keeps a running byte count of their GL storage, and binds
 * them with as few GL calls as it can. create() checks the data length before constructing, and
 * the constructor hands everything to upload(). upload() makes the name once, uploads, records the
 * rounded size and passes sampling to sendSampling(). bind() and bindAfter() bind the name, load
 * the texel-to-unit texture matrix and send sampling, with bindAfter() skipping what the unit
 * already holds.
 */
#include "engine/render/texture.h"

#include <atomic>

#include "engine/core/log_message.h"
#include "engine/render/gl.h"

namespace vosk::vre {

namespace {

// Also true for zero, since 0 & (0 - 1) is 0.
bool isPowerOfTwo(unsigned x) {
    return (x & (x - 1)) == 0;
}

// Textures are made on the loading thread as well as on the frame thread.
std::atomic<size_t> liveTextureBytes{0};

// Smallest power of two not below x, starting from 4: 3 gives 4, 5 gives 8, 60 gives 64, and 1 or
// 2 also give 4.
unsigned roundUp(unsigned x) {
    unsigned long long r = 4;
    while (r < x)
        r *= 2;
    return static_cast<unsigned>(r);
}

}  // namespace

Texture::Texture(const void* pixels, unsigned width, unsigned height, const PixelFormat* format,
                 const TextureSampling* sampling) {
    upload(pixels, width, height, format, sampling);
}

Texture::~Texture() {
    liveTextureBytes -= bytes_;
    if (name_ != 0)
        gl::deleteTextures(1, &name_);
}

std::shared_ptr<Texture> Texture::create(int formatId, unsigned width, unsigned height,
                                         const void* data, size_t length,
                                         const TextureSampling* sampling) {
    const PixelFormat* format = PixelFormat::get(formatId);
    const size_t needed = format->dataSize(width, height);
    // Null data is refused only when bytes are needed; a zero width or height needs none.
    if (length < needed || (needed > 0 && !data)) {
        LogMessage(LOG_ERROR) << "Texture data too short: " << width << "x" << height
                              << " pixels of format " << format->id << " need " << needed
                              << " bytes, got " << length;
        return nullptr;
    }
    return std::make_shared<Texture>(data, width, height, format, sampling);
}

void Texture::upload(const void* pixels, unsigned width, unsigned height, const PixelFormat* format,
                     const TextureSampling* sampling) {
    if (name_ == 0)
        gl::genTextures(1, &name_);
    gl::bindTexture(GL_TEXTURE_2D, name_);
    unsigned w = width;
    unsigned h = height;
    const GLint internal = static_cast<GLint>(format->format);
    // If either side is not a power of two, both sides go through roundUp(), so a 2 x 3 image gets
    // a 4 x 4 texture.
    if (!isPowerOfTwo(width) || !isPowerOfTwo(height)) {
        w = roundUp(width);
        h = roundUp(height);
        // Allocates the rounded storage without pixels, then copies the image into the corner at
        // (0, 0).
        gl::texImage2D(GL_TEXTURE_2D, 0, internal, static_cast<GLsizei>(w), static_cast<GLsizei>(h),
                       0, format->format, format->type, nullptr);
        gl::texSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width),
                          static_cast<GLsizei>(height), format->format, format->type, pixels);
    } else {
        gl::texImage2D(GL_TEXTURE_2D, 0, internal, static_cast<GLsizei>(w), static_cast<GLsizei>(h),
                       0, format->format, format->type, pixels);
    }
    width_ = static_cast<float>(w);
    height_ = static_cast<float>(h);
    pixelFormat_ = format;
    const size_t bytes = format->dataSize(w, h);
    // Modular size_t arithmetic keeps the count right when a reupload shrinks the storage.
    liveTextureBytes += bytes - bytes_;
    bytes_ = bytes;
    // Must follow the bind above, because texture parameters go to the texture bound on
    // GL_TEXTURE_2D.
    sendSampling(sampling);
}

size_t Texture::liveBytes() {
    return liveTextureBytes;
}

void Texture::sendSampling(const TextureSampling* sampling) {
    if (sampling) {
        // On the first upload sampling_ is null, so all four parameters go out. Afterwards only
        // those differing from the texture object's stored sampling are sent.
        sampling->applyAfter(sampling_);
        sampling_ = sampling;
    } else if (sampling_) {
        sampling_->apply();
    }
}

void Texture::loadMatrix() const {
    gl::matrixMode(GL_TEXTURE);
    gl::loadIdentity();
    gl::scalef(1.0f / width_, 1.0f / height_, 1.0f);
    gl::matrixMode(GL_MODELVIEW);
}

void Texture::bind() {
    gl::bindTexture(GL_TEXTURE_2D, name_);
    loadMatrix();
    if (sampling_)
        sampling_->apply();
}

void Texture::bindAfter(const Texture* previous, const TextureSampling* sampling) {
    if (previous != this) {
        gl::bindTexture(GL_TEXTURE_2D, name_);
        // Exact comparison on purpose: equal sizes leave the unit's matrix valid.
        if (!previous || previous->width_ != width_ || previous->height_ != height_) {
            loadMatrix();
        }
    }
    sendSampling(sampling);
}

}  // namespace vosk::vre

#pragma once

#include <GLES/gl.h>

#include <cstddef>
#include <memory>

#include "engine/render/pixel_format.h"
#include "engine/render/texture_sampling.h"

namespace vosk::vre {

// One GL texture object made from the pixel data of a texture entry. Held through shared
// pointers; render state keeps only weak ones. Texture coordinates in vertex data are texel
// positions: binding loads the texture matrix with (1/width, 1/height, 1).
class Texture {
  public:
    // Uploads pixels at once (and leaves the texture bound on the active unit). pixels must
    // hold format->dataSize(width, height) bytes; create() checks that for untrusted data.
    Texture(const void* pixels, unsigned width, unsigned height, const PixelFormat* format,
            const TextureSampling* sampling);
    ~Texture();

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The texture of a pack entry's pixel data: formatId is the entry's pixel-format code.
    // Data shorter than the size and format need is refused with an ERROR line and gives an
    // empty pointer, before anything reaches GL.
    static std::shared_ptr<Texture> create(
        int formatId, unsigned width, unsigned height, const void* data, size_t length,
        const TextureSampling* sampling = TextureSampling::defaults());

    // Sizes that are not both powers of two are rounded up (from 4) and the image is copied
    // into the corner; the rest of the texture stays undefined.
    void upload(const void* pixels, unsigned width, unsigned height, const PixelFormat* format,
                const TextureSampling* sampling);

    // Binds on the active unit, loads the texture matrix and sends the whole sampling.
    void bind();
    // Binds where the unit held previous (null: unknown) with the fewest calls: no rebind of
    // the same texture, no matrix for an equal size, only the sampling parameters that change.
    void bindAfter(const Texture* previous, const TextureSampling* sampling);

    GLuint name() const { return name_; }
    // The size of the GL texture after rounding up, not of the image.
    float width() const { return width_; }
    float height() const { return height_; }
    const PixelFormat* pixelFormat() const { return pixelFormat_; }
    const TextureSampling* sampling() const { return sampling_; }
    // Bytes of the GL storage of every texture alive (after rounding up), for memory reports.
    static size_t liveBytes();

  private:
    void loadMatrix() const;
    // Sends sampling from what the texture object has and remembers it; without one the
    // stored sampling is sent again in full.
    void sendSampling(const TextureSampling* sampling);

    GLuint name_ = 0;
    float width_ = 1.0f;
    float height_ = 1.0f;
    const PixelFormat* pixelFormat_ = PixelFormat::defaults();
    const TextureSampling* sampling_ = nullptr;
    size_t bytes_ = 0;  // of the GL storage
};

}  // namespace vosk::vre

#pragma once

#include <GLES/gl.h>

#include <cstddef>

namespace vosk::vre {

// How the pixel data of a texture entry is laid out. Seven static records, one per code;
// compared by address.
struct PixelFormat {
    // The pixel-format codes of texture entries.
    static constexpr int kRgb888 = 0;
    static constexpr int kRgba8888 = 1;
    static constexpr int kRgb565 = 2;
    static constexpr int kRgba5551 = 3;
    static constexpr int kAlpha8 = 4;
    static constexpr int kLuminance8 = 5;
    static constexpr int kLuminanceAlpha88 = 6;

    int id;  // the pixel-format code of a texture entry
    int bytesPerPixel;
    GLenum format;  // internal format and upload format alike
    GLenum type;    // component type of the upload
    int alphaBits;  // 0: the texture is opaque

    // The record of code 0 or 2 to 6; 1 and every unknown code give the default RGBA record.
    static const PixelFormat* get(int id);
    static const PixelFormat* defaults();

    static constexpr int kCount = 7;

    bool hasAlpha() const { return alphaBits != 0; }

    // Bytes between the starts of two rows: rows are read with GL's default unpack alignment
    // of 4, so each is padded up to a multiple of 4.
    size_t rowStride(unsigned width) const;
    // Bytes GL reads for an image of this size: every row but the last with its padding,
    // the last without it. 0 for an empty image.
    size_t dataSize(unsigned width, unsigned height) const;
};

}  // namespace vosk::vre

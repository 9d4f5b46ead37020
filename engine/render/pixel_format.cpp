/*
 * Looks up the seven static pixel-format records by code. It also computes row strides and image
 * sizes for GL's 4-byte row alignment. Every lookup returns a pointer into the one static table,
 * so records can be compared by address.
 */
#include "engine/render/pixel_format.h"

namespace vosk::vre {

namespace {

const PixelFormat kFormats[PixelFormat::kCount] = {
    {PixelFormat::kRgb888, 3, GL_RGB, GL_UNSIGNED_BYTE, 0},
    {PixelFormat::kRgba8888, 4, GL_RGBA, GL_UNSIGNED_BYTE, 8},
    {PixelFormat::kRgb565, 2, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0},
    {PixelFormat::kRgba5551, 2, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 1},
    {PixelFormat::kAlpha8, 1, GL_ALPHA, GL_UNSIGNED_BYTE, 8},
    {PixelFormat::kLuminance8, 1, GL_LUMINANCE, GL_UNSIGNED_BYTE, 0},
    {PixelFormat::kLuminanceAlpha88, 2, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 8},
};

}  // namespace

const PixelFormat* PixelFormat::get(int id) {
    if (id < 0 || id >= kCount)
        return defaults();
    return &kFormats[id];
}

const PixelFormat* PixelFormat::defaults() {
    return &kFormats[kRgba8888];
}

size_t PixelFormat::rowStride(unsigned width) const {
    const size_t row = static_cast<size_t>(width) * static_cast<size_t>(bytesPerPixel);
    // Rounds up to a multiple of 4. For example, width 5 in RGB888 is 15 bytes, and (15 + 3) & ~3
    // gives a stride of 16.
    return (row + 3) & ~static_cast<size_t>(3);
}

size_t PixelFormat::dataSize(unsigned width, unsigned height) const {
    if (width == 0 || height == 0)
        return 0;
    const size_t lastRow = static_cast<size_t>(width) * static_cast<size_t>(bytesPerPixel);
    // Only the last row skips its padding. For a 5x3 RGB888 image, 16 * 2 + 15 = 47 bytes.
    return rowStride(width) * (static_cast<size_t>(height) - 1) + lastRow;
}

}  // namespace vosk::vre

/*
 * Captures the GL framebuffer as a top-row-first RGBA picture turned the way the player sees it,
 * and stores or loads such pictures as PNG files through libpng's simplified API. captureScreen
 * reads the viewport's rows bottom first, then asks screenPixelOf, for each pixel of the picture,
 * which stored pixel shows it. It copies that pixel with alpha forced opaque. ScreenImage::at
 * indexes the packed rows that both captureScreen and readPng fill.
 */
#include "platform/ios/host/screen_image.h"

#include <GLES/gl.h>
#include <png.h>

#include <algorithm>

#include "engine/core/log_message.h"
#include "engine/render/gl_canvas.h"

namespace vosk {

Rgba ScreenImage::at(int x, int y) const {
    // Four bytes a pixel, rows of `width` pixels with no padding; x and y must lie inside the
    // picture, as the index is not checked.
    const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    return Rgba(p[0], p[1], p[2], p[3]);
}

Vec2<int> screenPixelOf(int x, int y, int orientation, int w, int h) {
    // The player's pixel in logical coordinates (y up), then the orientation's quarter turns.
    const int logicalHeight =
        orientation == GLCanvas::kLandscapeRight || orientation == GLCanvas::kLandscapeLeft ? w : h;
    const int X = x;
    const int Y = logicalHeight - 1 - y;
    switch (orientation) {
        case GLCanvas::kLandscapeRight:
            return Vec2<int>(Y, h - 1 - X);
        case GLCanvas::kUpsideDown:
            return Vec2<int>(w - 1 - X, h - 1 - Y);
        case GLCanvas::kLandscapeLeft:
            return Vec2<int>(w - 1 - Y, X);
        default:
            return Vec2<int>(X, Y);
    }
}

ScreenImage captureScreen(const GLCanvas& canvas) {
    const Rect<int> viewport = canvas.viewport();
    const int w = viewport.size.x, h = viewport.size.y;
    std::vector<uint8_t> screen(static_cast<size_t>(w) * h * 4);
    // Drawing queued on the context must be done before its pixels are read.
    glFinish();
    // Rows come back tightly packed, matching the w * 4 byte stride used to index `screen` below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(viewport.origin.x, viewport.origin.y, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                 screen.data());

    const int o = canvas.orientation();
    ScreenImage image;
    // Orientations 1 and 3 swap the picture's width and height against the viewport's; the byte
    // count stays w * h * 4 either way.
    image.width = o == 1 || o == 3 ? h : w;
    image.height = o == 1 || o == 3 ? w : h;
    image.rgba.resize(screen.size());
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Vec2<int> p = screenPixelOf(x, y, o, w, h);
            // `screen` holds the bottom row first, as glReadPixels returns it, which is the origin
            // screenPixelOf counts from.
            const uint8_t* from = screen.data() + (static_cast<size_t>(p.y) * w + p.x) * 4;
            uint8_t* to = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
            std::copy_n(from, 4, to);
            to[3] = 255;  // the screen is opaque whatever alpha the drawing left behind
        }
    }
    return image;
}

bool writePng(const std::string& path, const ScreenImage& image) {
    png_image writer{};
    writer.version = PNG_IMAGE_VERSION;
    writer.width = static_cast<png_uint_32>(image.width);
    writer.height = static_cast<png_uint_32>(image.height);
    writer.format = PNG_FORMAT_RGBA;
    // A row stride of 0 lets libpng take the rows as tightly packed from the width and format.
    if (!png_image_write_to_file(&writer, path.c_str(), 0, image.rgba.data(), 0, nullptr)) {
        LogMessage(LOG_ERROR) << "Could not write picture " << path;
        return false;
    }
    return true;
}

bool readPng(const std::string& path, ScreenImage& image) {
    png_image reader{};
    reader.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&reader, path.c_str())) {
        LogMessage(LOG_ERROR) << "Could not read picture " << path;
        return false;
    }
    // Set after the header is read, so the finishing read converts whatever the file holds into
    // 8-bit RGBA and PNG_IMAGE_SIZE sizes the buffer for that format.
    reader.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(reader.width);
    image.height = static_cast<int>(reader.height);
    image.rgba.assign(PNG_IMAGE_SIZE(reader), 0);
    if (!png_image_finish_read(&reader, nullptr, image.rgba.data(), 0, nullptr)) {
        png_image_free(&reader);
        LogMessage(LOG_ERROR) << "Could not read picture " << path;
        return false;
    }
    return true;
}

}  // namespace vosk

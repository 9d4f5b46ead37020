/*
 * Implements the parts of GLCanvas that do not depend on the platform: viewport, projection,
 * model-view rotation and a scissor clip stack. Clips are kept in logical coordinates as the user
 * sees them. Each push intersects the new clip with the top of the stack, and scissorBox maps the
 * top into device pixels by orientation before glScissor. Projection and clipping both read size_
 * as the size the user sees. sizeFromViewport derives that size from the viewport, swapping the
 * sides in landscape.
 */
#include "engine/render/gl_canvas.h"

#include "engine/render/gl.h"

namespace vosk {

namespace gl = vre::gl;

GLCanvas::GLCanvas(float width, float height, int orientation, bool statusBarVisible,
                   bool multipleTouchEnabled)
    : size_(width, height),
      orientation_(orientation),
      statusBarVisible_(statusBarVisible),
      multipleTouchEnabled_(multipleTouchEnabled) {}

GLCanvas::~GLCanvas() = default;

void GLCanvas::setViewport(const Rect<int>& viewport) {
    gl::viewport(viewport.origin.x, viewport.origin.y, viewport.size.x, viewport.size.y);
    // size_ is left alone here; a subclass that wants it derived calls sizeFromViewport
    // afterwards.
    viewport_ = viewport;
}

void GLCanvas::sizeFromViewport() {
    const float w = static_cast<float>(viewport_.size.x);
    const float h = static_cast<float>(viewport_.size.y);
    // Example: a 320x480 viewport held in landscape gives a size_ of 480x320.
    if (orientation_ == kLandscapeRight || orientation_ == kLandscapeLeft) {
        size_ = Vec2<float>(h, w);
    } else {
        size_ = Vec2<float>(w, h);
    }
}

void GLCanvas::setProjection() {
    const float w = size_.x;
    const float h = size_.y;
    gl::matrixMode(GL_PROJECTION);
    gl::loadIdentity();
    // The ortho box is chosen so that, after applyOrientation's rotation, the logical range 0..w
    // by 0..h covers the viewport. For kLandscapeRight with w 480 and h 320, the box spans x
    // 0..320 and y -480..0. An unknown orientation keeps the identity projection.
    switch (orientation_) {
        case kPortrait:
            gl::orthof(0, w, 0, h, -1, 1);
            break;
        case kLandscapeRight:
            gl::orthof(0, h, -w, 0, -1, 1);
            break;
        case kUpsideDown:
            gl::orthof(-w, 0, -h, 0, -1, 1);
            break;
        case kLandscapeLeft:
            gl::orthof(-h, 0, 0, w, -1, 1);
            break;
        default:
            break;
    }
    gl::matrixMode(GL_MODELVIEW);
}

void GLCanvas::applyOrientation() {
    gl::loadIdentity();
    if (orientation_ >= kLandscapeRight && orientation_ <= kLandscapeLeft) {
        // Orientation n turns the picture 90·n degrees about -z, which is clockwise as seen on
        // screen. Portrait and values outside 1..3 get no rotation.
        gl::rotatef(90.0f * static_cast<float>(orientation_), 0, 0, -1);
    }
}

void GLCanvas::pushClip(const Rect<float>& r) {
    // The first push switches scissoring on and seeds the stack with the whole logical canvas, so
    // every clip is also bounded by the canvas.
    if (clipStack_.empty()) {
        gl::enable(GL_SCISSOR_TEST);
        clipStack_.push_back(Rect<float>(0, 0, size_.x, size_.y));
    } else {
        clipStack_.push_back(clipStack_.back());
    }
    Rect<float>& t = clipStack_.back();
    // Clamps each edge of the copied top to r. Example: a top of (0, 0, 100, 100) and r of (50,
    // 60, 100, 100) give (50, 60, 50, 40).
    if (t.origin.x < r.origin.x) {
        t.size.x -= r.origin.x - t.origin.x;
        t.origin.x = r.origin.x;
    }
    if (t.origin.y < r.origin.y) {
        t.size.y -= r.origin.y - t.origin.y;
        t.origin.y = r.origin.y;
    }
    if (t.origin.x + t.size.x > r.origin.x + r.size.x) {
        t.size.x = r.origin.x + r.size.x - t.origin.x;
    }
    if (t.origin.y + t.size.y > r.origin.y + r.size.y) {
        t.size.y = r.origin.y + r.size.y - t.origin.y;
    }
    // Written so that NaN also counts as empty.
    if (!(t.size.x > 0) || !(t.size.y > 0)) {
        // Only the size is zeroed and the clamped origin is kept, so an empty clip scissors
        // everything out.
        t.size = Vec2<float>(0, 0);
    }
    applyScissor();
}

void GLCanvas::popClip() {
    // Extra pops are ignored.
    if (clipStack_.empty()) {
        return;
    }
    clipStack_.pop_back();
    if (clipStack_.empty()) {
        // When the last clip goes, scissoring is switched off rather than set to the full canvas.
        gl::disable(GL_SCISSOR_TEST);
    } else {
        applyScissor();
    }
}

namespace {

// Truncation toward zero; values beyond int's range (or NaN) would be undefined to convert.
int toInt(float v) {
    // v == v is false only for NaN.
    if (!(v == v))
        return 0;
    // 2147483520 is the largest float below 2^31, so the clamp value is exactly representable and
    // converts to int without overflow.
    if (v >= 2147483520.0f)
        return 2147483520;
    if (v <= -2147483520.0f)
        return -2147483520;
    return static_cast<int>(v);
}

}  // namespace

bool GLCanvas::scissorBox(const Rect<float>& c, const Vec2<float>& size, int orientation,
                          int out[4]) {
    const float x = c.origin.x, y = c.origin.y, w = c.size.x, h = c.size.y;
    const float W = size.x, H = size.y;
    float v[4];
    switch (orientation) {
        case kPortrait:
            v[0] = x, v[1] = y, v[2] = w, v[3] = h;
            break;
        case kLandscapeRight:
            // Device x is logical y, and device y counts from the far logical x edge; width and
            // height swap. Example: (10, 20, 100, 50) on W 480 gives (20, 370, 50, 100).
            v[0] = y, v[1] = W - x - w, v[2] = h, v[3] = w;
            break;
        case kUpsideDown:
            // Example: x 10 with w 100 on W 480 gives 480 - 10 - 100 = 370.
            v[0] = W - x - w, v[1] = H - y - h, v[2] = w, v[3] = h;
            break;
        case kLandscapeLeft:
            v[0] = H - y - h, v[1] = x, v[2] = h, v[3] = w;
            break;
        default:
            return false;
    }
    for (int i = 0; i < 4; ++i) {
        // Conversion comes after the subtractions, so a fraction truncates once: 480 - 10.5 -
        // 20.25 = 449.25 becomes 449.
        out[i] = toInt(v[i]);
    }
    return true;
}

void GLCanvas::applyScissor() {
    // Does nothing on an empty stack.
    if (clipStack_.empty()) {
        return;
    }
    int box[4];
    // An unknown orientation sends no box at all, so GL's scissor box stays as it was.
    if (scissorBox(clipStack_.back(), size_, orientation_, box)) {
        gl::scissor(box[0], box[1], box[2], box[3]);
    }
}

}  // namespace vosk

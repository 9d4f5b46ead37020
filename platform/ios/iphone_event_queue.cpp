/*
 * Turns platform touch callbacks into TouchEvents with small reusable ids and canvas-space
 * positions, and accelerometer samples into AccelerometerEvents carrying the time since the
 * previous sample. touchIds_ ties each platform touch handle to its id, and usedIds_ marks which
 * ids are taken. Began allocates ids, moved looks them up, and ended and cancelled free them. The
 * touch methods hold the base queue's mutex while they push.
 */
#include "platform/ios/iphone_event_queue.h"

#include <limits>

#include "engine/render/gl_canvas.h"

namespace vosk {

namespace {

// kNoSample marks lastSampleTime_ as having no earlier sample; kOff is the interval reported for,
// and accepted as, a switched-off accelerometer.
constexpr double kNoSample = std::numeric_limits<double>::infinity();
constexpr float kOff = std::numeric_limits<float>::infinity();

}  // namespace

IPhoneEventQueue::IPhoneEventQueue(GLCanvas* canvas, float viewWidth, float viewHeight)
    : canvas_(canvas), viewSize_(viewWidth, viewHeight) {}

IPhoneEventQueue::~IPhoneEventQueue() = default;

// Portrait flips y, so the view's top edge becomes logical y = height: with a 320 x 480 view and a
// 640 x 960 canvas, (0, 0) maps to (0, 960). The landscape cases swap the axes, so the view's y
// drives logical x.
Vec2<float> IPhoneEventQueue::logicalPosition(float lx, float ly) const {
    const float W = viewSize_.x;
    const float H = viewSize_.y;
    // A view with no area yet has no positions to map.
    if (!(W > 0) || !(H > 0))
        return Vec2<float>(0, 0);
    const float sx = canvas_->width();
    const float sy = canvas_->height();
    switch (canvas_->orientation()) {
        case GLCanvas::kPortrait:
            return Vec2<float>(sx * lx / W, sy * (H - ly) / H);
        case GLCanvas::kLandscapeRight:
            return Vec2<float>(sx * ly / H, sy * lx / W);
        case GLCanvas::kUpsideDown:
            return Vec2<float>(sx * (W - lx) / W, sy * ly / H);
        case GLCanvas::kLandscapeLeft:
            return Vec2<float>(sx * (H - ly) / H, sy * (W - lx) / W);
        default:
            return Vec2<float>(0, 0);
    }
}

// Collects the lowest free ids, one per touch, without marking them. Resizing usedIds_ first to
// the new touches plus the live ones leaves at least one free slot per new touch. With ids 0 and 2
// taken and two new touches, ids gets 1 and 3.
void IPhoneEventQueue::allocateIds(const Touches& touches, std::vector<int>& ids) {
    const size_t needed = touches.size() + touchIds_.size();
    if (usedIds_.size() < needed)
        usedIds_.resize(needed, false);
    for (size_t bit = 0; bit < usedIds_.size() && ids.size() < touches.size(); ++bit) {
        if (!usedIds_[bit])
            ids.push_back(static_cast<int>(bit));
    }
}

void IPhoneEventQueue::touchesBegan(const Touches& touches) {
    MutexLock lock(mutex());
    std::vector<int> ids;
    allocateIds(touches, ids);
    for (size_t i = 0; i < touches.size() && i < ids.size(); ++i) {
        const Touch& t = touches[i];
        const Vec2<float> p = logicalPosition(t.x, t.y);
        touchIds_[t.handle] = ids[i];
        usedIds_[static_cast<size_t>(ids[i])] = true;
        push(std::make_unique<TouchEvent>(Event::TOUCH_BEGAN, ids[i], p.x, p.y));
    }
}

void IPhoneEventQueue::touchesMoved(const Touches& touches) {
    MutexLock lock(mutex());
    for (const Touch& t : touches) {
        // A touch never seen beginning has no id to report.
        auto found = touchIds_.find(t.handle);
        if (found == touchIds_.end())
            continue;
        const Vec2<float> p = logicalPosition(t.x, t.y);
        push(std::make_unique<TouchEvent>(Event::TOUCH_MOVED, found->second, p.x, p.y));
    }
}

void IPhoneEventQueue::release(const Touches& touches, int type) {
    MutexLock lock(mutex());
    for (const Touch& t : touches) {
        auto found = touchIds_.find(t.handle);
        if (found == touchIds_.end())
            continue;
        const int id = found->second;
        const Vec2<float> p = logicalPosition(t.x, t.y);
        // The id is freed before the event is pushed, so a touch beginning in a later call can
        // reuse it at once.
        usedIds_[static_cast<size_t>(id)] = false;
        touchIds_.erase(found);
        push(std::make_unique<TouchEvent>(type, id, p.x, p.y));
    }
}

void IPhoneEventQueue::touchesEnded(const Touches& touches) {
    release(touches, Event::TOUCH_ENDED);
}

void IPhoneEventQueue::touchesCancelled(const Touches& touches) {
    release(touches, Event::TOUCH_CANCELLED);
}

void IPhoneEventQueue::pushAcceleration(double timestamp, float x, float y, float z) {
    if (!accelerometerOn_)
        return;
    // Samples at 5.0 then 5.25 give intervals 0 and 0.25.
    const float dt =
        lastSampleTime_ == kNoSample ? 0.0f : static_cast<float>(timestamp - lastSampleTime_);
    lastSampleTime_ = timestamp;
    MutexLock lock(mutex());
    push(std::make_unique<AccelerometerEvent>(x, y, z, dt));
}

float IPhoneEventQueue::accelerometerInterval() {
    return accelerometerOn_ ? accelerometerInterval_ : kOff;
}

void IPhoneEventQueue::setAccelerometerInterval(float seconds) {
    if (seconds == kOff) {
        accelerometerOn_ = false;
        return;
    }
    // Setting a new interval while already on keeps lastSampleTime_, so intervals run on across
    // the change.
    if (!accelerometerOn_) {
        accelerometerOn_ = true;
        // The first sample after switching on has no predecessor.
        lastSampleTime_ = kNoSample;
    }
    accelerometerInterval_ = seconds;
}

}  // namespace vosk

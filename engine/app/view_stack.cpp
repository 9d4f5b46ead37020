/*
 * Keeps the app's screens in an intrusive list whose front is the top, and owns each view from
 * push until pop. Once per frame, processEvents drains the shared event queue under its mutex. It
 * passes accelerometer samples down the stack and sends each touch to the view it hit when it
 * began, recording that view per touch id in touchMapping_. draw paints the views bottom to top
 * with the overlay last. On normal displays it draws in one pass to the screen; on high-resolution
 * and tablet displays it first runs an offscreen pass into the canvas's texture.
 */
#include "engine/app/view_stack.h"

#include "engine/app/app.h"
#include "engine/core/display_type.h"
#include "engine/core/event_queue.h"
#include "engine/render/engine.h"
#include "engine/render/gl.h"
#include "engine/render/gl_canvas.h"

namespace vosk {

namespace gl = vre::gl;

ViewStack::ViewStack(EventQueue* queue, App* app)
    : eventQueue_(queue), app_(app), touchMapping_(kInitialTouchSlots, nullptr) {}

ViewStack::~ViewStack() {
    // The stack owns what it still holds; nothing may deliver a touch to them any more.
    touchMapping_.clear();
    // Each popped view is destroyed as its pointer leaves the loop body, top view first.
    while (std::unique_ptr<View> view = pop()) {
    }
}

void ViewStack::push(std::unique_ptr<View> view) {
    // The list keeps only a reference; ownership comes back out through pop, which rebuilds a
    // unique_ptr around the same object.
    views_.push_front(*view.release());
}

std::unique_ptr<View> ViewStack::pop() {
    if (views_.empty())
        return nullptr;
    View& view = views_.front();
    views_.pop_front();
    return std::unique_ptr<View>(&view);
}

View* ViewStack::top() {
    return views_.empty() ? nullptr : &views_.front();
}

void ViewStack::processEvents() {
    EventQueue::Events events;
    {
        // The lock covers only the swap, so views get their events with it released, in queue
        // order. Event types other than accelerometer and touch are dropped.
        MutexLock lock(eventQueue_->mutex());
        events = eventQueue_->takeAll();
    }
    for (const std::unique_ptr<Event>& event : events) {
        if (event->type == Event::ACCELEROMETER) {
            const auto& a = static_cast<const AccelerometerEvent&>(*event);
            deliverAcceleration(a.x, a.y, a.z, a.interval);
        } else if (event->isTouch()) {
            const auto& t = static_cast<const TouchEvent&>(*event);
            deliverTouch(t.type, t.touchId, t.x, t.y);
        }
    }
}

void ViewStack::deliverAcceleration(float x, float y, float z, float interval) {
    for (View& view : views_) {
        // Runs top to bottom and skips disabled views; a view that returns false passes the sample
        // on, so delivery stops at the first enabled view that takes it or runs off the bottom.
        if (view.enabled() && view.accelerate(x, y, z, interval))
            return;
    }
}

void ViewStack::deliverTouch(int type, int id, float x, float y) {
    // Ids come from the platform layer; a negative one can name no slot.
    if (id < 0)
        return;
    const size_t slot = static_cast<size_t>(id);
    if (type == Event::TOUCH_BEGAN) {
        // A new touch goes to the overlay's hit if there is one, else to the first hit from the
        // top down. A miss stores null, so later phases of that id are dropped. A slot still held
        // is overwritten with no cancel sent to its old owner.
        View* hit = overlay_ ? overlay_->hitTest(x, y) : nullptr;
        for (View& view : views_) {
            if (hit)
                break;
            hit = view.hitTest(x, y);
        }
        if (slot >= touchMapping_.size())
            touchMapping_.resize(slot + 1, nullptr);
        touchMapping_[slot] = hit;
    }
    // Phases for ids that never began here are dropped, such as id 40 when there are 13 slots.
    if (slot >= touchMapping_.size())
        return;
    View* owner = touchMapping_[slot];
    if (!owner)
        return;
    // Coordinates are made local to the owner: a child at (10, 20) in a screen at (100, 0) gets
    // the point (115, 30) as (5, 10).
    const Vec2<float> p = owner->screenToLocal(x, y);
    switch (type) {
        case Event::TOUCH_BEGAN:
            owner->touchBegan(id, p.x, p.y);
            break;
        case Event::TOUCH_MOVED:
            owner->touchMoved(id, p.x, p.y);
            break;
        case Event::TOUCH_ENDED:
            owner->touchEnded(id, p.x, p.y);
            break;
        default:
            // TOUCH_CANCELLED and any other type end up here.
            owner->touchCancelled(id, p.x, p.y);
            break;
    }
    // The handler may have destroyed views, which cleared their slots already.
    if ((type == Event::TOUCH_ENDED || type == Event::TOUCH_CANCELLED) &&
        slot < touchMapping_.size()) {
        touchMapping_[slot] = nullptr;
    }
}

void ViewStack::cancelTouches() {
    for (size_t i = 0; i < touchMapping_.size(); ++i) {
        if (View* owner = touchMapping_[i]) {
            // Ids are slot indices, so owners hear the cancels in increasing id order; the point
            // passed is (0, 0), not a converted position.
            owner->touchCancelled(static_cast<int>(i), 0, 0);
            touchMapping_[i] = nullptr;
        }
    }
    // Queued events are taken and then destroyed unread when dropped leaves scope, so no phase of
    // a cancelled touch arrives later.
    EventQueue::Events dropped;
    {
        MutexLock lock(eventQueue_->mutex());
        dropped = eventQueue_->takeAll();
    }
}

void ViewStack::forgetView(View* view) {
    // Nulls every slot the view holds without telling the view; deliverTouch then drops that
    // touch's later phases.
    for (View*& owner : touchMapping_) {
        if (owner == view)
            owner = nullptr;
    }
}

void ViewStack::drawViews(const Rect<float>& full) {
    const Transform identity;
    // Reverse order draws the bottom view first so upper views paint over it; each view gets the
    // full screen rect and an identity transform.
    for (auto it = views_.rbegin(); it != views_.rend(); ++it)
        it->drawIfVisible(full, identity);
    if (overlay_)
        overlay_->drawIfVisible(full, identity);
}

bool ViewStack::drawsInOnePass() const {
    return app_->displayType_ != kHighResolutionDisplay && app_->displayType_ != kTabletDisplay;
}

bool ViewStack::drawsFirstOnBlack(const View& view) const {
    // The list's back is the bottom of the stack.
    return drawsInOnePass() && !views_.empty() && &views_.back() == &view;
}

void ViewStack::draw() {
    GLCanvas& canvas = *app_->canvas_;
    vre::Engine& engine = app_->engine_;
    const Rect<float> full(0, 0, canvas.width(), canvas.height());
    const Transform identity;

    if (drawsInOnePass()) {
        canvas.applyOrientation();
        engine.setViewport(full);
        gl::clearColor(0, 0, 0, 1);
        gl::clear(GL_COLOR_BUFFER_BIT);
        drawViews(full);
        engine.flush();
        canvas.present();
        return;
    }

    // High-resolution and tablet screens first draw what views want offscreen into the
    // canvas's texture, which then becomes the background of the screen pass.
    const Rect<int> viewport = canvas.viewport();
    // The offscreen pass draws into the texture buffer under a fixed viewport chosen by display
    // type.
    canvas.bindTextureBuffer();
    canvas.setProjection();
    canvas.applyOrientation();
    if (app_->displayType_ == kHighResolutionDisplay) {
        canvas.setViewport(Rect<int>(0, -480, 640, 960));
    } else {
        canvas.setViewport(Rect<int>(0, -512, 768, 1024));
    }
    gl::clearColor(0, 0, 0, 1);
    gl::clear(GL_COLOR_BUFFER_BIT);
    engine.setViewport(full);
    bool drewOffscreen = false;
    // Every view is asked, bottom first, with no stop at the first that draws; a single yes is
    // enough to use the texture.
    for (auto it = views_.rbegin(); it != views_.rend(); ++it) {
        if (it->drawOffscreenIfVisible(full, identity))
            drewOffscreen = true;
    }
    engine.flush();
    canvas.present();

    canvas.bindFramebuffer();
    canvas.setProjection();
    canvas.applyOrientation();
    // Restores the viewport the canvas had before the offscreen pass.
    canvas.setViewport(viewport);
    engine.setViewport(full);
    // When nothing was drawn offscreen, the screen is cleared to opaque black instead, as in the
    // one-pass draw.
    if (drewOffscreen) {
        canvas.drawTextureBuffer();
    } else {
        gl::clearColor(0, 0, 0, 1);
        gl::clear(GL_COLOR_BUFFER_BIT);
    }
    drawViews(full);
    engine.flush();
    canvas.present();
}

}  // namespace vosk

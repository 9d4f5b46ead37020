#pragma once

#include <memory>
#include <vector>

#include "engine/app/view.h"

namespace vosk {

class App;
class EventQueue;

// The screens of the application, top one in front. It hands queued input to the views,
// remembers which view took each touch, and draws the views from the bottom up.
class ViewStack {
  public:
    static constexpr size_t kInitialTouchSlots = 10;

    // app: the owner whose canvas, render engine and display type drawing uses.
    ViewStack(EventQueue* queue, App* app);
    // Destroys the views still on the stack.
    ~ViewStack();

    ViewStack(const ViewStack&) = delete;
    ViewStack& operator=(const ViewStack&) = delete;

    void push(std::unique_ptr<View> view);
    // The former top view, or an empty pointer when the stack is empty.
    std::unique_ptr<View> pop();
    View* top();
    bool empty() const { return views_.empty(); }
    size_t size() const { return views_.size(); }

    // Hands every queued event to its view.
    void processEvents();
    // Cancels every held touch in increasing id order and drops all queued events.
    void cancelTouches();
    void draw();
    // Clears every touch the view holds.
    void forgetView(View* view);

    // A view the platform keeps over every screen (its own panels and pages): drawn last and
    // offered each new touch first. Not owned; null for none. Set on the thread that runs frames.
    void setOverlay(View* overlay) { overlay_ = overlay; }
    View* overlay() const { return overlay_; }

    // Top first.
    View::List& views() { return views_; }
    // True when view is drawn first, straight over the screen cleared to opaque black (the
    // one-pass draw of a normal display): nothing of another view lies under it.
    bool drawsFirstOnBlack(const View& view) const;
    const std::vector<View*>& touchMapping() const { return touchMapping_; }
    EventQueue* eventQueue() const { return eventQueue_; }

  private:
    void deliverTouch(int type, int id, float x, float y);
    void deliverAcceleration(float x, float y, float z, float interval);
    void drawViews(const Rect<float>& full);
    // Normal displays draw straight to the screen; high-resolution and tablet ones offscreen
    // first.
    bool drawsInOnePass() const;

    EventQueue* eventQueue_;
    App* app_;
    View* overlay_ = nullptr;
    std::vector<View*> touchMapping_;
    View::List views_;
};

}  // namespace vosk

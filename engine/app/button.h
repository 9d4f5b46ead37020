#pragma once

#include <memory>

#include "engine/app/button_controller.h"
#include "engine/app/tracked_touch.h"
#include "engine/app/view.h"

namespace vosk {

// A view that tracks one touch and tells its controller whether that touch is over it. What a
// click does, and when the button looks pressed, is the controller's business; the button only
// knows its up flag and how to show it.
class Button : public View {
  public:
    // Enabled and visible, up, tracking nothing; takes the controller and hands it the button.
    Button(View* parent, const Rect<float>& rect, std::unique_ptr<ButtonController> controller);
    // The controller goes first: it may still look at the button while it dies.
    ~Button() override;

    // Only points that contains accepts hit the button itself.
    View* hitTest(float x, float y) override;
    // A second touch is ignored until the tracked one ends or is cancelled.
    void touchBegan(int id, float x, float y) override;
    void touchMoved(int id, float x, float y) override;
    // Decides click or cancel from the last began or moved position, not the end position.
    void touchEnded(int id, float x, float y) override;
    void touchCancelled(int id, float x, float y) override;

    virtual void press();
    virtual void release();
    // Controllers call it after changing the look.
    virtual void refresh();
    // (x, y) in the button's own coordinates lies in its rectangle (origin edges included).
    virtual bool contains(float x, float y);

    bool isUp() const { return up_; }
    ButtonController* controller() const { return controller_.get(); }
    int trackedTouch() const { return touch_.id; }

  private:
    bool up_ = true;
    std::unique_ptr<ButtonController> controller_;
    // Where the touch was last reported.
    TrackedTouch touch_;
};

}  // namespace vosk

#pragma once

#include "engine/app/tracked_touch.h"
#include "engine/app/view.h"

namespace vosk {

// A view onto a content area that one finger drags. Children and nodes live in content
// coordinates: the content's origin sits at the scroll offset from the view's origin. Content
// larger than the view is kept covering it; smaller content is aligned by the alignment bits.
// Drawing is clipped to the view and snapped down to whole units.
class ScrollView : public View {
  public:
    // Flags: with kPassTouches a touch landing on a child goes to that child until the finger
    // starts to drag, and then scrolls the view; without it children take their touches
    // themselves and never scroll the view.
    static constexpr int kPassTouches = 1;
    // Alignment of content smaller than the view; one horizontal and one vertical value or-ed.
    static constexpr int kAlignLeft = 4;
    static constexpr int kAlignCentreX = 8;
    static constexpr int kAlignRight = 12;
    static constexpr int kAlignTop = 1;
    static constexpr int kAlignCentreY = 2;
    static constexpr int kAlignBottom = 3;

    // content: the scroll offset (origin) and the content's size; the offset is taken as given.
    ScrollView(const Rect<float>& rect, const Rect<float>& content, int flags, int alignment,
               View* parent);
    ~ScrollView() override;

    void update(float dt, bool focused) override;
    void draw(Rect<float> clip, Transform& t) override;
    // With kPassTouches every hit on the view or a child is taken by the view itself, which
    // remembers the child as the touch's target.
    View* hitTest(float x, float y) override;
    // One touch at a time; the first move starts the drag (the target's touch is cancelled).
    void touchBegan(int id, float x, float y) override;
    void touchMoved(int id, float x, float y) override;
    void touchEnded(int id, float x, float y) override;
    void touchCancelled(int id, float x, float y) override;
    void setRect(const Rect<float>& rect) override;
    Vec2<float> toParent(float x, float y) override;
    Vec2<float> toLocal(float x, float y) override;

    const Rect<float>& contentRect() const { return content_; }
    void setContentRect(const Rect<float>& content);
    // Keeps large content covering the view and aligns small content.
    void clampContent();

    bool dragging() const { return dragging_; }
    int trackedTouch() const { return touch_.id; }
    View* touchTarget() const { return target_; }
    bool clips() const { return clip_; }
    void setClips(bool clip) { clip_ = clip; }

  private:
    // Ends the tracked touch: the target hears of it unless the touch became a drag.
    void finishTouch(int id, float x, float y, bool cancelled);
    void clearTouch();

    Rect<float> content_;
    int flags_;
    bool dragging_ = false;
    // Where the touch began, in content coordinates.
    TrackedTouch touch_;
    View* target_;
    int alignment_;
    bool clip_ = true;
};

}  // namespace vosk

#pragma once

#include <boost/intrusive/list.hpp>
#include <memory>
#include <vector>

#include "engine/app/timed_call_list.h"
#include "engine/core/rect.h"
#include "engine/core/vec2.h"
#include "engine/render/transform.h"
#include "engine/scene/node.h"

namespace vosk {

// Base of every screen, overlay and widget: a rectangle in its parent's coordinates (screen
// coordinates for a view on the stack), child views, timed calls and three flags. Drawing
// coordinates have y up, so a rectangle's origin is its bottom left corner.
struct ViewLinkTag;
// A view's place in one list: its parent's children or the view stack.
using ViewLink = boost::intrusive::list_base_hook<boost::intrusive::tag<ViewLinkTag>>;

class View : public ViewLink {
  public:
    using List = boost::intrusive::list<View, boost::intrusive::base_hook<ViewLink>,
                                        boost::intrusive::constant_time_size<true>>;

    // With a parent the view joins the back of the parent's children; the parent does not own
    // it.
    View(const Rect<float>& rect, View* parent, bool enabled, bool visible);
    // Leaves the parent, forgets the touches it holds, clears the timed calls and unlinks the
    // children still attached (whoever made them destroys them).
    virtual ~View();

    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Advances timed calls (focused only), then the enabled, running children.
    virtual void update(float dt, bool focused);
    // Advances timed calls whatever focused is; done once every active child is done.
    virtual bool transition(float dt, bool focused);
    // Draws the children, later ones over earlier ones; t is moved to the view's origin.
    virtual void draw(Rect<float> clip, Transform& t);
    virtual bool drawOffscreen(Rect<float> clip, Transform& t);
    // The deepest enabled view under (x, y), given in the parent's coordinates, or null.
    virtual View* hitTest(float x, float y);
    virtual void touchBegan(int id, float x, float y);
    virtual void touchMoved(int id, float x, float y);
    virtual void touchEnded(int id, float x, float y);
    virtual void touchCancelled(int id, float x, float y);
    // True when the view has used the sample; the next view down is not offered it.
    virtual bool accelerate(float x, float y, float z, float interval);
    virtual void enable();
    virtual void disable();
    virtual void show();
    virtual void hide();
    virtual void soundVolumeChanged(float volume);
    virtual void pause();
    virtual void resume();
    virtual void onQuit();
    virtual void setRect(const Rect<float>& rect);
    virtual void setPosition(float x, float y);
    virtual Vec2<float> toParent(float x, float y);
    virtual Vec2<float> toLocal(float x, float y);

    void updateIfActive(float dt, bool focused);
    bool transitionIfActive(float dt, bool focused);
    void drawIfVisible(const Rect<float>& clip, const Transform& t);
    bool drawOffscreenIfVisible(const Rect<float>& clip, const Transform& t);

    // The origin in screen coordinates.
    Vec2<float> absolutePosition();
    // A point in the ancestor's local coordinates (screen coordinates for null) in this view's.
    Vec2<float> toLocalFrom(View* ancestor, float x, float y);
    Vec2<float> screenToLocal(float x, float y) { return toLocalFrom(nullptr, x, y); }

    // Runs call after delay seconds of focused frame time (any frame time while the view
    // transitions); flags as TimedCall's, the list always owns it.
    void callAfter(float delay, Function<void()> call, int flags = 0);

    const Rect<float>& rect() const { return rect_; }
    View* parent() const { return parent_; }
    const List& children() const { return children_; }
    TimedCallList& timedCalls() { return timedCalls_; }
    bool enabled() const { return enabled_; }
    bool visible() const { return visible_; }
    bool paused() const { return paused_; }
    bool linked() const { return ViewLink::is_linked(); }

    // Takes the node over; nodes are drawn in the order they were added, beneath the children.
    void addNode(std::unique_ptr<Node> node);
    // Unlinks the node from the list and hands it back; empty when it is not in the list.
    std::unique_ptr<Node> removeNode(Node* node);
    const std::vector<std::unique_ptr<Node>>& nodes() const { return nodes_; }

  private:
    friend class ViewStack;

    bool active() const { return enabled_ && !paused_; }
    void updateAnimatedNodes(float dt);

    Rect<float> rect_;
    View* parent_ = nullptr;
    List children_;
    TimedCallList timedCalls_;
    std::vector<std::unique_ptr<Node>> nodes_;
    bool enabled_;
    bool visible_;
    bool paused_ = false;
};

}  // namespace vosk

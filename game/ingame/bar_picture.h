#pragma once

namespace vosk {

class CroppedSpriteDrawable;
class Node;

// A bar shown by cropping its picture from the left: the node slides left by the hidden part
// so that the bar's right end stays put. Taken over from a child of a HUD group; a missing
// child or sprite leaves it empty, and an empty bar ignores every call.
class BarPicture {
  public:
    // Takes over the child with that key (one WARNING naming the widget and key when it is
    // missing or has no sprite), remembering its position and the picture's size.
    void take(Node& group, int key, const char* widget);

    // The bar at value v, at least 10 units of it while v is above 0.
    void show(float v) { showLike(*this, v); }
    // The same, in the place and at the width of another bar.
    void showLike(const BarPicture& reference, float v);
    // Exactly the share 1 - k hidden, without a minimum.
    void crop(float k);
    // Crop by k against another bar's width (the caps follow their bar's width).
    void cropAgainst(float k, float width) { place(k, baseX_, width); }
    // Hidden, in the place of another bar.
    void hideLike(const BarPicture& reference) { place(1, reference.baseX_, reference.width_); }
    void hide() { crop(1); }

    bool taken() const { return sprite_ != nullptr; }
    Node* node() const { return node_; }
    CroppedSpriteDrawable* sprite() const { return sprite_; }
    float baseX() const { return baseX_; }
    float width() const { return width_; }

  private:
    // Node x = baseX - k × width, crop left k.
    void place(float k, float baseX, float width);

    Node* node_ = nullptr;
    CroppedSpriteDrawable* sprite_ = nullptr;
    float baseX_ = 0;
    float baseY_ = 0;
    float width_ = 0;
    float height_ = 0;
};

}  // namespace vosk

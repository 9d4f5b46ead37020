/*
 * Shows HUD bars by cropping a sprite from the left and sliding its node left by the hidden width,
 * so the right end stays fixed; until take finds a sprite, every other call does nothing.
 */
#include "game/ingame/bar_picture.h"

#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/ingame/placeholder.h"

namespace vosk {

namespace {

// A positive value never shows less of a bar than this.
constexpr float kMinimumShown = 10;

}  // namespace

void BarPicture::take(Node& group, int key, const char* widget) {
    Node* node = findPart(group, key, widget);
    if (!node)
        return;
    sprite_ = cropSprite(*node, widget);
    if (!sprite_)
        return;
    node_ = node;
    baseX_ = node->x;
    baseY_ = node->y;
    width_ = sprite_->image().width;
    height_ = sprite_->image().height;
}

void BarPicture::showLike(const BarPicture& reference, float v) {
    if (!sprite_)
        return;
    const float width = reference.width_;
    // A small positive value still shows 10 units: with width 100 and v 0.05, the node sits at
    // baseX - 90 and crop left is 0.9.
    if (v * width < kMinimumShown && v > 0 && width > 0) {
        node_->x = reference.baseX_ - width + kMinimumShown;
        sprite_->cropLeft = 1 - kMinimumShown / width;
        sprite_->cropTop = 0;
    } else {
        place(1 - v, reference.baseX_, width);
    }
}

void BarPicture::crop(float k) {
    place(k, baseX_, width_);
}

void BarPicture::place(float k, float baseX, float width) {
    if (!sprite_)
        return;
    node_->x = baseX - k * width;
    sprite_->cropLeft = k;
    sprite_->cropTop = 0;
}

}  // namespace vosk

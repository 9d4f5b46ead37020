/*
 * Keeps a button's look in a scene node by moving two picture children between the node and the
 * button. touchArea measures the rectangle handed to Button before the constructor body runs. The
 * constructor then holds the pressed picture and drops any area child. Press and release swap the
 * pictures only when the up state changes.
 */
#include "engine/app/image_button.h"

#include "engine/core/log_message.h"
#include "engine/scene/sprite_drawable.h"

namespace vosk {

namespace {

constexpr int kNormalKey = 0;
constexpr int kPressedKey = 1;
constexpr int kAreaKey = 2;

}  // namespace

// Takes null because the initializer calls it before node_ is checked; with neither child 2 nor
// child 0 the rectangle has zero size.
Rect<float> ImageButton::touchArea(Node* node) {
    if (!node)
        return Rect<float>(0, 0, 0, 0);
    Vec2<float> size(0, 0);
    Node* centre = nullptr;
    if (Node* area = node->findChild(kAreaKey)) {
        size = Vec2<float>(area->scaleX, area->scaleY);
        centre = area;
    } else if (Node* normal = node->findChild(kNormalKey)) {
        centre = normal;
        if (normal->drawable && normal->drawable->isKindOf(SpriteDrawable::classTypeId)) {
            const Image& image = static_cast<const SpriteDrawable&>(*normal->drawable).image();
            size = Vec2<float>(image.width, image.height);
        } else {
            LogMessage(LOG_ERROR) << "Button picture 0 is not a sprite; the button has no area";
        }
    } else {
        centre = node;
    }
    // The centre's own position and every ancestor's are summed: (2, 3) under (10, 20) under (100,
    // 50) gives (112, 73), so a 40 x 20 picture yields (92, 63, 40, 20).
    Vec2<float> sum(0, 0);
    for (Node* n = centre; n; n = n->parent()) {
        sum.x += n->x;
        sum.y += n->y;
    }
    return Rect<float>(sum.x - size.x * 0.5f, sum.y - size.y * 0.5f, size.x, size.y);
}

ImageButton::ImageButton(View* parent, Node* node, std::unique_ptr<ButtonController> controller)
    : Button(parent, touchArea(node), std::move(controller)), node_(node) {
    if (!node_) {
        LogMessage(LOG_ERROR) << "Button made without a node; it has no area";
        return;
    }
    if (node_->findChild(kNormalKey) && node_->findChild(kPressedKey)) {
        held_ = node_->removeChild(kPressedKey);
    } else {
        LogMessage(LOG_ERROR)
            << "Button node lacks its normal or pressed picture; its look will not change";
    }
    // Runs even when a picture is missing, after touchArea has already measured the area child.
    node_->removeChild(kAreaKey);
}

ImageButton::~ImageButton() {
    held_.reset();
}

void ImageButton::show() {
    View::show();
    showPictures(true);
}

void ImageButton::hide() {
    View::hide();
    showPictures(false);
}

void ImageButton::showPictures(bool shown) {
    if (node_)
        node_->setVisible(shown);
    if (held_)
        held_->setVisible(shown);
}

void ImageButton::press() {
    const bool wasUp = isUp();
    Button::press();
    // Pressing a pressed button must not move the pictures again.
    if (wasUp)
        swapPicture(kNormalKey);
}

void ImageButton::release() {
    const bool wasUp = isUp();
    Button::release();
    if (!wasUp)
        swapPicture(kPressedKey);
}

void ImageButton::swapPicture(int shown) {
    if (!held_)
        return;
    // Inserting before the shown child keeps sibling order: 5 0 6 holding 1 becomes 5 1 0 6, then
    // 5 1 6 holding 0.
    node_->addChildBefore(std::move(held_), shown);
    held_ = node_->removeChild(shown);
}

}  // namespace vosk

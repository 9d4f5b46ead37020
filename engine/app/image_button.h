#pragma once

#include <memory>

#include "engine/app/button.h"
#include "engine/scene/node.h"

namespace vosk {

// A button over a node of a screen's layout. The node shows its normal picture (child keyed 0)
// while the button is up and its pressed picture (child keyed 1) while it is pressed; the
// picture not shown is held by the button. A child keyed 2, when present, only marks the touch
// area and is removed.
class ImageButton : public Button {
  public:
    // The rectangle is taken from the node once, here: later moves of the node do not move the
    // button. The node stays in its tree and must outlive the button. A node lacking either
    // picture (or no node at all) is logged and makes a button that works but never changes
    // its look.
    ImageButton(View* parent, Node* node, std::unique_ptr<ButtonController> controller);
    ~ImageButton() override;

    void show() override;
    void hide() override;
    void press() override;
    void release() override;

    Node* node() const { return node_; }
    // The picture not shown at the moment; null when the node lacks one of the pictures.
    Node* heldPicture() const { return held_.get(); }

    // The touch area in the coordinates of the node tree's root: centred on child 2 and sized
    // by its scale, or centred on child 0 and as large as its picture. Positions are summed up
    // to the root; rotations and scales of the ancestors are not applied.
    static Rect<float> touchArea(Node* node);

  private:
    void showPictures(bool shown);
    // Puts the held picture where the shown picture keyed `shown` is and holds that one.
    void swapPicture(int shown);

    Node* node_;
    std::unique_ptr<Node> held_;
};

}  // namespace vosk

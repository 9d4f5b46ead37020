/*
 * Replaces a placeholder child with a one-line, three-colour label at the placeholder's spot,
 * aligned by anchor to its left edge, right edge or centre.
 */
#include "game/frontend/kept_caption.h"

#include "engine/scene/label.h"
#include "engine/scene/node.h"
#include "engine/scene/ustring.h"

namespace vosk {

namespace {
constexpr unsigned kLeftEnd = 4;
constexpr unsigned kRightEnd = 12;
}  // namespace

float addKeptCaption(std::unique_ptr<Label>& label, Node& parent, int key, const std::string& text,
                     unsigned anchor, const CaptionStyle& style, int displayType) {
    const std::unique_ptr<Node> spot = parent.removeChild(key);
    if (!spot || !label)
        return 0;
    label->bottomColor = style.colour;
    label->color = style.top;
    label->secondPageColor = style.outline;
    label->setText(UString(text), anchor, FrontEndView::kLinesCentred, false);
    auto node = std::make_unique<Node>(std::move(label));
    node->x = spot->x;
    // scaleX serves as the placeholder's width: at x 100 with width 60, anchor 4 puts the node at
    // 70 and anchor 12 at 130.
    if (anchor == kLeftEnd)
        node->x = spot->x - spot->scaleX * 0.5f;
    else if (anchor == kRightEnd)
        node->x = spot->x + spot->scaleX * 0.5f;
    node->y = labelY(spot->y, displayType);
    parent.addChild(std::move(node));
    return spot->scaleX;
}

}  // namespace vosk

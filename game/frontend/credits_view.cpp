#include "game/frontend/credits_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log_message.h"
#include "engine/scene/label.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "engine/scene/ustring.h"
#include "game/app/game_app.h"
#include "game/config/pack_numbers.h"

namespace vosk {

namespace {

// Room above and below the text: a wider margin on the larger displays.
constexpr float kMargin = 25;
constexpr float kLargeDisplayMargin = 50;
constexpr int kLabelFilter = 1;

}  // namespace

CreditsScroller::CreditsScroller(View* parent, const Rect<float>& rect, int textRes,
                                 int displayType)
    : ScrollView(rect, Rect<float>(0, 0, rect.size.x, rect.size.y), kPassTouches,
                 kAlignCentreX | kAlignCentreY, parent) {
    const std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    if (!font)
        return;
    lineHeight_ = font->lineHeight();
    auto label = std::make_unique<Label>(font, RenderOptions(kLabelFilter));
    label->bottomColor = kRedCaption.colour;
    label->color = kRedCaption.top;
    label->secondPageColor = kRedCaption.outline;
    label->setWrappedText(
        res::getText(res::Id(pack::kMessageFolder, static_cast<uint16_t>(textRes))), rect.size.x,
        FrontEndView::kCentred, FrontEndView::kLinesCentred, false);
    // The lines' block, a whole number of lines high; its glyphs' box is a little lower.
    const float blockHeight = label->height();
    auto node = std::make_unique<Node>(std::move(label));
    const Rect<float> box = node->drawable->outline(Transform()).boundingRect();
    textHeight_ = box.size.y;
    const float margin = displayType == kNormalDisplay ? kMargin : kLargeDisplayMargin;
    const float height = textHeight_ + margin;
    // The text is centred across the scroller, so a short one shows centred both ways.
    node->x = rect.size.x / 2;
    node->y = height / 2;
    textNode_ = node.get();
    addNode(std::move(node));
    // A page of whole lines: a text taller than the area keeps the area's top and shows as
    // many whole lines as fit, the block's first line at the top, so the page's edges fall
    // between lines; the margins show only when dragged.
    Rect<float> page = rect;
    const float rows = lineHeight_ > 0 ? std::floor(rect.size.y / lineHeight_) : 0;
    startY_ = rect.size.y - height;
    if (height > rect.size.y && rows >= 1) {
        page.size.y = rows * lineHeight_;
        page.origin.y = rect.origin.y + rect.size.y - page.size.y;
        setRect(page);
        startY_ = page.size.y - (textNode_->y + blockHeight / 2);
        lastTopLine_ = std::max(0.0f, std::round(blockHeight / lineHeight_) - rows);
    }
    setContentRect(Rect<float>(0, startY_, page.size.x, height));
}

void CreditsScroller::touchBegan(int id, float x, float y) {
    ScrollView::touchBegan(id, x, y);
    dragFromY_ = contentRect().origin.y;
}

void CreditsScroller::touchEnded(int id, float x, float y) {
    // A quick drag may end with no move reported at its end point (or none at all): the text
    // still follows the finger there.
    if (trackedTouch() == id)
        touchMoved(id, x, y);
    const bool dragged = dragging() && trackedTouch() == id;
    ScrollView::touchEnded(id, x, y);
    if (dragged)
        settleOnLine();
}

void CreditsScroller::touchCancelled(int id, float x, float y) {
    const bool dragged = dragging() && trackedTouch() == id;
    ScrollView::touchCancelled(id, x, y);
    if (dragged)
        settleOnLine();
}

void CreditsScroller::settleOnLine() {
    if (!(lineHeight_ > 0))
        return;
    Rect<float> content = contentRect();
    const float at = (content.origin.y - startY_) / lineHeight_;
    // A finger's tremble is no drag: a few units either way settle on the nearest line.
    constexpr float kTremble = 3;
    const float moved = content.origin.y - dragFromY_;
    const float line = moved > kTremble    ? std::ceil(at - 0.001f)
                       : moved < -kTremble ? std::floor(at + 0.001f)
                                           : std::round(at);
    const float lines = std::clamp(line, 0.0f, lastTopLine_);
    content.origin.y = startY_ + lines * lineHeight_;
    setContentRect(content);
}

CreditsView::CreditsView(GameApp& game, const Rect<float>& rect)
    : FrontEndView(game, rect, kLayout, Kind::Dialog) {
    game_.profile().achievements.watchCredits = 1;
    // The credits share the dialogs' layout, whose face is smaller than the screen: the
    // options below would peep out around it.
    hideScreenBelow();
    centreAcross(kDone);
    centreAcross(kDoneCaption);
    doneButton_ = addPushButton(kDone, &CreditsView::onDone);
    placeTextResource(kTitle, res::getFont(kTitleFont), kTitleText);
    if (Node* area = placeholder(kArea)) {
        // The area's box in the view, before it leaves the layout.
        const Rect<float> box = area->drawable
                                    ? area->drawable->outline(fullTransform(*area)).boundingRect()
                                    : Rect<float>();
        root_->removeChild(kArea);
        if (box.size.x > 0 && box.size.y > 0)
            scroller_ = std::make_unique<CreditsScroller>(this, box, kCreditsText, displayType());
        else
            LogMessage(LOG_WARNING) << "CreditsView: the credits area has no size";
    }
    placeCaption(kDoneCaption, res::getFont(kCaptionFont), "DONE");
    dropNode(kDropped);
}

CreditsView::~CreditsView() = default;

void CreditsView::onDone(ViewStack& views) {
    playClick(game_);
    if (!views.empty())
        popThrough(views, this);
}

}  // namespace vosk

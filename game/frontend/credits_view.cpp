#include "game/frontend/credits_view.h"

#include "engine/core/log_message.h"
#include "engine/scene/label.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "engine/scene/ustring.h"
#include "game/app/game_app.h"

namespace vosk {

namespace {

// Room above and below the text: a wider margin on the larger displays.
constexpr float kMargin = 25;
constexpr float kLargeDisplayMargin = 50;
constexpr int kLabelFilter = 1;

}  // namespace

CreditsScroller::CreditsScroller(View* parent, const Rect<float>& rect, int textRes)
    : ScrollView(rect, Rect<float>(0, 0, rect.size.x, rect.size.y), kPassTouches,
                 kAlignCentreX | kAlignCentreY, parent) {
    const std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    if (!font)
        return;
    auto label = std::make_unique<Label>(font, RenderOptions(kLabelFilter));
    label->bottomColor = kRedCaption.colour;
    label->color = kRedCaption.top;
    label->secondPageColor = kRedCaption.outline;
    label->setWrappedText(res::getText(res::Id(110, static_cast<uint16_t>(textRes))), rect.size.x,
                          FrontEndView::kCentred, FrontEndView::kLinesCentred, false);
    auto node = std::make_unique<Node>(std::move(label));
    const Rect<float> box = node->drawable->outline(Transform()).boundingRect();
    textHeight_ = box.size.y;
    const App* app = App::instance();
    const bool normal = !app || app->displayType_ == kNormalDisplay;
    const float height = textHeight_ + (normal ? kMargin : kLargeDisplayMargin);
    // The text is centred across the scroller, so a short one shows centred both ways.
    node->x = rect.size.x / 2;
    node->y = height / 2;
    textNode_ = node.get();
    addNode(std::move(node));
    // The content's top starts at the scroller's top: the credits are read from their start.
    setContentRect(Rect<float>(0, rect.size.y - height, rect.size.x, height));
}

CreditsView::CreditsView(const Rect<float>& rect) : FrontEndView(rect, kLayout, Kind::Dialog) {
    GameApp::instance()->profile().achievementWatchCredits_ = 1;
    doneButton_ = addPushButton(kDone, &CreditsView::onDone);
    placeTextResource(kTitle, res::getFont(kTitleFont), kTitleText);
    if (Node* area = placeholder(kArea)) {
        // The area's box in the view, before it leaves the layout.
        const Rect<float> box = area->drawable
                                    ? area->drawable->outline(fullTransform(*area)).boundingRect()
                                    : Rect<float>();
        root_->removeChild(kArea);
        if (box.size.x > 0 && box.size.y > 0)
            scroller_ = std::make_unique<CreditsScroller>(this, box, kCreditsText);
        else
            LogMessage(LOG_WARNING) << "CreditsView: the credits area has no size";
    }
    placeCaption(kDoneCaption, res::getFont(kCaptionFont), "DONE");
    dropNode(kDropped);
}

CreditsView::~CreditsView() = default;

void CreditsView::onDone(ViewStack& views) {
    playClick();
    if (!views.empty())
        popThrough(views, this);
}

}  // namespace vosk

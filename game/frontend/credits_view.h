#pragma once

#include <memory>

#include "engine/app/image_button.h"
#include "engine/app/scroll_view.h"
#include "game/config/pack_numbers.h"
#include "game/frontend/front_end_view.h"

namespace vosk {

class Node;

// The credits text in a view the player drags; content shorter than the view sits centred
// and stays there. Nothing scrolls on its own. When the finger lifts, the text settles on a
// whole line, so a line is never left cut by the scroller's edge.
class CreditsScroller : public ScrollView {
  public:
    CreditsScroller(View* parent, const Rect<float>& rect, int textRes, int displayType);

    void touchBegan(int id, float x, float y) override;
    void touchEnded(int id, float x, float y) override;
    void touchCancelled(int id, float x, float y) override;

    Node* textNode() const { return textNode_; }
    // The text's laid-out height, and the content's (the text with a margin).
    float textHeight() const { return textHeight_; }
    // The height of one line of the credits' font; 0 without the font.
    float lineHeight() const { return lineHeight_; }

  private:
    // Moves the content so that a whole line stands at the page's top: the next one in the
    // drag's direction, so that a short quick drag moves the text too.
    void settleOnLine();

    Node* textNode_ = nullptr;
    float textHeight_ = 0;
    float lineHeight_ = 0;
    // The content's offset with its first line at the page's top, and how many lines the text
    // can move up from there (0 when it fits the page).
    float startY_ = 0;
    float lastTopLine_ = 0;
    // The content's offset when the drag began.
    float dragFromY_ = 0;
};

// The credits: a title, the credits text in a scroller over the dialog layout's text area, and
// DONE, which closes only this screen. Opening it counts for the credits achievement.
class CreditsView : public FrontEndView {
  public:
    static constexpr res::Id kLayout{pack::kLayoutFolder, pack::kDialogLayout};
    static constexpr res::Id kTitleText{pack::kMessageFolder, pack::kCreditsTitle};
    static constexpr int kCreditsText = 62;
    static constexpr int kTitle = 1, kArea = 2, kDropped = 3, kDone = 5, kDoneCaption = 6;

    CreditsView(GameApp& game, const Rect<float>& rect);
    ~CreditsView() override;

    virtual void onShown() {}
    virtual void onDone(ViewStack& views);

    CreditsScroller* scroller() const { return scroller_.get(); }

  private:
    std::unique_ptr<ImageButton> doneButton_;
    std::unique_ptr<CreditsScroller> scroller_;
};

}  // namespace vosk

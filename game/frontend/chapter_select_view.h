#pragma once

#include <memory>
#include <string>

#include "engine/core/vec2.h"
#include "game/config/pack_numbers.h"
#include "game/frontend/dialog_view.h"
#include "game/frontend/front_end_view.h"

namespace vosk {

class GameApp;
class Label;

// The story's chapter choice: six cards in a row, one per place, sliding so that the selected
// one rests mid-screen, with the numbers 1 to 6 as tap targets under them. A swipe moves one
// chapter, a tap on a number jumps there. PLAY (shown for an unlocked chapter once its card
// rests) asks before starting the chapter's first level; DOJO opens the upgrade screen over
// this one, BACK returns to the quest menu.
class ChapterSelectView : public FrontEndView {
  public:
    static constexpr res::Id kLayout{pack::kLayoutFolder, pack::kChapterSelectLayout};
    static constexpr int kChapters = 6;
    // A swipe counts while the touch is this young (seconds) and once it is longer than this.
    static constexpr float kSwipeWindow = 2.5f;
    static constexpr float kSwipeLength = 50;
    // A tap takes the number whose centre is closer than this.
    static constexpr float kTapRadius = 50;

    // Each chapter's place in the story table and its two cards (compositions of folder 2).
    struct Chapter {
        int group;
        uint16_t unlockedCard;
        uint16_t lockedCard;
    };
    static const Chapter kChapterTable[kChapters];

    ChapterSelectView(GameApp& game, const Rect<float>& rect);
    ~ChapterSelectView() override;

    void update(float dt, bool focused) override;
    void touchBegan(int id, float x, float y) override;
    void touchMoved(int id, float x, float y) override;
    void touchEnded(int id, float x, float y) override;
    void touchCancelled(int id, float x, float y) override;

    void onDojo(ViewStack& views);
    void onBack(ViewStack& views);
    void onPlay(ViewStack& views);

    // The swipe steps: one chapter on or back, with a click; nothing past either end.
    void selectNext();
    void selectPrevious();

    // The first story level of the place `group` in the arena table of `slot`: the first
    // entry of that group, 0 when the table is empty, the slot is none or no entry has it.
    static int firstLevelOfGroup(const GameApp& app, int slot, int group);

    int selected() const { return selected_; }
    bool unlocked(int chapter) const { return unlocked_[chapter]; }
    Node* card(int chapter) const { return cards_[chapter]; }
    Node* numberNode(int chapter) const { return numberNodes_[chapter]; }
    Vec2<float> numberCentre(int chapter) const { return numberCentres_[chapter]; }
    Vec2<float> cardPosition(int chapter) const { return cardPositions_[chapter]; }
    Vec2<float> cardTarget(int chapter) const { return cardTargets_[chapter]; }
    Vec2<float> slideStep() const { return slideStep_; }
    float slideSpeed() const { return slideSpeed_; }
    float swipeTimeLeft() const { return swipeTimeLeft_; }
    ImageButton* playButton() const { return playButton_.get(); }
    Label* playLabel() const { return playLabel_; }

  private:
    void makeCards();
    void makeNumbers();
    // PLAY's caption: a label kept so that PLAY can hide it.
    void addKeptCaption(int key, const std::shared_ptr<Font>& font, const std::string& text);
    // Moves card i toward its target by one frame.
    void slide(int i, float dt);
    // Shows PLAY and its caption for an unlocked chapter, hides both for a locked one.
    void refreshPlay();
    // Swipe when the tracked touch has moved far enough while it may.
    bool swiped(float x);
    void tap();
    void stopTracking();

    Node* cards_[kChapters] = {};
    Node* numberNodes_[kChapters] = {};
    bool hasNumber_[kChapters] = {};
    Vec2<float> numberCentres_[kChapters];
    bool unlocked_[kChapters] = {};
    int selected_ = 0;
    Vec2<float> slideOrigin_;
    Vec2<float> slideStep_;
    Vec2<float> cardTargets_[kChapters];
    Vec2<float> cardPositions_[kChapters];
    float slideSpeed_ = 0;
    std::unique_ptr<ImageButton> dojoButton_;
    std::unique_ptr<ImageButton> backButton_;
    std::unique_ptr<ImageButton> playButton_;
    float swipeTimeLeft_ = 0;
    int touchId_ = -1;
    Vec2<float> touchPos_;
    Vec2<float> touchStart_;
    // Owned by its node in the root.
    Label* playLabel_ = nullptr;
};

// Asks before a chapter starts; YES starts its first level in the story at the run's
// difficulty with a fresh checkpoint and full powers, NO returns to the chapter select.
class ChapterConfirmDialog : public DialogView {
  public:
    ChapterConfirmDialog(GameApp& game, const Rect<float>& rect, int levelNumber);

    void onLeftButton(ViewStack& views) override;

    int levelNumber() const { return levelNumber_; }

  private:
    int levelNumber_;
};

}  // namespace vosk

/*
 * Runs the chapter select: six chapter cards in a row that slide toward the selected one, tappable
 * chapter numbers, and DOJO, BACK and PLAY. A chapter is unlocked when the first level of its
 * group in the mode slot's arena table is no higher than the save's activeLevelMax, and that
 * choice picks its card. Touches either swipe to a neighbouring chapter or tap a number; update
 * then retargets every card and slides it at slideSpeed_. PLAY, for an unlocked chapter, opens
 * ChapterConfirmDialog, whose left button sets up the quest and posts the level start.
 */
#include "game/frontend/chapter_select_view.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/composition.h"
#include "engine/scene/label.h"
#include "engine/scene/manager.h"
#include "engine/scene/node_content.h"
#include "engine/scene/ustring.h"
#include "game/app/game_app.h"
#include "game/config/pack_numbers.h"
#include "game/frontend/kept_caption.h"

namespace vosk {

namespace {

// Keys of the chapter select's layout.
constexpr int kTitle = 1;
constexpr int kFirstNumber = 2;
constexpr int kSpacing = 8;
constexpr int kDojo = 9, kDojoCaption = 10;
constexpr int kBack = 11, kBackCaption = 12;
constexpr int kPlay = 13, kPlayCaption = 14;

// The cards are folder 2's.
constexpr uint16_t kCardFolder = pack::kInterfaceFolder;
// The spacing placeholder's x scale is this much less than the cards' spacing.
constexpr float kSpacingScale = 1.2f;
// The numbers stand this far apart from this left end (points of the normal screen).
constexpr float kNumberGap = 60;
constexpr float kFirstNumberX = -150;
// Cards slide this many view widths a second (twice as many off the normal display).
constexpr float kWidthsPerSecond = 3;
constexpr float kFullCharge = 1000;
constexpr int kLabelFilter = 1;

float distance(const Vec2<float>& a, const Vec2<float>& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

const ChapterSelectView::Chapter ChapterSelectView::kChapterTable[kChapters] = {
    {1, 38, 39},  // bamboo forest
    {2, 40, 41},  // village
    {3, 42, 43},  // port
    {4, 44, 45},  // ship
    {7, 46, 47},  // stairway
    {8, 48, 49},  // sakura
};

// Returns the index of the first entry whose group matches, or 0 for a slot out of range or a
// group not found; a group first met at index 10 gives 10. The count is clamped to kEntries so a
// larger entryCount cannot read past the array.
int ChapterSelectView::firstLevelOfGroup(const GameApp& app, int slot, int group) {
    if (slot < 0 || slot >= GameTables::kModeSlots)
        return 0;
    const ArenaTable& table = app.tables().arenaTables[slot];
    const int count = std::min(table.entryCount, ArenaTable::kEntries);
    for (int i = 0; i < count; ++i) {
        if (table.entries[i].group == group)
            return i;
    }
    return 0;
}

ChapterSelectView::ChapterSelectView(GameApp& game, const Rect<float>& rect)
    : FrontEndView(game, rect, kLayout, Kind::Dialog) {
    GameApp& app = game_;
    Profile& profile = app.profile();
    profile.play.gameMode = GameMode::None;
    // With no game chosen this is the story's table. The run's highest level comes from the
    // save file: it is only compared.
    const int slot = app.modeSlot();
    for (int i = 0; i < kChapters; ++i) {
        // A chapter whose first level is 0, a missing group included, is unlocked whenever
        // activeLevelMax is 0 or more.
        unlocked_[i] =
            firstLevelOfGroup(app, slot, kChapterTable[i].group) <= profile.story.activeLevelMax;
    }
    // Points per second: a 480-wide view gives 3 * 480 = 1440 on the normal display and 2880 on
    // any other.
    slideSpeed_ = kWidthsPerSecond * rect.size.x * (displayType() != kNormalDisplay ? 2 : 1);
    makeCards();

    dojoButton_ = addPushButton(kDojo, &ChapterSelectView::onDojo);
    backButton_ = addPushButton(kBack, &ChapterSelectView::onBack);
    playButton_ = addPushButton(kPlay, &ChapterSelectView::onPlay);
    const std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    placeCaption(kTitle, res::getFont(kTitleFont), "CHAPTER SELECT");
    placeCaption(kDojoCaption, font, "DOJO");
    placeCaption(kBackCaption, font, "BACK");
    addKeptCaption(kPlayCaption, font, "PLAY");
    makeNumbers();
    playMenuTheme(game_);
}

ChapterSelectView::~ChapterSelectView() {
    playButton_.reset();
    backButton_.reset();
    dojoButton_.reset();
}

void ChapterSelectView::makeCards() {
    // The cards stand one spacing apart; without the spacing placeholder one view width, so
    // only the selected card shows.
    slideStep_ = Vec2<float>(rect().size.x, 0);
    if (placeholder(kSpacing)) {
        const std::unique_ptr<Node> spacing = root_->removeChild(kSpacing);
        // The placeholder only carries a measure: its x scale times 1.2 becomes the step, and the
        // node leaves the tree.
        slideStep_ = Vec2<float>(spacing->scaleX * kSpacingScale, 0);
    }
    slideOrigin_ = Vec2<float>(rect().size.x / 2, rect().size.y / 2);
    selected_ = 0;
    for (int i = 0; i < kChapters; ++i) {
        // Card i starts at the view centre plus (i - selected_) steps, already on its target, so
        // nothing slides at first; card 2 with selected_ 0 sits two steps right.
        cardTargets_[i] = slideOrigin_ + slideStep_ * static_cast<float>(i - selected_);
        cardPositions_[i] = cardTargets_[i];
        const Chapter& c = kChapterTable[i];
        const res::Id id(kCardFolder, unlocked_[i] ? c.unlockedCard : c.lockedCard);
        // A card the pack lacks leaves its slot empty; the loader has said why.
        const std::shared_ptr<Composition> composition = getComposition(id);
        if (!composition)
            continue;
        Placement placement;
        placement.x = cardPositions_[i].x;
        placement.y = cardPositions_[i].y;
        std::unique_ptr<Node> card = createNode(*composition, placement);
        // cards_ keeps a raw pointer into the tree; a chapter with no composition keeps null,
        // which update checks.
        cards_[i] = card.get();
        addNode(std::move(card));
    }
}

void ChapterSelectView::makeNumbers() {
    const std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    const float wide = displayType() != kNormalDisplay ? 2.0f : 1.0f;
    for (int i = 0; i < kChapters; ++i) {
        if (!placeholder(kFirstNumber + i))
            continue;
        // The spot is removed whether or not the font loaded; only its y and y scale are used.
        const std::unique_ptr<Node> spot = root_->removeChild(kFirstNumber + i);
        if (!font)
            continue;
        // Numbers sit 60 apart from -150, so chapter 1 is at -150 and chapter 6 at 150, both
        // doubled on any display that is not normal.
        const float x = (kNumberGap * i + kFirstNumberX) * wide;
        const float y = spot->y + spot->scaleY / 2;
        auto label = std::make_unique<Label>(font, RenderOptions(kLabelFilter));
        label->bottomColor = kRedCaption.colour;
        label->color = kRedCaption.top;
        label->secondPageColor = kRedCaption.outline;
        label->setText(UString(std::to_string(i + 1)), kCentred, kLinesCentred, false);
        auto node = std::make_unique<Node>(std::move(label));
        node->x = x;
        node->y = y;
        numberNodes_[i] = node.get();
        root_->addChild(std::move(node));
        // Shifting by half the view size puts the centre in the coordinates touches arrive in, so
        // tap compares it with touchPos_ directly.
        numberCentres_[i] = Vec2<float>(x + rect().size.x / 2, y + rect().size.y / 2);
        hasNumber_[i] = true;
    }
}

void ChapterSelectView::addKeptCaption(int key, const std::shared_ptr<Font>& font,
                                       const std::string& text) {
    if (!placeholder(key))
        return;
    if (!font) {
        root_->removeChild(key);
        return;
    }
    auto label = std::make_unique<Label>(font, RenderOptions(kLabelFilter));
    Label* kept = label.get();
    vosk::addKeptCaption(label, *root_, key, text, kCentred, kRedCaption, displayType());
    // A null label means the helper took ownership, so the raw pointer stays valid; a label still
    // held here is destroyed on return and playLabel_ stays null.
    if (!label)
        playLabel_ = kept;
}

void ChapterSelectView::update(float dt, bool focused) {
    // The swipe window runs down even while unfocused; cards and numbers change only when focused.
    swipeTimeLeft_ -= dt;
    View::update(dt, focused);
    if (!focused)
        return;
    for (int i = 0; i < kChapters; ++i) {
        if (numberNodes_[i]) {
            const float scale = i == selected_ ? 1.0f : 0.5f;
            numberNodes_[i]->scaleX = scale;
            numberNodes_[i]->scaleY = scale;
        }
        // Targets are rebuilt from selected_ every frame, so a selection change moves every card's
        // target at once.
        cardTargets_[i] = slideOrigin_ + slideStep_ * static_cast<float>(i - selected_);
        slide(i, dt);
        if (cards_[i]) {
            cards_[i]->x = cardPositions_[i].x;
            cards_[i]->y = cardPositions_[i].y;
        }
    }
    game_.pruneSounds();
}

void ChapterSelectView::slide(int i, float dt) {
    Vec2<float>& position = cardPositions_[i];
    const Vec2<float>& target = cardTargets_[i];
    const float before = distance(position, target);
    if (before == 0)
        return;
    // No swipe while a card slides.
    swipeTimeLeft_ = 0;
    // At 1440 points a second and a 16 ms frame the step is about 23 points, so a card 100 away
    // ends about 77 away.
    const float step = dt * slideSpeed_;
    // A step that reaches the target, or lands on it exactly, or passes it, ends the slide.
    if (step < before) {
        const Vec2<float> toward = (target - position) * (1 / before);
        position += toward * step;
        const float after = distance(position, target);
        if (after != 0 && after < before)
            return;
    }
    position = target;
    // Each card that lands refreshes PLAY for the current selection.
    refreshPlay();
}

void ChapterSelectView::refreshPlay() {
    // PLAY and its caption show and take touches only while the selected chapter is unlocked.
    const bool open = unlocked_[selected_];
    if (playButton_) {
        if (open) {
            playButton_->enable();
            playButton_->show();
        } else {
            playButton_->disable();
            playButton_->hide();
        }
    }
    if (playLabel_)
        playLabel_->visible = open;
}

void ChapterSelectView::touchBegan(int id, float x, float y) {
    // Only one touch is tracked; others are ignored until it ends or is cancelled.
    if (touchId_ != -1)
        return;
    // Each new touch opens a swipe window of kSwipeWindow seconds, which update counts down and
    // any sliding card closes.
    swipeTimeLeft_ = kSwipeWindow;
    touchStart_ = Vec2<float>(x, y);
    touchPos_ = touchStart_;
    touchId_ = id;
}

void ChapterSelectView::touchMoved(int id, float x, float y) {
    // Moves outside the view are dropped; a move from an untracked touch starts tracking it only
    // when no touch is tracked.
    if (x < 0 || y < 0 || x >= rect().size.x || y >= rect().size.y)
        return;
    if (id != touchId_) {
        touchBegan(id, x, y);
        return;
    }
    touchPos_ = Vec2<float>(x, y);
    // A swipe can fire mid-drag; selectNext and selectPrevious close the window, so one drag moves
    // at most one chapter.
    swiped(x);
}

bool ChapterSelectView::swiped(float x) {
    // A swipe needs the window still open and the touch more than kSwipeLength from where it
    // began.
    if (swipeTimeLeft_ <= 0 || distance(touchPos_, touchStart_) <= kSwipeLength)
        return false;
    // Dragging left shows the next chapter; dragging right, or with no sideways movement, the
    // previous one.
    if (x - touchStart_.x < 0)
        selectNext();
    else
        selectPrevious();
    return true;
}

void ChapterSelectView::touchEnded(int id, float x, float y) {
    if (id != touchId_)
        return;
    touchPos_ = Vec2<float>(x, y);
    if (!swiped(x))
        tap();
    stopTracking();
}

void ChapterSelectView::touchCancelled(int id, float x, float y) {
    if (id != touchId_)
        return;
    touchPos_ = Vec2<float>(x, y);
    // A cancelled touch may still swipe but never taps.
    swiped(x);
    stopTracking();
}

void ChapterSelectView::tap() {
    for (int i = 0; i < kChapters; ++i) {
        // The first number within kTapRadius of the touch wins; chapters without a number are
        // skipped.
        if (!hasNumber_[i] || distance(numberCentres_[i], touchPos_) >= kTapRadius)
            continue;
        if (i != selected_)
            playClick(game_);
        selected_ = i;
        return;
    }
    // A tap on no number changes nothing.
}

void ChapterSelectView::stopTracking() {
    touchId_ = -1;
    touchPos_ = Vec2<float>(0, 0);
}

void ChapterSelectView::selectNext() {
    swipeTimeLeft_ = 0;
    // At the last chapter the selection stays and no click plays; selectPrevious does the same at
    // the first.
    if (selected_ + 1 >= kChapters) {
        selected_ = kChapters - 1;
        return;
    }
    ++selected_;
    playClick(game_);
}

void ChapterSelectView::selectPrevious() {
    swipeTimeLeft_ = 0;
    if (selected_ - 1 < 0) {
        selected_ = 0;
        return;
    }
    --selected_;
    playClick(game_);
}

void ChapterSelectView::onDojo(ViewStack& views) {
    openUpgradeFromMenu(game_, views, this);
}

void ChapterSelectView::onBack(ViewStack& views) {
    GameApp& game = game_;  // this screen is deleted below
    playClick(game);
    // This screen is gone after the reset.
    resetViews(views);
    pushScreen(game, views, ScreenKind::QuestMenu);
}

void ChapterSelectView::onPlay(ViewStack& views) {
    if (!unlocked_[selected_])
        return;
    playClick(game_);
    GameApp& app = game_;
    Profile& profile = app.profile();
    // The chapter's starting score is the quest-mode zombie kill count, and its clock restarts at
    // zero.
    profile.story.chapterStartXp = profile.achievements.zombieKilledInQuestModeNumber;
    profile.story.chapterTime = 0;
    // The level handed on is the index of the chapter group's first entry in the mode slot's
    // table.
    const int level = firstLevelOfGroup(app, app.modeSlot(), kChapterTable[selected_].group);
    views.push(std::make_unique<ChapterConfirmDialog>(game_, rect(), level));
}

ChapterConfirmDialog::ChapterConfirmDialog(GameApp& game, const Rect<float>& rect, int levelNumber)
    : DialogView(game, rect, 4, 3, true, "YES", true, "NO"), levelNumber_(levelNumber) {
    hideScreenBelow();
}

void ChapterConfirmDialog::onLeftButton(ViewStack& views) {
    playClick(game_);
    GameApp& app = game_;
    Profile& profile = app.profile();
    // Sets the run up as a quest with the tutorial off, the story's active difficulty, checkpoint
    // health 0, power level 100 and a full power charge, all before the level start is posted.
    profile.play.gameMode = GameMode::Quest;
    profile.story.tutorialStep = -1;
    profile.story.tutorialActive = false;
    profile.play.difficulty = profile.story.activeDifficulty;
    profile.story.checkpointHealth = 0;
    profile.story.checkpointPowerLevel = 100;
    profile.addPowerCharge(kFullCharge, 0);
    app.postStartLevel(levelNumber_);
}

}  // namespace vosk

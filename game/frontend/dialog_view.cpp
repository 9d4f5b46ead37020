/*
 * Builds the two-line message dialogs on the shared dialog layout, and the small subclasses that
 * give each button its effect. Both constructors set up the buttons through addButtons, then fill
 * the two message placeholders from numbered message resources or from given strings. The buttons
 * are bound to the virtual onLeftButton and onRightButton, so a subclass's override runs on a
 * press. The overrides click, then post a menu change or a level start, or pop the dialog and push
 * another screen.
 */
#include "game/frontend/dialog_view.h"

#include "engine/scene/file_creator.h"
#include "engine/scene/manager.h"
#include "game/app/game_app.h"
#include "game/frontend/chapter_select_view.h"

namespace vosk {

namespace {
// Keys of the dialog layout.
constexpr int kFirstLine = 1, kSecondLine = 2;
// A button and its caption are centred together, so the caption stays on its button.
constexpr int kLeftButton = 3, kLeftCaption = 4;
constexpr int kRightButton = 5, kRightCaption = 6;
// The place code of the bamboo forest in the arena tables.
constexpr int kBambooForest = 1;

// Maps a message number to its resource in the dialogs' message folder; the cast keeps only the
// low 16 bits of n.
res::Id message(int n) {
    return res::Id(DialogView::kMessageFolder, static_cast<uint16_t>(n));
}
}  // namespace

DialogView::DialogView(GameApp& game, const Rect<float>& rect, int first, int second, bool hasLeft,
                       const std::string& leftCaption, bool hasRight,
                       const std::string& rightCaption)
    : FrontEndView(game, rect, kLayout, Kind::Dialog) {
    addButtons(hasLeft, leftCaption, hasRight, rightCaption);
    placeTextResource(kFirstLine, res::getFont(kTitleFont), message(first));
    placeTextResource(kSecondLine, res::getFont(kCaptionFont), message(second));
}

DialogView::DialogView(GameApp& game, const Rect<float>& rect, const std::string& first,
                       const std::string& second, bool hasLeft, const std::string& leftCaption,
                       bool hasRight, const std::string& rightCaption)
    : FrontEndView(game, rect, kLayout, Kind::Dialog) {
    addButtons(hasLeft, leftCaption, hasRight, rightCaption);
    placeText(kFirstLine, res::getFont(kTitleFont), first);
    placeText(kSecondLine, res::getFont(kCaptionFont), second);
}

void DialogView::addButtons(bool hasLeft, const std::string& leftCaption, bool hasRight,
                            const std::string& rightCaption) {
    const std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    // A lone button stands in the middle, under the message.
    if (hasLeft != hasRight) {
        centreAcross(hasLeft ? kLeftButton : kRightButton);
        centreAcross(hasLeft ? kLeftCaption : kRightCaption);
    }
    // A button left out takes its node along; its caption's node stays as the layout has it.
    if (hasLeft) {
        leftButton_ = addPushButton(kLeftButton, &DialogView::onLeftButton);
        placeCaption(kLeftCaption, font, leftCaption);
    } else {
        // With no left button, no button node is left at key 3; the caption placeholder at key 4
        // stays.
        dropNode(kLeftButton);
    }
    if (hasRight) {
        rightButton_ = addPushButton(kRightButton, &DialogView::onRightButton);
        placeCaption(kRightCaption, font, rightCaption);
    } else {
        dropNode(kRightButton);
    }
}

void DialogView::onShown() {}

// The base left answer only clicks and leaves the dialog on the stack; each subclass shown here
// that has a left button overrides it.
void DialogView::onLeftButton(ViewStack& views) {
    playClick(game_);
}

void DialogView::onRightButton(ViewStack& views) {
    playClick(game_);
    // Pops this dialog, so the screen below is on top again, as the SkipNo case checks.
    popThrough(views, this);
}

DoneDialog::DoneDialog(GameApp& game, const Rect<float>& rect)
    : DialogView(game, rect, 10, 9, false, "", true, "DONE") {}

void DoneDialog::onRightButton(ViewStack& views) {
    playClick(game_);
    // Posts the main-menu change instead of popping; afterwards the stack holds the extras panel
    // over the main menu.
    game_.postMainMenu();
}

SkipTutorialDialog::SkipTutorialDialog(GameApp& game, const Rect<float>& rect)
    : DialogView(game, rect, 44, 45, true, "YES", true, "NO") {}

int SkipTutorialDialog::bambooForestStart(const GameApp& app) {
    // Finds the first level of group 1 in the arena table of the app's mode slot; for entry groups
    // {0,0,0,1,1,2} that is 3, and 0 when no entry matches.
    return ChapterSelectView::firstLevelOfGroup(app, app.modeSlot(), kBambooForest);
}

void SkipTutorialDialog::onLeftButton(ViewStack& views) {
    playClick(game_);
    GameApp& app = game_;
    Profile& profile = app.profile();
    // A tutorial replayed from the quest menu goes back there and changes nothing.
    if (profile.story.tutorialActive) {
        app.postQuestMenu();
        return;
    }
    // The chapter's XP baseline becomes the current quest kill count, so with 40 kills it starts
    // at 40, and the chapter timer restarts.
    profile.story.chapterStartXp = profile.achievements.zombieKilledInQuestModeNumber;
    profile.story.chapterTime = 0;
    const int level = bambooForestStart(app);
    profile.play.gameMode = GameMode::Quest;
    profile.story.tutorialStep = -1;
    profile.story.tutorialActive = false;
    // The play difficulty takes the story's active difficulty.
    profile.play.difficulty = profile.story.activeDifficulty;
    if (profile.play.gameMode == GameMode::Quest) {
        // Health 0 and power 100, the same checkpoint values GameOverDialog sets on a quest retry.
        profile.story.checkpointHealth = 0;
        profile.story.checkpointPowerLevel = 100;
    }
    // The level start clears the stack and leaves only the level's game screen.
    app.postStartLevel(level);
}

GameOverDialog::GameOverDialog(GameApp& game, const Rect<float>& rect)
    : DialogView(game, rect, 6, game.profile().play.gameOverTip, true, "TRY AGAIN", true, "MENU") {
    // The game-over sound plays once, as soon as the dialog is constructed.
    game_.playSound(res::getFile(kSound), false, true);
}

void GameOverDialog::onLeftButton(ViewStack& views) {
    playClick(game_);
    GameApp& app = game_;
    Profile& profile = app.profile();
    // Only a quest retry resets checkpoint health and power; in other modes they keep their values
    // (30 and 20 in the Hardcore case).
    if (profile.play.gameMode == GameMode::Quest) {
        profile.story.checkpointHealth = 0;
        profile.story.checkpointPowerLevel = 100;
    }
    // The level starts again from its beginning, without its opening scene.
    profile.story.resumeCheckpoint = true;
    // Restarts the level the profile last played, for example level 9.
    app.postStartLevel(profile.play.level);
}

void GameOverDialog::onRightButton(ViewStack& views) {
    playClick(game_);
    game_.postMainMenu();
}

NoMoreGamesDialog::NoMoreGamesDialog(GameApp& game, const Rect<float>& rect)
    : DialogView(game, rect, "MORE GAMES", "This build has no page of more games.", false, "", true,
                 "OK") {
    // Over a menu the dialog hides the screen below, which would otherwise show cut off around the
    // dialog's smaller face.
    hideScreenBelow();
}

NewGameConfirmDialog::NewGameConfirmDialog(GameApp& game, const Rect<float>& rect)
    : DialogView(game, rect, 2, 1, true, "YES", true, "NO") {
    hideScreenBelow();
}

void NewGameConfirmDialog::onLeftButton(ViewStack& views) {
    GameApp& game = game_;  // this screen is deleted below
    playClick(game);
    // The dialog is gone after this pop.
    popThrough(views, this);
    // The difficulty menu takes the dialog's place on the stack.
    pushScreen(game, views, ScreenKind::DifficultyMenu);
}

}  // namespace vosk

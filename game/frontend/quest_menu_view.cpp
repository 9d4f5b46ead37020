/*
 * Builds the story mode's menu and answers its buttons. The constructor clears the play mode and
 * wires push buttons and captions to layout keys. The continue and tutorial buttons are kept only
 * when a story run exists; otherwise their nodes are dropped. Each handler plays a click, then
 * either pushes another screen onto the view stack or writes the run's settings into the profile
 * and asks the app to start a level.
 */
#include "game/frontend/quest_menu_view.h"

#include "engine/scene/manager.h"
#include "game/app/game_app.h"

namespace vosk {

QuestMenuView::QuestMenuView(GameApp& game, const Rect<float>& rect)
    : FrontEndView(game, rect, kLayout, Kind::Menu) {
    Profile& profile = game_.profile();
    profile.play.gameMode = GameMode::None;
    chapterSelectButton_ = addPushButton(2, &QuestMenuView::onChapterSelect);
    // A negative activeLevel means there is no run; level 0 already counts as one.
    const bool run = profile.story.activeLevel >= 0;
    if (run) {
        continueButton_ = addPushButton(4, &QuestMenuView::onContinue);
        tutorialButton_ = addPushButton(10, &QuestMenuView::onTutorial);
    } else {
        // Without a run the layout nodes themselves are removed, so neither the button nor its
        // picture remains.
        dropNode(10);
        dropNode(4);
    }
    newGameButton_ = addPushButton(6, &QuestMenuView::onNewGame);
    backButton_ = addPushButton(8, &QuestMenuView::onBack);
    const std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    const std::shared_ptr<Font> titleFont = res::getFont(kTitleFont);
    placeCaption(1, titleFont, "QUEST");
    placeCaption(3, font, "CHAPTER SELECT");
    if (run) {
        placeCaption(5, font, "CONTINUE");
        placeCaption(12, font, "TUTORIAL");
    }
    placeCaption(7, font, "NEW GAME");
    placeCaption(9, font, "BACK");
    attachExtrasPanel(11);
    playMenuTheme(game_);
}

void QuestMenuView::onChapterSelect(ViewStack& views) {
    playClick(game_);
    pushScreen(game_, views, ScreenKind::ChapterSelect);
}

void QuestMenuView::onContinue(ViewStack& views) {
    playClick(game_);
    GameApp& app = game_;
    Profile& profile = app.profile();
    profile.play.gameMode = GameMode::Quest;
    profile.story.tutorialActive = false;
    profile.story.tutorialStep = -1;
    // The run's stored difficulty overwrites whatever the last mode left in play.difficulty.
    profile.play.difficulty = profile.story.activeDifficulty;
    app.postStartLevel(profile.story.activeLevel);
}

void QuestMenuView::onTutorial(ViewStack& views) {
    playClick(game_);
    GameApp& app = game_;
    Profile& profile = app.profile();
    profile.play.gameMode = GameMode::Quest;
    // The tutorial's end then brings this menu back.
    profile.story.tutorialActive = true;
    profile.play.difficulty = profile.story.activeDifficulty;
    // Gains not committed by a finished chapter are dropped; the story position stays.
    profile.revertProgress();
    // The checkpoint values are zeroed so the tutorial level starts without the chapter's carried
    // health and power.
    profile.story.checkpointHealth = 0;
    profile.story.checkpointPowerLevel = 0;
    app.postStartLevel(0);
}

void QuestMenuView::onNewGame(ViewStack& views) {
    playClick(game_);
    // With no run there is nothing to overwrite, so the confirmation dialog is skipped.
    if (game_.profile().story.activeLevel < 0)
        pushScreen(game_, views, ScreenKind::DifficultyMenu);
    else
        pushScreen(game_, views, ScreenKind::NewGameConfirmDialog);
}

void QuestMenuView::onBack(ViewStack& views) {
    GameApp& game = game_;  // this screen is deleted below
    playClick(game);
    // This menu is gone after the reset.
    resetViews(views);
    pushScreen(game, views, ScreenKind::MainMenu);
}

}  // namespace vosk

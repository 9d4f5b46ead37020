#include "game/frontend/quest_menu_view.h"

#include "engine/scene/manager.h"
#include "game/app/game_app.h"

namespace vosk {

QuestMenuView::QuestMenuView(const Rect<float>& rect) : FrontEndView(rect, kLayout, Kind::Menu) {
    Profile& profile = GameApp::instance()->profile();
    profile.gameMode_ = GameMode::None;
    chapterSelectButton_ = addPushButton(2, &QuestMenuView::onChapterSelect);
    const bool run = profile.storyActiveLevel_ >= 0;
    if (run) {
        continueButton_ = addPushButton(4, &QuestMenuView::onContinue);
        tutorialButton_ = addPushButton(10, &QuestMenuView::onTutorial);
    } else {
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
    playMenuTheme();
}

void QuestMenuView::onChapterSelect(ViewStack& views) {
    playClick();
    pushScreen(views, ScreenKind::ChapterSelect);
}

void QuestMenuView::onContinue(ViewStack& views) {
    playClick();
    GameApp& app = *GameApp::instance();
    Profile& profile = app.profile();
    profile.gameMode_ = GameMode::Quest;
    profile.tutorialActive_ = false;
    profile.tutorialStep_ = -1;
    profile.difficulty_ = profile.storyActiveDifficulty_;
    app.postStartLevel(profile.storyActiveLevel_);
}

void QuestMenuView::onTutorial(ViewStack& views) {
    playClick();
    GameApp& app = *GameApp::instance();
    Profile& profile = app.profile();
    profile.gameMode_ = GameMode::Quest;
    // The tutorial's end then brings this menu back.
    profile.tutorialActive_ = true;
    profile.difficulty_ = profile.storyActiveDifficulty_;
    // Gains not committed by a finished chapter are dropped; the story position stays.
    profile.revertProgress();
    profile.playerCheckpointStoryHealth_ = 0;
    profile.playerCheckpointStoryPowerLevel_ = 0;
    app.postStartLevel(0);
}

void QuestMenuView::onNewGame(ViewStack& views) {
    playClick();
    if (GameApp::instance()->profile().storyActiveLevel_ < 0)
        pushScreen(views, ScreenKind::DifficultyMenu);
    else
        pushScreen(views, ScreenKind::NewGameConfirmDialog);
}

void QuestMenuView::onBack(ViewStack& views) {
    playClick();
    // This menu is gone after the reset.
    resetViews(views);
    pushScreen(views, ScreenKind::MainMenu);
}

}  // namespace vosk

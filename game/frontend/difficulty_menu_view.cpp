#include "game/frontend/difficulty_menu_view.h"

#include "engine/scene/manager.h"
#include "game/app/game_app.h"

namespace vosk {

DifficultyMenuView::DifficultyMenuView(const Rect<float>& rect)
    : FrontEndView(rect, kLayout, Kind::Menu) {
    easyButton_ = addPushButton(2, &DifficultyMenuView::onEasy);
    normalButton_ = addPushButton(4, &DifficultyMenuView::onNormal);
    hardButton_ = addPushButton(6, &DifficultyMenuView::onHard);
    backButton_ = addPushButton(8, &DifficultyMenuView::onBack);
    const std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    const std::shared_ptr<Font> titleFont = res::getFont(kTitleFont);
    placeCaption(1, titleFont, "DIFFICULTY");
    placeCaption(3, font, "EASY");
    placeCaption(5, font, "NORMAL");
    placeCaption(7, font, "HARD");
    placeCaption(9, font, "BACK");
    attachExtrasPanel(10);
    playMenuTheme();
}

void DifficultyMenuView::onEasy(ViewStack& views) {
    startNewStory(views, 0);
}

void DifficultyMenuView::onNormal(ViewStack& views) {
    startNewStory(views, 1);
}

void DifficultyMenuView::onHard(ViewStack& views) {
    startNewStory(views, 2);
}

void DifficultyMenuView::startNewStory(ViewStack& views, int difficulty) {
    playClick();
    GameApp& app = *GameApp::instance();
    Profile& profile = app.profile();
    profile.savedXp_ = 0;
    profile.savedHealthLevel_ = 0;
    profile.savedStaminaLevel_ = 0;
    for (int power = 0; power < Profile::kPowerSlots; ++power) {
        profile.savedPowerLevel_[power] = 0;
        profile.savedPowerActive_[power] = false;
    }
    profile.revertProgress();
    // The kills counter goes on; the chapter counts from its value now.
    profile.chapterStartXp_ = profile.achievementZombieKilledInQuestModeNumber_;
    profile.chapterTime_ = 0;
    profile.storyActiveDifficulty_ = difficulty;
    profile.difficulty_ = difficulty;
    profile.gameMode_ = GameMode::Quest;
    profile.tutorialActive_ = false;
    profile.tutorialStep_ = -1;
    profile.storyModeFirstCaptain_ = 0;
    profile.storyActiveLevel_ = -1;
    profile.storyActiveLevelMax_ = -1;
    profile.playerCheckpointStoryHealth_ = 0;
    profile.playerCheckpointStoryPowerLevel_ = 0;
    app.postStartLevel(0);
}

void DifficultyMenuView::onBack(ViewStack& views) {
    playClick();
    // The panel, then this menu: nothing of this object is used afterwards.
    popThrough(views, this);
}

}  // namespace vosk

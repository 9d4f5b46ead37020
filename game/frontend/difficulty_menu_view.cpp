/*
 * Offers the three difficulties and a way back. Each difficulty button starts a fresh quest run
 * through startNewStory, which clears the story's upgrades and progress in the profile, records
 * the chosen difficulty in both the story and play settings, and asks the app to start level 0.
 * The constructor binds the buttons to layout keys 2, 4, 6 and 8, puts the captions at the odd
 * keys around them and attaches the extras panel at key 10.
 */
#include "game/frontend/difficulty_menu_view.h"

#include "engine/scene/manager.h"
#include "game/app/game_app.h"

namespace vosk {

DifficultyMenuView::DifficultyMenuView(GameApp& game, const Rect<float>& rect)
    : FrontEndView(game, rect, kLayout, Kind::Menu) {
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
    playMenuTheme(game_);
}

void DifficultyMenuView::onEasy(ViewStack& views) {
    // Easy passes 0, normal 1 and hard 2, and the value is stored unchanged in both difficulty
    // fields.
    startNewStory(views, 0);
}

void DifficultyMenuView::onNormal(ViewStack& views) {
    startNewStory(views, 1);
}

void DifficultyMenuView::onHard(ViewStack& views) {
    startNewStory(views, 2);
}

void DifficultyMenuView::startNewStory(ViewStack& views, int difficulty) {
    playClick(game_);
    GameApp& app = game_;
    Profile& profile = app.profile();
    profile.savedUpgrades.xp = 0;
    profile.savedUpgrades.healthLevel = 0;
    profile.savedUpgrades.staminaLevel = 0;
    for (int power = 0; power < Profile::kPowerSlots; ++power) {
        profile.savedUpgrades.powerLevel[power] = 0;
        profile.savedUpgrades.powerActive[power] = false;
    }
    // The upgrade fields are cleared before this call. Every story field below is assigned after
    // it, so those fields keep the values given here whatever revertProgress leaves.
    profile.revertProgress();
    // The kills counter goes on; the chapter counts from its value now.
    profile.story.chapterStartXp = profile.achievements.zombieKilledInQuestModeNumber;
    profile.story.chapterTime = 0;
    profile.story.activeDifficulty = difficulty;
    profile.play.difficulty = difficulty;
    profile.play.gameMode = GameMode::Quest;
    profile.story.tutorialActive = false;
    profile.story.tutorialStep = -1;
    profile.story.firstCaptain = 0;
    profile.story.activeLevel = -1;
    profile.story.activeLevelMax = -1;
    profile.story.checkpointHealth = 0;
    profile.story.checkpointPowerLevel = 0;
    app.postStartLevel(0);
}

void DifficultyMenuView::onBack(ViewStack& views) {
    playClick(game_);
    // The panel, then this menu: nothing of this object is used afterwards.
    popThrough(views, this);
}

}  // namespace vosk

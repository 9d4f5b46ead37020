/*
 * Builds the survival menu: five push buttons with captions, an extras panel and, only once the
 * story's highest reached level is at least the first arena table's entry count, a skin toggle.
 * Opening the menu clears the profile's game mode. Each mode button sets medium difficulty and its
 * mode, then pushes the intro screen over the menu, where PROCEED or BACK takes over. DOJO opens
 * the upgrade screen as from a menu, and BACK replaces the whole view stack with the main menu.
 */
#include "game/frontend/survival_menu_view.h"

#include "engine/scene/manager.h"
#include "game/app/game_app.h"
#include "game/frontend/two_player_menu_kit.h"

namespace vosk {

namespace {
// The endless modes are played at medium difficulty.
constexpr int kEndlessDifficulty = 1;
}  // namespace

SurvivalMenuView::SurvivalMenuView(GameApp& game, const Rect<float>& rect)
    : FrontEndView(game, rect, kLayout, Kind::Menu) {
    GameApp& app = game_;
    Profile& profile = app.profile();
    // A mode left from an earlier run is cleared here; only chooseMode sets it again.
    profile.play.gameMode = GameMode::None;
    wavesButton_ = addPushButton(4, &SurvivalMenuView::onWaves);
    towerButton_ = addPushButton(2, &SurvivalMenuView::onTower);
    hardcoreButton_ = addPushButton(6, &SurvivalMenuView::onHardcore);
    dojoButton_ = addPushButton(8, &SurvivalMenuView::onDojo);
    backButton_ = addPushButton(10, &SurvivalMenuView::onBack);
    const std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    placeCaption(1, res::getFont(kTitleFont), "SURVIVAL");
    placeCaption(5, font, "WAVES");
    placeCaption(3, font, "TOWER");
    placeCaption(7, font, "HARDCORE");
    placeCaption(9, font, "DOJO");
    placeCaption(11, font, "BACK");
    // The skin is the story's reward: the toggle comes once every story level was reached.
    if (profile.story.globalLevelMax < app.tables().arenaTables[0].entryCount) {
        // The node is removed so nothing is drawn for it; skinToggle_ stays null.
        if (root_->findChild(kToggleKey))
            root_->removeChild(kToggleKey);
    } else {
        // When the layout has no node at kToggleKey, the tests show one warning and a null toggle,
        // while the other buttons still work.
        skinToggle_ = addToggleButton(kToggleKey, &SurvivalMenuView::onSkinToggle);
        // Sets the toggle's state from the stored skin; in the tests skin 1 shows checked, and 0
        // and 2 show unchecked.
        showHeroSkin(skinToggle_.get(), profile.settings.heroSkin);
    }
    attachExtrasPanel(kPanelKey);
    playMenuTheme(game_);
}

SurvivalMenuView::~SurvivalMenuView() {
    backButton_.reset();
    dojoButton_.reset();
    hardcoreButton_.reset();
    towerButton_.reset();
    wavesButton_.reset();
    skinToggle_.reset();
}

void SurvivalMenuView::chooseMode(ViewStack& views, GameMode mode) {
    playClick(game_);
    Profile& profile = game_.profile();
    // Both are set before the intro is pushed, because the intro's texts and PROCEED read them
    // from the profile.
    profile.play.difficulty = kEndlessDifficulty;
    profile.play.gameMode = mode;
    pushScreen(game_, views, ScreenKind::SurvivalIntro);
}

void SurvivalMenuView::onTower(ViewStack& views) {
    chooseMode(views, GameMode::Tower);
}

void SurvivalMenuView::onWaves(ViewStack& views) {
    chooseMode(views, GameMode::Waves);
}

void SurvivalMenuView::onHardcore(ViewStack& views) {
    chooseMode(views, GameMode::Hardcore);
}

void SurvivalMenuView::onDojo(ViewStack& views) {
    openUpgradeFromMenu(game_, views, this);
}

void SurvivalMenuView::onBack(ViewStack& views) {
    GameApp& game = game_;  // this screen is deleted below
    playClick(game);
    // This menu is gone after the reset.
    resetViews(views);
    pushScreen(game, views, ScreenKind::MainMenu);
}

void SurvivalMenuView::onSkinToggle(ViewStack& views) {
    playClick(game_);
    // Only the profile setting changes; nothing is saved here.
    flipHeroSkin(game_.profile());
}

}  // namespace vosk

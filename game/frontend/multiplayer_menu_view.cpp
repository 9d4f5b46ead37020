#include "game/frontend/multiplayer_menu_view.h"

#include "engine/scene/manager.h"
#include "game/app/game_app.h"
#include "game/frontend/two_player_menu_kit.h"

namespace vosk {

MultiplayerMenuView::MultiplayerMenuView(const Rect<float>& rect)
    : FrontEndView(rect, kLayout, Kind::Menu) {
    Profile& profile = GameApp::instance()->profile();
    profile.gameMode_ = GameMode::None;
    survivalButton_ = addPushButton(2, &MultiplayerMenuView::onSurvival);
    competitiveButton_ = addPushButton(4, &MultiplayerMenuView::onCompetitive);
    dojoButton_ = addPushButton(6, &MultiplayerMenuView::onDojo);
    backButton_ = addPushButton(8, &MultiplayerMenuView::onBack);
    const std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    placeCaption(1, res::getFont(kTitleFont), "MULTIPLAYER");
    placeCaption(3, font, "SURVIVAL");
    placeCaption(5, font, "COMPETITIVE");
    placeCaption(7, font, "DOJO");
    placeCaption(9, font, "BACK");
    placeTextResource(12, font, kHintText);
    skinToggle_ = addToggleButton(11, &MultiplayerMenuView::onSkinToggle);
    showHeroSkin(skinToggle_.get(), profile.heroSkinType_);
    attachExtrasPanel(10);
    playMenuTheme();
}

void MultiplayerMenuView::onSurvival(ViewStack& views) {
    playClick();
    hostTwoPlayerGame(GameMode::Coop, 0);
}

void MultiplayerMenuView::onCompetitive(ViewStack& views) {
    playClick();
    // This menu is gone after the reset.
    resetViews(views);
    pushScreen(views, ScreenKind::CompetitiveMenu);
}

void MultiplayerMenuView::onDojo(ViewStack& views) {
    openUpgradeFromMenu(views, this);
}

void MultiplayerMenuView::onBack(ViewStack& views) {
    playClick();
    resetViews(views);
    pushScreen(views, ScreenKind::MainMenu);
}

void MultiplayerMenuView::onSkinToggle(ViewStack& views) {
    playClick();
    flipHeroSkin(GameApp::instance()->profile());
}

}  // namespace vosk

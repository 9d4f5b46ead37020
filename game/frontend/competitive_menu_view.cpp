#include "game/frontend/competitive_menu_view.h"

#include "engine/scene/manager.h"
#include "game/app/game_app.h"
#include "game/frontend/two_player_menu_kit.h"

namespace vosk {

CompetitiveMenuView::CompetitiveMenuView(const Rect<float>& rect)
    : FrontEndView(rect, kLayout, Kind::Menu) {
    Profile& profile = GameApp::instance()->profile();
    profile.gameMode_ = GameMode::None;
    button60_ = addPushButton(2, &CompetitiveMenuView::on60);
    button150_ = addPushButton(4, &CompetitiveMenuView::on150);
    button300_ = addPushButton(6, &CompetitiveMenuView::on300);
    dojoButton_ = addPushButton(8, &CompetitiveMenuView::onDojo);
    backButton_ = addPushButton(10, &CompetitiveMenuView::onBack);
    const std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    placeCaption(1, res::getFont(kTitleFont), "COMPETITIVE");
    placeCaption(3, font, "60 SEC");
    placeCaption(5, font, "150 SEC");
    placeCaption(7, font, "300 SEC");
    placeCaption(9, font, "DOJO");
    placeCaption(11, font, "BACK");
    skinToggle_ = addToggleButton(13, &CompetitiveMenuView::onSkinToggle);
    showHeroSkin(skinToggle_.get(), profile.heroSkinType_);
    attachExtrasPanel(12);
    playMenuTheme();
}

void CompetitiveMenuView::on60(ViewStack& views) {
    playClick();
    hostTwoPlayerGame(GameMode::Competitive60, 0);
}

void CompetitiveMenuView::on150(ViewStack& views) {
    playClick();
    hostTwoPlayerGame(GameMode::Competitive150, 1);
}

void CompetitiveMenuView::on300(ViewStack& views) {
    playClick();
    hostTwoPlayerGame(GameMode::Competitive300, 2);
}

void CompetitiveMenuView::onDojo(ViewStack& views) {
    openUpgradeFromMenu(views, this);
}

void CompetitiveMenuView::onBack(ViewStack& views) {
    playClick();
    // This menu is gone after the reset.
    resetViews(views);
    pushScreen(views, ScreenKind::MultiplayerMenu);
}

void CompetitiveMenuView::onSkinToggle(ViewStack& views) {
    playClick();
    flipHeroSkin(GameApp::instance()->profile());
}

}  // namespace vosk

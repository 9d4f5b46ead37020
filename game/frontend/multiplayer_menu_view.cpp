#include "game/frontend/multiplayer_menu_view.h"

#include "engine/scene/manager.h"
#include "game/app/game_app.h"

namespace vosk {

MultiplayerMenuView::MultiplayerMenuView(const Rect<float>& rect)
    : TwoPlayerMenuView(rect, kLayout) {
    survivalButton_ = addPushButton(2, &MultiplayerMenuView::onSurvival);
    competitiveButton_ = addPushButton(4, &MultiplayerMenuView::onCompetitive);
    addDojoAndBack(6, 8, &MultiplayerMenuView::onBack);
    const std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    placeCaption(1, res::getFont(kTitleFont), "MULTIPLAYER");
    placeCaption(3, font, "SURVIVAL");
    placeCaption(5, font, "COMPETITIVE");
    placeCaption(7, font, "DOJO");
    placeCaption(9, font, "BACK");
    placeTextResource(12, font, kHintText);
    addSkinToggle(11);
    attachExtrasPanel(10);
    playMenuTheme();
}

void MultiplayerMenuView::onSurvival(ViewStack& views) {
    playClick();
    hostTwoPlayerGame(views, GameMode::Coop, 0);
}

void MultiplayerMenuView::onCompetitive(ViewStack& views) {
    playClick();
    // This menu is gone after the reset.
    resetViews(views);
    pushScreen(views, ScreenKind::CompetitiveMenu);
}

void MultiplayerMenuView::onBack(ViewStack& views) {
    playClick();
    resetViews(views);
    pushScreen(views, ScreenKind::MainMenu);
}

}  // namespace vosk

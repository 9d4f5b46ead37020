/*
 * Builds the two-player menu from its layout: push buttons at keys 2 and 4, the dojo and back pair
 * at 6 and 8, captions on the odd keys and key 1, the hint text at 12, the skin toggle at 11 and
 * the extras panel at 10, then the menu theme. SURVIVAL hosts a game at once, while COMPETITIVE
 * and BACK clear every screen before pushing the next menu.
 */
#include "game/frontend/multiplayer_menu_view.h"

#include "engine/scene/manager.h"
#include "game/app/game_app.h"

namespace vosk {

MultiplayerMenuView::MultiplayerMenuView(GameApp& game, const Rect<float>& rect)
    : TwoPlayerMenuView(game, rect, kLayout) {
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
    playMenuTheme(game_);
}

void MultiplayerMenuView::onSurvival(ViewStack& views) {
    playClick(game_);
    // Co-operative survival with sub-mode 0; the tests expect difficulty 1 to be written, one
    // match hosted and the wait dialog pushed over this menu.
    hostTwoPlayerGame(game_, views, GameMode::Coop, 0);
}

void MultiplayerMenuView::onCompetitive(ViewStack& views) {
    GameApp& game = game_;  // this screen is deleted below
    playClick(game);
    // This menu is gone after the reset.
    resetViews(views);
    pushScreen(game, views, ScreenKind::CompetitiveMenu);
}

void MultiplayerMenuView::onBack(ViewStack& views) {
    GameApp& game = game_;  // this screen is deleted below
    playClick(game);
    resetViews(views);
    pushScreen(game, views, ScreenKind::MainMenu);
}

}  // namespace vosk

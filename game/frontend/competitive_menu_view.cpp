/*
 * Builds the competitive menu from its layout: three game-length buttons, DOJO and BACK, with the
 * title and captions, the skin toggle and the extras panel. Each length button clicks and hosts a
 * two-player game of its own mode, while BACK resets the view stack and pushes the multiplayer
 * menu.
 */
#include "game/frontend/competitive_menu_view.h"

#include "engine/scene/manager.h"
#include "game/app/game_app.h"

namespace vosk {

CompetitiveMenuView::CompetitiveMenuView(GameApp& game, const Rect<float>& rect)
    : TwoPlayerMenuView(game, rect, kLayout) {
    // Buttons take even layout keys and their captions the next odd key (2→3, 4→5, 6→7, 8→9,
    // 10→11); the title takes key 1.
    button60_ = addPushButton(2, &CompetitiveMenuView::on60);
    button150_ = addPushButton(4, &CompetitiveMenuView::on150);
    button300_ = addPushButton(6, &CompetitiveMenuView::on300);
    addDojoAndBack(8, 10, &CompetitiveMenuView::onBack);
    const std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    placeCaption(1, res::getFont(kTitleFont), "COMPETITIVE");
    placeCaption(3, font, "60 SEC");
    placeCaption(5, font, "150 SEC");
    placeCaption(7, font, "300 SEC");
    placeCaption(9, font, "DOJO");
    placeCaption(11, font, "BACK");
    addSkinToggle(13);
    attachExtrasPanel(12);
    playMenuTheme(game_);
}

void CompetitiveMenuView::on60(ViewStack& views) {
    playClick(game_);
    // The three length handlers run the same path; only the game mode and the trailing number
    // passed to hostTwoPlayerGame differ.
    hostTwoPlayerGame(game_, views, GameMode::Competitive60, 0);
}

void CompetitiveMenuView::on150(ViewStack& views) {
    playClick(game_);
    hostTwoPlayerGame(game_, views, GameMode::Competitive150, 1);
}

void CompetitiveMenuView::on300(ViewStack& views) {
    playClick(game_);
    hostTwoPlayerGame(game_, views, GameMode::Competitive300, 2);
}

void CompetitiveMenuView::onBack(ViewStack& views) {
    GameApp& game = game_;  // this screen is deleted below
    playClick(game);
    // This menu is gone after the reset.
    resetViews(views);
    pushScreen(game, views, ScreenKind::MultiplayerMenu);
}

}  // namespace vosk

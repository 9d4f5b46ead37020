#include "game/frontend/competitive_menu_view.h"

#include "engine/scene/manager.h"
#include "game/app/game_app.h"

namespace vosk {

CompetitiveMenuView::CompetitiveMenuView(const Rect<float>& rect)
    : TwoPlayerMenuView(rect, kLayout) {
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
    playMenuTheme();
}

void CompetitiveMenuView::on60(ViewStack& views) {
    playClick();
    hostTwoPlayerGame(views, GameMode::Competitive60, 0);
}

void CompetitiveMenuView::on150(ViewStack& views) {
    playClick();
    hostTwoPlayerGame(views, GameMode::Competitive150, 1);
}

void CompetitiveMenuView::on300(ViewStack& views) {
    playClick();
    hostTwoPlayerGame(views, GameMode::Competitive300, 2);
}

void CompetitiveMenuView::onBack(ViewStack& views) {
    playClick();
    // This menu is gone after the reset.
    resetViews(views);
    pushScreen(views, ScreenKind::MultiplayerMenu);
}

}  // namespace vosk

#include "game/frontend/two_player_menu_kit.h"

#include "engine/core/log_message.h"
#include "game/app/game_app.h"
#include "game/app/social_bridge.h"

namespace vosk {

void hostTwoPlayerGame(GameMode mode, int subMode) {
    Profile& profile = GameApp::instance()->profile();
    profile.difficulty_ = kTwoPlayerDifficulty;
    profile.gameMode_ = mode;
    profile.challengeIndex_ = subMode;
    if (GameBridge::hostMatch)
        GameBridge::hostMatch();
    else
        LogMessage(LOG_WARNING) << "No game centre here to find a second player";
}

void showHeroSkin(ImageButton* toggle, int heroSkinType) {
    if (!toggle)
        return;
    if (auto* controller = dynamic_cast<ToggleButtonController*>(toggle->controller()))
        controller->setChecked(heroSkinType == 1);
}

void flipHeroSkin(Profile& profile) {
    if (profile.heroSkinType_ == 0)
        profile.heroSkinType_ = 1;
    else if (profile.heroSkinType_ == 1)
        profile.heroSkinType_ = 0;
}

TwoPlayerMenuView::TwoPlayerMenuView(const Rect<float>& rect, res::Id layout)
    : FrontEndView(rect, layout, Kind::Menu) {
    GameApp::instance()->profile().gameMode_ = GameMode::None;
}

void TwoPlayerMenuView::addSkinToggle(int key) {
    skinToggle_ = addToggleButton(key, &TwoPlayerMenuView::onSkinToggle);
    showHeroSkin(skinToggle_.get(), GameApp::instance()->profile().heroSkinType_);
}

void TwoPlayerMenuView::onDojo(ViewStack& views) {
    openUpgradeFromMenu(views, this);
}

void TwoPlayerMenuView::onSkinToggle(ViewStack& views) {
    playClick();
    flipHeroSkin(GameApp::instance()->profile());
}

}  // namespace vosk

/*
 * Carries out what both two-player menus share. Hosting writes the chosen game into the profile,
 * asks the bridge to host a match and pushes the waiting dialog. The dialog checks the bridge's
 * matchmaking state every frame and pops itself once matching has ended. Its destructor cancels a
 * wait that is still running. The skin helpers copy the profile's hero skin onto a toggle and flip
 * it, and the menu base clears the game mode when a menu is entered.
 */
#include "game/frontend/two_player_menu_kit.h"

#include "engine/core/log_message.h"
#include "game/app/game_app.h"
#include "game/app/social_bridge.h"

namespace vosk {

namespace {

int matchmakingState() {
    // With no state hook the state reads as ended, so on such a platform the dialog closes on its
    // first update.
    return GameBridge::matchmakingState ? GameBridge::matchmakingState()
                                        : GameBridge::MATCHMAKING_ENDED;
}

}  // namespace

void hostTwoPlayerGame(GameApp& game, ViewStack& views, GameMode mode, int subMode) {
    Profile& profile = game.profile();
    // The profile is written before the bridge check, so the chosen game stays in it even when no
    // match can be hosted.
    profile.play.difficulty = kTwoPlayerDifficulty;
    profile.play.gameMode = mode;
    profile.play.challengeIndex = subMode;
    if (!GameBridge::hostMatch) {
        LogMessage(LOG_WARNING) << "No game centre here to find a second player";
        return;
    }
    GameBridge::hostMatch();
    pushScreen(game, views, ScreenKind::WaitingForPlayerDialog);
}

WaitingForPlayerDialog::WaitingForPlayerDialog(GameApp& game, const Rect<float>& rect)
    : DialogView(game, rect, kText, kHint, false, "", true, "BACK"),
      closeCall_(postCallback(game_, this, &WaitingForPlayerDialog::onWaitEnded)) {
    hideScreenBelow();
}

WaitingForPlayerDialog::~WaitingForPlayerDialog() {
    // Cancels only while still waiting: after onWaitEnded the state is already ended, and no
    // second cancel is sent.
    if (matchmakingState() == GameBridge::MATCHMAKING_WAITING && GameBridge::cancelMatch)
        GameBridge::cancelMatch();
}

void WaitingForPlayerDialog::update(float dt, bool focused) {
    DialogView::update(dt, focused);
    // Asked again each frame until the call is taken: another may be pending.
    if (matchmakingState() == GameBridge::MATCHMAKING_ENDED)
        closeCall_();
}

void WaitingForPlayerDialog::onRightButton(ViewStack& views) {
    playClick(game_);
    if (GameBridge::cancelMatch)
        GameBridge::cancelMatch();
    popThrough(views, this);
}

void WaitingForPlayerDialog::onWaitEnded(ViewStack& views) {
    popThrough(views, this);
}

void showHeroSkin(ImageButton* toggle, int heroSkinType) {
    if (!toggle)
        return;
    // A toggle whose controller is not a ToggleButtonController is left unchanged.
    if (auto* controller = dynamic_cast<ToggleButtonController*>(toggle->controller()))
        controller->setChecked(heroSkinType == 1);
}

void flipHeroSkin(Profile& profile) {
    if (profile.settings.heroSkin == 0)
        profile.settings.heroSkin = 1;
    else if (profile.settings.heroSkin == 1)
        profile.settings.heroSkin = 0;
}

TwoPlayerMenuView::TwoPlayerMenuView(GameApp& game, const Rect<float>& rect, res::Id layout)
    : FrontEndView(game, rect, layout, Kind::Menu) {
    // Entering either menu clears the mode a finished game left behind.
    game_.profile().play.gameMode = GameMode::None;
}

void TwoPlayerMenuView::addSkinToggle(int key) {
    skinToggle_ = addToggleButton(key, &TwoPlayerMenuView::onSkinToggle);
    showHeroSkin(skinToggle_.get(), game_.profile().settings.heroSkin);
}

void TwoPlayerMenuView::onDojo(ViewStack& views) {
    openUpgradeFromMenu(game_, views, this);
}

void TwoPlayerMenuView::onSkinToggle(ViewStack& views) {
    playClick(game_);
    flipHeroSkin(game_.profile());
}

}  // namespace vosk

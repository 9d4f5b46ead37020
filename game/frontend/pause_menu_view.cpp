/*
 * Builds the pause menu over a level and its two confirmation dialogs. The constructor adds a push
 * button for each layout key it offers, drops the RESTART node in a two-player game and the DOJO
 * node when the mode offers no upgrades, writes the captions in one font, and attaches the extras
 * panel. Each handler plays the click, then pops back to the game screen, pushes a dialog, or asks
 * the screen factory for OPTIONS or the upgrade screen. The dialogs' YES handlers work through the
 * application: quitting saves and heads to the mode's menu, restarting posts a new start of the
 * level.
 */
#include "game/frontend/pause_menu_view.h"

#include "engine/scene/manager.h"
#include "game/app/game_app.h"

namespace vosk {

namespace {
// Keys of the layout.
constexpr int kResume = 2, kResumeCaption = 3;
constexpr int kRestart = 4, kRestartCaption = 5;
constexpr int kOptions = 6, kOptionsCaption = 7;
constexpr int kQuit = 8, kQuitCaption = 9;
constexpr int kDojo = 10, kDojoCaption = 11;
constexpr int kExtrasPanel = 12;
constexpr int kTitle = 13;
// The two-player menu needs a device running at 60 frames per second.
constexpr float kMultiplayerFps = 60.0f;

// Sets the story checkpoint to no stored health and power level 100, so a restarted story level
// does not pick up what its last checkpoint stored.
void clearCheckpoint(Profile& profile) {
    profile.story.checkpointHealth = 0;
    profile.story.checkpointPowerLevel = 100;
}
}  // namespace

PauseMenuView::PauseMenuView(GameApp& game, const Rect<float>& rect)
    : FrontEndView(game, rect, kLayout, Kind::Menu) {
    GameApp& app = game_;
    resumeButton_ = addPushButton(kResume, &PauseMenuView::onResume);
    // Only the button's node is dropped when RESTART is not offered; the caption node stays as an
    // empty placeholder, and the same holds for DOJO.
    const bool restart = offersRestart(app.isMultiplayer());
    if (restart)
        restartButton_ = addPushButton(kRestart, &PauseMenuView::onRestart);
    else
        dropNode(kRestart);
    optionsButton_ = addPushButton(kOptions, &PauseMenuView::onOptions);
    quitButton_ = addPushButton(kQuit, &PauseMenuView::onQuit);
    const std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    if (offersDojo(app.profile().play.gameMode)) {
        dojoButton_ = addPushButton(kDojo, &PauseMenuView::onDojo);
        placeCaption(kDojoCaption, font, "DOJO");
    } else {
        dropNode(kDojo);
    }
    placeCaption(kResumeCaption, font, "RESUME");
    if (restart)
        placeCaption(kRestartCaption, font, "RESTART");
    placeCaption(kOptionsCaption, font, "OPTIONS");
    placeCaption(kQuitCaption, font, "QUIT");
    placeCaption(kTitle, font, "PAUSED");
    // Once the flow settles the extras panel lies above the menu, which is why RESUME pops through
    // the menu rather than popping once.
    attachExtrasPanel(kExtrasPanel);
}

void PauseMenuView::onResume(ViewStack& views) {
    playClick(game_);
    // The panel, then this menu: the game screen is on top again.
    popThrough(views, this);
}

void PauseMenuView::onRestart(ViewStack& views) {
    playClick(game_);
    // The dialog takes this menu's rect; its NO returns to the menu with nothing changed.
    views.push(std::make_unique<RestartConfirmDialog>(game_, rect()));
}

void PauseMenuView::onOptions(ViewStack& views) {
    playClick(game_);
    pushScreen(game_, views, ScreenKind::Options);
}

void PauseMenuView::onQuit(ViewStack& views) {
    playClick(game_);
    views.push(std::make_unique<QuitConfirmDialog>(game_, rect()));
}

void PauseMenuView::onDojo(ViewStack& views) {
    playClick(game_);
    // Passing this menu as opener lets the upgrade screen record who opened it.
    pushScreen(game_, views, ScreenKind::Upgrade, this);
}

QuitConfirmDialog::QuitConfirmDialog(GameApp& game, const Rect<float>& rect)
    : DialogView(game, rect, 10, 9, true, "YES", true, "NO") {}

void QuitConfirmDialog::quitToModeMenu(ViewStack& views) {
    playClick(game_);
    GameApp& app = game_;
    // Leaving first tells the other device once in a two-player game; a later call sends nothing
    // more.
    app.leaveMultiplayer();
    Profile& profile = app.profile();
    // Saved before any reset, since the views holding the level are torn down next.
    profile.save();
    // After a reset this dialog is gone: only the stack and the application are used.
    switch (profile.play.gameMode) {
        case GameMode::Quest:
            resetViews(views);
            pushScreen(app, views, ScreenKind::MainMenu);
            break;
        case GameMode::Tower:
        case GameMode::Waves:
        case GameMode::Hardcore:
            resetViews(views);
            pushScreen(app, views, ScreenKind::SurvivalMenu);
            break;
        case GameMode::Challenge:
            // No reset here: the posted call builds the challenge screens later, so right after
            // YES the stack is still unchanged.
            app.postChallengeSelect();
            break;
        case GameMode::Coop:
        case GameMode::Competitive60:
        case GameMode::Competitive150:
        case GameMode::Competitive300:
            // Below 60 frames per second the two-player menu is not shown; for example coop at 30
            // fps ends on the main menu by a posted call.
            if (app.fps_ < kMultiplayerFps) {
                app.postMainMenu();
            } else {
                resetViews(views);
                pushScreen(app, views, ScreenKind::MultiplayerMenu);
            }
            break;
        // Any other mode value, including one outside the listed ones, goes to the main menu by a
        // posted call.
        default:
            app.postMainMenu();
            break;
    }
}

RestartConfirmDialog::RestartConfirmDialog(GameApp& game, const Rect<float>& rect)
    : DialogView(game, rect, 8, 7, true, "YES", true, "NO") {}

void RestartConfirmDialog::onLeftButton(ViewStack& views) {
    playClick(game_);
    GameApp& app = game_;
    Profile& profile = app.profile();
    switch (profile.play.gameMode) {
        case GameMode::Quest:
            // Only the checkpoint and the opening-scene flag change; working and saved upgrades
            // are left as they are.
            clearCheckpoint(profile);
            // The level starts again without its opening scene.
            profile.story.resumeCheckpoint = true;
            app.postStartLevel(profile.play.level);
            break;
        case GameMode::Challenge:
            // A challenge restarts by its challenge index rather than the story level, so index 3
            // starts level 3.
            app.postStartLevel(profile.play.challengeIndex);
            break;
        default:
            // Every other mode starts level 0.
            app.postStartLevel(0);
            break;
    }
}

}  // namespace vosk

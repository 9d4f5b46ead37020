#include "game/frontend/main_menu_view.h"

#include "engine/core/log_message.h"
#include "engine/core/platform_factory.h"
#include "engine/scene/manager.h"
#include "game/app/game_app.h"

namespace vosk {

namespace {
// Two-player games need the game centre and a device fast enough for 60 frames per second.
constexpr float kMultiplayerFps = 60.0f;
// The game's name over the buttons.
constexpr int kTitleKey = 15;
}  // namespace

MainMenuView::MainMenuView(GameApp& game, const Rect<float>& rect)
    : FrontEndView(game, rect, kLayout, Kind::Menu) {
    GameApp& app = game_;
    app.profile().play.gameMode = GameMode::None;
    questButton_ = addPushButton(2, &MainMenuView::onQuest);
    survivalButton_ = addPushButton(4, &MainMenuView::onSurvival);
    const std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    challengesButton_ = addPushButton(6, &MainMenuView::onChallenges);
    if (app.gameCenterAvailable_ && app.fps_ >= kMultiplayerFps) {
        multiplayerButton_ = addPushButton(8, &MainMenuView::onMultiplayer);
        placeCaption(9, font, "MULTIPLAYER");
    } else {
        // The caption's node stays, as the layout has it.
        dropNode(8);
    }
    moreGamesButton_ = addPushButton(10, &MainMenuView::onMoreGames);
    optionsButton_ = addPushButton(13, &MainMenuView::onOptions);
    placeCaption(3, font, "QUEST");
    placeCaption(5, font, "SURVIVAL");
    placeCaption(7, font, "CHALLENGES");
    placeCaption(14, font, "OPTIONS");
    placeCaption(11, font, "MORE GAMES");
    placeCaption(kTitleKey, res::getFont(kTitleFont), "INKBLADE");
    app.setMusicVolume(app.profile().settings.musicVolume);
    playMenuTheme(game_);
    attachExtrasPanel(12);
    app.showNews();
    app.checkRatePrompt();
}

MainMenuView::~MainMenuView() {
    game_.closeNews();
}

void MainMenuView::onQuest(ViewStack& views) {
    GameApp& game = game_;  // this screen is deleted below
    playClick(game);
    if (game.profile().story.activeLevelMax < 0) {
        pushScreen(game, views, ScreenKind::DifficultyMenu);
        return;
    }
    // This menu is gone after the reset.
    resetViews(views);
    pushScreen(game, views, ScreenKind::QuestMenu);
}

void MainMenuView::onSurvival(ViewStack& views) {
    GameApp& game = game_;  // this screen is deleted below
    playClick(game);
    resetViews(views);
    pushScreen(game, views, ScreenKind::SurvivalMenu);
}

void MainMenuView::onChallenges(ViewStack& views) {
    playClick(game_);
    GameApp& app = game_;
    app.profile().play.challengeIndex = 0;
    app.postChallengeSelect();
}

void MainMenuView::onMultiplayer(ViewStack& views) {
    GameApp& game = game_;  // this screen is deleted below
    playClick(game);
    resetViews(views);
    pushScreen(game, views, ScreenKind::MultiplayerMenu);
}

void MainMenuView::onMoreGames(ViewStack& views) {
    playClick(game_);
    const std::string address = game_.webAddresses().promotion(game_.displayType_);
    if (address.empty()) {
        // No made-up page: the player is told there is none, and OK goes back to the menu.
        LogMessage(LOG_WARNING) << "No promotion page: the build set no promotion host";
        pushScreen(game_, views, ScreenKind::NoMoreGamesDialog);
        return;
    }
    if (!PlatformFactory::createSystem)
        return;
    const std::unique_ptr<System> system(PlatformFactory::createSystem());
    if (system)
        system->openUrl(address, true);
}

void MainMenuView::onOptions(ViewStack& views) {
    playClick(game_);
    pushScreen(game_, views, ScreenKind::Options);
}

}  // namespace vosk

#include "game/app/screen_factory.h"

#include "game/frontend/front_end_screens.h"
#include "game/frontend/stand_in_view.h"
#include "game/hero/hero.h"
#include "game/ingame/game_view.h"
#include "game/ingame/power_gesture_view.h"
#include "game/ingame/tutorial_game_view.h"

namespace vosk {

const char* screenKindName(ScreenKind kind) {
    switch (kind) {
        case ScreenKind::MainMenu:
            return "MainMenuView";
        case ScreenKind::QuestMenu:
            return "QuestMenuView";
        case ScreenKind::ChallengeList:
            return "ChallengeListView";
        case ScreenKind::ChallengeSelect:
            return "ChallengeSelectView";
        case ScreenKind::PauseMenu:
            return "PauseMenuView";
        case ScreenKind::PowerGesture:
            return "PowerGestureView";
        case ScreenKind::UpgradeHint:
            return "UpgradeHintView";
        case ScreenKind::LevelComplete:
            return "LevelCompleteView";
        case ScreenKind::ExtrasPanel:
            return "ExtrasPanelView";
        case ScreenKind::ChapterPicture:
            return "ChapterPictureView";
        case ScreenKind::ChapterSummary:
            return "ChapterSummaryView";
        case ScreenKind::MultiplayerSurvivalResult:
            return "MultiplayerSurvivalResultView";
        case ScreenKind::GameOverDialog:
            return "GameOverDialog";
        case ScreenKind::TowerSummary:
            return "TowerSummaryView";
        case ScreenKind::WavesSummary:
            return "WavesSummaryView";
        case ScreenKind::HardcoreSummary:
            return "HardcoreSummaryView";
        case ScreenKind::ChallengeCompleted:
            return "ChallengeCompletedView";
        case ScreenKind::ChallengeFailedDialog:
            return "ChallengeFailedDialog";
        case ScreenKind::DoneDialog:
            return "DoneDialog";
        case ScreenKind::StoryEvent:
            return "StoryEventView";
        case ScreenKind::Cutscene:
            return "CutsceneView";
        case ScreenKind::DifficultyMenu:
            return "DifficultyMenuView";
        case ScreenKind::SurvivalMenu:
            return "SurvivalMenuView";
        case ScreenKind::MultiplayerMenu:
            return "MultiplayerMenuView";
        case ScreenKind::Options:
            return "OptionsView";
        case ScreenKind::ChapterSelect:
            return "ChapterSelectView";
        case ScreenKind::NewGameConfirmDialog:
            return "NewGameConfirmDialog";
        case ScreenKind::SkipTutorialDialog:
            return "SkipTutorialDialog";
        case ScreenKind::Game:
            return "GameView";
        case ScreenKind::TutorialGame:
            return "TutorialGameView";
        case ScreenKind::Upgrade:
            return "UpgradeView";
    }
    return "?";
}

std::unique_ptr<View> GameScreenFactory::make(ScreenKind kind, const ScreenArgs& args) {
    const Rect<float>& r = args.rect;
    switch (kind) {
        case ScreenKind::Game:
            return std::make_unique<GameView>(r.origin.x, r.origin.y, r.size.x, r.size.y,
                                              args.level);
        case ScreenKind::TutorialGame:
            return std::make_unique<TutorialGameView>(r.origin.x, r.origin.y, r.size.x, r.size.y,
                                                      args.level);
        case ScreenKind::Cutscene:
        case ScreenKind::StoryEvent:
            return std::make_unique<PassingStandInView>(kind, args);
        case ScreenKind::PowerGesture:
            return std::make_unique<PowerGestureView>(r.origin.x, r.origin.y, r.size.x, r.size.y,
                                                      args.hero);
        default:
            break;
    }
    if (std::unique_ptr<View> screen = makeFrontEndScreen(kind, args))
        return screen;
    return std::make_unique<View>(args.rect, nullptr, true, true);
}

Hero* GameScreenFactory::firstPlayerHero(View* view) {
    auto* game = dynamic_cast<GameView*>(view);
    return game ? game->firstPlayerHero() : nullptr;
}

}  // namespace vosk

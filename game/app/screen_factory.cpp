/*
 * Turns each screen kind into the name of the view it stands for; the screen-flow tests build and
 * compare view stacks by these names. The function is a stateless switch and returns string
 * literals, so the pointer it gives stays valid for the whole program and the caller frees
 * nothing.
 */
#include "game/app/screen_factory.h"

namespace vosk {

// Every case has its own text, so a name maps back to exactly one kind, and the tests' name lookup
// relies on that.
const char* screenKindName(ScreenKind kind) {
    // There is no default label: a value outside the enumerators, such as an integer cast to
    // ScreenKind, matches no case and falls through to "?".
    switch (kind) {
        case ScreenKind::MainMenu:
            return "MainMenuView";
        case ScreenKind::QuestMenu:
            return "QuestMenuView";
        case ScreenKind::ChallengeList:
            return "ChallengeListView";
        case ScreenKind::ChallengeSelect:
            return "ChallengeSelectView";
        case ScreenKind::ChallengeIntro:
            return "ChallengeIntroView";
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
        // The names are the views' own names, not built from the kind by a rule: the dialogs and
        // NinjutsuPanel carry no View suffix.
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
        case ScreenKind::SurvivalIntro:
            return "SurvivalIntroView";
        case ScreenKind::MultiplayerMenu:
            return "MultiplayerMenuView";
        case ScreenKind::CompetitiveMenu:
            return "CompetitiveMenuView";
        case ScreenKind::Options:
            return "OptionsView";
        case ScreenKind::Credits:
            return "CreditsView";
        case ScreenKind::ChapterSelect:
            return "ChapterSelectView";
        case ScreenKind::NewGameConfirmDialog:
            return "NewGameConfirmDialog";
        case ScreenKind::NoMoreGamesDialog:
            return "NoMoreGamesDialog";
        case ScreenKind::SkipTutorialDialog:
            return "SkipTutorialDialog";
        case ScreenKind::WaitingForPlayerDialog:
            return "WaitingForPlayerDialog";
        case ScreenKind::Game:
            return "GameView";
        case ScreenKind::TutorialGame:
            return "TutorialGameView";
        case ScreenKind::Upgrade:
            return "UpgradeView";
        case ScreenKind::NinjutsuPanel:
            return "NinjutsuPanel";
    }
    // Reached only for a value that no case names.
    return "?";
}

}  // namespace vosk

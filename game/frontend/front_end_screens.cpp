/*
 * Builds every front-end screen by kind for the screen factory, and refuses any screen that would
 * leave the player stuck. makeScreenOfKind maps each kind to its view and passes it the extra
 * arguments it needs from ScreenArgs. It checks the main menu's layout and fonts, and a chapter
 * picture's existence, before building those screens. makeFrontEndScreen then passes the result
 * through unlessLayoutLost, which drops a front-end view whose layout failed to load; partLoads
 * writes the error line for each refusal. makeGameScreen puts the in-game factory ahead of all
 * this.
 */
#include "game/frontend/front_end_screens.h"

#include <cassert>

#include "engine/core/log_message.h"
#include "engine/scene/composition.h"
#include "engine/scene/manager.h"
#include "game/frontend/challenge_intro_view.h"
#include "game/frontend/challenge_list_view.h"
#include "game/frontend/challenge_results_view.h"
#include "game/frontend/challenge_select_view.h"
#include "game/frontend/chapter_picture_view.h"
#include "game/frontend/chapter_select_view.h"
#include "game/frontend/competitive_menu_view.h"
#include "game/frontend/credits_view.h"
#include "game/frontend/dialog_view.h"
#include "game/frontend/difficulty_menu_view.h"
#include "game/frontend/extras_panel_view.h"
#include "game/frontend/level_results_view.h"
#include "game/frontend/main_menu_view.h"
#include "game/frontend/multiplayer_menu_view.h"
#include "game/frontend/multiplayer_survival_result_view.h"
#include "game/frontend/ninjutsu_panel.h"
#include "game/frontend/options_view.h"
#include "game/frontend/pause_menu_view.h"
#include "game/frontend/quest_menu_view.h"
#include "game/frontend/survival_intro_view.h"
#include "game/frontend/survival_menu_view.h"
#include "game/frontend/survival_summary_view.h"
#include "game/frontend/two_player_menu_kit.h"
#include "game/frontend/upgrade_hint_view.h"
#include "game/frontend/upgrade_view.h"
#include "game/ingame/in_game_screens.h"

namespace vosk {

namespace {

// Whether something a screen cannot be without loaded. When not, one ERROR line names the
// screen, what it lacks and the pack file: as damaged game data, unless the pack could not be
// opened for a reason of the system's (no descriptors left, no permission), which it then says.
bool partLoads(bool loaded, const char* screen, const char* part, res::Id id) {
    // Nothing is logged for a part that loaded. The flag is returned either way, so calls can be
    // chained with &&.
    if (!loaded) {
        // The folder is looked up only on failure, to name the pack file in the message.
        const res::Folder& folder = res::Manager::instance().folder(id.folder);
        LogMessage message(LOG_ERROR);
        message << "Cannot build the " << screen << ": its " << part << " {" << id.folder << ", "
                << id.res << "} does not load from pack " << folder.fileName();
        // An empty openFailure means the pack itself opened, so the missing part is blamed on the
        // data. Otherwise the system's reason is reported instead.
        if (folder.openFailure().empty())
            message << "; the game data is damaged, install it again";
        else
            message << ", which cannot be opened: " << folder.openFailure();
    }
    return loaded;
}

// The main menu needs its layout and the fonts of its captions and title: buttons that say
// nothing leave the player no way on.
bool mainMenuBuilds() {
    // The && chain stops at the first missing part, so at most one error line is written, and the
    // layout is checked before either font.
    return partLoads(getComposition(MainMenuView::kLayout) != nullptr, "main menu", "layout",
                     MainMenuView::kLayout) &&
           partLoads(res::getFont(kCaptionFont) != nullptr, "main menu", "font", kCaptionFont) &&
           partLoads(res::getFont(kTitleFont) != nullptr, "main menu", "font", kTitleFont);
}

// A screen whose layout did not load would show none of its buttons, leaving no way back:
// it is not opened, and the screen below stays (or the main menu comes back).
std::unique_ptr<View> unlessLayoutLost(ScreenKind kind, std::unique_ptr<View> screen) {
    // A null screen, or a view that is not a FrontEndView, passes through unchanged: dynamic_cast
    // of null yields null, and only front-end views report a layout.
    const auto* frontEnd = dynamic_cast<const FrontEndView*>(screen.get());
    if (!frontEnd || frontEnd->layoutLoaded())
        return screen;
    // Called with false only for its log line, using the kind's name and the layout id the view
    // holds.
    partLoads(false, screenKindName(kind), "layout", frontEnd->layout());
    return nullptr;
}

// Declared ahead so that makeFrontEndScreen, defined next, can call it while its body stays with
// the other helpers below.
std::unique_ptr<View> makeScreenOfKind(ScreenKind kind, GameApp& game, const ScreenArgs& args);

}  // namespace

std::unique_ptr<View> makeFrontEndScreen(ScreenKind kind, GameApp& game, const Rect<float>& rect) {
    // Only game and rect are set here, and every other field stays as ScreenArgs leaves it. This
    // overload therefore suits only kinds that read nothing more.
    ScreenArgs args;
    args.game = &game;
    args.rect = rect;
    return makeFrontEndScreen(kind, args);
}

std::unique_ptr<View> makeFrontEndScreen(ScreenKind kind, const ScreenArgs& args) {
    // The assert acts only in debug builds, but the dereference below needs game set in every
    // build.
    assert(args.game && "a front-end screen is made for a game");
    return unlessLayoutLost(kind, makeScreenOfKind(kind, *args.game, args));
}

namespace {

std::unique_ptr<View> makeScreenOfKind(ScreenKind kind, GameApp& game, const ScreenArgs& args) {
    const Rect<float>& rect = args.rect;
    switch (kind) {
        case ScreenKind::PauseMenu:
            return std::make_unique<PauseMenuView>(game, rect);
        case ScreenKind::LevelComplete:
            return std::make_unique<LevelCompleteView>(game, rect);
        case ScreenKind::ChapterSummary:
            return std::make_unique<ChapterSummaryView>(game, rect, args.chapter);
        case ScreenKind::MainMenu:
            // Every way through the game starts here: without its layout nothing can be
            // played, and the caller ends start-up.
            if (!mainMenuBuilds())
                return nullptr;
            return std::make_unique<MainMenuView>(game, rect);
        case ScreenKind::QuestMenu:
            return std::make_unique<QuestMenuView>(game, rect);
        case ScreenKind::DifficultyMenu:
            return std::make_unique<DifficultyMenuView>(game, rect);
        case ScreenKind::MultiplayerMenu:
            return std::make_unique<MultiplayerMenuView>(game, rect);
        case ScreenKind::CompetitiveMenu:
            return std::make_unique<CompetitiveMenuView>(game, rect);
        case ScreenKind::MultiplayerSurvivalResult:
            return std::make_unique<MultiplayerSurvivalResultView>(game, rect);
        case ScreenKind::DoneDialog:
            return std::make_unique<DoneDialog>(game, rect);
        case ScreenKind::SkipTutorialDialog:
            return std::make_unique<SkipTutorialDialog>(game, rect);
        case ScreenKind::WaitingForPlayerDialog:
            return std::make_unique<WaitingForPlayerDialog>(game, rect);
        case ScreenKind::GameOverDialog:
            return std::make_unique<GameOverDialog>(game, rect);
        case ScreenKind::NewGameConfirmDialog:
            return std::make_unique<NewGameConfirmDialog>(game, rect);
        case ScreenKind::NoMoreGamesDialog:
            return std::make_unique<NoMoreGamesDialog>(game, rect);
        case ScreenKind::ChapterSelect:
            return std::make_unique<ChapterSelectView>(game, rect);
        case ScreenKind::ChapterPicture:
            // An unknown picture number logs a warning rather than an error, and yields null so
            // that nothing is pushed.
            if (!ChapterPictureView::hasPicture(args.picture)) {
                LogMessage(LOG_WARNING) << "No chapter picture " << args.picture;
                return nullptr;
            }
            return std::make_unique<ChapterPictureView>(game, rect, args.picture);
        case ScreenKind::Upgrade:
            return std::make_unique<UpgradeView>(game, rect, args.upgradeOpener);
        case ScreenKind::NinjutsuPanel:
            return std::make_unique<NinjutsuPanel>(game, rect);
        case ScreenKind::UpgradeHint:
            return std::make_unique<UpgradeHintView>(game, rect);
        case ScreenKind::ExtrasPanel:
            // x and y are the placeholder point that the panel's root is anchored at.
            return std::make_unique<ExtrasPanelView>(game, rect, args.x, args.y);
        case ScreenKind::Options:
            return std::make_unique<OptionsView>(game, rect);
        case ScreenKind::Credits:
            return std::make_unique<CreditsView>(game, rect);
        case ScreenKind::SurvivalMenu:
            return std::make_unique<SurvivalMenuView>(game, rect);
        case ScreenKind::SurvivalIntro:
            return std::make_unique<SurvivalIntroView>(game, rect);
        case ScreenKind::TowerSummary:
            return std::make_unique<TowerSummaryView>(game, rect);
        case ScreenKind::WavesSummary:
            return std::make_unique<WavesSummaryView>(game, rect);
        case ScreenKind::HardcoreSummary:
            return std::make_unique<HardcoreSummaryView>(game, rect);
        case ScreenKind::ChallengeList:
            return std::make_unique<ChallengeListView>(game, rect);
        case ScreenKind::ChallengeSelect:
            return std::make_unique<ChallengeSelectView>(game, rect);
        case ScreenKind::ChallengeIntro:
            return std::make_unique<ChallengeIntroView>(game, rect, args.challenge);
        case ScreenKind::ChallengeCompleted:
            return std::make_unique<ChallengeCompletedView>(game, rect);
        case ScreenKind::ChallengeFailedDialog:
            return std::make_unique<ChallengeFailedDialog>(game, rect);
        // Kinds not listed here, including the in-game ones, give null.
        default:
            return nullptr;
    }
}

}  // namespace

std::unique_ptr<View> makeGameScreen(ScreenKind kind, const ScreenArgs& args,
                                     const LevelMaker& levelMaker) {
    // The in-game factory is asked first. A null from it means the kind is not one of its screens,
    // and the front end gets a try.
    if (std::unique_ptr<View> screen = makeInGameScreen(kind, args, levelMaker))
        return screen;
    return makeFrontEndScreen(kind, args);
}

}  // namespace vosk

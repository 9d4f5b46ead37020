#pragma once

#include <memory>

#include "engine/app/view.h"
#include "engine/core/rect.h"

namespace vosk {

class GameApp;

// The screens the game application opens, by the name of their view.
enum class ScreenKind {
    MainMenu,
    QuestMenu,
    ChallengeList,
    ChallengeSelect,
    // Pushed by the challenge list and the challenge results.
    ChallengeIntro,
    PauseMenu,
    PowerGesture,
    UpgradeHint,
    LevelComplete,
    ExtrasPanel,
    ChapterPicture,
    ChapterSummary,
    MultiplayerSurvivalResult,
    GameOverDialog,
    TowerSummary,
    WavesSummary,
    HardcoreSummary,
    ChallengeCompleted,
    ChallengeFailedDialog,
    DoneDialog,
    StoryEvent,
    Cutscene,
    // Pushed by the front end's own screens.
    DifficultyMenu,
    SurvivalMenu,
    SurvivalIntro,
    MultiplayerMenu,
    CompetitiveMenu,
    Options,
    ChapterSelect,
    NewGameConfirmDialog,
    NoMoreGamesDialog,
    SkipTutorialDialog,
    // Over the two-player menus while a second player is looked for.
    WaitingForPlayerDialog,
    // The game screen of a level, and the tutorial's.
    Game,
    TutorialGame,
    // Pushed by the game screen's DOJO button.
    Upgrade,
    // The upgrade screen's NINJUTSU tab, over the screen's panel area.
    NinjutsuPanel,
    // Pushed by the options screen's CREDITS.
    Credits,
};

// Where the upgrade screen was opened from: a game (its screen, the pause menu, the chapter
// summary, the upgrade hint), whose progress the game itself commits or reverts, or a menu
// outside any game, where the screen works on the saved progress and keeps what it buys.
enum class UpgradeOpener { Game, Menu };

const char* screenKindName(ScreenKind kind);

// What a screen is made with; each kind reads the fields it needs.
struct ScreenArgs {
    // The game the screen serves: its profile, tables, sounds and screen changes. The game
    // application fills it in for every screen it makes; a screen hands it on to what it makes.
    GameApp* game = nullptr;
    Rect<float> rect;
    int level = 0;
    int chapter = 0;
    int picture = 0;
    float x = 0, y = 0;  // the extras panel's position
    int event = 0;
    float value = 0;
    // A cutscene: its folder and part, and what follows it.
    int folder = 0, part = 0, nextFolder = 0, nextPart = 0, next = 0;
    // The screen that opens this one: the upgrade screen's game screen, pause menu or chapter
    // summary; the game screen under the power-gesture overlay or a story event, whose hero
    // the overlay works with.
    View* opener = nullptr;
    UpgradeOpener upgradeOpener = UpgradeOpener::Game;
    // The challenge an intro shows.
    int challenge = 0;
};

// Makes the game's screens. The game application holds one and makes every screen through it:
// the program's set-up gives it the program's own, tests a recording one.
class ScreenFactory {
  public:
    virtual ~ScreenFactory() = default;
    virtual std::unique_ptr<View> make(ScreenKind kind, const ScreenArgs& args) = 0;
};

}  // namespace vosk

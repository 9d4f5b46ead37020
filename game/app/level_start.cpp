// Starting a level: the game screen for a level number of the current mode, the end of a mode
// whose levels are used up, and the random place of the endless waves and hardcore levels.
#include "game/app/game_app.h"
#include "game/app/game_random.h"
#include "game/app/level_numbers.h"

namespace vosk {

namespace {

constexpr int kStorySlot = 0;
constexpr int kHardcoreSlot = 3;
constexpr int kWavesSlot = 5;
constexpr int kFirstTwoPlayerSlot = 6;
// A waves run past its table goes on from this level.
constexpr int kWavesRestart = 10;

// Places the endless levels are played on, by option index: bamboo forest, village, port,
// ship, ship dungeon, stairway, sakura.
constexpr int kPlaceOptions[] = {1, 2, 3, 4, 5, 7, 8};
constexpr int kFirstOptions = 3;
// The options offered once the story has reached a place: sakura opens all seven, the stairway
// six, the ship dungeon five, the ship four.
struct Unlock {
    int place;
    int options;
};
constexpr Unlock kUnlocks[] = {{8, 7}, {7, 6}, {5, 5}, {4, 4}};

// A random option below n, never last again.
int drawOption(GameRandom& random, int n, int last) {
    int pick = static_cast<int>(random.next() % n);
    if (pick == last)
        pick = pick == 0 ? n - 1 : pick - 1;
    return pick;
}

// The position of the story's first entry of place, or 0 when none has it.
int storyPosition(const ArenaTable& story, int place) {
    const int filled = std::min(story.entryCount, ArenaTable::kEntries);
    for (int i = 0; i < filled; ++i) {
        if (story.entries[i].group == place)
            return i;
    }
    return 0;
}

// Writes the place the level is played on where its map reads it.
void writePlace(GameApp& app, bool waves, int level, int place) {
    if (!waves) {
        app.tables().arenaTables[kHardcoreSlot].entries[0].group = place;
        return;
    }
    for (int i = 0; i < ArenaTable::kEntries; ++i)
        app.tables().arenaTables[kWavesSlot].entries[i].group = i == level ? place : -1;
}

// Picks the place of a waves or hardcore level from the options the story has opened.
void pickPlace(GameApp& app, int level) {
    Profile& p = app.profile();
    const bool waves = p.play.gameMode == GameMode::Waves;
    int& last = waves ? p.play.lastWavesPick : p.play.lastHardcorePick;
    GameRandom& random = app.worldContext().random();
    int pick = drawOption(random, kFirstOptions, last);
    writePlace(app, waves, level, kPlaceOptions[pick]);
    for (const Unlock& unlock : kUnlocks) {
        if (storyPosition(app.tables().arenaTables[kStorySlot], unlock.place) <=
            p.story.globalLevelMax) {
            pick = drawOption(random, unlock.options, last);
            writePlace(app, waves, level, kPlaceOptions[pick]);
            break;
        }
    }
    last = pick;
}

// The story's levels are used up: the progress reaches past the last one and the difficulty's
// completion counters are set.
void finishQuest(Profile& p, int level) {
    p.story.activeLevel = level;
    if (p.story.activeLevelMax < level)
        p.story.activeLevelMax = level;
    if (p.story.globalLevelMax < level) {
        p.story.globalLevelMax = level;
        p.unlockChallengesByStory();
    }
    p.story.activeLevel = -1;
    switch (p.play.difficulty) {
        case 2:
            p.achievements.completeQuestHard = 1;
            [[fallthrough]];
        case 1:
            p.achievements.completeQuestMedium = 1;
            [[fallthrough]];
        case 0:
            p.achievements.completeQuestEasy = 1;
            break;
        default:
            break;
    }
}

}  // namespace

void GameApp::startLevel(ViewStack& views, int level) {
    Profile& p = *profile_;
    const int slot = modeSlot();
    const int entries = slot >= 0 ? tables_.arenaTables[slot].entryCount : 0;
    ScreenArgs args;

    bool twoPlayerTest = true;
    if (p.play.gameMode == GameMode::Waves && (level == 0 || level >= entries)) {
        if (level == 0) {
            // A new waves run: no pick yet, nothing carried over.
            p.play.lastWavesPick = -1;
            p.play.carriedKillCount = 0;
            p.play.carriedHealth = 0;
        } else {
            level = kWavesRestart;
        }
        twoPlayerTest = false;
    }
    clearViews(views);
    if (twoPlayerTest && level >= kHostLevels) {
        multiplayerActive_ = true;
        for (int s = kFirstTwoPlayerSlot; s < GameTables::kModeSlots; ++s)
            tables_.arenaTables[s].entries[0].group = multiplayerMapGroup_;
        args.level = level;
        pushScreen(views, ScreenKind::Game, args);
        return;
    }

    // Two-player levels start at 1000: anything lower leaves the stack empty, and the screen
    // flow's guard brings the main menu.
    if (p.play.gameMode == GameMode::TwoPlayerLevel)
        return;
    multiplayerActive_ = false;
    if (p.play.gameMode == GameMode::Challenge) {
        if (level == p.play.challengeIndex) {
            args.level = level;
            pushScreen(views, ScreenKind::Game, args);
        } else {
            postMainMenu();
        }
        return;
    }
    if (level >= entries) {
        if (p.play.gameMode == GameMode::Quest)
            finishQuest(p, level);
        pushScreen(views, ScreenKind::MainMenu);
        return;
    }
    args.level = level;
    if (p.play.gameMode == GameMode::Quest && (level == 0 || level == 2)) {
        pushScreen(views, ScreenKind::TutorialGame, args);
        return;
    }
    if (p.play.gameMode == GameMode::Waves || p.play.gameMode == GameMode::Hardcore)
        pickPlace(*this, level);
    pushScreen(views, ScreenKind::Game, args);
}

}  // namespace vosk

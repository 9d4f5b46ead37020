#pragma once

namespace vosk {

// The kind of game being played, as the profile holds it. The numbers matter: the mode slots
// and the two-player level numbers are derived from them.
enum class GameMode : int {
    None = -1,  // the menus' value while no game has been chosen
    Quest = 0,
    Tower = 1,
    Waves = 2,
    Hardcore = 3,
    Challenge = 4,
    Coop = 5,
    TwoPlayerLevel = 6,
    // The three competitive games, by their time limit in seconds.
    Competitive60 = 7,
    Competitive150 = 8,
    Competitive300 = 9,
};

// Co-operative survival, the two-player level and the three competitive games.
inline bool isTwoPlayerMode(GameMode mode) {
    return mode >= GameMode::Coop && mode <= GameMode::Competitive300;
}

// Two-player games are played at medium difficulty, by host and guest.
constexpr int kTwoPlayerDifficulty = 1;

inline bool isCompetitiveMode(GameMode mode) {
    return mode >= GameMode::Competitive60 && mode <= GameMode::Competitive300;
}

// Whether the DOJO's upgrades count in the mode: not in challenges and two-player games, and
// not in hardcore, whose hero always plays at the first life and stamina levels.
inline bool offersUpgrades(GameMode mode) {
    return mode != GameMode::Hardcore &&
           (mode < GameMode::Challenge || mode > GameMode::Competitive300);
}

}  // namespace vosk

#pragma once

namespace vosk {

class GameRandom;
class Profile;
struct GameTables;

// Reads the game's configuration files and tables from the bundle, as at start-up: the records
// into the process's registry, the arena, challenge, combo and dojo tables into tables, and the
// challenges the story allows unlocked in profile. The tower's layouts are drawn from random.
void loadGameData(GameTables& tables, Profile& profile, GameRandom& random);

}  // namespace vosk

#pragma once

namespace vosk {

class Profile;
struct GameTables;

// Reads the game's configuration files and tables from the bundle, as at start-up: the records
// into the process's registry, the arena, challenge, combo and dojo tables into tables, and the
// challenges the story allows unlocked in profile.
void loadGameData(GameTables& tables, Profile& profile);

}  // namespace vosk

#pragma once

#include <string>

#include "game/app/game_records.h"

namespace vosk {

class CsvReader;
class GameRandom;

// The five ways a mode's arena table is read: where a line's arena number comes from, which
// cells become the row's floats, and where the place and the layout of its entries come from.
enum class ArenaVariant { Story, Waves, Hardcore, Tower, TwoPlayer };

// Place codes of the map types, and the codes of the arena layouts.
constexpr int kPlaceTutorial = 0;
constexpr int kPlaceBambooForest = 1;
constexpr int kPlaceShipDungeon = 5;
constexpr int kPlaceShipCargo = 6;
constexpr int kPlaceStairway = 7;
constexpr int kPlaceSakura = 8;
constexpr int kPlaceSakuraBoss = 9;
constexpr int kArenaSurvival = 90;
constexpr int kArenaBoss = 1000;

// The place code of a key cell, double quotes included ("\"village_arenas\"" -> 2); anything
// else is the bamboo forest. Only the story knows the tutorial's key.
int placeCode(const std::string& key, bool tutorialKnown);
// The arena code of a key cell, double quotes included; anything else is 0.
int arenaCode(const std::string& key);
// Whether a key cell names a place (the tutorial's only where it is known) or an arena layout.
bool knownPlaceKey(const std::string& key, bool tutorialKnown);
bool knownArenaKey(const std::string& key);
// The place code, with the sakura's boss arena played on the sakura's boss map.
int placeCodeFor(const std::string& placeKey, const std::string& arenaKey, bool tutorialKnown);

// Replaces the table from the lines of csv: the rows are cleared first, the entries are only
// overwritten up to the new count. The tower draws each entry's layout from random.
// Lines beyond the table's room are dropped, and bad cells and unknown keys are noted, on csv.
void readArenaTable(ArenaVariant variant, CsvReader& csv, ArenaTable& table, GameRandom& random);

}  // namespace vosk

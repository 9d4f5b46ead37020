#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/democontent/forest_content.h"

namespace vosk::tools::democontent {

// The ship's data: its deck (pack 19: a backdrop, two creeping tiles, each arena kind's back and
// front picture), its dungeon (pack 22), its cargo hold (pack 25) and the themes of the deck
// (pack 114) and of the decks below (pack 115). Spawn areas are indexed quads on each place's
// ground line.
constexpr float kShipGroundHeight = 80;
constexpr float kShipDungeonGroundHeight = 60;
constexpr float kShipCargoGroundHeight = 66;
constexpr int kShipTileWidth = 128;
// The keys of the two crates on the first deck picture {19, 3} that a story event takes away.
constexpr int kShipCrateKeys[2] = {0, 17};

// One arena picture: its back's number and width, its spawn areas and its front's number.
struct ShipArena {
    ForestArena back;
    uint16_t front;
};
// The deck's kinds by back number: code 1, code 2, the boss's, the transit arenas', the
// survival arena's and the sticks'.
const std::vector<ShipArena>& shipArenas();
// The dungeon's three looks (hold, survival, sticks) and the cargo hold, likewise.
const std::vector<ShipArena>& shipDungeonArenas();
const ShipArena& shipCargoArena();

std::vector<uint8_t> shipDeck();     // pack 19
std::vector<uint8_t> shipDungeon();  // pack 22
std::vector<uint8_t> shipCargo();    // pack 25

// Writes the five packs into the data folder.
bool writeShipPacks(const std::string& folder);

}  // namespace vosk::tools::democontent

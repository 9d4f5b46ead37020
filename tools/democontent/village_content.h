#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/democontent/forest_content.h"

namespace vosk::tools::democontent {

// The village's data: front pieces and arena scenery (pack 13) and its two themes (pack 112).
// Each arena's picture holds its own sky, roofs and ground; its spawn areas are indexed quads
// standing on the village's ground line.
constexpr float kVillageGroundHeight = 72;

// The front pieces {13, 0} to {13, 3}: their widths, in resource order.
const std::vector<int>& villageFrontWidths();
// The arena pictures {13, 4} to {13, 12}, in resource order.
const std::vector<ForestArena>& villageArenas();

std::vector<uint8_t> villageScenery();  // pack 13
std::vector<uint8_t> villageThemes();   // pack 112

// Writes the two packs into the data folder.
bool writeVillagePacks(const std::string& folder);

}  // namespace vosk::tools::democontent

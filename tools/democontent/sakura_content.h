#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/democontent/forest_content.h"

namespace vosk::tools::democontent {

// The cherry grove's data: a backdrop, three tiled rows and the arenas' scenery (pack 31) and
// its two themes (pack 117). The arena pictures hold only the ground and what stands on it,
// so the rows behind show through; their spawn areas stand on the grove's ground line.
constexpr float kSakuraGroundHeight = 70;

// The tiles {31, 1} to {31, 3}: their widths.
const std::vector<int>& sakuraTileWidths();
// The arena pictures {31, 4} (the grove), {31, 5} (the boss's) and {31, 6} (survival).
const std::vector<ForestArena>& sakuraArenas();

std::vector<uint8_t> sakuraScenery();  // pack 31
std::vector<uint8_t> sakuraThemes();   // pack 117

// Writes the two packs into the data folder.
bool writeSakuraPacks(const std::string& folder);

}  // namespace vosk::tools::democontent

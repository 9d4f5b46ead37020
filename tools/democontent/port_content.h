#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/democontent/forest_content.h"

namespace vosk::tools::democontent {

// The port's data: clouds drifting over the harbour (pack 15), its backdrops and the back and
// front pictures of each arena kind (pack 16) and its two themes (pack 113). The arenas' spawn
// areas are indexed quads standing on the port's ground line, inside the bounds the map
// reports for the kind.
constexpr float kPortGroundHeight = 64;
constexpr uint16_t kPortFirstDrifter = 25;

// One arena kind: its back picture's number, width and spawn areas (as a ForestArena), its
// front picture's number (0 without one) and how far the map moves its left and right bounds.
struct PortArena {
    ForestArena back;
    uint16_t front;
    float leftIn, rightIn;
};
// The kinds in the order of their back pictures' numbers.
const std::vector<PortArena>& portArenas();
// The drifting pictures {15, 25} to {15, 27}: their widths.
const std::vector<int>& portDrifterWidths();

std::vector<uint8_t> portDrifters();  // pack 15
std::vector<uint8_t> portScenery();   // pack 16
std::vector<uint8_t> portThemes();    // pack 113

// Writes the three packs into the data folder.
bool writePortPacks(const std::string& folder);

}  // namespace vosk::tools::democontent

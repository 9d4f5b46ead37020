#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/democontent/forest_content.h"

namespace vosk::tools::democontent {

// The stairway's data: a mountain temple's stone landings and the flights of steps between
// them (pack 28) and its two themes (pack 116). A flight rises kStairwayRise units between
// 150 units after its left edge and 165 before its right, so the next landing's floor meets
// its top step.
constexpr float kStairwayGroundHeight = 76;
constexpr float kStairwayRise = 378;
constexpr int kStairwayFlightWidth = 700;
constexpr float kStairwayClimbStart = 150;
constexpr float kStairwayClimbEnd = 165;

// The landings' back pictures, in arena-code order 1, 2, 3, 4, 60, 90, 50 ({28, 2}, {28, 4},
// {28, 6}, {28, 8}, {28, 10}, {28, 14}, {28, 16}); each front picture is the next number.
const std::vector<ForestArena>& stairwayLandings();
// The top of the flight's step at x (layer units from its left edge).
float stairwayStepTop(float x);

std::vector<uint8_t> stairwayScenery();  // pack 28
std::vector<uint8_t> stairwayThemes();   // pack 116

// Writes the two packs into the data folder.
bool writeStairwayPacks(const std::string& folder);

}  // namespace vosk::tools::democontent

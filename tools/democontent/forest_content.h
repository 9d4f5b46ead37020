#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/resource_id.h"

namespace vosk::tools::democontent {

// The bamboo forest's data: backdrops, arena scenery and tiles (pack 10), drifting mist
// (pack 9), the map's hint clips (pack 109) and the forest's two themes (pack 111). Scenery is
// built of colour quads; each arena's layer marks its spawn areas with indexed quads standing
// on the ground line.
constexpr float kForestGroundHeight = 70;
constexpr int kForestLayerHeight = 320;

// The scenery layers {10, 4} to {10, 10}, in resource order: their widths and spawn areas.
struct ForestArena {
    uint16_t res;
    int width;
    std::vector<std::pair<float, float>> spawnAreas;  // {left, width}, on the ground
};
const std::vector<ForestArena>& forestArenas();

// The hint clips the map plays, by resource number in pack 109.
const std::vector<uint16_t>& hintClips();
// The tips whose panel carries words (the first captain's and those over the enemy that struck
// the hero down, then the cargo hold's story panels), in the order their lines follow the
// tutorial's on the words page.
const std::vector<uint16_t>& wordedHintTips();
// The two lines a tip's panel says, also while its closing fades it; empty for a clip without
// words. A tip is at most 200 units wide (the map drops one that would leave the screen by that
// measure), so the words take two short lines.
std::vector<std::string> hintClipWords(uint16_t res);
// The picture of a line (0 or 1) of those words: after the power-gesture overlay's instruction
// on the tutorial's words page, a closing sharing its tip's.
res::Id hintWordsPicture(uint16_t res, int line);

std::vector<uint8_t> forestScenery();   // pack 10
std::vector<uint8_t> forestDrifters();  // pack 9
// Pack 109 with the power-gesture overlay's words at their number; the hint clips are drawn
// at the normal size whatever the scale.
// Pack 109; empty (with a line on stderr) when its words cannot be drawn.
std::vector<uint8_t> hintClipsPack(int scale);
std::vector<uint8_t> forestThemes();  // pack 111

// Writes the four packs into the data folder.
bool writeForestPacks(const std::string& folder);

}  // namespace vosk::tools::democontent

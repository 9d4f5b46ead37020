#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/vec2.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

// The bamboo forest's beasts: the burning stick (packs 45 and 47, one a look), the little
// monkey (pack 73) and the gorilla (its clips and figure in pack 65, beside the dust clips
// {65, 7} and {65, 8}), with their sounds.
constexpr int kStickClips = 3;
constexpr int kStickShape = 3;
constexpr int kMonkeyClips = 8;
constexpr int kMonkeyShape = 8;
constexpr int kGorillaClips = 7;
constexpr int kGorillaShape = 9;

// The figures stand on their position: the outlines start at y 0; the anchor is (0, 0).
std::vector<Vec2<float>> stickCutOutline();
std::vector<Vec2<float>> monkeyCutOutline();
std::vector<Vec2<float>> gorillaCutOutline();

// Look 0 (the village's, bamboo) in 45, look 1 (the forest's, branches) in 47: clips 0-2
// (lighting, rolling, breaking), the shape at 3, then the pictures and their page.
std::vector<uint8_t> stickPack(int look);
// Clips 0-7 (walk, idle, fall, land, leap, bounce back, recover, die), the shape at 8.
std::vector<uint8_t> monkeyPack();
// Pack 65 is shared: its first seven entries are the gorilla's clips (roar, leap up, drop,
// landing, recover, taunt, stunned); after the dust clips come its shape and its pictures.
void addGorillaClips(PackWriter& pack65);
void addGorillaFigure(PackWriter& pack65);

// Short 16-bit PCM WAVE files: two ignitions (128), the gorilla's leap, grunt, two roars and
// landing (129), three monkey chatters (131).
std::vector<uint8_t> stickSoundsPack();
std::vector<uint8_t> gorillaSoundsPack();
std::vector<uint8_t> monkeySoundsPack();
// Every pack above but 65.
bool writeForestBeastPacks(const std::string& folder);

}  // namespace vosk::tools::democontent

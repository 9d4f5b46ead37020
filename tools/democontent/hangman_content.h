#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/vec2.h"

namespace vosk::tools::democontent {

// The hangman's pack 75: its clips 0-6 (idle, set off, walk, stop, take a mine, throw, recover),
// the flight clip 7 the bullet and the mine share, their shape {75, 8}, the hangman's shape
// {75, 9}, the mine's floor clips 10-14, then the pictures and their texture page.
constexpr int kHangmanClips = 7;
constexpr int kFlightClip = 7;
constexpr int kProjectileShape = 8;
constexpr int kHangmanShape = 9;
constexpr int kFirstFloorClip = 10;
constexpr int kFloorClips = 5;

// The hangman's figure frame: the cut outline's top is the rope's end at y 0, the feet 118
// below it; the rope goes up from there in the picture.
std::vector<Vec2<float>> hangmanCutOutline();
std::vector<Vec2<float>> hangmanHitOutline();
constexpr float kHangmanFeetY = -118;
// The mine and the bullet stand on their position: their outlines start at y 0.
std::vector<Vec2<float>> mineOutline();

std::vector<uint8_t> hangmanPack();
// Short 16-bit PCM WAVE files: three creaks of the rope as it sets off (0-2), the mine's landing
// (3) and its explosion (4).
std::vector<uint8_t> hangmanSoundsPack();
bool writeHangmanPacks(const std::string& folder);

}  // namespace vosk::tools::democontent

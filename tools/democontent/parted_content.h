#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/vec2.h"

namespace vosk::tools::democontent {

// The parted kinds' packs. A kind's folder holds its clips first (entry i is clip i), then, in
// the folder of look 0, the figure; its three pictures (the legs layer B shows, the upper body
// of layer A, the arm and weapon of layer C) and their texture page come last. Brute: folders
// 49, 51, 53, 18 clips, figure {49, 18}. Swordsman: folder 43, 11 clips, figure {43, 11}.
// Captain: folder 55, 18 clips, figure {55, 18}.
struct PartedKindContent {
    const char* name;
    uint16_t firstFolder;
    int looks;
    int clipCount;
    uint16_t soundFolder;
    int soundCount;
};
extern const PartedKindContent kBruteContent;
extern const PartedKindContent kSwordsmanContent;
extern const PartedKindContent kCaptainContent;

// In every figure: the cut outline (child 3, 14 corners, the feet at its lowest point), the
// hit rectangle (child 4) and the anchor (child 5).
std::vector<Vec2<float>> partedCutOutline();
std::vector<Vec2<float>> partedHitOutline();
constexpr float kPartedFeetY = -60;

std::vector<uint8_t> partedPack(const PartedKindContent& kind, int look);
// Short 16-bit PCM WAVE files: the brute's display and swing; the captain's two voices, its
// attack and its call; the swordsman's guard, swing, hit and lunge.
std::vector<uint8_t> partedSoundsPack(const PartedKindContent& kind);
bool writePartedPacks(const std::string& folder);

}  // namespace vosk::tools::democontent

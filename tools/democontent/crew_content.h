#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/vec2.h"

namespace vosk::tools::democontent {

// The crew kinds' packs. A kind's clip folder holds its clips first (entry i is clip i), then,
// in the folder of look 0, the body layout; its two pictures (the legs the back layer shows,
// the torso the front layer shows) come last, and the skipper's look 0 ends with the crew's
// texture page, which holds every kind's and look's pictures (a row per kind, a column per
// look; so crew enemies of any kind and look draw in one batch). Skipper: folders 35, 37, 39,
// 41, 11 clips, body {35, 11}, page {35, 14}. Boatswain: 57, 59, 61, 63, 10 clips, body
// {57, 10}. Chief: folder 69, 11 clips, body {69, 11}.
struct CrewKindContent {
    const char* name;
    uint16_t firstFolder;
    int looks;
    int clipCount;
    uint16_t soundFolder;
    int soundCount;
};
extern const CrewKindContent kSkipperContent;
extern const CrewKindContent kBoatswainContent;
extern const CrewKindContent kChiefContent;

// In every body: the cut outline (child 2, 14 corners, 50 x 110, the feet at its lowest
// point), the hit rectangle (child 3) and the anchor (child 4).
std::vector<Vec2<float>> crewCutOutline();
std::vector<Vec2<float>> crewHitOutline();
constexpr float kCrewFeetY = -55;
constexpr float kCrewAnchorX = 3;

// The crew's texture page as the skipper's look 0 holds it (RGBA, the bottom row first) and the
// row its pictures of a kind start at.
struct CrewPage {
    int width, height;
    std::vector<uint8_t> rgba;
};
CrewPage crewPage();
int crewPageRow(const CrewKindContent& kind);

// The pack of a kind's look (0 to looks - 1).
std::vector<uint8_t> crewPack(const CrewKindContent& kind, int look);
// The kind's sounds: short 16-bit PCM WAVE files (voices 0-2, the strike 3, the chief's shove 4).
std::vector<uint8_t> crewSoundsPack(const CrewKindContent& kind);
// Writes every crew pack and sound pack into folder; false (with a message on stderr) on failure.
bool writeCrewPacks(const std::string& folder);

}  // namespace vosk::tools::democontent

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/rgba.h"
#include "engine/scene/resource_id.h"
#include "game/config/pack_numbers.h"

namespace vosk::tools {

// The game's data folder as far as the program needs it today: the engine configuration and
// the opening pictures. Everything is drawn here, deterministically, so the same tool always
// writes the same bytes.
namespace democontent {

// The opening pictures the game shows first: the title card and the card after it.
constexpr res::Id kTitleCard(pack::kTitleCardFolder, 0);
constexpr res::Id kSecondCard(pack::kTitleCardFolder, 1);

// Both cards are this many pixels, on texture pages of kPageSize x kPageSize, times the scale
// they are drawn at.
constexpr int kCardWidth = 480;
constexpr int kCardHeight = 320;
constexpr int kPageSize = 512;
// The scale of "1@2x.mp", which screens whose canvas is as many points as pixels (960 x 640 and
// 1024 x 768) read in place of "1.mp".
constexpr int kHighResolutionScale = 2;

// Landmarks of the title card, as fractions of its size from the top left, for whoever checks
// what the screen shows: plain paper, the ink ring and the red seal.
struct Landmark {
    float x, y;
    Rgba colour;
    int tolerance;  // per channel
};
extern const Landmark kTitlePaper;
extern const Landmark kTitleInk;
extern const Landmark kTitleSeal;

// An RGBA picture, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Rgba at(int x, int y) const;
};

// The mean colour of the 5 x 5 pixels around a landmark of a picture of any size (RGBA, top
// row first), so single specks of paper or ink do not decide.
Rgba sampleLandmark(const std::vector<uint8_t>& rgba, int width, int height, const Landmark& l);

// The cards at kCardWidth * scale x kCardHeight * scale: the same drawing, finer.
Picture drawTitleCard(int scale = 1);
Picture drawSecondCard(int scale = 1);

// The bytes of "conf.xml": frame limit 60.
std::string engineConfig();
// Pack 1: the two cards as IMAGE entries 0 and 1 over TEXTURE pages 2 and 3, at a scale.
std::vector<uint8_t> openingPack(int scale = 1);

// Pack 78: the game's loose pictures (enemy shadows and more), each added by its subsystem.
std::vector<uint8_t> picturesPack();

// Pack 121, the interface sounds (interface_sounds.cpp): 16-bit mono PCM WAVE clips, tag
// "wav", at kSoundRate; entry 7 is the buttons' click, entry 4 the game-over sound
// (frontend_content.cpp), 5 and 6 the hero's orb and no-power sounds, 8 the level's time warning
// (level_content.cpp), 1 a panel's opening sound (dojo_content.cpp), the others plain blips.
constexpr res::Id kButtonClick(pack::kInterfaceSoundFolder, pack::kButtonClick);
constexpr int kSoundRate = 22050;
std::vector<uint8_t> interfaceSoundPack();
// A 16-bit mono PCM WAVE file of the samples, and a sine blip that fades out.
std::vector<uint8_t> pcm16Wave(const std::vector<int16_t>& samples, int rate);
std::vector<int16_t> blip(double frequency, double seconds, double decay, int rate);

// Pack 3: the screen layouts, each added by its screens, at a scale (2 for "3@2x.mp").
std::vector<uint8_t> layoutsPack(int scale);

// Writes conf.xml, the packs and the tuning files into folder; false (with a message on stderr)
// on failure.
bool writeDataFolder(const std::string& folder);
// The high displays ask for "N@2x.mp" before "N.mp". A pack no part draws at twice the size
// (the world and its sounds, which those displays draw in points in their offscreen pass) is
// linked under that name (copied where a link cannot be made), so the game finds it at once;
// false on failure.
bool writeHighDisplayCopies(const std::string& folder);

}  // namespace democontent
}  // namespace vosk::tools

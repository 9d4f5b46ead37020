#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/resource_id.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

class SoundPack;

// The HUD's own resources: the power gauge's layout (pack 83), the two-player kill panel
// (pack 81), the challenge stars (pack 2) and the gauge's and the checkpoint's sounds (pack
// 121). Lower numbers of each pack are empty layouts, but for the jutsu cards of pack 83
// (ninjutsu_content.h).
constexpr uint16_t kStarFolder = 2;
constexpr uint16_t kKillPanelFolder = 81;
constexpr uint16_t kGaugeFolder = 83;
constexpr res::Id kGaugeLayout(83, 25);
constexpr res::Id kKillPanelLayout(81, 15);
constexpr res::Id kStarOutline(2, 104);
constexpr res::Id kStarAppear(2, 105);
constexpr res::Id kStarShine(2, 106);
constexpr res::Id kGaugeFullSound(121, 0);
// The full gauge's look, after the bar's picture: a page (28), the ring and lit-disc pictures
// (29, 30) and their two pulsing clips (31, 32), which the layout's children 4 and 5 play.
constexpr res::Id kGaugeFullRing(83, 31);
constexpr res::Id kGaugeFullLight(83, 32);
constexpr res::Id kCheckpointSound(121, 2);

// The gauge's bar colour at its centre, and the filled star's, for whoever checks the screen.
extern const uint8_t kGaugeBarColour[3];
// The full gauge's ring, and the lit disc's edge.
extern const uint8_t kGaugeFullColour[3];
extern const uint8_t kStarColour[3];

// Each at a scale (2 for the "@2x" pack).
std::vector<uint8_t> gaugePack(int scale);
// The full gauge's pictures and clips as the next entries of pack (from kGaugeFullRing.res - 3).
void addGaugeFullLook(PackWriter& pack, int scale);
std::vector<uint8_t> killPanelPack(int scale);
// The kill panel as the next entry of pack (it must be entry kKillPanelLayout.res).
void addKillPanel(PackWriter& pack, int scale);
std::vector<uint8_t> starPack(int scale);
void addHudSounds(SoundPack& pack121);

}  // namespace vosk::tools::democontent

#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/resource_id.h"
#include "game/config/pack_numbers.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

class SoundPack;

// The HUD's own resources: the power gauge's layout (pack 83), the two-player kill panel
// (pack 81), the challenge stars (pack 2) and the gauge's and the checkpoint's sounds (pack
// 121). Lower numbers of each pack are empty layouts, but for the jutsu cards of pack 83
// (ninjutsu_content.h).
constexpr res::Id kGaugeLayout(pack::kGaugeFolder, pack::kGaugeLayout);
constexpr res::Id kKillPanelLayout(pack::kHudFolder, pack::kKillPanelLayout);
constexpr res::Id kStarOutline(pack::kInterfaceFolder, pack::kStarOutline);
constexpr res::Id kStarAppear(pack::kInterfaceFolder, pack::kStarAppear);
constexpr res::Id kStarShine(pack::kInterfaceFolder, pack::kStarShine);
constexpr res::Id kGaugeFullSound(pack::kInterfaceSoundFolder, pack::kGaugeFullSound);
// The full gauge's look, after the bar's picture: a page (28), the ring and lit-disc pictures
// (29, 30) and their two pulsing clips (31, 32), which the layout's children 4 and 5 play.
constexpr res::Id kGaugeFullRing(pack::kGaugeFolder, pack::kGaugeFullRing);
constexpr res::Id kGaugeFullLight(pack::kGaugeFolder, pack::kGaugeFullLight);
constexpr res::Id kCheckpointSound(pack::kInterfaceSoundFolder, pack::kCheckpointSound);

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

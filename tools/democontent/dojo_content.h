#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/rgba.h"
#include "engine/scene/resource_id.h"
#include "game/config/pack_numbers.h"

namespace vosk::tools::democontent {

class SoundPack;

// The DOJO: the upgrade screen {5,0} and its HERO panel {5,1} with the panel's purchase flash
// {5,9}, in pack 5 (and "5@2x.mp"). Numbers 2 to 8 are left for the other panels' layouts.
constexpr res::Id kUpgradeLayout(pack::kDojoFolder, pack::kUpgradeLayout);
constexpr res::Id kHeroPanelLayout(pack::kDojoFolder, pack::kHeroPanelLayout);
constexpr res::Id kPurchaseFlash(pack::kDojoFolder, 9);
// The sound a panel plays as it opens (the HERO panel's, and the chapter select's).
constexpr res::Id kPanelOpenSound(pack::kInterfaceSoundFolder, pack::kPanelOpenSound);
// The panel area of {5,0} in points from the screen's centre (y up), for whoever checks it.
constexpr float kPanelAreaX = 0, kPanelAreaY = -44, kPanelAreaWidth = 440, kPanelAreaHeight = 150;
// The rows' bar colours on the HERO panel.
extern const Rgba kLifeUpgradeBar;
extern const Rgba kStaminaUpgradeBar;

// Pack 5 at a scale (2 for "5@2x.mp").
std::vector<uint8_t> dojoPack(int scale);
// Makes {121,1}, the soft two-note chime of a panel opening: every screen that plays it takes
// it from here.
void addPanelOpenSound(SoundPack& pack121);

}  // namespace vosk::tools::democontent

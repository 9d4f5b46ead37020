#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/scene/resource_id.h"
#include "game/config/pack_numbers.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

class LayoutPack;

// The DOJO's NINJUTSU tab and the upgrade hint: the panel {5,2} with its purchase glow {5,3},
// the five jutsu cards {83,0}, {83,12}, {83,4}, {83,8}, {83,20} (FIRE, WATER, WIND, EARTH,
// FURY) with their pictures after each, the hint's words in pack 83 ({83,16} to {83,18}), the
// jutsu descriptions {110,12} to {110,20} and the hint picture {3,28}.
constexpr res::Id kNinjutsuPanelLayout(pack::kDojoFolder, pack::kNinjutsuPanelLayout);
constexpr res::Id kGaugePurchaseGlow(pack::kDojoFolder, pack::kGaugePurchaseGlow);
constexpr res::Id kUpgradeHintLayout(pack::kLayoutFolder, pack::kUpgradeHintLayout);
// The panel's parts in points from its centre (y up), for whoever checks them.
constexpr float kCardFrontX = -120, kCardFrontY = 10;
constexpr float kJutsuCardWidth = 60, kJutsuCardHeight = 76;
// A card's face colour at its centre, by jutsu.
extern const uint8_t kJutsuCardColours[5][3];
// Whether (u, v) in [-1, 1]² (v up) lies on jutsu i's emblem (FIRE, WATER, WIND, EARTH, FURY).
bool jutsuEmblem(int i, double u, double v);

void addNinjutsuPanel(LayoutPack& pack5);
// Pack 83's entries 0 to 24 (the cards, their pictures and the hint's words; the rest empty):
// the pack must be empty. The cards are drawn at the normal size in both packs (the panel
// doubles them on the larger displays), their pictures at the pack's scale.
void addJutsuCards(PackWriter& pack83, int scale);
// The tab's level dial after the gauge's own entries of pack 83 (ending with its plate, entry
// kGaugeFullLight + 1): a page, the dial's face and the ring the gauge shows a sector of.
constexpr res::Id kJutsuDialFace(pack::kGaugeFolder, pack::kGaugeFullLight + 3);
constexpr res::Id kJutsuDialRing(pack::kGaugeFolder, pack::kGaugeFullLight + 4);
void addJutsuDial(PackWriter& pack83, int scale);
void addUpgradeHintLayout(LayoutPack& pack3);
// The jutsu descriptions of pack 110, by number.
std::map<int, std::string> ninjutsuMessages();
// What each jutsu does (FIRE, WATER, WIND, EARTH, FURY), in the words every screen that tells
// it uses: the DOJO's cards, the chapter pictures and the tutorial.
constexpr const char* kJutsuWords[5] = {
    "Flames run along the ground and burn the enemies",
    "A healing rain falls on you and mends your wounds",
    "A gale hides you: enemies strike at thin air",
    "The ground shakes and stuns every enemy on it",
    "Twice as fast, three times as hard, and no stamina spent",
};
constexpr int kFireWords = 0, kWaterWords = 1, kWindWords = 2, kEarthWords = 3, kFuryWords = 4;

}  // namespace vosk::tools::democontent

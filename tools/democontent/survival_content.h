#pragma once

#include <map>
#include <string>

#include "engine/scene/resource_id.h"
#include "game/config/pack_numbers.h"

namespace vosk::tools::democontent {

class LayoutPack;

// The endless modes' screens in pack 3: the survival menu, the mode intro and the three run
// summaries; the intros' texts in pack 110.
constexpr res::Id kSurvivalMenuLayout(pack::kLayoutFolder, pack::kSurvivalMenuLayout);
constexpr res::Id kSurvivalIntroLayout(pack::kLayoutFolder, pack::kSurvivalIntroLayout);
constexpr res::Id kTowerSummaryLayout(pack::kLayoutFolder, pack::kTowerSummaryLayout);
constexpr res::Id kWavesSummaryLayout(pack::kLayoutFolder, pack::kWavesSummaryLayout);
constexpr res::Id kHardcoreSummaryLayout(pack::kLayoutFolder, pack::kHardcoreSummaryLayout);

void addSurvivalLayouts(LayoutPack& pack3);
// Pack 110's texts of the intros, by number.
std::map<int, std::string> survivalMessages();

}  // namespace vosk::tools::democontent

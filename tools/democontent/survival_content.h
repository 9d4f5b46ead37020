#pragma once

#include <map>
#include <string>

#include "engine/scene/resource_id.h"

namespace vosk::tools::democontent {

class LayoutPack;

// The endless modes' screens in pack 3: the survival menu, the mode intro and the three run
// summaries; the intros' texts in pack 110.
constexpr res::Id kSurvivalMenuLayout(3, 5);
constexpr res::Id kSurvivalIntroLayout(3, 21);
constexpr res::Id kTowerSummaryLayout(3, 11);
constexpr res::Id kWavesSummaryLayout(3, 12);
constexpr res::Id kHardcoreSummaryLayout(3, 13);
// The first text of the tower's intro; waves and hardcore follow, two texts each.
constexpr int kFirstSurvivalText = 22;

void addSurvivalLayouts(LayoutPack& pack3);
// Pack 110's texts of the intros, by number.
std::map<int, std::string> survivalMessages();

}  // namespace vosk::tools::democontent

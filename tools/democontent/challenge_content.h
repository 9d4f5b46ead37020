#pragma once

#include <map>
#include <string>

#include "engine/scene/resource_id.h"
#include "game/config/pack_numbers.h"

namespace vosk::tools::democontent {

class LayoutPack;

// The challenge screens: the select's layout {3,7}, the list's row {3,8}, the intro {3,18}
// and the completed screen {3,19} in pack 3, and the locked challenge's alert text {110,60}.
// The stars are the HUD's (pack 2).
constexpr res::Id kChallengeSelectLayout(pack::kLayoutFolder, pack::kChallengeSelectLayout);
constexpr res::Id kChallengeRowLayout(pack::kLayoutFolder, pack::kChallengeRowLayout);
constexpr res::Id kChallengeIntroLayout(pack::kLayoutFolder, pack::kChallengeIntroLayout);
constexpr res::Id kChallengeCompletedLayout(pack::kLayoutFolder, pack::kChallengeCompletedLayout);
constexpr res::Id kChallengeLockedText(pack::kMessageFolder, pack::kChallengeLockedText);
// A row's height, and the list's area in the select's layout (points from the centre, y up):
// four whole rows, in a frame that the tablet enlarges between the title and BACK.
constexpr float kChallengeRowHeight = 40;
constexpr float kChallengeListY = -1;
constexpr float kChallengeListWidth = 400;
constexpr float kChallengeListHeight = 4 * kChallengeRowHeight;

void addChallengeLayouts(LayoutPack& pack3);
std::map<int, std::string> challengeMessages();

}  // namespace vosk::tools::democontent

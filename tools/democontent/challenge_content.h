#pragma once

#include <map>
#include <string>

#include "engine/scene/resource_id.h"

namespace vosk::tools::democontent {

class LayoutPack;

// The challenge screens: the select's layout {3,7}, the list's row {3,8}, the intro {3,18}
// and the completed screen {3,19} in pack 3, and the locked challenge's alert text {110,60}.
// The stars are the HUD's (pack 2).
constexpr res::Id kChallengeSelectLayout(3, 7);
constexpr res::Id kChallengeRowLayout(3, 8);
constexpr res::Id kChallengeIntroLayout(3, 18);
constexpr res::Id kChallengeCompletedLayout(3, 19);
constexpr res::Id kChallengeLockedText(110, 60);
// A row's height, and the list's area in the select's layout (points from the centre, y up).
constexpr float kChallengeRowHeight = 40;
constexpr float kChallengeListY = -8;
constexpr float kChallengeListWidth = 400;
constexpr float kChallengeListHeight = 192;

void addChallengeLayouts(LayoutPack& pack3);
std::map<int, std::string> challengeMessages();

}  // namespace vosk::tools::democontent

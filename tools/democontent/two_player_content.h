#pragma once

#include "engine/scene/resource_id.h"

namespace vosk::tools::democontent {

class LayoutBuilder;
class LayoutPack;

// The two-player screens: the multiplayer and competitive menus and the result of a
// two-player level, in pack 3.
constexpr res::Id kMultiplayerMenuLayout(3, 15);
constexpr res::Id kCompetitiveMenuLayout(3, 17);
constexpr res::Id kTwoPlayerResultLayout(3, 31);
// The multiplayer menu's line on how a second player is found.
constexpr res::Id kMultiplayerHintText(110, 63);
extern const char* const kMultiplayerHint;

void addTwoPlayerLayouts(LayoutPack& pack3);
// The hero skin toggle of the menus: the dark-clad hero (picture 0, unchecked), the red-clad
// one (picture 1, checked), each on its paper patch, and the touch area, centred at (x, y).
void heroSkinToggle(LayoutBuilder& l, float x, float y);

}  // namespace vosk::tools::democontent

#pragma once

#include "engine/scene/resource_id.h"
#include "game/config/pack_numbers.h"

namespace vosk::tools::democontent {

class LayoutBuilder;
class LayoutPack;

// The two-player screens: the multiplayer and competitive menus and the result of a
// two-player level, in pack 3.
constexpr res::Id kMultiplayerMenuLayout(pack::kLayoutFolder, pack::kMultiplayerMenuLayout);
constexpr res::Id kCompetitiveMenuLayout(pack::kLayoutFolder, pack::kCompetitiveMenuLayout);
constexpr res::Id kTwoPlayerResultLayout(pack::kLayoutFolder, pack::kTwoPlayerResultLayout);
// The multiplayer menu's line on how a second player is found.
constexpr res::Id kMultiplayerHintText(pack::kMessageFolder, pack::kMultiplayerHintText);
extern const char* const kMultiplayerHint;

void addTwoPlayerLayouts(LayoutPack& pack3);
// The hero skin toggle of the menus: the dark-clad hero (picture 0, unchecked), the red-clad
// one (picture 1, checked), each on its paper patch, and the touch area, centred at (x, y).
void heroSkinToggle(LayoutBuilder& l, float x, float y);

}  // namespace vosk::tools::democontent

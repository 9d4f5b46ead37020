#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/rgba.h"
#include "engine/scene/resource_id.h"
#include "game/config/pack_numbers.h"

namespace vosk::tools::democontent {

class LayoutBuilder;
class LayoutPack;
class SoundPack;

// The front end's menus and dialogs: their layouts in pack 3, their messages in pack 110, the
// menu theme in pack 118, the game-over sound in pack 121 and the fonts in pack 0.
constexpr res::Id kMainMenuLayout(pack::kLayoutFolder, pack::kMainMenuLayout);
constexpr res::Id kQuestMenuLayout(pack::kLayoutFolder, pack::kQuestMenuLayout);
constexpr res::Id kDifficultyMenuLayout(pack::kLayoutFolder, pack::kDifficultyMenuLayout);
constexpr res::Id kDialogLayout(pack::kLayoutFolder, pack::kDialogLayout);
constexpr res::Id kPauseMenuLayout(pack::kLayoutFolder, pack::kPauseMenuLayout);
constexpr res::Id kLevelCompleteLayout(pack::kLayoutFolder, pack::kLevelCompleteLayout);
constexpr res::Id kChapterSummaryLayout(pack::kLayoutFolder, pack::kChapterSummaryLayout);
// The bars of the level-complete screen.
constexpr Rgba kStaminaBar(40, 120, 220, 255);
constexpr Rgba kHealthBar(210, 40, 30, 255);
constexpr res::Id kMenuTheme(pack::kMenuThemeFolder, 0);
constexpr res::Id kGameOverSound(pack::kInterfaceSoundFolder, pack::kGameOverSound);
constexpr res::Id kChapterSummarySound(pack::kInterfaceSoundFolder, pack::kChapterSummarySound);
// Captions and most small texts of the screens; titles; the small font, of the in-game
// display's small words and the platform's pages and alerts (each drawn at its baked size).
constexpr res::Id kCaptionFont(pack::kFontFolder, pack::kCaptionFont);
constexpr res::Id kTitleFont(pack::kFontFolder, pack::kTitleFont);
constexpr res::Id kSmallFont(pack::kFontFolder, pack::kSmallFont);
// The face the fonts are baked from.
extern const char* const kFontFace;

// The paper colour the menus stand on.
extern const uint8_t kMenuPaper[3];

void addFrontEndLayouts(LayoutPack& pack3);
// The menus' bamboo grove, for a layout's backdrop.
void menuGrove(LayoutBuilder& l);
// For the other menus' layouts: the grove with the menus' paper column, and a caption
// placeholder over a button at (x, y).
void paperedGrove(LayoutBuilder& l);
void buttonCaption(LayoutBuilder& l, float x, float y);
// The extras panel's place: its row of round buttons runs from there to the right along the
// bottom edge up to 118 points below the centre, so a screen keeps its buttons above that.
void extrasPanelSpot(LayoutBuilder& l);
void addFrontEndSounds(SoundPack& pack121);
// Pack 110: the texts the front end shows, by number.
std::vector<uint8_t> messagePack();
// Pack 118: the menu theme, a few seconds of loopable music.
std::vector<uint8_t> themePack();
// Pack 0: the fonts, baked at 1 or 2 times the normal size; false with a reason when the face
// cannot be baked.
bool fontPack(int scale, std::vector<uint8_t>& out, std::string& error);

}  // namespace vosk::tools::democontent

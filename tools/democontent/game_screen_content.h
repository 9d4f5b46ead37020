#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/rgba.h"
#include "engine/scene/resource_id.h"
#include "game/config/pack_numbers.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

class LayoutPack;

// The game screen's HUD layouts (pack 81, around the two-player kill panel {81,15}), the
// alternative hero portrait {80,27}, the power-gesture panel {3,22} and the overlay's two
// animations, the tutorial's pointer {84,97} and its words {109,37}.
constexpr res::Id kHudRootLayout(pack::kHudFolder, pack::kHudRootLayout);
constexpr res::Id kTabletHudRootLayout(pack::kHudFolder, pack::kTabletHudRootLayout);
constexpr res::Id kPortraitLayout(pack::kPortraitFolder, pack::kPortraitLayout);
// The hero portrait the HUD draws, for other screens' layouts.
constexpr res::Id kHeroPortraitPicture(pack::kHudFolder, pack::kHeroPortraitPicture);
// The red seal stamped beside the DOJO's title, after the HUD's other drawn pictures.
constexpr res::Id kDojoSealPicture(pack::kHudFolder, 54);
constexpr res::Id kGesturePanelLayout(pack::kLayoutFolder, pack::kGesturePanelLayout);
constexpr res::Id kGestureHint(pack::kGestureFolder, pack::kGestureHint);
constexpr res::Id kGestureWords(pack::kTutorialFolder, pack::kGestureWords);

// The pause and DOJO signs' face while up and the colour of their marks, the live figures'
// colour and the boss bar's, for whoever checks the screen.
extern const Rgba kHudButtonFace;
extern const Rgba kHudSignMark;
extern const Rgba kFigureColour;
extern const Rgba kBossBarColour;
// Centres of the figures of the panel {3,22}, in points from its centre; each figure is
// kFigureWidth x kFigureHeight.
constexpr float kFigureX[5] = {-160, -80, 0, 80, 160};
constexpr float kFigureY = 0;
constexpr float kFigureWidth = 44;
constexpr float kFigureHeight = 90;
// The panel's face under the figures; on the tablet the overlay makes it 1.2 times larger, so
// it stays within the tablet's 512 points across. It covers the tutorial's lesson panel under
// it on every display (level points 225 to 255 up, on the tablet 64 higher) rather than
// cutting it in two.
constexpr float kGesturePanelWidth = 420;
constexpr float kGesturePanelHeight = 216;
// The tutorial's instruction strip {109,37}, in points from the point the overlay plays it at
// (the phones' centre): below the panel on every display, the tablet's larger one included.
constexpr float kGestureWordsY = -124;
constexpr float kGestureWordsWidth = 280;
constexpr float kGestureWordsHeight = 24;
// The pause button's centre on every panel, in points from the screen's centre.
constexpr float kPauseX = 212, kPauseY = 132;
// The DOJO sign's, below and left of the pause sign: the mode's counter keeps the top row
// beside the pause sign, and a challenge's three stars, which take the sign's place, fit
// below it without reaching the pause sign or the screen's edge.
constexpr float kDojoX = 172, kDojoY = 100;

// Each at a scale (2 for the "@2x" pack).
std::vector<uint8_t> hudLayoutPack(int scale);
// Faulty variants of pack 81 for tests: only the first entries layouts (the pictures follow
// them), or the layout withoutDojo lacking its last child (a panel's DOJO button).
struct HudPackOptions {
    int entries = 0;
    int withoutDojo = -1;
};
std::vector<uint8_t> hudLayoutPack(int scale, const HudPackOptions& options);
std::vector<uint8_t> portraitPack(int scale);
std::vector<uint8_t> gestureHintPack(int scale);
// The words as the next entry of pack 109 (it must be entry kGestureWords.res).
void addGestureWords(PackWriter& pack, int scale);
void addGesturePanel(LayoutPack& pack3);

}  // namespace vosk::tools::democontent

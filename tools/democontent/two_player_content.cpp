#include "tools/democontent/two_player_content.h"

#include "tools/democontent/content_parts.h"
#include "tools/democontent/frontend_content.h"
#include "tools/democontent/layout_pack.h"

namespace vosk::tools::democontent {

const char* const kMultiplayerHint = "A second player joins from another device.";

namespace {

const Rgba kPaper(kMenuPaper[0], kMenuPaper[1], kMenuPaper[2], 255);
const Rgba kInk(24, 22, 26, 255);
const Rgba kSeal(178, 34, 30, 255);
const Rgba kSkin(232, 190, 150, 255);
const Rgba kDialogFace(246, 240, 226, 255);
constexpr float kToggleSize = 44;

// The paper patch beside the menu's column that the toggle's tile stands on.
void skinPatch(LayoutBuilder& l) {
    l.quad(0, 4, 64, 64, kPaper);
    l.quad(0, 34, 64, 4, kInk);
}

// A ninja's head on a paper tile with an ink rim: hood in the skin's colour, the eye slit, the
// headband and its tails.
void ninjaTile(LayoutBuilder& l, Rgba hood, Rgba band) {
    l.quad(0, 0, kToggleSize + 2, kToggleSize + 2, kInk);
    l.quad(0, 0, kToggleSize - 2, kToggleSize - 2, kPaper);
    l.quad(0, -2, 26, 26, hood);
    l.quad(0, 0, 22, 6, kSkin);
    l.quad(-5, 0, 3, 3, kInk);
    l.quad(5, 0, 3, 3, kInk);
    l.quad(0, 7, 26, 4, band);
    l.quad(16, 9, 8, 3, band);
    l.quad(18, 5, 6, 3, band);
}

void multiplayerMenu(LayoutBuilder& l) {
    l.group(0, 0, [](LayoutBuilder& b) { paperedGrove(b); });  // 0
    l.spot(0, 120, 300, 30);                                   // 1 title
    l.button(0, 76);                                           // 2 SURVIVAL
    buttonCaption(l, 0, 76);                                   // 3
    l.button(0, 34);                                           // 4 COMPETITIVE
    buttonCaption(l, 0, 34);                                   // 5
    l.button(0, -8);                                           // 6 DOJO
    buttonCaption(l, 0, -8);                                   // 7
    l.button(0, -92);                                          // 8 BACK
    buttonCaption(l, 0, -92);                                  // 9
    extrasPanelSpot(l);                                        // 10 extras panel
    heroSkinToggle(l, 170, 56);                                // 11
    l.spot(0, -50, 200, 40);                                   // 12 how a game is found
}

void competitiveMenu(LayoutBuilder& l) {
    l.group(0, 0, [](LayoutBuilder& b) { paperedGrove(b); });  // 0
    l.spot(0, 120, 300, 30);                                   // 1 title
    l.button(0, 76);                                           // 2 60 SEC
    buttonCaption(l, 0, 76);                                   // 3
    l.button(0, 34);                                           // 4 150 SEC
    buttonCaption(l, 0, 34);                                   // 5
    l.button(0, -8);                                           // 6 300 SEC
    buttonCaption(l, 0, -8);                                   // 7
    l.button(0, -50);                                          // 8 DOJO
    buttonCaption(l, 0, -50);                                  // 9
    l.button(0, -92);                                          // 10 BACK
    buttonCaption(l, 0, -92);                                  // 11
    extrasPanelSpot(l);                                        // 12 extras panel
    heroSkinToggle(l, 170, 56);                                // 13
}

void twoPlayerResult(LayoutBuilder& l) {
    // 0: running on below the screen's foot, so the extras panel's row sits on it clear of
    // any edge.
    l.quad(0, -10, 440, 334, kDialogFace);
    l.spot(0, 96, 360, 30);        // 1 headline
    l.spot(-50, 50, 240, 20);      // 2 first line
    l.spot(130, 50, 70, 20);       // 3 its number
    l.spot(-50, 8, 240, 44);       // 4 second line: an alias may wrap
    l.spot(130, 8, 70, 20);        // 5 its number
    l.button(-90, -86);            // 6 MENU
    buttonCaption(l, -90, -86);    // 7
    l.button(90, -86);             // 8 TRY AGAIN
    buttonCaption(l, 90, -86);     // 9
    extrasPanelSpot(l);            // 10 extras panel
    l.quad(0, 127, 400, 6, kInk);  // 11: a brush line along the top
    l.quad(0, 74, 300, 3, kSeal);  // 12: under the headline
}

}  // namespace

// The hero skin toggle: the dark-clad hero (0, unchecked), the red-clad one (1, checked), and
// the touch area over the tile. Each picture stands on its paper patch with a brush line over
// it, so a menu without the toggle shows no empty patch.
void heroSkinToggle(LayoutBuilder& l, float x, float y) {
    l.group(x, y, [](LayoutBuilder& t) {
        t.group(0, 0, [](LayoutBuilder& p) {
            skinPatch(p);
            ninjaTile(p, kInk, kSeal);
        });
        t.group(0, 0, [](LayoutBuilder& p) {
            skinPatch(p);
            ninjaTile(p, kSeal, kInk);
        });
        t.spot(0, 0, kToggleSize + 8, kToggleSize + 8);
    });
}

void addTwoPlayerLayouts(LayoutPack& pack3) {
    pack3.add(kMultiplayerMenuLayout.res, &multiplayerMenu);
    pack3.add(kCompetitiveMenuLayout.res, &competitiveMenu);
    pack3.add(kTwoPlayerResultLayout.res, &twoPlayerResult);
}

const RegisterPart<AddLayouts> kTwoPlayerLayoutsPart("two-player", &addTwoPlayerLayouts);

}  // namespace vosk::tools::democontent

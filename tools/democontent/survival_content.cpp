#include "tools/democontent/survival_content.h"

#include "game/config/pack_numbers.h"
#include "tools/democontent/content_parts.h"
#include "tools/democontent/frontend_content.h"
#include "tools/democontent/layout_pack.h"
#include "tools/democontent/two_player_content.h"

namespace vosk::tools::democontent {

namespace {

const Rgba kInk(24, 22, 26, 255);
const Rgba kSeal(178, 34, 30, 255);
const Rgba kDialogFace(246, 240, 226, 255);
const Rgba kShade(226, 214, 190, 255);

void survivalMenu(LayoutBuilder& l) {
    l.group(0, 0, [](LayoutBuilder& b) { paperedGrove(b); });  // 0
    l.spot(0, 120, 300, 30);                                   // 1 title
    l.button(0, 76);                                           // 2 TOWER
    buttonCaption(l, 0, 76);                                   // 3
    l.button(0, 34);                                           // 4 WAVES
    buttonCaption(l, 0, 34);                                   // 5
    l.button(0, -8);                                           // 6 HARDCORE
    buttonCaption(l, 0, -8);                                   // 7
    l.button(0, -50);                                          // 8 DOJO
    buttonCaption(l, 0, -50);                                  // 9
    l.button(0, -92);                                          // 10 BACK
    buttonCaption(l, 0, -92);                                  // 11
    extrasPanelSpot(l);                                        // 12 extras panel
    heroSkinToggle(l, 170, 56);                                // 13
}

// A scroll laid on the grove in place of the menu, which it hides whole: the mode's name and
// words, the best on a shaded band, back and proceed.
void survivalIntro(LayoutBuilder& l) {
    l.group(0, 0, [](LayoutBuilder& b) {
        menuGrove(b);
        b.quad(0, 0, 404, 264, kInk);
        b.quad(0, 0, 400, 260, kDialogFace);
        b.quad(0, 127, 400, 6, kInk);
        b.quad(0, -20, 360, 60, kShade);
    });                          // 0
    l.spot(0, 100, 360, 30);     // 1 the mode's name
    l.spot(0, -4, 200, 20);      // 2 HIGHSCORE
    l.spot(0, 46, 360, 44);      // 3 the mode's words, wrapped to this width
    l.spot(-60, -30, 120, 20);   // 4 LEVEL:, KILLS: or TIME:
    l.spot(70, -30, 140, 20);    // 5 the best
    l.button(-90, -90);          // 6 back
    buttonCaption(l, -90, -90);  // 7
    l.button(90, -90);           // 8 proceed
    buttonCaption(l, 90, -90);   // 9
    // The rule under the name, outside the sheet the tablet enlarges, so it keeps to the name.
    l.quad(0, 80, 300, 3, kSeal);  // 10
}

// The summaries share one sheet: a title, result lines above a seal line, the best below it
// on a shaded band. The sheet runs on below the screen's foot, so the extras panel's row sits
// on it clear of any edge.
void summarySheet(LayoutBuilder& b) {
    b.quad(0, 0, kLayoutWidth, kLayoutHeight,
           Rgba(kMenuPaper[0], kMenuPaper[1], kMenuPaper[2], 255));
    b.quad(0, -10, 444, 336, kInk);
    b.quad(0, -10, 440, 332, kDialogFace);
    b.quad(0, -22, 380, 74, kShade);
}

// The seal line under a summary's title: after the sheet, so the tablet, which enlarges the
// sheet but not the title, keeps it under the title.
void sealLine(LayoutBuilder& l) {
    l.quad(0, 100, 320, 4, kSeal);
}

void hardcoreSummary(LayoutBuilder& l) {
    l.group(0, 0, &summarySheet);  // 0
    l.spot(0, 118, 360, 30);       // 1 title
    l.spot(-70, 70, 180, 20);      // 2 TIME SURVIVED:
    l.spot(100, 70, 150, 20);      // 3
    l.button(-90, -100);           // 4 MENU
    l.spot(0, 2, 200, 20);         // 5 HIGHSCORE
    l.spot(-70, -26, 180, 20);     // 6 BEST TIME:
    l.spot(100, -26, 150, 20);     // 7
    buttonCaption(l, -90, -100);   // 8
    l.button(90, -100);            // 9 TRY AGAIN
    buttonCaption(l, 90, -100);    // 10
    extrasPanelSpot(l);            // 11 extras panel
    sealLine(l);                   // 12
}

void wavesSummary(LayoutBuilder& l) {
    l.group(0, 0, &summarySheet);  // 0
    l.spot(0, 118, 360, 30);       // 1 title
    l.spot(-70, 70, 180, 20);      // 2 ENEMIES KILLED:
    l.spot(100, 70, 150, 20);      // 3
    l.spot(0, 2, 200, 20);         // 4 HIGHSCORE
    l.spot(-70, -26, 180, 20);     // 5 BEST ENEMY KILLS:
    l.spot(100, -26, 150, 20);     // 6
    l.button(-90, -100);           // 7 MENU
    buttonCaption(l, -90, -100);   // 8
    l.button(90, -100);            // 9 TRY AGAIN
    buttonCaption(l, 90, -100);    // 10
    extrasPanelSpot(l);            // 11 extras panel
    sealLine(l);                   // 12
}

void towerSummary(LayoutBuilder& l) {
    l.group(0, 0, &summarySheet);  // 0
    l.spot(0, 118, 360, 30);       // 1 title
    l.quad(0, 92, 120, 3, kInk);   // 2 a brush stroke under the seal line
    l.spot(-70, 74, 200, 20);      // 3 LEVEL REACHED:
    l.spot(110, 74, 150, 20);      // 4
    l.spot(-70, 50, 200, 20);      // 5 OVERALL STYLE POINTS:
    l.spot(110, 50, 150, 20);      // 6
    l.spot(0, 2, 200, 20);         // 7 HIGHSCORE
    l.spot(-60, -26, 250, 20);     // 8 HIGHEST LEVEL REACHED:
    l.spot(110, -26, 150, 20);     // 9
    l.button(-90, -100);           // 10 MENU
    buttonCaption(l, -90, -100);   // 11
    l.button(90, -100);            // 12 TRY AGAIN
    buttonCaption(l, 90, -100);    // 13
    extrasPanelSpot(l);            // 14 extras panel
    sealLine(l);                   // 15
}

}  // namespace

void addSurvivalLayouts(LayoutPack& pack3) {
    pack3.add(kSurvivalMenuLayout.res, &survivalMenu);
    pack3.add(kSurvivalIntroLayout.res, &survivalIntro);
    pack3.add(kTowerSummaryLayout.res, &towerSummary);
    pack3.add(kWavesSummaryLayout.res, &wavesSummary);
    pack3.add(kHardcoreSummaryLayout.res, &hardcoreSummary);
}

std::map<int, std::string> survivalMessages() {
    const int n = pack::kFirstSurvivalText;
    return {
        {n, "TOWER"},
        {n + 1, "Climb floor after floor. Each cleared floor heals you a little."},
        {n + 2, "WAVES"},
        {n + 3, "The waves never stop coming. Cut down as many as you can."},
        {n + 4, "HARDCORE"},
        {n + 5, "No upgrades, no mercy. Stay alive as long as you can."},
    };
}

const RegisterPart<AddLayouts> kSurvivalLayoutsPart("survival", &addSurvivalLayouts);

}  // namespace vosk::tools::democontent

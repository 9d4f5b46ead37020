#include "tools/democontent/challenge_content.h"

#include "game/config/pack_numbers.h"
#include "tools/democontent/content_parts.h"
#include "tools/democontent/frontend_content.h"
#include "tools/democontent/hud_content.h"
#include "tools/democontent/layout_pack.h"
#include "tools/democontent/two_player_content.h"

namespace vosk::tools::democontent {

namespace {

const Rgba kPaper(kMenuPaper[0], kMenuPaper[1], kMenuPaper[2], 255);
const Rgba kInk(24, 22, 26, 255);
const Rgba kSeal(178, 34, 30, 255);
const Rgba kDialogFace(246, 240, 226, 255);
// The list's well: dark wood under the rows, so a locked row's white text reads on it.
const Rgba kWell(62, 52, 46, 255);
const Rgba kPressedRow(250, 226, 160, 255);
// The HUD's filled star picture, right after its page.
const res::Id kFilledStar(pack::kInterfaceFolder, static_cast<uint16_t>(kStarOutline.res + 4));

constexpr float kRowWidth = kChallengeListWidth - 4;
constexpr float kRowMiddle = kChallengeRowHeight / 2;

void listBackdrop(LayoutBuilder& l) {
    menuGrove(l);
    l.quad(0, kChallengeListY, kChallengeListWidth + 12, kChallengeListHeight + 12, kInk);
    l.quad(0, kChallengeListY, kChallengeListWidth + 4, kChallengeListHeight + 4, kWell);
}

void challengeSelect(LayoutBuilder& l) {
    l.group(0, 0, &listBackdrop);                                           // 0
    l.spot(0, kChallengeListY, kChallengeListWidth, kChallengeListHeight);  // 1 list
    l.quad(0, 136, 320, 40, kPaper);                                        // 2
    l.quad(0, 114, 320, 4, kInk);                                           // 3
    l.spot(0, 137, 300, 30);                                                // 4 title
    l.button(-150, -132);                                                   // 5 BACK
    buttonCaption(l, -150, -132);                                           // 6
    l.spot(0, 0, 2, 2);                                                     // 7 guide
    l.quad(0, kChallengeListY - kChallengeListHeight / 2 - 4, kChallengeListWidth + 12, 4,
           kSeal);                 // 8
    heroSkinToggle(l, 170, -132);  // 9
}

// A row stands on its root's line and reaches one row height up.
void challengeRow(LayoutBuilder& l) {
    l.quad(0, kRowMiddle, kRowWidth, kChallengeRowHeight - 4, kPaper);          // 0 paper
    l.quad(0, 3, kRowWidth, 2, kInk);                                           // 1 brush line
    l.quad(-kRowWidth / 2 + 3, kRowMiddle, 6, kChallengeRowHeight - 4, kSeal);  // 2 seal edge
    l.spot(-160, kRowMiddle, 44, 24);                                           // 3 number
    l.picture(100, kRowMiddle, kFilledStar);                                    // 4 stars
    l.picture(132, kRowMiddle, kFilledStar);                                    // 5
    l.picture(164, kRowMiddle, kFilledStar);                                    // 6
    l.group(0, kRowMiddle, [](LayoutBuilder& b) {                               // 7 entry
        b.spot(0, 0, kRowWidth, kChallengeRowHeight - 4);
        b.quad(0, 0, kRowWidth, kChallengeRowHeight - 4, kPressedRow);
        b.spot(0, 0, kRowWidth, kChallengeRowHeight - 4);
    });
    l.spot(-30, kRowMiddle, 200, 24);  // 8 title
}

// A sheet laid on the grove in place of the list, which it hides whole.
void challengeIntro(LayoutBuilder& l) {
    l.group(0, 0, [](LayoutBuilder& b) {
        menuGrove(b);
        b.quad(0, 0, 430, 296, kDialogFace);
    });                            // 0
    l.quad(0, 145, 430, 6, kInk);  // 1
    l.spot(0, 120, 390, 30);       // 2 number and title
    l.spot(0, 66, 370, 60);        // 3 description
    l.button(100, -122);           // 4 proceed
    buttonCaption(l, 100, -122);   // 5
    const float rows[] = {12, -24, -60};
    for (float y : rows)
        l.spot(50, y, 200, 22);    // 6, 7, 8 the results for one, two and three stars
    l.quad(0, 96, 320, 3, kSeal);  // 9
    l.quad(0, -88, 320, 2, kInk);  // 10
    for (int key = 11; key < 18; ++key)
        l.spot(0, 0, 2, 2);  // 11 to 17 unused
    // 18 to 23: one, two and three shining stars beside the results.
    l.animation(-110, rows[0], kStarShine);
    l.animation(-125, rows[1], kStarShine);
    l.animation(-95, rows[1], kStarShine);
    l.animation(-140, rows[2], kStarShine);
    l.animation(-110, rows[2], kStarShine);
    l.animation(-80, rows[2], kStarShine);
    l.button(-100, -122);          // 24 back
    buttonCaption(l, -100, -122);  // 25
}

void challengeCompleted(LayoutBuilder& l) {
    l.quad(0, 0, 476, 284, kDialogFace);  // 0
    l.spot(0, 112, 400, 30);              // 1 number and title
    l.spot(0, 74, 400, 34);               // 2 CHALLENGE COMPLETED
    rowButton(l, -kRowButtonX, -110);     // 3 MENU, 4
    rowButton(l, 0, -110);                // 5 TRY AGAIN, 6
    rowButton(l, kRowButtonX, -110);      // 7 NEXT, 8
    l.spot(0, 36, 200, 20);               // 9 SCORE
    l.spot(-56, -4, 40, 40);              // 10, 11, 12 the stars' places
    l.spot(0, -4, 40, 40);
    l.spot(56, -4, 40, 40);
    l.quad(0, 139, 476, 6, kInk);  // 13
    l.quad(0, 54, 300, 3, kSeal);  // 14
}

}  // namespace

void addChallengeLayouts(LayoutPack& pack3) {
    pack3.add(kChallengeSelectLayout.res, &challengeSelect);
    pack3.add(kChallengeRowLayout.res, &challengeRow, kChallengeListWidth, kChallengeRowHeight);
    pack3.add(kChallengeIntroLayout.res, &challengeIntro);
    pack3.add(kChallengeCompletedLayout.res, &challengeCompleted);
}

std::map<int, std::string> challengeMessages() {
    return {{kChallengeLockedText.res,
             "This challenge is still locked. Play further into the story to open it."}};
}

const RegisterPart<AddLayouts> kChallengeLayoutsPart("challenges", &addChallengeLayouts);

}  // namespace vosk::tools::democontent

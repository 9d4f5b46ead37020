#include "tools/democontent/dojo_content.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/key_value.h"
#include "game/config/pack_numbers.h"
#include "tools/democontent/content_parts.h"
#include "tools/democontent/demo_content.h"
#include "tools/democontent/game_screen_content.h"
#include "tools/democontent/layout_pack.h"
#include "tools/democontent/ninjutsu_content.h"
#include "tools/democontent/sound_pack.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

const Rgba kLifeUpgradeBar(210, 40, 30, 255);
const Rgba kStaminaUpgradeBar(40, 120, 220, 255);

namespace {

const Rgba kWall(88, 62, 44, 255);
const Rgba kWallSeam(64, 44, 32, 255);
const Rgba kPaper(236, 226, 204, 255);
const Rgba kPanelPaper(246, 240, 226, 255);
const Rgba kInk(24, 22, 26, 255);
const Rgba kSeal(178, 34, 30, 255);
const Rgba kBarCapacity(70, 64, 72, 255);
const Rgba kGold(246, 206, 96, 255);

void caption(LayoutBuilder& l, float x, float y) {
    l.spot(x, y, kButtonWidth - 10, 20);
}

// The dojo's wall of dark planks, a paper sheet on it with brush lines. The tablet enlarges it
// to fill its screen.
void dojoWall(LayoutBuilder& l) {
    l.quad(0, 0, kLayoutWidth, kLayoutHeight, kWall);
    for (float x : {-180.0f, -60.0f, 60.0f, 180.0f})
        l.quad(x, 0, 3, kLayoutHeight, kWallSeam);
    l.quad(0, -4, kLayoutWidth - 16, kLayoutHeight - 16, kPaper);
    l.quad(0, 150, kLayoutWidth - 16, 4, kInk);
    l.quad(0, -156, kLayoutWidth - 16, 4, kInk);
}

// The framed sheet where the panels open, at the panels' own size on every display.
void panelSheet(LayoutBuilder& l) {
    l.quad(kPanelAreaX, kPanelAreaY, kPanelAreaWidth + 8, kPanelAreaHeight + 8, kInk);
    l.quad(kPanelAreaX, kPanelAreaY, kPanelAreaWidth, kPanelAreaHeight, kPanelPaper);
}

// A level bar node: capacity 0, fill 1 and, for life, the picture the screen drops.
void levelBar(LayoutBuilder& l, Rgba fill, bool life) {
    l.bar(0, 0, kBarCapacity);
    l.bar(0, 0, fill);
    if (life)
        l.bar(0, 0, kSeal);
}

// The status panel as the game shows it: portrait, stamina and life bars, the gauge's place.
void statusPanel(LayoutBuilder& l) {
    l.quad(-100, 0, 40, 40, kInk);                                                      // 0
    l.group(0, -12, [](LayoutBuilder& b) { levelBar(b, kStaminaUpgradeBar, false); });  // 1
    l.group(0, 12, [](LayoutBuilder& b) { levelBar(b, kLifeUpgradeBar, true); });       // 2
    l.picture(-100, 0, kHeroPortraitPicture);                                           // 3
    l.spot(100, 0, 40, 40);                                                             // 4 gauge
}

void upgradeScreen(LayoutBuilder& l) {
    l.group(0, 0, &dojoWall);  // 0
    // 1 DONE, top right on the paper, clear of its edges and of the title's seal.
    caption(l, 153, 126);
    l.wideButton(153, 126, 0.9f);                                         // 2
    l.button(-80, 52);                                                    // 3 HERO
    caption(l, -80, 52);                                                  // 4
    l.button(80, 52);                                                     // 5 NINJUTSU
    caption(l, 80, 52);                                                   // 6
    l.group(-80, 98, &statusPanel);                                       // 7
    l.spot(0, 134, 100, 30);                                              // 8 DOJO
    l.spot(150, 98, 80, 24);                                              // 9 XP number
    l.spot(210, 96, 30, 16);                                              // 10 "XP"
    l.spot(kPanelAreaX, kPanelAreaY, kPanelAreaWidth, kPanelAreaHeight);  // 11 panel area
    l.group(0, 0, &panelSheet);                                           // 12
    // Two seals stamped beside the title, outside the wall so they keep to the title's side
    // on the tablet too.
    l.picture(-64, 134, kDojoSealPicture);  // 13
    l.picture(64, 134, kDojoSealPicture);   // 14
}

// A row's bar: the purchase flash (0) drawn first, so it glows around the bar picture (1).
void upgradeBar(LayoutBuilder& l, Rgba colour) {
    l.animation(0, 0, kPurchaseFlash);
    l.bar(0, 0, colour);
}

// A buy button: the button's pictures, its touch area and a gold plus on it.
void buyButton(LayoutBuilder& l, float x, float y) {
    l.group(x, y, [](LayoutBuilder& b) {
        b.buttonFaces();
        b.spot(0, 0, kButtonWidth, kButtonHeight);
        b.quad(0, 0, 20, 5, kGold);
        b.quad(0, 0, 5, 20, kGold);
    });
}

// Rows at y 36 (LIFE) and -30 (STAMINA): name, level, bar, cost, buy button.
void heroPanel(LayoutBuilder& l) {
    constexpr float kLife = 36, kStamina = -30;
    buyButton(l, 140, kStamina);                                                    // 0 buy stamina
    l.group(-20, kLife, [](LayoutBuilder& b) { upgradeBar(b, kLifeUpgradeBar); });  // 1
    buyButton(l, 140, kLife);                                                       // 2 buy life
    l.group(-20, kStamina, [](LayoutBuilder& b) { upgradeBar(b, kStaminaUpgradeBar); });  // 3
    l.spot(-160, kLife + 10, 90, 20);                                                     // 4 LIFE
    l.spot(-160, kStamina + 10, 90, 20);  // 5 STAMINA
    l.spot(-160, kStamina - 12, 90, 18);  // 6 stamina level
    l.spot(-160, kLife - 12, 90, 18);     // 7 life level
    l.spot(-20, kLife - 20, 100, 18);     // 8 life cost
    l.spot(-20, kStamina - 20, 100, 18);  // 9 stamina cost
    l.spot(-20, 64, 100, 18);             // 10 COST
}

// The purchase flash: a gold glow that swells around the bar and fades in half a second.
void purchaseFlash(PackWriter& pack, int scale) {
    const float s = static_cast<float>(scale);
    const float w = (kBarWidth + 12) * s, h = (kBarHeight + 10) * s;
    RecordBuilder clip;
    clip.f32(0.5f).u32(1);
    clip.u16(0).u16(1).u32(3);
    const auto glow = [&](float t, float grow, float alpha) {
        clip.f32(t)
            .element(ELEMENT_COLOR, 0, ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND)
            .f32s({0, 0, w * grow, h * grow, kGold.r / 255.0f, kGold.g / 255.0f, kGold.b / 255.0f,
                   alpha});
    };
    glow(0, 0.9f, 0.9f);
    glow(0.15f, 1.1f, 0.7f);
    glow(0.5f, 1.2f, 0);
    pack.addAnimation(static_cast<uint16_t>(w * 1.2f), static_cast<uint16_t>(h * 1.2f), false,
                      clip);
}

}  // namespace

std::vector<uint8_t> dojoPack(int scale) {
    LayoutPack pack5;
    pack5.add(kUpgradeLayout.res, &upgradeScreen);
    pack5.add(kHeroPanelLayout.res, &heroPanel);
    pack5.addClip(kPurchaseFlash.res, &purchaseFlash);
    addNinjutsuPanel(pack5);
    return pack5.build(pack::kDojoFolder, scale);
}

void addPanelOpenSound(SoundPack& pack121) {
    // Two soft wooden knocks a fifth apart, the second a little longer: a tenth of a second.
    std::vector<int16_t> chime = blip(587.3, 0.04, 40.0, kSoundRate);
    std::vector<int16_t> second = blip(880.0, 0.06, 30.0, kSoundRate);
    for (int16_t& sample : second)
        sample = static_cast<int16_t>(sample * 3 / 4);
    chime.insert(chime.end(), second.begin(), second.end());
    pack121.add(kPanelOpenSound.res, pcm16Wave(chime, kSoundRate));
}

const RegisterPart<AddSounds> kDojoSoundsPart("dojo", &addPanelOpenSound);
const RegisterPart<WriteFiles> kDojoPart("dojo", [](const std::string& folder) {
    return writeBothSizes(folder, pack::kDojoFolder, &dojoPack);
});

}  // namespace vosk::tools::democontent

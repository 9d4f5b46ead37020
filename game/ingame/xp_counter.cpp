/*
 * Shows the profile's spendable XP as two HUD texts built at positions taken from two placeholder
 * children of the parent node. The number is placed at the centre of placeholder A and the word
 * "XP" at the left edge of B, each only when its placeholder is found. update rewrites the number
 * from profile_.upgrades.xp, and the constructor calls it once so the value shows before the
 * registered animator runs.
 */
#include "game/ingame/xp_counter.h"

#include <memory>

#include "engine/scene/node.h"
#include "game/app/profile.h"
#include "game/ingame/hud_element_animator.h"
#include "game/ingame/placeholder.h"

namespace vosk {

namespace {

constexpr const char* kWidget = "XpCounter";

}  // namespace

XpCounter::XpCounter(Node& parent, int keyA, int keyB, const Profile& profile) : profile_(profile) {
    const Placeholder a = takePlaceholder(parent, keyA, kWidget);
    const Placeholder b = takePlaceholder(parent, keyB, kWidget);
    if (a.found) {
        // The placeholder's centre: x plus half the width, y plus half the height.
        number_.build(parent, kHudFont, static_cast<float>(a.x + 0.5 * a.width),
                      static_cast<float>(a.y + 0.5 * a.height));
        number_.setText("", kAnchorRightDown);
    }
    if (b.found) {
        word_.build(parent, kHudSmallFont, static_cast<float>(b.x - 0.5 * b.width),
                    static_cast<float>(b.y + 0.25 * b.height));
        word_.setText("XP", kAnchorLeftAsIs);
    }
    parent.addAnimation(std::make_unique<HudElementAnimator<XpCounter>>(this));
    // Replaces the empty text set above with the current XP at once.
    update(0);
}

void XpCounter::update(float) {
    char text[16];
    number_.setText(numberText("", profile_.upgrades.xp, "", text, sizeof text), kAnchorRightDown);
}

}  // namespace vosk

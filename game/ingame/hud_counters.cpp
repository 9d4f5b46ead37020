/*
 * Places up to five text labels around two layout placeholders and refreshes them from the profile
 * and the level's HudRecord each time the parent node is updated. The constructor looks up both
 * placeholders and builds the labels the mode needs. In two-player modes the kill slots come from
 * a separate panel layout placed about placeholder B. It then registers an animator that calls
 * update and runs update once, so the labels start filled. update writes the mode's counter or
 * clock into labels 0 to 2, overwrites labels 0 and 1 with per-skin kills in two-player modes, and
 * ends with showMessages, which fills labels 3 and 4 from the profile's two timed messages.
 */
#include "game/ingame/hud_counters.h"

#include <algorithm>
#include <memory>

#include "engine/core/display_type.h"
#include "engine/scene/composition.h"
#include "engine/scene/node.h"
#include "engine/scene/node_content.h"
#include "game/app/profile.h"
#include "game/ingame/hud_element_animator.h"
#include "game/ingame/hud_level.h"
#include "game/ingame/placeholder.h"

namespace vosk {

namespace {

// The widget name passed with every placeholder and layout lookup; the missing-part warnings carry
// it, as in "HudCounters: the layout has no placeholder 1".
constexpr const char* kWidget = "HudCounters";

}  // namespace

HudCounters::HudCounters(const HudRecord* hud, Node& parent, int keyA, int keyB,
                         const Profile& profile, int displayType)
    : hud_(hud), profile_(profile) {
    // Both lookups happen before anything is built; a missing placeholder gives found == false
    // plus a warning, and each label that depends on it is left unbuilt.
    const Placeholder a = takePlaceholder(parent, keyA, kWidget);
    const Placeholder b = takePlaceholder(parent, keyB, kWidget);
    const GameMode mode = profile_.play.gameMode;
    const bool normalDisplay = displayType == kNormalDisplay;
    // In two-player modes labels 0 and 1 become the panel's kill slots, placed about placeholder
    // B; without B neither is built.
    if (isTwoPlayerHudMode(mode)) {
        if (b.found)
            buildTwoPlayerSlots(parent, b.x, b.y, b.height);
    } else {
        // Quest anchors the main counter on A, every other single-player mode on B; its y comes
        // from A either way, so with B at (180, 140, width 40) the label's x is 180 + 20 = 200.
        if (mode == GameMode::Quest ? a.found : b.found) {
            const float x = mode == GameMode::Quest ? a.x + a.width / 2 : b.x + b.width / 2;
            labels_[0].build(parent, kHudFont, x, a.found ? a.y + a.height / 2 : 0);
            labels_[0].setText("", kAnchorRightDown);
        }
        // Label 1 sits left of B's centre, a quarter of B's height up; only Quest gives it text,
        // "XP", and other modes leave it empty.
        if (b.found) {
            labels_[1].build(parent, kHudSmallFont, b.x - b.width / 2, b.y + b.height / 4);
            labels_[1].setText(mode == GameMode::Quest ? "XP" : "", kAnchorLeftAsIs);
        }
    }
    if (a.found) {
        // Message offsets double on any other display type. With A at (100, 140, 60, 20) on a
        // normal display, ax = 130 and ay = 150, so label 3 lands at (160, 110) and label 4 at
        // (160, 90), 20 points lower.
        const float dx = normalDisplay ? 30 : 60;
        const float k = normalDisplay ? 1 : 2;
        const float ax = a.x + a.width / 2, ay = a.y + a.height / 2;
        // Label 2 holds the centred clocks and the tower level; only its y follows A.
        labels_[2].build(parent, kHudFont, 0, ay);
        labels_[2].setText("", kAnchorCentreDown);
        labels_[3].build(parent, kHudSmallFont, ax + dx, ay - 40 * k);
        labels_[3].setText("", kAnchorRight);
        labels_[4].build(parent, kHudSmallFont, ax + dx, ay - 60 * k);
        labels_[4].setText("", kAnchorRight);
    }
    // The animator keeps a raw pointer to this object, so the parent must not be updated once the
    // counters are deleted; copying is disabled in the header.
    parent.addAnimation(std::make_unique<HudElementAnimator<HudCounters>>(this));
    // A first update fills every built label at once instead of waiting for the parent's first
    // tick.
    update(0);
}

void HudCounters::buildTwoPlayerSlots(Node& parent, float bx, float by, float bHeight) {
    // Without the panel layout this returns early: labels 0 and 1 stay unbuilt, while the clock in
    // label 2 still works.
    std::shared_ptr<Composition> layout = findLayout(kTwoPlayerLayout, kWidget);
    if (!layout)
        return;
    const float w = layout->width, h = layout->height;
    Placement placement;
    // The panel is placed at (bx − w/2, by + bHeight − h/2); the slot labels below add the same
    // offsets to the slot coordinates.
    placement.x = bx - w / 2;
    placement.y = by + bHeight - h / 2;
    std::unique_ptr<Node> node = createNode(*layout, placement);
    // The reference is taken before ownership moves into parent, which then holds the node for as
    // long as parent lives.
    Node& slots = *node;
    parent.addChild(std::move(node));
    for (int i = 0; i < 2; ++i) {
        // The slot keys are looked up inside the panel, not in parent; a missing slot warns under
        // this widget's name and only that label is skipped.
        const Placeholder c = takePlaceholder(slots, kKillSlotKeys[i], kWidget);
        if (!c.found)
            continue;
        // Slot coordinates are panel-relative, so the panel's offset is added back; the labels go
        // into parent, not the panel. With B at (180, 140, height 20), a slot centred at cx lands
        // at x = 180 + cx − w/2.
        labels_[i].build(parent, kHudFont, bx + c.x + c.width / 2 - w / 2,
                         by + c.y + bHeight - h / 2);
        labels_[i].setText("", kAnchorLeft);
    }
}

void HudCounters::update(float) {
    const Profile& profile = profile_;
    const GameMode mode = profile.play.gameMode;
    char text[64];
    switch (mode) {
        case GameMode::Quest:
            labels_[0].setText(numberText("", profile.upgrades.xp, "", text, sizeof text),
                               kAnchorRightDown);
            break;
        case GameMode::Tower:
            // The tower's points of the current floor and the floor reached.
            labels_[0].setText(numberText("", profile.play.xp, " SP", text, sizeof text),
                               kAnchorRightDown);
            labels_[2].setText(numberText("LEVEL ", profile.tower.score, "", text, sizeof text),
                               kAnchorCentreDown);
            break;
        case GameMode::Waves:
            labels_[0].setText(numberText("KILLS: ", hud_->kills, "", text, sizeof text),
                               kAnchorRightDown);
            break;
        // Hardcore shows the seconds survived as a clock; with true, the test expects 125.9
        // seconds to read "TIME 2:05".
        case GameMode::Hardcore:
            setClockText(hud_->survival, labels_[0], kAnchorRightDown, true);
            break;
        case GameMode::Challenge:
            // Challenge shows the level's objective line as given, and the seconds left as a clock
            // in label 2.
            labels_[0].setText(hud_->objective, kAnchorRightDown);
            setClockText(hud_->timeLeft, labels_[2], kAnchorCentreDown, false);
            break;
        case GameMode::Coop:
            setClockText(profile.twoPlayer.matchTime, labels_[2], kAnchorCentreDown, false);
            break;
        case GameMode::Competitive60:
        case GameMode::Competitive150:
        case GameMode::Competitive300: {
            // The index relies on the three competitive modes following Competitive60 in GameMode
            // order. Competitive150 at matchTime 30 picks 150 and shows 150 − 30 = 120 seconds,
            // "2:00".
            static constexpr float kLengths[3] = {60, 150, 300};
            const float left =
                kLengths[static_cast<int>(mode) - static_cast<int>(GameMode::Competitive60)] -
                profile.twoPlayer.matchTime;
            // Clamped at zero, so an overrun match reads 0:00: 60 − 75 gives 0.
            setClockText(std::max(0.0f, left), labels_[2], kAnchorCentreDown, false);
            break;
        }
        // Modes without a counter clear label 0; labels 1 and 2 keep what the constructor set.
        default:
            labels_[0].setText("", kAnchorRightDown);
            break;
    }
    // Runs after the switch, so in two-player modes it replaces whatever label 0 got above. For
    // any skin other than 0 or 1, both kill labels keep their last numbers.
    if (isTwoPlayerHudMode(mode) &&
        (profile.twoPlayer.firstPlayerSkin == 0 || profile.twoPlayer.firstPlayerSkin == 1)) {
        // Each slot belongs to a skin and shows the kills of the player wearing it.
        const bool firstInSlot0 = profile.twoPlayer.firstPlayerSkin == 0;
        labels_[0].setText(numberText("",
                                      firstInSlot0 ? profile.twoPlayer.firstPlayerKills
                                                   : profile.twoPlayer.secondPlayerKills,
                                      "", text, sizeof text),
                           kAnchorRightHalfDown);
        labels_[1].setText(numberText("",
                                      firstInSlot0 ? profile.twoPlayer.secondPlayerKills
                                                   : profile.twoPlayer.firstPlayerKills,
                                      "", text, sizeof text),
                           kAnchorRightHalfDown);
    }
    showMessages();
}

void HudCounters::showMessages() {
    const Profile& profile = profile_;
    // Message i goes to label 3 + i, which sits 20·k points above label 4 + i.
    for (int i = 0; i < 2; ++i) {
        HudText& label = labels_[3 + i];
        const float a = profile.messageAlpha(i);
        if (a > 0) {
            // Above 0.5 the label is fully opaque; below that the alpha falls linearly to 0. For
            // example, a = 0.3 gives hudAlpha(0.6 × 255) = hudAlpha(153).
            label.setAlpha(a > 0.5f ? 255 : hudAlpha((a + a) * 255.0));
            label.setText(profile.messageText(i), kAnchorRight);
        } else {
            // An absent or faded message blanks the label, and its alpha is left as it was until a
            // message next appears.
            label.setText("", kAnchorRight);
        }
    }
}

}  // namespace vosk

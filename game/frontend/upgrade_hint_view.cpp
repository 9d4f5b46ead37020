/*
 * Builds the upgrade hint in four steps. It takes its own layout, doubled in scale off the normal
 * display, and places centred copies of the status HUD and of the player's controls HUD over it.
 * The controls copy is stripped down to its DOJO node, which gets a push button posting
 * openUpgradeScreen. The status copy loses nodes 5 and 6 and gets level bars, an XP counter and a
 * power gauge bound to the profile. controlsLayout and dojoKey pick the panel row and the DOJO key
 * from the hudLayout setting.
 */
#include "game/frontend/upgrade_hint_view.h"

#include "engine/core/display_type.h"
#include "engine/scene/composition.h"
#include "engine/scene/node.h"
#include "engine/scene/node_content.h"
#include "game/app/game_app.h"
#include "game/frontend/stat_bar.h"
#include "game/ingame/game_view.h"
#include "game/ingame/placeholder.h"
#include "game/ingame/power_gauge.h"
#include "game/ingame/xp_counter.h"

namespace vosk {

namespace {
constexpr const char* kWidget = "UpgradeHintView";
// The status HUD's parts.
constexpr int kStatusPanel = 0;
constexpr int kStaminaBar = 1, kLifeBar = 2;
constexpr int kXpNumber = 1, kXpWord = 2;
constexpr int kDroppedStatus[2] = {5, 6};
// Layout 3 has no run buttons: its DOJO is node 3 of 4, the others' node 5 of 6.
constexpr int kNoRunButtons = 3;

// Layouts 0 to 2 keep their own row; 3, 7 or a negative value all fall to row 3.
int controlsRow(int hudLayout) {
    return hudLayout >= 0 && hudLayout < kNoRunButtons ? hudLayout : kNoRunButtons;
}
}  // namespace

res::Id UpgradeHintView::controlsLayout(int hudLayout, int display) {
    const int row = controlsRow(hudLayout);
    // Column 0 of the row holds the controls HUD, taken from the tablet table only on the tablet
    // display.
    return display == kTabletDisplay ? GameView::kTabletPanels[row][0] : GameView::kPanels[row][0];
}

int UpgradeHintView::dojoKey(int hudLayout) {
    // For example, hudLayout 7 gives row 3 and key 3, while hudLayout 1 gives key 5.
    return controlsRow(hudLayout) == kNoRunButtons ? 3 : 5;
}

UpgradeHintView::UpgradeHintView(GameApp& game, const Rect<float>& rect)
    : FrontEndView(game, rect, kLayout, Kind::Dialog, Tablet::AsLaidOut) {
    // Only the root is scaled; the HUD nodes added below keep their own scale.
    if (displayType() != kNormalDisplay) {
        root_->scaleX *= 2;
        root_->scaleY *= 2;
    }
    const int display = displayType();
    const int hudLayout = game.profile().settings.hudLayout;
    hudStatus_ = addHud(display == kTabletDisplay ? GameView::kTabletHudRoot : GameView::kHudRoot);
    hudControls_ = addHud(controlsLayout(hudLayout, display));
    if (hudStatus_) {
        for (int key : kDroppedStatus)
            hudStatus_->removeChild(key);
    }
    const int kept = dojoKey(hudLayout);
    if (hudControls_) {
        // Every key from 0 to the DOJO's is removed except the DOJO itself; the DOJO is the last
        // node, so only it remains.
        for (int key = 0; key <= kept; ++key) {
            if (key != kept)
                hudControls_->removeChild(key);
        }
        // The button is made only when the DOJO node exists; otherwise the hint has no way out.
        if (Node* dojo = findPart(*hudControls_, kept, kWidget)) {
            dojoButton_ = std::make_unique<ImageButton>(
                this, dojo,
                std::make_unique<PushButtonController>(
                    postCallback(game_, this, &UpgradeHintView::openUpgradeScreen)));
        }
    }
    // Without a status HUD, the bars, the counter and the gauge all stay null.
    if (!hudStatus_)
        return;
    if (Node* panel = findPart(*hudStatus_, kStatusPanel, kWidget)) {
        if (Node* bar = findPart(*panel, kStaminaBar, kWidget))
            staminaBar_ = StatBar::makeStaminaLevelBar(*bar, game.profile(), game.tables());
        if (Node* bar = findPart(*panel, kLifeBar, kWidget))
            lifeBar_ = StatBar::makeLifeLevelBar(*bar, game.profile(), game.tables());
    }
    // The counter works on the status HUD itself, not on its panel.
    xpCounter_ = std::make_unique<XpCounter>(*hudStatus_, kXpNumber, kXpWord, game.profile());
    if (Node* panel = hudStatus_->findChild(kStatusPanel))
        powerGauge_ =
            std::make_unique<PowerGauge>(*panel, game.profile(), game, game.worldContext().sound());
}

UpgradeHintView::~UpgradeHintView() = default;

Node* UpgradeHintView::addHud(res::Id id) {
    const std::shared_ptr<Composition> layout = findLayout(id, kWidget);
    if (!layout)
        return nullptr;
    Placement placement;
    // Half the view's size puts the HUD at the view's centre.
    placement.x = rect().size.x / 2;
    placement.y = rect().size.y / 2;
    std::unique_ptr<Node> node = createNode(*layout, placement);
    // The pointer is taken before ownership moves into the view's node list.
    Node* raw = node.get();
    addNode(std::move(node));
    return raw;
}

void UpgradeHintView::openUpgradeScreen(ViewStack& views) {
    playClick(game_);
    // Kept until the DOJO is pushed: this object goes with it.
    const std::unique_ptr<View> hint = views.pop();
    // After the pop, the top is the screen that was under the hint, and it is passed as the DOJO's
    // opener.
    pushScreen(game_, views, ScreenKind::Upgrade, views.top());
}

}  // namespace vosk

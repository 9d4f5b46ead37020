/*
 * Builds the DOJO screen from its layout and keeps at most one tab panel on the stack above it.
 * The constructor reverts progress for a menu opener, wires the tabs and DONE to posted handlers,
 * measures the panel area, places captions, level bars, XP counter and gauge, and posts the first
 * HERO panel. currentTab_ records which panel is above: each show method pops it through popPanel
 * before pushing its own, and onDone commits, saves and pops through the screen.
 */
#include "game/frontend/upgrade_view.h"

#include <cmath>
#include <vector>

#include "engine/core/log_message.h"
#include "engine/scene/manager.h"
#include "game/app/game_app.h"
#include "game/frontend/full_power_gauge.h"
#include "game/frontend/hero_upgrade_panel.h"
#include "game/frontend/stat_bar.h"
#include "game/ingame/xp_counter.h"

namespace vosk {

namespace {
// Keys of the layout.
constexpr int kDoneCaption = 1, kDone = 2;
constexpr int kHeroTab = 3, kHeroCaption = 4;
constexpr int kNinjutsuTab = 5, kNinjutsuCaption = 6;
constexpr int kStatusPanel = 7;
constexpr int kTitle = 8;
constexpr int kXpNumber = 9, kXpWord = 10;
constexpr int kPanelArea = 11;
// The status panel's children.
constexpr int kStaminaBar = 1, kLifeBar = 2;

// The first HERO panel, posted by the screen as it is built. It runs only while the screen is
// still on the stack: a screen closed before it ran gets no panel.
class FirstPanelCall : public Functor<void(ViewStack&)> {
  public:
    explicit FirstPanelCall(UpgradeView* screen) : screen_(screen) {}
    FirstPanelCall* clone() const override { return new FirstPanelCall(*this); }
    // The pointer is only compared with the stack's views and used when found, since a screen
    // popped before this call ran is already destroyed; in that case nothing happens.
    void call(ViewStack& views) override {
        for (View& view : views.views()) {
            if (&view == screen_) {
                screen_->showHeroPanel(views);
                return;
            }
        }
    }

  private:
    UpgradeView* screen_;
};

// Rejects NaN or infinite coordinates and any width or height of zero or less, which sends
// measurePanelArea back to the whole screen.
bool usable(const Rect<float>& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.x) &&
           std::isfinite(r.size.y) && r.size.x > 0 && r.size.y > 0;
}
}  // namespace

UpgradeView::UpgradeView(GameApp& game, const Rect<float>& rect, UpgradeOpener opener)
    : FrontEndView(game, rect, kLayout, Kind::Menu), opener_(opener) {
    GameApp& app = game_;
    // From a menu the working progress is reset to the saved one, so purchases start from the
    // saved XP.
    if (opener_ == UpgradeOpener::Menu)
        app.profile().revertProgress();
    // Both tabs share tabGroup_, so selecting one deselects the other; without a placeholder the
    // tab stays null, which the selection at the end of the constructor checks.
    heroTab_ = addTab(kHeroTab, &UpgradeView::showHeroPanel);
    ninjutsuTab_ = addTab(kNinjutsuTab, &UpgradeView::showNinjutsuPanel);
    doneButton_ = addPushButton(kDone, &UpgradeView::onDone);
    panelRect_ = measurePanelArea();
    currentTab_ = UpgradeTab::None;
    // After the opener's own call: the panel comes a frame later.
    app.post(App::Call(new FirstPanelCall(this)));

    const std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    const std::shared_ptr<Font> titleFont = res::getFont(kTitleFont);
    placeCaption(kHeroCaption, font, "HERO");
    placeCaption(kNinjutsuCaption, font, "NINJUTSU");
    placeCaption(kTitle, titleFont, "DOJO");
    placeCaption(kDoneCaption, font, "DONE");

    if (Node* panel = placeholder(kStatusPanel)) {
        if (Node* bar = panel->findChild(kStaminaBar))
            staminaBar_ = StatBar::makeStaminaLevelBar(*bar, game_.profile(), game_.tables());
        else
            LogMessage(LOG_WARNING) << "UpgradeView: the status panel has no node " << kStaminaBar;
        if (Node* bar = panel->findChild(kLifeBar))
            lifeBar_ = StatBar::makeLifeLevelBar(*bar, game_.profile(), game_.tables());
        else
            LogMessage(LOG_WARNING) << "UpgradeView: the status panel has no node " << kLifeBar;
    }
    xpCounter_ = std::make_unique<XpCounter>(*root_, kXpNumber, kXpWord, app.profile());
    if (Node* panel = placeholder(kStatusPanel))
        powerGauge_ = std::make_unique<FullPowerGauge>(*panel);

    if (heroTab_)
        static_cast<RadioButtonController*>(heroTab_->controller())->setSelected(true);
}

// Defined here so the unique_ptr members to types only forward-declared in the header are
// destroyed where their full definitions are included.
UpgradeView::~UpgradeView() = default;

std::unique_ptr<ImageButton> UpgradeView::addTab(int key,
                                                 void (UpgradeView::*handler)(ViewStack&)) {
    Node* node = placeholder(key);
    if (!node)
        return nullptr;
    return std::make_unique<ImageButton>(
        this, node,
        std::make_unique<RadioButtonController>(tabGroup_, postCallback(game_, this, handler)));
}

// Bounds of node 11's outline under its full transform, offset by the screen origin: a screen at
// (10, 20) with bounds at (5, 30), 400 by 140, gives (15, 50, 400, 140).
Rect<float> UpgradeView::measurePanelArea() {
    const Rect<float> screen = rect();
    Node* area = placeholder(kPanelArea);
    if (!area)
        return screen;
    const Rect<float> bounds = area->drawable->outline(fullTransform(*area)).boundingRect();
    if (!usable(bounds)) {
        LogMessage(LOG_WARNING) << "UpgradeView: the panel area has no size; the panels cover "
                                   "the screen";
        return screen;
    }
    return Rect<float>(screen.origin.x + bounds.origin.x, screen.origin.y + bounds.origin.y,
                       bounds.size.x, bounds.size.y);
}

void UpgradeView::popPanel(ViewStack& views) {
    // Before any panel is pushed currentTab_ is None, and the screen itself on top is never
    // popped.
    if (currentTab_ != UpgradeTab::None && views.top() != this)
        views.pop();
}

void UpgradeView::showHeroPanel(ViewStack& views) {
    // The tab already shown returns early, so no second panel is stacked.
    if (currentTab_ == UpgradeTab::Hero)
        return;
    popPanel(views);
    currentTab_ = UpgradeTab::Hero;
    views.push(std::make_unique<HeroUpgradePanel>(game_, panelRect_));
}

void UpgradeView::showNinjutsuPanel(ViewStack& views) {
    if (currentTab_ == UpgradeTab::Ninjutsu)
        return;
    popPanel(views);
    currentTab_ = UpgradeTab::Ninjutsu;
    ScreenArgs args;
    args.game = &game_;
    args.rect = panelRect_;
    args.opener = this;
    // If the factory returns null the old panel has already been popped, so the tab goes back to
    // None to record that nothing lies above the screen.
    if (std::unique_ptr<View> panel = game_.screenFactory().make(ScreenKind::NinjutsuPanel, args))
        views.push(std::move(panel));
    else
        currentTab_ = UpgradeTab::None;
}

// Commit comes before save so the written file holds it. Run before the first panel's call,
// popThrough removes only the screen, and that call later finds it gone.
void UpgradeView::onDone(ViewStack& views) {
    playClick(game_);
    Profile& profile = game_.profile();
    // A menu's screen keeps what it bought whatever mode a backed-out game left behind.
    if (opener_ == UpgradeOpener::Menu || profile.play.gameMode != GameMode::Quest)
        profile.commitProgress();
    profile.save();
    // The panel above first, then the screen: the opener is on top again.
    popThrough(views, this);
}

}  // namespace vosk

/*
 * Builds and runs the NINJUTSU panel: the constructor loads its layout, keeps captions at
 * placeholder nodes, builds five jutsu cards, a swipe hint and a radial level gauge, then shows
 * the opening jutsu. showJutsu fills the labels and shows or hides the buy button from the
 * profile's level for the jutsu's slot and the game's price table, and onBuy spends through the
 * profile and then calls showJutsu again. The gauge and the hint are advanced by animators
 * attached to scene nodes; each animator keeps a raw pointer to an object the panel owns. Touches
 * reach the panel only inside hitRect_. They then flow through touchBegan, touchMoved and
 * touchEnded into swipeTest, which turns every resting card one place within a time window that
 * update counts down.
 */
#include "game/frontend/ninjutsu_panel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log_message.h"
#include "engine/scene/animation_control.h"
#include "engine/scene/label.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "engine/scene/sector_sprite_drawable.h"
#include "engine/scene/ustring.h"
#include "game/app/game_app.h"
#include "game/frontend/kept_caption.h"
#include "game/frontend/upgrade_view.h"
#include "game/hero/power_slots.h"
#include "game/ingame/placeholder.h"

namespace vosk {

namespace {
constexpr const char* kWidget = "NinjutsuPanel";
constexpr unsigned kLeftEnd = 4;
constexpr int kLabelFilter = 1;
const Rgba kWhite(255, 255, 255, 255);

// Rejects NaN or infinite coordinates and zero or negative sizes, so a degenerate touch-area
// outline falls back to the whole panel.
bool usable(const Rect<float>& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.x) &&
           std::isfinite(r.size.y) && r.size.x > 0 && r.size.y > 0;
}

// A null label, left by an absent placeholder or font, is skipped, so showJutsu runs the same
// whether or not each caption exists.
void setLabel(Label* label, const std::string& text, unsigned anchor) {
    if (label)
        label->setText(UString(text), anchor, FrontEndView::kLinesCentred, false);
}

// Forwards each frame's dt from the node that owns this animator to the gauge. It keeps a raw
// pointer, so it relies on the gauge living as long as the group node's animations.
class JutsuLevelGaugeAnimator : public Animator {
  public:
    explicit JutsuLevelGaugeAnimator(JutsuLevelGauge* gauge)
        : Animator(JutsuLevelGauge::kAnimatorKey), gauge_(gauge) {}
    void update(Node&, float dt) override { gauge_->update(dt); }

  private:
    JutsuLevelGauge* gauge_;
};

// Same bridge for the swipe hint, attached to the panel's root node.
class SwipeHintAnimator : public Animator {
  public:
    explicit SwipeHintAnimator(SwipeHint* hint) : Animator(SwipeHint::kAnimatorKey), hint_(hint) {}
    void update(Node&, float dt) override { hint_->update(dt); }

  private:
    SwipeHint* hint_;
};
}  // namespace

// ---- The level gauge ----

std::unique_ptr<JutsuLevelGauge> JutsuLevelGauge::make(NinjutsuPanel* panel, Node& group) {
    // The picture must exist and already be a sprite, because its image is reused for the sector
    // drawable; otherwise one warning is logged and no gauge is made.
    Node* picture = group.findChild(kPictureKey);
    auto* sprite = picture ? dynamic_cast<SpriteDrawable*>(picture->drawable.get()) : nullptr;
    if (!sprite) {
        LogMessage(LOG_WARNING) << "JutsuLevelGauge: the gauge group has no picture "
                                << kPictureKey;
        return nullptr;
    }
    auto gauge = std::make_unique<JutsuLevelGauge>();
    gauge->panel_ = panel;
    gauge->picture_ = picture;
    // The sprite is read before setDrawable below, because it points into the drawable that the
    // call replaces.
    auto sector = std::make_unique<SectorSpriteDrawable>(sprite->image(), 0, 0, kWhite);
    gauge->sector_ = sector.get();
    picture->setDrawable(std::move(sector));
    // Attached to the group node, so the gauge moves whenever that node's animations run.
    group.addAnimation(std::make_unique<JutsuLevelGaugeAnimator>(gauge.get()));
    return gauge;
}

// Example: values 10, 20, 30, 50 with top 50 and level 1 give (20 − 10) / (50 − 10) = 0.25, and
// level 9 is held to entry 3, giving 1. A count below 1 returns 1 before prices is read.
float JutsuLevelGauge::share(const UpgradePrice* prices, int count, float top, int level) {
    if (count < 1)
        return 1.0f;
    const float first = prices[0].value;
    const float way = top - first;
    // The level is clamped into the table before indexing, so a saved value outside it never reads
    // past the table.
    const float s = (prices[std::clamp(level, 0, count - 1)].value - first) / way;
    // A table without a way to go (all one value) shows the gauge full.
    if (way == 0 || !std::isfinite(s))
        return 1.0f;
    return std::clamp(s, 0.0f, 1.0f);
}

// The target is recomputed each frame from the panel's current selection and profile, so selecting
// another jutsu or buying a level needs no call into the gauge.
void JutsuLevelGauge::update(float dt) {
    elapsed_ += dt;
    const GameTables& tables = panel_->game().tables();
    const int jutsu = panel_->selectedJutsu();
    const int slot = NinjutsuPanel::slotOf(jutsu);
    // kFloor keeps a level-0 jutsu at 0.1 of the dial: a share of 0 gives 0.1 and a share of 1
    // gives 1.
    const float target =
        kFloor + (1 - kFloor) * share(tables.powerPrices[slot], panel_->levelCount(),
                                      tables.powerTopValues[slot], panel_->heldLevel(jutsu));
    // Steps at most kSpeed × dt toward the target without passing it; at 60 frames a second that
    // is about 0.0067 a frame, so going from 0.1 to 1 takes 2.25 s.
    if (value_ < target)
        value_ = std::min(target, value_ + kSpeed * dt);
    else if (value_ > target)
        value_ = std::max(target, value_ - kSpeed * dt);
    // A value of 0.25 draws from 270 to 360 degrees, a quarter sector; a value of 1 draws the full
    // circle from 0.
    sector_->startAngle = (1 - value_) * 360;
    sector_->endAngle = 360;
}

// ---- The swipe hint ----

SwipeHint::SwipeHint(Node& root) : root_(&root) {
    // Each arrow's laid-out place is kept because update moves y away and needs the original to
    // bring it back; an arrow without a node keeps its default place and is skipped by update.
    for (int i = 0; i < 2; ++i) {
        if (Node* arrow = root.findChild(kArrowKeys[i]))
            places_[i] = Vec2<float>(arrow->x, arrow->y);
    }
    // The animator keeps this pointer, so the SwipeHint must stay at this address; the panel holds
    // it in a unique_ptr.
    root.addAnimation(std::make_unique<SwipeHintAnimator>(this));
}

void SwipeHint::update(float dt) {
    for (int i = 0; i < 2; ++i) {
        // Time advances even when an arrow is absent, so both clocks stay equal.
        times_[i] += dt;
        Node* arrow = root_->findChild(kArrowKeys[i]);
        if (!arrow)
            continue;
        const float t = times_[i];
        // Flooring t × 8 alternates every eighth of a second, and odd values are on: at t = 2.2,
        // 17.6 floors to 17 (shown); at t = 2.32, 18 is hidden.
        const bool blinkOn = static_cast<long>(t * 8) % 2 == 1;
        // Shown steadily before kShown, blinking until kBlinking, and hidden after that for good,
        // since t only grows.
        const bool shown = t < kShown || (t < kBlinking && blinkOn);
        arrow->x = places_[i].x;
        // Hiding moves the arrow far off screen instead of removing it, and x is reset each frame
        // to its laid-out place.
        arrow->y = shown ? places_[i].y : NinjutsuPanel::kOutOfSight;
    }
}

// ---- The panel ----

int NinjutsuPanel::slotOf(int jutsu) {
    // The index is clamped into the table, so any int maps to a valid slot.
    return kPowerSlotTable[std::clamp(jutsu, 0, kJutsuCount - 1)].profileSlot;
}

int NinjutsuPanel::levelCount() const {
    // Capped at GameTables::kPowerPriceLevels, so a larger configured count never goes beyond that
    // bound.
    return std::min(game_.tables().powerPriceCount, GameTables::kPowerPriceLevels);
}

// With a level count of 0 the upper bound is max(0, −1) = 0, so the result is 0.
int NinjutsuPanel::heldLevel(int jutsu) const {
    // The level comes from the save file: held to the table's levels before any entry is read.
    return std::clamp(game_.profile().upgrades.powerLevel[slotOf(jutsu)], 0,
                      std::max(0, levelCount() - 1));
}

// Order matters here: font_ must be loaded before keepCaption, which returns null without it, and
// the labels must exist before showJutsu fills them.
NinjutsuPanel::NinjutsuPanel(GameApp& game, const Rect<float>& rect)
    : FrontEndView(game, rect, kLayout, Kind::Menu, Tablet::AsLaidOut) {
    // SwipeHint reads the arrow places from the root that the base class constructor built from
    // kLayout.
    swipeHint_ = std::make_unique<SwipeHint>(*root_);
    buyButton_ = addPushButton(kBuyButton, &NinjutsuPanel::onBuy);
    // The laid-out place is kept so that offerPurchase can bring the button back after hiding it.
    if (Node* buy = root_->findChild(kBuyButton))
        buyButtonPos_ = Vec2<float>(buy->x, buy->y);

    font_ = res::getFont(kCaptionFont);
    nameLabel_ = keepCaption(kName, "FIRE", kCentred);
    levelLabel_ = keepCaption(kLevel, "LVL1", kLeftEnd);
    descriptionLabel_ =
        keepCaption(kDescription, "POWER DESCRIPTION", kCentred, &descriptionWidth_);
    costLabel_ = keepCaption(kCost, "", kLeftEnd);

    Vec2<float> front;
    // Without a front-place node the cards are centred on (0, 0).
    if (Node* place = placeholder(kFrontPlace))
        front = Vec2<float>(place->x, place->y);
    for (int i = 0; i < kJutsuCount; ++i)
        cards_[static_cast<size_t>(i)] =
            std::make_unique<JutsuCard>(this, *root_, i, front, kBuyButton);

    swipeWindow_ = kSwipeWindow;
    // No swipe counts until a touch begins and resets this from swipeWindow_.
    swipeTimeLeft_ = 0;
    showJutsu(kFirstJutsu);
    // hitTest checks touches only against this rect.
    hitRect_ = measureTouchArea();
    if (Node* group = placeholder(kGaugeGroup)) {
        levelGauge_ = JutsuLevelGauge::make(this, *group);
        // Sets the purchase clip to its end so it does not play when the panel opens; onBuy
        // rewinds it to 0 after a purchase.
        AnimationControl(group->findChild(kPurchaseKey)).setTime(kPurchaseEnd);
    }
    game_.worldContext().sound().playCue(UpgradeView::kPanelSound);
}

NinjutsuPanel::~NinjutsuPanel() = default;

// Returns null when there is no placeholder node at key or no font, so every caption is optional.
// When width is given it receives the value addKeptCaption returns, and the description uses that
// value as its wrap width.
Label* NinjutsuPanel::keepCaption(int key, const std::string& text, unsigned anchor, float* width) {
    if (!placeholder(key) || !font_)
        return nullptr;
    auto label = std::make_unique<Label>(font_, RenderOptions(kLabelFilter));
    // The panel keeps only this raw pointer; the owning unique_ptr is handed to addKeptCaption.
    Label* raw = label.get();
    const float w = addKeptCaption(label, *root_, key, text, anchor, kRedCaption, displayType());
    if (width)
        *width = w;
    return raw;
}

// The outline goes through the node's full transform and is then offset by the panel's own origin,
// giving the same coordinates as rect() and as the x, y that hitTest receives. Example: a panel at
// (100, 50) with an outline at (20, 10) sized 300 × 100 gives (120, 60, 300, 100).
Rect<float> NinjutsuPanel::measureTouchArea() {
    const Rect<float> whole = rect();
    Node* area = placeholder(kTouchArea);
    if (!area)
        return whole;
    const Rect<float> bounds = area->drawable->outline(fullTransform(*area)).boundingRect();
    if (!usable(bounds)) {
        LogMessage(LOG_WARNING) << kWidget
                                << ": the touch area has no size; the whole panel "
                                   "takes touches";
        return whole;
    }
    return Rect<float>(whole.origin.x + bounds.origin.x, whole.origin.y + bounds.origin.y,
                       bounds.size.x, bounds.size.y);
}

// Hiding the node off screen and disabling the button go together, so a hidden button cannot be
// tapped.
void NinjutsuPanel::offerPurchase(bool on) {
    if (Node* buy = root_->findChild(kBuyButton))
        buy->y = on ? buyButtonPos_.y : kOutOfSight;
    if (buyButton_) {
        if (on)
            buyButton_->enable();
        else
            buyButton_->disable();
    }
}

// The case is chosen in this order. MASTERED when the held level is the last one or the next entry
// adds no value, even for a locked jutsu. Otherwise LOCKED when its active flag is off. Otherwise
// the next entry's xpCost. Example with costs 0, 110, 210, 310 at level 1: "COST: 210XP" and
// "LVL2".
void NinjutsuPanel::showJutsu(int index) {
    index = std::clamp(index, 0, kJutsuCount - 1);
    selectedJutsu_ = index;
    const PowerSlot& power = kPowerSlotTable[index];
    const int slot = power.profileSlot;
    setLabel(nameLabel_, power.label, kCentred);
    if (descriptionLabel_) {
        descriptionLabel_->setWrappedText(res::getText(kDescriptions[index]), descriptionWidth_,
                                          kCentred, kLinesCentred, false);
    }
    GameApp& app = game_;
    const int count = levelCount();
    const int level = heldLevel(index);
    const UpgradePrice* prices = app.tables().powerPrices[slot];
    // Levels are shown one-based: a stored level of 0 reads LVL1.
    const std::string levelText = "LVL" + std::to_string(level + 1);
    // The || short-circuits, so prices[level + 1] is read only when level < count − 1. With a
    // count of 0, level 0 ≥ −1 shows MASTERED without reading the table.
    if (level >= count - 1 || prices[level].value == prices[level + 1].value) {
        setLabel(costLabel_, "MASTERED", kCentred);
        offerPurchase(false);
        setLabel(levelLabel_, levelText, kLevelAnchor);
    } else if (!app.profile().upgrades.powerActive[power.activeFlag]) {
        setLabel(costLabel_, "LOCKED", kCentred);
        offerPurchase(false);
        // A locked jutsu shows no level text.
        setLabel(levelLabel_, "", kLevelAnchor);
    } else {
        setLabel(costLabel_, "COST: " + std::to_string(prices[level + 1].xpCost) + "XP", kCentred);
        offerPurchase(true);
        setLabel(levelLabel_, levelText, kLevelAnchor);
    }
}

// Only a result of 1 from buyPowerLevel restarts the glow and plays the sound. Every result still
// refreshes the labels, because showJutsu reads the profile again.
void NinjutsuPanel::onBuy(ViewStack&) {
    const int result = game_.profile().buyPowerLevel(slotOf(selectedJutsu_));
    if (result == 1) {
        if (Node* group = root_->findChild(kGaugeGroup))
            AnimationControl(group->findChild(kPurchaseKey)).setTime(0);
        game_.worldContext().sound().playCue(UpgradeView::kPurchaseSound);
    }
    showJutsu(selectedJutsu_);
}

void NinjutsuPanel::update(float dt, bool focused) {
    // Counts down from the swipeWindow_ set in touchBegan; once it is negative, swipeTest ignores
    // the drag.
    swipeTimeLeft_ -= dt;
    FrontEndView::update(dt, focused);
}

// Touches outside hitRect_ return null so the view below receives them. Inside it, children are
// tried topmost first in local coordinates, and the panel itself takes the rest for swipes.
View* NinjutsuPanel::hitTest(float x, float y) {
    const Rect<float>& r = hitRect_;
    // x and y are in the parent's coordinates, the same ones hitRect_ uses.
    if (!enabled() || !(x >= r.origin.x && y >= r.origin.y && x - r.origin.x < r.size.x &&
                        y - r.origin.y < r.size.y))
        return nullptr;
    const Vec2<float> local = toLocal(x, y);
    for (auto it = children().rbegin(); it != children().rend(); ++it) {
        if (View* hit = const_cast<View&>(*it).hitTest(local.x, local.y))
            return hit;
    }
    return this;
}

void NinjutsuPanel::touchBegan(int id, float x, float y) {
    // Only one finger is tracked; any other touch is ignored until the first one ends.
    if (touchId_ != -1)
        return;
    touchId_ = id;
    touchPos_ = touchStart_ = Vec2<float>(x, y);
    // Each new touch opens a fresh swipe window.
    swipeTimeLeft_ = swipeWindow_;
}

void NinjutsuPanel::touchMoved(int id, float x, float y) {
    // Moves outside the panel's own size are dropped before any other check, so a finger that
    // leaves the panel cannot turn the cards.
    if (x < 0 || y < 0 || x >= rect().size.x || y >= rect().size.y)
        return;
    // A move from an untracked finger is treated as a new touch; while another finger is tracked,
    // touchBegan ignores it.
    if (id != touchId_) {
        touchBegan(id, x, y);
        return;
    }
    touchPos_ = Vec2<float>(x, y);
    swipeTest();
}

void NinjutsuPanel::touchEnded(int id, float x, float y) {
    if (id != touchId_)
        return;
    // The end position is tested as well, so a touch that ends with no move event can still swipe.
    touchPos_ = Vec2<float>(x, y);
    swipeTest();
    // Setting the id back to −1 frees tracking for the next finger.
    touchId_ = -1;
    touchPos_ = Vec2<float>(0, 0);
}

void NinjutsuPanel::touchCancelled(int id, float x, float y) {
    // A cancelled touch ends like a lifted one, so it can still turn the cards.
    touchEnded(id, x, y);
}

// touchStart_ is not reset after a turn, so a finger that keeps moving is still measured from
// where it began, and it turns the cards again only once they rest. Distance uses both axes but
// direction uses only the sign of x; example: 300 → 240 is 60 > 50, so the turn is left.
void NinjutsuPanel::swipeTest() {
    const Vec2<float> d = touchPos_ - touchStart_;
    if (swipeTimeLeft_ < 0 || std::sqrt(d.x * d.x + d.y * d.y) <= kSwipeDistance)
        return;
    const JutsuCardState turn =
        d.x < 0 ? JutsuCardState::TurningLeft : JutsuCardState::TurningRight;
    for (const std::unique_ptr<JutsuCard>& card : cards_) {
        // Only resting cards take the turn, so a swipe during a spin changes nothing.
        if (card->state() == JutsuCardState::Idle)
            card->setState(turn);
    }
}

}  // namespace vosk

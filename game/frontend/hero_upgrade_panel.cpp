/*
 * Builds the HERO upgrade panel from its layout. It has two rows, life and stamina, each with a
 * buy button, level and cost labels, and a bar. Kept labels are stored so later purchases can
 * change their text. Each bar is moved every frame by its own animator, which reads the profile's
 * level and the tables. A buy asks the profile: result 1 updates the cost and replays the bar's
 * flash, 0 closes the row, and any non-negative result plays the purchase sound. Rows already at
 * their last level are closed during construction.
 */
#include "game/frontend/hero_upgrade_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log_message.h"
#include "engine/scene/animation_control.h"
#include "engine/scene/label.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "engine/scene/ustring.h"
#include "game/app/game_app.h"
#include "game/frontend/kept_caption.h"
#include "game/frontend/upgrade_view.h"
#include "game/ingame/placeholder.h"

namespace vosk {

namespace {
// Keys of the layout.
constexpr int kStaminaButton = 0, kLifeBar = 1, kLifeButton = 2, kStaminaBar = 3;
constexpr int kLifeCaption = 4, kStaminaCaption = 5;
constexpr int kStaminaLevel = 6, kLifeLevel = 7, kLifeCost = 8, kStaminaCost = 9;
constexpr int kCostCaption = 10;
// A bar node's purchase animation.
constexpr int kFlashKey = 0;
// Every front-end label filters its glyphs by nearest texel.
constexpr int kLabelFilter = 1;
// Price tables hold four levels, whatever count they claim.
constexpr int kTopLevel = GameTables::kPowerPriceLevels - 1;

// Clamps the level into 0 to kTopLevel. For example, −1 becomes 0, and any level past the last
// index becomes kTopLevel.
int heldLevel(int level) {
    return std::max(0, std::min(level, kTopLevel));
}

// The label may be null, because keepCaption returns null when a placeholder or the font is
// missing.
void setLabel(Label* label, const std::string& text) {
    if (label)
        label->setText(UString(text), FrontEndView::kCentred, FrontEndView::kLinesCentred, false);
}

// The picture (child kPictureKey) must hold a sprite. Its image size and starting position are
// recorded, and its drawable is replaced by a cropped copy. approach(0, 0) then shows the bar
// empty.
std::unique_ptr<UpgradeBar> makeBar(Node& barNode, const char* widget) {
    Node* picture = barNode.findChild(UpgradeBar::kPictureKey);
    auto* sprite = picture ? dynamic_cast<SpriteDrawable*>(picture->drawable.get()) : nullptr;
    if (!sprite) {
        LogMessage(LOG_WARNING) << widget << ": the bar node " << barNode.key << " has no picture "
                                << UpgradeBar::kPictureKey;
        return nullptr;
    }
    auto bar = std::make_unique<UpgradeBar>();
    bar->width_ = sprite->image().width;
    bar->height_ = sprite->image().height;
    bar->x_ = picture->x;
    bar->y_ = picture->y;
    bar->picture_ = picture;
    auto cropped = std::make_unique<CroppedSpriteDrawable>(*sprite);
    bar->drawable_ = cropped.get();
    picture->setDrawable(std::move(cropped));
    bar->approach(0, 0);
    return bar;
}

// For example, with the life floor 0.2 and a share of 0.5, the target is 0.2 + 0.8 × 0.5 = 0.6.
float target(const UpgradePriceTable& table, int level, float floor) {
    return floor + (1 - floor) * UpgradeBar::share(table, level);
}
}  // namespace

// The table is not read here. Level 0 gives "LVL1", and levels past the top give the top level's
// text.
std::string levelText(const UpgradePriceTable&, int level) {
    return "LVL" + std::to_string(heldLevel(level) + 1);
}

// For example, with a first price of 100, a top value of 500 and a level price of 300, the share
// is 200 / 400 = 0.5. If way is 0, the division gives an infinite or NaN result, which the check
// below turns into 1.
float UpgradeBar::share(const UpgradePriceTable& table, int level) {
    const float first = table.prices[0].value;
    const float way = table.topValue - first;
    const float s = (table.prices[heldLevel(level)].value - first) / way;
    // A table without a way to go (all one value, or none) shows the bar full.
    if (way == 0 || !std::isfinite(s))
        return 1.0f;
    return std::max(0.0f, std::min(s, 1.0f));
}

std::unique_ptr<UpgradeBar> UpgradeBar::makeLifeBar(Node& barNode, const Profile& profile,
                                                    const GameTables& tables) {
    std::unique_ptr<UpgradeBar> bar = makeBar(barNode, "LifeUpgradeBar");
    if (bar)
        barNode.addAnimation(std::make_unique<LifeUpgradeBarAnimator>(bar.get(), profile, tables));
    return bar;
}

std::unique_ptr<UpgradeBar> UpgradeBar::makeStaminaBar(Node& barNode, const Profile& profile,
                                                       const GameTables& tables) {
    std::unique_ptr<UpgradeBar> bar = makeBar(barNode, "StaminaUpgradeBar");
    if (bar)
        barNode.addAnimation(
            std::make_unique<StaminaUpgradeBarAnimator>(bar.get(), profile, tables));
    return bar;
}

// The shown value moves toward the goal at kSpeed per second; for example, from 0 toward 0.6 with
// dt 0.5 it reaches 0.2. The picture is then shifted left and cropped on the left by the same
// share. With width 100 and value 0.2, it moves 80 left and loses its left 80%.
void UpgradeBar::approach(float goal, float dt) {
    elapsed_ += dt;
    if (value_ < goal)
        value_ = std::min(goal, value_ + kSpeed * dt);
    else if (value_ > goal)
        value_ = std::max(goal, value_ - kSpeed * dt);
    picture_->x = x_ - (1 - value_) * width_;
    drawable_->cropLeft = 1 - value_;
    drawable_->cropTop = 0;
}

// The target is recomputed from the profile every frame, so the bar grows again after a purchase
// without being told.
void LifeUpgradeBarAnimator::update(Node&, float dt) {
    bar_->approach(
        target(tables_.lifePrices, profile_.upgrades.healthLevel, UpgradeBar::kLifeFloor), dt);
}

void StaminaUpgradeBarAnimator::update(Node&, float dt) {
    bar_->approach(
        target(tables_.staminaPrices, profile_.upgrades.staminaLevel, UpgradeBar::kStaminaFloor),
        dt);
}

// font_ must be set before keepCaption runs, because keepCaption returns null without a font. Rows
// are closed only after the bars and labels exist, since closing a row changes a label.
HeroUpgradePanel::HeroUpgradePanel(GameApp& game, const Rect<float>& rect)
    : FrontEndView(game, rect, kLayout, Kind::Menu, Tablet::AsLaidOut) {
    GameApp& app = game_;
    lifeButton_ = addPushButton(kLifeButton, &HeroUpgradePanel::onBuyLife);
    staminaButton_ = addPushButton(kStaminaButton, &HeroUpgradePanel::onBuyStamina);
    font_ = res::getFont(kCaptionFont);
    placeCaption(kLifeCaption, font_, "LIFE");
    placeCaption(kStaminaCaption, font_, "STAMINA");

    const Profile& p = app.profile();
    const std::string lifeLevel = levelText(app.tables().lifePrices, p.upgrades.healthLevel);
    const std::string lifeCost = std::to_string(p.healthLevelCost());
    const std::string staminaLevel = levelText(app.tables().staminaPrices, p.upgrades.staminaLevel);
    const std::string staminaCost = std::to_string(p.staminaLevelCost());
    costCaption_ = keepCaption(kCostCaption, "COST");
    lifeLevelLabel_ = keepCaption(kLifeLevel, lifeLevel);
    lifeCostLabel_ = keepCaption(kLifeCost, lifeCost);
    staminaLevelLabel_ = keepCaption(kStaminaLevel, staminaLevel);
    staminaCostLabel_ = keepCaption(kStaminaCost, staminaCost);

    if (Node* bar = placeholder(kStaminaBar))
        staminaUpgradeBar_ = UpgradeBar::makeStaminaBar(*bar, game_.profile(), game_.tables());
    if (Node* bar = placeholder(kLifeBar))
        lifeUpgradeBar_ = UpgradeBar::makeLifeBar(*bar, game_.profile(), game_.tables());

    // Rows already at their last level when the panel opens lose their button right away.
    for (const Row& row : {lifeRow(), staminaRow()}) {
        if (atLastLevel(row))
            closeRow(row);
    }
    game_.worldContext().sound().playCue(UpgradeView::kPanelSound);
}

HeroUpgradePanel::~HeroUpgradePanel() = default;

// The raw pointer is taken before the label is passed to addKeptCaption, and it is kept so later
// purchases can change the text.
Label* HeroUpgradePanel::keepCaption(int key, const std::string& text) {
    if (!placeholder(key) || !font_)
        return nullptr;
    auto label = std::make_unique<Label>(font_, RenderOptions(kLabelFilter));
    Label* raw = label.get();
    addKeptCaption(label, *root_, key, text, kCentred, kRedCaption, displayType());
    return raw;
}

// A Row points at members and at the profile's level, so buy and closeRow can serve both rows
// through the same steps.
HeroUpgradePanel::Row HeroUpgradePanel::lifeRow() {
    GameApp& app = game_;
    return Row{kLifeButton,
               kLifeBar,
               &lifeButton_,
               &lifeLevelLabel_,
               &lifeCostLabel_,
               &app.tables().lifePrices,
               &app.profile().upgrades.healthLevel};
}

HeroUpgradePanel::Row HeroUpgradePanel::staminaRow() {
    GameApp& app = game_;
    return Row{kStaminaButton,
               kStaminaBar,
               &staminaButton_,
               &staminaLevelLabel_,
               &staminaCostLabel_,
               &app.tables().staminaPrices,
               &app.profile().upgrades.staminaLevel};
}

bool HeroUpgradePanel::atLastLevel(const Row& row) const {
    // Uses the table's count, not kTopLevel. For example, with count 4, level 3 is the last.
    return *row.level + 1 >= row.table->count;
}

// Moves the button out of sight and disables it, and shows "MAX" in the row's cost label. The COST
// caption is emptied only once both rows are at their last level.
void HeroUpgradePanel::closeRow(const Row& row) {
    if (Node* button = root_->findChild(row.buttonKey))
        button->y = kOutOfSight;
    if (*row.button)
        (*row.button)->disable();
    // The word says why the plus button is gone.
    setLabel(*row.costLabel, kTopLevelText);
    if (atLastLevel(lifeRow()) && atLastLevel(staminaRow()))
        setLabel(costCaption_, "");
}

void HeroUpgradePanel::onBuyLife(ViewStack&) {
    buy(lifeRow(), game_.profile().buyHealthLevel());
}

void HeroUpgradePanel::onBuyStamina(ViewStack&) {
    buy(staminaRow(), game_.profile().buyStaminaLevel());
}

void HeroUpgradePanel::buy(const Row& row, int result) {
    GameApp& app = game_;
    if (result == 1) {
        // The row is recognised as the life row by comparing its level pointer.
        const bool life = row.level == &app.profile().upgrades.healthLevel;
        setLabel(*row.costLabel, std::to_string(life ? app.profile().healthLevelCost()
                                                     : app.profile().staminaLevelCost()));
        if (Node* bar = root_->findChild(row.barKey))
            AnimationControl(bar->findChild(kFlashKey)).setTime(0);
    } else if (result == 0) {
        closeRow(row);
    }
    if (result >= 0)
        game_.worldContext().sound().playCue(UpgradeView::kPurchaseSound);
    // The level label is refreshed whatever the result.
    setLabel(*row.levelLabel, levelText(*row.table, *row.level));
}

// A hit on the panel itself returns null, so the touch reaches the screen below. Hits on its
// buttons are still returned.
View* HeroUpgradePanel::hitTest(float x, float y) {
    View* hit = View::hitTest(x, y);
    // The panel's own area is the screen's below.
    return hit == this ? nullptr : hit;
}

}  // namespace vosk

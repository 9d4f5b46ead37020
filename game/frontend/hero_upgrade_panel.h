#pragma once

#include <memory>
#include <string>

#include "engine/scene/animator.h"
#include "game/config/pack_numbers.h"
#include "game/frontend/front_end_view.h"

namespace vosk {

class CroppedSpriteDrawable;
class Label;
class Profile;
struct GameTables;
struct UpgradePriceTable;

// A row's bar on the HERO panel: how far the working level has come from the table's first
// level to its last, never shorter than the row's floor. It starts empty and grows at
// kSpeed per second to floor + (1 - floor) × share, so it grows again after a purchase.
class UpgradeBar {
  public:
    static constexpr int kPictureKey = 1;
    static constexpr int kAnimatorKey = 2;
    static constexpr float kSpeed = 0.4f;
    static constexpr float kLifeFloor = 0.2f;
    static constexpr float kStaminaFloor = 0.15f;

    // The share of the way from entry 0's value to the table's last value that the level
    // (held to the table's levels) has come; 1 when the table gives no way to go.
    static float share(const UpgradePriceTable& table, int level);

    // Over the bar node's picture (child 1), following the working level the profile holds in
    // the tables' terms; null (one WARNING) when the node has none.
    static std::unique_ptr<UpgradeBar> makeLifeBar(Node& barNode, const Profile& profile,
                                                   const GameTables& tables);
    static std::unique_ptr<UpgradeBar> makeStaminaBar(Node& barNode, const Profile& profile,
                                                      const GameTables& tables);

    // Moves the shown value toward target and shows it.
    void approach(float target, float dt);

    float elapsed_ = 0;
    float x_ = 0, y_ = 0;
    float width_ = 0, height_ = 0;
    Node* picture_ = nullptr;
    CroppedSpriteDrawable* drawable_ = nullptr;
    float value_ = 0;
};

class LifeUpgradeBarAnimator : public Animator {
  public:
    LifeUpgradeBarAnimator(UpgradeBar* bar, const Profile& profile, const GameTables& tables)
        : Animator(UpgradeBar::kAnimatorKey), bar_(bar), profile_(profile), tables_(tables) {}
    void update(Node& node, float dt) override;

  private:
    UpgradeBar* bar_;
    const Profile& profile_;
    const GameTables& tables_;
};

class StaminaUpgradeBarAnimator : public Animator {
  public:
    StaminaUpgradeBarAnimator(UpgradeBar* bar, const Profile& profile, const GameTables& tables)
        : Animator(UpgradeBar::kAnimatorKey), bar_(bar), profile_(profile), tables_(tables) {}
    void update(Node& node, float dt) override;

  private:
    UpgradeBar* bar_;
    const Profile& profile_;
    const GameTables& tables_;
};

// The HERO tab of the DOJO, pushed above the upgrade screen over its panel area: the LIFE and
// STAMINA rows, each with its level, the next level's cost, a bar and a buy button. Buying
// spends the working XP; the screen below shows the new XP and bars by itself. The panel never
// takes a touch itself: outside its buttons touches reach the screen below.
class HeroUpgradePanel : public FrontEndView {
  public:
    static constexpr res::Id kLayout{pack::kDojoFolder, pack::kHeroPanelLayout};
    // Where a row's button goes once its last level is bought.
    static constexpr float kOutOfSight = -10000;
    // The cost label of a row at its top level.
    static constexpr const char* kTopLevelText = "MAX";

    HeroUpgradePanel(GameApp& game, const Rect<float>& rect);
    ~HeroUpgradePanel() override;

    void onBuyLife(ViewStack& views);
    void onBuyStamina(ViewStack& views);

    View* hitTest(float x, float y) override;

    ImageButton* lifeButton() const { return lifeButton_.get(); }
    ImageButton* staminaButton() const { return staminaButton_.get(); }
    Label* costCaption() const { return costCaption_; }
    Label* lifeLevelLabel() const { return lifeLevelLabel_; }
    Label* lifeCostLabel() const { return lifeCostLabel_; }
    Label* staminaLevelLabel() const { return staminaLevelLabel_; }
    Label* staminaCostLabel() const { return staminaCostLabel_; }
    UpgradeBar* lifeUpgradeBar() const { return lifeUpgradeBar_.get(); }
    UpgradeBar* staminaUpgradeBar() const { return staminaUpgradeBar_.get(); }

  private:
    // One row's parts, so that both rows share their steps.
    struct Row {
        int buttonKey;
        int barKey;
        std::unique_ptr<ImageButton>* button;
        Label** levelLabel;
        Label** costLabel;
        const UpgradePriceTable* table;
        int* level;
    };
    Row lifeRow();
    Row staminaRow();
    void buy(const Row& row, int result);
    // The button away and off, the cost text empty, and "COST" too once both rows are done.
    void closeRow(const Row& row);
    bool atLastLevel(const Row& row) const;
    // A label at placeholder key (one WARNING without it); null when not placed.
    Label* keepCaption(int key, const std::string& text);

    std::unique_ptr<ImageButton> lifeButton_;
    std::unique_ptr<ImageButton> staminaButton_;
    Label* costCaption_ = nullptr;
    Label* lifeLevelLabel_ = nullptr;
    Label* lifeCostLabel_ = nullptr;
    Label* staminaLevelLabel_ = nullptr;
    Label* staminaCostLabel_ = nullptr;
    std::unique_ptr<UpgradeBar> staminaUpgradeBar_;
    std::unique_ptr<UpgradeBar> lifeUpgradeBar_;
    std::shared_ptr<Font> font_;
};

// "LVL" and the level shown to the player (1 to 4) of a working level, held to the table.
std::string levelText(const UpgradePriceTable& table, int level);

}  // namespace vosk

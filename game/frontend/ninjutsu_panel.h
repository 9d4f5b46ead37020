#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/rect.h"
#include "engine/core/vec2.h"
#include "engine/scene/animator.h"
#include "game/config/pack_numbers.h"
#include "game/frontend/front_end_view.h"
#include "game/frontend/jutsu_card.h"

namespace vosk {

class Label;
class SectorSpriteDrawable;
struct UpgradePrice;

// The radial gauge of the NINJUTSU panel: how far the shown jutsu's level has come from its
// table's first value to its last, drawn as the sector from (1 - shown) × 360° to 360° of the
// gauge picture. The shown value moves at kSpeed per second toward 0.1 + 0.9 × share, so a new
// jutsu or a purchase sweeps it.
class JutsuLevelGauge {
  public:
    static constexpr int kPictureKey = 2;
    static constexpr int kAnimatorKey = 31;
    static constexpr float kSpeed = 0.4f;
    static constexpr float kFloor = 0.1f;

    // Over the gauge group's picture; null (one WARNING) when the group has none.
    static std::unique_ptr<JutsuLevelGauge> make(NinjutsuPanel* panel, Node& group);

    // The share of the way from entry 0's value to top that entry level has come (level held
    // to the table's levels); 1 when the table gives no way to go.
    static float share(const UpgradePrice* prices, int count, float top, int level);

    void update(float dt);

    float shown() const { return value_; }
    SectorSpriteDrawable* sector() const { return sector_; }

  private:
    float elapsed_ = 0;
    NinjutsuPanel* panel_ = nullptr;
    Node* picture_ = nullptr;
    SectorSpriteDrawable* sector_ = nullptr;
    float value_ = 0;
};

// The two arrows that show the cards can be swiped: shown for 2 seconds, blinking four times a
// second until 4 seconds, then away for good.
class SwipeHint {
  public:
    static constexpr int kArrowKeys[2] = {8, 9};
    static constexpr int kAnimatorKey = 32;
    static constexpr float kShown = 2;
    static constexpr float kBlinking = 4;

    explicit SwipeHint(Node& root);
    void update(float dt);

  private:
    Vec2<float> places_[2];
    float times_[2] = {0, 0};
    Node* root_;
};

// The NINJUTSU tab of the DOJO, pushed above the upgrade screen over its panel area: five jutsu
// cards on a carousel that a horizontal swipe turns one place, the front jutsu's name, level,
// description and cost (or MASTERED, or LOCKED), a radial level gauge and a buy button. Every
// jutsu reads the profile slot the hero's power of that name reads. Touches outside the
// layout's touch area reach the screen below (its tabs and DONE).
class NinjutsuPanel : public FrontEndView {
  public:
    static constexpr res::Id kLayout{pack::kDojoFolder, pack::kNinjutsuPanelLayout};
    static constexpr int kJutsuCount = 5;
    // Layout keys.
    static constexpr int kGaugeGroup = 0, kFrontPlace = 1, kCost = 2, kName = 3, kLevel = 4;
    static constexpr int kDescription = 5, kBuyButton = 6, kTouchArea = 7;
    // The gauge group's purchase animation and the time it is held at (its end).
    static constexpr int kPurchaseKey = 3;
    static constexpr float kPurchaseEnd = 5;
    // The jutsu the panel opens on, whose card starts at the front.
    static constexpr int kFirstJutsu = 3;
    static constexpr float kSwipeWindow = 2.5f;
    static constexpr float kSwipeDistance = 50;
    static constexpr float kOutOfSight = -10000;
    // Texts of the level label: left end at the node, middle height.
    static constexpr unsigned kLevelAnchor = 6;
    // The description texts by jutsu index.
    static constexpr res::Id kDescriptions[kJutsuCount] = {{pack::kMessageFolder, 12},
                                                           {pack::kMessageFolder, 14},
                                                           {pack::kMessageFolder, 16},
                                                           {pack::kMessageFolder, 18},
                                                           {pack::kMessageFolder, 20}};

    NinjutsuPanel(GameApp& game, const Rect<float>& rect);
    ~NinjutsuPanel() override;

    // Shows jutsu index in the labels and sets the buy button.
    void showJutsu(int index);
    void onBuy(ViewStack& views);

    void update(float dt, bool focused) override;
    View* hitTest(float x, float y) override;
    void touchBegan(int id, float x, float y) override;
    void touchMoved(int id, float x, float y) override;
    void touchEnded(int id, float x, float y) override;
    void touchCancelled(int id, float x, float y) override;

    // The profile slot (level, price table, active flag) a jutsu reads.
    static int slotOf(int jutsu);
    // The level of a jutsu's slot held to its table, and the table's level count.
    int heldLevel(int jutsu) const;
    int levelCount() const;

    int selectedJutsu() const { return selectedJutsu_; }
    JutsuCard* card(int index) const { return cards_[static_cast<size_t>(index)].get(); }
    ImageButton* buyButton() const { return buyButton_.get(); }
    Label* nameLabel() const { return nameLabel_; }
    Label* levelLabel() const { return levelLabel_; }
    Label* descriptionLabel() const { return descriptionLabel_; }
    Label* costLabel() const { return costLabel_; }
    float descriptionWidth() const { return descriptionWidth_; }
    JutsuLevelGauge* levelGauge() const { return levelGauge_.get(); }
    const Rect<float>& hitRect() const { return hitRect_; }

  private:
    Label* keepCaption(int key, const std::string& text, unsigned anchor, float* width = nullptr);
    // The buy button shown and on, or away and off.
    void offerPurchase(bool on);
    void swipeTest();
    // The area of node 7 in the parent's coordinates; the whole panel without it.
    Rect<float> measureTouchArea();

    std::array<std::unique_ptr<JutsuCard>, kJutsuCount> cards_;
    std::unique_ptr<ImageButton> buyButton_;
    Vec2<float> buyButtonPos_;
    Label* nameLabel_ = nullptr;
    Label* levelLabel_ = nullptr;
    Label* descriptionLabel_ = nullptr;
    float descriptionWidth_ = 0;
    Label* costLabel_ = nullptr;
    std::unique_ptr<JutsuLevelGauge> levelGauge_;
    std::unique_ptr<SwipeHint> swipeHint_;
    float swipeWindow_ = kSwipeWindow;
    float swipeTimeLeft_ = 0;
    int touchId_ = -1;
    Vec2<float> touchPos_;
    Vec2<float> touchStart_;
    int selectedJutsu_ = 0;
    Rect<float> hitRect_;
    std::shared_ptr<Font> font_;
};

}  // namespace vosk

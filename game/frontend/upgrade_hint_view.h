#pragma once

#include <memory>

#include "game/config/pack_numbers.h"
#include "game/frontend/front_end_view.h"

namespace vosk {

class PowerGauge;
class StatBar;
class XpCounter;

// Pushed over a story level the first time the XP reaches 500 with nothing bought: the hint
// picture over a copy of the status HUD (level bars, XP, power gauge) and of the player's
// controls HUD reduced to its DOJO button, so the player sees where the DOJO is. That button is
// the only way out: it opens the DOJO over the stopped level, whose DONE returns to it.
class UpgradeHintView : public FrontEndView {
  public:
    static constexpr res::Id kLayout{pack::kLayoutFolder, pack::kUpgradeHintLayout};

    UpgradeHintView(GameApp& game, const Rect<float>& rect);
    ~UpgradeHintView() override;

    virtual void onShown() {}
    // The DOJO button's call: the hint goes and the DOJO comes over the level.
    virtual void openUpgradeScreen(ViewStack& views);

    // The controls HUD of a controls layout on a display type, and the key of its DOJO node.
    static res::Id controlsLayout(int hudLayout, int displayType);
    static int dojoKey(int hudLayout);

    Node* hudControls() const { return hudControls_; }
    Node* hudStatus() const { return hudStatus_; }
    ImageButton* dojoButton() const { return dojoButton_.get(); }
    StatBar* staminaBar() const { return staminaBar_.get(); }
    StatBar* lifeBar() const { return lifeBar_.get(); }
    XpCounter* xpCounter() const { return xpCounter_.get(); }
    PowerGauge* powerGauge() const { return powerGauge_.get(); }

  private:
    // A HUD composition at the view's centre, linked at the end of the scene; null (one
    // WARNING) without it.
    Node* addHud(res::Id id);

    Node* hudControls_ = nullptr;
    Node* hudStatus_ = nullptr;
    std::unique_ptr<ImageButton> dojoButton_;
    std::unique_ptr<StatBar> staminaBar_;
    std::unique_ptr<StatBar> lifeBar_;
    std::unique_ptr<XpCounter> xpCounter_;
    std::unique_ptr<PowerGauge> powerGauge_;
};

}  // namespace vosk

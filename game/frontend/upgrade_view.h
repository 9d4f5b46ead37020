#pragma once

#include <memory>

#include "engine/app/button_controller.h"
#include "game/config/pack_numbers.h"
#include "game/frontend/front_end_view.h"

namespace vosk {

class FullPowerGauge;
class StatBar;
class XpCounter;

// Which tab's panel lies above the upgrade screen.
enum class UpgradeTab { None = 0, Hero = 1, Ninjutsu = 2 };

// The DOJO, where XP buys life, stamina and jutsu levels: HERO and NINJUTSU tabs, DONE, the
// title, a still copy of the status panel (level bars, a full power gauge) and the XP. Each tab
// is a panel view pushed above the screen over the layout's panel area; the screen swaps them
// and DONE pops the panel and the screen, back to whatever opened it.
//
// Opened from a menu, it works on the saved progress and commits what is bought at DONE.
// Opened from a game, it works on the game's progress and commits at DONE unless the game is
// the story, which commits or reverts its own progress. DONE saves in every case.
class UpgradeView : public FrontEndView {
  public:
    static constexpr res::Id kLayout{pack::kDojoFolder, pack::kUpgradeLayout};
    // The panel's opening sound and the purchase sound.
    static constexpr res::Id kPanelSound{pack::kInterfaceSoundFolder, pack::kPanelOpenSound};
    static constexpr res::Id kPurchaseSound{pack::kInterfaceSoundFolder, pack::kPurchaseSound};

    UpgradeView(GameApp& game, const Rect<float>& rect, UpgradeOpener opener);
    ~UpgradeView() override;

    // Posted by the tabs (the first HERO panel by the screen itself, a frame after opening).
    void showHeroPanel(ViewStack& views);
    void showNinjutsuPanel(ViewStack& views);
    void onDone(ViewStack& views);

    UpgradeTab currentTab() const { return currentTab_; }
    const Rect<float>& panelRect() const { return panelRect_; }
    UpgradeOpener opener() const { return opener_; }
    StatBar* staminaBar() const { return staminaBar_.get(); }
    StatBar* lifeBar() const { return lifeBar_.get(); }
    XpCounter* xpCounter() const { return xpCounter_.get(); }
    FullPowerGauge* powerGauge() const { return powerGauge_.get(); }
    ImageButton* heroTab() const { return heroTab_.get(); }
    ImageButton* ninjutsuTab() const { return ninjutsuTab_.get(); }
    ImageButton* doneButton() const { return doneButton_.get(); }

  private:
    // Pops the panel above the screen, when there is one.
    void popPanel(ViewStack& views);
    std::unique_ptr<ImageButton> addTab(int key, void (UpgradeView::*handler)(ViewStack&));
    // The area of node 11 in screen coordinates; the whole screen without it.
    Rect<float> measurePanelArea();

    RadioButtonController::Group tabGroup_;
    Rect<float> panelRect_{0, 0, 0, 0};
    UpgradeTab currentTab_ = UpgradeTab::None;
    UpgradeOpener opener_;
    std::unique_ptr<ImageButton> heroTab_;
    std::unique_ptr<ImageButton> ninjutsuTab_;
    std::unique_ptr<ImageButton> doneButton_;
    std::unique_ptr<StatBar> staminaBar_;
    std::unique_ptr<StatBar> lifeBar_;
    std::unique_ptr<XpCounter> xpCounter_;
    std::unique_ptr<FullPowerGauge> powerGauge_;
};

}  // namespace vosk

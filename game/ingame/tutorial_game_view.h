#pragma once

#include <memory>

#include "engine/core/vec2.h"
#include "engine/scene/resource_id.h"
#include "game/config/pack_numbers.h"
#include "game/ingame/game_view.h"

namespace vosk {

class ImageButton;
class Node;
class ViewStack;

// The game screen of the tutorial. It builds a reduced HUD (the status group without its
// gauge picture, the two counters, the checkpoint banner and a controls panel reduced to
// pictures) and reveals it as the tutorial map's script advances; until step 30 it offers a
// "SKIP TUTORIAL" button (levels 0 and below). It never ends the level itself: the skip
// dialog's answer or the level flow replaces it.
class TutorialGameView : public GameView {
  public:
    static constexpr res::Id kSkipPanel{pack::kTutorialFolder, pack::kSkipPanel};
    static constexpr res::Id kControlsPanel{pack::kHudFolder, 5};
    static constexpr res::Id kTabletControlsPanel{pack::kHudFolder, 21};
    // The last step at which the skip button works.
    static constexpr int kLastSkipStep = 30;

    TutorialGameView(GameApp& game, float x, float y, float width, float height, int levelNumber,
                     const LevelMaker& levelMaker);
    ~TutorialGameView() override;

    void update(float dt, bool focused) override;
    void draw(Rect<float> clip, Transform& t) override;
    // Runs as the deferred call the skip button posts.
    virtual void onSkipButton(ViewStack& views);

    ImageButton* skipButton() const { return skipButton_.get(); }
    Node* skipPanel() const { return skipPanel_; }
    Node* controlsPanel() const { return layouts_[0].normalHud; }
    bool firstStageDone() const { return firstStage_; }
    bool secondStageDone() const { return secondStage_; }

  private:
    // The controls panel's pause-button picture, or null.
    Node* pausePicture() const;
    // The status group's first child (the power gauge's picture), or null.
    Node* statusPicture() const;
    void buildSkipButton();
    void reduceControlsPanel();
    void buildHudElements();
    // The HUD's stages, by the tutorial step.
    void stage(int step);
    // The skip button takes touches only while its panel is drawn: a hidden panel leaves the
    // ground under it to the level.
    void showSkipButtonWithItsPanel();

    std::unique_ptr<ImageButton> skipButton_;
    Node* skipPanel_ = nullptr;
    bool firstStage_ = false;
    bool secondStage_ = false;
    Vec2<float> savedPause_;
    Vec2<float> savedStatus_;
};

}  // namespace vosk

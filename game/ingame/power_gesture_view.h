#pragma once

#include <memory>

#include "engine/app/view.h"
#include "engine/scene/resource_id.h"
#include "game/config/pack_numbers.h"

namespace vosk {

class GameApp;
class Animation;
class AnimationQueue;
class GestureHero;

// One finger on the power-gesture overlay.
struct GestureSlot {
    int finger = -1;  // touch id; -1 while free
    float x = 0, y = 0;
    float startX = 0, startY = 0;
};

// The overlay where the player picks a power by drawing across its figure. It shows one figure
// per power the player may use here, hands each figure's outline to the hero as gesture
// segments and feeds the player's touches to the hero as a stroke. A figure hit: 0.35 s later
// the hero is told which and the overlay closes; nothing hit within 5 s (no limit in the
// tutorial, unless no figure gave segments): the gesture fails and the overlay closes.
class PowerGestureView : public View {
  public:
    static constexpr res::Id kPanel{pack::kLayoutFolder, pack::kGesturePanelLayout};
    static constexpr res::Id kHint{pack::kGestureFolder, pack::kGestureHint};
    static constexpr res::Id kInstruction{pack::kTutorialFolder, pack::kGestureWords};
    static constexpr int kGroups = 5;
    // Per group: the picture shown while the power is not available, the two shown while it
    // is, the last of them the figure; and the profile's power index that makes it available.
    struct Group {
        int unavailableKey, availableKey, figureKey, powerIndex;
    };
    static constexpr Group kGroupTable[kGroups] = {
        {2, 3, 4, 0}, {5, 6, 7, 3}, {8, 9, 10, 2}, {11, 12, 13, 1}, {14, 15, 16, 4}};

    // States.
    enum State { kCreated = 0, kRecognising = 1, kConfirming = 2, kSucceeded = 3, kFailed = 4 };
    static constexpr float kTimeLimit = 5.0f;
    static constexpr double kConfirmTime = 0.35;

    PowerGestureView(GameApp& game, float x, float y, float width, float height, GestureHero* hero);
    ~PowerGestureView() override;

    void update(float dt, bool focused) override;
    void draw(Rect<float> clip, Transform& t) override;
    bool drawOffscreen(Rect<float> clip, Transform& t) override;
    void touchBegan(int id, float x, float y) override;
    void touchMoved(int id, float x, float y) override;
    void touchEnded(int id, float x, float y) override;
    // The App cancels every touch before a deferred call runs: the slot is freed and the
    // stroke ended, as for a lifted finger.
    void touchCancelled(int id, float x, float y) override;

    void setState(int state);
    void updateGesture(float dt);

    int state() const { return state_; }
    int gestureClass() const { return gestureClass_; }
    float time() const { return time_; }
    int segmentCount() const { return segments_; }
    Node* panel() const { return panel_; }
    Node* hintNode() const { return hintNode_; }
    const GestureSlot& slot(int i) const { return slots_[i]; }
    // Which powers (by profile power index 0 to 4) the player may use here.
    void availablePowers(bool (&available)[kGroups]) const;

  private:
    GameApp& game_;
    void buildPanel();
    void addSegments();
    void startTutorialHint();
    Vec2<float> scaled(float x, float y) const;
    void drawLayers(Rect<float> clip, Transform& t);

    Node* panel_ = nullptr;
    GestureHero* hero_;
    GestureSlot slots_[2];
    float time_ = 0;
    int state_ = kCreated;
    int gestureClass_ = -1;
    int segments_ = 0;
    std::unique_ptr<Node> instructionNode_;
    std::unique_ptr<AnimationQueue> instructionQueue_;
    std::shared_ptr<Animation> instructionAnimation_;
    // Owned here until it is linked into the node list (tutorial only).
    std::unique_ptr<Node> hintOwned_;
    Node* hintNode_ = nullptr;
    std::unique_ptr<AnimationQueue> hintQueue_;
};

}  // namespace vosk

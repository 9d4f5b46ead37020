#pragma once

#include <cstdint>
#include <memory>

#include "engine/app/view.h"
#include "engine/sound/remote.h"
#include "game/ingame/cutscene_cue.h"

namespace vosk {

class GameApp;
class AnimationQueue;
class Animation;
class Button;
class Node;
class ViewStack;

// One section of a cutscene's picture: a play section runs the animation until time, a hold
// point freezes it at time (only the listed children of the cutscene node keep moving) until
// the player taps.
struct CutsceneStep {
    bool hold = false;
    float time = 0;
    int32_t childKeys[6] = {-1, -1, -1, -1, -1, -1};
};

// The full-screen view that plays one story cutscene {folder, part}: its animation, its timed
// sounds and its hold points, which a tap releases. When the animation has ended it hands what
// follows (nextFolder, nextPart, next) back to the game application.
class CutsceneView : public View {
  public:
    static constexpr int kCapacity = 20;
    static constexpr float kTapDelay = 0.5f;

    CutsceneView(GameApp& game, float x, float y, float width, float height, int folder, int part,
                 int nextFolder, int nextPart, int next);
    // Stops the looping track.
    ~CutsceneView() override;

    void update(float dt, bool focused) override;
    void draw(Rect<float> clip, Transform& t) override;
    bool drawOffscreen(Rect<float> clip, Transform& t) override;
    // The tap, run as the App's deferred call.
    void skip(ViewStack& views);

    int folder() const { return folder_; }
    int part() const { return part_; }
    float time() const { return time_; }
    float stepTime() const { return stepTime_; }
    int stepIndex() const { return stepIndex_; }
    int stepCount() const { return stepCount_; }
    const CutsceneStep& step(int i) const { return steps_[i]; }
    int cueCount() const { return cueCount_; }
    const CutsceneCue& cue(int i) const { return cues_[i]; }
    Node* node() const { return node_; }
    Button* skipButton() const { return skipButton_.get(); }
    const snd::Remote& track() const { return track_; }

  private:
    GameApp& game_;
    void fillTimeline();
    void holdStep(float dt);
    void setAnimationTime(float t);
    // The ranges some cutscenes jump through on a tap; true when one took the tap.
    bool skipRange();
    float length() const;

    Node* node_ = nullptr;
    std::unique_ptr<AnimationQueue> queue_;
    std::shared_ptr<Animation> animation_;
    std::unique_ptr<Button> skipButton_;
    int folder_, part_, nextFolder_, nextPart_, next_;
    CutsceneStep steps_[kCapacity];
    int stepIndex_ = 0;
    int stepCount_ = 0;
    CutsceneCue cues_[kCapacity];
    int cueCount_ = 0;
    snd::Remote track_;
    float time_ = 0;
    float stepTime_ = 0;
};

}  // namespace vosk

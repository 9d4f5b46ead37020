#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/app/view.h"
#include "engine/sound/remote.h"
#include "game/ingame/cutscene_cue.h"
#include "game/ingame/game_view.h"

namespace vosk {

class GameApp;
class Animation;
class AnimationQueue;
class GestureHero;
class Label;
class Node;

enum class StoryEventState : int32_t {
    Opening = 0,
    Slashing = 1,
    Slashed = 2,
    Rewarding = 3,
    TimedOut = 4
};

// The overlay of a scripted story event: the level stands still while an opening animation
// plays; then the player slashes along the guide lines drawn in it within a time limit. A
// success plays the closing animation, pays the event's award and tells the hero; a time-out
// tells the hero the event is unfinished. Event -9994 leads into the final cutscenes instead.
class StoryEventView : public View {
  public:
    static constexpr int kCueCapacity = 20;
    static constexpr float kSlashedTime = 0.25f;
    static constexpr float kMessageTime = 2.0f;

    // level: the one the hero plays in, which carries out what the award asks of the game.
    StoryEventView(GameApp& game, float x, float y, float width, float height, GestureHero* hero,
                   int event, float eventValue, GameLevel* level = nullptr);
    // Stops the looping track.
    ~StoryEventView() override;

    void update(float dt, bool focused) override;
    void draw(Rect<float> clip, Transform& t) override;
    bool drawOffscreen(Rect<float> clip, Transform& t) override;
    void touchBegan(int id, float x, float y) override;
    void touchMoved(int id, float x, float y) override;
    void touchEnded(int id, float x, float y) override;
    // The App cancels every touch before a deferred call runs: the slot is freed and the
    // stroke ended, as for a lifted finger.
    void touchCancelled(int id, float x, float y) override;

    void setState(StoryEventState state);

    // The seconds of slashing allowed at a profile difficulty; 0 for none.
    static float timeLimit(int difficulty);
    // The XP the event pays at a profile difficulty (its kill's configured value, truncated).
    static int award(int event, int difficulty);

    int event() const { return event_; }
    StoryEventState state() const { return state_; }
    float stateTime() const { return stateTime_; }
    int guideCount() const { return guides_; }
    // What the label asks of the player while the bars are up.
    std::string promptText() const;
    const TouchSlot& slot(int i) const { return touches_[i]; }
    Node* node() const { return node_; }
    Label* xpLabel() const { return xpLabel_; }
    Node* labelNode() const { return labelNode_; }
    int openingCueCount() const { return openingCueCount_; }
    int closingCueCount() const { return closingCueCount_; }
    const CutsceneCue& openingCue(int i) const { return openingCues_[i]; }
    const CutsceneCue& closingCue(int i) const { return closingCues_[i]; }
    int folder() const { return folder_; }
    int openingRes() const { return openingRes_; }
    int closingRes() const { return closingRes_; }

  private:
    GameApp& game_;
    void fillEvent();
    std::shared_ptr<Animation> copyOf(int res) const;
    void addGuides();
    void buildLabel();
    void reward();
    void payAward();
    void close(bool finished);
    void updateLabel();
    void showPrompt(bool on);
    float edgeRoom() const;
    Vec2<float> scaled(float x, float y) const;
    void drawLayers(Rect<float> clip, Transform& t);
    bool slashing() const;

    int folder_ = 86;
    int openingRes_ = 1;
    int closingRes_ = 2;
    GestureHero* hero_;
    GameLevel* level_;
    float holdDelay_ = 0.1f;
    TouchSlot touches_[2];
    int event_;
    float eventValue_;
    float stateTime_ = 0;
    StoryEventState state_ = StoryEventState::Opening;
    Node* node_ = nullptr;
    std::unique_ptr<AnimationQueue> queue_;
    std::shared_ptr<Animation> openingAnimation_;
    std::shared_ptr<Animation> closingAnimation_;
    // Owned here while it is kept outside the node list (high-resolution and tablet).
    std::unique_ptr<Node> labelOwned_;
    Node* labelNode_ = nullptr;
    Label* xpLabel_ = nullptr;
    CutsceneCue openingCues_[kCueCapacity];
    int openingCueCount_ = 0;
    CutsceneCue closingCues_[kCueCapacity];
    int closingCueCount_ = 0;
    snd::Remote track_;
    int guides_ = 0;
};

}  // namespace vosk

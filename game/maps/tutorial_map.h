#pragma once

#include <cstdint>
#include <memory>

#include "game/maps/forest_scenery_map.h"
#include "game/maps/map.h"

namespace vosk {

class Animation;
class AnimationQueue;
class Node;

// The tutorial that opens the story (map type 0): the bamboo forest's scenery and ground with
// arena pictures of its own, and a script of 42 steps (0 to 41) that shows instruction clips,
// lets through only the input the step teaches, runs or stops the wave clock and moves on when
// the player has done what the step asks.
//
// Three courses: 0 the basic one (the first two tutorial entries; ends by starting level 3),
// 1 the full one (every tutorial entry, once the third power is active; ends at the level
// after them), 2 the power lesson (level 2 without the third power; starts at step 33 and ends
// at the level that grants the power). Opened from the quest menu, the tutorial posts no
// opening cutscene and courses 0 and 1 end in the quest menu.
class TutorialMap : public ForestSceneryMap {
  public:
    static constexpr int kLayers = 13;
    static constexpr int kSteps = 42;
    static constexpr int kPowerLessonStep = 33;
    // Layer indices past the scenery's own.
    static constexpr int kTransitLayer = 10;
    static constexpr int kMiddleTile = 11;
    static constexpr int kFrontTile = 12;
    // Where the step's clip is drawn, on the screen. The tablet's HUD sits further below the
    // screen's top than the phone's, so its clip is drawn higher, in the room above the HUD.
    static constexpr float kClipX = 240, kClipY = 160;
    static constexpr float kTabletClipX = 256, kTabletClipY = 219;
    // How far above its orb the orb pointer is drawn.
    static constexpr float kOrbPointerRise = 85;

    // The player's actions the steps gate, in the order of the place's input kinds.
    enum Input {
        kLeftButton,
        kRightButton,
        kTouchBegan,
        kTouchMoved,
        kTouchEnded,
        kRunToward,
        kPowerA,
        kPowerB
    };
    static_assert(kPowerB == static_cast<int>(PlaceInput::Kind::PowerB) &&
                      kRunToward == static_cast<int>(PlaceInput::Kind::RunTowardTouch),
                  "a tutorial input is the place input of its number");

    TutorialMap(WorldContext& context, int levelNumber, int arenaCode);
    ~TutorialMap() override;

    void buildLayers() override;
    void buildArenas() override;
    void update(float dt) override;
    // Each input passes the step's gate first.
    void input(const PlaceInput& in) override;
    void goToNextArena() override;
    void onArenaStart(int arena) override;
    int tutorialStep() override { return step_; }

    // Enters a step: its time starts at 0 and its clip, pointer or post is made.
    virtual void setStep(int step);
    // The step's clock, the three clip nodes and the step's end test; first in every frame.
    virtual void updateStep(float dt);

    // The gate of one player action at point (level coordinates; ignored by the buttons):
    // whether it goes on to the hero. It moves the script where the action ends a step.
    bool admit(Input input, const Vec2<float>& point = Vec2<float>());

    float stepTime() const { return stepTime_; }
    int tutorialKind() const { return tutorialKind_; }
    Node* pictureNode() const { return pictureNode_.get(); }
    Node* orbPointerNode() const { return orbPointerNode_.get(); }
    Node* enemyPointerNode() const { return enemyPointerNode_.get(); }
    const Vec2<float>& orbPointerPosition() const { return orbPointerPosition_; }

  protected:
    // Darker than elsewhere, in every mode.
    int dimAlpha() override;
    // The enemy pointer over the first enemy in the fight lessons.
    void drawOverEffects(const Vec2<float>& offset, const Rect<float>& rect,
                         const Transform& transform) override;
    // No hint and no tablet bar: the step's clip, then the orb pointer in the orb lessons.
    void drawOverlay(const Vec2<float>& offset, const Rect<float>& rect,
                     const Transform& transform) override;
    // Draws one of the clip nodes at a screen point with a rotation (degrees).
    virtual void drawNodeAt(Node& node, const Vec2<float>& at, float rotation,
                            const Transform& transform);
    // Plays clip {109, res} on the picture node (or the orb pointer's) once; a missing clip
    // plays nothing, so the node's clip counts as done.
    virtual void playClip(uint16_t res, bool onPointer);
    // Drops what waits on the picture node's queue (or the orb pointer's); what plays goes on.
    virtual void clearClip(bool onPointer);

    int32_t step_ = 0;
    float stepTime_ = 0;
    std::unique_ptr<Node> pictureNode_;
    std::unique_ptr<AnimationQueue> pictureQueue_;
    std::unique_ptr<Node> orbPointerNode_;
    std::unique_ptr<AnimationQueue> orbPointerQueue_;
    std::shared_ptr<Animation> stepAnimation_;
    std::unique_ptr<Node> enemyPointerNode_;
    std::unique_ptr<AnimationQueue> enemyPointerQueue_;
    Vec2<float> orbPointerPosition_;
    int32_t tutorialKind_ = 0;

  private:
    // What a step's ending test looks at.
    struct Moment;
    // One step of the script: what it shows and lets through, how the world runs, how it ends.
    struct Step;
    // The 42 steps with their entry actions and ending tests.
    struct Script;
    // The step's row; a step outside the script lets nothing through and never ends.
    static const Step& stepAt(int step);
    // Sets the next step when the current step's ending test holds at this moment.
    bool endStepAt(const Moment& moment);

    // The tutorial entries of the mode's list that the course looks at.
    int countedEntries() const;
    // Course and start arena (quest), or arena 0 and level 0 (other modes).
    void chooseCourse();
    // The end of the course after its last arena; later calls post the same again.
    void endCourse();
    // Collects one pool's orbs at the hero and hands them over; the number taken.
    int collectOrbs(bool health);
    void takeOrbsOfPastLessons();

  public:
    // The first active orb of a pool (appearing or floating), or (0, -100000).
    Vec2<float> firstOrb(bool health) const;

  private:
    // What endCourse posted: -1 nothing yet, -2 the quest menu, else the level.
    int posted_ = -1;
};

}  // namespace vosk

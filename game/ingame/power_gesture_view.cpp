/*
 * Runs the overlay where a power is picked by a stroke across its figure. The constructor builds
 * the figure panel, removes the pictures of powers not available in the current mode, and gives
 * the hero four edge segments per live figure quad; in the tutorial it also points a hint at
 * figure 10. Each focused update steps a state machine through created, recognising and
 * confirming. Entering succeeded or failed clears the strokes, reports the result to the hero and
 * posts the view's pop. Touches fill two finger slots and reach the hero halved on displays other
 * than normal, where the overlay draws offscreen.
 */
#include "game/ingame/power_gesture_view.h"

#include "engine/core/log_message.h"
#include "engine/render/color_quad_drawable.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_queue.h"
#include "engine/scene/composition.h"
#include "engine/scene/node.h"
#include "engine/scene/node_content.h"
#include "game/app/game_app.h"
#include "game/hero/gesture_hero.h"
#include "game/hero/power_slots.h"
#include "game/ingame/hud_text.h"
#include "game/ingame/node_transform.h"

namespace vosk {

namespace {

constexpr const char* kWidget = "PowerGestureView";
// Children 0 and 1 of the panel grow by this factor on the tablet display only.
constexpr float kTabletPanelScale = 1.2f;
// The tutorial allows only this power index; group 2 (figure key 10) carries it, which is why the
// hint points at figure 10.
constexpr int kTutorialPower = 2;
// These challenge goals, and the Tower and Hardcore modes, remove power index 1 (gesture class 3).
constexpr int kSurviveGoal = 6;
constexpr int kSamuraiSurviveGoal = 14;
constexpr int kRestrictedPower = 1;
constexpr float kHintRotation = 25.0f;
// The third group's figure, which the tutorial's hint points at.
constexpr int kHintFigureKey = 10;
// The centre of a 480 by 320 screen; the instruction node is drawn there.
const Vec2<float> kInstructionOffset(240, 160);

// The figures unlock by the same flags as the upgrade screen's jutsu, so the power the story
// teaches is the one the DOJO opens.
constexpr bool figuresMatchTheJutsu() {
    // Evaluated at compile time: the build fails if any group's powerIndex differs from the slot
    // table's activeFlag at the same index.
    for (int g = 0; g < PowerGestureView::kGroups; ++g) {
        if (PowerGestureView::kGroupTable[g].powerIndex != kPowerSlotTable[g].activeFlag)
            return false;
    }
    return true;
}
static_assert(figuresMatchTheJutsu());

// Only a colour quad reporting indexed counts as a figure outline that can give segments.
bool isIndexedQuad(const Node& node) {
    return node.drawable && node.drawable->isKindOf(ColorQuadDrawable::classTypeId) &&
           static_cast<const ColorQuadDrawable&>(*node.drawable).indexed();
}

// Maps a figure key to its group index, which is also the gesture class: key 10 gives 2, and any
// other key gives -1.
int classOfFigure(int key) {
    for (int g = 0; g < PowerGestureView::kGroups; ++g) {
        if (PowerGestureView::kGroupTable[g].figureKey == key)
            return g;
    }
    return -1;
}

bool tutorialRunning(const Profile& p) {
    // tutorialStep -1 means no tutorial, and any step from 0 up keeps it running.
    return p.play.gameMode == GameMode::Quest && p.story.tutorialStep >= 0;
}

}  // namespace

void PowerGestureView::availablePowers(bool (&available)[kGroups]) const {
    const GameApp& app = game_;
    const Profile& p = game_.profile();
    for (int i = 0; i < kGroups; ++i)
        available[i] = p.upgrades.powerActive[i];
    // The tutorial overrides the upgrades, leaving only index 2 available.
    if (tutorialRunning(p)) {
        for (int i = 0; i < kGroups; ++i)
            available[i] = i == kTutorialPower;
    }
    if (p.play.gameMode == GameMode::Challenge) {
        const int index = p.play.challengeIndex;
        // The count is clamped to the table's capacity, so a larger challengeCount cannot index
        // past the challenges array.
        const int count = std::min(app.tables().challengeCount, GameTables::kChallenges);
        if (index >= 0 && index < count) {
            const int goal = app.tables().challenges[index].goal;
            if (goal == kSurviveGoal || goal == kSamuraiSurviveGoal)
                available[kRestrictedPower] = false;
        }
    }
    if (p.play.gameMode == GameMode::Tower || p.play.gameMode == GameMode::Hardcore)
        available[kRestrictedPower] = false;
}

PowerGestureView::PowerGestureView(GameApp& app, float x, float y, float width, float height,
                                   GestureHero* hero)
    : View(Rect<float>(x, y, width, height), nullptr, true, true), game_(app), hero_(hero) {
    instructionNode_ = std::make_unique<Node>(-1);
    instructionQueue_ = std::make_unique<AnimationQueue>(instructionNode_.get());
    hintOwned_ = std::make_unique<Node>(-1);
    hintNode_ = hintOwned_.get();
    hintQueue_ = std::make_unique<AnimationQueue>(hintNode_);
    buildPanel();
    gestureClass_ = -1;
    if (hero_)
        hero_->clearStrokes();
    if (panel_) {
        bool available[kGroups];
        availablePowers(available);
        // Availability is read by powerIndex, not by group: group 1 follows power index 3. For an
        // unavailable power both its available picture and its figure go, so addSegments finds no
        // figure for that group.
        for (const Group& g : kGroupTable) {
            if (available[g.powerIndex]) {
                panel_->removeChild(g.unavailableKey);
            } else {
                panel_->removeChild(g.availableKey);
                panel_->removeChild(g.figureKey);
            }
        }
        // Without a panel, segments_ stays 0, so even the tutorial times out.
        addSegments();
    }
    instructionQueue_->clear();
    hintQueue_->clear();
    if (tutorialRunning(game_.profile()))
        startTutorialHint();
    // Entering kCreated zeroes the timer; the first focused update moves on to recognising.
    setState(kCreated);
}

void PowerGestureView::buildPanel() {
    std::shared_ptr<Composition> layout = getComposition(kPanel);
    if (!layout) {
        LogMessage(LOG_WARNING) << kWidget << ": layout {" << kPanel.folder << ", " << kPanel.res
                                << "} is missing; no figure can be drawn";
        return;
    }
    const bool normal = game_.displayType_ == kNormalDisplay;
    // On the normal display the panel sits at the canvas's centre, and on the others at its
    // quarter, where points are halved. For example, 480 by 320 at 0.5 and 960 by 640 at 0.25 both
    // give 240, 160.
    const float s = normal ? 0.5f : 0.25f;
    Placement placement;
    placement.x = rect().size.x * s;
    placement.y = rect().size.y * s;
    std::unique_ptr<Node> panel = createNode(*layout, placement);
    if (game_.displayType_ == kTabletDisplay) {
        for (int key : {0, 1}) {
            if (Node* child = panel->findChild(key)) {
                child->scaleX *= kTabletPanelScale;
                child->scaleY *= kTabletPanelScale;
            }
        }
    }
    panel_ = panel.get();
    // The view takes ownership; panel_ stays a borrowed pointer.
    addNode(std::move(panel));
}

void PowerGestureView::addSegments() {
    const Transform panelTransform = placeNode(Transform(), *panel_);
    // Each indexed quad is credited to the group of the last figure key met before it in child
    // order, or to group 0 before any figure.
    int current = 0;
    for (const Node& child : panel_->children()) {
        const int figure = classOfFigure(child.key);
        if (figure >= 0) {
            current = figure;
            // A figure that is no indexed quad warns and gives no segments, yet it still sets
            // current for the quads after it.
            if (!isIndexedQuad(child)) {
                LogMessage(LOG_WARNING)
                    << kWidget << ": child " << child.key << " of layout {" << kPanel.folder << ", "
                    << kPanel.res << "} is no indexed colour quad; its figure is not live";
            }
        }
        if (!isIndexedQuad(child) || !hero_)
            continue;
        const Transform t = placeNode(panelTransform, child);
        // Corners of the unit quad: p0 is (-0.5, -0.5), p1 is (-0.5, 0.5), p2 is (0.5, 0.5) and p3
        // is (0.5, -0.5). The segments below are the bottom, top, left and right edges, in that
        // order.
        const Vec2<float> p0 = transformCorner(t, -0.5f, -0.5f),
                          p1 = transformCorner(t, -0.5f, 0.5f);
        const Vec2<float> p2 = transformCorner(t, 0.5f, 0.5f), p3 = transformCorner(t, 0.5f, -0.5f);
        hero_->addGestureSegment(current, p0.x, p0.y, p3.x, p3.y);
        hero_->addGestureSegment(current, p1.x, p1.y, p2.x, p2.y);
        hero_->addGestureSegment(current, p0.x, p0.y, p1.x, p1.y);
        hero_->addGestureSegment(current, p2.x, p2.y, p3.x, p3.y);
        // Counts edges, four per quad; updateGesture only needs to know whether it is above 0.
        segments_ += 4;
    }
}

void PowerGestureView::startTutorialHint() {
    if (std::shared_ptr<Animation> hint = getAnimation(kHint)) {
        // The hero animation is copied, so the queue plays an animation of its own.
        instructionAnimation_ = std::make_shared<Animation>(*hint);
        hintQueue_->push(instructionAnimation_, 1, 1);
    } else {
        LogMessage(LOG_WARNING) << kWidget << ": animation {" << kHint.folder << ", " << kHint.res
                                << "} is missing";
    }
    const float s = game_.displayType_ == kNormalDisplay ? 0.5f : 0.25f;
    Node* figure = panel_ ? panel_->findChild(kHintFigureKey) : nullptr;
    // The hint uses the panel's share of the canvas plus the figure's offset, so it lands on
    // figure 10: 240 + figure->x on a 480-wide normal screen.
    hintNode_->x = rect().size.x * s + (figure ? figure->x : 0);
    hintNode_->y = rect().size.y * s + (figure ? figure->y : 0);
    hintNode_->rotation = kHintRotation;
    // From here the view owns the hint node while hintNode_ stays valid; outside the tutorial
    // hintOwned_ keeps it until the destructor.
    addNode(std::move(hintOwned_));
    if (std::shared_ptr<Animation> words = getAnimation(kInstruction)) {
        instructionAnimation_ = std::make_shared<Animation>(*words);
        instructionQueue_->push(instructionAnimation_, 1, 1);
    } else {
        LogMessage(LOG_WARNING) << kWidget << ": animation {" << kInstruction.folder << ", "
                                << kInstruction.res << "} is missing";
    }
}

PowerGestureView::~PowerGestureView() {
    // Each queue is reset before the node it was made with.
    hintQueue_.reset();
    instructionAnimation_.reset();
    instructionQueue_.reset();
    instructionNode_.reset();
    hintOwned_.reset();
    // The view's destructor deletes the panel, and the hint node when it was linked.
}

// ---- States ----

void PowerGestureView::setState(int state) {
    // Every state change restarts the timer, so each limit counts from entering its state.
    time_ = 0;
    state_ = state;
    // Only the two end states report to the hero and close the overlay.
    if (state != kSucceeded && state != kFailed)
        return;
    if (hero_) {
        hero_->clearStrokes();
        // gestureClass_ is -1 after a timeout; a failure while confirming passes the confirmed
        // class with false.
        hero_->finishPowerGesture(gestureClass_, state == kSucceeded);
    }
    // The pop is posted, and the tests see the view leave the stack on the next frame.
    game_.postPopView();
}

void PowerGestureView::update(float dt, bool focused) {
    View::update(dt, focused);
    // The instruction animation advances even when unfocused, while the gesture timers stand
    // still.
    instructionNode_->update(dt);
    if (focused)
        updateGesture(dt);
}

void PowerGestureView::updateGesture(float dt) {
    time_ += dt;
    // A hero hit between asking for the overlay and its opening waits for nothing: the overlay
    // closes without a stroke.
    if (state_ <= kConfirming && hero_ && !hero_->awaitsPowerGesture()) {
        setState(kFailed);
        return;
    }
    switch (state_) {
        case kCreated:
            setState(kRecognising);
            break;
        case kRecognising: {
            // Without a hero the class is always -1, so the overlay can only time out.
            gestureClass_ = hero_ ? hero_->recogniseGesture(dt, false) : -1;
            if (gestureClass_ >= 0) {
                setState(kConfirming);
                break;
            }
            // Without a live figure nothing can be recognised, not even in the tutorial.
            const bool waits = segments_ > 0 && hero_ && hero_->inLessons();
            // The time must pass 5 s strictly: 100 frames of 0.05 s stay recognising, and one more
            // 0.1 s step fails.
            if (time_ > kTimeLimit && !waits)
                setState(kFailed);
            break;
        }
        case kConfirming:
            if (hero_)
                hero_->recogniseGesture(dt, true);
            // For example 0.3 s does not pass 0.35, and a further 0.1 s step reaches 0.4 and
            // succeeds.
            if (static_cast<double>(time_) > kConfirmTime)
                setState(kSucceeded);
            break;
        default:
            break;
    }
}

// ---- Drawing ----

void PowerGestureView::drawLayers(Rect<float> clip, Transform& t) {
    View::draw(clip, t);
    // The trail is drawn from recognising on, above the view's nodes, and the instruction is drawn
    // last on top.
    if (state_ >= kRecognising && hero_)
        hero_->drawTrailAlways(Vec2<float>(0, 0), t);
    instructionNode_->drawAt(t, kInstructionOffset);
}

void PowerGestureView::draw(Rect<float> clip, Transform& t) {
    if (game_.displayType_ == kNormalDisplay)
        drawLayers(clip, t);
}

bool PowerGestureView::drawOffscreen(Rect<float> clip, Transform& t) {
    // On the normal display draw has done the work and false is returned; on the others the layers
    // are drawn only here.
    if (game_.displayType_ == kNormalDisplay)
        return false;
    drawLayers(clip, t);
    return true;
}

// ---- Touches ----

Vec2<float> PowerGestureView::scaled(float x, float y) const {
    if (game_.displayType_ == kNormalDisplay)
        return Vec2<float>(x, y);
    // On the larger displays a touch at 300, 200 reaches the hero as 150, 100, matching the halved
    // layout.
    return Vec2<float>(x * 0.5f, y * 0.5f);
}

void PowerGestureView::touchBegan(int id, float x, float y) {
    int s = -1;
    if (slots_[0].finger == -1)
        s = 0;
    else if (slots_[1].finger == -1)
        s = 1;
    // Both slots are taken, so a third finger is ignored.
    if (s < 0)
        return;
    const Vec2<float> p = scaled(x, y);
    // The start and current points both begin at the touch.
    slots_[s] = GestureSlot{id, p.x, p.y, p.x, p.y};
    if (hero_)
        hero_->touchBegan(p, Vec2<float>(0, 0), s);
}

void PowerGestureView::touchMoved(int id, float x, float y) {
    for (int s = 0; s < 2; ++s) {
        // Touches are matched by finger id; an id in no slot is ignored.
        if (slots_[s].finger != id)
            continue;
        const Vec2<float> p = scaled(x, y);
        slots_[s].x = p.x;
        slots_[s].y = p.y;
        if (hero_)
            hero_->touchMoved(p, Vec2<float>(0, 0), s);
        return;
    }
}

void PowerGestureView::touchEnded(int id, float x, float y) {
    for (int s = 0; s < 2; ++s) {
        if (slots_[s].finger != id)
            continue;
        // The slot is freed before the stroke ends, so the next touch can reuse its index.
        slots_[s] = GestureSlot();
        if (hero_)
            hero_->endStroke(scaled(x, y), Vec2<float>(0, 0), s);
        return;
    }
}

void PowerGestureView::touchCancelled(int id, float x, float y) {
    // A cancelled touch frees its slot and ends its stroke exactly as a lifted finger does.
    touchEnded(id, x, y);
}

}  // namespace vosk

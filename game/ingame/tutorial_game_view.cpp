/*
 * Sets up the tutorial's game screen and then reveals its HUD step by step. The constructor builds
 * four compositions: the skip panel, the HUD root, a centred overlay node and the controls panel.
 * It takes pieces out of them or moves pieces away, saving the moved positions, then builds the
 * bars, counters, banner and gauge over them. Each frame `update` runs the level and passes the
 * level's tutorial step to `stage`. `stage` links and unlinks those nodes and puts saved positions
 * back. The skip button follows whether its panel is in the node list, and its press posts
 * `onSkipButton`.
 */
#include "game/ingame/tutorial_game_view.h"

#include <algorithm>

#include "engine/app/button_controller.h"
#include "engine/app/image_button.h"
#include "engine/core/display_type.h"
#include "engine/core/log_message.h"
#include "engine/scene/composition.h"
#include "engine/scene/node.h"
#include "engine/scene/node_content.h"
#include "game/app/game_app.h"
#include "game/config/pack_numbers.h"
#include "game/ingame/bound_calls.h"
#include "game/ingame/checkpoint_banner.h"
#include "game/ingame/game_level.h"
#include "game/ingame/hud_bars.h"
#include "game/ingame/hud_counters.h"
#include "game/ingame/level_factory.h"
#include "game/ingame/placeholder.h"
#include "game/ingame/power_gauge.h"

namespace vosk {

namespace {

constexpr const char* kWidget = "TutorialGameView";
// Child keys inside the skip panel: the caption placeholder and the button's picture.
constexpr int kCaptionKey = 0;
constexpr int kButtonKey = 1;
constexpr res::Id kCaptionFont(pack::kFontFolder, pack::kCaptionFont);
constexpr int kCaptionAnchor = 10;
// The HUD root's off-screen arrow placeholders; the tutorial has no arrows.
constexpr int kArrowKeys[2] = {5, 6};
// The status group is the HUD root's child 0, and its own child 0 is the picture hidden below;
// stamina and health are children 1 and 2 of the status group.
constexpr int kStatusGroupKey = 0;
constexpr int kStatusPictureKey = 0;
constexpr int kStaminaGroupKey = 1;
constexpr int kHealthGroupKey = 2;
constexpr int kCounterKeys[2] = {1, 2};
// Children of the controls panel (layout 3's normal panel) and of its pause button.
constexpr int kPausePictureKey = 0;
constexpr int kPressedPictureKey = 1;
constexpr int kDiscardedKey = 2;
constexpr int kDojoPictureKey = 3;
// The pictures are moved rather than removed, so `stage` can put them back from `savedStatus_` and
// `savedPause_`.
constexpr float kHiddenStatusY = -10000;
constexpr float kHiddenPauseY = -100000;
constexpr float kFullCharge = 1000;
constexpr int kThirdPower = 2;
// Phases written to the profile's `tutorialStep`: the lesson at start, and the powers phase once
// the script passes `kLastSkipStep`.
constexpr int kPhaseLesson = 0;
constexpr int kPhasePowers = 2;

}  // namespace

TutorialGameView::TutorialGameView(GameApp& app, float x, float y, float width, float height,
                                   int levelNumber, const LevelMaker& levelMaker)
    : GameView(app, Rect<float>(x, y, width, height), levelNumber) {
    // Starts from a clean profile state: the lesson phase, no queued messages, reverted progress
    // and no sounds left playing.
    Profile& p = app.profile();
    p.story.tutorialStep = kPhaseLesson;
    p.clearMessages();
    p.revertProgress();
    ended_ = false;
    app.stopAllSounds();

    const int display = app.displayType_;
    // On display 0 the skip panel sits at the centre; elsewhere it sits at 30% of the height, e.g.
    // 0.3 × 320 = 96.
    const float cx = width * 0.5f, cy = height * 0.5f;
    skipPanel_ = keep(buildComposition(kSkipPanel, cx, display == 0 ? cy : 0.3f * height));

    hudRoot_ =
        keep(buildComposition(display == kTabletDisplay ? kTabletHudRoot : kHudRoot, cx, cy));
    // Removing both arrow keys leaves the rest of the root as built; a missing root skips this.
    if (hudRoot_)
        for (int key : kArrowKeys)
            hudRoot_->removeChild(key);
    if (Node* status = statusPicture()) {
        savedStatus_ = Vec2<float>(status->x, status->y);
        status->y = kHiddenStatusY;
    }

    // Key -1, centred; the checkpoint banner is built on it, and steps 31 and 41 link it.
    auto overlay = std::make_unique<Node>(-1);
    overlay->x = cx;
    overlay->y = cy;
    overlayNode_ = keep(std::move(overlay));
    // Layout -1 means no control layout is active, so the view finds no game button (not even
    // pause); the panel sits in layout 0 only as pictures.
    controlsLayout_ = -1;
    layouts_[0].normalHud = keep(buildComposition(
        display == kTabletDisplay ? kTabletControlsPanel : kControlsPanel, cx, cy));

    // The level must exist before `refreshHud` and before the HUD widgets that read the game.
    level_ = makeLevel(levelMaker, game_, levelNumber_);
    refreshHud();
    // Fills the power charge; the tests expect every slot at its maximum afterwards.
    p.addPowerCharge(kFullCharge, 0);
    // Only levels 0 and below get a button, and only then is the skip panel linked at
    // construction; above that nothing is shown until step 10.
    if (levelNumber_ <= 0)
        buildSkipButton();
    reduceControlsPanel();
    buildHudElements();
    firstStage_ = false;
    secondStage_ = false;
}

TutorialGameView::~TutorialGameView() {
    // The panel's node outlives its button; the view's shelf or node list deletes the nodes.
    skipButton_.reset();
}

Node* TutorialGameView::pausePicture() const {
    Node* panel = controlsPanel();
    return panel ? panel->findChild(kPausePictureKey) : nullptr;
}

Node* TutorialGameView::statusPicture() const {
    Node* status = hudRoot_ ? hudRoot_->findChild(kStatusGroupKey) : nullptr;
    return status ? status->findChild(kStatusPictureKey) : nullptr;
}

// Needs both the button and caption children; with either one missing it logs one warning and
// builds no button, but the panel is linked anyway.
void TutorialGameView::buildSkipButton() {
    if (!skipPanel_)
        return;
    Node* button = skipPanel_->findChild(kButtonKey);
    if (!button || !skipPanel_->findChild(kCaptionKey)) {
        // The button child is checked first, so the warning names the button key when both are
        // missing.
        LogMessage(LOG_WARNING) << kWidget << ": the skip panel {" << kSkipPanel.folder << ", "
                                << kSkipPanel.res << "} lacks child "
                                << (button ? kCaptionKey : kButtonKey) << "; no skip button";
    } else {
        // The press does not open the dialog directly: it posts `onSkipButton` as a deferred call
        // through the game.
        skipButton_ = std::make_unique<ImageButton>(
            this, button,
            std::make_unique<PushButtonController>(
                Function<void()>(postingCall(&game(), this, &TutorialGameView::onSkipButton))));
        placeCaption(*skipPanel_, kCaptionKey, kCaptionFont, "SKIP TUTORIAL", kCaptionAnchor);
    }
    linkNode(skipPanel_);
}

// Keeps only the pause picture, saved and moved away, without its pressed state; the dojo picture
// and the discarded child are removed for good.
void TutorialGameView::reduceControlsPanel() {
    Node* panel = controlsPanel();
    if (!panel)
        return;
    if (Node* pause = pausePicture()) {
        savedPause_ = Vec2<float>(pause->x, pause->y);
        pause->y = kHiddenPauseY;
        pause->removeChild(kPressedPictureKey);
    }
    panel->removeChild(kDojoPictureKey);
    panel->removeChild(kDiscardedKey);
}

// The bars and the power gauge need the status group, the counters need the root, and the banner
// hangs on the overlay node, which always exists here.
void TutorialGameView::buildHudElements() {
    Node* status = hudRoot_ ? hudRoot_->findChild(kStatusGroupKey) : nullptr;
    if (status) {
        if (Node* group = findPart(*status, kStaminaGroupKey, kWidget))
            staminaBar_ = std::make_unique<StaminaBar>(&hud_, *group);
        if (Node* group = findPart(*status, kHealthGroupKey, kWidget))
            healthBar_ = std::make_unique<HealthBar>(&hud_, *group);
    } else if (hudRoot_) {
        LogMessage(LOG_WARNING) << kWidget << ": the HUD root has no child " << kStatusGroupKey;
    }
    if (hudRoot_)
        hudCounters_ = std::make_unique<HudCounters>(&hud_, *hudRoot_, kCounterKeys[0],
                                                     kCounterKeys[1], profile(), displayType());
    checkpointBanner_ = std::make_unique<CheckpointBanner>(&hud_, *overlayNode_, profile(),
                                                           game().worldContext().sound());
    if (status)
        powerGauge_ =
            std::make_unique<PowerGauge>(*status, profile(), game(), game().worldContext().sound());
}

// ---- Frame ----

void TutorialGameView::update(float dt, bool focused) {
    int result = 0;
    // The level's result is not looked at: the tutorial ends through posted calls only.
    if (!runLevelFrame(dt, focused, result))
        return;
    // Runs only when `runLevelFrame` reports that a frame ran, and it runs every such frame with
    // the current step, so each branch below must be harmless when repeated.
    stage(level_->tutorialStep());
}

// Step 9 and steps 31 and 41 unlink everything before relinking, so they hide the HUD again on
// every frame at that step. Steps 10 and 34 relink only once, guarded by their flags, so a later 9
// or 31 stays hidden. At step 30 the phase stays at the lesson; at step 31 it becomes the powers
// phase.
void TutorialGameView::stage(int s) {
    Profile& p = profile();
    if (s == 9)
        unlinkNodes();
    if (s > kLastSkipStep)
        p.story.tutorialStep = kPhasePowers;
    if (!firstStage_ && s == 10) {
        firstStage_ = true;
        linkNode(skipPanel_);
        linkNode(hudRoot_);
        linkNode(controlsPanel());
    }
    if (s == 29) {
        if (Node* pause = pausePicture()) {
            pause->x = savedPause_.x;
            pause->y = savedPause_.y;
        }
    }
    if (s == 31) {
        unlinkNodes();
        // With the third power already active, step 31 shows nothing, not even the overlay.
        if (!p.upgrades.powerActive[kThirdPower])
            linkNode(overlayNode_);
    }
    if (!secondStage_ && s == 34) {
        secondStage_ = true;
        if (Node* pause = pausePicture())
            pause->y = kHiddenPauseY;
        if (Node* status = statusPicture()) {
            status->x = savedStatus_.x;
            status->y = savedStatus_.y;
        }
        linkNode(hudRoot_);
        linkNode(controlsPanel());
    }
    if (s == 41) {
        unlinkNodes();
        linkNode(overlayNode_);
    }
    // Runs after every stage change, so a panel unlinked at step 9 also disables its button.
    showSkipButtonWithItsPanel();
}

void TutorialGameView::showSkipButtonWithItsPanel() {
    if (!skipButton_)
        return;
    // The panel counts as shown only while it is in the view's node list.
    const bool shown =
        std::any_of(nodes().begin(), nodes().end(),
                    [&](const std::unique_ptr<Node>& n) { return n.get() == skipPanel_; });
    // Returns early when the button already matches, so show and enable calls are not repeated
    // each frame.
    if (shown == skipButton_->visible())
        return;
    if (shown) {
        skipButton_->show();
        skipButton_->enable();
    } else {
        skipButton_->hide();
        skipButton_->disable();
    }
}

// Draws nothing before the first frame. On the normal display the level is drawn here, under the
// nodes, even while suspended. On other displays this method does not draw the level, and draws
// nothing at all while suspended.
void TutorialGameView::draw(Rect<float> clip, Transform& t) {
    if (frameCount_ == 0)
        return;
    if (displayType() == kNormalDisplay) {
        level_->draw(clip, t, suspended_);
        if (suspended_)
            return;
    } else if (suspended_) {
        return;
    }
    View::draw(clip, t);
}

// ---- Skip ----

void TutorialGameView::onSkipButton(ViewStack& views) {
    // Past step 30 a press is ignored without the click sound.
    if (level_->tutorialStep() > kLastSkipStep)
        return;
    GameApp& app = game();
    app.playClickSound();
    // The dialog is pushed only when the screen factory makes one.
    if (std::unique_ptr<View> dialog = app.makeScreen(ScreenKind::SkipTutorialDialog))
        views.push(std::move(dialog));
}

}  // namespace vosk

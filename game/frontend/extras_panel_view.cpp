/*
 * Runs the extras panel. The constructor anchors its root at the menu's placeholder (offset on the
 * tablet) and works out a rest position and a slid-aside position. It creates the game-centre
 * buttons only when the game centre is available, and otherwise drops their nodes. Each update
 * moves the view's x toward the current target through approach and moves the view's rectangle
 * with it, so drawing and hit testing follow the slide. The toggle only swaps the target between
 * the two positions, so a press mid-slide turns the panel back from wherever it is.
 */
#include "game/frontend/extras_panel_view.h"

#include "engine/scene/node.h"
#include "game/app/game_app.h"
#include "game/app/social_bridge.h"

namespace vosk {

namespace {

// How far the panel slides and how fast (units, units per second): the normal display's, and
// the larger displays' twice that.
constexpr float kSlide = 150;
constexpr float kSlideSpeed = 300;

// Moves from toward to by step without passing it. From 0 toward -150 with step 5 gives -5. From
// -148 with the same step it clamps to -150. At the target it stays put.
float approach(float from, float to, float step) {
    if (from < to)
        return from + step > to ? to : from + step;
    if (from > to)
        return from - step < to ? to : from - step;
    return from;
}

}  // namespace

ExtrasPanelView::ExtrasPanelView(GameApp& game, const Rect<float>& rect, float anchorX,
                                 float anchorY)
    : FrontEndView(game, rect, kLayout, Kind::Menu, Tablet::AsLaidOut) {
    const int display = displayType();
    root_->x = anchorX + (display == kTabletDisplay ? kTabletShift : 0);
    root_->y = anchorY - (display == kTabletDisplay ? kTabletDrop : 0);
    // Only the normal display keeps the base slide. Elsewhere the panel slides 300 units at 600 a
    // second, so it still takes half a second.
    const float scale = display == kNormalDisplay ? 1.0f : 2.0f;
    restPosition_ = rect.origin;
    shiftedPosition_ = Vec2<float>(restPosition_.x - kSlide * scale, restPosition_.y);
    speed_ = Vec2<float>(kSlideSpeed * scale, 0);
    position_ = restPosition_;
    target_ = restPosition_;

    musicButton_ = addPushButton(kMusic, &ExtrasPanelView::onMusic);
    if (game_.gameCenterAvailable_) {
        toggleButton_ = addPushButton(kToggle, &ExtrasPanelView::onToggle);
        achievementsButton_ = addPushButton(kAchievements, &ExtrasPanelView::onAchievements);
        leaderboardButton_ = addPushButton(kLeaderboard, &ExtrasPanelView::onLeaderboard);
    } else {
        dropNode(kToggle);
        dropNode(kAchievements);
        dropNode(kLeaderboard);
    }
    dashboardButton_ = addPushButton(kDashboard, &ExtrasPanelView::onDashboard);
}

ExtrasPanelView::~ExtrasPanelView() {
    dashboardButton_.reset();
    leaderboardButton_.reset();
    achievementsButton_.reset();
    toggleButton_.reset();
    musicButton_.reset();
}

ImageButton* ExtrasPanelView::button(int key) const {
    switch (key) {
        case kDashboard:
            return dashboardButton_.get();
        case kAchievements:
            return achievementsButton_.get();
        case kToggle:
            return toggleButton_.get();
        case kLeaderboard:
            return leaderboardButton_.get();
        case kMusic:
            return musicButton_.get();
        default:
            return nullptr;
    }
}

void ExtrasPanelView::update(float dt, bool focused) {
    FrontEndView::update(dt, focused);
    // Only x moves, because the shifted position keeps the rest position's y.
    position_.x = approach(position_.x, target_.x, dt * speed_.x);
    Rect<float> r = rect();
    r.origin = position_;
    setRect(r);
}

View* ExtrasPanelView::hitTest(float x, float y) {
    if (!enabled())
        return nullptr;
    // Converted once into the panel's own coordinates, which the button rectangles use.
    const Vec2<float> local = toLocal(x, y);
    // The buttons from the last added to the first, as the children are asked.
    for (ImageButton* b : {dashboardButton_.get(), leaderboardButton_.get(),
                           achievementsButton_.get(), toggleButton_.get(), musicButton_.get()}) {
        // Null entries are the game-centre buttons that are not made without the game centre, and
        // they are skipped.
        if (View* hit = b ? b->hitTest(local.x, local.y) : nullptr)
            return hit;
    }
    return nullptr;
}

void ExtrasPanelView::onMusic(ViewStack&) {
    playClick(game_);
    if (GameBridge::showMediaPicker)
        GameBridge::showMediaPicker();
}

void ExtrasPanelView::onToggle(ViewStack&) {
    playClick(game_);
    const bool atRest = target_.x == restPosition_.x && target_.y == restPosition_.y;
    target_ = atRest ? shiftedPosition_ : restPosition_;
}

void ExtrasPanelView::onAchievements(ViewStack&) {
    playClick(game_);
    if (GameBridge::launchGameCenterAchievementsDashboard)
        GameBridge::launchGameCenterAchievementsDashboard();
}

void ExtrasPanelView::onLeaderboard(ViewStack&) {
    playClick(game_);
    if (GameBridge::launchGameCenterLeaderboardDashboard)
        GameBridge::launchGameCenterLeaderboardDashboard("");
}

void ExtrasPanelView::onDashboard(ViewStack&) {
    playClick(game_);
    if (GameBridge::launchDashboard)
        GameBridge::launchDashboard();
}

}  // namespace vosk

#include "game/frontend/stand_in_view.h"

#include "engine/scene/label.h"
#include "engine/scene/manager.h"
#include "engine/scene/ustring.h"
#include "game/app/game_app.h"

namespace vosk {

namespace {
constexpr int kTitleKey = 2;
constexpr int kHintKey = 3;
}  // namespace

StandInView::StandInView(ScreenKind kind, const Rect<float>& rect)
    : FrontEndView(rect, kLayout, Kind::Dialog), kind_(kind) {
    if (kind_ == ScreenKind::ExtrasPanel)
        return;
    placeCaption(kTitleKey, res::getFont(kTitleFont), title(kind_));
    placeCaption(kHintKey, res::getFont(kCaptionFont), "tap to go back");
}

void StandInView::draw(Rect<float> clip, Transform& t) {
    if (kind_ != ScreenKind::ExtrasPanel)
        View::draw(clip, t);
}

View* StandInView::hitTest(float x, float y) {
    if (kind_ == ScreenKind::ExtrasPanel)
        return nullptr;
    return View::hitTest(x, y);
}

void StandInView::touchEnded(int id, float x, float y) {
    GameApp* app = GameApp::instance();
    // The App takes one call at a time, and a second tap must not leave twice.
    if (left_ || !app || app->callPending())
        return;
    left_ = true;
    if (leadsToMainMenu(kind_))
        app->postMainMenu();
    else
        app->postPopView();
}

bool StandInView::leadsToMainMenu(ScreenKind kind) {
    switch (kind) {
        case ScreenKind::ChallengeCompleted:
        case ScreenKind::ChallengeFailedDialog:
            return true;
        default:
            return false;
    }
}

const char* StandInView::title(ScreenKind kind) {
    switch (kind) {
        // The select screen opens over the list: each has a name of its own, so the tap that
        // closes the first visibly does so.
        case ScreenKind::ChallengeList:
            return "CHALLENGE LIST";
        case ScreenKind::ChallengeSelect:
            return "CHALLENGE SELECT";
        case ScreenKind::Options:
            return "OPTIONS";
        case ScreenKind::Upgrade:
            return "DOJO";
        case ScreenKind::ChallengeCompleted:
            return "CHALLENGE COMPLETED";
        case ScreenKind::ChallengeFailedDialog:
            return "CHALLENGE FAILED";
        default:
            return screenKindName(kind);
    }
}

PassingStandInView::PassingStandInView(ScreenKind kind, const ScreenArgs& args)
    : View(args.rect, nullptr, true, true), kind_(kind), args_(args) {}

void PassingStandInView::update(float dt, bool focused) {
    View::update(dt, focused);
    GameApp* app = GameApp::instance();
    // Posted once, when the App can take it.
    if (ended_ || !focused || !app || app->callPending())
        return;
    ended_ = true;
    if (kind_ == ScreenKind::Cutscene)
        app->postStoryStep(args_.nextFolder, args_.nextPart, args_.next);
    else
        app->postCloseOverlay();
}

}  // namespace vosk

#include "game/frontend/stand_in_view.h"

#include "game/app/game_app.h"

namespace vosk {

StandInView::StandInView(ScreenKind kind, const Rect<float>& rect)
    : View(rect, nullptr, true, true), kind_(kind) {}

View* StandInView::hitTest(float x, float y) {
    if (kind_ == ScreenKind::ExtrasPanel)
        return nullptr;
    return View::hitTest(x, y);
}

void StandInView::touchEnded(int id, float x, float y) {
    GameApp::instance()->postPopView();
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

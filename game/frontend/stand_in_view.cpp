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

}  // namespace vosk

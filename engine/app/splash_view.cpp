/*
 * Builds a full-canvas colour quad and a centred sprite, and counts elapsed time on focused
 * updates only. update runs each step function in the update whose time span crosses that step's
 * start, then posts a single pop call three updates later. fade derives the sprite's alpha from
 * the elapsed time after construction and after each update. draw hides the backdrop where it
 * would only repaint the cleared black.
 */
#include "engine/app/splash_view.h"

#include "engine/app/app.h"
#include "engine/app/member_result_functor.h"
#include "engine/render/blend_mode.h"
#include "engine/render/color_quad_drawable.h"
#include "engine/render/gl_canvas.h"
#include "engine/scene/image.h"
#include "engine/scene/sprite_drawable.h"

namespace vosk {

namespace {

Rect<float> canvasRect() {
    const GLCanvas& canvas = *App::instance()->canvas_;
    return Rect<float>(0, 0, canvas.width(), canvas.height());
}

void callIfSet(const Function<void()>& f) {
    if (f)
        f();
}

}  // namespace

SplashView::SplashView(res::Id picture, Rgba background, const Function<void()>& step1, float d1,
                       const Function<void()>& step2, float d2, const Function<void()>& step3,
                       float d3, const Function<void()>& finish)
    : View(canvasRect(), nullptr, true, true),
      step1_(step1),
      d1_(d1),
      step2_(step2),
      d2_(d2),
      step3_(step3),
      d3_(d3),
      final_(finish),
      background_(background) {
    const float w = rect().size.x;
    const float h = rect().size.y;

    auto backdrop = std::make_unique<Node>(std::make_unique<ColorQuadDrawable>(false, background));
    backdrop->x = w * 0.5f;
    backdrop->y = h * 0.5f;
    backdrop->scaleX = w;
    backdrop->scaleY = h;
    backdrop_ = backdrop.get();
    addNode(std::move(backdrop));

    auto sprite = std::make_unique<SpriteDrawable>(Image(picture), Rgba(255, 255, 255, 255),
                                                   vre::BlendMode::alphaBlend());
    picture_ = sprite.get();
    auto pictureNode = std::make_unique<Node>(std::move(sprite));
    pictureNode->x = w * 0.5f;
    pictureNode->y = h * 0.5f;
    addNode(std::move(pictureNode));

    // Sets the starting alpha: 0 with a fade-in, and 255 when d1 is 0, because 0 < 0 is false.
    fade();
}

SplashView::~SplashView() = default;

void SplashView::draw(Rect<float> clip, Transform& t) {
    // The backdrop hides the views below. With none below, a black one would only paint the
    // screen's cleared black again, and its GL state would cost the first frame a compile.
    const App* app = App::instance();
    const bool onlyRepaints =
        background_ == Rgba(0, 0, 0, 255) && app && app->viewStack_.drawsFirstOnBlack(*this);
    backdrop_->setVisible(!onlyRepaints);
    View::draw(clip, t);
}

uint8_t SplashView::alpha() const {
    return picture_->color.a;
}

void SplashView::update(float dt, bool focused) {
    View::update(dt, focused);
    if (!focused)
        return;
    const float e = elapsed_;
    const float n = e + dt;
    elapsed_ = n;
    const float t1 = d1_;
    const float t2 = d1_ + d2_;
    const float t3 = d1_ + d2_ + d3_;
    // A long frame may cross several boundaries; the steps still run in order.
    if (e <= 0 && n > 0)
        callIfSet(step1_);
    // A start t is crossed when e <= t < n. With dt 0.125 and d1 0.5, the fourth update only
    // reaches 0.5, so step2 runs in the fifth, which goes from 0.5 to 0.625.
    if (e <= t1 && t1 < n)
        callIfSet(step2_);
    if (e <= t2 && t2 < n)
        callIfSet(step3_);
    if (e <= t3 && t3 < n)
        callIfSet(final_);
    // countdown_ only falls in updates that begin past t3, so it reaches 0 three updates after the
    // final step. It then stays at 0, so the pop is posted once.
    if (e > t3 && countdown_ > 0 && --countdown_ == 0) {
        // Asked once: if another call is pending the splash stays until something pops it.
        if (App* app = App::instance()) {
            app->post(
                App::Call(new MemberResultFunctor(&MemberResultFunctor::discard, &ViewStack::pop)));
        }
    }
    fade();
}

void SplashView::fade() {
    const float n = elapsed_;
    const float t1 = d1_;
    const float t2 = d1_ + d2_;
    const float t3 = d1_ + d2_ + d3_;
    float a = 0;
    if (n < t1) {
        // Fade-in: with d1 0.5, n = 0.25 gives 127.5, which the cast cuts to 127.
        a = n * 255 / d1_;
    } else if (n < t2) {
        a = 255;
    } else if (n < t3) {
        // Fade-out: with t3 3 and d3 0.5, n = 2.75 gives 127.5, cast to 127. From t3 on, a stays
        // 0.
        a = (t3 - n) * 255 / d3_;
    }
    picture_->color.a = static_cast<uint8_t>(static_cast<unsigned>(a) & 0xFF);
}

}  // namespace vosk

#pragma once

#include "engine/app/view.h"
#include "engine/core/function.h"
#include "engine/core/rgba.h"
#include "engine/scene/resource_id.h"

namespace vosk {

class Node;
class SpriteDrawable;

// The start-up screen: a background colour over the whole canvas and one picture in its middle
// that fades in over d1 seconds, stays d2 and fades out over d3. Each of the three steps calls
// its function as it begins and the final function runs when the last step ends, so the game
// can work while the splash is shown. Shortly after the end the splash posts its own pop.
// Time runs only while the splash has the focus; touches do nothing.
class SplashView : public View {
  public:
    // Covers the running App's canvas (an App must be the instance); the picture is loaded
    // through the resource manager.
    SplashView(res::Id picture, Rgba background, const Function<void()>& step1, float d1,
               const Function<void()>& step2, float d2, const Function<void()>& step3, float d3,
               const Function<void()>& finish);
    ~SplashView() override;

    void update(float dt, bool focused) override;
    void draw(Rect<float> clip, Transform& t) override;

    float elapsed() const { return elapsed_; }
    // The picture's current alpha.
    uint8_t alpha() const;

  private:
    void fade();

    // Declared in step order; they are destroyed final first.
    Function<void()> step1_;
    float d1_;
    Function<void()> step2_;
    float d2_;
    Function<void()> step3_;
    float d3_;
    Function<void()> final_;
    float elapsed_ = 0;
    SpriteDrawable* picture_ = nullptr;
    Rgba background_;
    Node* backdrop_ = nullptr;
    // Updates left, after the end, before the pop is posted.
    int countdown_ = 3;
};

}  // namespace vosk

#pragma once

#include "engine/app/view.h"
#include "engine/scene/manager.h"

namespace vosk {

class App;

// A view that shows one picture of the packs stretched over its rectangle.
class PictureView : public View {
  public:
    // Loads the picture now: the GL context must be current.
    PictureView(const Rect<float>& rect, res::Id picture);

    void draw(Rect<float> clip, Transform& t) override;

    bool loaded() const { return image_.texture != nullptr; }

  private:
    res::ImageSource image_;
};

}  // namespace vosk

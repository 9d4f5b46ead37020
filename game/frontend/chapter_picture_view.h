#pragma once

#include <memory>

#include "engine/core/vec2.h"
#include "game/config/pack_numbers.h"
#include "game/frontend/front_end_view.h"

namespace vosk {

// A full-screen picture laid over a level or the chapter summary when the story reaches a new
// power: the picture fades in over half a second under two lines of text, and DONE closes it.
// Opening it fills the hero's powers.
class ChapterPictureView : public FrontEndView {
  public:
    static constexpr int kPictures = 5;
    // The picture fades in over this many seconds.
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr res::Id kSound{pack::kInterfaceSoundFolder, pack::kPanelOpenSound};

    // Each picture's layout and its two texts (folder 110): the title and the words below.
    struct Picture {
        res::Id layout;
        uint16_t title;
        uint16_t words;
    };
    static const Picture kPictureTable[kPictures];

    // A picture number outside 0 to kPictures - 1 has none: the factory makes no view.
    static bool hasPicture(int picture) { return picture >= 0 && picture < kPictures; }

    ChapterPictureView(GameApp& game, const Rect<float>& rect, int picture);
    ~ChapterPictureView() override;

    void update(float dt, bool focused) override;
    void draw(Rect<float> clip, Transform& t) override;

    virtual void onShown() {}
    virtual void onDone(ViewStack& views);

    int pictureNumber() const { return pictureNumber_; }
    // The picture, drawn by the view itself; null when the layout lacks it.
    Node* picture() const { return picture_.get(); }
    Vec2<float> picturePosition() const { return picturePosition_; }
    float elapsed() const { return elapsed_; }

  private:
    void takePicture();
    // The DONE button's handler goes through the virtual operation.
    void done(ViewStack& views) { onDone(views); }

    int pictureNumber_;
    std::unique_ptr<Node> picture_;
    std::unique_ptr<ImageButton> doneButton_;
    float elapsed_ = 0;
    Vec2<float> picturePosition_;
};

}  // namespace vosk

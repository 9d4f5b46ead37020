#pragma once

#include <memory>

#include "engine/app/button_controller.h"
#include "engine/app/image_button.h"
#include "engine/app/slider.h"
#include "game/config/pack_numbers.h"
#include "game/frontend/front_end_view.h"

namespace vosk {

class CroppedSpriteDrawable;
class Node;
class OptionsView;

// A volume travels in the slider's 32-bit value as the bits of a float.
int volumeBits(float volume);
float volumeFromBits(int bits);

// Maps a slider's fraction to a volume through a member of the options screen, which applies
// and stores it; the slider's value is the volume itself.
class VolumeMapping : public SliderMapping {
  public:
    using Apply = float (OptionsView::*)(float);

    VolumeMapping(Apply apply, OptionsView* screen) : apply_(apply), screen_(screen) {}

    std::unique_ptr<SliderMapping> clone() const override;
    int map(float fraction) const override;

  private:
    Apply apply_;
    OptionsView* screen_;
};

// A volume slider over a slider node of the options layout: the touch area (child 2) gives
// its rectangle, the fill picture (child 1) shows the volume as the share of its width that
// starts at the slider's left end. The volume follows the finger linearly and is applied as it
// moves; one finger at a time.
class VolumeSlider : public Slider {
  public:
    static constexpr int kFillKey = 1;
    static constexpr int kTouchAreaKey = 2;

    // Null, with one WARNING, when the node lacks its touch area or its fill picture.
    static std::unique_ptr<VolumeSlider> make(View* parent, Node* sliderNode,
                                              const SliderMapping& mapping, float volume);

    VolumeSlider(View* parent, Node* sliderNode, const Rect<float>& rect,
                 const SliderMapping& mapping, float volume);

    void dragStarted() override {}
    void valueChanged() override { refresh(); }
    // Places and crops the fill for the current volume.
    void refresh();

    float volume() const { return volumeFromBits(value()); }
    Node* fill() const { return fill_; }
    CroppedSpriteDrawable* fillDrawable() const { return fillDrawable_; }
    float fillX() const { return fillX_; }
    float fillWidth() const { return fillWidth_; }

  private:
    float fillX_ = 0, fillY_ = 0;
    float fillWidth_ = 0, fillHeight_ = 0;
    Node* fill_ = nullptr;
    CroppedSpriteDrawable* fillDrawable_ = nullptr;
    Node* node_;
};

// The options: the in-game controls' layout as a radio group, the sound and music volumes as
// sliders applied while the finger moves, DONE (saves the profile and closes) and CREDITS.
class OptionsView : public FrontEndView {
  public:
    static constexpr res::Id kLayout{pack::kLayoutFolder, pack::kOptionsLayout};
    static constexpr int kSoundSlider = 3, kMusicSlider = 5;
    static constexpr int kLeft = 7, kCenter = 9, kRight = 11, kOff = 17;
    static constexpr int kDone = 13, kCredits = 15;

    OptionsView(GameApp& game, const Rect<float>& rect);
    ~OptionsView() override;

    float applySoundVolume(float f);
    float applyMusicVolume(float f);

    void onDone(ViewStack& views);
    void onCredits(ViewStack& views);
    void onControlsLeft(ViewStack& views);
    void onControlsCenter(ViewStack& views);
    void onControlsRight(ViewStack& views);
    void onControlsOff(ViewStack& views);

    VolumeSlider* musicSlider() const { return musicSlider_.get(); }
    VolumeSlider* soundSlider() const { return soundSlider_.get(); }
    // The radio button of a layout (0 left ... 3 off), or null.
    ImageButton* controlsButton(int layout) const;
    // The layout whose radio button shows selected, or -1.
    int selectedControls() const;

  private:
    std::unique_ptr<ImageButton> addRadio(int key, void (OptionsView::*handler)(ViewStack&));
    void setControls(int layout);

    // Declared first, so the radio buttons leave it before it goes.
    RadioButtonController::Group controlsGroup_;
    std::unique_ptr<ImageButton> leftButton_;
    std::unique_ptr<ImageButton> centerButton_;
    std::unique_ptr<ImageButton> rightButton_;
    std::unique_ptr<ImageButton> offButton_;
    std::unique_ptr<ImageButton> doneButton_;
    std::unique_ptr<ImageButton> creditsButton_;
    std::unique_ptr<VolumeSlider> musicSlider_;
    std::unique_ptr<VolumeSlider> soundSlider_;
};

}  // namespace vosk

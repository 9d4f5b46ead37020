/*
 * Builds the options dialog over its layout: DONE and CREDITS push buttons, a four-button radio
 * group for the controls layout, and two volume sliders over placeholder nodes. Each slider's int
 * value holds the raw bits of a float volume. A VolumeMapping turns a drag fraction into a volume
 * by calling an apply member of the screen, which stores it in the profile settings and applies it
 * to the game. VolumeSlider swaps the fill node's sprite for a cropped copy, then moves and crops
 * that fill on every value change. Neither a layout click nor a volume change saves the profile;
 * onDone saves it and then pops the screen.
 */
#include "game/frontend/options_view.h"

#include <cstring>

#include "engine/core/log_message.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/app/game_app.h"

namespace vosk {

namespace {

// The slider's rectangle in the screen: as large as the touch area's outline under its full
// transform, centred on the sum of the positions from the touch area up to the root.
Rect<float> sliderRect(Node& touchArea) {
    // Only the size of this outline is kept; the centre comes from the summed node offsets below.
    const Rect<float> box = touchArea.drawable->outline(fullTransform(touchArea)).boundingRect();
    float cx = 0, cy = 0;
    // The walk includes the touch area itself; an area at (10, 0) in a slider at (100, 50) under a
    // root at (0, 0) is centred at (110, 50).
    for (const Node* n = &touchArea; n; n = n->parent()) {
        cx += n->x;
        cy += n->y;
    }
    // A 200 by 20 box centred at (110, 50) gives a rectangle with origin (10, 40).
    return Rect<float>(cx - box.size.x / 2, cy - box.size.y / 2, box.size.x, box.size.y);
}

SpriteDrawable* spriteOf(Node* node) {
    // Null for a null node or for a drawable that is not a SpriteDrawable, so make rejects both
    // cases.
    return node ? dynamic_cast<SpriteDrawable*>(node->drawable.get()) : nullptr;
}

}  // namespace

int volumeBits(float volume) {
    int bits = 0;
    static_assert(sizeof bits == sizeof volume, "a volume fills the slider's value");
    // memcpy copies the bits without breaking aliasing rules, so the round trip is exact, -0.0 and
    // tiny values included.
    std::memcpy(&bits, &volume, sizeof bits);
    return bits;
}

float volumeFromBits(int bits) {
    float volume = 0;
    std::memcpy(&volume, &bits, sizeof volume);
    return volume;
}

std::unique_ptr<SliderMapping> VolumeMapping::clone() const {
    return std::make_unique<VolumeMapping>(*this);
}

int VolumeMapping::map(float fraction) const {
    // The apply member stores and applies the volume and returns it, so the slider's value becomes
    // the bits of the applied volume; screen_ must outlive every clone.
    return volumeBits((screen_->*apply_)(fraction));
}

std::unique_ptr<VolumeSlider> VolumeSlider::make(View* parent, Node* sliderNode,
                                                 const SliderMapping& mapping, float volume) {
    if (!sliderNode)
        return nullptr;
    Node* area = sliderNode->findChild(kTouchAreaKey);
    if (!area || !area->drawable || !spriteOf(sliderNode->findChild(kFillKey))) {
        LogMessage(LOG_WARNING) << "VolumeSlider: the slider node " << sliderNode->key << " has no "
                                << (area ? "fill picture" : "touch area");
        return nullptr;
    }
    return std::make_unique<VolumeSlider>(parent, sliderNode, sliderRect(*area), mapping, volume);
}

VolumeSlider::VolumeSlider(View* parent, Node* sliderNode, const Rect<float>& rect,
                           const SliderMapping& mapping, float volume)
    : Slider(rect, mapping, volumeBits(volume), parent), node_(sliderNode) {
    fill_ = node_->findChild(kFillKey);
    SpriteDrawable* sprite = spriteOf(fill_);
    // The size first: the copy replaces the sprite it is made from.
    fillWidth_ = sprite->image().width;
    fillHeight_ = sprite->image().height;
    auto cropped = std::make_unique<CroppedSpriteDrawable>(*sprite);
    // The raw pointer is taken before ownership moves to the node, and it stays valid while the
    // node holds this drawable.
    fillDrawable_ = cropped.get();
    fill_->setDrawable(std::move(cropped));
    // The untouched position is kept because refresh always offsets from it, so repeated refreshes
    // never build on each other.
    fillX_ = fill_->x;
    fillY_ = fill_->y;
    // Shows the starting volume without calling the mapping, so nothing is applied.
    refresh();
}

void VolumeSlider::refresh() {
    float f = volume();
    // A saved volume outside [0, 1] shows as the nearer end.
    if (!(f > 0))
        f = 0;
    else if (f > 1)
        f = 1;
    // With fillX_ 100, width 200 and volume 0.25: hidden is 0.75, x becomes 100 - 150 = -50 and
    // cropLeft 0.75.
    const double hidden = 1.0 - static_cast<double>(f);
    fill_->x = static_cast<float>(static_cast<double>(fillX_) - hidden * fillWidth_);
    fillDrawable_->cropLeft = static_cast<float>(hidden);
    fillDrawable_->cropTop = 0;
}

OptionsView::OptionsView(GameApp& game, const Rect<float>& rect)
    : FrontEndView(game, rect, kLayout, Kind::Dialog) {
    doneButton_ = addPushButton(kDone, &OptionsView::onDone);
    creditsButton_ = addPushButton(kCredits, &OptionsView::onCredits);
    leftButton_ = addRadio(kLeft, &OptionsView::onControlsLeft);
    centerButton_ = addRadio(kCenter, &OptionsView::onControlsCenter);
    rightButton_ = addRadio(kRight, &OptionsView::onControlsRight);
    offButton_ = addRadio(kOff, &OptionsView::onControlsOff);
    // A stored layout outside 0 to 3 selects no button.
    if (ImageButton* selected = controlsButton(game_.profile().settings.hudLayout))
        static_cast<RadioButtonController*>(selected->controller())->setSelected(true);

    const std::shared_ptr<Font> font = res::getFont(kCaptionFont);
    placeCaption(1, res::getFont(kTitleFont), "OPTIONS");
    placeCaption(14, font, "DONE");
    placeCaption(16, font, "CREDITS");
    placeCaption(6, font, "CONTROLS");
    placeCaption(8, font, "LEFT");
    placeCaption(10, font, "CENTER");
    placeCaption(12, font, "RIGHT");
    placeCaption(18, font, "OFF");
    placeCaption(2, font, "SFX VOLUME");
    placeCaption(4, font, "MUSIC VOLUME");

    // Building the sliders applies nothing: the volumes are already in force.
    musicSlider_ = VolumeSlider::make(this, placeholder(kMusicSlider),
                                      VolumeMapping(&OptionsView::applyMusicVolume, this),
                                      game_.profile().settings.musicVolume);
    // A null result, from a placeholder lacking its parts, makes soundSlider() return null.
    soundSlider_ = VolumeSlider::make(this, placeholder(kSoundSlider),
                                      VolumeMapping(&OptionsView::applySoundVolume, this),
                                      game_.profile().settings.soundVolume);
}

OptionsView::~OptionsView() = default;

std::unique_ptr<ImageButton> OptionsView::addRadio(int key,
                                                   void (OptionsView::*handler)(ViewStack&)) {
    // A missing placeholder leaves the button null, so controlsButton and selectedControls skip
    // that layout.
    Node* node = placeholder(key);
    if (!node)
        return nullptr;
    return std::make_unique<ImageButton>(this, node,
                                         std::make_unique<RadioButtonController>(
                                             controlsGroup_, postCallback(game_, this, handler)));
}

ImageButton* OptionsView::controlsButton(int layout) const {
    switch (layout) {
        case 0:
            return leftButton_.get();
        case 1:
            return centerButton_.get();
        case 2:
            return rightButton_.get();
        case 3:
            return offButton_.get();
        default:
            return nullptr;
    }
}

int OptionsView::selectedControls() const {
    // Returns the lowest selected layout, or -1 when none shows selected.
    for (int layout = 0; layout < 4; ++layout) {
        ImageButton* button = controlsButton(layout);
        if (button && static_cast<RadioButtonController*>(button->controller())->selected())
            return layout;
    }
    return -1;
}

float OptionsView::applySoundVolume(float f) {
    // Kept only in memory until onDone saves the profile.
    game_.profile().settings.soundVolume = f;
    game_.setSoundVolume(f);
    return f;
}

float OptionsView::applyMusicVolume(float f) {
    game_.profile().settings.musicVolume = f;
    game_.setMusicVolume(f);
    return f;
}

void OptionsView::setControls(int layout) {
    playClick(game_);
    game_.profile().settings.hudLayout = layout;
}

void OptionsView::onControlsLeft(ViewStack&) {
    setControls(0);
}

void OptionsView::onControlsCenter(ViewStack&) {
    setControls(1);
}

void OptionsView::onControlsRight(ViewStack&) {
    setControls(2);
}

void OptionsView::onControlsOff(ViewStack&) {
    setControls(3);
}

void OptionsView::onDone(ViewStack& views) {
    playClick(game_);
    // The save comes before the pop, and nothing touches this view afterwards.
    game_.profile().save();
    popThrough(views, this);
}

void OptionsView::onCredits(ViewStack& views) {
    playClick(game_);
    // The credits are pushed above the options, which stay on the stack beneath them.
    pushScreen(game_, views, ScreenKind::Credits);
}

}  // namespace vosk

/*
 * Shows one of five chapter pictures as a dialog. The layout is picked from kPictureTable by
 * picture number and its two texts come from the message folder. The picture node is detached from
 * the layout tree so the view can draw it alone, at a position first carried up through its
 * parents so it lands where the layout placed it. The constructor fills the power charge and plays
 * the chime, update advances the picture and the elapsed time that drives the fade in draw, and
 * DONE pops this view.
 */
#include "game/frontend/chapter_picture_view.h"

#include <cmath>

#include "engine/scene/file_creator.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "game/app/game_app.h"
#include "game/config/pack_numbers.h"

namespace vosk {

namespace {

// Keys of a picture's layout.
constexpr int kTitle = 1, kWords = 2;
constexpr int kDone = 3, kDoneCaption = 4;
constexpr int kPicture = 5;

constexpr float kFullCharge = 1000;
constexpr float kPi = 3.14159265f;

// An out-of-range number gives an empty id, so the base view is handed no layout.
res::Id layoutOf(int picture) {
    return ChapterPictureView::hasPicture(picture)
               ? ChapterPictureView::kPictureTable[picture].layout
               : res::Id();
}

res::Id text(uint16_t n) {
    return res::Id(pack::kMessageFolder, n);
}

// The chime of a new power, heard once as its picture opens.
void playChapterPictureSound(GameApp& game) {
    game.playSound(res::getFile(ChapterPictureView::kSound), false, true);
}

// (x, y) of the node's parent carried out through the parents' placements up to and
// including `top`.
Vec2<float> throughParents(const Node& node, const Node* top) {
    Vec2<float> p(node.x, node.y);
    for (const Node* parent = node.parent(); parent; parent = parent->parent()) {
        // Each parent scales, then rotates (degrees turned to radians), then offsets the point, so
        // the loop works from the nearest parent outward.
        const float r = parent->rotation * kPi / 180;
        const float sx = p.x * parent->scaleX, sy = p.y * parent->scaleY;
        p = Vec2<float>(parent->x + sx * std::cos(r) - sy * std::sin(r),
                        parent->y + sx * std::sin(r) + sy * std::cos(r));
        if (parent == top)
            break;
    }
    return p;
}

}  // namespace

const ChapterPictureView::Picture ChapterPictureView::kPictureTable[kPictures] = {
    {{pack::kLayoutFolder, 23}, 50, 51}, {{pack::kLayoutFolder, 24}, 48, 49},
    {{pack::kLayoutFolder, 26}, 46, 47}, {{pack::kLayoutFolder, 25}, 52, 53},
    {{pack::kLayoutFolder, 27}, 54, 55},
};

ChapterPictureView::ChapterPictureView(GameApp& game, const Rect<float>& rect, int picture)
    : FrontEndView(game, rect, layoutOf(picture), Kind::Dialog), pictureNumber_(picture) {
    GameApp& app = game_;
    app.profile().addPowerCharge(kFullCharge, 0);
    takePicture();
    doneButton_ = addPushButton(kDone, &ChapterPictureView::done);
    if (hasPicture(picture)) {
        placeTextResource(kTitle, res::getFont(kTitleFont), text(kPictureTable[picture].title));
        placeTextResource(kWords, res::getFont(kCaptionFont), text(kPictureTable[picture].words));
    }
    placeCaption(kDoneCaption, res::getFont(kCaptionFont), "DONE");
    playChapterPictureSound(game_);
}

ChapterPictureView::~ChapterPictureView() {
    doneButton_.reset();
    picture_.reset();
}

void ChapterPictureView::takePicture() {
    Node* node = placeholder(kPicture);
    // Without its picture the screen still shows its texts and DONE.
    if (!node)
        return;
    picturePosition_ = throughParents(*node, root_);
    // Taken out of the tree and reset to the origin, the node is placed by picturePosition_ alone
    // when drawAt runs.
    picture_ = node->parent()->removeChild(node);
    picture_->x = 0;
    picture_->y = 0;
}

void ChapterPictureView::update(float dt, bool focused) {
    View::update(dt, focused);
    if (picture_)
        picture_->update(dt);
    elapsed_ += dt;
    if (focused)
        game_.pruneSounds();
}

void ChapterPictureView::draw(Rect<float> clip, Transform& t) {
    View::draw(clip, t);
    if (!picture_)
        return;
    App& app = game_;
    if (elapsed_ < kFadeSeconds) {
        app.overrideSpriteColour_ = true;
        // Alpha rises at twice 255 a second: 0.25 s gives 127, and the override stops before 0.5 s
        // would reach 255.
        app.spriteColour_ = Rgba(255, 255, 255, static_cast<uint8_t>(elapsed_ * 2 * 255));
    }
    picture_->drawAt(t, picturePosition_);
    // The override is cleared after every draw so no later sprite keeps the fade colour.
    app.overrideSpriteColour_ = false;
}

void ChapterPictureView::onDone(ViewStack& views) {
    playClick(game_);
    // Only the picture goes: the screen below it is on top again.
    if (!views.empty())
        views.pop();
}

}  // namespace vosk

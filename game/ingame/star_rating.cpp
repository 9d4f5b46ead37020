/*
 * Builds three star nodes and their outlines into a composition node, then animates them from the
 * HudRecord star count. The constructor gives each star node an AnimationQueue and adds the
 * outline sprites before the star nodes. It then registers a HudElementAnimator on the
 * composition. update compares hud_->stars with the count it saw last time. Stars gained get the
 * appear animation and then a looped shine. Stars lost have their queues cleared and their y
 * shifted by -1000.
 */
#include "game/ingame/star_rating.h"

#include <algorithm>

#include "engine/core/display_type.h"
#include "engine/core/log_message.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_queue.h"
#include "engine/scene/image.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/ingame/hud_element_animator.h"
#include "game/ingame/hud_level.h"

namespace vosk {

namespace {

constexpr float kOutlineScale = 0.7f;
constexpr float kOutOfSight = -1000;

}  // namespace

StarRating::StarRating(const HudRecord* hud, Node& composition, float x, float y, int displayType)
    : x_(x), y_(y), hud_(hud), composition_(&composition) {
    // The unique_ptrs own the nodes only until composition.addChild takes them. stars_ keeps raw
    // pointers that rely on the composition holding those children.
    std::unique_ptr<Node> nodes[kStars];
    for (int i = 0; i < kStars; ++i) {
        nodes[i] = std::make_unique<Node>(-1);
        stars_[i].node = nodes[i].get();
        stars_[i].queue = std::make_unique<AnimationQueue>(nodes[i].get());
    }
    const bool normal = displayType == kNormalDisplay;
    // Gap 25 and drop 5 on the normal display, doubled on any other display type.
    const float gap = normal ? 25 : 50, drop = normal ? 5 : 10;
    const Image outline(kOutline);
    // A missing outline picture is logged once and skips every outline, while the stars themselves
    // are still built.
    if (!outline.texture) {
        LogMessage(LOG_WARNING) << "StarRating: picture {" << kOutline.folder << ", "
                                << kOutline.res << "} is missing; the outlines are left out";
    }
    for (int i = 0; i < kStars; ++i) {
        if (!outline.texture)
            break;
        auto node = std::make_unique<Node>(
            std::make_unique<SpriteDrawable>(outline, Rgba(255, 255, 255, 255)));
        // (i − 1) × gap centres the row on x_: with x_ = 100 and gap 25, the stars sit at 75, 100
        // and 125.
        node->x = x_ + (i - 1) * gap;
        node->y = y_ - drop;
        node->scaleX = node->scaleY = kOutlineScale;
        composition.addChild(std::move(node));
    }
    for (int i = 0; i < kStars; ++i) {
        nodes[i]->x = x_ + (i - 1) * gap;
        nodes[i]->y = y_;
        composition.addChild(std::move(nodes[i]));
    }
    for (Star& star : stars_)
        star.queue->clear();
    composition.addAnimation(std::make_unique<HudElementAnimator<StarRating>>(this));
}

StarRating::~StarRating() = default;

void StarRating::update(float) {
    const int stars = hud_->stars;
    const int last = lastStars_;
    lastStars_ = stars;
    // For last = 1 and stars = 3, stars 2 and 3 are queued. The max and min clamp negative or
    // above-three counts to the real stars.
    if (stars > last) {
        std::shared_ptr<Animation> appear = getAnimation(kAppear);
        std::shared_ptr<Animation> shine = getAnimation(kShine);
        for (int k = std::max(last, 0) + 1; k <= std::min(stars, kStars); ++k) {
            // If either animation cannot be found, only that one is left out.
            if (appear)
                stars_[k - 1].queue->push(appear, 1.0f, 1.0f);
            if (shine)
                stars_[k - 1].queue->pushLooped(shine, 1.0f);
        }
    } else if (stars < last) {
        // For last = 3 and stars = 1, stars 3 then 2 are stopped and shifted.
        for (int k = std::min(last, kStars); k >= std::max(stars, 0) + 1; --k) {
            stars_[k - 1].queue->clear();
            stars_[k - 1].node->y += kOutOfSight;
        }
    }
}

}  // namespace vosk

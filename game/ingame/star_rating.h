#pragma once

#include <memory>

#include "engine/scene/resource_id.h"
#include "game/config/pack_numbers.h"

namespace vosk {

class AnimationQueue;
struct HudRecord;
class Node;

// A challenge's three stars over their outlines: a gained star plays its appearing animation,
// then its shine looped; a lost star stops and moves out of sight. A plain object: the screen
// deletes it while being destroyed, before the composition node goes (the stars' queues take
// their animators off the star nodes).
class StarRating {
  public:
    static constexpr res::Id kOutline{pack::kInterfaceFolder, pack::kStarOutline};
    static constexpr res::Id kAppear{pack::kInterfaceFolder, pack::kStarAppear};
    static constexpr res::Id kShine{pack::kInterfaceFolder, pack::kStarShine};
    static constexpr int kStars = 3;

    // displayType spaces the stars: twice as far apart off the normal phone.
    StarRating(const HudRecord* hud, Node& composition, float x, float y, int displayType);
    ~StarRating();
    StarRating(const StarRating&) = delete;
    StarRating& operator=(const StarRating&) = delete;

    void update(float dt);

    // Star 1 to 3.
    Node* star(int n) const { return stars_[n - 1].node; }
    AnimationQueue& queue(int n) const { return *stars_[n - 1].queue; }

  private:
    struct Star {
        Node* node = nullptr;
        std::unique_ptr<AnimationQueue> queue;
    };

    float x_;
    float y_;
    int lastStars_ = 0;
    const HudRecord* hud_;
    [[maybe_unused]] Node* composition_;
    Star stars_[kStars];
};

}  // namespace vosk

#pragma once

#include "engine/scene/resource_id.h"
#include "game/config/pack_numbers.h"

namespace vosk {

class CroppedSpriteDrawable;
class Node;
class Profile;
class WorldSound;
struct TwoPlayerState;

// The power gauge: how far the first player's power charge has filled, shown by cropping the
// bar picture of layout {83, 25} from the top. It fills at 0.2 per second, empties at 10 per
// second and plays the full sound each time it reaches full. A plain object: its owner deletes
// it, while the parent node can no longer be updated.
class PowerGauge {
  public:
    static constexpr res::Id kLayout{pack::kGaugeFolder, pack::kGaugeLayout};
    static constexpr res::Id kFullSound{pack::kInterfaceSoundFolder, pack::kGaugeFullSound};
    // The layout's children: the bar picture and the two full-charge animations.
    static constexpr int kBarKey = 1;
    static constexpr int kFullKeys[2] = {4, 5};
    // The placeholder in the parent.
    static constexpr int kPlaceholderKey = 4;

    // Builds the gauge into parent in place of its child 4 and registers its animator there.
    // It shows profile's charge (hidden in the tutorial's first step unless twoPlayer plays the
    // guest) and sounds through sound.
    PowerGauge(Node& parent, const Profile& profile, const TwoPlayerState& twoPlayer,
               WorldSound& sound);
    PowerGauge(const PowerGauge&) = delete;
    PowerGauge& operator=(const PowerGauge&) = delete;

    void update(float dt);

    float shown() const { return shown_; }
    Node* layoutNode() const { return layout_; }
    CroppedSpriteDrawable* bar() const { return bar_; }

  private:
    float chargeFraction() const;

    const Profile& profile_;
    const TwoPlayerState& twoPlayer_;
    WorldSound& sound_;
    float shown_ = 0;
    float x_ = 0;
    float y_ = 0;
    float scaleX_ = 0;
    float scaleY_ = 0;
    Node* layout_ = nullptr;
    Node* fullAnimations_[2] = {};
    CroppedSpriteDrawable* bar_ = nullptr;
};

}  // namespace vosk

#pragma once

#include <memory>

namespace vosk {

class Animation;

// An entry of an enemy kind's clip table: a private copy of an animation and its speed.
struct AnimationClip {
    std::shared_ptr<Animation> animation;
    float speed = 1;
};

}  // namespace vosk

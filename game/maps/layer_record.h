#pragma once

#include <memory>

#include "engine/scene/node.h"

namespace vosk {

// One scenery layer of a map, placed by its left-bottom corner: its node is drawn at
// (x + halfWidth + offsetX, y + halfHeight + offsetY) for a layer position (x, y).
struct LayerRecord {
    enum State { kStatic = 0, kAnimated = 1, kAnimatedDrawn = 2 };

    std::unique_ptr<Node> node;
    // Destroyed with the record when something sets it.
    std::unique_ptr<Node> secondNode;
    float halfWidth = 0;
    float halfHeight = 0;
    float offsetX = 0;
    float offsetY = 0;
    float width = 0;
    float height = 0;
    int state = kStatic;
    // Percent chance with which a place's scenery picker chooses this layer.
    int pickChance = 100;
};

}  // namespace vosk

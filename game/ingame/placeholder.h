#pragma once

#include <memory>

#include "engine/scene/resource_id.h"

namespace vosk {

class Composition;
class CroppedSpriteDrawable;
class Node;

// A place marked in a screen layout by a child without a picture of its own: its position, and
// its scale read as width and height.
struct Placeholder {
    bool found = false;
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// Takes the child with that key out of parent, reads it and deletes it. A missing child gives
// an empty placeholder and one WARNING naming the widget and the key.
Placeholder takePlaceholder(Node& parent, int key, const char* widget);

// The child with that key, or null with one WARNING naming the widget and the key.
Node* findPart(Node& parent, int key, const char* widget);

// Replaces the sprite of node by a cropped copy and returns it; null (with one WARNING naming
// the widget and the key) when the node's drawable is not a sprite.
CroppedSpriteDrawable* cropSprite(Node& node, const char* widget);

// The layout of that id, or null with one WARNING naming the widget and the id.
std::shared_ptr<Composition> findLayout(res::Id id, const char* widget);

}  // namespace vosk

#pragma once

namespace vosk {

class Node;

// Where and how a content is put on a node.
struct Placement {
    float x = 0;
    float y = 0;
    float rotation = 0;  // degrees
    float scaleX = 1;
    float scaleY = 1;
    // Filter selector of every sprite made for the content: 0 GL_LINEAR, 1 GL_NEAREST.
    int filter = 0;
    // Non-zero: every sprite made for the content snaps its corners to pixels.
    int nearest = 0;
};

// Anything that can be shown as a tree of scene nodes (pictures, layouts, animations).
class NodeContent {
  public:
    virtual ~NodeContent() = default;
    // Adds the content's nodes to node.
    virtual void apply(Node& node, const Placement& placement) const = 0;

  protected:
    NodeContent() = default;
    NodeContent(const NodeContent&) = default;
    NodeContent& operator=(const NodeContent&) = default;
};

}  // namespace vosk

/*
 * Makes a new node (key -1, empty drawable) carrying the placement's transform, then lets the
 * content add its nodes under it.
 */
#include "engine/scene/node_content.h"

#include "engine/scene/node.h"

namespace vosk {

std::unique_ptr<Node> createNode(const NodeContent& content, const Placement& placement) {
    auto node = std::make_unique<Node>(-1);
    node->x = placement.x;
    node->y = placement.y;
    node->rotation = placement.rotation;
    node->scaleX = placement.scaleX;
    node->scaleY = placement.scaleY;
    content.apply(*node, placement);
    return node;
}

}  // namespace vosk

/*
 * Lets HUD widgets read their places from a loaded layout. Each helper looks a node or a layout up
 * by key or id. When it is missing, the helper logs one WARNING naming the widget and returns an
 * empty result, so the widget can leave that part out.
 */
#include "game/ingame/placeholder.h"

#include <memory>

#include "engine/core/log_message.h"
#include "engine/scene/composition.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"

namespace vosk {

Placeholder takePlaceholder(Node& parent, int key, const char* widget) {
    // The placeholder is removed from the parent and destroyed after its geometry is read, so
    // taking the same key again finds nothing.
    std::unique_ptr<Node> child = parent.removeChild(key);
    if (!child) {
        LogMessage(LOG_WARNING) << widget << ": the layout has no placeholder " << key;
        return {};
    }
    // The placeholder's scaleX and scaleY are read as its width and height.
    return {true, child->x, child->y, child->scaleX, child->scaleY};
}

Node* findPart(Node& parent, int key, const char* widget) {
    Node* child = parent.findChild(key);
    if (!child)
        LogMessage(LOG_WARNING) << widget << ": the layout has no child " << key;
    return child;
}

CroppedSpriteDrawable* cropSprite(Node& node, const char* widget) {
    auto* sprite = dynamic_cast<SpriteDrawable*>(node.drawable.get());
    if (!sprite) {
        LogMessage(LOG_WARNING) << widget << ": child " << node.key << " has no sprite";
        return nullptr;
    }
    // The cropped sprite is made from the existing one and then replaces it, and the returned
    // pointer stays valid while the node owns it.
    auto cropped = std::make_unique<CroppedSpriteDrawable>(*sprite);
    CroppedSpriteDrawable* raw = cropped.get();
    node.setDrawable(std::move(cropped));
    return raw;
}

std::shared_ptr<Composition> findLayout(res::Id id, const char* widget) {
    std::shared_ptr<Composition> layout = getComposition(id);
    if (!layout) {
        LogMessage(LOG_WARNING) << widget << ": layout {" << id.folder << ", " << id.res
                                << "} is missing";
    }
    return layout;
}

}  // namespace vosk

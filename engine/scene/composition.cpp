/*
 * Reads scene layouts from resource data, copies them and applies them to nodes. The reading
 * constructor takes elements through readElement, stops at the first failure and keeps the deepest
 * nesting seen. apply builds child nodes from the last element to the first under a
 * NodeBuildScope, then hands them to addChildrenFront.
 */
#include "engine/scene/composition.h"

#include <algorithm>

#include "engine/scene/element_creator_table.h"
#include "engine/scene/load_mark.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "engine/scene/node_build_scope.h"

namespace vosk {

Composition::Composition(const res::PackEntry& entry, res::ByteReader& data)
    : width(entry.width()), height(entry.height()) {
    // Every record has at least its 8-byte head, so the count cannot outgrow the data.
    const uint32_t count = data.count(8);
    // The count has already been checked against the data, so this reserve stays bounded.
    elements.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<KeyValue> element = readElement(data);
        // The first failed element ends the read; the elements read before it are kept.
        if (!element) {
            return;
        }
        // An element whose nesting is 2 raises this layout's nesting to 3.
        nesting = std::max(nesting, 1 + nestingOf(*element));
        elements.push_back(std::move(element));
    }
}

Composition::Composition(const Composition& other)
    : PartedContent(other), width(other.width), height(other.height), nesting(other.nesting) {
    elements.reserve(other.elements.size());
    for (const std::unique_ptr<KeyValue>& element : other.elements) {
        elements.push_back(element->clone());
    }
}

void Composition::apply(Node& node, const std::vector<bool>& bare,
                        const Placement& placement) const {
    NodeBuildScope build(id);
    std::vector<std::unique_ptr<Node>> children;
    // The loop runs while build.take() allows. Writing i-- > 0 stops cleanly on the unsigned index
    // at 0.
    for (size_t i = elements.size(); i-- > 0 && build.take();) {
        std::unique_ptr<Node> child = elements[i]->makeNode(placement, isBarePart(bare, i));
        // An element that makes no node, such as a float, leaves a gap in the keys.
        if (child) {
            child->key = static_cast<int>(i);
            children.push_back(std::move(child));
        }
    }
    addChildrenFront(node, children, build);
}

bool Composition::isLoading(res::Id id) {
    return LoadMark::isLoading(id);
}

std::shared_ptr<Composition> makeComposition(const res::PackEntry& entry, res::ByteReader& data,
                                             res::Id id) {
    // makeMarked refuses an entry that contains itself, using this message.
    return makeMarked<Composition>(entry, data, id, "Composition contains itself");
}

std::shared_ptr<Composition> getComposition(res::Id id) {
    return res::Manager::instance().loadComposition(id, true);
}

}  // namespace vosk

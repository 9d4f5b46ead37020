/*
 * Builds one scene node from a composition resource and reads the cut outline, the hit outline and
 * the anchor from three of its children, looked up by the keys given at construction. load
 * replaces the node and clears both outline caches, so each outline is read again on its first
 * request after a load and then served from its cache. Every piece the node lacks goes through
 * warnOnce. warnOnce shares one mutex-guarded set across all figures and threads, so each family,
 * type and key is logged at most once per process.
 */
#include "game/enemies/enemy_figure.h"

#include <mutex>
#include <set>
#include <tuple>

#include "engine/core/log_message.h"
#include "engine/scene/composition.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"

namespace vosk {

EnemyFigure::EnemyFigure(const char* family, const char* part, Children children)
    : family_(family), part_(part), children_(children) {}

EnemyFigure::~EnemyFigure() = default;

// unreadable is the key warnOnce records a missing composition under, so it is reported apart from
// missing children.
void EnemyFigure::load(int type, res::Id id, int unreadable) {
    id_ = id;
    // Without clearing the flags, the outlines of the previous composition would keep being
    // returned for the new one.
    cut_.read = hit_.read = false;
    // The old node goes first, so a failed load leaves no node, and later outline and anchor calls
    // come back empty with a warning.
    node_.reset();
    const std::shared_ptr<Composition> layout = getComposition(id);
    if (layout)
        node_ = createNode(*layout, Placement());
    else
        warnOnce(type, unreadable, "cannot be read");
}

// Only the node is dropped: outlines already read stay cached and keep being returned until the
// next load.
void EnemyFigure::reset() {
    node_.reset();
}

const Polygon& EnemyFigure::cutOutline(int type) const {
    return outline(type, children_.cut, "cut outline", cut_);
}

const Polygon& EnemyFigure::hitOutline(int type) const {
    return outline(type, children_.hit, "hit outline", hit_);
}

// The cache is mutable so the const getters can fill it. The read flag is set before the lookup,
// so a missing child warns once and then yields the stored empty polygon on every later call until
// load.
const Polygon& EnemyFigure::outline(int type, int key, const char* name,
                                    CachedOutline& cache) const {
    if (cache.read)
        return cache.outline;
    cache.read = true;
    Node* child = node_ ? node_->findChild(key) : nullptr;
    if (child && child->drawable) {
        cache.outline = child->drawable->outline(Transform());
    } else {
        cache.outline = Polygon();
        warnOnce(type, key, std::string("has no ") + name + " (child " + std::to_string(key) + ")");
    }
    return cache.outline;
}

// The anchor is not cached: each call searches the node again, and a miss returns (0, 0) after a
// warning that is only logged the first time.
Vec2<float> EnemyFigure::anchorPoint(int type) const {
    Node* child = node_ ? node_->findChild(children_.anchor) : nullptr;
    if (!child) {
        warnOnce(type, children_.anchor,
                 "has no anchor (child " + std::to_string(children_.anchor) + ")");
        return Vec2<float>();
    }
    // Only the child's position is read; unlike the outlines, the anchor needs no drawable.
    return Vec2<float>(child->x, child->y);
}

// The key holds the family's text, the type and the key, but not the part. For example, two
// figures of one family with different parts that both lack child 5 for type 3 produce a single
// warning.
void EnemyFigure::warnOnce(int type, int what, const std::string& text) const {
    static std::mutex guard;
    static std::set<std::tuple<std::string, int, int>> warned;
    std::lock_guard<std::mutex> lock(guard);
    if (!warned.insert(std::make_tuple(std::string(family_), type, what)).second)
        return;
    LogMessage(LOG_WARNING) << family_ << " " << type << ": " << part_ << " {" << id_.folder << ", "
                            << id_.res << "} " << text;
}

// The drawable's kind is checked at run time, so a child that draws anything other than a sprite
// counts as absent.
Node* spriteChild(Node& parent, int key) {
    Node* child = parent.findChild(key);
    if (child && child->drawable && child->drawable->isKindOf(SpriteDrawable::classTypeId))
        return child;
    return nullptr;
}

}  // namespace vosk

#pragma once

#include <memory>
#include <string>

#include "engine/core/polygon.h"
#include "engine/core/vec2.h"
#include "engine/scene/resource_id.h"

namespace vosk {

class Node;

// The composition an enemy is cut and hit by: three of its children give the cut outline, the
// hit outline and the anchor, each outline read once per composition. What the pack lacks is
// warned about once per family, kind and part, as "<family> <kind>: <part> {folder, res} ...".
class EnemyFigure {
  public:
    // The children holding the cut outline, the hit outline and the anchor.
    struct Children {
        int cut = 0;
        int hit = 0;
        int anchor = 0;
    };

    // family names the enemies in warnings ("Crew enemy"), part the composition ("body").
    EnemyFigure(const char* family, const char* part, Children children);
    ~EnemyFigure();

    // Made from the composition of id for the kind type; without one, warns under unreadable.
    void load(int type, res::Id id, int unreadable);
    void reset();

    // In the figure's frame: an empty outline, or (0, 0), when the figure lacks the child.
    const Polygon& cutOutline(int type) const;
    const Polygon& hitOutline(int type) const;
    Vec2<float> anchorPoint(int type) const;

    // Warns about what of the pack, under the figure's heading, once per family and kind.
    void warnOnce(int type, int what, const std::string& text) const;

  private:
    struct CachedOutline {
        Polygon outline;
        bool read = false;
    };

    const Polygon& outline(int type, int key, const char* name, CachedOutline& cache) const;

    const char* family_;
    const char* part_;
    Children children_;
    res::Id id_;
    std::unique_ptr<Node> node_;
    mutable CachedOutline cut_;
    mutable CachedOutline hit_;
};

// The child of key when it shows a sprite; null otherwise.
Node* spriteChild(Node& parent, int key);

}  // namespace vosk

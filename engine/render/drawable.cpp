/*
 * Implements the drawable helpers: type ids beyond the fixed table, outlines made by mapping fixed
 * shapes through a transform, and the blend read from a coloured drawable's context.
 */
#include "engine/render/drawable.h"

#include "engine/render/context.h"

namespace vosk {

int Drawable::nextTypeId() {
    // The first call returns 11, the next 12.
    static int next = DRAWABLE_TYPE_COUNT;
    return next++;
}

Polygon Drawable::outlineOf(const Transform& t, const Vec2<float>* points, size_t count) {
    std::vector<Vec2<float>> mapped;
    mapped.reserve(count);
    for (size_t i = 0; i < count; ++i)
        mapped.push_back(mapPoint(t, points[i].x, points[i].y));
    return Polygon(mapped);
}

Polygon EmptyDrawable::outline(const Transform& t) const {
    static const Vec2<float> kDiamond[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    return outlineOf(t, kDiamond, 4);
}

// Needs a non-null context; the answer is that context's blend record.
const vre::BlendMode* ColoredDrawable::blend() const {
    return context->blend();
}

}  // namespace vosk

#pragma once

#include <cmath>

#include "engine/core/vec2.h"
#include "engine/render/transform.h"
#include "engine/scene/node.h"

namespace vosk {

// The transform of node under m, as Node::draw composes it: translation, rotation (degrees;
// sine and cosine skipped at 0), then scale.
inline Transform placeNode(Transform m, const Node& node) {
    m.tx += m.a * node.x + m.b * node.y;
    m.ty += m.c * node.x + m.d * node.y;
    float sn = 0, cs = 1;
    if (node.rotation != 0) {
        const auto r = static_cast<float>(node.rotation * 0.017453292);
        sn = sinf(r);
        cs = cosf(r);
    }
    const float a = m.a * cs - m.b * sn;
    const float b = m.a * sn + m.b * cs;
    const float c = m.c * cs - m.d * sn;
    const float d = m.c * sn + m.d * cs;
    m.a = a * node.scaleX;
    m.c = c * node.scaleX;
    m.b = b * node.scaleY;
    m.d = d * node.scaleY;
    return m;
}

// The point (x, y) of a unit quad under t.
inline Vec2<float> transformCorner(const Transform& t, float x, float y) {
    return Vec2<float>(t.a * x + t.b * y + t.tx, t.c * x + t.d * y + t.ty);
}

}  // namespace vosk

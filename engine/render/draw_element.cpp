#include "engine/render/draw_element.h"

#include <cassert>

#include "engine/render/indexed_vertex_buffer.h"
#include "engine/render/quads_vertex_buffer.h"

namespace vosk::vre {

TexturedQuadElement::TexturedQuadElement(Context* context, const TexturedVertex (&vertices)[4])
    : DrawElement(context, boundsOf(vertices, vertices + 4, [](const TexturedVertex& v) {
                      return Vec2<float>(v.x, v.y);
                  })) {
    for (int i = 0; i < 4; ++i)
        vertices_[i] = vertices[i];
}

void TexturedQuadElement::fill(VertexBufferBase* buffer) {
    assert(buffer && buffer->formatId() == QuadsVertexBuffer<TexturedVertex>::kFormatId);
    static_cast<QuadsVertexBuffer<TexturedVertex>*>(buffer)->addQuad(vertices_[0], vertices_[1],
                                                                     vertices_[2], vertices_[3]);
}

PolylineElement::PolylineElement(const Rgba& color, const std::vector<Vec2<float>>& points,
                                 bool closed, Context* context)
    : DrawElement(context,
                  boundsOf(points.begin(), points.end(), [](const Vec2<float>& p) { return p; })),
      color_(color),
      closed_(closed),
      points_(points) {}

void PolylineElement::fill(VertexBufferBase* buffer) {
    assert(buffer && buffer->formatId() == IndexedVertexBuffer::kFormatId);
    // A line needs two ends; fewer points draw nothing.
    size_t n = points_.size();
    if (n < 2)
        return;
    auto* indexed = static_cast<IndexedVertexBuffer*>(buffer);
    std::vector<ColoredVertex>& vertices = indexed->vertices();
    std::vector<uint16_t>& indices = indexed->indices();
    size_t added = n + (closed_ ? 1 : 0);
    // Vertices past what 16-bit indices reach would wrap onto others: drop the outline.
    if (vertices.size() + added > IndexedVertexBuffer::kMaxVertices)
        return;
    auto base = static_cast<uint16_t>(vertices.size());
    auto vertex = [&](const Vec2<float>& p) {
        vertices.push_back(ColoredVertex{p.x, p.y, color_.r, color_.g, color_.b, color_.a});
    };
    indices.push_back(base);
    vertex(points_[0]);
    for (size_t i = 1; i + 1 < n; ++i) {
        auto index = static_cast<uint16_t>(base + i);
        indices.push_back(index);
        indices.push_back(index);
        vertex(points_[i]);
    }
    indices.push_back(static_cast<uint16_t>(base + n - 1));
    vertex(points_[n - 1]);
    if (closed_) {
        indices.push_back(static_cast<uint16_t>(base + n - 1));
        indices.push_back(static_cast<uint16_t>(base + n));
        vertex(points_[0]);
    }
}

Rect<float> UnitQuadElement::cornersOf(const Transform& t, Vec2<float> (&out)[4]) {
    static const float kUnit[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}};
    for (int i = 0; i < 4; ++i) {
        float u = kUnit[i][0];
        float v = kUnit[i][1];
        out[i] = Vec2<float>(t.a * u + t.b * v + t.tx, t.c * u + t.d * v + t.ty);
    }
    return boundsOf(out, out + 4, [](const Vec2<float>& p) { return p; });
}

UnitQuadElement::UnitQuadElement(Context* context, const Rgba& color, const Transform& t)
    : DrawElement(context, Rect<float>()), color_(color) {
    bounds_ = cornersOf(t, corners_);
}

void ColorQuadElement::fill(VertexBufferBase* buffer) {
    assert(buffer && buffer->formatId() == QuadsVertexBuffer<ColoredVertex>::kFormatId);
    ColoredVertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = ColoredVertex{corners_[i].x, corners_[i].y, color_.r, color_.g, color_.b, color_.a};
    }
    static_cast<QuadsVertexBuffer<ColoredVertex>*>(buffer)->addQuad(v[0], v[1], v[2], v[3]);
}

}  // namespace vosk::vre

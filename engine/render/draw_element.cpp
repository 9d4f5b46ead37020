/*
 * Writes frame draw elements into the vertex buffer of their batch's context. Each fill first
 * asserts that the buffer's format id matches the element's kind, then appends to it. Textured
 * quads go through addQuad, coloured quads append their four corners as vertices, and polylines
 * append vertices plus 16-bit index pairs. Those indices are numbered from the indexed buffer's
 * current vertex count.
 */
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
    // The four vertices are stored inline, so the destructor has nothing to free.
    needsDestroy_ = false;
}

void TexturedQuadElement::fill(VertexBufferBase* buffer) {
    assert(buffer && buffer->formatId() == QuadsVertexBuffer<TexturedVertex>::kFormatId);
    static_cast<QuadsVertexBuffer<TexturedVertex>*>(buffer)->addQuad(vertices_[0], vertices_[1],
                                                                     vertices_[2], vertices_[3]);
}

// points_ is a vector owning heap memory, so needsDestroy_ keeps its default of true.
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
    // Past what 16-bit indices reach the indices wrap; the batch takes such an outline back
    // and draws it after a flush of what came before (see VertexBufferBase::overLimit).
    auto base = static_cast<uint16_t>(vertices.size());
    auto vertex = [&](const Vec2<float>& p) {
        vertices.push_back(ColoredVertex{p.x, p.y, color_.r, color_.g, color_.b, color_.a});
    };
    // Each segment is an index pair, so interior points appear twice. Three points closed from
    // base 0 give 0,1 1,2 2,3 over vertices p0, p1, p2 and a copy of p0.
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
    // Closing adds a new copy of the first point at base + n instead of indexing base again.
    if (closed_) {
        indices.push_back(static_cast<uint16_t>(base + n - 1));
        indices.push_back(static_cast<uint16_t>(base + n));
        vertex(points_[0]);
    }
}

void ColorQuadElement::fill(VertexBufferBase* buffer) {
    assert(buffer && buffer->formatId() == QuadsVertexBuffer<ColoredVertex>::kFormatId);
    std::vector<ColoredVertex>& v =
        static_cast<QuadsVertexBuffer<ColoredVertex>*>(buffer)->arrayPart().vertices();
    // Corners go in cornersOf's order, (-,-), (-,+), (+,-), (+,+); no indices are written here.
    for (int i = 0; i < 4; ++i) {
        v.push_back(
            ColoredVertex{corners_[i].x, corners_[i].y, color_.r, color_.g, color_.b, color_.a});
    }
}

}  // namespace vosk::vre

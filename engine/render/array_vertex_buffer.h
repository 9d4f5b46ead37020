/*
 * Collects vertices of type V on the CPU side, then streams them into one GL array buffer in
 * upload, which leaves the list empty again for the next fill. Batches write through vertices()
 * and use mark and rollback to undo a fill that went past kMaxVertices. applyAfter switches state
 * from the previously applied buffer and skips the bind when both use the same buffer name.
 */
#pragma once

#include <vector>

#include "engine/render/gl_buffer.h"
#include "engine/render/vertex_buffer_base.h"

namespace vosk::vre {

// Vertices of one layout in one GL array buffer, drawn with glDrawArrays.
template <typename V>
class ArrayVertexBuffer final : public VertexBufferBase {
  public:
    static const unsigned kFormatId;
    static constexpr unsigned kMask = VertexLayout<V>::kMask;
    static constexpr GLsizei kStride = sizeof(V);
    // What 16-bit indices address.
    static constexpr size_t kMaxVertices = 65536;

    ArrayVertexBuffer() : buffer_(GL_ARRAY_BUFFER) {}

    unsigned formatId() const override { return kFormatId; }
    void apply() override {
        buffer_.bind();
        switchClientArrays(kMask, ~kMask, kStride);
    }
    // Applying the same buffer twice needs no work. With no previous buffer this falls back to
    // apply, which passes ~kMask as the arrays to switch away from.
    void applyAfter(const VertexBufferBase* previous) override {
        if (previous == this)
            return;
        if (!previous) {
            apply();
            return;
        }
        if (!previous->usesBuffer(buffer_.name()))
            buffer_.bind();
        switchClientArrays(kMask, previous->clientArrays(), kStride);
    }
    void upload() override {
        if (vertices_.empty())
            return;
        buffer_.bind();
        buffer_.streamData(static_cast<unsigned>(vertices_.size() * sizeof(V)), vertices_.data(),
                           GL_DYNAMIC_DRAW);
        // Clearing after the upload makes size() 0, so the next VertexBatch::fill starts its range
        // at first 0 of the freshly streamed data.
        vertices_.clear();
    }
    bool checkConsistency() const override;
    bool usesBuffer(GLuint name) const override { return name == buffer_.name(); }
    unsigned clientArrays() const override { return kMask; }
    int size() const override { return static_cast<int>(vertices_.size()); }
    Batch* createBatch(Context* context) override;
    // No index data is kept here, so a mark records only the vertex count and rollback truncates
    // the list back to it.
    Mark mark() const override { return Mark{vertices_.size(), 0}; }
    void rollback(const Mark& m) override { vertices_.resize(m.vertices); }
    // The test is strictly greater, so exactly 65,536 vertices (indices 0 to 65,535) still pass.
    bool overLimit() const override { return vertices_.size() > kMaxVertices; }

    std::vector<V>& vertices() { return vertices_; }
    const std::vector<V>& vertices() const { return vertices_; }

    const GLBuffer& glBuffer() const { return buffer_; }

  private:
    std::vector<V> vertices_;
    GLBuffer buffer_;
};

template <>
const unsigned ArrayVertexBuffer<TexturedVertex>::kFormatId;
template <>
const unsigned ArrayVertexBuffer<ColoredVertex>::kFormatId;

extern template class ArrayVertexBuffer<TexturedVertex>;
extern template class ArrayVertexBuffer<ColoredVertex>;

}  // namespace vosk::vre

/*
 * Declares the indexed vertex-buffer kind. Vertices live in an ArrayVertexBuffer of ColoredVertex
 * reached through a pointer, while the 16-bit index list and its element GL buffer belong to this
 * object. Marks, rollback, the vertex limit and the client arrays delegate to the array part,
 * while size counts indices.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/array_vertex_buffer.h"

namespace vosk::vre {

// Coloured vertices with an index list of their own, drawn with glDrawElements. The vertices
// live in the engine's array buffer of ColoredVertex.
class IndexedVertexBuffer final : public VertexBufferBase {
  public:
    static const unsigned kFormatId;
    static constexpr unsigned kMaxVertices = 65536;

    explicit IndexedVertexBuffer(ArrayVertexBuffer<ColoredVertex>* array);

    unsigned formatId() const override { return kFormatId; }
    void apply() override;
    void applyAfter(const VertexBufferBase* previous) override;
    void upload() override;
    bool checkConsistency() const override;
    bool usesBuffer(GLuint name) const override {
        return name == buffer_.name() || array_->usesBuffer(name);
    }
    unsigned clientArrays() const override { return array_->clientArrays(); }
    int size() const override { return static_cast<int>(indices_.size()); }
    Batch* createBatch(Context* context) override;
    Mark mark() const override { return Mark{array_->vertices().size(), indices_.size()}; }
    // The mark holds both lengths, so vertices are truncated through the array and indices here in
    // one step.
    void rollback(const Mark& m) override {
        array_->rollback(m);
        indices_.resize(m.indices);
    }
    // Counts vertices rather than indices. 16-bit indices reach vertices 0 to 65535, so 65537
    // vertices or more is over the limit.
    bool overLimit() const override { return array_->vertices().size() > kMaxVertices; }

    std::vector<ColoredVertex>& vertices() { return array_->vertices(); }
    std::vector<uint16_t>& indices() { return indices_; }
    const GLBuffer& glBuffer() const { return buffer_; }

  private:
    ArrayVertexBuffer<ColoredVertex>* array_;
    std::vector<uint16_t> indices_;
    GLBuffer buffer_;
};

}  // namespace vosk::vre

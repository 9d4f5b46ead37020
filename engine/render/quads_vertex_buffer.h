/*
 * Declares the quads vertex-buffer kind for one vertex layout. Vertices are appended four per quad
 * to an ArrayVertexBuffer this object holds, and drawn through a QuadsIndexBuffer shared with
 * other quads kinds. upload grows the shared index buffer to the current quad count before
 * uploading vertices. applyAfter skips the binds the previous buffer kind already made.
 */
#pragma once

#include "engine/render/array_vertex_buffer.h"
#include "engine/render/quads_index_buffer.h"

namespace vosk::vre {

// Quads of one layout, four vertices each, drawn through the shared quads index buffer.
template <typename V>
class QuadsVertexBuffer final : public VertexBufferBase {
  public:
    static const unsigned kFormatId;
    static constexpr unsigned kMask = VertexLayout<V>::kMask;

    explicit QuadsVertexBuffer(QuadsIndexBuffer* indexBuffer) : indexBuffer_(indexBuffer) {}

    // Four vertices in the order (-,-), (-,+), (+,-), (+,+). Quads past what 16-bit indices
    // reach are taken back by the batch that added them and drawn after a flush of the rest
    // (see overLimit).
    void addQuad(const V& v0, const V& v1, const V& v2, const V& v3) {
        std::vector<V>& v = array_.vertices();
        v.insert(v.end(), {v0, v1, v2, v3});
    }

    unsigned formatId() const override { return kFormatId; }
    void apply() override {
        array_.apply();
        indexBuffer_->glBuffer().bind();
    }
    void applyAfter(const VertexBufferBase* previous) override {
        // Rebinds only what differs. The array part is applied unless the previous kind is that
        // very array. The index buffer is bound unless the previous kind uses it, as another quads
        // kind sharing it would.
        if (previous == this)
            return;
        if (!previous) {
            apply();
            return;
        }
        if (previous != &array_)
            array_.applyAfter(previous);
        if (!previous->usesBuffer(indexBuffer_->glBuffer().name()))
            indexBuffer_->glBuffer().bind();
    }
    void upload() override {
        // Integer division, so 10 vertices count as 2 quads. require only ever raises the count.
        indexBuffer_->require(static_cast<unsigned>(array_.vertices().size() / 4));
        indexBuffer_->update();
        array_.upload();
    }
    bool checkConsistency() const override;
    bool usesBuffer(GLuint name) const override {
        return name == indexBuffer_->glBuffer().name() || array_.usesBuffer(name);
    }
    unsigned clientArrays() const override { return kMask; }
    // Six indices are drawn per four vertices, so 40 vertices give 60.
    int size() const override { return array_.size() * 3 / 2; }
    Batch* createBatch(Context* context) override;
    Mark mark() const override { return array_.mark(); }
    void rollback(const Mark& m) override { array_.rollback(m); }
    bool overLimit() const override {
        // 16384 quads times 4 is 65536 vertices, all reachable by 16-bit indices. One vertex more
        // is over the limit.
        return array_.vertices().size() > size_t{QuadsIndexBuffer::kMaxQuads} * 4;
    }

    ArrayVertexBuffer<V>& arrayPart() { return array_; }
    const ArrayVertexBuffer<V>& arrayPart() const { return array_; }

  private:
    ArrayVertexBuffer<V> array_;
    QuadsIndexBuffer* indexBuffer_;
};

template <>
const unsigned QuadsVertexBuffer<TexturedVertex>::kFormatId;
template <>
const unsigned QuadsVertexBuffer<ColoredVertex>::kFormatId;

extern template class QuadsVertexBuffer<TexturedVertex>;
extern template class QuadsVertexBuffer<ColoredVertex>;

}  // namespace vosk::vre

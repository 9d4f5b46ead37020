#pragma once

#include "engine/render/vertex_buffer_base.h"

namespace vosk::vre {

// The kind without a GL buffer: its elements draw from client memory themselves. It only
// makes sure no array buffer is bound and no client array is left enabled.
class ClientMemoryVertexBuffer final : public VertexBufferBase {
  public:
    static const unsigned kFormatId;

    unsigned formatId() const override { return kFormatId; }
    void apply() override;
    void applyAfter(const VertexBufferBase* previous) override;
    void upload() override {}
    bool checkConsistency() const override;
    bool usesBuffer(GLuint name) const override { return name == 0; }
    unsigned clientArrays() const override { return 0; }
    int size() const override { return 0; }
    Batch* createBatch(Context* context) override;
};

}  // namespace vosk::vre

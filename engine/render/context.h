#pragma once

#include <GLES/gl.h>

#include "engine/render/texture_unit_state.h"

namespace vosk::vre {

class Batch;
struct BlendMode;
class Context;
class VertexBufferBase;

// The key of a render context: everything that selects the GL state a draw needs.
class ContextDesc {
  public:
    // The client-memory buffer of the current engine, two disabled units, the opaque blend.
    explicit ContextDesc(GLenum mode);
    // Equal to the description the context was made from.
    explicit ContextDesc(const Context& context);

    ContextDesc& setBuffer(VertexBufferBase* b) {
        buffer = b;
        return *this;
    }
    ContextDesc& setBlend(const BlendMode* b) {
        blend = b;
        return *this;
    }
    // Stored at the index of the state's own unit.
    ContextDesc& setUnit(const TextureUnitState& state) {
        units[state.unitIndex()] = state;
        return *this;
    }

    // Buffer address, unit 1, unit 0, blend address, mode.
    bool operator<(const ContextDesc& o) const;

    VertexBufferBase* buffer = nullptr;
    TextureUnitState units[2];
    const BlendMode* blend = nullptr;
    GLenum mode;
};

// GL_LINES into the engine's indexed buffer of coloured vertices.
ContextDesc linesContextDesc(const BlendMode* blend);
ContextDesc linesContextDesc();
// GL_TRIANGLES into the engine's quads buffer of coloured vertices.
ContextDesc colorQuadsContextDesc(const BlendMode* blend);

// The complete GL state a batch draws with; one per distinct description, compared by
// address.
class Context {
  public:
    Context(unsigned id, const ContextDesc& desc);

    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Sets the whole state, assuming nothing about GL.
    void apply();
    // Changes GL from previous's state (null: nothing known) to this one.
    void applyAfter(Context* previous);
    Batch* createBatch();
    bool texturesExpired() const { return units_[0].isTextureGone() || units_[1].isTextureGone(); }

    unsigned id() const { return id_; }
    VertexBufferBase* buffer() const { return buffer_; }
    const TextureUnitState& unit(int i) const { return units_[i]; }
    int activeUnit() const { return activeUnit_; }
    const BlendMode* blend() const { return blend_; }
    GLenum mode() const { return mode_; }

  private:
    unsigned id_;
    VertexBufferBase* buffer_;
    TextureUnitState units_[2];
    int activeUnit_ = 0;
    const BlendMode* blend_;
    GLenum mode_;
};

}  // namespace vosk::vre

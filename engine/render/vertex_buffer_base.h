#pragma once

#include <GLES/gl.h>

#include <cstddef>
#include <cstdint>

namespace vosk::vre {

class Batch;
class Context;

// Vertex layouts, read by GL through the client-array pointers.
struct TexturedVertex {
    float x, y;
    uint8_t r, g, b, a;
    int16_t s, t;  // texel position, scaled by the texture matrix
};
static_assert(sizeof(TexturedVertex) == 16, "TexturedVertex is 16 bytes");

struct ColoredVertex {
    float x, y;
    uint8_t r, g, b, a;
};
static_assert(sizeof(ColoredVertex) == 12, "ColoredVertex is 12 bytes");

// Client-array mask bits.
enum : unsigned {
    ARRAY_VERTEX = 0x1,
    ARRAY_COLOR = 0x4,
    ARRAY_POINT_SIZE = 0x8,
    ARRAY_TEXCOORD0 = 0x10,
    ARRAY_TEXCOORD1 = 0x20,
};

template <typename V>
struct VertexLayout;
template <>
struct VertexLayout<TexturedVertex> {
    static constexpr unsigned kMask = ARRAY_VERTEX | ARRAY_COLOR | ARRAY_TEXCOORD0;
};
template <>
struct VertexLayout<ColoredVertex> {
    static constexpr unsigned kMask = ARRAY_VERTEX | ARRAY_COLOR;
};

// Dense ids for the vertex-buffer kinds, taken once each before main runs.
unsigned nextVertexFormatId();
unsigned vertexFormatCount();

// Collects one frame's geometry for one layout and one way of drawing it, uploads it once
// per flush, and binds itself by difference from the buffer bound before.
class VertexBufferBase {
  public:
    virtual ~VertexBufferBase() = default;

    virtual unsigned formatId() const = 0;
    // Binds this buffer's GL buffers and sets the client arrays, assuming nothing.
    virtual void apply() = 0;
    // The same, starting from what previous (may be null) left bound and enabled.
    virtual void applyAfter(const VertexBufferBase* previous) = 0;
    virtual void upload() = 0;
    // Compares GL's bindings and arrays with this buffer's; logs each difference.
    virtual bool checkConsistency() const = 0;
    // True when this buffer has the GL buffer of that name bound once applied.
    virtual bool usesBuffer(GLuint name) const = 0;
    virtual unsigned clientArrays() const = 0;
    // Where the next geometry starts: vertices for array kinds, indices for indexed and
    // quads kinds.
    virtual int size() const = 0;
    // A new batch in frame memory, of the kind that draws this buffer.
    virtual Batch* createBatch(Context* context) = 0;

    // How much geometry the buffer holds, to go back to if what follows does not fit.
    struct Mark {
        size_t vertices = 0;
        size_t indices = 0;
    };
    virtual Mark mark() const { return Mark(); }
    virtual void rollback(const Mark&) {}
    // True once the buffer holds more vertices than 16-bit indices reach: the geometry added
    // since the last mark that still fitted must go to a later draw.
    virtual bool overLimit() const { return false; }
};

// Switches the client arrays from the previous mask to want, enabling and disabling only
// what differs and setting the pointers of every array in want (offsets into the bound
// array buffer of a vertex with the given stride). Pass ~want as previous when nothing is
// known.
void switchClientArrays(unsigned want, unsigned previous, GLsizei stride);

}  // namespace vosk::vre

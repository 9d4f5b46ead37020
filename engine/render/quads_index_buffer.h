#pragma once

#include "engine/render/gl_buffer.h"

namespace vosk::vre {

// The one static index buffer every quads kind draws through: for quad k the indices 4k,
// 4k+1, 4k+2, 4k+2, 4k+1, 4k+3. It only grows, to the most quads a flush has needed.
class QuadsIndexBuffer {
  public:
    static constexpr unsigned kMinQuads = 500;
    // 16-bit indices address 65,536 vertices.
    static constexpr unsigned kMaxQuads = 16384;

    explicit QuadsIndexBuffer(unsigned quads = 0);

    void require(unsigned quads) {
        if (quads > quads_)
            quads_ = quads;
    }
    // Rebuilds the index data when it no longer covers the required quads.
    void update();

    unsigned quads() const { return quads_; }
    const GLBuffer& glBuffer() const { return buffer_; }

  private:
    GLBuffer buffer_;
    unsigned quads_;
};

}  // namespace vosk::vre

/*
 * Owns one vertex buffer per format id and creates the array, quads and indexed kinds on first
 * request, returning raw pointers into its slots. Quads buffers share the index buffer held here.
 * The indexed buffer is built on the coloured-vertex array buffer, which is made first if it does
 * not exist yet.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/render/array_vertex_buffer.h"
#include "engine/render/client_memory_vertex_buffer.h"
#include "engine/render/indexed_vertex_buffer.h"
#include "engine/render/quads_index_buffer.h"
#include "engine/render/quads_vertex_buffer.h"

namespace vosk::vre {

// One vertex buffer per kind, indexed by format id and made on first use, plus the shared
// quads index buffer.
class BuffersManager {
  public:
    BuffersManager();
    ~BuffersManager();

    // Copying is removed because the buffers hold the address of quadsIndexBuffer_.
    BuffersManager(const BuffersManager&) = delete;
    BuffersManager& operator=(const BuffersManager&) = delete;

    // Null for a kind not yet made; formatId must be below the vector's size.
    VertexBufferBase* at(unsigned formatId) const { return buffers_[formatId].get(); }

    ClientMemoryVertexBuffer* clientMemory() {
        return static_cast<ClientMemoryVertexBuffer*>(at(ClientMemoryVertexBuffer::kFormatId));
    }
    template <typename V>
    ArrayVertexBuffer<V>* arrayBuffer() {
        return made<ArrayVertexBuffer<V>>([] { return new ArrayVertexBuffer<V>(); });
    }
    template <typename V>
    QuadsVertexBuffer<V>* quadsBuffer() {
        return made<QuadsVertexBuffer<V>>(
            [this] { return new QuadsVertexBuffer<V>(&quadsIndexBuffer_); });
    }
    IndexedVertexBuffer* indexedBuffer() {
        return made<IndexedVertexBuffer>(
            [this] { return new IndexedVertexBuffer(arrayBuffer<ColoredVertex>()); });
    }
    QuadsIndexBuffer& quadsIndexBuffer() { return quadsIndexBuffer_; }

  private:
    template <typename Kind, typename Make>
    Kind* made(Make make) {
        // made only fills a slot and never resizes buffers_, so this reference stays valid while
        // make() requests another kind, as indexedBuffer's make does.
        std::unique_ptr<VertexBufferBase>& slot = buffers_[Kind::kFormatId];
        if (!slot)
            slot.reset(make());
        return static_cast<Kind*>(slot.get());
    }

    std::vector<std::unique_ptr<VertexBufferBase>> buffers_;
    QuadsIndexBuffer quadsIndexBuffer_;
};

}  // namespace vosk::vre

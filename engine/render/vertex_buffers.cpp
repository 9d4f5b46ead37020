// The vertex-buffer kinds: format ids, the parts that need batches and checks, and the
// buffers manager.
#include <cstdint>
#include <vector>

#include "engine/render/batch.h"
#include "engine/render/buffers_manager.h"
#include "engine/render/gl.h"
#include "engine/render/gl_state_check.h"

namespace vosk::vre {

// One id per kind, in this order, before main runs.
const unsigned ClientMemoryVertexBuffer::kFormatId = nextVertexFormatId();
template <>
const unsigned ArrayVertexBuffer<TexturedVertex>::kFormatId = nextVertexFormatId();
template <>
const unsigned QuadsVertexBuffer<TexturedVertex>::kFormatId = nextVertexFormatId();
template <>
const unsigned ArrayVertexBuffer<ColoredVertex>::kFormatId = nextVertexFormatId();
const unsigned IndexedVertexBuffer::kFormatId = nextVertexFormatId();
template <>
const unsigned QuadsVertexBuffer<ColoredVertex>::kFormatId = nextVertexFormatId();

namespace {
// Reads the current GL binding and compares it with expected; a mismatch is logged with what and
// gives false.
bool checkBinding(GLenum binding, GLuint expected, const char* what) {
    if (static_cast<GLuint>(gl::getInteger(binding)) == expected)
        return true;
    logInconsistency(what);
    return false;
}
}  // namespace

// Array kinds.

template <typename V>
bool ArrayVertexBuffer<V>::checkConsistency() const {
    // Both checks run before their results are combined, so a wrong binding does not keep a wrong
    // array mask out of the log.
    bool binding = checkBinding(GL_ARRAY_BUFFER_BINDING, buffer_.name(), "array buffer binding");
    bool arrays = checkClientArrays(kMask);
    return binding && arrays;
}

template <typename V>
Batch* ArrayVertexBuffer<V>::createBatch(Context* context) {
    return new ArrayBatch(context);
}

// Quads kinds.

template <typename V>
bool QuadsVertexBuffer<V>::checkConsistency() const {
    bool array = array_.checkConsistency();
    // The element binding checked is the one of the quads index buffer this buffer points to, not
    // one of its own.
    bool indices = checkBinding(GL_ELEMENT_ARRAY_BUFFER_BINDING, indexBuffer_->glBuffer().name(),
                                "quads element array buffer binding");
    return array && indices;
}

template <typename V>
Batch* QuadsVertexBuffer<V>::createBatch(Context* context) {
    return new QuadsBatch(context);
}

// After the member definitions: an explicit instantiation only emits the members defined
// before it.
template class ArrayVertexBuffer<TexturedVertex>;
template class ArrayVertexBuffer<ColoredVertex>;
template class QuadsVertexBuffer<TexturedVertex>;
template class QuadsVertexBuffer<ColoredVertex>;

// The quad count is raised to at least kMinQuads.
QuadsIndexBuffer::QuadsIndexBuffer(unsigned quads)
    : buffer_(GL_ELEMENT_ARRAY_BUFFER), quads_(quads > kMinQuads ? quads : kMinQuads) {}

void QuadsIndexBuffer::update() {
    // Each quad takes six 16-bit indices, 12 bytes; for 100 quads that is 1200 bytes. When the
    // buffer already holds that many bytes, nothing is rebuilt or sent.
    unsigned bytes = quads_ * 12;
    if (buffer_.size() >= bytes)
        return;
    std::vector<uint16_t> data(quads_ * 6);
    for (unsigned k = 0; k < quads_; ++k) {
        // Quad k uses vertices 4k to 4k+3 as two triangles, (v, v+1, v+2) and (v+2, v+1, v+3); for
        // k = 2 these are 8, 9, 10 and 10, 9, 11. 4k fits in 16 bits only while k is below 16384.
        auto v = static_cast<uint16_t>(4 * k);
        uint16_t* q = &data[6 * k];
        q[0] = v;
        q[1] = static_cast<uint16_t>(v + 1);
        q[2] = static_cast<uint16_t>(v + 2);
        q[3] = static_cast<uint16_t>(v + 2);
        q[4] = static_cast<uint16_t>(v + 1);
        q[5] = static_cast<uint16_t>(v + 3);
    }
    // Binding first makes setData fill this element buffer.
    buffer_.bind();
    buffer_.setData(bytes, data.data(), GL_STATIC_DRAW);
}

// Indexed kind.

IndexedVertexBuffer::IndexedVertexBuffer(ArrayVertexBuffer<ColoredVertex>* array)
    : array_(array), buffer_(GL_ELEMENT_ARRAY_BUFFER) {}

void IndexedVertexBuffer::apply() {
    // The array part binds GL_ARRAY_BUFFER and sets the client arrays; the element buffer is bound
    // after it.
    array_->apply();
    buffer_.bind();
}

void IndexedVertexBuffer::applyAfter(const VertexBufferBase* previous) {
    if (previous == this)
        return;
    if (!previous) {
        apply();
        return;
    }
    array_->applyAfter(previous);
    // The bind is skipped when previous reports that it leaves this element buffer bound.
    if (!previous->usesBuffer(buffer_.name()))
        buffer_.bind();
}

void IndexedVertexBuffer::upload() {
    array_->upload();
    // The array part uploads even when there are no indices.
    if (indices_.empty())
        return;
    buffer_.bind();
    buffer_.streamData(static_cast<unsigned>(indices_.size() * sizeof(uint16_t)), indices_.data(),
                       GL_DYNAMIC_DRAW);
    // Clearing after the upload starts the next frame at index zero, and size() counts from there.
    indices_.clear();
}

bool IndexedVertexBuffer::checkConsistency() const {
    bool array = array_->checkConsistency();
    bool indices = checkBinding(GL_ELEMENT_ARRAY_BUFFER_BINDING, buffer_.name(),
                                "element array buffer binding");
    return array && indices;
}

Batch* IndexedVertexBuffer::createBatch(Context* context) {
    return new IndexedBatch(context);
}

// Client-memory kind.

void ClientMemoryVertexBuffer::apply() {
    // With no array buffer bound, client-array pointers refer to client memory; ~0u as previous
    // disables every array.
    gl::bindBuffer(GL_ARRAY_BUFFER, 0);
    switchClientArrays(0, ~0u, 0);
}

void ClientMemoryVertexBuffer::applyAfter(const VertexBufferBase* previous) {
    if (previous == this)
        return;
    if (!previous) {
        apply();
        return;
    }
    // usesBuffer(0) tells whether previous already leaves no array buffer bound.
    if (!previous->usesBuffer(0))
        gl::bindBuffer(GL_ARRAY_BUFFER, 0);
    // An empty mask disables only the arrays previous had enabled and sets no pointers.
    switchClientArrays(0, previous->clientArrays(), 0);
}

bool ClientMemoryVertexBuffer::checkConsistency() const {
    bool binding = checkBinding(GL_ARRAY_BUFFER_BINDING, 0,
                                "vertex buffer binded for non vertex buffer context");
    bool arrays = checkClientArrays(0);
    return binding && arrays;
}

Batch* ClientMemoryVertexBuffer::createBatch(Context* context) {
    return new ClientArrayBatch(context);
}

// Buffers manager.

BuffersManager::BuffersManager() : buffers_(vertexFormatCount()) {
    // The slots are indexed by format id; only the client-memory slot is filled here, and the rest
    // start empty.
    buffers_[ClientMemoryVertexBuffer::kFormatId] = std::make_unique<ClientMemoryVertexBuffer>();
}

BuffersManager::~BuffersManager() {
    // Clearing in the body destroys the buffers before any other member is destroyed.
    buffers_.clear();
}

}  // namespace vosk::vre

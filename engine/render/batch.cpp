#include "engine/render/batch.h"

#include "engine/render/clip_target.h"
#include "engine/render/context.h"
#include "engine/render/gl.h"
#include "engine/render/vertex_buffer_base.h"

namespace vosk::vre {

namespace {
const void* indexOffset(int first) {
    return reinterpret_cast<const void*>(static_cast<intptr_t>(first) * 2);
}
}  // namespace

Batch::~Batch() {
    while (!elements_.empty()) {
        DrawElement& e = elements_.back();
        elements_.pop_back();
        delete &e;
    }
}

void Batch::applyContext(Context* previous) {
    if (context_) {
        context_->applyAfter(previous);
    } else {
        context_ = previous;
    }
}

void VertexBatch::fill() {
    VertexBufferBase* buffer = context_->buffer();
    first_ = buffer->size();
    for (DrawElement& e : elements_)
        e.fill(buffer);
    count_ = buffer->size() - first_;
}

void VertexBatch::upload() {
    context_->buffer()->upload();
}

void IndexedBatch::draw() {
    gl::drawElements(context_->mode(), count_, GL_UNSIGNED_SHORT, indexOffset(first_));
}

void QuadsBatch::draw() {
    gl::drawElements(context_->mode(), count_, GL_UNSIGNED_SHORT, indexOffset(first_));
}

void ArrayBatch::draw() {
    gl::drawArrays(context_->mode(), first_, count_);
}

void ClientArrayBatch::draw() {
    for (DrawElement& e : elements_)
        e.fill(nullptr);
}

void PushClipBatch::draw() {
    if (target_)
        target_->pushClip(rect_);
}

void PopClipBatch::draw() {
    if (target_)
        target_->popClip();
}

}  // namespace vosk::vre

#include "engine/render/batch.h"

#include <algorithm>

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
    // Frame memory is reclaimed at the next reset; walking thousands of elements only to run
    // empty destructors would touch each of them once more after the GL draws evicted them.
    if (toDestroy_ == 0)
        elements_.clear();
    else
        elements_.clear_and_dispose([](DrawElement* e) { delete e; });
}

void Batch::applyContext(Context* previous) {
    if (context_) {
        context_->applyAfter(previous);
    } else {
        context_ = previous;
    }
}

bool VertexBatch::fill() {
    VertexBufferBase* buffer = context_->buffer();
    first_ = buffer->size();
    const VertexBufferBase::Mark start = buffer->mark();
    ElementList::iterator from = resume_ ? elements_.iterator_to(*resume_) : elements_.begin();
    resume_ = nullptr;
    for (auto it = from; it != elements_.end(); ++it)
        it->fill(buffer);
    if (buffer->overLimit()) {
        // Past what 16-bit indices reach: take it all back and add again one element at a time,
        // up to the first that does not fit.
        buffer->rollback(start);
        for (auto it = from; it != elements_.end(); ++it) {
            const VertexBufferBase::Mark before = buffer->mark();
            it->fill(buffer);
            if (!buffer->overLimit())
                continue;
            buffer->rollback(before);
            if (before.vertices == 0)
                continue;  // too large even for an empty buffer: it can never be drawn
            resume_ = &*it;
            break;
        }
    }
    count_ = buffer->size() - first_;
    return resume_ == nullptr;
}

void VertexBatch::upload() {
    context_->buffer()->upload();
}

void VertexBatch::drawRange(bool indexed) const {
    const GLenum mode = context_->mode();
    const bool list = mode == GL_TRIANGLES || mode == GL_LINES || mode == GL_POINTS;
    const int step = list ? kMaxDrawCount : count_;
    for (int done = 0; done < count_; done += step) {
        const int n = std::min(step, count_ - done);
        if (indexed)
            gl::drawElements(mode, n, GL_UNSIGNED_SHORT, indexOffset(first_ + done));
        else
            gl::drawArrays(mode, first_ + done, n);
    }
}

void IndexedBatch::draw() {
    drawRange(true);
}

void QuadsBatch::draw() {
    drawRange(true);
}

void ArrayBatch::draw() {
    drawRange(false);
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

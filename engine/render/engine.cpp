/*
 * Turns added elements into batches and, at flush, fills, uploads and draws them in rounds split
 * wherever a vertex buffer runs out of 16-bit indices, then destroys them. Contexts live one per
 * description in a map and take ids from a free list whose space doubles when it runs empty. Flush
 * also erases contexts whose textures expired and resets the viewport and the frame figures.
 */
#include "engine/render/engine.h"

#include <ctime>

#include "engine/render/gl.h"
#include "engine/render/indexed_vertex_buffer.h"

namespace vosk::vre {

namespace {
// Holds the engine made last, and only that engine's own destructor clears it.
Engine* gCurrent = nullptr;

double threadMs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

void destroyBatches(BatchList& batches) {
    while (!batches.empty()) {
        Batch& b = batches.front();
        batches.pop_front();
        delete &b;
    }
}
}  // namespace

Engine* Engine::current() {
    return gCurrent;
}

// Ids are taken from the back of the free list, so the first context gets id 1 and the second gets
// id 0.
Engine::Engine() : contextsData_(2), freeIds_{0, 1} {
    gCurrent = this;
}

Engine::~Engine() {
    // Elements own heap memory of their own (outline points), so batches left unflushed are
    // destroyed rather than only unlinked.
    destroyBatches(batches_);
    if (gCurrent == this)
        gCurrent = nullptr;
}

// With no id free, the space doubles and the new half is queued, so going from 2 to 4 the next ids
// are 3, then 2.
unsigned Engine::allocContextId() {
    if (freeIds_.empty()) {
        size_t n = contextsData_.size();
        contextsData_.resize(2 * n);
        for (size_t id = n; id < 2 * n; ++id)
            freeIds_.push_back(static_cast<unsigned>(id));
    }
    unsigned id = freeIds_.back();
    freeIds_.pop_back();
    return id;
}

Context* Engine::getContext(const ContextDesc& desc) {
    auto it = contexts_.find(desc);
    if (it == contexts_.end()) {
        it = contexts_
                 .emplace(std::piecewise_construct, std::forward_as_tuple(desc),
                          std::forward_as_tuple(allocContextId(), desc))
                 .first;
    }
    return &it->second;
}

void Engine::startBatch(Context* context) {
    batches_.push_back(*context->createBatch());
}

void Engine::pushClip(const Rect<float>& rect) {
    batches_.push_back(*new PushClipBatch(clipTarget_, rect));
}

void Engine::popClip() {
    batches_.push_back(*new PopClipBatch(clipTarget_));
}

BatchList::iterator Engine::drawRound(BatchList::iterator first) {
    BatchList::iterator end = first;
    BatchList::iterator next = batches_.end();
    // The batch that reports no room is drawn with what it holds and also starts the next round;
    // next stays at end when every batch fits, which ends flush's loop.
    while (end != batches_.end()) {
        Batch& b = *end++;
        if (!b.fill()) {
            // Drawn now with what it holds, and again from where it stopped.
            next = batches_.iterator_to(b);
            // The indexed vertex buffer's format marks an outline limit, and any other format
            // marks a quad limit.
            if (b.context()->buffer()->formatId() == IndexedVertexBuffer::kFormatId)
                ++stats_.outlineLimitFlushes;
            else
                ++stats_.quadLimitFlushes;
            break;
        }
    }
    for (auto it = first; it != end; ++it)
        it->upload();
    // Uploads bind buffers behind the contexts' backs: each round starts from a full apply.
    Context* previous = nullptr;
    for (auto it = first; it != end; ++it) {
        // The GL counters are read around each step, so the figures count only the calls this
        // batch made.
        unsigned long calls = gl::counters.calls;
        it->applyContext(previous);
        stats_.stateChanges += static_cast<unsigned>(gl::counters.calls - calls);
        previous = it->context();
        unsigned long draws = gl::counters.draws;
        const double start = timeDrawCalls_ ? threadMs() : 0;
        it->draw();
        if (timeDrawCalls_)
            stats_.drawCallMs += threadMs() - start;
        stats_.drawCalls += static_cast<unsigned>(gl::counters.draws - draws);
    }
    return next;
}

void Engine::flush() {
    for (auto it = batches_.begin(); it != batches_.end();)
        it = drawRound(it);
    // Counted before the batches are destroyed, so a batch drawn over two rounds still counts
    // once.
    stats_.batches = static_cast<unsigned>(batches_.size());
    destroyBatches(batches_);
    // Contexts are erased only after every batch has been destroyed, and each freed id goes back
    // to be reused.
    for (auto it = contexts_.begin(); it != contexts_.end();) {
        if (it->second.texturesExpired()) {
            freeIds_.push_back(it->second.id());
            it = contexts_.erase(it);
        } else {
            ++it;
        }
    }
    viewport_ = Rect<float>();
    lastStats_ = stats_;
    stats_ = FrameStats();
}

}  // namespace vosk::vre

#include "engine/render/engine.h"

#include "engine/render/gl.h"

namespace vosk::vre {

namespace {
Engine* gCurrent = nullptr;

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

void Engine::addElement(std::unique_ptr<DrawElement> element) {
    ++stats_.elementsAdded;
    const Rect<float>& b = element->bounds();
    const Rect<float>& v = viewport_;
    if (b.origin.x + b.size.x < v.origin.x || b.origin.x > v.origin.x + v.size.x ||
        b.origin.y + b.size.y < v.origin.y || b.origin.y > v.origin.y + v.size.y) {
        ++stats_.elementsCulled;
        return;  // destroyed here
    }
    if (batches_.empty() || batches_.back().context() != element->context()) {
        batches_.push_back(*element->context()->createBatch());
    }
    batches_.back().add(element.release());
}

void Engine::pushClip(const Rect<float>& rect) {
    batches_.push_back(*new PushClipBatch(clipTarget_, rect));
}

void Engine::popClip() {
    batches_.push_back(*new PopClipBatch(clipTarget_));
}

void Engine::flush() {
    for (Batch& b : batches_)
        b.fill();
    for (Batch& b : batches_)
        b.upload();
    Context* previous = nullptr;
    for (Batch& b : batches_) {
        unsigned long calls = gl::counters.calls;
        b.applyContext(previous);
        stats_.stateChanges += static_cast<unsigned>(gl::counters.calls - calls);
        previous = b.context();
        unsigned long draws = gl::counters.draws;
        b.draw();
        stats_.drawCalls += static_cast<unsigned>(gl::counters.draws - draws);
    }
    stats_.batches = static_cast<unsigned>(batches_.size());
    destroyBatches(batches_);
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

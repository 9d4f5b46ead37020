#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/rect.h"
#include "engine/render/batch.h"
#include "engine/render/buffers_manager.h"
#include "engine/render/context.h"

namespace vosk::vre {

class ClipTarget;

// Figures of one flushed frame (or pass).
struct FrameStats {
    unsigned elementsAdded = 0;  // given to addElement, culled ones included
    unsigned elementsCulled = 0;
    unsigned batches = 0;  // clip batches included
    unsigned drawCalls = 0;
    unsigned stateChanges = 0;  // GL calls made to switch contexts
    // Times a buffer filled up to what 16-bit indices reach (16,384 quads of one kind, or
    // 65,536 outline vertices) and the flush drew what it held before going on.
    unsigned quadLimitFlushes = 0;
    unsigned outlineLimitFlushes = 0;
    // Thread CPU time spent in the GL draw calls, with the draw timing on (0 with it off): on a
    // software driver that is its vertex work, clipping, setup and binning.
    double drawCallMs = 0;
};

// The render engine: culls draw elements against the viewport, batches consecutive elements
// of one context, and at flush writes all geometry into the vertex buffers, uploads each
// buffer once and draws the batches in order, changing only the GL state that differs.
class Engine {
  public:
    Engine();
    ~Engine();

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The application's engine: the one made last that is still alive.
    static Engine* current();

    void setViewport(const Rect<float>& viewport) { viewport_ = viewport; }
    const Rect<float>& viewport() const { return viewport_; }

    Context* getContext(const ContextDesc& desc);
    void addElement(std::unique_ptr<DrawElement> element) {
        ++stats_.elementsAdded;
        const Rect<float>& b = element->bounds();
        const Rect<float>& v = viewport_;
        if (b.origin.x + b.size.x < v.origin.x || b.origin.x > v.origin.x + v.size.x ||
            b.origin.y + b.size.y < v.origin.y || b.origin.y > v.origin.y + v.size.y) {
            ++stats_.elementsCulled;
            return;  // destroyed here
        }
        if (batches_.empty() || batches_.back().context() != element->context())
            startBatch(element->context());
        batches_.back().add(element.release());
    }
    // Times the GL draw calls of each flush (FrameStats::drawCallMs): two clock reads a batch,
    // for benchmarks; off by default.
    void setTimeDrawCalls(bool on) { timeDrawCalls_ = on; }
    void pushClip(const Rect<float>& rect);
    void popClip();
    void flush();

    unsigned allocContextId();

    BuffersManager& buffers() { return buffers_; }
    // The canvas clip batches push onto; none by default.
    void setClipTarget(ClipTarget* target) { clipTarget_ = target; }

    // Figures of the last flush.
    const FrameStats& stats() const { return lastStats_; }
    // Figures gathered since the last flush.
    const FrameStats& pendingStats() const { return stats_; }

    const BatchList& batches() const { return batches_; }
    size_t contextCount() const { return contexts_.size(); }
    size_t idSpace() const { return contextsData_.size(); }

  private:
    void startBatch(Context* context);
    // Fills batches from first on until one reports its buffer full, uploads and draws them
    // (that one with what it holds) and returns where the next round starts.
    BatchList::iterator drawRound(BatchList::iterator first);

    struct ContextData {
        uint32_t unused = 0;
    };

    std::map<ContextDesc, Context> contexts_;
    std::vector<ContextData> contextsData_;
    std::vector<unsigned> freeIds_;
    BuffersManager buffers_;
    Rect<float> viewport_;
    BatchList batches_;
    ClipTarget* clipTarget_ = nullptr;
    FrameStats stats_;
    FrameStats lastStats_;
    bool timeDrawCalls_ = false;
};

}  // namespace vosk::vre

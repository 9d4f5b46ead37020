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
    void addElement(std::unique_ptr<DrawElement> element);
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
};

}  // namespace vosk::vre

#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/core/rgba.h"
#include "engine/render/blend_mode.h"
#include "engine/render/transform.h"

namespace vosk::bench {

// The render benchmark's peer: SDL2's own renderer (the opengles2 driver, batching on) in an
// offscreen window of SDL's offscreen video driver, drawing coloured quads through
// SDL_RenderGeometry from what game code has at hand: each quad's transform, colour and blend.
// It has its own EGL display and context; enter() makes that context current on the calling
// thread and leave() lets go of it, so the caller's own context can be made current between.
class SdlRendererPeer {
  public:
    // Empty, with the reason on stderr, when SDL offers no such renderer.
    static std::unique_ptr<SdlRendererPeer> open(int width, int height);
    ~SdlRendererPeer();
    SdlRendererPeer(const SdlRendererPeer&) = delete;
    SdlRendererPeer& operator=(const SdlRendererPeer&) = delete;

    void enter();
    void leave();

    // The quads to draw, in order; the blends must map onto SDL's blend modes.
    bool setQuads(const std::vector<Transform>& transforms, const std::vector<Rgba>& colours,
                  const std::vector<const vre::BlendMode*>& blends);
    // Has GL cull every triangle (or none) in SDL's context.
    void setCullAll(bool cull);

    // One SDL_RenderGeometry per run of quads with the same blend, then the queue's flush.
    void drawBatched();
    // One SDL_RenderGeometry per quad, then the queue's flush.
    void drawPerQuad();
    // Waits for SDL's context to finish drawing.
    void finish();

    // Clears the window to transparent black.
    void clear();
    // The window's pixels, bottom row first (as glReadPixels gives them).
    std::vector<Rgba> readPixels();

  private:
    SdlRendererPeer() = default;
    void buildVertices();

    int width_ = 0;
    int height_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_GLContext context_ = nullptr;
    void (*glEnable_)(unsigned) = nullptr;
    void (*glDisable_)(unsigned) = nullptr;
    void (*glCullFace_)(unsigned) = nullptr;
    void (*glFinish_)() = nullptr;

    const std::vector<Transform>* transforms_ = nullptr;
    const std::vector<Rgba>* colours_ = nullptr;
    std::vector<SDL_BlendMode> modes_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace vosk::bench

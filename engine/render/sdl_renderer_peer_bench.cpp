// Built into the render benchmark only (the file name keeps it out of the render library).
#include <GLES/gl.h>

#include <cstdio>

#include "engine/render/sdl_renderer_peer.h"

namespace vosk::bench {

namespace {

// Maps a GL blend factor onto SDL's. Any factor outside the switch gives zero, which is not one of
// SDL's factors, so sdlMode can reject it.
SDL_BlendFactor sdlFactor(GLenum f) {
    switch (f) {
        case GL_ZERO:
            return SDL_BLENDFACTOR_ZERO;
        case GL_ONE:
            return SDL_BLENDFACTOR_ONE;
        case GL_SRC_ALPHA:
            return SDL_BLENDFACTOR_SRC_ALPHA;
        case GL_ONE_MINUS_SRC_ALPHA:
            return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case GL_DST_COLOR:
            return SDL_BLENDFACTOR_DST_COLOR;
        case GL_ONE_MINUS_DST_COLOR:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
        case GL_DST_ALPHA:
            return SDL_BLENDFACTOR_DST_ALPHA;
        case GL_ONE_MINUS_DST_ALPHA:
            return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
        default:
            return static_cast<SDL_BlendFactor>(0);
    }
}

// GL ES 1's glBlendFunc blends alpha with the colour's factors; SDL's named modes do not, so
// every blended quad gets a custom mode with the same factors for both.
SDL_BlendMode sdlMode(const vre::BlendMode* blend) {
    // Opaque is recognised by pointer, so only the shared opaque() object becomes
    // SDL_BLENDMODE_NONE; any other mode takes the custom path, even one with the same factors.
    if (blend == vre::BlendMode::opaque())
        return SDL_BLENDMODE_NONE;
    const SDL_BlendFactor src = sdlFactor(blend->src), dst = sdlFactor(blend->dst);
    // A zero from sdlFactor means the GL factor has no SDL counterpart, and setQuads then fails on
    // this blend.
    if (!src || !dst)
        return SDL_BLENDMODE_INVALID;
    // With src GL_SRC_ALPHA and dst GL_ONE_MINUS_SRC_ALPHA, destination alpha becomes srcA*srcA +
    // dstA*(1-srcA), as under glBlendFunc.
    return SDL_ComposeCustomBlendMode(src, dst, SDL_BLENDOPERATION_ADD, src, dst,
                                      SDL_BLENDOPERATION_ADD);
}

// Looks the entry point up through SDL's GL loader and casts it to F; the result is null when the
// name is not found.
template <typename F>
F glFunction(const char* name) {
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

}  // namespace

std::unique_ptr<SdlRendererPeer> SdlRendererPeer::open(int width, int height) {
    // These hints are read when the video subsystem and the renderer are created, so they must be
    // set first.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL2: no offscreen video: %s\n", SDL_GetError());
        return nullptr;
    }
    // The constructor is private, hence new rather than make_unique.
    std::unique_ptr<SdlRendererPeer> p(new SdlRendererPeer());
    p->width_ = width;
    p->height_ = height;
    // The engine's screen: RGBA8, no depth or stencil buffer, no multisampling.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    p->window_ = SDL_CreateWindow("peer", 0, 0, width, height, SDL_WINDOW_OPENGL);
    if (p->window_)
        p->renderer_ = SDL_CreateRenderer(p->window_, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info{};
    // The name check rejects any other driver SDL might fall back to. Returning null here runs p's
    // destructor, which destroys what was made and quits the video subsystem, balancing the init
    // above.
    if (!p->renderer_ || SDL_GetRendererInfo(p->renderer_, &info) != 0 ||
        SDL_strcmp(info.name, "opengles2") != 0) {
        std::fprintf(stderr, "SDL2: no opengles2 renderer in an offscreen window: %s\n",
                     SDL_GetError());
        return nullptr;
    }
    // Creating the renderer made its GL context current on this thread, so this is the context
    // that enter() restores.
    p->context_ = SDL_GL_GetCurrentContext();
    p->glEnable_ = glFunction<void (*)(unsigned)>("glEnable");
    p->glDisable_ = glFunction<void (*)(unsigned)>("glDisable");
    p->glCullFace_ = glFunction<void (*)(unsigned)>("glCullFace");
    p->glFinish_ = glFunction<void (*)()>("glFinish");
    if (!p->context_ || !p->glEnable_ || !p->glDisable_ || !p->glCullFace_ || !p->glFinish_) {
        std::fprintf(stderr, "SDL2: the renderer's GL context is not at hand\n");
        return nullptr;
    }
    // The thread is left with no current context, so the caller starts from its own.
    p->leave();
    return p;
}

SdlRendererPeer::~SdlRendererPeer() {
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
    // Every open that got past the init balances it here, including opens that failed later.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// SDL remembers which context it made current and skips making it current again; it must
// let go itself, so that it knows another context took the thread in between.
void SdlRendererPeer::enter() {
    SDL_GL_MakeCurrent(window_, context_);
}

void SdlRendererPeer::leave() {
    SDL_GL_MakeCurrent(window_, nullptr);
}

bool SdlRendererPeer::setQuads(const std::vector<Transform>& transforms,
                               const std::vector<Rgba>& colours,
                               const std::vector<const vre::BlendMode*>& blends) {
    // Only pointers are kept, so the caller's vectors must outlive the draws. colours must hold at
    // least as many entries as transforms.
    transforms_ = &transforms;
    colours_ = &colours;
    modes_.clear();
    for (const vre::BlendMode* b : blends) {
        modes_.push_back(sdlMode(b));
        // Returns false at the first blend with no SDL mode.
        if (modes_.back() == SDL_BLENDMODE_INVALID)
            return false;
    }
    // Four vertices per quad; buildVertices fills them at draw time, after the transforms may have
    // changed.
    vertices_.resize(4 * transforms.size());
    indices_.clear();
    for (size_t i = 0; i < transforms.size(); ++i) {
        const int b = static_cast<int>(4 * i);
        // Two triangles per quad, (0,1,2) and (2,1,3), over the corners in kUnit order. The first
        // k quads' indices cover exactly vertices 0..4k-1, so any run can be drawn with indices_
        // from its start once the vertex pointer is moved to the run's first quad.
        for (int o : {0, 1, 2, 2, 1, 3})
            indices_.push_back(b + o);
    }
    return true;
}

void SdlRendererPeer::setCullAll(bool cull) {
    if (cull) {
        // Culling front and back discards every triangle, so draws still cost submission but touch
        // no pixels. This changes state in SDL's context, which must be current.
        glEnable_(GL_CULL_FACE);
        glCullFace_(GL_FRONT_AND_BACK);
    } else {
        glDisable_(GL_CULL_FACE);
    }
}

// The corners of the unit square through each transform, as the engine's coloured quads make
// them, with y turned over: SDL's origin is the top left.
void SdlRendererPeer::buildVertices() {
    static const float kUnit[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}};
    const auto h = static_cast<float>(height_);
    SDL_Vertex* out = vertices_.data();
    for (size_t i = 0; i < transforms_->size(); ++i) {
        const Transform& t = (*transforms_)[i];
        const Rgba& c = (*colours_)[i];
        const SDL_Color colour{c.r, c.g, c.b, c.a};
        for (const auto& u : kUnit) {
            out->position.x = t.a * u[0] + t.b * u[1] + t.tx;
            // With the fixture's Transform{16, 0, 16, 0, 16, 16} and h = 64, corner (-0.5, -0.5)
            // gives x = 8 and y = 64 - 8 = 56.
            out->position.y = h - (t.c * u[0] + t.d * u[1] + t.ty);
            out->color = colour;
            out->tex_coord = SDL_FPoint{0, 0};
            ++out;
        }
    }
}

void SdlRendererPeer::drawBatched() {
    buildVertices();
    const int n = static_cast<int>(modes_.size());
    // Consecutive equal modes form one run. For modes NONE, NONE, C, NONE this gives three calls,
    // covering quads 0-1, 2 and 3.
    for (int first = 0; first < n;) {
        int end = first + 1;
        while (end < n && modes_[end] == modes_[first])
            ++end;
        SDL_SetRenderDrawBlendMode(renderer_, modes_[first]);
        SDL_RenderGeometry(renderer_, nullptr, &vertices_[4 * static_cast<size_t>(first)],
                           4 * (end - first), indices_.data(), 6 * (end - first));
        first = end;
    }
    // Sends SDL's queued commands to GL now, so that finish() waits on them.
    SDL_RenderFlush(renderer_);
}

void SdlRendererPeer::drawPerQuad() {
    buildVertices();
    for (size_t i = 0; i < modes_.size(); ++i) {
        SDL_SetRenderDrawBlendMode(renderer_, modes_[i]);
        // The vertex pointer is moved to quad i, so its first six indices serve every quad.
        SDL_RenderGeometry(renderer_, nullptr, &vertices_[4 * i], 4, indices_.data(), 6);
    }
    SDL_RenderFlush(renderer_);
}

void SdlRendererPeer::finish() {
    glFinish_();
}

void SdlRendererPeer::clear() {
    // With no blending, the clear writes alpha zero as given instead of mixing it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_RenderFlush(renderer_);
}

std::vector<Rgba> SdlRendererPeer::readPixels() {
    std::vector<Rgba> top(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, top.data(),
                         width_ * static_cast<int>(sizeof(Rgba)));
    std::vector<Rgba> bottom(top.size());
    const auto w = static_cast<size_t>(width_);
    // SDL reads the top row first, so the rows are reversed. With height 64, bottom row 0 comes
    // from top row 63.
    for (size_t y = 0; y < static_cast<size_t>(height_); ++y) {
        for (size_t x = 0; x < w; ++x)
            bottom[y * w + x] = top[(static_cast<size_t>(height_) - 1 - y) * w + x];
    }
    return bottom;
}

}  // namespace vosk::bench

// Frame of N coloured quads in a few contexts (runs of 50 quads, four blend states), drawn in
// a headless Mesa context five ways and by a peer renderer two ways, frame after frame in turn:
// - engine: elements added to the render engine and flushed;
// - naive: every quad on its own, binding, uploading and setting its state;
// - one-draw floor: the same quads prebuilt in a GL buffer, drawn with one call in one state;
// - batch floor: the same buffer drawn with the engine's own batches (one call and one blend
//   change per run), prebuilt;
// - replay: the batch floor with the vertices uploaded every frame, which is exactly the GL
//   work the engine's flush hands to Mesa. The engine's own work per quad (add, fill, flush)
//   is the engine's time less the replay's;
// - SDL2 batched and SDL2 per quad: SDL2's own renderer (opengles2, batching on) in its own
//   offscreen context on the same Mesa, given the same transforms, colours and blends, with
//   one SDL_RenderGeometry per run of one blend or per quad. One frame of each on a cleared
//   screen is read back and compared with the engine's byte for byte.
// Each figure is the thread's CPU time, and wall time up to the end of glFinish, per quad: the
// median over the frames, which a busy machine disturbs far less than the mean. Each timed
// frame follows an untimed frame of the same way, as in a program that draws with one
// renderer: what the frame before leaves in the heap and the caches (Mesa's binning blocks,
// the last vertices) changes the next frame's cost by up to a fifth, and taking turns alone
// would hand each way the leftovers of another. The headline
// ratios are of CPU time: wall time is mostly Mesa's rasterising on its own threads, the same
// for every way, and would hide what the engine adds over the floors and the peer.
// Exit status 2 when the engine takes longer than SDL2's batched drawing in any row, 3 when
// their pictures differ.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/render/blend_mode.h"
#include "engine/render/draw_element.h"
#include "engine/render/engine.h"
#include "engine/render/frame_allocator.h"
#include "engine/render/sdl_renderer_peer.h"
#include "tests/support/bench_short.h"
#include "tests/support/gl_context.h"

using namespace vosk;
using namespace vosk::vre;

namespace {

constexpr int kRun = 50;  // quads in a row with one context

double threadSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Transform quadAt(int i) {
    float x = static_cast<float>((i * 7) % 240) + 4;
    float y = static_cast<float>((i * 13) % 240) + 4;
    return Transform{6, 0, x, 0, 6, y};
}

Rgba colourOf(int i) {
    return Rgba(static_cast<uint8_t>(i * 3), static_cast<uint8_t>(i * 5), 200, 160);
}

void quadVertices(int i, ColoredVertex (&v)[4]) {
    const Transform t = quadAt(i);
    const Rgba c = colourOf(i);
    const float unit[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}};
    for (int k = 0; k < 4; ++k) {
        float u = unit[k][0], w = unit[k][1];
        v[k] =
            ColoredVertex{t.a * u + t.b * w + t.tx, t.c * u + t.d * w + t.ty, c.r, c.g, c.b, c.a};
    }
}

void setBlend(const BlendMode* blend) {
    if (blend == BlendMode::opaque()) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(blend->src, blend->dst);
    }
}

// Seconds of one frame, both clocks.
struct Time {
    double cpu = 0;
    double wall = 0;
};

// Frame times of one path; the medians of both clocks.
struct Times {
    std::vector<double> cpu, wall;
    void add(const Time& t) {
        cpu.push_back(t.cpu);
        wall.push_back(t.wall);
    }
    static double median(std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
    Time median() const { return {median(cpu), median(wall)}; }
};

template <typename F>
Time timed(F&& frame) {
    const double c0 = threadSeconds();
    const double w0 = wallSeconds();
    frame();
    glFinish();
    return {threadSeconds() - c0, wallSeconds() - w0};
}

struct Scene {
    std::vector<const BlendMode*> blends;
    std::vector<Context*> contexts;
    GLuint names[4] = {};  // naive array, naive index, prebuilt array, prebuilt index
    std::vector<ColoredVertex> vertices;
    // What game code has at hand when it draws: each quad's transform, colour and context.
    std::vector<Transform> transforms;
    std::vector<Rgba> colours;
    std::vector<Context*> quadContexts;
    int quads = 0;
};

void prebuild(Scene& s, int n) {
    s.quads = n;
    s.transforms.clear();
    s.colours.clear();
    s.quadContexts.clear();
    for (int i = 0; i < n; ++i) {
        s.transforms.push_back(quadAt(i));
        s.colours.push_back(colourOf(i));
        s.quadContexts.push_back(s.contexts[(i / kRun) % s.contexts.size()]);
    }
    s.vertices.resize(4 * static_cast<size_t>(n));
    std::vector<GLushort> indices;
    for (int i = 0; i < n; ++i) {
        ColoredVertex v[4];
        quadVertices(i, v);
        for (int k = 0; k < 4; ++k)
            s.vertices[4 * static_cast<size_t>(i) + k] = v[k];
        const auto b = static_cast<GLushort>(4 * i);
        for (GLushort o : {0, 1, 2, 2, 1, 3})
            indices.push_back(static_cast<GLushort>(b + o));
    }
    glBindBuffer(GL_ARRAY_BUFFER, s.names[2]);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(s.vertices.size() * sizeof(ColoredVertex)),
                 s.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.names[3]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2),
                 indices.data(), GL_STATIC_DRAW);
}

void engineFrame(Engine& engine, const Scene& s) {
    FrameAllocator::instance().reset();
    engine.setViewport(Rect<float>(0, 0, 256, 256));
    for (int i = 0; i < s.quads; ++i) {
        engine.addElement(
            std::make_unique<ColorQuadElement>(s.quadContexts[i], s.colours[i], s.transforms[i]));
    }
    engine.flush();
}

// The engine's add step alone: no GL at all.
double addSeconds(Engine& engine, const Scene& s) {
    const double t0 = threadSeconds();
    FrameAllocator::instance().reset();
    engine.setViewport(Rect<float>(0, 0, 256, 256));
    for (int i = 0; i < s.quads; ++i) {
        engine.addElement(
            std::make_unique<ColorQuadElement>(s.quadContexts[i], s.colours[i], s.transforms[i]));
    }
    const double t1 = threadSeconds();
    engine.flush();
    return t1 - t0;
}

void naiveFrame(const Scene& s) {
    static const GLushort kIndices[6] = {0, 1, 2, 2, 1, 3};
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.names[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof kIndices, kIndices, GL_STATIC_DRAW);
    for (int i = 0; i < s.quads; ++i) {
        ColoredVertex v[4];
        quadVertices(i, v);
        glBindBuffer(GL_ARRAY_BUFFER, s.names[0]);
        glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_DYNAMIC_DRAW);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, sizeof(ColoredVertex), nullptr);
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(ColoredVertex), reinterpret_cast<void*>(8));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.names[1]);
        setBlend(s.blends[(i / kRun) % s.blends.size()]);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    }
}

void bindPrebuilt(const Scene& s) {
    glBindBuffer(GL_ARRAY_BUFFER, s.names[2]);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof(ColoredVertex), nullptr);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(ColoredVertex), reinterpret_cast<void*>(8));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.names[3]);
}

void oneDrawFloor(const Scene& s) {
    bindPrebuilt(s);
    setBlend(BlendMode::opaque());
    glDrawElements(GL_TRIANGLES, 6 * s.quads, GL_UNSIGNED_SHORT, nullptr);
}

// The engine's batches over the prebuilt buffer; with upload, also the engine's upload.
void batchFloor(const Scene& s, bool upload) {
    if (upload) {
        // As the engine's buffer streams a frame into storage it already has.
        glBindBuffer(GL_ARRAY_BUFFER, s.names[2]);
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(s.vertices.size() * sizeof(ColoredVertex)),
                        s.vertices.data());
    }
    bindPrebuilt(s);
    const BlendMode* current = nullptr;
    for (int first = 0; first < s.quads; first += kRun) {
        const BlendMode* blend = s.blends[(first / kRun) % s.blends.size()];
        if (blend != current)
            setBlend(blend);
        current = blend;
        const int count = std::min(kRun, s.quads - first);
        glDrawElements(GL_TRIANGLES, 6 * count, GL_UNSIGNED_SHORT,
                       reinterpret_cast<void*>(static_cast<intptr_t>(12 * first)));
    }
}

// Pixels that differ between the engine's frame and the peer's.
int differing(const std::vector<Rgba>& a, const std::vector<Rgba>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] == b[i] ? 0 : 1;
    return n + static_cast<int>(std::max(a.size(), b.size()) - std::min(a.size(), b.size()));
}

bool blank(const std::vector<Rgba>& pixels) {
    return std::all_of(pixels.begin(), pixels.end(), [](const Rgba& p) { return p == Rgba(); });
}

// One frame of each on a cleared screen, read back: the engine's against the peer's both ways.
// Under culling, all three must leave the screen as cleared.
bool samePicture(const test::GlContext& gl, Engine& engine, const Scene& s,
                 bench::SdlRendererPeer& peer, bool cullAll) {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    engineFrame(engine, s);
    const std::vector<Rgba> mine = gl.readPixels(0, 0, gl.width(), gl.height());
    peer.enter();
    peer.clear();
    peer.drawBatched();
    const std::vector<Rgba> batched = peer.readPixels();
    peer.clear();
    peer.drawPerQuad();
    const std::vector<Rgba> perQuad = peer.readPixels();
    peer.leave();
    gl.makeCurrent();
    const int d1 = differing(mine, batched), d2 = differing(mine, perQuad);
    const bool culled = blank(mine) && blank(batched) && blank(perQuad);
    std::printf(
        "%6s   pixels: engine against SDL2 batched %d differ, per quad %d differ (of %zu)%s\n", "",
        d1, d2, mine.size(), cullAll ? (culled ? "; all culled" : "; NOT all culled") : "");
    return d1 == 0 && d2 == 0 && (!cullAll || culled) && (cullAll || !blank(mine));
}

// The CPU ratios engine/peer of one table row, for the closing summary.
struct Headline {
    const char* table;
    int quads;
    double oneDraw, batch, sdlBatched, sdlPerQuad;
};

}  // namespace

template <typename F>
Time timedInPeer(const test::GlContext& gl, bench::SdlRendererPeer& peer, F&& frame) {
    peer.enter();
    const double c0 = threadSeconds();
    const double w0 = wallSeconds();
    frame();
    peer.finish();
    const Time t{threadSeconds() - c0, wallSeconds() - w0};
    peer.leave();
    gl.makeCurrent();
    return t;
}

// A frame of one way timed right after an untimed frame of the same way.
template <typename F>
Time steady(F&& frame) {
    timed(frame);
    return timed(frame);
}

template <typename F>
Time steadyInPeer(const test::GlContext& gl, bench::SdlRendererPeer& peer, F&& frame) {
    timedInPeer(gl, peer, frame);
    return timedInPeer(gl, peer, frame);
}

int main(int argc, char** argv) {
    const bool shortRun = bench::takeShortFlag(argc, argv);
    test::GlContext gl(256, 256);
    if (!gl.ok()) {
        std::fprintf(stderr, "no headless GL context\n");
        return 1;
    }
    std::unique_ptr<bench::SdlRendererPeer> peer = bench::SdlRendererPeer::open(256, 256);
    if (!peer || !gl.makeCurrent()) {
        std::fprintf(stderr, "no SDL2 renderer to compare with\n");
        return 1;
    }
    Engine engine;
    Scene s;
    s.blends = {BlendMode::opaque(), BlendMode::alphaBlend(), BlendMode::get(1, 1),
                BlendMode::get(3, 1)};
    for (const BlendMode* b : s.blends)
        s.contexts.push_back(engine.getContext(colorQuadsContextDesc(b)));
    glGenBuffers(4, s.names);

    bool pixelsAgree = true;
    std::vector<Headline> headlines;
    // Mesa rasterises on the CPU what a device's GPU would; the second table has GL cull every
    // triangle after vertex processing, leaving the CPU work of the driver and the engine.
    for (bool cullAll : {false, true}) {
        if (cullAll) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT_AND_BACK);
            peer->enter();
            peer->setCullAll(true);
            peer->leave();
            gl.makeCurrent();
        }
        const char* table = cullAll ? "culled" : "rasterised";
        std::printf("\n%s ns per quad, thread CPU / wall (to the end of glFinish)\n",
                    cullAll ? "Triangles culled by GL (no rasterising):" : "Rasterised by Mesa:");
        std::printf("%6s | %13s | %13s | %13s | %13s | %13s | %13s | %13s | %5s | %6s\n", "quads",
                    "engine", "naive", "one-draw", "batch floor", "replay", "SDL2 batched",
                    "SDL2 per quad", "own", "flushes");
        for (int n : {1000, 10000}) {
            prebuild(s, n);
            std::vector<const BlendMode*> quadBlends;
            for (int i = 0; i < n; ++i)
                quadBlends.push_back(s.blends[(i / kRun) % s.blends.size()]);
            peer->enter();
            const bool mapped = peer->setQuads(s.transforms, s.colours, quadBlends);
            peer->leave();
            gl.makeCurrent();
            if (!mapped) {
                std::fprintf(stderr, "a blend SDL2 cannot draw\n");
                return 1;
            }
            const int frames = shortRun ? 5 : n >= 10000 ? 120 : 300;
            Times et, vt, f1t, f2t, rt, sbt, sqt;
            std::vector<double> adds;
            // Warm-up: buffers grow to size, Mesa settles.
            for (int w = 0; w < 3; ++w) {
                timed([&] { engineFrame(engine, s); });
                timed([&] { naiveFrame(s); });
                timed([&] { batchFloor(s, true); });
                timedInPeer(gl, *peer, [&] { peer->drawBatched(); });
                timedInPeer(gl, *peer, [&] { peer->drawPerQuad(); });
            }
            unsigned limitFlushes = 0;
            for (int f = 0; f < frames; ++f) {
                et.add(steady([&] { engineFrame(engine, s); }));
                limitFlushes += engine.stats().quadLimitFlushes;
                sbt.add(steadyInPeer(gl, *peer, [&] { peer->drawBatched(); }));
                vt.add(steady([&] { naiveFrame(s); }));
                sqt.add(steadyInPeer(gl, *peer, [&] { peer->drawPerQuad(); }));
                f1t.add(steady([&] { oneDrawFloor(s); }));
                f2t.add(steady([&] { batchFloor(s, false); }));
                rt.add(steady([&] { batchFloor(s, true); }));
                adds.push_back(addSeconds(engine, s));
                glFinish();
            }
            const Time e = et.median(), v = vt.median(), f1 = f1t.median(), f2 = f2t.median(),
                       r = rt.median(), sb = sbt.median(), sq = sqt.median();
            const double add = Times::median(adds);
            const double per = 1e9 / n;
            auto cell = [per](const Time& t) {
                static char buf[8][32];
                static int k = 0;
                char* out = buf[k++ % 8];
                std::snprintf(out, 32, "%6.1f /%6.1f", t.cpu * per, t.wall * per);
                return out;
            };
            const double own = (e.cpu - r.cpu) * per;
            std::printf("%6d | %13s | %13s | %13s | %13s | %13s | %13s | %13s | %5.1f | %6u\n", n,
                        cell(e), cell(v), cell(f1), cell(f2), cell(r), cell(sb), cell(sq), own,
                        limitFlushes);
            std::printf(
                "%6s   CPU: engine/one-draw %.2f, engine/batch floor %.2f, naive/engine %.1f, "
                "engine/SDL2 batched %.2f, engine/SDL2 per quad %.2f\n",
                "", e.cpu / f1.cpu, e.cpu / f2.cpu, v.cpu / e.cpu, e.cpu / sb.cpu, e.cpu / sq.cpu);
            std::printf("%6s   wall: engine/SDL2 batched %.2f, engine/SDL2 per quad %.2f\n", "",
                        e.wall / sb.wall, e.wall / sq.wall);
            std::printf("%6s   add step alone %.1f ns/quad; own = engine CPU - replay CPU\n", "",
                        add * per);
            pixelsAgree = samePicture(gl, engine, s, *peer, cullAll) && pixelsAgree;
            headlines.push_back(
                {table, n, e.cpu / f1.cpu, e.cpu / f2.cpu, e.cpu / sb.cpu, e.cpu / sq.cpu});
        }
    }
    glDeleteBuffers(4, s.names);
    peer.reset();

    std::printf(
        "\nHeadline, thread CPU time per quad, engine against each (below 1: the engine "
        "is cheaper):\n");
    std::printf("%-10s | %6s | %9s | %11s | %12s | %13s\n", "", "quads", "one-draw", "batch floor",
                "SDL2 batched", "SDL2 per quad");
    double highest = 0.0;
    for (const Headline& h : headlines) {
        std::printf("%-10s | %6d | %9.2f | %11.2f | %12.2f | %13.2f\n", h.table, h.quads, h.oneDraw,
                    h.batch, h.sdlBatched, h.sdlPerQuad);
        highest = std::max(highest, h.sdlBatched);
    }
    const bool met = highest <= 1.0;
    std::printf("target: engine/SDL2 batched <= 1.00 on CPU in every row: %.2f (highest), %s\n",
                highest, met ? "met" : "MISSED");
    if (!pixelsAgree) {
        std::printf("The engine's and SDL2's pictures differ\n");
        return 3;
    }
    return met ? 0 : 2;
}

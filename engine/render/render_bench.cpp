// Frame of N coloured quads in a few contexts (runs of 50 quads, four blend states), drawn in
// a headless Mesa context five ways, frame after frame in turn:
// - engine: elements added to the render engine and flushed;
// - naive: every quad on its own, binding, uploading and setting its state;
// - one-draw floor: the same quads prebuilt in a GL buffer, drawn with one call in one state;
// - batch floor: the same buffer drawn with the engine's own batches (one call and one blend
//   change per run), prebuilt;
// - replay: the batch floor with the vertices uploaded every frame, which is exactly the GL
//   work the engine's flush hands to Mesa. The engine's own work per quad (add, fill, flush)
//   is the engine's time less the replay's.
// Each figure is the thread's CPU time, and wall time up to the end of glFinish, per quad: the
// median over the frames, which a busy machine disturbs far less than the mean. The ratios are
// of CPU time: wall time is mostly Mesa's rasterising, the same for every way, and would hide
// what the engine adds over the floors.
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

}  // namespace

int main() {
    test::GlContext gl(256, 256);
    if (!gl.ok()) {
        std::fprintf(stderr, "no headless GL context\n");
        return 1;
    }
    Engine engine;
    Scene s;
    s.blends = {BlendMode::opaque(), BlendMode::alphaBlend(), BlendMode::get(1, 1),
                BlendMode::get(3, 1)};
    for (const BlendMode* b : s.blends)
        s.contexts.push_back(engine.getContext(colorQuadsContextDesc(b)));
    glGenBuffers(4, s.names);

    // Mesa rasterises on the CPU what a device's GPU would; the second table has GL cull every
    // triangle after vertex processing, leaving the CPU work of the driver and the engine.
    for (bool cullAll : {false, true}) {
        if (cullAll) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT_AND_BACK);
        }
        std::printf("\n%s ns per quad, thread CPU / wall (to the end of glFinish)\n",
                    cullAll ? "Triangles culled by GL (no rasterising):" : "Rasterised by Mesa:");
        std::printf("%6s | %13s | %13s | %13s | %13s | %13s | %5s | %9s %9s %9s | %6s\n", "quads",
                    "engine", "naive", "one-draw", "batch floor", "replay", "own", "eng/1draw",
                    "eng/batch", "naive/eng", "flushes");
        for (int n : {1000, 10000}) {
            prebuild(s, n);
            const int frames = n >= 10000 ? 40 : 300;
            Times et, vt, f1t, f2t, rt;
            std::vector<double> adds;
            // Warm-up: buffers grow to size, Mesa settles.
            for (int w = 0; w < 3; ++w) {
                timed([&] { engineFrame(engine, s); });
                timed([&] { naiveFrame(s); });
                timed([&] { batchFloor(s, true); });
            }
            unsigned limitFlushes = 0;
            for (int f = 0; f < frames; ++f) {
                et.add(timed([&] { engineFrame(engine, s); }));
                limitFlushes += engine.stats().quadLimitFlushes;
                vt.add(timed([&] { naiveFrame(s); }));
                f1t.add(timed([&] { oneDrawFloor(s); }));
                f2t.add(timed([&] { batchFloor(s, false); }));
                rt.add(timed([&] { batchFloor(s, true); }));
                adds.push_back(addSeconds(engine, s));
                glFinish();
            }
            const Time e = et.median(), v = vt.median(), f1 = f1t.median(), f2 = f2t.median(),
                       r = rt.median();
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
            std::printf(
                "%6d | %13s | %13s | %13s | %13s | %13s | %5.1f | %9.2f %9.2f %9.1f | %6u\n", n,
                cell(e), cell(v), cell(f1), cell(f2), cell(r), own, e.cpu / f1.cpu, e.cpu / f2.cpu,
                v.cpu / e.cpu, limitFlushes);
            std::printf(
                "%6s   add step alone %.1f ns/quad; ratios of CPU time; own = engine CPU - "
                "replay CPU\n",
                "", add * per);
        }
    }
    glDeleteBuffers(4, s.names);
    return 0;
}

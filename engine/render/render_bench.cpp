// Frame of N coloured quads in a few contexts: the engine's add + flush against a naive path
// that sets the state and draws every quad on its own. Runs in a headless Mesa context.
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

Transform quadAt(int i) {
    float x = static_cast<float>((i * 7) % 240) + 4;
    float y = static_cast<float>((i * 13) % 240) + 4;
    return Transform{6, 0, x, 0, 6, y};
}

Rgba colourOf(int i) {
    return Rgba(static_cast<uint8_t>(i * 3), static_cast<uint8_t>(i * 5), 200, 160);
}

struct Result {
    double seconds = 0;
    unsigned drawCalls = 0;
    unsigned stateChanges = 0;
};

Result engineFrame(Engine& engine, const std::vector<Context*>& contexts, int n) {
    FrameAllocator::instance().reset();
    double t0 = threadSeconds();
    engine.setViewport(Rect<float>(0, 0, 256, 256));
    for (int i = 0; i < n; ++i) {
        Context* c = contexts[(i / kRun) % contexts.size()];
        engine.addElement(std::make_unique<ColorQuadElement>(c, colourOf(i), quadAt(i)));
    }
    engine.flush();
    double t1 = threadSeconds();
    glFinish();
    return {t1 - t0, engine.stats().drawCalls, engine.stats().stateChanges};
}

// What drawing without the engine looks like: every quad binds, uploads and sets its state.
Result naiveFrame(GLuint arrayBuffer, GLuint indexBuffer,
                  const std::vector<const BlendMode*>& blends, int n) {
    static const GLushort kIndices[6] = {0, 1, 2, 2, 1, 3};
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof kIndices, kIndices, GL_STATIC_DRAW);
    Result r;
    double t0 = threadSeconds();
    for (int i = 0; i < n; ++i) {
        Transform t = quadAt(i);
        Rgba c = colourOf(i);
        ColoredVertex v[4];
        const float unit[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}};
        for (int k = 0; k < 4; ++k) {
            float u = unit[k][0], w = unit[k][1];
            v[k] = ColoredVertex{
                t.a * u + t.b * w + t.tx, t.c * u + t.d * w + t.ty, c.r, c.g, c.b, c.a};
        }
        const BlendMode* blend = blends[(i / kRun) % blends.size()];
        glBindBuffer(GL_ARRAY_BUFFER, arrayBuffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_DYNAMIC_DRAW);
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, sizeof(ColoredVertex), nullptr);
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(ColoredVertex), reinterpret_cast<void*>(8));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        if (blend == BlendMode::opaque()) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            glBlendFunc(blend->src, blend->dst);
        }
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        r.stateChanges += blend == BlendMode::opaque() ? 7 : 8;
        ++r.drawCalls;
    }
    r.seconds = threadSeconds() - t0;
    glFinish();
    return r;
}

}  // namespace

int main() {
    test::GlContext gl(256, 256);
    if (!gl.ok()) {
        std::fprintf(stderr, "no headless GL context\n");
        return 1;
    }
    Engine engine;
    std::vector<const BlendMode*> blends = {BlendMode::opaque(), BlendMode::alphaBlend(),
                                            BlendMode::get(1, 1), BlendMode::get(3, 1)};
    std::vector<Context*> contexts;
    for (const BlendMode* b : blends)
        contexts.push_back(engine.getContext(colorQuadsContextDesc(b)));
    GLuint names[2];
    glGenBuffers(2, names);

    // Mesa rasterises on the CPU what a device's GPU would; the second table has GL cull every
    // triangle after vertex processing, leaving the CPU work of the driver and the engine.
    for (bool cullAll : {false, true}) {
        if (cullAll) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT_AND_BACK);
        }
        std::printf("%s\n",
                    cullAll ? "triangles culled by GL (no rasterising):" : "rasterised by Mesa:");
        std::printf("%8s %8s | %12s %6s %7s | %12s %6s %7s | %7s\n", "quads", "runs", "engine ns/q",
                    "draws", "states", "naive ns/q", "draws", "states", "speedup");
        for (int n : {100, 1000, 10000}) {
            const int frames = n >= 10000 ? 20 : 200;
            Result e, v;
            engineFrame(engine, contexts, n);  // warm-up: buffers grow to size
            naiveFrame(names[0], names[1], blends, n);
            for (int f = 0; f < frames; ++f) {
                Result r = engineFrame(engine, contexts, n);
                e.seconds += r.seconds;
                e.drawCalls = r.drawCalls;
                e.stateChanges = r.stateChanges;
                Result q = naiveFrame(names[0], names[1], blends, n);
                v.seconds += q.seconds;
                v.drawCalls = q.drawCalls;
                v.stateChanges = q.stateChanges;
            }
            double eNs = e.seconds / frames / n * 1e9;
            double vNs = v.seconds / frames / n * 1e9;
            int runs = (n + kRun - 1) / kRun;
            std::printf("%8d %8d | %12.1f %6u %7u | %12.1f %6u %7u | %6.1fx\n", n, runs, eNs,
                        e.drawCalls, e.stateChanges, vNs, v.drawCalls, v.stateChanges, vNs / eNs);
        }
    }
    glDeleteBuffers(2, names);
    return 0;
}

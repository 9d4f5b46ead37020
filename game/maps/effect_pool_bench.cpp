// One frame of a full effect pool (100 entries, 1000 debris, 1000 spray, 200 petals on a sakura
// place: update, draw and the render engine's flush) beside the same frame of an empty pool,
// over the built data in a headless 480 x 320 Mesa context. The pool is topped up between
// frames, outside the timing, and each frame is finished (rasterised) after its flush, also
// outside. Prints the median cost of each part; the target is the full frame's update + draw +
// flush alone, under 1.5 ms (exit status 2 above it). "--short" runs a few frames of each.
#include <GLES/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "engine/render/frame_allocator.h"
#include "game/maps/effect_pool.h"
#include "game/maps/map_test_support.h"
#include "tests/support/bench_short.h"

using namespace vosk;

namespace {

constexpr float kFrame60 = 1.0f / 60;
constexpr double kTargetSeconds = 1500e-6;

double threadSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void fill(EffectPool& pool, int frame) {
    EffectSpawn e;
    for (int i = 0; pool.spawnKind(i % 14 == 6 ? 0 : i % 14, e); ++i)
        e.position = {static_cast<float>(20 + (i * 37) % 440), static_cast<float>(60 + i % 200)};
    for (int i = 0;; ++i) {
        e.position = {static_cast<float>(10 + (i * 13 + frame) % 460), 300};
        e.vector = {0.5f, 1};
        e.scale = 100;  // airborne until it lands
        e.secondScale = 1;
        e.kind = i % 5;
        const bool debris = pool.spawn(EffectKind::Debris, e);
        const bool spray = pool.spawn(EffectKind::Spray, e);
        const bool petal = pool.spawn(EffectKind::Petal, e);
        if (!debris && !spray && !petal)
            break;
    }
}

// Median thread CPU seconds of each part of a frame.
struct Frame {
    double update = 0;
    double draw = 0;
    double flush = 0;
    double raster = 0;
    double ours() const { return update + draw + flush; }
};

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

class EffectPoolBench : public test::MapTest {
  public:
    EffectPoolBench() : test::MapTest(480, 320) {}
    void TestBody() override {}

    Frame frame(bool full, int frames) {
        test::TestPlace place(0, 40);
        place.setPlace(PlaceId::Sakura);
        EffectPool& pool = *place.effectPool();
        std::vector<double> update, draw, flush, raster, ours;
        for (int f = 0; f < frames; ++f) {
            if (full)
                fill(pool, f);
            // As the game's frame starts: last frame's elements and quads are done with.
            vre::FrameAllocator::instance().reset();
            world.engine.setViewport(Rect<float>(0, 0, 480, 320));
            const double t0 = threadSeconds();
            pool.update(kFrame60, kFrame60);
            const double t1 = threadSeconds();
            pool.draw({0, 0}, Rect<float>(0, 0, 480, 320), Transform{});
            const double t2 = threadSeconds();
            world.engine.flush();
            const double t3 = threadSeconds();
            // Mesa rasterises on this thread when the frame is finished; left pending, it would
            // run inside the next frame's upload and be counted as the pool's.
            glFinish();
            const double t4 = threadSeconds();
            update.push_back(t1 - t0);
            draw.push_back(t2 - t1);
            flush.push_back(t3 - t2);
            raster.push_back(t4 - t3);
            ours.push_back(t3 - t0);
        }
        Frame m;
        m.update = median(update);
        m.draw = median(draw);
        m.flush = median(flush);
        m.raster = median(raster);
        whole_ = median(ours);
        return m;
    }
    double whole() const { return whole_; }

  private:
    double whole_ = 0;
};

void print(const char* name, const Frame& f, double whole) {
    std::printf(
        "%-6s update %7.1f us, draw %7.1f us, flush %7.1f us: %7.1f us "
        "(rasterisation %7.1f us)\n",
        name, f.update * 1e6, f.draw * 1e6, f.flush * 1e6, whole * 1e6, f.raster * 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = vosk::bench::takeShortFlag(argc, argv) ? 10 : 300;
    setenv("EGL_PLATFORM", "surfaceless", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    EffectPoolBench bench;
    const Frame empty = bench.frame(false, frames);
    const double emptyWhole = bench.whole();
    const Frame full = bench.frame(true, frames);
    const double fullWhole = bench.whole();
    std::printf("effect pool frame, medians of thread CPU time, 480 x 320:\n");
    print("empty", empty, emptyWhole);
    print("full", full, fullWhole);
    // The empty frame (a few microseconds) only shows the fixed cost; a ratio over it follows
    // the noise, so the target is the full frame's absolute time.
    const bool met = fullWhole < kTargetSeconds;
    std::printf("target: full frame's update + draw + flush < %.0f us: %.1f us, %s\n",
                kTargetSeconds * 1e6, fullWhole * 1e6, met ? "met" : "MISSED");
    return met ? 0 : 2;
}

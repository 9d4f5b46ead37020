// One frame of a full effect pool (100 entries, 1000 debris, 1000 spray, 200 petals on a sakura
// place: update, draw and the render engine's flush) against the same frame of an empty pool,
// over the built data in a headless Mesa context. The pool is topped up between frames, outside
// the timing. Prints the median cost of each; the target is the full frame's time alone.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "game/maps/effect_pool.h"
#include "game/maps/map_test_support.h"

using namespace vosk;

namespace {

constexpr int kFrames = 300;
constexpr float kFrame60 = 1.0f / 60;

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
        const bool debris = pool.spawnListEffectA(e);
        const bool spray = pool.spawnListEffectB(e);
        const bool petal = pool.spawnRandomListEffect(e);
        if (!debris && !spray && !petal)
            break;
    }
}

class EffectPoolBench : public test::MapTest {
  public:
    void TestBody() override {}

    // Median seconds of one frame.
    double frame(bool full) {
        test::TestPlace place(0, 40);
        place.sakura = true;
        EffectPool& pool = *place.effectPool();
        std::vector<double> times;
        for (int f = 0; f < kFrames; ++f) {
            if (full)
                fill(pool, f);
            app->engine_.setViewport(Rect<float>(0, 0, 480, 320));
            const double t0 = threadSeconds();
            pool.update(kFrame60, kFrame60);
            pool.draw({0, 0}, Rect<float>(0, 0, 480, 320), Transform{});
            app->engine_.flush();
            times.push_back(threadSeconds() - t0);
        }
        std::nth_element(times.begin(), times.begin() + kFrames / 2, times.end());
        return times[kFrames / 2];
    }
};

}  // namespace

int main() {
    setenv("EGL_PLATFORM", "surfaceless", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    EffectPoolBench bench;
    const double empty = bench.frame(false);
    const double full = bench.frame(true);
    std::printf("effect pool frame, empty: %8.1f us\n", empty * 1e6);
    std::printf("effect pool frame, full:  %8.1f us (target < 1500 us: %s)\n", full * 1e6,
                full < 1500e-6 ? "met" : "MISSED");
    // The empty frame (a few microseconds) only shows the fixed cost; a ratio over it follows
    // the noise, so the target is the full frame's absolute time.
    return full < 1500e-6 ? 0 : 2;
}

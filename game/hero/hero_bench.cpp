// One hero frame (update, body and trail drawn, the render engine's flush) with a full stroke of
// 1000 cut points against the same frame with an empty stroke, over the built data folder in a
// headless Mesa context. Prints the cost of each and the full stroke's extra cost as a share of a
// 60 fps frame; exit status 2 when that is 5 % or more. Each frame starts with fresh frame
// memory and with the frame before rasterised (glFinish, untimed): Mesa rasterises on the
// calling thread here, pixel work a phone's GPU does on its own, so it is shown apart and not
// counted in the share. The two strokes' frames take turns in blocks, so a change in the
// machine's load falls on both. "--short" runs a few blocks of a few frames.
#include <GLES/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "engine/render/frame_allocator.h"
#include "game/hero/hero_bench_data.h"
#include "game/hero/hero_test_support.h"
#include "tests/support/bench_short.h"

using namespace vosk;

namespace {

constexpr int kBlockFrames = 20;
constexpr int kBlocks = 20;
constexpr double kFrame60 = 1.0 / 60;

double threadSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

class HeroBench : public test::HeroTest {
  public:
    void TestBody() override {}
    bool useBuiltData() { return test::useBuiltHeroData(bundle); }

    // Each frame's seconds, of one stroke's frames.
    struct Times {
        std::vector<double> frame;   // update, drawing and flush
        std::vector<double> raster;  // the glFinish after the flush
    };

    // frames frames with a stroke of points cut points, added to into.
    void frames(int points, int frames, Times& into) {
        auto hero = makeHero({240, 0});
        hero->setState(kHeroSlashing);
        std::vector<Vec2<float>> stroke;
        for (int i = 0; i < points; ++i) {
            // Ten zigzag segments across the screen, three units between points.
            const int within = i % 100;
            stroke.push_back(
                {40 + 3.0f * static_cast<float>(within),
                 60 + 20.0f * static_cast<float>(i / 100) + static_cast<float>(within % 10)});
        }
        for (int f = 0; f < frames; ++f) {
            // The slash eats the stroke as it goes: lay it out afresh, outside the timed part.
            setStroke(*hero, stroke);
            for (int i = 0; i < points; ++i) {
                HeroTestAccess::stroke(*hero).points[static_cast<size_t>(i)].segment = i / 100;
                HeroTestAccess::stroke(*hero).points[static_cast<size_t>(i)].time =
                    0.001f * static_cast<float>(i % 100);
            }
            // Fresh frame memory, as each of the game's frames starts with, and the last
            // frame's pixels done, so no frame pays for the one before.
            vre::FrameAllocator::instance().reset();
            glFinish();
            world.engine.setViewport(Rect<float>(0, 0, 480, 320));
            const double t0 = threadSeconds();
            hero->update(kFrame60);
            hero->drawBody({0, 0}, Transform{});
            hero->drawTrail({0, 0}, Transform{});
            world.engine.flush();
            const double t1 = threadSeconds();
            glFinish();
            into.frame.push_back(t1 - t0);
            into.raster.push_back(threadSeconds() - t1);
            HeroTestAccess::phase(*hero).state = kHeroSlashing;
        }
    }
};

}  // namespace

double median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

int main(int argc, char** argv) {
    const bool shortRun = vosk::bench::takeShortFlag(argc, argv);
    setenv("EGL_PLATFORM", "surfaceless", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    HeroBench bench;
    if (!bench.useBuiltData()) {
        std::fprintf(stderr, "no built hero data in %s\n", INKBLADE_DATA_DIR);
        return 1;
    }
    HeroBench::Times emptyTimes, fullTimes;
    const int blocks = shortRun ? 2 : kBlocks;
    const int perBlock = shortRun ? 5 : kBlockFrames;
    for (int b = 0; b < blocks; ++b) {
        bench.frames(0, perBlock, emptyTimes);
        bench.frames(Hero::kStrokeCapacity, perBlock, fullTimes);
    }
    const double empty = median(emptyTimes.frame), full = median(fullTimes.frame);
    const double share = (full - empty) / kFrame60;
    std::printf("hero frame, empty stroke: %8.1f us (rasterisation apart: %8.1f us)\n", empty * 1e6,
                median(emptyTimes.raster) * 1e6);
    std::printf("hero frame, 1000 points:  %8.1f us (rasterisation apart: %8.1f us)\n", full * 1e6,
                median(fullTimes.raster) * 1e6);
    const bool met = share < 0.05;
    std::printf(
        "target: full stroke's extra cost < 5 %% of a 60 fps frame: %.1f us = %.2f %%, %s\n",
        (full - empty) * 1e6, share * 100, met ? "met" : "MISSED");
    return met ? 0 : 2;
}

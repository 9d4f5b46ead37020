// One hero frame (update, body and trail drawn, the render engine's flush) with a full stroke of
// 1000 cut points against the same frame with an empty stroke, over the built data folder in a
// headless Mesa context. Prints the cost of each and the full stroke's extra cost as a share of a
// 60 fps frame; exit status 2 when that is 5 % or more.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "game/hero/hero_bench_data.h"
#include "game/hero/hero_test_support.h"

using namespace vosk;

namespace {

constexpr int kFrames = 400;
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

    // Median seconds of one frame with a stroke of points cut points.
    double frame(int points) {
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
        std::vector<double> times;
        for (int f = 0; f < kFrames; ++f) {
            // The slash eats the stroke as it goes: lay it out afresh, outside the timed part.
            setStroke(*hero, stroke);
            for (int i = 0; i < points; ++i) {
                hero->strokePoints_[static_cast<size_t>(i)].segment = i / 100;
                hero->strokePoints_[static_cast<size_t>(i)].time =
                    0.001f * static_cast<float>(i % 100);
            }
            app->engine_.setViewport(Rect<float>(0, 0, 480, 320));
            const double t0 = threadSeconds();
            hero->update(kFrame60);
            hero->drawBody({0, 0}, Transform{});
            hero->drawTrail({0, 0}, Transform{});
            app->engine_.flush();
            times.push_back(threadSeconds() - t0);
            hero->state_ = kHeroSlashing;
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
    HeroBench bench;
    if (!bench.useBuiltData()) {
        std::fprintf(stderr, "no built hero data in %s\n", INKBLADE_DATA_DIR);
        return 1;
    }
    const double empty = bench.frame(0);
    const double full = bench.frame(Hero::kStrokeCapacity);
    const double share = (full - empty) / kFrame60;
    std::printf("hero frame, empty stroke: %8.1f us\n", empty * 1e6);
    std::printf("hero frame, 1000 points:  %8.1f us\n", full * 1e6);
    const bool met = share < 0.05;
    std::printf(
        "target: full stroke's extra cost < 5 %% of a 60 fps frame: %.1f us = %.2f %%, %s\n",
        (full - empty) * 1e6, share * 100, met ? "met" : "MISSED");
    return met ? 0 : 2;
}

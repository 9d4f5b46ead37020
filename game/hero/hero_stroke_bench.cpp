// The hero's per-frame stroke work: a finger move (continueStroke), the blade's step
// (slashStep) and, when a segment is done, the choice of the next state (chooseAfterSlash).
// Measured with a full stroke of 1000 points, in one and in ten segments, against an empty
// one, over the built data folder in a headless Mesa context; prints the mean cost per frame of
// each and the full stroke's worst extra cost as a share of a 60 fps frame (exit status 2 at
// 2 % or more). "--short" runs a few rounds.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "game/hero/hero_bench_data.h"
#include "game/hero/hero_test_support.h"
#include "tests/support/bench_short.h"

using namespace vosk;

namespace {

constexpr double kFrame60 = 1.0 / 60;

double threadSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Cost {
    double drawing = 0;   // mean seconds of a finger move while the stroke grows
    double slashing = 0;  // mean seconds of a slashing frame
};

class StrokeBench : public test::HeroTest {
  public:
    void TestBody() override {}
    bool useBuiltData() { return test::useBuiltHeroData(bundle); }

    // The frames of drawing points points as segments of a zigzag, then of slashing them all.
    // One long segment is the worst case: each move re-marks it and each step walks it.
    Cost run(int points, int segments, int rounds) {
        auto hero = makeHero({240, 0});
        hero->setState(kHeroStanding);
        HeroTestAccess::stroke(*hero).viewRect = Rect<float>(0, 0, 480, 320);
        // Room for every segment, drawn at no cost.
        HeroTestAccess::stroke(*hero).slashCountLimit = segments + 1;
        HeroTestAccess::vitals(*hero).strokeCostFactor = 0;
        const int perSegment = std::max(1, points / segments);
        double drawing = 0, slashing = 0;
        long drawFrames = 0, slashFrames = 0;
        for (int round = 0; round < rounds; ++round) {
            hero->clearStroke();
            HeroTestAccess::phase(*hero).state =
                kHeroGesture;  // no stamina or time rule ends the drawing
            HeroTestAccess::vitals(*hero).stamina = hero->vitals().maxStamina;
            for (int i = 0; i < points; ++i) {
                const int within = i % perSegment;
                const Vec2<float> q(40 + 0.3f * static_cast<float>(within),
                                    60 + 20.0f * static_cast<float>(i / perSegment) +
                                        static_cast<float>(within % 10));
                const double t0 = threadSeconds();
                if (within == 0)
                    hero->touchBegan(q, {0, 0}, 0);
                else
                    hero->continueStroke(q);
                drawing += threadSeconds() - t0;
                ++drawFrames;
            }
            // The stroke is drawn at cost 0 in the gesture; mark it to be cut.
            for (int i = 0; i < hero->stroke().pointCount; ++i)
                HeroTestAccess::stroke(*hero).points[static_cast<size_t>(i)].status = 1;
            HeroTestAccess::phase(*hero).state = kHeroSlashing;
            HeroTestAccess::stroke(*hero).slashProgress = 0;
            // An empty stroke still takes its frames: as many as a full one.
            const int frames = points > 0 ? 1 << 30 : 100;
            for (int f = 0; f < frames; ++f) {
                const double t0 = threadSeconds();
                hero->continueStroke({300, 100});
                hero->slashStep(1);
                slashing += threadSeconds() - t0;
                ++slashFrames;
                if (hero->stroke().pointCount == 0 && points > 0)
                    break;
                if (hero->phase().state != kHeroSlashing) {
                    HeroTestAccess::phase(*hero).state = kHeroSlashing;
                    HeroTestAccess::stroke(*hero).slashProgress = 0;
                }
            }
        }
        return {drawing / std::max(1L, drawFrames), slashing / std::max(1L, slashFrames)};
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = vosk::bench::takeShortFlag(argc, argv) ? 3 : 40;
    setenv("EGL_PLATFORM", "surfaceless", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    StrokeBench bench;
    if (!bench.useBuiltData()) {
        std::fprintf(stderr, "no built hero data in %s\n", INKBLADE_DATA_DIR);
        return 1;
    }
    const Cost empty = bench.run(0, 1, rounds);
    std::printf("slashing frame, empty stroke:         %8.3f us\n", empty.slashing * 1e6);
    double worst = 0;
    for (int segments : {1, 10}) {
        const Cost full = bench.run(Hero::kStrokeCapacity, segments, rounds);
        std::printf(
            "1000 points in %2d segment(s): finger move %8.3f us, slashing frame %8.3f us\n",
            segments, full.drawing * 1e6, full.slashing * 1e6);
        worst = std::max({worst, full.drawing, full.slashing - empty.slashing});
    }
    const bool met = worst / kFrame60 < 0.02;
    std::printf(
        "target: full stroke's extra cost per frame < 2 %% of a 60 fps frame: %.3f us = %.3f "
        "%%, %s\n",
        worst * 1e6, worst / kFrame60 * 100, met ? "met" : "MISSED");
    return met ? 0 : 2;
}

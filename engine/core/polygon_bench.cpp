// Times Polygon::cut against the same split done with a general polygon clipper (Boost.Geometry:
// the outline intersected with a large box on each side of the slash line).

#include <benchmark/benchmark.h>

// GCC cannot see that Boost.Geometry's rescale policy always sets its scale factor before use
// and warns inside the library when the clipper is inlined here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#pragma GCC diagnostic pop
#include <chrono>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/polygon.h"

namespace {

namespace bg = boost::geometry;
using vosk::Polygon;
using P = vosk::Vec2<float>;
using BPoint = bg::model::d2::point_xy<float>;
using BPolygon = bg::model::polygon<BPoint>;  // clockwise, closed: the outline's own winding
using BMulti = bg::model::multi_polygon<BPolygon>;

constexpr int kSlashes = 64;
constexpr double kPi = 3.14159265358979323846;

struct Scenario {
    Polygon outline;
    BPolygon boostOutline;
    std::vector<std::pair<P, P>> slashes;
    float reach = 0.0f;  // half-size of the clip boxes
};

// An enemy-sized concave outline (star-shaped, random radii) and slashes through it.
Scenario makeScenario(int corners) {
    std::mt19937 rng(1000u + static_cast<unsigned>(corners));
    std::uniform_real_distribution<float> jitter(0.2f, 0.8f);
    std::uniform_real_distribution<float> radius(40.0f, 100.0f);
    std::vector<P> pts;
    for (int i = 0; i < corners; ++i) {
        const double angle = (i + jitter(rng)) * 2.0 * kPi / corners;
        const float r = radius(rng);
        pts.emplace_back(240.0f + r * static_cast<float>(std::cos(angle)),
                         160.0f + r * static_cast<float>(std::sin(angle)));
    }
    Scenario s;
    s.outline = Polygon(pts);
    for (const P& p : s.outline.points()) {
        bg::append(s.boostOutline.outer(), BPoint(p.x, p.y));
    }
    bg::append(s.boostOutline.outer(), BPoint(s.outline.points()[0].x, s.outline.points()[0].y));

    const vosk::Rect<float> box = s.outline.boundingRect();
    s.reach = 2.0f * (box.size.x + box.size.y);
    std::uniform_real_distribution<float> offset(-25.0f, 25.0f);
    std::uniform_real_distribution<double> turn(0.0, 2.0 * kPi);
    const P centre = s.outline.centroid();
    for (int i = 0; i < kSlashes; ++i) {
        const double t = turn(rng);
        const P dir(static_cast<float>(std::cos(t)), static_cast<float>(std::sin(t)));
        const P through = centre + P(offset(rng), offset(rng));
        s.slashes.emplace_back(through - dir * 200.0f, through + dir * 200.0f);
    }
    return s;
}

// The outline clipped by a box covering everything on one side of the line (positive: left of
// a -> b, as Polygon::cut counts sides).
void boostSplit(const Scenario& s, P a, P b, BMulti& positive, BMulti& negative) {
    const P d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    const P u = d * (1.0f / length);
    const P n(-u.y, u.x);
    const P start = a - u * s.reach;
    const P end = a + u * (length + s.reach);
    const P out = n * s.reach;

    BPolygon left;
    bg::append(left.outer(), BPoint(start.x, start.y));
    bg::append(left.outer(), BPoint(start.x + out.x, start.y + out.y));
    bg::append(left.outer(), BPoint(end.x + out.x, end.y + out.y));
    bg::append(left.outer(), BPoint(end.x, end.y));
    bg::append(left.outer(), BPoint(start.x, start.y));
    BPolygon right;
    bg::append(right.outer(), BPoint(start.x, start.y));
    bg::append(right.outer(), BPoint(end.x, end.y));
    bg::append(right.outer(), BPoint(end.x - out.x, end.y - out.y));
    bg::append(right.outer(), BPoint(start.x - out.x, start.y - out.y));
    bg::append(right.outer(), BPoint(start.x, start.y));

    positive.clear();
    negative.clear();
    bg::intersection(s.boostOutline, left, positive);
    bg::intersection(s.boostOutline, right, negative);
}

double piecesArea(const std::vector<Polygon>& pieces) {
    double area = 0.0;
    for (const Polygon& p : pieces)
        area += p.signedArea();
    return area;
}

// Both ways must agree on what they split, or the comparison means nothing. Slashes where the
// cut drops a piece (two neighbouring points in one unit cell) are left out of the check.
bool sameSplit(const Scenario& s) {
    BMulti positive, negative;
    const double area = s.outline.signedArea();
    const double tolerance = 1e-3 * area;
    int compared = 0;
    for (const auto& slash : s.slashes) {
        const Polygon::CutResult ours = s.outline.cut(slash.first, slash.second);
        if (std::fabs(piecesArea(ours.first) + piecesArea(ours.second) - area) > tolerance) {
            continue;
        }
        ++compared;
        boostSplit(s, slash.first, slash.second, positive, negative);
        if (std::fabs(piecesArea(ours.first) - bg::area(positive)) > tolerance ||
            std::fabs(piecesArea(ours.second) - bg::area(negative)) > tolerance) {
            return false;
        }
    }
    return compared >= kSlashes / 2;
}

void BM_PolygonCut(benchmark::State& state) {
    const Scenario s = makeScenario(static_cast<int>(state.range(0)));
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& slash = s.slashes[i++ % kSlashes];
        Polygon::CutResult result = s.outline.cut(slash.first, slash.second);
        benchmark::DoNotOptimize(result);
    }
}

void BM_BoostGeometrySplit(benchmark::State& state) {
    const Scenario s = makeScenario(static_cast<int>(state.range(0)));
    BMulti positive, negative;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& slash = s.slashes[i++ % kSlashes];
        boostSplit(s, slash.first, slash.second, positive, negative);
        benchmark::DoNotOptimize(positive);
        benchmark::DoNotOptimize(negative);
    }
}

// Both ways over the same slashes in one loop; reports each one's time per cut and the ratio.
void BM_CutVersusBoostGeometry(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Scenario s = makeScenario(static_cast<int>(state.range(0)));
    if (!sameSplit(s)) {
        state.SkipWithError("the two splits disagree");
        return;
    }
    BMulti positive, negative;
    double oursNs = 0.0, boostNs = 0.0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        for (const auto& slash : s.slashes) {
            Polygon::CutResult result = s.outline.cut(slash.first, slash.second);
            benchmark::DoNotOptimize(result);
        }
        const Clock::time_point t1 = Clock::now();
        for (const auto& slash : s.slashes) {
            boostSplit(s, slash.first, slash.second, positive, negative);
            benchmark::DoNotOptimize(positive);
            benchmark::DoNotOptimize(negative);
        }
        const Clock::time_point t2 = Clock::now();
        oursNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        boostNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    const double cuts = static_cast<double>(state.iterations()) * kSlashes;
    state.counters["cut_ns"] = oursNs / cuts;
    state.counters["boost_ns"] = boostNs / cuts;
    state.counters["ratio"] = oursNs > 0.0 ? boostNs / oursNs : 0.0;
}

BENCHMARK(BM_PolygonCut)->Arg(8)->Arg(16)->Arg(32)->Arg(64);
BENCHMARK(BM_BoostGeometrySplit)->Arg(8)->Arg(16)->Arg(32)->Arg(64);
BENCHMARK(BM_CutVersusBoostGeometry)->Arg(8)->Arg(16)->Arg(32)->Arg(64);

}  // namespace

BENCHMARK_MAIN();

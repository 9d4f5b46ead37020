// Times Polygon::cut against the same split done with two general polygon clippers
// (Boost.Geometry and Clipper: the outline intersected with a large box on each side of the
// slash line), and, on convex outlines, against the floor: the work any cut must do written
// plainly (the two crossed edges found in one pass over the corners, each piece written once
// into a list of its own, its area summed to drop a sliver, and handed back in a vector for
// each side). None of the cut's code runs in the floor. The target is on the whole cut over
// that floor.
//
// The side-by-side loops time the calling thread's CPU, so a busy machine shows as spread rather
// than as whatever else ran meanwhile.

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
#include <algorithm>
#include <cmath>
#include <ctime>
#include <polyclipping/clipper.hpp>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/polygon.h"
#include "tests/support/bench_target.h"

namespace {

namespace bg = boost::geometry;
using vosk::Polygon;
using P = vosk::Vec2<float>;
using BPoint = bg::model::d2::point_xy<float>;
using BPolygon = bg::model::polygon<BPoint>;  // clockwise, closed: the outline's own winding
using BMulti = bg::model::multi_polygon<BPolygon>;

namespace cl = ClipperLib;

constexpr int kSlashes = 64;
// Clipper works on integers: coordinates are scaled by this before they go in.
constexpr double kClipperScale = 1024.0;
constexpr double kPi = 3.14159265358979323846;

// The calling thread's CPU time, in nanoseconds.
double threadNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

struct Scenario {
    Polygon outline;
    BPolygon boostOutline;
    cl::Path clipperOutline;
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
    for (const P& p : s.outline.points()) {
        s.clipperOutline.emplace_back(static_cast<cl::cInt>(std::lround(p.x * kClipperScale)),
                                      static_cast<cl::cInt>(std::lround(p.y * kClipperScale)));
    }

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

// Two boxes covering everything on either side of the line a -> b (positive: left of a -> b,
// as Polygon::cut counts sides), each as four corners.
struct SideBoxes {
    P positive[4];
    P negative[4];
};

SideBoxes sideBoxes(const Scenario& s, P a, P b) {
    const P d = b - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    const P u = d * (1.0f / length);
    const P n(-u.y, u.x);
    const P start = a - u * s.reach;
    const P end = a + u * (length + s.reach);
    const P out = n * s.reach;
    return {{start, start + out, end + out, end}, {start, end, end - out, start - out}};
}

// The outline clipped by the box on each side, with Boost.Geometry.
void boostSplit(const Scenario& s, P a, P b, BMulti& positive, BMulti& negative) {
    const SideBoxes boxes = sideBoxes(s, a, b);
    auto polygon = [](const P(&corners)[4]) {
        BPolygon box;
        for (const P& c : corners)
            bg::append(box.outer(), BPoint(c.x, c.y));
        bg::append(box.outer(), BPoint(corners[0].x, corners[0].y));
        return box;
    };
    positive.clear();
    negative.clear();
    bg::intersection(s.boostOutline, polygon(boxes.positive), positive);
    bg::intersection(s.boostOutline, polygon(boxes.negative), negative);
}

// The same with Clipper, in its scaled integer coordinates.
void clipperSplit(const Scenario& s, P a, P b, cl::Paths& positive, cl::Paths& negative) {
    const SideBoxes boxes = sideBoxes(s, a, b);
    auto path = [](const P(&corners)[4]) {
        cl::Path box;
        for (const P& c : corners) {
            box.emplace_back(static_cast<cl::cInt>(std::lround(c.x * kClipperScale)),
                             static_cast<cl::cInt>(std::lround(c.y * kClipperScale)));
        }
        return box;
    };
    for (int side = 0; side < 2; ++side) {
        cl::Clipper clipper;
        clipper.AddPath(s.clipperOutline, cl::ptSubject, true);
        clipper.AddPath(path(side == 0 ? boxes.positive : boxes.negative), cl::ptClip, true);
        clipper.Execute(cl::ctIntersection, side == 0 ? positive : negative, cl::pftNonZero,
                        cl::pftNonZero);
    }
}

double clipperArea(const cl::Paths& paths) {
    double area = 0.0;
    for (const cl::Path& p : paths)
        area += std::fabs(cl::Area(p));
    return area / (kClipperScale * kClipperScale);
}

double piecesArea(const std::vector<Polygon>& pieces) {
    double area = 0.0;
    for (const Polygon& p : pieces)
        area += p.signedArea();
    return area;
}

// All three ways must agree on what they split, or the comparison means nothing. Slashes where
// the cut merges points of one unit cell (and so gives up a sliver) are left out of the check.
bool sameSplit(const Scenario& s) {
    BMulti positive, negative;
    cl::Paths clipperPositive, clipperNegative;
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
        clipperSplit(s, slash.first, slash.second, clipperPositive, clipperNegative);
        if (std::fabs(piecesArea(ours.first) - clipperArea(clipperPositive)) > tolerance ||
            std::fabs(piecesArea(ours.second) - clipperArea(clipperNegative)) > tolerance) {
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

void BM_ClipperSplit(benchmark::State& state) {
    const Scenario s = makeScenario(static_cast<int>(state.range(0)));
    cl::Paths positive, negative;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& slash = s.slashes[i++ % kSlashes];
        clipperSplit(s, slash.first, slash.second, positive, negative);
        benchmark::DoNotOptimize(positive);
        benchmark::DoNotOptimize(negative);
    }
}

// The three ways over the same slashes in one loop; reports each one's time per cut and how
// many times longer each clipper takes than the cut.
void BM_CutVersusClippers(benchmark::State& state) {
    const Scenario s = makeScenario(static_cast<int>(state.range(0)));
    if (!sameSplit(s)) {
        state.SkipWithError("the two splits disagree");
        return;
    }
    BMulti positive, negative;
    cl::Paths clipperPositive, clipperNegative;
    double oursNs = 0.0, boostNs = 0.0, clipperNs = 0.0;
    for (auto _ : state) {
        const double t0 = threadNs();
        for (const auto& slash : s.slashes) {
            Polygon::CutResult result = s.outline.cut(slash.first, slash.second);
            benchmark::DoNotOptimize(result);
        }
        const double t1 = threadNs();
        for (const auto& slash : s.slashes) {
            boostSplit(s, slash.first, slash.second, positive, negative);
            benchmark::DoNotOptimize(positive);
            benchmark::DoNotOptimize(negative);
        }
        const double t2 = threadNs();
        for (const auto& slash : s.slashes) {
            clipperSplit(s, slash.first, slash.second, clipperPositive, clipperNegative);
            benchmark::DoNotOptimize(clipperPositive);
            benchmark::DoNotOptimize(clipperNegative);
        }
        const double t3 = threadNs();
        oursNs += t1 - t0;
        boostNs += t2 - t1;
        clipperNs += t3 - t2;
    }
    const double cuts = static_cast<double>(state.iterations()) * kSlashes;
    state.counters["cut_ns"] = oursNs / cuts;
    state.counters["boost_ns"] = boostNs / cuts;
    state.counters["clipper_ns"] = clipperNs / cuts;
    state.counters["boost_ratio"] = oursNs > 0.0 ? boostNs / oursNs : 0.0;
    state.counters["clipper_ratio"] = oursNs > 0.0 ? clipperNs / oursNs : 0.0;
}

// A convex outline of n corners (an ellipse's, a little jittered) and slashes through it.
Scenario makeConvexScenario(int corners) {
    std::mt19937 rng(2000u + static_cast<unsigned>(corners));
    std::uniform_real_distribution<float> jitter(0.3f, 0.7f);
    std::vector<P> pts;
    for (int i = 0; i < corners; ++i) {
        const double angle = (i + jitter(rng)) * 2.0 * kPi / corners;
        pts.emplace_back(240.0f + 60.0f * static_cast<float>(std::cos(angle)),
                         160.0f + 90.0f * static_cast<float>(std::sin(angle)));
    }
    Scenario s = makeScenario(corners);
    s.outline = Polygon(pts);
    return s;
}

// The result's shape with nothing else: a vector for each side holding one list of points (the
// layout of a vector of polygons). The allocations any cut that returns its pieces pays.
using SidesResult = std::pair<std::vector<std::vector<P>>, std::vector<std::vector<P>>>;

// The floor: the work any cut of a convex outline must do, written plainly. One pass over the
// corners finds the two edges the line crosses; each piece (one crossing, its run of corners,
// the other crossing) is then written once into a list of its own size, closed by summing its
// area in one loop (a sliver under one square unit is dropped) and handed back on its side.
// Runs of a clockwise outline stay clockwise, so no piece needs turning.
void floorCut(const std::vector<P>& points, P a, P b, SidesResult& out) {
    const P d = b - a;
    const auto side = [&](const P& q) { return d.x * (q.y - a.y) - d.y * (q.x - a.x); };
    const std::size_t n = points.size();
    std::size_t into[2] = {0, 0};
    P at[2];
    std::size_t found = 0;
    float prevSide = side(points[n - 1]);
    for (std::size_t i = 0; i < n; ++i) {
        const float qSide = side(points[i]);
        if ((prevSide < 0) != (qSide < 0) && found < 2) {
            const P& prev = points[i == 0 ? n - 1 : i - 1];
            at[found] = prev + (points[i] - prev) * (prevSide / (prevSide - qSide));
            into[found++] = i;
        }
        prevSide = qSide;
    }
    if (found < 2) {
        (side(points[0]) < 0 ? out.second : out.first).push_back(points);
        return;
    }
    for (int k = 0; k < 2; ++k) {
        const std::size_t from = into[k];
        const std::size_t to = into[1 - k];
        const std::size_t count = to > from ? to - from : to + n - from;
        std::vector<P> piece(count + 2);
        piece[0] = at[k];
        for (std::size_t j = 0, c = from; j < count; ++j, c = c + 1 == n ? 0 : c + 1)
            piece[j + 1] = points[c];
        piece[count + 1] = at[1 - k];
        float twiceArea = 0.0f;
        for (std::size_t j = 0; j < piece.size(); ++j) {
            const P& p = piece[j];
            const P& q = piece[j + 1 == piece.size() ? 0 : j + 1];
            twiceArea += p.x * q.y - q.x * p.y;
        }
        if (std::fabs(twiceArea) >= 2.0f)
            (side(points[from]) < 0 ? out.second : out.first).push_back(std::move(piece));
    }
}

double sidesArea(const std::vector<std::vector<P>>& sides) {
    double area = 0.0;
    for (const std::vector<P>& pts : sides) {
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const P& p = pts[i];
            const P& q = pts[i + 1 == pts.size() ? 0 : i + 1];
            area -= 0.5 * (static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y);
        }
    }
    return area;
}

// The cut and the floor must split every slash of a convex outline alike and keep the same
// pieces, wound alike, or the comparison means nothing.
bool sameAsFloor(const Scenario& s) {
    const double tolerance = 1e-3 * s.outline.signedArea();
    for (const auto& slash : s.slashes) {
        const Polygon::CutResult ours = s.outline.cut(slash.first, slash.second);
        SidesResult floor;
        floorCut(s.outline.points(), slash.first, slash.second, floor);
        if (ours.first.size() != floor.first.size() || ours.second.size() != floor.second.size() ||
            std::fabs(piecesArea(ours.first) - sidesArea(floor.first)) > tolerance ||
            std::fabs(piecesArea(ours.second) - sidesArea(floor.second)) > tolerance) {
            return false;
        }
    }
    return true;
}

// The cut and the floor over the same slashes of a convex outline, taking turns in one loop;
// reports each one's thread CPU time per cut and the cut's time over the floor's.
void BM_CutVersusFloor(benchmark::State& state) {
    const Scenario s = makeConvexScenario(static_cast<int>(state.range(0)));
    if (!sameAsFloor(s)) {
        state.SkipWithError("the cut and the floor disagree");
        return;
    }
    double oursNs = 0.0, floorNs = 0.0;
    for (auto _ : state) {
        const double t0 = threadNs();
        for (const auto& slash : s.slashes) {
            Polygon::CutResult result = s.outline.cut(slash.first, slash.second);
            benchmark::DoNotOptimize(result);
        }
        const double t1 = threadNs();
        for (const auto& slash : s.slashes) {
            SidesResult result;
            floorCut(s.outline.points(), slash.first, slash.second, result);
            benchmark::DoNotOptimize(result);
        }
        const double t2 = threadNs();
        oursNs += t1 - t0;
        floorNs += t2 - t1;
    }
    const double cuts = static_cast<double>(state.iterations()) * kSlashes;
    state.counters["cut_ns"] = oursNs / cuts;
    state.counters["floor_ns"] = floorNs / cuts;
    state.counters["cut/floor"] = floorNs > 0.0 ? oursNs / floorNs : 0.0;
}

BENCHMARK(BM_PolygonCut)->Arg(8)->Arg(16)->Arg(32)->Arg(64);
BENCHMARK(BM_BoostGeometrySplit)->Arg(8)->Arg(16)->Arg(32)->Arg(64);
BENCHMARK(BM_ClipperSplit)->Arg(8)->Arg(16)->Arg(32)->Arg(64);
BENCHMARK(BM_CutVersusClippers)->Arg(8)->Arg(16)->Arg(32)->Arg(64);
BENCHMARK(BM_CutVersusFloor)->Arg(8)->Arg(16)->Arg(32)->Arg(64);

}  // namespace

// Target: on every convex outline, the whole cut, with the pieces it hands back, at most twice
// the floor.
int main(int argc, char** argv) {
    std::vector<vosk::bench::Target> targets;
    for (int corners : {8, 16, 32, 64}) {
        const std::string run = "BM_CutVersusFloor/" + std::to_string(corners);
        targets.push_back(
            {"cut / floor, " + std::to_string(corners) + " corners", 2.0,
             [run](const vosk::bench::Results& r) { return r.counter(run, "cut/floor"); }});
    }
    return vosk::bench::runAndCheck(argc, argv, targets);
}

// Times Polygon::cut against the same split done with two general polygon clippers
// (Boost.Geometry and Clipper: the outline intersected with a large box on each side of the
// slash line), and, on convex outlines, against the floor: the half-plane split written plainly
// in one pass over the corners into two reused buffers, each side then closed as every kept
// piece must be (points of one unit cell merged, a piece under one square unit dropped,
// collinear corners erased, the winding turned clockwise) and handed back as a list of points
// in a vector for each side, the allocations any cut returning its pieces pays. None of the
// cut's code runs in the floor. The target is on the whole cut over that floor.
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
#include <cfloat>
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

// The floor: one pass over a convex outline's corners, each written to the side it lies on and
// each crossing edge's meeting point to both. The buffers keep their capacity between calls.
void onePassSplit(const std::vector<P>& points, P a, P b, std::vector<P>& positive,
                  std::vector<P>& negative) {
    positive.clear();
    negative.clear();
    const P d = b - a;
    const auto side = [&](const P& q) { return d.x * (q.y - a.y) - d.y * (q.x - a.x); };
    const std::size_t n = points.size();
    P prev = points[n - 1];
    float prevSide = side(prev);
    for (std::size_t i = 0; i < n; ++i) {
        const P& q = points[i];
        const float qSide = side(q);
        if ((prevSide > 0 && qSide < 0) || (prevSide < 0 && qSide > 0)) {
            const P x = prev + (q - prev) * (prevSide / (prevSide - qSide));
            positive.push_back(x);
            negative.push_back(x);
        }
        if (qSide >= 0)
            positive.push_back(q);
        if (qSide <= 0)
            negative.push_back(q);
        prev = q;
        prevSide = qSide;
    }
}

// The floor's closing of one side, written plainly: a point in the same unit cell as the one
// kept before it dropped where that barely changes the area, the piece dropped under one square
// unit, collinear corners erased and the winding turned clockwise. The work every piece the cut
// keeps needs; false when the piece is dropped.
bool plainClose(std::vector<P>& pts) {
    // Points a unit or more apart on an axis never share a cell, the common case.
    const auto sameCell = [](const P& p, const P& q) {
        return std::fabs(p.x - q.x) < 1.0f && std::fabs(p.y - q.y) < 1.0f &&
               std::floor(p.x) == std::floor(q.x) && std::floor(p.y) == std::floor(q.y);
    };
    // A point goes when it shares a cell with the one kept before it and leaving it out
    // changes the area by less than 0.05.
    std::size_t n = 0;
    const std::size_t count = pts.size();
    for (std::size_t i = 0; i < count; ++i) {
        const P q = pts[i];
        if (n > 0 && sameCell(q, pts[n - 1])) {
            const P u = q - pts[n - 1];
            const P v = pts[i + 1 == count ? 0 : i + 1] - pts[n - 1];
            if (std::fabs(u.x * v.y - u.y * v.x) < 0.1f)
                continue;
        }
        pts[n++] = q;
    }
    while (n > 1 && sameCell(pts[n - 1], pts[0]))
        --n;
    if (n < 3) {
        pts.clear();
        return false;
    }
    const P origin = pts[0];
    float twiceArea = 0.0f;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const P u = pts[i] - origin;
        const P v = pts[i + 1] - origin;
        twiceArea += u.x * v.y - u.y * v.x;
    }
    if (!(std::fabs(twiceArea) >= 2.0f)) {
        pts.clear();
        return false;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const P& before = kept > 0 ? pts[kept - 1] : pts[n - 1];
        const P& after = pts[i + 1 == n ? 0 : i + 1];
        const P u = pts[i] - before;
        const P v = after - before;
        if (std::fabs(u.x * v.y - u.y * v.x) >= FLT_EPSILON)
            pts[kept++] = pts[i];
    }
    pts.resize(kept);
    if (twiceArea > 0.0f)
        std::reverse(pts.begin(), pts.end());
    return kept >= 3;
}

// The result's shape with nothing else: a vector for each side holding one list of points (the
// layout of a vector of polygons), the floor's kept sides copied in. The allocations and copies
// any cut that returns its pieces as polygons pays.
using SidesResult = std::pair<std::vector<std::vector<P>>, std::vector<std::vector<P>>>;

// The floor: the one-pass split, both sides closed plainly and handed back in the result's
// shape. Nothing of the cut's own code runs in it.
void floorCut(const std::vector<P>& points, P a, P b, std::vector<P>& positive,
              std::vector<P>& negative, SidesResult& out) {
    onePassSplit(points, a, b, positive, negative);
    if (plainClose(positive))
        out.first.emplace_back(positive);
    if (plainClose(negative))
        out.second.emplace_back(negative);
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
    std::vector<P> positive, negative;
    const double tolerance = 1e-3 * s.outline.signedArea();
    for (const auto& slash : s.slashes) {
        const Polygon::CutResult ours = s.outline.cut(slash.first, slash.second);
        SidesResult floor;
        floorCut(s.outline.points(), slash.first, slash.second, positive, negative, floor);
        if (ours.first.size() != floor.first.size() || ours.second.size() != floor.second.size() ||
            std::fabs(piecesArea(ours.first) - sidesArea(floor.first)) > tolerance ||
            std::fabs(piecesArea(ours.second) - sidesArea(floor.second)) > tolerance) {
            return false;
        }
    }
    return true;
}

// The cut and the floor over the same slashes of a convex outline, taking turns in one loop,
// and the bare split beside them; reports each one's thread CPU time per cut and the cut's time
// over the floor's.
void BM_CutVersusFloor(benchmark::State& state) {
    const Scenario s = makeConvexScenario(static_cast<int>(state.range(0)));
    if (!sameAsFloor(s)) {
        state.SkipWithError("the cut and the floor disagree");
        return;
    }
    std::vector<P> positive, negative;
    positive.reserve(s.outline.points().size() + 2);
    negative.reserve(s.outline.points().size() + 2);
    double oursNs = 0.0, floorNs = 0.0, splitNs = 0.0;
    std::size_t corners = 0;
    for (auto _ : state) {
        const double t0 = threadNs();
        for (const auto& slash : s.slashes) {
            Polygon::CutResult result = s.outline.cut(slash.first, slash.second);
            benchmark::DoNotOptimize(result);
        }
        const double t1 = threadNs();
        for (const auto& slash : s.slashes) {
            SidesResult result;
            floorCut(s.outline.points(), slash.first, slash.second, positive, negative, result);
            benchmark::DoNotOptimize(result);
        }
        const double t2 = threadNs();
        for (const auto& slash : s.slashes) {
            onePassSplit(s.outline.points(), slash.first, slash.second, positive, negative);
            corners += positive.size() + negative.size();
            benchmark::DoNotOptimize(positive.data());
            benchmark::DoNotOptimize(negative.data());
        }
        const double t3 = threadNs();
        oursNs += t1 - t0;
        floorNs += t2 - t1;
        splitNs += t3 - t2;
    }
    benchmark::DoNotOptimize(corners);
    const double cuts = static_cast<double>(state.iterations()) * kSlashes;
    state.counters["cut_ns"] = oursNs / cuts;
    state.counters["floor_ns"] = floorNs / cuts;
    state.counters["split_ns"] = splitNs / cuts;
    state.counters["cut/floor"] = floorNs > 0.0 ? oursNs / floorNs : 0.0;
    state.counters["cut/split"] = splitNs > 0.0 ? oursNs / splitNs : 0.0;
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

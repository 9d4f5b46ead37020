// Times Polygon::cut against the same split done with two general polygon clippers
// (Boost.Geometry and Clipper: the outline intersected with a large box on each side of the
// slash line), and, on convex outlines, against the floor: the half-plane split written plainly
// in one pass over the corners into two reused buffers, which allocates nothing. Beside the
// floor, the same split handing back its two sides as new polygons, as the cut does, and handing
// them back in the result's shape with no checks: the allocations and copies that any cut
// returning its pieces as polygons pays. And the floor with the work the cut must do for every
// piece it keeps (Polygon::closePiece on both sides). The target is on the cut less that
// hand-back and that piece work.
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

// The floor with the work the cut must do for every piece it keeps, done by the cut's own code
// on the floor's two sides: the shared-cell merge, the one-square-unit drop, the collinear
// points and the winding. Whether each side is kept goes to kept.
void checkedSplit(const std::vector<P>& points, P a, P b, std::vector<P>& positive,
                  std::vector<P>& negative, bool (&kept)[2]) {
    onePassSplit(points, a, b, positive, negative);
    kept[0] = Polygon::closePiece(positive);
    kept[1] = Polygon::closePiece(negative);
}

// The floor's two sides handed back as new polygons, as the cut hands back its pieces (the
// construction drops collinear corners and checks the winding, as the cut does for its pieces).
void onePassPieces(const std::vector<P>& positive, const std::vector<P>& negative,
                   Polygon::CutResult& out) {
    out = Polygon::CutResult();
    if (positive.size() >= 3)
        out.first.emplace_back(positive);
    if (negative.size() >= 3)
        out.second.emplace_back(negative);
}

// The result's shape with nothing else: a vector for each side holding one list of points (the
// layout of a vector of polygons), the floor's sides copied in. The allocations and copies any
// cut that returns its pieces as polygons pays, without the construction's checks.
using SidesResult = std::pair<std::vector<std::vector<P>>, std::vector<std::vector<P>>>;

void onePassResult(const std::vector<P>& positive, const std::vector<P>& negative,
                   SidesResult& out) {
    if (positive.size() >= 3)
        out.first.emplace_back(positive);
    if (negative.size() >= 3)
        out.second.emplace_back(negative);
}

// The cut and the floor must split every slash of a convex outline alike, and the checked floor
// must keep the pieces the cut keeps, or the comparison means nothing.
bool sameAsFloor(const Scenario& s) {
    std::vector<P> positive, negative;
    Polygon::CutResult floor;
    bool kept[2] = {};
    const double tolerance = 1e-3 * s.outline.signedArea();
    for (const auto& slash : s.slashes) {
        const Polygon::CutResult ours = s.outline.cut(slash.first, slash.second);
        onePassSplit(s.outline.points(), slash.first, slash.second, positive, negative);
        onePassPieces(positive, negative, floor);
        if (std::fabs(piecesArea(ours.first) - piecesArea(floor.first)) > tolerance ||
            std::fabs(piecesArea(ours.second) - piecesArea(floor.second)) > tolerance) {
            return false;
        }
        checkedSplit(s.outline.points(), slash.first, slash.second, positive, negative, kept);
        if (ours.first.size() != (kept[0] ? 1u : 0u) || ours.second.size() != (kept[1] ? 1u : 0u)) {
            return false;
        }
    }
    return true;
}

// The cut and the one-pass floor over the same slashes of a convex outline in one loop, and
// the floor again handing back new polygons, handing back bare point lists, and closing its
// sides as the cut closes its pieces before handing them back; reports each one's thread CPU time
// per cut, the cut's time over the floor's and over the floor's with new polygons, and the cut less
// the hand-back and the piece work over the floor.
void BM_CutVersusOnePass(benchmark::State& state) {
    const Scenario s = makeConvexScenario(static_cast<int>(state.range(0)));
    if (!sameAsFloor(s)) {
        state.SkipWithError("the cut and the one-pass split disagree");
        return;
    }
    std::vector<P> positive, negative;
    positive.reserve(s.outline.points().size() + 2);
    negative.reserve(s.outline.points().size() + 2);
    bool kept[2] = {};
    double oursNs = 0.0, floorNs = 0.0, piecesNs = 0.0, resultNs = 0.0, checkedNs = 0.0;
    std::size_t corners = 0;
    for (auto _ : state) {
        const double t0 = threadNs();
        for (const auto& slash : s.slashes) {
            Polygon::CutResult result = s.outline.cut(slash.first, slash.second);
            benchmark::DoNotOptimize(result);
        }
        const double t1 = threadNs();
        for (const auto& slash : s.slashes) {
            onePassSplit(s.outline.points(), slash.first, slash.second, positive, negative);
            corners += positive.size() + negative.size();
            benchmark::DoNotOptimize(positive.data());
            benchmark::DoNotOptimize(negative.data());
        }
        const double t2 = threadNs();
        for (const auto& slash : s.slashes) {
            onePassSplit(s.outline.points(), slash.first, slash.second, positive, negative);
            Polygon::CutResult result;
            onePassPieces(positive, negative, result);
            benchmark::DoNotOptimize(result);
        }
        const double t3 = threadNs();
        for (const auto& slash : s.slashes) {
            onePassSplit(s.outline.points(), slash.first, slash.second, positive, negative);
            SidesResult result;
            onePassResult(positive, negative, result);
            benchmark::DoNotOptimize(result);
        }
        const double t4 = threadNs();
        for (const auto& slash : s.slashes) {
            checkedSplit(s.outline.points(), slash.first, slash.second, positive, negative, kept);
            SidesResult result;
            onePassResult(positive, negative, result);
            benchmark::DoNotOptimize(result);
        }
        const double t5 = threadNs();
        oursNs += t1 - t0;
        floorNs += t2 - t1;
        piecesNs += t3 - t2;
        resultNs += t4 - t3;
        checkedNs += t5 - t4;
    }
    benchmark::DoNotOptimize(corners);
    const double cuts = static_cast<double>(state.iterations()) * kSlashes;
    state.counters["cut_ns"] = oursNs / cuts;
    state.counters["floor_ns"] = floorNs / cuts;
    state.counters["pieces_ns"] = piecesNs / cuts;
    state.counters["result_ns"] = resultNs / cuts;
    state.counters["cut/floor"] = floorNs > 0.0 ? oursNs / floorNs : 0.0;
    state.counters["cut/pieces"] = piecesNs > 0.0 ? oursNs / piecesNs : 0.0;
    // What the result's allocations and copies add to the floor, and what closing the two
    // sides as pieces adds to that (timed with the hand-back after it, as in the cut, where the
    // two overlap). The cut less both, over the floor: the cut's own work beyond what returning
    // closed pieces as polygons takes. Beside it, the same with the piece work left in.
    const double handbackNs = resultNs - floorNs;
    const double pieceworkNs = checkedNs - resultNs;
    state.counters["checked_ns"] = checkedNs / cuts;
    state.counters["handback_ns"] = handbackNs / cuts;
    state.counters["piecework_ns"] = pieceworkNs / cuts;
    state.counters["own/floor"] =
        floorNs > 0.0 ? (oursNs - handbackNs - pieceworkNs) / floorNs : 0.0;
    state.counters["with_piecework/floor"] = floorNs > 0.0 ? (oursNs - handbackNs) / floorNs : 0.0;
}

BENCHMARK(BM_PolygonCut)->Arg(8)->Arg(16)->Arg(32)->Arg(64);
BENCHMARK(BM_BoostGeometrySplit)->Arg(8)->Arg(16)->Arg(32)->Arg(64);
BENCHMARK(BM_ClipperSplit)->Arg(8)->Arg(16)->Arg(32)->Arg(64);
BENCHMARK(BM_CutVersusClippers)->Arg(8)->Arg(16)->Arg(32)->Arg(64);
BENCHMARK(BM_CutVersusOnePass)->Arg(8)->Arg(16)->Arg(32)->Arg(64);

}  // namespace

// Target: on every convex outline, the cut less what handing back its result takes (four
// allocations for a cut into two pieces, which the one-pass floor does not make) and less the
// work every kept piece needs, at most twice the floor.
int main(int argc, char** argv) {
    std::vector<vosk::bench::Target> targets;
    for (int corners : {8, 16, 32, 64}) {
        const std::string run = "BM_CutVersusOnePass/" + std::to_string(corners);
        targets.push_back(
            {"cut less its hand-back and piece work / floor, " + std::to_string(corners) +
                 " corners",
             2.0, [run](const vosk::bench::Results& r) { return r.counter(run, "own/floor"); }});
    }
    return vosk::bench::runAndCheck(argc, argv, targets);
}

#pragma once

// What the slash benchmarks share: one stroke across a crowd standing from x 40 every 9 units,
// and the floor any slash test must pay for it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/vec2.h"
#include "game/enemies/crew_test_support.h"

namespace vosk::test {

// A zigzag of 30 segments from left to right across the crowd, through the enemies' bodies.
inline std::vector<std::pair<Vec2<float>, Vec2<float>>> crowdStroke() {
    constexpr int kSegments = 30;
    std::vector<std::pair<Vec2<float>, Vec2<float>>> segments;
    for (int k = 0; k < kSegments; ++k) {
        const Vec2<float> a(40.0f + k * 15.0f, k % 2 ? 150.0f : 60.0f);
        const Vec2<float> b(40.0f + (k + 1) * 15.0f, k % 2 ? 60.0f : 150.0f);
        segments.emplace_back(a, b);
    }
    return segments;
}

// A line splits an outline when corners lie strictly on both of its sides: the least a cut
// must find out.
inline bool straddles(const std::vector<Vec2<float>>& points, Vec2<float> at, Vec2<float> a,
                      Vec2<float> b) {
    bool left = false;
    bool right = false;
    const Vec2<float> d = b - a;
    for (const Vec2<float>& q : points) {
        const float side = d.x * (q.y + at.y - a.y) - d.y * (q.x + at.x - a.x);
        left = left || side > 0;
        right = right || side < 0;
    }
    return left && right;
}

// Where the infinite line through a and b meets the outline pts placed at `at` (mirrored
// about x = 0 first when mirrored), as the span [t0, t1] of a + t * (b - a): each edge whose
// ends lie on both sides of the line, met in one plain pass. False when no edge is met.
inline bool lineSpan(const std::vector<Vec2<float>>& pts, Vec2<float> at, bool mirrored,
                     Vec2<float> a, Vec2<float> b, float& t0, float& t1) {
    const Vec2<float> d = b - a;
    const float flip = mirrored ? -1.0f : 1.0f;
    bool met = false;
    const std::size_t n = pts.size();
    Vec2<float> p(pts[n - 1].x * flip + at.x, pts[n - 1].y + at.y);
    float sp = d.x * (p.y - a.y) - d.y * (p.x - a.x);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2<float> q(pts[i].x * flip + at.x, pts[i].y + at.y);
        const float sq = d.x * (q.y - a.y) - d.y * (q.x - a.x);
        if ((sp <= 0) != (sq <= 0)) {
            const Vec2<float> e = q - p;
            const float denom = d.y * e.x - d.x * e.y;
            const float t = denom == 0 ? 0 : (e.y * (a.x - p.x) - e.x * (a.y - p.y)) / denom;
            t0 = met ? std::min(t0, t) : t;
            t1 = met ? std::max(t1, t) : t;
            met = true;
        }
        p = q;
        sp = sq;
    }
    return met;
}

// The stroke over the geometry alone, written plainly with none of the game's code: each
// enemy's hit outline (the test outlines, 10 right of and 50 above it, mirrored while facing
// right) placed and line-tested, and its cut outline tested for a split where the line meets
// it, until a split holds the enemy off for the rest of the stroke as its hit cooldown does.
// Nothing here allocates: the outlines are read in place and the count of splits is consumed.
// A program that counts its allocations passes its count, and the floor reports how many fell
// in the timed strokes.
template <typename Enemy>
void slashGeometryFloor(benchmark::State& state, const std::vector<Enemy*>& enemies,
                        const std::size_t* allocations = nullptr) {
    const auto segments = crowdStroke();
    const std::vector<Vec2<float>> hit = hitOutlinePoints();
    const std::vector<Vec2<float>> body = cutOutlinePoints();
    std::vector<char> split(enemies.size());
    int splits = 0;
    std::size_t strokeAllocations = 0;
    for (auto _ : state) {
        const std::size_t before = allocations ? *allocations : 0;
        std::fill(split.begin(), split.end(), 0);
        splits = 0;
        for (const auto& [a, b] : segments) {
            for (size_t i = 0; i < enemies.size(); ++i) {
                if (split[i])
                    continue;
                const Enemy* e = enemies[i];
                const Vec2<float> at =
                    e->position() + Vec2<float>(e->facing() ? -10.0f : 10.0f, 50.0f);
                float t0 = 0;
                float t1 = 0;
                if (!lineSpan(hit, at, e->facing(), a, b, t0, t1) || t0 > 1 || t1 < 0)
                    continue;
                split[i] = straddles(body, at, a, b);
                splits += split[i];
            }
        }
        benchmark::DoNotOptimize(splits);
        strokeAllocations += allocations ? *allocations - before : 0;
    }
    state.counters["enemies_split"] = splits;
    if (allocations) {
        state.counters["allocations"] =
            static_cast<double>(strokeAllocations) /
            static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    }
}

}  // namespace vosk::test

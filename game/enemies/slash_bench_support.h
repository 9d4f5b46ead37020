#pragma once

// What the slash benchmarks share: one stroke across a crowd standing from x 40 every 9 units,
// and the floor any slash test must pay for it.

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "engine/core/polygon.h"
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

// The stroke over the geometry alone: each enemy's hit outline (the test outlines, 10 right of
// and 50 above it, mirrored while facing right) placed and line-tested, its cut outline cut
// where the line meets it, until a split holds the enemy off for the rest of the stroke as its
// hit cooldown does.
template <typename Enemy>
void slashGeometryFloor(benchmark::State& state, const std::vector<Enemy*>& enemies) {
    const auto segments = crowdStroke();
    const Polygon hit(hitOutlinePoints());
    const Polygon body(cutOutlinePoints());
    std::vector<bool> split(enemies.size());
    for (auto _ : state) {
        split.assign(split.size(), false);
        for (const auto& [a, b] : segments) {
            for (size_t i = 0; i < enemies.size(); ++i) {
                if (split[i])
                    continue;
                const Enemy* e = enemies[i];
                const Vec2<float> at =
                    e->position() + Vec2<float>(e->facing() ? -10.0f : 10.0f, 50.0f);
                Polygon h = hit;
                if (e->facing())
                    h.mirrorX();
                h.translate(at.x, at.y);
                float t0 = 0;
                float t1 = 0;
                if (!h.lineIntersection(a, b, t0, t1) || t0 > 1 || t1 < 0)
                    continue;
                Polygon k = body;
                k.translate(at.x, at.y);
                const Polygon::CutResult sides = k.cut(a, b);
                split[i] = !sides.first.empty() && !sides.second.empty();
            }
        }
    }
}

}  // namespace vosk::test

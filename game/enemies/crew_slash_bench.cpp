// Times the pool's slash pass for one 30-segment stroke over 50 living crew enemies, against
// the geometry alone (each enemy's hit outline placed and line-tested, its cut outline cut
// where the line meets it, until a split holds the enemy off for the rest of the stroke as
// its hit cooldown does): the floor any slash test must pay. The floor allocates nothing and
// finds a split by the side test alone (corners on both sides of the line), which any cut
// must make first.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/render/engine.h"
#include "engine/scene/folder.h"
#include "engine/scene/manager.h"
#include "game/enemies/crew_test_support.h"
#include "tests/support/gl_context.h"

namespace {

using vosk::Polygon;
using P = vosk::Vec2<float>;

constexpr int kEnemies = 50;
constexpr int kSegments = 30;

// A zigzag from left to right across the crowd, through the enemies' bodies.
std::vector<std::pair<P, P>> stroke() {
    std::vector<std::pair<P, P>> segments;
    for (int k = 0; k < kSegments; ++k) {
        const P a(40.0f + k * 15.0f, k % 2 ? 150.0f : 60.0f);
        const P b(40.0f + (k + 1) * 15.0f, k % 2 ? 60.0f : 150.0f);
        segments.emplace_back(a, b);
    }
    return segments;
}

// Fifty test crew enemies in a real pool over the recording map, with their pictures and
// bodies loaded; none can be killed, so every stroke finds them all again.
struct Crowd {
    Crowd() {
        engine.setViewport(vosk::Rect<float>(0, 0, 480, 320));
        resources.installFolder(std::make_unique<vosk::res::Folder>(
            vosk::test::kCrewPictures, pictures.data(), pictures.size()));
        resources.installFolder(std::make_unique<vosk::res::Folder>(vosk::test::kCrewBodies,
                                                                    bodies.data(), bodies.size()));
        resources.installFolder(std::make_unique<vosk::res::Folder>(
            vosk::tools::democontent::kPicturesFolder, shadow.data(), shadow.size()));
        pool = std::make_unique<vosk::ActorManager>(&map);
        for (int i = 0; i < kEnemies; ++i) {
            vosk::test::CrewSetup setup;
            setup.position = P(40.0f + i * 9.0f, 40.0f);
            setup.facing = i % 2;
            setup.health = 1e30f;
            pool->placeCutPart([&] {
                auto crew = std::make_unique<vosk::test::TestCrew>(pool.get(), &map, setup);
                enemies.push_back(crew.get());
                return std::unique_ptr<vosk::Actor>(std::move(crew));
            });
        }
    }
    // Between strokes: the hit cooldowns run out and the recordings are dropped.
    void rest() {
        for (vosk::test::TestCrew* e : enemies)
            e->setHitTimer(0);
        map.effects.clear();
        map.heroes.slashed.clear();
    }

    vosk::test::GlContext gl{64, 64};
    vosk::vre::Engine engine;
    vosk::res::Manager resources;
    std::vector<uint8_t> pictures = vosk::test::crewPicturesPack();
    std::vector<uint8_t> bodies = vosk::test::crewBodiesPack();
    std::vector<uint8_t> shadow = vosk::tools::democontent::picturesPack();
    vosk::test::FakeMap map;
    std::unique_ptr<vosk::ActorManager> pool;
    std::vector<vosk::test::TestCrew*> enemies;
};

Crowd& crowd() {
    static Crowd c;
    return c;
}

void BM_SlashActors(benchmark::State& state) {
    Crowd& c = crowd();
    const auto segments = stroke();
    int hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.rest();
        state.ResumeTiming();
        c.pool->clearSlashPoints();
        for (const auto& [a, b] : segments)
            c.pool->slashActors(a, b, 0);
        hits = static_cast<int>(c.map.heroes.slashed.size());
    }
    state.counters["enemies_hit"] = hits;
}
BENCHMARK(BM_SlashActors)->Unit(benchmark::kMicrosecond);

// A line splits an outline when corners lie strictly on both of its sides: the least a cut
// must find out. Nothing here allocates: the outlines are copied into polygons made once.
bool straddles(const std::vector<P>& points, P at, P a, P b) {
    bool left = false;
    bool right = false;
    const P d = b - a;
    for (const P& q : points) {
        const float side = d.x * (q.y + at.y - a.y) - d.y * (q.x + at.x - a.x);
        left = left || side > 0;
        right = right || side < 0;
    }
    return left && right;
}

void BM_GeometryFloor(benchmark::State& state) {
    Crowd& c = crowd();
    const auto segments = stroke();
    const Polygon hit(vosk::test::hitOutlinePoints());
    const Polygon body(vosk::test::cutOutlinePoints());
    Polygon h = hit;
    std::vector<char> split(c.enemies.size());
    int splits = 0;
    for (auto _ : state) {
        std::fill(split.begin(), split.end(), 0);
        splits = 0;
        for (const auto& [a, b] : segments) {
            for (size_t i = 0; i < c.enemies.size(); ++i) {
                if (split[i])
                    continue;
                const vosk::test::TestCrew* e = c.enemies[i];
                const P at = e->position() + P(e->facing() ? -10.0f : 10.0f, 50.0f);
                h = hit;  // copies into the capacity h already has
                if (e->facing())
                    h.mirrorX();
                h.translate(at.x, at.y);
                float t0 = 0;
                float t1 = 0;
                if (!h.lineIntersection(a, b, t0, t1) || t0 > 1 || t1 < 0)
                    continue;
                split[i] = straddles(body.points(), at, a, b);
                splits += split[i];
            }
        }
        benchmark::DoNotOptimize(splits);
    }
    state.counters["enemies_split"] = splits;
}
BENCHMARK(BM_GeometryFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Times the pool's slash pass for one 30-segment stroke over 50 living crew enemies, against
// the geometry alone (each enemy's hit outline placed and line-tested, its cut outline cut
// where the line meets it, until a split holds the enemy off for the rest of the stroke as
// its hit cooldown does): the floor any slash test must pay. The floor allocates nothing and
// finds a split by the side test alone (corners on both sides of the line), which any cut
// must make first. Both count the allocations made in their timed strokes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/render/engine.h"
#include "engine/scene/folder.h"
#include "engine/scene/manager.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/crew_test_support.h"
#include "game/enemies/slash_bench_support.h"
#include "tests/support/bench_target.h"
#include "tests/support/gl_context.h"

namespace {
std::size_t allocations = 0;  // the benchmarks run on one thread
}  // namespace

// Not inlined: GCC would otherwise see free() meet a pointer from operator new and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using P = vosk::Vec2<float>;

constexpr int kEnemies = 50;

// Fifty test crew enemies in a real pool over the recording map, with their pictures and
// bodies loaded; none can be killed, so every stroke finds them all again.
struct Crowd {
    Crowd() {
        engine.setViewport(vosk::Rect<float>(0, 0, 480, 320));
        resources.installFolder(std::make_unique<vosk::res::Folder>(
            vosk::test::kCrewPictures, pictures.data(), pictures.size()));
        resources.installFolder(std::make_unique<vosk::res::Folder>(vosk::test::kCrewBodies,
                                                                    bodies.data(), bodies.size()));
        resources.installFolder(std::make_unique<vosk::res::Folder>(vosk::pack::kPicturesFolder,
                                                                    shadow.data(), shadow.size()));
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
    const auto segments = vosk::test::crowdStroke();
    int hits = 0;
    std::size_t passAllocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.rest();
        const std::size_t before = allocations;
        state.ResumeTiming();
        c.pool->clearSlashPoints();
        for (const auto& [a, b] : segments)
            c.pool->slashActors(a, b, 0);
        passAllocations += allocations - before;
        hits = static_cast<int>(c.map.heroes.slashed.size());
    }
    state.counters["enemies_hit"] = hits;
    state.counters["allocations"] =
        static_cast<double>(passAllocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_SlashActors)->Unit(benchmark::kMicrosecond);

void BM_GeometryFloor(benchmark::State& state) {
    vosk::test::slashGeometryFloor(state, crowd().enemies, &allocations);
}
BENCHMARK(BM_GeometryFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return vosk::bench::runAndCheck(
        argc, argv,
        {{"slash pass over 50 crew enemies", 1000.0,
          [](const vosk::bench::Results& r) { return r.cpuNs("BM_SlashActors") / 1e3; }, " us"}});
}

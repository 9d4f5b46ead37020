// Times the pool's slash pass for one 30-segment stroke over 50 living parted enemies, side by
// side with the same stroke over 50 crew enemies (the same outlines, two layers fewer) and
// with the geometry alone (each enemy's hit outline placed and line-tested, its cut outline cut
// where the line meets it, until a split holds the enemy off for the rest of the stroke as its
// hit cooldown does): the floor any slash test must pay.

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/render/engine.h"
#include "engine/scene/folder.h"
#include "engine/scene/manager.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/parted_test_support.h"
#include "game/enemies/slash_bench_support.h"
#include "tests/support/bench_target.h"
#include "tests/support/gl_context.h"

namespace {

using P = vosk::Vec2<float>;

constexpr int kEnemies = 50;

// Fifty test parted enemies and fifty test crew enemies, each crowd in a real pool over a
// recording map, with their pictures and figures loaded; none can be killed, so every stroke
// finds them all again.
struct Crowds {
    Crowds() {
        engine.setViewport(vosk::Rect<float>(0, 0, 480, 320));
        install(vosk::test::kCrewPictures, crewPictures);
        install(vosk::test::kCrewBodies, crewBodies);
        install(vosk::test::kPartedPictures, partedPictures);
        install(vosk::test::kPartedFigures, figures);
        install(vosk::pack::kPicturesFolder, shadow);
        partedPool = std::make_unique<vosk::ActorManager>(&partedMap);
        crewPool = std::make_unique<vosk::ActorManager>(&crewMap);
        for (int i = 0; i < kEnemies; ++i) {
            const P at(40.0f + i * 9.0f, 40.0f);
            vosk::test::PartedSetup parted;
            parted.position = at;
            parted.facing = i % 2;
            parted.health = 1e30f;
            partedPool->placeCutPart([&] {
                auto e =
                    std::make_unique<vosk::test::TestParted>(partedPool.get(), &partedMap, parted);
                partedEnemies.push_back(e.get());
                return std::unique_ptr<vosk::Actor>(std::move(e));
            });
            vosk::test::CrewSetup crew;
            crew.position = at;
            crew.facing = i % 2;
            crew.health = 1e30f;
            crewPool->placeCutPart([&] {
                auto e = std::make_unique<vosk::test::TestCrew>(crewPool.get(), &crewMap, crew);
                crewEnemies.push_back(e.get());
                return std::unique_ptr<vosk::Actor>(std::move(e));
            });
        }
    }
    void install(uint16_t folder, const std::vector<uint8_t>& bytes) {
        resources.installFolder(
            std::make_unique<vosk::res::Folder>(folder, bytes.data(), bytes.size()));
    }
    // Between strokes: the hit cooldowns run out and the recordings are dropped.
    void rest() {
        for (vosk::test::TestParted* e : partedEnemies)
            e->setHitTimer(0);
        for (vosk::test::TestCrew* e : crewEnemies)
            e->setHitTimer(0);
        for (vosk::test::FakeMap* map : {&partedMap, &crewMap}) {
            map->effects.clear();
            map->heroes.slashed.clear();
        }
    }

    vosk::test::GlContext gl{64, 64};
    vosk::vre::Engine engine;
    vosk::res::Manager resources;
    std::vector<uint8_t> crewPictures = vosk::test::crewPicturesPack();
    std::vector<uint8_t> crewBodies = vosk::test::crewBodiesPack();
    std::vector<uint8_t> partedPictures = vosk::test::partedPicturesPack();
    std::vector<uint8_t> figures = vosk::test::partedFiguresPack();
    std::vector<uint8_t> shadow = vosk::tools::democontent::picturesPack();
    vosk::test::FakeMap partedMap;
    vosk::test::FakeMap crewMap;
    std::unique_ptr<vosk::ActorManager> partedPool;
    std::unique_ptr<vosk::ActorManager> crewPool;
    std::vector<vosk::test::TestParted*> partedEnemies;
    std::vector<vosk::test::TestCrew*> crewEnemies;
};

Crowds& crowds() {
    static Crowds c;
    return c;
}

void slashCrowd(benchmark::State& state, vosk::ActorManager& pool, vosk::test::FakeMap& map) {
    Crowds& c = crowds();
    const auto segments = vosk::test::crowdStroke();
    int hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.rest();
        state.ResumeTiming();
        pool.clearSlashPoints();
        for (const auto& [a, b] : segments)
            pool.slashActors(a, b, 0);
        hits = static_cast<int>(map.heroes.slashed.size());
    }
    state.counters["enemies_hit"] = hits;
}

void BM_PartedSlashActors(benchmark::State& state) {
    slashCrowd(state, *crowds().partedPool, crowds().partedMap);
}
BENCHMARK(BM_PartedSlashActors)->Unit(benchmark::kMicrosecond);

void BM_CrewSlashActors(benchmark::State& state) {
    slashCrowd(state, *crowds().crewPool, crowds().crewMap);
}
BENCHMARK(BM_CrewSlashActors)->Unit(benchmark::kMicrosecond);

void BM_GeometryFloor(benchmark::State& state) {
    vosk::test::slashGeometryFloor(state, crowds().partedEnemies);
}
BENCHMARK(BM_GeometryFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return vosk::bench::runAndCheck(
        argc, argv,
        {{"slash pass over 50 parted enemies", 1000.0,
          [](const vosk::bench::Results& r) { return r.cpuNs("BM_PartedSlashActors") / 1e3; },
          " us"}});
}

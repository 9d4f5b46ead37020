// Times the two-player guest's update at its worst: 25 queued frames of 100 records replayed
// onto a full pool of 100 actors, each finding its record in every frame, then the run of every
// actor. Beside it the single-player update of the same pool: the floor the replay adds to.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/render/engine.h"
#include "engine/scene/folder.h"
#include "engine/scene/manager.h"
#include "game/app/two_player_state.h"
#include "game/app/world_context.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_test_support.h"
#include "tests/support/bench_target.h"
#include "tests/support/gl_context.h"
#include "tools/democontent/demo_content.h"

namespace {

constexpr int kActors = vosk::ActorManager::kCapacity;
constexpr int kFrames = vosk::TwoPlayerState::kFrameQueueCapacity;
constexpr float kDt = 1.0f / 60;

// A full pool of standing skippers with network ids 1000 and up, over a recording map on a
// world of its own whose two-player state plays the guest (no game application runs).
struct Crowd {
    Crowd() {
        state->resetFrameQueue();
        for (int i = 0; i < kActors; ++i) {
            pool.placeCutPart([&] {
                auto a = std::make_unique<vosk::test::FakeActor>(&pool, &map,
                                                                 vosk::actor_types::kSkipper);
                a->setNetworkId(vosk::TwoPlayerState::kFirstActorId + i);
                a->setHealth(10, 10);
                return std::unique_ptr<vosk::Actor>(std::move(a));
            });
        }
        // Each frame lists the actors the other way round: every search runs half the frame.
        for (int i = 0; i < kActors; ++i) {
            vosk::WorldStateRecord& r = records[static_cast<size_t>(kActors - 1 - i)];
            r.id = vosk::TwoPlayerState::kFirstActorId + i;
            r.kind = vosk::actor_types::kSkipper;
            r.x = r.targetX = static_cast<float>(i);
            r.y = r.targetY = 40;
            r.state = vosk::Actor::kActive;
            r.health = 10;
        }
    }
    void play(bool guest) {
        state->multiplayerActive_ = guest;
        state->host_ = false;
    }
    void queueFrames() {
        for (int f = 0; f < kFrames; ++f)
            state->queueFrame(records.data(), kActors);
    }

    vosk::test::GlContext gl{64, 64};
    vosk::vre::Engine engine;
    vosk::res::Manager resources;
    std::vector<uint8_t> shadow = vosk::tools::democontent::picturesPack();
    // The pool draws its shadow with pack 78's picture.
    bool installed = [this] {
        resources.installFolder(std::make_unique<vosk::res::Folder>(vosk::pack::kPicturesFolder,
                                                                    shadow.data(), shadow.size()));
        return true;
    }();
    vosk::StandaloneWorld world;
    vosk::TwoPlayerState* state = &world.twoPlayer();
    vosk::test::FakeMap map{world.context()};
    vosk::ActorManager pool{&map};
    std::vector<vosk::WorldStateRecord> records = std::vector<vosk::WorldStateRecord>(kActors);
};

Crowd& crowd() {
    static Crowd c;
    return c;
}

void BM_GuestUpdate(benchmark::State& state) {
    Crowd& c = crowd();
    c.play(true);
    for (auto _ : state) {
        state.PauseTiming();
        c.queueFrames();
        state.ResumeTiming();
        c.pool.update(kDt, kDt);
        state.PauseTiming();
        c.state->clearFrameQueue();
        state.ResumeTiming();
    }
    state.counters["actors"] = c.pool.countNotCutApart();
}
BENCHMARK(BM_GuestUpdate)->Unit(benchmark::kMicrosecond);

void BM_SinglePlayerUpdate(benchmark::State& state) {
    Crowd& c = crowd();
    c.play(false);
    for (auto _ : state) {
        state.PauseTiming();
        state.ResumeTiming();
        c.pool.update(kDt, kDt);
        state.PauseTiming();
        state.ResumeTiming();
    }
    state.counters["actors"] = c.pool.countNotCutApart();
}
BENCHMARK(BM_SinglePlayerUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return vosk::bench::runAndCheck(
        argc, argv,
        {{"guest update over the single-player one", 500.0,
          [](const vosk::bench::Results& r) {
              return (r.cpuNs("BM_GuestUpdate") - r.cpuNs("BM_SinglePlayerUpdate")) / 1e3;
          },
          " us"}});
}

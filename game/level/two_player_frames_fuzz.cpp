// The two-player link's fuzz target, with one level frame after each message: the input is
// first handed to the link (two_player_link_fuzz.h, which also replays the guest's queued world
// states on a pool of crew kinds), then, as one message from the other device, to a host level
// and to a guest level on the recording places, each of which runs one frame over it. So the
// whole road from the bytes to the heroes' input runs under the sanitizers.
#include <limits>

#include "engine/core/event_queue.h"
#include "engine/render/stub_canvas.h"
#include "game/level/level_multiplayer_client.h"
#include "game/level/level_multiplayer_server.h"
#include "game/level/two_player_link_fuzz.h"
#include "game/maps/world_test_support.h"
#include "tests/support/gl_context.h"

namespace levelframes {

class Queue : public vosk::EventQueue {
  public:
    float accelerometerInterval() override { return std::numeric_limits<float>::infinity(); }
    void setAccelerometerInterval(float) override {}
};

class Place : public vosk::test::FakeMap {
  public:
    Place() : pool(this) {
        noteTo = nullptr;
        FakeMap::pool = &pool;
    }
    vosk::test::RecordingPool pool;
};

// One application with a host level and a guest level, each on its recording place; the
// application plays the side whose frame runs.
struct Match {
    Match() : gl(32, 32), canvas(480, 320, 0) {
        app.reset(vosk::GameApp::create(&queue, &canvas));
        vosk::App::setInstance(app.get());
        app->fps_ = 60;
        app->profile().play.gameMode = vosk::GameMode::Coop;
        playAs(vosk::TwoPlayerRole::Host);
        host = std::make_unique<vosk::LevelMultiplayerServer>(*app, 1000, &makePlace);
        playAs(vosk::TwoPlayerRole::Guest);
        guest = std::make_unique<vosk::LevelMultiplayerClient>(*app, 2000, &makePlace);
    }

    static std::unique_ptr<vosk::LevelPlace> makePlace(vosk::WorldContext&, vosk::MapClass, int,
                                                       int) {
        return std::make_unique<Place>();
    }

    // The side's role in a running co-op level; the frame queue is emptied as a place would.
    void playAs(vosk::TwoPlayerRole role) {
        app->role_ = role;
        app->host_ = role == vosk::TwoPlayerRole::Host;
        app->multiplayerActive_ = true;
        app->multiplayerLevel_ = 2000;
        app->frameQueueCount_ = 0;
        app->frameQueueCapacity_ = vosk::TwoPlayerState::kFrameQueueCapacity;
        vosk::Profile& p = app->profile();
        p.play.gameMode = vosk::GameMode::Coop;
        p.play.levelOver = false;
    }

    void frame(vosk::Level& level, vosk::TwoPlayerRole role, const uint8_t* data, int length) {
        playAs(role);
        app->receiveMessage(data, length);
        app->drainInbox();
        level.update(1.0f / 60);
        Device::check(app->worldStateCount_ >= 0 &&
                      app->worldStateCount_ <= vosk::TwoPlayerState::kWorldStateRecords);
    }

    vosk::test::GlContext gl;
    vosk::test::StubCanvas canvas;
    Queue queue;
    std::unique_ptr<vosk::GameApp> app;
    std::unique_ptr<vosk::Level> host;
    std::unique_ptr<vosk::Level> guest;
};

}  // namespace levelframes

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzTwoPlayerLink(data, size);
    static levelframes::Match match;
    const int length = size > 20000 ? 20000 : static_cast<int>(size);
    match.frame(*match.host, vosk::TwoPlayerRole::Host, data, length);
    match.frame(*match.guest, vosk::TwoPlayerRole::Guest, data, length);
    return 0;
}

// The guest's world states through the game application's inbox into an actor pool: the
// frame queue has no lock, so what arrives on another thread reaches the pool only at the start
// of a later frame.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/folder.h"
#include "game/app/game_app_test_fixture.h"
#include "game/app/message_writer.h"
#include "game/app/two_player_messages.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_test_support.h"
#include "tools/democontent/demo_content.h"

namespace vosk::test {
namespace {

// A guest's pool over a recording map on the application's world, every kind recorded.
class TwoPlayerInboxTest : public GameAppTest {
  protected:
    TwoPlayerInboxTest() {
        res::Manager::instance().installFolder(std::make_unique<res::Folder>(
            pack::kPicturesFolder, pictures_.data(), pictures_.size()));
        app->multiplayerActive_ = true;
        app->host_ = false;
        app->role_ = TwoPlayerRole::Guest;
        app->multiplayerLevel_ = 2000;
        app->resetFrameQueue();
        pool_ = std::make_unique<ActorManager>(&map_);
    }

    // One guest frame: the pool's update, then the map empties the queue.
    void guestFrame() {
        pool_->update(0.03f, 0.03f);
        app->clearFrameQueue();
    }
    std::vector<int> ids() const { return networkIds(*pool_); }

    std::vector<uint8_t> pictures_ = tools::democontent::picturesPack();
    FakeMap map_{app->worldContext()};
    RecordingKinds kinds_;
    std::unique_ptr<ActorManager> pool_;
};

// Message 30 arrives on another thread, waits in the game's inbox and is queued at the start of
// a later frame, never while the pool replays it.
TEST_F(TwoPlayerInboxTest, MessagesFromAnotherThreadAreReplayedInALaterFrame) {
    constexpr int kMessages = 150;
    std::atomic<bool> done{false};
    std::thread sender([&] {
        std::vector<uint8_t> bytes(64);
        for (int i = 1; i <= kMessages; ++i) {
            MessageWriter out(bytes.data(), 64);
            WorldStateRecord r;
            r.id = 1000;
            r.kind = actor_types::kSkipper;
            r.x = r.targetX = static_cast<float>(i);
            r.y = r.targetY = 40;
            r.state = 51;
            r.health = 10;
            writeWorldState(i, 0, 0, &r, 1, nullptr, 0, out);
            app->receiveMessage(bytes.data(), out.length());
            if (i % 3 == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        done = true;
    });
    int frames = 0;
    float shown = 0;
    bool last = false;
    while (!last) {
        last = done;
        // One frame as the game application runs it: the inbox first, then the world.
        app->enterFrame();
        app->drainInbox();
        const int queued = app->queuedFrames();
        if (queued == 0 && kinds_.made.empty()) {
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            continue;
        }
        const float newest = queued > 0 ? app->queuedRecord(queued - 1, 0)->x : shown;
        FakeActor* a = kinds_.made.empty() ? nullptr : kinds_.made.back().actor;
        if (a) {
            a->onUpdate = [&, queued](FakeActor&) {
                EXPECT_EQ(app->queuedFrames(), queued) << "the queue moved during the update";
            };
        }
        guestFrame();
        app->leaveFrame();
        ASSERT_EQ(ids(), std::vector<int>({1000}));
        const float now = pool_->actorAt(0)->position().x;
        EXPECT_EQ(now, newest);
        EXPECT_GE(now, shown) << "frames are replayed in the order they arrived";
        shown = now;
        ++frames;
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    sender.join();
    EXPECT_GT(shown, 0);
    EXPECT_GT(frames, 1);
}

}  // namespace
}  // namespace vosk::test

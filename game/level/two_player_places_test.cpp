// The places' fixtures read the built data folder under this name.
#ifndef INKBLADE_DATA_DIR
#define INKBLADE_DATA_DIR VOSK_BUILT_DATA_DIR
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "game/app/game_app_test_fixture.h"
#include "game/app/message_writer.h"
#include "game/app/two_player_messages.h"
#include "game/hero/hero.h"
#include "game/hero/hero_test_access.h"
#include "game/level/two_player_pair_test_support.h"
#include "game/maps/built_pool_test_support.h"
#include "game/maps/two_player_map_test_support.h"

namespace vosk::test {
namespace {

// Both sides of a co-operative match on real places, over the in-process loopback.
class TwoPlayerPlacesTest : public TwoPlayerMapTestOn<GameAppTest> {
  protected:
    TwoPlayerPlacesTest() { app->fps_ = 30; }

    // The places of the two-player classes; none for any other class.
    static std::unique_ptr<Map> makePlace(WorldContext& context, MapClass kind, int level,
                                          int arena) {
        for (const TwoPlayerClass& c : twoPlayerClasses())
            if (c.kind == kind)
                return c.make(level, arena);
        return nullptr;
    }

    // One frame of each side, as the application runs frames: on this thread, marked.
    void frame(TwoPlayerPair& pair) {
        app->enterFrame();
        pair.frame(1.0f / 30);
        app->leaveFrame();
    }
};

TEST_F(TwoPlayerPlacesTest, HostAndGuestPlayTheVillageSideBySide) {
    TwoPlayerPair pair(
        *app, &makePlace, [] { return nullptr; }, VillageMap::kPlace);
    Map* host = test::builtMap(pair.host.level->map());
    Map* guest = test::builtMap(pair.guest.level->map());
    ASSERT_NE(host, nullptr);
    ASSERT_NE(guest, nullptr);
    EXPECT_EQ(host->place().id, PlaceId::Village);
    EXPECT_EQ(guest->place().id, PlaceId::Village);
    EXPECT_EQ(host->side(), MapBuild::Side::Host);
    EXPECT_EQ(guest->side(), MapBuild::Side::Guest);

    // This fixture's heroes start without health; given some, they stand through the start.
    for (Map* side : {host, guest})
        for (int i = 0; i < 2; ++i)
            if (Hero* hero = side->heroManager()->hero(i))
                HeroTestAccess::vitals(*hero).health = 100;
    // A second past the co-operative start, when the host's first wave has come in.
    const int frames = 30 + static_cast<int>(Map::kCoopStartHold * 30);
    int replayed = 0;
    for (int i = 0; i < frames; ++i) {
        frame(pair);
        EXPECT_EQ(pair.guest.state->frameQueueCount_, 0) << "frame " << i;
        replayed = std::max(replayed, guest->actorManager()->countActiveEnemies());
    }
    EXPECT_EQ(pair.host.result, Level::kRunning) << "ended in frame " << pair.host.endedInFrame;
    EXPECT_EQ(pair.guest.result, Level::kRunning) << "ended in frame " << pair.guest.endedInFrame;
    EXPECT_GT(host->actorManager()->countActiveEnemies(), 0) << "the host spawned its wave";
    EXPECT_GT(replayed, 0) << "the host's enemies reach the guest's pool";
    for (Map* side : {host, guest}) {
        EXPECT_NE(side->heroManager()->hero(0), nullptr);
        EXPECT_NE(side->heroManager()->hero(1), nullptr);
    }
}

// World states arrive on another thread while both levels run their frames: they reach the
// guest's queue only through the application's inbox, on the frame's thread, and the map
// empties the queue there (the thread sanitizer build finds no race).
TEST_F(TwoPlayerPlacesTest, WorldStatesFromAnotherThreadWaitForTheFrame) {
    TwoPlayerPair pair(
        *app, &makePlace, [] { return nullptr; }, VillageMap::kPlace);
    Bytes world(64);
    MessageWriter out(world.data(), 64);
    WorldStateRecord record;
    record.id = 1500;
    record.kind = 4;
    writeWorldState(100, 0, 0, &record, 1, nullptr, 0, out);
    world.resize(static_cast<size_t>(out.length()));

    std::atomic<bool> done{false};
    std::thread platform([&] {
        while (!done) {
            app->receiveMessage(world.data(), static_cast<int>(world.size()));
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    for (int i = 0; i < 60; ++i) {
        frame(pair);
        EXPECT_EQ(pair.guest.state->frameQueueCount_, 0) << "frame " << i;
        EXPECT_EQ(pair.guest.state->frameQueueCapacity_, 25);
    }
    done = true;
    platform.join();
    EXPECT_EQ(pair.host.result, Level::kRunning);
    EXPECT_EQ(pair.guest.result, Level::kRunning);
}

}  // namespace
}  // namespace vosk::test

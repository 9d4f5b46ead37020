// A co-operative match on each place a player can pick, both sides in one process over the
// loopback, for three seconds of its first wave: the host's and the guest's screens are kept as
// PNGs in the build folder (level-pictures, "match-<place>-host" and "-guest") to look at side by
// side.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/gl.h"
#include "game/app/game_random.h"
#include "game/enemies/actor.h"
#include "game/enemies/actor_manager.h"
#include "game/level/two_player_pair_test_support.h"
#include "game/maps/built_pool_test_support.h"
#include "game/setup/program_set_up.h"
#include "platform/ios/host/level_picture_test_support.h"

namespace vosk {
namespace {

using TwoPlayerPlacesLevelTest = test::LevelPictureTest;

// The enemies' kinds in a pool, sorted.
std::vector<int> kindsIn(ActorManager& pool) {
    std::vector<int> kinds;
    for (int i = 0; i < pool.count(); ++i)
        if (Actor* a = pool.actorAt(i); a && a->typeCode() >= 0)
            kinds.push_back(a->typeCode());
    std::sort(kinds.begin(), kinds.end());
    return kinds;
}

TEST_F(TwoPlayerPlacesLevelTest, EachPickablePlaceIsPlayedOnBothSides) {
    const struct {
        int group;
        const char* name;
        PlaceId id;
    } places[] = {
        {1, "forest", PlaceId::BambooForest}, {2, "village", PlaceId::Village},
        {3, "port", PlaceId::Port},           {4, "ship", PlaceId::Ship},
        {5, "dungeon", PlaceId::ShipDungeon}, {7, "stairway", PlaceId::Stairway},
        {8, "sakura", PlaceId::Sakura},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.name);
        seedGameRandom(5);
        test::TwoPlayerPair pair(
            *app, &makeProgramMap, [] { return nullptr; }, place.group);
        // Three seconds past the co-operative start, when the host's first wave comes.
        const int frames = 90 + static_cast<int>(Map::kCoopStartHold * 30);
        for (int i = 0; i < frames; ++i) {
            app->enterFrame();
            pair.frame(1.0f / 30);
            app->leaveFrame();
        }
        Map* host = test::builtMap(pair.host.level->map());
        Map* guest = test::builtMap(pair.guest.level->map());
        ASSERT_NE(host, nullptr);
        ASSERT_NE(guest, nullptr);
        EXPECT_EQ(host->place().id, place.id);
        EXPECT_EQ(guest->place().id, place.id);
        const std::vector<int> hostKinds = kindsIn(*test::builtPool(*host));
        EXPECT_FALSE(hostKinds.empty());
        EXPECT_EQ(kindsIn(*test::builtPool(*guest)), hostKinds) << "the same enemies on both";

        for (auto* side : {&pair.host, &pair.guest}) {
            pair.as(*side, [&] {
                const Rect<float> full(0, 0, static_cast<float>(w), static_cast<float>(h));
                canvas.applyOrientation();
                app->engine_.setViewport(full);
                vre::gl::clearColor(0, 0, 0, 1);
                vre::gl::clear(GL_COLOR_BUFFER_BIT);
                side->level->draw(full, Transform(), false);
                app->engine_.flush();
            });
            const std::string name =
                std::string("match-") + place.name + (side == &pair.host ? "-host" : "-guest");
            // Anything but the black the screen was cleared to.
            const int black = keep(name.c_str(), Rgba(0, 0, 0, 255));
            EXPECT_LT(black, w * h / 2) << "see level-pictures/" << name << ".png";
        }
    }
}

}  // namespace
}  // namespace vosk

// Enemies built on a world of their own, with no game application: what they ask of the game
// arrives as the context's events, in order, and their sounds go to the context's sound.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/engine.h"
#include "engine/scene/folder.h"
#include "engine/scene/manager.h"
#include "game/app/profile.h"
#include "game/app/two_player_state.h"
#include "game/app/world_context.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_test_support.h"
#include "game/enemies/crew_test_support.h"
#include "game/enemies/gorilla.h"
#include "tests/support/gl_context.h"
#include "tools/democontent/demo_content.h"
#include "tools/democontent/effect_content.h"

namespace vosk::test {
namespace {

// The world's sounds as the cues it asked for.
class CueList : public WorldSound {
  public:
    void playCue(res::Id id) override { cues.push_back(id); }
    snd::Remote play(res::Id, bool, bool) override { return snd::Remote(); }
    void preload(res::Id) override {}
    void setTheme(res::Id) override {}

    std::vector<res::Id> cues;
};

// The host's side of a match on a standalone world: a recording map on it and a real pool, the
// crew's and the gorilla's pictures in a headless GL context.
class WorldEventsTest : public ::testing::Test {
  protected:
    WorldEventsTest() {
        install(kCrewPictures, pictures_);
        install(kCrewBodies, bodies_);
        install(pack::kPicturesFolder, shadows_);
        install(Gorilla::kFolder, gorilla_);
        world_.twoPlayer().multiplayerActive_ = true;
        world_.twoPlayer().host_ = true;
        world_.twoPlayer().nextActorId_ = TwoPlayerState::kFirstActorId;
        map_.setPlace(PlaceId::BambooForest);
        map_.ground = 40;
        map_.arenaLeft = 0;
        map_.arenaRight = 1000;
        // The pool loads the shadow picture as it is made.
        pool_ = std::make_unique<ActorManager>(&map_);
        map_.pool = pool_.get();
    }
    void install(uint16_t folder, const std::vector<uint8_t>& bytes) {
        resources_.installFolder(std::make_unique<res::Folder>(folder, bytes.data(), bytes.size()));
    }
    template <typename Enemy>
    Enemy* place(std::unique_ptr<Enemy> enemy) {
        Enemy* made = enemy.get();
        EXPECT_TRUE(pool_->placeCutPart([&] { return std::unique_ptr<Actor>(std::move(enemy)); }));
        return made;
    }

    GlContext gl_{64, 64};
    vre::Engine engine_;
    res::Manager resources_;
    std::vector<uint8_t> pictures_ = crewPicturesPack();
    std::vector<uint8_t> bodies_ = crewBodiesPack();
    std::vector<uint8_t> shadows_ = tools::democontent::picturesPack();
    std::vector<uint8_t> gorilla_ = tools::democontent::dustClipsPack();
    CueList sound_;
    StandaloneWorld world_{&sound_};
    FakeMap map_{world_.context()};
    std::unique_ptr<ActorManager> pool_;
};

TEST_F(WorldEventsTest, AScriptedKillAndABossDefeatPostTheirEventsInOrder) {
    CrewSetup weak;
    weak.health = weak.slashDamage;
    TestCrew* skipper = place(std::make_unique<TestCrew>(pool_.get(), &map_, weak));
    EXPECT_EQ(skipper->networkId(), TwoPlayerState::kFirstActorId) << "the host's first id";

    // The second player's slash, top to bottom through the skipper, kills it.
    EXPECT_TRUE(pool_->slashActors({103, 200}, {97, -50}, 10));
    EXPECT_TRUE(skipper->isCutApart());
    ASSERT_EQ(world_.events().pending().size(), 1u);

    GorillaRecordValues boss;
    boss.healthMax = 100;
    boss.slashDamage = 10;
    boss.weight = 200;
    Gorilla* gorilla =
        place(std::make_unique<Gorilla>(pool_.get(), &map_, Vec2<float>(300, 40), boss));
    EXPECT_EQ(world_.profile().play.gameOverTip, Gorilla::kGameOverHint);
    // Never killed: the defeating blow leaves it a fifth of its health and ends the fight.
    EXPECT_FALSE(gorilla->takeDamage(100));
    EXPECT_FLOAT_EQ(gorilla->health(), 20);

    EXPECT_EQ(
        eventLines(world_.events().take()),
        eventLines({WorldEvent::kill(actor_types::kSkipper, 10),
                    WorldEvent::storyEvent(-9999, static_cast<float>(actor_types::kGorilla))}));
    EXPECT_TRUE(world_.events().pending().empty());
    // Nothing is applied in the world: the level credits the kill as it drains the events.
    EXPECT_EQ(world_.profile().twoPlayer.secondPlayerKills, 0);
    // The hit went to the world's sound: one of the six cries the enemies share.
    ASSERT_FALSE(sound_.cues.empty());
    EXPECT_EQ(sound_.cues[0].folder, 120);
    EXPECT_LT(sound_.cues[0].res, 6);
}

TEST_F(WorldEventsTest, TheRolesComeFromTheContextAndOnlyTheHostCountsKills) {
    struct Case {
        const char* name;
        bool active, host;
        bool counted;
    } cases[] = {
        {"host", true, true, true},
        {"guest", true, false, false},
        {"single player", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pool_->clear();
        world_.twoPlayer().multiplayerActive_ = c.active;
        world_.twoPlayer().host_ = c.host;
        CrewSetup weak;
        weak.health = weak.slashDamage;
        TestCrew* skipper = place(std::make_unique<TestCrew>(pool_.get(), &map_, weak));
        EXPECT_EQ(skipper->networkId() != -1, c.counted) << "only the host gives network ids";
        pool_->slashActors({103, 200}, {97, -50}, 0);
        std::vector<WorldEvent> expected;
        if (c.counted)
            expected.push_back(WorldEvent::kill(actor_types::kSkipper, 0));
        EXPECT_EQ(eventLines(world_.events().take()), eventLines(expected));
    }
}

}  // namespace
}  // namespace vosk::test

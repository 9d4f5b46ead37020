// Heroes built on a world of their own, with no game application in the process: everything
// they read and report goes through the context of the place they stand in.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/app/app.h"
#include "engine/render/engine.h"
#include "engine/render/stub_canvas.h"
#include "engine/scene/manager.h"
#include "game/app/game_tables.h"
#include "game/app/profile.h"
#include "game/app/two_player_state.h"
#include "game/app/world_context.h"
#include "game/hero/hero.h"
#include "game/hero/hero_manager.h"
#include "game/hero/hero_test_access.h"
#include "game/hero/hero_test_support.h"
#include "game/hero/samurai_hero.h"
#include "game/maps/world_test_support.h"

namespace vosk::test {
namespace {

// Notes what the world asks of its sounds.
class NotedSound : public WorldSound {
  public:
    // One record for each play call. It keeps the loop and start flags, so the test can check that
    // the run and FURY loops are held without being started.
    struct Held {
        res::Id id;
        bool loop, start;
    };
    void playCue(res::Id id) override { cues.push_back(id); }
    // Only records the request and hands back a default-constructed snd::Remote.
    snd::Remote play(res::Id id, bool loop, bool start) override {
        held.push_back({id, loop, start});
        return snd::Remote();
    }
    void preload(res::Id id) override { preloaded.push_back(id); }
    // Themes are ignored because no test here checks them.
    void setTheme(res::Id) override {}

    // Each list keeps its ids in the order the calls came.
    std::vector<res::Id> cues, preloaded;
    std::vector<Held> held;
};

// A place on a standalone world over the hero's fake packs, with a drawing engine and a
// resource manager of the test's own; LIFE is 100, 120, 140, 160 and STAMINA 50, 60, 70, 80 over
// levels 0 to 3.
class HeroOnItsOwnWorld : public ::testing::Test {
  protected:
    // The hero reads its values from these tables at the profile's levels. Health level 2 picks
    // life[2] = 140 as maxHealth, stamina level 1 picks 60, and topValue 160 becomes topMaxHealth,
    // which is what the first test expects.
    HeroOnItsOwnWorld() {
        writeHeroPacks(bundle);
        GameTables& t = world.tables();
        const float life[] = {100, 120, 140, 160}, stamina[] = {50, 60, 70, 80};
        for (int i = 0; i < 4; ++i) {
            t.lifePrices.prices[i].value = life[i];
            t.staminaPrices.prices[i].value = stamina[i];
        }
        t.lifePrices.topValue = 160;
        t.staminaPrices.topValue = 80;
        Profile& p = world.profile();
        p.play.gameMode = GameMode::Quest;
        p.upgrades.healthLevel = 2;
        p.upgrades.staminaLevel = 1;
        map.ground = 0;
        map.arenaRight = map.scrollRight = 1000;
        // postDefeat posts arenaNumber()+1, which is why the samurai test expects startLevel(2).
        map.arenaNo = 1;
        // The map answers with this manager, so heroes built on it reach the same manager the test
        // holds.
        map.heroManagerAnswer = &manager;
    }

    // No game application, so nothing the heroes do can reach one.
    void SetUp() override { ASSERT_EQ(App::instance(), nullptr); }

    // Registers the hero as the manager's first hero before returning it. The caller owns the
    // hero, and the hero must outlive its use through manager.first.
    std::unique_ptr<Hero> makeHero() {
        auto hero =
            std::make_unique<Hero>(&manager, &map, Vec2<float>(300, 0), 0, kFirstPlayerHeroId);
        manager.first = hero.get();
        return hero;
    }

    // Members are built in declaration order. The sound comes before the world, which is given its
    // address, and the world comes before the map, which takes the world's context.
    res::packtest::TempBundle bundle;
    GlContext gl{32, 32};
    vre::Engine engine;
    res::Manager resources;
    NotedSound sound;
    StandaloneWorld world{&sound};
    FakeMap map{world.context()};
    FakeHeroManager manager;
};

// The 480 by 320 view is the standalone world's screen. The 30 preloaded sounds are the hero's 24
// followed by the powers' 6, in that order.
TEST_F(HeroOnItsOwnWorld, ReadsItsTablesProfileAndSoundsFromTheContext) {
    auto hero = makeHero();
    EXPECT_EQ(&hero->context(), &world.context());
    EXPECT_FLOAT_EQ(hero->vitals().maxHealth, 140);
    EXPECT_FLOAT_EQ(hero->vitals().topMaxHealth, 160);
    EXPECT_FLOAT_EQ(hero->vitals().maxStamina, 60);
    EXPECT_EQ(hero->stroke().viewRect, Rect<float>(0, 0, 480, 320));
    // The hero's 24 sounds and the powers' 6 stay loaded; the run and FURY loops are held.
    ASSERT_EQ(sound.preloaded.size(), 30u);
    EXPECT_EQ(sound.preloaded[0], res::Id(119, 0));
    EXPECT_EQ(sound.preloaded[29], res::Id(134, 5));
    ASSERT_EQ(sound.held.size(), 2u);
    EXPECT_EQ(sound.held[0].id, res::Id(119, 0));
    EXPECT_EQ(sound.held[1].id, res::Id(134, 3));
    EXPECT_TRUE(sound.held[0].loop && sound.held[1].loop);
    EXPECT_FALSE(sound.held[0].start || sound.held[1].start);

    hero->playOrbSound();
    // The orb sound goes out as a one-shot cue, not as a held sound.
    EXPECT_EQ(sound.cues, (std::vector<res::Id>{res::Id(121, 5)}));
}

TEST_F(HeroOnItsOwnWorld, ItsStrokesReachTheTopOfTheContextsCanvas) {
    StubCanvas tablet(1024, 768, 0);
    auto profile = std::make_unique<Profile>(Profile::NewPlayer{});
    const WorldContext& own = world.context();
    // This context shares every part of the world's context except the screen, whose canvas is the
    // 1024 by 768 stub.
    WorldContext onTablet(profile, own.configs(), own.tables(), own.twoPlayer(), own.sound(),
                          own.events(),
                          WorldScreen{world.fps, world.displayType, world.spriteColour,
                                      world.overrideSpriteColour, &tablet},
                          own.random());
    FakeMap place(onTablet);
    place.heroManagerAnswer = &manager;
    // The hero takes its context from the place it stands in, so its view follows the tablet's
    // canvas and not the world's own.
    const Hero hero(&manager, &place, {300, 0}, 0, kFirstPlayerHeroId);
    EXPECT_EQ(hero.stroke().viewRect, Rect<float>(0, 0, 1024, 768));
}

TEST_F(HeroOnItsOwnWorld, PaysCombosAndReportsOrbsIntoTheContext) {
    // A combo of 2 to 5 pays 30 XP, so the count of 3 set below earns exactly 30.
    world.tables().comboRanges[0] = ComboRange{2, 5, "\"good\"", 30};
    world.tables().comboRangeCount = 1;
    auto hero = makeHero();
    world.profile().upgrades.xp = 0;
    // Drains whatever events the hero's construction posted, so later takes see only what the test
    // causes.
    world.events().take();

    HeroTestAccess::score(*hero).combo.count = 3;
    hero->closeCombo();
    EXPECT_EQ(world.profile().upgrades.xp, 30);
    // The standalone world's default tuning: 5 XP an orb in the forest.
    ASSERT_FLOAT_EQ(world.context().configs().hero().bamboo_forest_orb_xp, 5);
    hero->addXpOrbs(2);
    // Two orbs at 5 XP each add 10, taking 30 to 40, and report one "+10XP" message.
    EXPECT_EQ(world.profile().upgrades.xp, 40);
    EXPECT_EQ(world.events().take(), (std::vector<WorldEvent>{WorldEvent::message("+10XP", 2)}));

    // Crossing 500 with nothing bought reports the upgrade hint, once, from each way XP comes.
    world.profile().story.tutorialStep = -1;
    world.profile().story.tutorialActive = false;
    // With the tutorial off and nothing bought, the upgrade hint is able to fire.
    world.profile().upgrades.healthLevel = world.profile().upgrades.staminaLevel = 0;
    struct Case {
        const char* name;
        std::function<void()> earn;
        std::vector<WorldEvent> events;
    } cases[] = {
        {"orbs",
         [&] { hero->addXpOrbs(2); },
         {WorldEvent::upgradeHint(), WorldEvent::message("+10XP", 2)}},
        {"a combo",
         [&] {
             HeroTestAccess::score(*hero).combo.count = 3;
             hero->closeCombo();
         },
         {WorldEvent::upgradeHint()}},
        {"a slash", [&] { hero->addQuestXp(10); }, {WorldEvent::upgradeHint()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts 5 XP short of 500. Orbs reach 505, the combo 525 and the slash 505, so
        // the first earn crosses 500 and reports the hint.
        world.profile().upgrades.xp = 495;
        c.earn();
        EXPECT_EQ(world.events().take(), c.events);
        c.earn();
        // The second earn starts above 500, so only the hint is missing. For orbs the "+10XP"
        // message is left, and for the other cases nothing is.
        EXPECT_EQ(world.events().take().size(), c.events.size() - 1);
    }
}

TEST_F(HeroOnItsOwnWorld, TheHostsHeroPublishesIntoTheContextsMatch) {
    auto hero = makeHero();
    TwoPlayerState& match = world.twoPlayer();
    match.multiplayerActive_ = true;
    match.host_ = true;
    // The count is reset so the single update can be seen to append exactly one record.
    match.worldStateCount_ = 0;
    hero->update(0.05f);
    ASSERT_EQ(match.worldStateCount_, 1);
    EXPECT_EQ(match.worldState_[0].id, kFirstPlayerHeroId);
    EXPECT_FLOAT_EQ(match.worldState_[0].x, hero->position().x);
}

TEST_F(HeroOnItsOwnWorld, TheBeatenSamuraiAsksTheLevelForTheNextOne) {
    // In this place, the ending that the test expects is a startLevel event.
    map.setPlace(PlaceId::BambooForest);
    SamuraiHero samurai(&manager, &map, {400, 0});
    // Drains the events from construction.
    world.events().take();
    // With health at 0, the next update only runs postDefeat.
    HeroTestAccess::vitals(samurai).health = 0;
    samurai.update(0.1f);
    EXPECT_EQ(world.events().take(), (std::vector<WorldEvent>{WorldEvent::startLevel(2)}));
}

}  // namespace
}  // namespace vosk::test

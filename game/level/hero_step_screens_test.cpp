// The hero's and the samurai's steps on the game application's world: what they ask for waits
// in the world's events for the level, and the application opens nothing in the middle of a step.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/app/game_app_test_fixture.h"
#include "game/hero/hero_steps_test_support.h"

namespace vosk::test {
namespace {

namespace hero_states {

constexpr float kDt = 1.0f / 30;

using HeroStatesTest = HeroStatesTestOn<GameAppTest>;

TEST_F(HeroStatesTest, GestureStatesFollowTheirClips) {
    auto hero = standingHero();
    HeroTestAccess::motion(*hero).position.y = 100;
    hero->setState(kHeroDropForGesture);
    std::vector<int> seen;
    for (int i = 0; i < 200 && hero->state() != kHeroGesture; ++i) {
        hero->update(kDt);
        if (seen.empty() || seen.back() != hero->state())
            seen.push_back(hero->state());
    }
    EXPECT_EQ(seen, (std::vector<int>{kHeroDropForGesture, kHeroLandForGesture, kHeroGestureBegin,
                                      kHeroGesture}));
    // The lesson is asked of the level after the step; nothing opens mid-update.
    EXPECT_EQ(map.context().events().take(),
              (std::vector<WorldEvent>{WorldEvent::powerGestureView()}));
    frame();
    EXPECT_TRUE(screens->made.empty());
}

}  // namespace hero_states

namespace samurai_hero {

constexpr float kDt = 0.1f;

using SamuraiHeroTest = SamuraiHeroTestOn<GameAppTest>;

TEST_F(SamuraiHeroTest, WithoutHealthItPostsTheFightsEnd) {
    // In arena 1 of each place: the sakura's story event, the cargo hold's cutscene, elsewhere
    // the next level, each asked of the level on every frame until it is taken.
    const struct {
        PlaceId place;
        WorldEvent end;
    } cases[] = {
        {PlaceId::BambooForest, WorldEvent::startLevel(2)},
        {PlaceId::ShipCargo, WorldEvent::cutscene(98, 2, 98, 3, 2)},
        {PlaceId::Sakura, WorldEvent::storyEvent(-9994, 32)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.place));
        map.setPlace(c.place);
        map.log.clear();
        auto s = makeSamurai();
        map.context().events().take();
        // A file's health of 0 is refused, so the health runs out in play instead.
        HeroTestAccess::vitals(*s).health = 0;
        s->update(kDt);
        s->update(kDt);
        EXPECT_EQ(map.context().events().take(), (std::vector<WorldEvent>{c.end, c.end}));
        EXPECT_FALSE(app->callPending()) << "no screen is asked for in the middle of the step";
        EXPECT_EQ(std::count(map.log.begin(), map.log.end(), "stopHeroLoopSounds"),
                  c.place == PlaceId::ShipCargo ? 2 : 0);
        EXPECT_EQ(s->state(), kHeroStanding);
    }
}

}  // namespace samurai_hero

}  // namespace
}  // namespace vosk::test

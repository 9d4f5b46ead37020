#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/config/boss_configs.h"
#include "game/config/game_configs.h"
#include "game/enemies/actor.h"
#include "game/enemies/actor_manager.h"
#include "game/hero/hero.h"
#include "game/hero/hero_state.h"
#include "game/maps/effect_pool.h"
#include "game/maps/map_data_test_support.h"
#include "game/maps/slashing_hero_test_support.h"
#include "game/maps/summit_test_support.h"

namespace vosk::test {
namespace {

// The game over the whole data folder the build wrote, in the quest, with a hero that slashes
// the crew and walks on when an arena is won.
class SummitPlayTest : public MapDataTest {
  protected:
    SlashingHero* walkingHero(Map& place) {
        auto* hero = new SlashingHero(&place);
        hero->walks = true;
        hero->x = place.currentArenaLeft() + 240;
        return hero;
    }
};

TEST_F(SummitPlayTest, AStairwayLevelClimbsToItsNextLevel) {
    const int first = firstEntryOf(StairwayMap::kPlace);
    ASSERT_GT(first, 0);
    Stairway place(first, 1);
    EXPECT_EQ(calls(), std::vector<std::string>{"Cutscene 101/0 then -1/-1, level -1"});
    SlashingHero* hero = walkingHero(place);
    place.heroManager_.reset(hero);
    // Nine landings, eight flights between them.
    ASSERT_EQ(place.arenaCount(), 17);
    float highest = 0;
    int flightsClimbed = 0;
    // The full health of the phantom and the hangman met on the way.
    std::map<int, float> fullHealth;
    const std::vector<std::string> made = playUntil(place, "StartLevel", 20000, [&] {
        const float climb = place.climb();
        if (climb == StairwayMap::kRise && highest < StairwayMap::kRise)
            ++flightsClimbed;
        highest = climb;
        const ActorManager& pool = *builtPool(place);
        for (int i = 0; i < pool.count(); ++i) {
            const Actor* a = pool.actorAt(i);
            if (a && (a->typeCode() == 22 || a->typeCode() == 26) && a->healthRatio() > 0)
                fullHealth[a->typeCode()] = a->health() / a->healthRatio();
        }
    });
    ASSERT_FALSE(made.empty());
    // The gorilla's fight halfway up and the gunslinger's on the top landing end by their
    // stairway events, the phantom and the hangman between them fall to the blade; then the
    // chapter ends and the grove follows.
    EXPECT_EQ(made,
              (std::vector<std::string>{"StoryEvent -9998", "StoryEvent -9996", "ChapterSummary 7",
                                        "StartLevel " + std::to_string(first + 17)}));
    EXPECT_EQ(flightsClimbed, 8) << "the scene rose 378 units on each flight";
    EXPECT_EQ(profile().achievements.completeQuestStairway, 1);
    EXPECT_EQ(hero->finished, 17);
    EXPECT_GE(hero->kills.size(), 14u);
    for (int type : hero->kills)
        EXPECT_TRUE(isCrew(type) || isBladeFoe(type)) << type;
    for (int boss : {22, 26})
        EXPECT_NE(std::find(hero->kills.begin(), hero->kills.end(), boss), hero->kills.end())
            << boss;
    // In the quest they fight on their stairway records.
    const GameConfigs& configs = world.configs();
    const int d = profile().play.difficulty;
    const float phantom = configs.choose<PhantomConfig>(d, 0, true).health_max.value();
    const float hangman = configs.choose<HangmanConfig>(d, 0, true).health_max.value();
    EXPECT_NE(phantom, configs.choose<PhantomConfig>(d, 0, false).health_max.value());
    EXPECT_NEAR(fullHealth[22], phantom, 0.01f);
    EXPECT_NEAR(fullHealth[26], hangman, 0.01f);
}

TEST_F(SummitPlayTest, ASakuraLevelPlaysWithPetalsToItsNextLevel) {
    const int first = firstEntryOf(SakuraMap::kPlace);
    ASSERT_GT(first, 0);
    Sakura place(first, 1, 0, SakuraMap::kPlace);
    calls();
    SlashingHero* hero = walkingHero(place);
    place.heroManager_.reset(hero);
    ASSERT_EQ(place.arenaCount(), 3) << "codes 1 and 90, a marker between them";
    size_t fewest = 1000, most = 0;
    const std::vector<std::string> made = playUntil(place, "StartLevel", 20000, [&] {
        size_t live = 0;
        for (int list = 0; list < 2; ++list)
            for (const Particle& p : place.effectPool()->petals(list))
                live += p.phase != Particle::kFree;
        fewest = std::min(fewest, live);
        most = std::max(most, live);
    });
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.back(), "StartLevel " + std::to_string(first + 3)) << "the boss's arena follows";
    EXPECT_GE(fewest, 20u) << "petals fall all the time";
    EXPECT_LE(most, 200u);
    EXPECT_EQ(hero->finished, 3);
    EXPECT_GE(hero->kills.size(), 6u);
}

TEST_F(SummitPlayTest, PowerButtonsStartNoGestureAtTheBoss) {
    // The real heroes: the power buttons start a gesture in the grove, not at the boss's.
    for (bool boss : {false, true}) {
        SCOPED_TRACE(boss);
        std::unique_ptr<SakuraMap> place;
        if (boss)
            place = std::make_unique<SakuraBoss>(firstEntryOf(SakuraMap::kBossPlace), 1000, 0);
        else
            place = std::make_unique<Sakura>(firstEntryOf(SakuraMap::kPlace), 1, 0, 8);
        posted();
        EXPECT_EQ(place->place().id, boss ? PlaceId::SakuraVariant : PlaceId::Sakura);
        profile().powers.chargeMax[0][0] = 100;
        profile().powers.charge[0][0] = 100;
        profile().powers.first = 0;
        Hero* hero = place->heroManager()->firstPlayerHero();
        ASSERT_NE(hero, nullptr);
        hero->setState(kHeroStanding);
        ASSERT_GT(hero->healthRatio(), 0);
        place->powerButtonA();
        EXPECT_EQ(hero->state(), boss ? kHeroStanding : kHeroGestureBegin);
    }
}

}  // namespace
}  // namespace vosk::test

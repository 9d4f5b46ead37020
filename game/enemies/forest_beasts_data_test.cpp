// The burning sticks, the little monkey and the gorilla over the data folder the build writes:
// their packs and records, and a fight in a test map (recording heroes and map, the real pool):
// sticks from both sides, a monkey that leaps and is cut down, and the gorilla's leaps until its
// defeat is posted.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/animation.h"
#include "engine/scene/image_value.h"
#include "game/app/game_random.h"
#include "game/config/boss_configs.h"
#include "game/config/minor_configs.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/burning_stick.h"
#include "game/enemies/crew_test_support.h"
#include "game/enemies/enemy_data_test_support.h"
#include "game/enemies/gorilla.h"
#include "game/enemies/little_monkey.h"
#include "tools/democontent/forest_beasts_content.h"

namespace vosk::test {
namespace {

namespace types = actor_types;
namespace content = tools::democontent;

class ForestBeastsDataTest : public EnemyDataTest {
  protected:
    ForestBeastsDataTest()
        : EnemyDataTest({pack::kVillageStickFolder, pack::kForestStickFolder, pack::kMonkeyFolder,
                         pack::kGorillaFolder, pack::kStickSoundFolder, pack::kGorillaSoundFolder,
                         pack::kMonkeySoundFolder, pack::kEnemySoundFolder, pack::kPicturesFolder},
                        {"burning_stick", "little_monkey", "gorilla"}) {
        world_.profile().play.difficulty = 0;
        world_.profile().play.gameMode = GameMode::Quest;
        makePool();
        forestArena(400);
        heroes().velocity = {0, 0};
        seedGameRandom(6);
    }
};

TEST_F(ForestBeastsDataTest, EveryKindAndLookHasPicturedClipsAndItsShape) {
    struct Kind {
        uint16_t folder;
        int clips;
        res::Id shape;
    };
    const Kind kinds[] = {
        {pack::kVillageStickFolder, content::kStickClips, {45, content::kStickShape}},
        {pack::kForestStickFolder, content::kStickClips, {45, content::kStickShape}},
        {pack::kMonkeyFolder, content::kMonkeyClips, {73, content::kMonkeyShape}},
        {pack::kGorillaFolder, content::kGorillaClips, {65, content::kGorillaShape}},
    };
    for (const Kind& k : kinds) {
        for (int i = 0; i < k.clips; ++i) {
            SCOPED_TRACE("clip {" + std::to_string(k.folder) + "," + std::to_string(i) + "}");
            const std::shared_ptr<Animation> a =
                getAnimation(res::Id(k.folder, static_cast<uint16_t>(i)));
            ASSERT_TRUE(a);
            EXPECT_GT(a->length, 0);
            ASSERT_FALSE(a->tracks.empty());
            ASSERT_FALSE(a->tracks[0].keys().empty());
            const auto* picture =
                dynamic_cast<const ImageValue*>(a->tracks[0].keys()[0].value.get());
            ASSERT_NE(picture, nullptr);
            EXPECT_TRUE(picture->image.texture);
        }
    }
    // The dust clips the gorilla's share the pack with are still there.
    for (uint16_t dust : {7, 8})
        EXPECT_TRUE(getAnimation(res::Id(pack::kDustFolder, dust))) << dust;

    // Built by the pool, each shows its picture and reads its outlines.
    for (const PlaceId place : {PlaceId::Village, PlaceId::BambooForest}) {
        map_.setPlace(place);
        ASSERT_TRUE(pool_->spawnBurningStick({0, 0}));
        auto* s = last<BurningStick>();
        EXPECT_EQ(s->look(), place == PlaceId::Village ? 0 : 1);
        EXPECT_NE(s->rootNode()->findChild(0), nullptr);
    }
    ASSERT_TRUE(pool_->spawnLittleMonkey({300, 70}));
    ASSERT_TRUE(pool_->spawnGorilla({300, 70}));
    for (const int type : {types::kBurningStick, types::kLittleMonkey, types::kGorilla}) {
        SCOPED_TRACE(type);
        SingleBodyEnemy* e = nullptr;
        for (int i = 0; i < pool_->count(); ++i)
            if (Actor* a = pool_->actorAt(i); a && a->typeCode() == type)
                e = static_cast<SingleBodyEnemy*>(a);
        ASSERT_NE(e, nullptr);
        const size_t corners = e->cutOutline().points().size();
        EXPECT_GE(corners, 8u);
        EXPECT_LE(corners, 16u);
        EXPECT_EQ(e->hitOutline().points().size(), 4u) << "a rectangle";
        EXPECT_GT(e->hitOutline().boundingRect().size.x, 0);
        EXPECT_FLOAT_EQ(e->bodyOffset().y + e->cutOutline().boundingRect().origin.y, 0)
            << "it stands on its position";
        EXPECT_NE(e->rootNode()->findChild(0), nullptr);
    }
}

TEST_F(ForestBeastsDataTest, TheTuningIsPlayable) {
    const GameConfigs& configs = world_.configs();
    std::vector<const EnemyConfig*> records;
    for (int i = 0; i < 3; ++i) {
        records.push_back(&configs.burningStick(i));
        records.push_back(&configs.littleMonkey(i));
    }
    for (int i = 0; i < 6; ++i) {
        const GorillaConfig& g = configs.gorilla(i);
        records.push_back(&g);
        for (const ConfigField<float>* jump : {&g.phase1_jump_timer, &g.phase2_jump_timer,
                                               &g.phase3_jump_timer, &g.phase4_jump_timer})
            EXPECT_GT(jump->value(), 0) << g.name();
    }
    for (const EnemyConfig* r : records) {
        SCOPED_TRACE(r->name());
        EXPECT_GT(r->health_max.value(), 0);
        EXPECT_GE(r->main_attack_distance.value(), 40);
        EXPECT_LE(r->main_attack_distance.value(), 80);
    }
    // On EASY one slash fells a stick or a monkey.
    EXPECT_LE(configs.burningStick(0).health_max.value(),
              configs.burningStick(0).slash_damage.value());
    EXPECT_LE(configs.littleMonkey(0).health_max.value(),
              configs.littleMonkey(0).slash_damage.value());
}

TEST_F(ForestBeastsDataTest, SticksFromBothSidesAMonkeyCutDownAndTheGorillasFightToItsDefeat) {
    // Wave 0 brings a stick from the right, wave 1 one from the left; each rolls at the hero
    // and burns it.
    heroes().hitAnswer = true;
    for (const int wave : {0, 1}) {
        map_.wave = wave;
        ASSERT_TRUE(pool_->spawnBurningStick({0, 0}));
        auto* s = last<BurningStick>();
        EXPECT_EQ(s->position().x, wave == 0 ? 830 : -30);
        for (int i = 0; i < 900 && count(types::kBurningStick) > 0; ++i)
            frames(1);
        EXPECT_EQ(count(types::kBurningStick), 0);
    }
    EXPECT_EQ(heroes().countedKills,
              (std::vector<int>{types::kBurningStick, types::kBurningStick}));
    heroes().hitAnswer = false;

    // A monkey drops in, walks and leaps at the hero; a slash cuts it down.
    ASSERT_TRUE(pool_->spawnLittleMonkey({600, 70}));
    auto* m = last<LittleMonkey>();
    int leaps = 0;
    for (int i = 0; i < 900 && leaps == 0; ++i) {
        frames(1);
        leaps += m->action() == LittleMonkey::kLeap;
    }
    EXPECT_GT(leaps, 0);
    for (int i = 0; i < 300 && m->action() != LittleMonkey::kWalk; ++i)
        frames(1);
    const Vec2<float> at = m->position();
    pool_->clearSlashPoints();
    EXPECT_TRUE(pool_->slashActors({at.x - 40, at.y + 20}, {at.x + 40, at.y + 24}, 0));
    EXPECT_EQ(m->action(), LittleMonkey::kDie);
    frames(60);
    EXPECT_EQ(count(types::kLittleMonkey), 0);

    // The gorilla leaps and lands twice, then the defeating blows post its story event.
    ASSERT_TRUE(pool_->spawnGorilla({400, 70}));
    auto* g = last<Gorilla>();
    int landings = 0;
    int before = g->action();
    for (int i = 0; i < 3000 && landings < 2; ++i) {
        frames(1);
        landings += g->action() == Gorilla::kLanding && before != Gorilla::kLanding;
        before = g->action();
    }
    EXPECT_EQ(landings, 2);
    EXPECT_EQ(heroes().knockBacks.size(), 2u);
    EXPECT_EQ(map_.mediumShakes, 2);
    for (int i = 0; i < 100 && g->takeDamage(g->health()); ++i) {
    }
    EXPECT_EQ(world_.takeStoryEvents(),
              (std::vector<std::pair<int, float>>{{-9999, static_cast<float>(types::kGorilla)}}));
    EXPECT_EQ(count(types::kGorilla), 1) << "the story event ends the fight";
}

}  // namespace
}  // namespace vosk::test

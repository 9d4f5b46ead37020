// The gunslinger, its bullet and the phantom over the data folder the build writes: their packs
// and records, and their fights in a test map (recording heroes and map, the real pool): a
// series that hits the hero and lodges, and the phantom's monkeys shielding it until they die.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/animation.h"
#include "engine/scene/image_value.h"
#include "game/app/game_random.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/crew_test_support.h"
#include "game/enemies/enemy_data_test_support.h"
#include "game/enemies/gunslinger.h"
#include "game/enemies/gunslinger_bullet.h"
#include "game/enemies/phantom.h"
#include "tools/democontent/gunslinger_content.h"

namespace vosk::test {
namespace {

namespace types = actor_types;
namespace content = tools::democontent;

// Loads the packs and records of the gunslinger, phantom and little monkey. It then sets quest
// mode at difficulty 0, makes the pool and arena, stills the hero and seeds the game random with a
// fixed value.
class GunslingerDataTest : public EnemyDataTest {
  protected:
    GunslingerDataTest()
        : EnemyDataTest({pack::kGunslingerFolder, pack::kPhantomFolder, pack::kMonkeyFolder,
                         pack::kGunslingerSoundFolder, pack::kPhantomSoundFolder,
                         pack::kEnemySoundFolder, pack::kPicturesFolder},
                        {"gunslinger", "phantom", "little_monkey"}) {
        world_.profile().play.difficulty = 0;
        world_.profile().play.gameMode = GameMode::Quest;
        makePool();
        forestArena(400);
        heroes().velocity = {0, 0};
        seedGameRandom(8);
    }
};

// Every gunslinger-folder clip must not loop and the bullet's flight clip must. Each clip's first
// track must open with a textured picture as its first key.
TEST_F(GunslingerDataTest, EveryClipIsPicturedAndLoopsOnlyWhereItShould) {
    struct Clip {
        uint16_t folder;
        uint16_t res;
        bool loops;
    };
    std::vector<Clip> clips;
    for (uint16_t i = 0; i < content::kGunslingerClips; ++i)
        clips.push_back({pack::kGunslingerFolder, i, false});
    clips.push_back({pack::kGunslingerFolder, content::kBulletClip, true});
    // The phantom's idle and run repeat; its summon clip's end is awaited.
    for (uint16_t i = 0; i < content::kPhantomClips; ++i)
        clips.push_back({pack::kPhantomFolder, i, i == 0 || i == 5});
    for (const Clip& c : clips) {
        SCOPED_TRACE("clip {" + std::to_string(c.folder) + "," + std::to_string(c.res) + "}");
        const std::shared_ptr<Animation> a = getAnimation(res::Id(c.folder, c.res));
        ASSERT_TRUE(a);
        EXPECT_GT(a->length, 0);
        ASSERT_FALSE(a->tracks.empty());
        EXPECT_EQ(a->tracks[0].loop(), c.loops);
        ASSERT_FALSE(a->tracks[0].keys().empty());
        const auto* picture = dynamic_cast<const ImageValue*>(a->tracks[0].keys()[0].value.get());
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->image.texture);
    }

    // Built by the pool, each reads its outlines and shows its picture.
    ASSERT_TRUE(pool_->spawnGunslinger({300, 70}));
    ASSERT_TRUE(pool_->spawnGunslingerBullet({300, 100}, {1, 0}));
    ASSERT_TRUE(pool_->spawnPhantom({600, 70}));
    for (const int type : {types::kGunslinger, types::kGunslingerBullet, types::kPhantom}) {
        SCOPED_TRACE(type);
        auto* e = first<SingleBodyEnemy>(type);
        ASSERT_NE(e, nullptr);
        // The cut outline needs at least four points, and findChild(0) checks that a picture hangs
        // under the root node.
        EXPECT_GE(e->cutOutline().points().size(), 4u);
        EXPECT_EQ(e->hitOutline().points().size(), 4u) << "a rectangle";
        EXPECT_NE(e->rootNode()->findChild(0), nullptr);
    }
    EXPECT_FLOAT_EQ(first<Gunslinger>(types::kGunslinger)->bodyOffset().y, 15)
        << "its body sits 15 higher";
}

// Runs the gunslinger built from the data until it fires. By then the hero must be unfrozen, and a
// bullet must come to ride lodged.
TEST_F(GunslingerDataTest, ASeriesHitsTheHeroAndLodges) {
    ASSERT_TRUE(pool_->spawnGunslinger({300, 70}));
    auto* g = first<Gunslinger>(types::kGunslinger);
    ASSERT_NE(g, nullptr);
    // The recording heroes answer every hit test with a hit.
    heroes().hitAnswer = true;
    // A positive result is the number of frames the condition took within the 600-frame limit.
    ASSERT_GT(runUntil([&] { return count(types::kGunslingerBullet) > 0; }, 600), 0);
    EXPECT_FALSE(heroes().frozen);
    // The bullets reach the hero and ride lodged in it.
    ASSERT_GT(runUntil(
                  [&] {
                      auto* b = first<GunslingerBullet>(types::kGunslingerBullet);
                      return b && b->action() == GunslingerBullet::kLodged;
                  },
                  600),
              0);
    EXPECT_FALSE(heroes().pushes.empty());
    EXPECT_EQ(heroes().pushes[0].damage, 0) << "the first bullet left while the hero was held";
}

// While any monkey lives, the phantom refuses damage and keeps its health. Once the monkeys are
// marked cut apart and one 1/30 s update has run, damage lands and lowers its health.
TEST_F(GunslingerDataTest, MonkeysShieldThePhantomUntilTheyDieThenItIsHurtKilledAndRemoved) {
    ASSERT_TRUE(pool_->spawnPhantom({600, 70}));
    auto* p = first<Phantom>(types::kPhantom);
    ASSERT_NE(p, nullptr);
    ASSERT_GT(runUntil([&] { return p->action() == Phantom::kIdle; }, 600), 0);
    EXPECT_GE(count(types::kLittleMonkey), 1);
    const float health = p->health();
    EXPECT_FALSE(p->takeDamage(10));
    EXPECT_EQ(p->health(), health);

    for (int i = 0; i < pool_->count(); ++i)
        if (Actor* a = pool_->actorAt(i); a && a->typeCode() == types::kLittleMonkey)
            a->markCutApart();
    pool_->update(1.0f / 30, 1.0f / 30);
    EXPECT_TRUE(p->takeDamage(10));
    EXPECT_LT(p->health(), health);
    // A blow of all its remaining health is accepted, and the stroke across it then starts its
    // removal.
    EXPECT_TRUE(p->takeDamage(p->health()));
    p->cutApart({560, 100}, {640, 100});
    // Removal takes more than 80 frames but at most 200.
    EXPECT_GT(runUntil([&] { return count(types::kPhantom) == 0; }, 200), 80);
}

}  // namespace
}  // namespace vosk::test

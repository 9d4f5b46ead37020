// The gunslinger, its bullet and the phantom over the data folder the build writes: their packs
// and records, and their fights in a test map (recording heroes and map, the real pool): a
// series that hits the hero and lodges, and the phantom's monkeys shielding it until they die.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/animation.h"
#include "engine/scene/image_value.h"
#include "game/app/game_app_test_fixture.h"
#include "game/app/game_random.h"
#include "game/enemies/crew_test_support.h"
#include "game/enemies/gunslinger.h"
#include "game/enemies/gunslinger_bullet.h"
#include "game/enemies/phantom.h"
#include "tools/democontent/gunslinger_content.h"

namespace vosk::test {
namespace {

namespace types = actor_types;
namespace content = tools::democontent;

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class GunslingerDataTest : public ::testing::Test {
  protected:
    GunslingerDataTest() {
        vre::Engine::current()->flush();
        for (const int folder : {67, 71, 73, 130, 131, 120, 78}) {
            std::vector<uint8_t>& bytes = packs_.emplace_back(
                readFile(INKBLADE_DATA_DIR "/" + std::to_string(folder) + ".mp"));
            EXPECT_FALSE(bytes.empty()) << folder;
            res::Manager::instance().installFolder(std::make_unique<res::Folder>(
                static_cast<uint16_t>(folder), bytes.data(), bytes.size()));
        }
        for (const char* kind : {"gunslinger", "phantom", "little_monkey"}) {
            std::ifstream in(std::string(INKBLADE_DATA_DIR "/config_") + kind + ".xml");
            EXPECT_TRUE(in) << kind;
            ConfigRegistry::instance().load(in, kind);
        }
        game_.app->profile().play.difficulty = 0;
        game_.app->profile().play.gameMode = GameMode::Quest;
        pool_ = std::make_unique<ActorManager>(&map_);
        map_.setPlace(PlaceId::BambooForest);
        map_.ground = 70;
        map_.arenaLeft = 0;
        map_.arenaRight = 800;
        heroes().position = {400, 70};
        heroes().velocity = {0, 0};
        seedGameRandom(8);
    }

    FakeHeroManager& heroes() { return map_.heroes; }
    template <typename T = Actor>
    T* first(int type) const {
        for (int i = 0; i < pool_->count(); ++i)
            if (Actor* a = pool_->actorAt(i); a && a->typeCode() == type)
                return static_cast<T*>(a);
        return nullptr;
    }
    int count(int type) const {
        int n = 0;
        for (int i = 0; i < pool_->count(); ++i)
            if (Actor* a = pool_->actorAt(i); a && a->typeCode() == type)
                ++n;
        return n;
    }
    // Frames of 1/30 s until done, at most limit; the frames run, or -1.
    template <typename Done>
    int runUntil(Done done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            pool_->update(1.0f / 30, 1.0f / 30);
            if (done())
                return i;
        }
        return -1;
    }

    FakeGame game_;
    std::vector<std::vector<uint8_t>> packs_;
    FakeMap map_;
    std::unique_ptr<ActorManager> pool_;
};

TEST_F(GunslingerDataTest, EveryClipIsPicturedAndLoopsOnlyWhereItShould) {
    struct Clip {
        uint16_t folder;
        uint16_t res;
        bool loops;
    };
    std::vector<Clip> clips;
    for (uint16_t i = 0; i < content::kGunslingerClips; ++i)
        clips.push_back({content::kGunslingerFolder, i, false});
    clips.push_back({content::kGunslingerFolder, content::kBulletClip, true});
    // The phantom's idle and run repeat; its summon clip's end is awaited.
    for (uint16_t i = 0; i < content::kPhantomClips; ++i)
        clips.push_back({content::kPhantomFolder, i, i == 0 || i == 5});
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
        EXPECT_GE(e->cutOutline().points().size(), 4u);
        EXPECT_EQ(e->hitOutline().points().size(), 4u) << "a rectangle";
        EXPECT_NE(e->rootNode()->findChild(0), nullptr);
    }
    EXPECT_FLOAT_EQ(first<Gunslinger>(types::kGunslinger)->bodyOffset().y, 15)
        << "its body sits 15 higher";
}

TEST_F(GunslingerDataTest, ASeriesHitsTheHeroAndLodges) {
    ASSERT_TRUE(pool_->spawnGunslinger({300, 70}));
    auto* g = first<Gunslinger>(types::kGunslinger);
    ASSERT_NE(g, nullptr);
    heroes().hitAnswer = true;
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
    EXPECT_TRUE(p->takeDamage(p->health()));
    p->cutApart({560, 100}, {640, 100});
    EXPECT_GT(runUntil([&] { return count(types::kPhantom) == 0; }, 200), 80);
}

}  // namespace
}  // namespace vosk::test

// The parted kinds over the data folder the build writes: every kind and look is made from its
// packs and records, acts, is cut, and the captain's summons reach the pool.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "engine/scene/animation.h"
#include "engine/scene/sprite_drawable.h"
#include "game/app/game_random.h"
#include "game/enemies/crew_kinds_test_support.h"
#include "game/enemies/parted_kinds.h"
#include "game/enemies/parted_test_support.h"
#include "tools/democontent/parted_content.h"

namespace vosk::test {
namespace {

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class PartedKindsDataTest : public ::testing::Test {
  protected:
    PartedKindsDataTest() {
        vre::Engine::current()->flush();
        for (const int folder : {35, 37, 39, 41,  57,  59,  61,  63,  43,  49,
                                 51, 53, 55, 120, 122, 123, 124, 125, 127, 78}) {
            std::vector<uint8_t>& bytes = packs_.emplace_back(
                readFile(INKBLADE_DATA_DIR "/" + std::to_string(folder) + ".mp"));
            EXPECT_FALSE(bytes.empty()) << folder;
            res::Manager::instance().installFolder(std::make_unique<res::Folder>(
                static_cast<uint16_t>(folder), bytes.data(), bytes.size()));
        }
        for (const char* kind : {"skipper", "boatswain", "brute", "swordsman", "captain"}) {
            std::ifstream in(std::string(INKBLADE_DATA_DIR "/config_") + kind + ".xml");
            EXPECT_TRUE(in) << kind;
            ConfigRegistry::instance().load(in, kind);
        }
        pool_ = std::make_unique<ActorManager>(&map_);
        map_.place = Place::Other;
        map_.ground = 40;
        map_.arenaLeft = -1000;
        map_.arenaRight = 1000;
        map_.heroes.position = {-400, 40};
    }

    // Made standing at x 0; clips, outlines and feet as the packs give them.
    void check(PartedEnemy& e, int folder, int clipCount, float lift) {
        SCOPED_TRACE("folder " + std::to_string(folder));
        const Polygon cut = e.cutOutline();
        EXPECT_GE(cut.points().size(), 12u);
        EXPECT_LE(cut.points().size(), 16u);
        EXPECT_EQ(4u, e.hitOutline().points().size());
        const Rect<float> bounds = cut.boundingRect();
        EXPECT_FLOAT_EQ(40 + lift, e.position().y + e.drawOffset().y + bounds.origin.y);
        EXPECT_EQ(tools::democontent::kPartedFeetY, bounds.origin.y);
        for (Node* layer : {e.layerNodeA(), e.layerNodeB(), e.layerNodeC()}) {
            Node* picture = layer->findChild(0);
            ASSERT_NE(nullptr, picture);
            ASSERT_TRUE(picture->drawable);
            EXPECT_FALSE(picture->drawable->outline(Transform()).empty());
        }
        for (int i = 0; i < clipCount; ++i) {
            const std::shared_ptr<Animation> a =
                getAnimation(res::Id(static_cast<uint16_t>(folder), static_cast<uint16_t>(i)));
            ASSERT_TRUE(a) << i;
            EXPECT_GT(a->length, 0) << i;
        }
        EXPECT_GT(e.shadowWidth(), 0);
    }
    void run(float seconds) {
        const float dt = 1.0f / 30;
        for (float t = 0; t < seconds; t += dt)
            pool_->update(dt, dt);
    }
    int countOf(int type) const {
        int n = 0;
        for (int i = 0; i < pool_->count(); ++i)
            if (Actor* a = pool_->actorAt(i); a && a->typeCode() == type)
                ++n;
        return n;
    }

    FakeGame game_;
    std::vector<std::vector<uint8_t>> packs_;
    FakeMap map_;
    std::unique_ptr<ActorManager> pool_;
};

TEST_F(PartedKindsDataTest, EveryKindAndLookIsMadeFromItsPacks) {
    std::set<int> looks;
    seedGameRandom(3);
    for (int i = 0; i < 60 && looks.size() < 3; ++i) {
        Brute b(pool_.get(), &map_, Vec2<float>(0, 40), false);
        if (looks.insert(b.variant()).second)
            check(b, 49 + 2 * b.variant(), 18, 0);
    }
    EXPECT_EQ(3u, looks.size());
    Swordsman s(pool_.get(), &map_, Vec2<float>(0, 40), false);
    check(s, 43, 11, 0);
    Captain c(pool_.get(), &map_, Vec2<float>(0, 40), false);
    check(c, 55, 18, 10);
}

TEST_F(PartedKindsDataTest, EachKindEntersActsAndIsCutAndTheCaptainsSummonsAppear) {
    RecordedPartedCuts cuts;
    for (int code : {actor_types::kBrute, actor_types::kSwordsman, actor_types::kCaptain})
        ASSERT_TRUE(pool_->spawnSimple(code, Vec2<float>(100.0f * (code - 8), 200), true));
    map_.heroes.position = {0, 40};
    run(4);
    EXPECT_GT(countOf(actor_types::kSkipper), 0);
    EXPECT_GT(countOf(actor_types::kBoatswain), 0);
    for (int code : {actor_types::kBrute, actor_types::kSwordsman, actor_types::kCaptain}) {
        ASSERT_GT(countOf(code), 0) << code;
        for (int i = 0; i < pool_->count(); ++i) {
            Actor* a = pool_->actorAt(i);
            if (!a || a->typeCode() != code)
                continue;
            EXPECT_EQ(Actor::kActive, a->state());
            for (int k = 0; k < 20 && a->state() == Actor::kActive; ++k) {
                const Vec2<float> p = a->position();
                a->hitBySlash(Vec2<float>(p.x - 80, p.y + 50), Vec2<float>(p.x + 80, p.y + 30), 0);
                if (a->state() == Actor::kActive)
                    run(0.1f);
            }
            EXPECT_NE(Actor::kActive, a->state()) << code;
            break;
        }
    }
    EXPECT_GE(cuts.records.size(), 6u);
    for (int i = 0; i < pool_->count(); ++i)
        if (Actor* a = pool_->actorAt(i))
            a->setState(Actor::kCutApart);
    run(0.1f);
    EXPECT_EQ(0, pool_->liveEnemyCount());
}

}  // namespace
}  // namespace vosk::test

// The parted kinds over the data folder the build writes: every kind and look is made from its
// packs and records, acts, is cut without losing any of its figure, and the captain's summons
// reach the pool.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/render/texture.h"
#include "engine/scene/animation.h"
#include "engine/scene/sprite_drawable.h"
#include "game/app/game_random.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/crew_kinds_test_support.h"
#include "game/enemies/enemy_data_test_support.h"
#include "game/enemies/parted_kinds.h"
#include "game/enemies/parted_test_support.h"
#include "tools/democontent/parted_content.h"

namespace vosk::test {
namespace {

class PartedKindsDataTest : public EnemyDataTest {
  protected:
    // The crew's looks (the skipper's and the boatswain's folders) before the parted kinds'.
    PartedKindsDataTest()
        : EnemyDataTest({35,
                         37,
                         39,
                         41,
                         57,
                         59,
                         61,
                         63,
                         pack::kSwordsmanFolder,
                         49,
                         51,
                         53,
                         pack::kCaptainFolder,
                         pack::kEnemySoundFolder,
                         pack::kSkipperSoundFolder,
                         pack::kBoatswainSoundFolder,
                         pack::kBruteSoundFolder,
                         pack::kCaptainSoundFolder,
                         pack::kSwordsmanSoundFolder,
                         pack::kPicturesFolder},
                        {"skipper", "boatswain", "brute", "swordsman", "captain"}) {
        makePool();
        map_.setPlace(PlaceId::None);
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
        EXPECT_FLOAT_EQ(40 + lift, e.position().y + e.bodyOffset().y + bounds.origin.y);
        EXPECT_EQ(tools::democontent::kPartedFeetY, bounds.origin.y);
        for (Node* layer : {e.layerNodeA(), e.layerNodeB(), e.layerNodeC()}) {
            Node* picture = layer->findChild(0);
            ASSERT_NE(nullptr, picture);
            ASSERT_TRUE(picture->drawable);
            EXPECT_FALSE(picture->drawable->outline(Transform()).empty());
            // A clear row of the page below and above the picture: the filter at its edges
            // (the page repeats) finds nothing of another row to show.
            ASSERT_TRUE(picture->drawable->isKindOf(SpriteDrawable::classTypeId));
            const Image& image = static_cast<const SpriteDrawable&>(*picture->drawable).image();
            ASSERT_TRUE(image.texture);
            EXPECT_GE(image.texels.y, 1);
            EXPECT_LE(image.texels.y + image.texels.h + 1, image.texture->height());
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
    // The EASY records: the captain's call brings a skipper alone.
    EXPECT_GT(count(actor_types::kSkipper), 0);
    EXPECT_EQ(count(actor_types::kBoatswain), 0);
    for (int code : {actor_types::kBrute, actor_types::kSwordsman, actor_types::kCaptain}) {
        ASSERT_GT(count(code), 0) << code;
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

// The family's cut over the built figures and pictures: every brute look, the swordsman and
// the captain, cut at fractional places, facing either way, along lines through corners, just
// inside edges, steep and shallow: no area goes missing and every piece keeps its side.
TEST_F(PartedKindsDataTest, CutsOfTheBuiltFiguresKeepTheirAreaAndSides) {
    using Point = Vec2<float>;
    // Lines in the figure's frame (the cut outline spans x -32..30, y -60..60).
    const struct {
        const char* name;
        Point through, direction;
    } lines[] = {
        {"through a corner of the feet", {-16, -60}, {1, 0.7f}},
        {"within 0.5 of that corner", {-15.6f, -60}, {1, -1}},
        {"0.5 inside the soles", {0, -59.5f}, {1, 0}},
        {"between the feet", {0, -40}, {1, 0}},
        {"steep through the middle", {0.3f, 0}, {0.05f, 1}},
        {"shallow across the arms", {0, 22.3f}, {1, 0.05f}},
        {"across the head", {0, 50}, {1, -0.2f}},
        {"up through the crotch", {0, -28}, {0.3f, 1}},
    };
    const Point places[] = {{100.37f, 40.25f}, {0.5f, 0.5f}, {-0.4f, 90.6f}};
    // A brute of the look; the village's looks are 0 and 1, drawn at random.
    const auto brute = [&](int look) {
        map_.setPlace(look == 2 ? PlaceId::Stairway : PlaceId::Village);
        for (int i = 0; i < 50; ++i) {
            auto b = std::make_unique<Open<Brute>>(pool_.get(), &map_, Point(0, 40), false);
            if (b->variant() == look)
                return std::unique_ptr<PartedEnemy>(std::move(b));
        }
        ADD_FAILURE() << "no brute of look " << look;
        return std::unique_ptr<PartedEnemy>();
    };
    const auto make = [&](int kind) -> std::unique_ptr<PartedEnemy> {
        if (kind < 3)
            return brute(kind);
        if (kind == 3)
            return std::make_unique<Open<Swordsman>>(pool_.get(), &map_, Point(0, 40), false);
        return std::make_unique<Open<Captain>>(pool_.get(), &map_, Point(0, 40), false);
    };
    const char* names[] = {"brute look 0", "brute look 1", "brute look 2", "swordsman", "captain"};
    RecordedPartedCuts cuts;
    seedGameRandom(5);
    for (int kind = 0; kind < 5; ++kind) {
        for (const Point& place : places) {
            for (int facing : {0, 1}) {
                for (const auto& line : lines) {
                    SCOPED_TRACE(std::string(names[kind]) + ", " + line.name + " at " +
                                 std::to_string(place.x) + (facing ? ", facing right" : ""));
                    std::unique_ptr<PartedEnemy> e = make(kind);
                    ASSERT_TRUE(e);
                    const auto setUp = [&](auto* k) {
                        k->setPosition(place);
                        k->setFacing(facing);
                    };
                    if (kind == 3)
                        setUp(static_cast<Open<Swordsman>*>(e.get()));
                    else if (kind == 4)
                        setUp(static_cast<Open<Captain>*>(e.get()));
                    else
                        setUp(static_cast<Open<Brute>*>(e.get()));
                    // The figure's frame in the world: the draw offset, its x turned with the
                    // facing; the cut outline itself is never mirrored.
                    const Point d = e->bodyOffset();
                    const Point origin = place + Point(facing == 1 ? -d.x : d.x, d.y);
                    const Point a = line.through + origin - line.direction * 150;
                    const Point b = line.through + origin + line.direction * 150;
                    expectCutKeepsTheArea(*e, cuts, a, b);
                }
            }
        }
    }
    EXPECT_GT(cuts.records.size(), 5u * 3 * 2 * 6 * 2) << "most lines cut";
}

}  // namespace
}  // namespace vosk::test

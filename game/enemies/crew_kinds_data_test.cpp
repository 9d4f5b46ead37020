// The crew kinds over the data folder the build writes: every kind and look is made from its
// packs and records, and the cut keeps the area of its shapes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/core/polygon.h"
#include "engine/render/gl.h"
#include "engine/render/texture.h"
#include "engine/scene/animation.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/app/game_random.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/crew_kinds_test_support.h"
#include "game/enemies/enemy_data_test_support.h"

namespace vosk::test {
namespace {

// Builds the skipper, the boatswain and the chief over the data folders given to the base fixture,
// in the tutorial at step 0, and checks what the packs and records make of them. checkEveryLook
// makes one kind over and over until each of its looks has appeared, and runs check on each look.
// check tests the clips, outlines, footing and legs picture. Each call adds its legs' pages and
// texel places to the members, so a later check across kinds can compare them. The other tests
// compare pictures on the shared page with a page holding one kind's row, check each level's
// records, and check that cutting the built shapes keeps their area and sides.
class CrewKindsDataTest : public EnemyDataTest {
  protected:
    // Every look's folder of the skipper (35 to 41), the boatswain (57 to 63) and the chief.
    CrewKindsDataTest()
        : EnemyDataTest(
              {35, 37, 39, 41, 57, 59, 61, 63, pack::kChiefFolder, pack::kEnemySoundFolder,
               pack::kSkipperSoundFolder, pack::kBoatswainSoundFolder, pack::kChiefSoundFolder,
               pack::kPicturesFolder},
              {"skipper", "boatswain", "chief"}) {
        makePool();
        map_.setPlace(PlaceId::Tutorial);
        map_.step = 0;
        map_.heroes.position = {-400, 40};
    }

    // Makes up to 200 kinds and stops once `looks` distinct variants have been seen. It then
    // expects all of them found, every legs picture on one non-null texture, and each look's legs
    // in a column of its own.
    template <typename Kind>
    void checkEveryLook(int looks) {
        std::map<int, bool> checked;
        std::vector<Image> kept;  // the pages stay loaded while the looks are compared
        std::set<const vre::Texture*> pages;
        std::set<int> columns;
        // A fixed seed makes the run of looks repeatable, so the 200-try cap either always finds
        // every look or always fails.
        seedGameRandom(1);
        for (int i = 0; i < 200 && static_cast<int>(checked.size()) < looks; ++i) {
            auto kind = std::make_unique<Open<Kind>>(pool_.get(), &map_, Vec2<float>(0, 70), false);
            // A look already seen is skipped, so check runs once per look and its legs are counted
            // once.
            if (checked.count(kind->variant()))
                continue;
            checked[kind->variant()] = true;
            SCOPED_TRACE("type " + std::to_string(kind->typeCode()) + " look " +
                         std::to_string(kind->variant()));
            Image legs;
            check(*kind, &legs);
            kept.push_back(legs);
            pages.insert(legs.texture.get());
            // Columns are keyed by x alone, so two looks at the same x with different y still fail
            // the count below. parts_ keys on both coordinates.
            columns.insert(legs.texels.x);
            parts_.insert({legs.texels.x, legs.texels.y});
        }
        EXPECT_EQ(looks, static_cast<int>(checked.size()));
        EXPECT_EQ(1u, pages.size());
        EXPECT_FALSE(pages.count(nullptr));
        EXPECT_EQ(static_cast<size_t>(looks), columns.size());
        pages_.insert(pages.begin(), pages.end());
        keptPages_.insert(keptPages_.end(), kept.begin(), kept.end());
    }

    // Checks one made kind against its params. An ASSERT failure ends only this call, and
    // legsImageOut is then left untouched.
    template <typename Kind>
    void check(Open<Kind>& kind, Image* legsImageOut) {
        const CrewKindParams& p = kind.params();
        ASSERT_EQ(p.clips.count, static_cast<int>(kind.clips().size()));
        for (const AnimationClip& clip : kind.clips()) {
            ASSERT_TRUE(clip.animation);
            EXPECT_GT(clip.animation->length, 0);
        }
        // Indices come from the params' actions, and the first ASSERT has already matched the
        // params' clip count to the clips' size.
        auto clip = [&](int i) { return kind.clips()[static_cast<size_t>(i)].animation; };
        // Standing and walking loop; the rest plays once. Back and front of an action agree.
        // Each movement's back and front clips.
        auto movement = [&](int a) {
            return std::make_pair(p.action(a)->clipB, p.action(a)->clipA);
        };
        const std::pair<int, int> actions[] = {
            movement(CrewKind::kStand), movement(CrewKind::kStartWalk), movement(CrewKind::kWalk),
            movement(CrewKind::kStop)};
        for (int a = 0; a < 4; ++a) {
            // Index 0 is standing and index 2 is walking, and these must loop. Start-walk (1) and
            // stop (3) must play once.
            const bool loops = a == 0 || a == 2;
            EXPECT_EQ(loops, clip(actions[a].first)->loop) << "action " << a;
            EXPECT_EQ(loops, clip(actions[a].second)->loop) << "action " << a;
            EXPECT_EQ(clip(actions[a].first)->length, clip(actions[a].second)->length);
        }
        EXPECT_FALSE(clip(p.attack(CrewKind::kWindUp)->clipA)->loop);
        EXPECT_FALSE(clip(p.attack(CrewKind::kFollowThrough)->clipA)->loop);
        const Polygon cut = kind.cutOutline();
        // The cut outline must have 12 to 16 points and measure about 50 by 110. The hit outline
        // must be a four-point shape.
        EXPECT_GE(cut.points().size(), 12u);
        EXPECT_LE(cut.points().size(), 16u);
        const Rect<float> bounds = cut.boundingRect();
        EXPECT_NEAR(50, bounds.size.x, 10);
        EXPECT_NEAR(110, bounds.size.y, 20);
        EXPECT_EQ(4u, kind.hitOutline().points().size());
        // Feet on the ground: the outline's lowest point and the legs' picture.
        EXPECT_EQ(40, kind.position().y);
        // The outline's lowest point must sit on the ground. For example, a body offset of 55 with
        // the outline's origin at -55 gives 40 + 55 - 55 = 40.
        EXPECT_FLOAT_EQ(40, kind.position().y + kind.bodyOffset().y + bounds.origin.y);
        // The back node's child 0 is taken as the legs.
        Node* legs = kind.backNode()->findChild(0);
        ASSERT_NE(nullptr, legs);
        const Image legsImage = static_cast<const SpriteDrawable&>(*legs->drawable).image();
        *legsImageOut = legsImage;
        // The legs picture's bottom edge is its centre minus half its height, and it must lie
        // within 1.5 of the ground.
        EXPECT_NEAR(40, kind.backWorldPoint().y - legsImage.height / 2.0f, 1.5f);
        EXPECT_GT(kind.shadowWidth(), 0);
    }

    // Across the kinds checked: the pages their legs come from and the legs' places on them.
    std::set<const vre::Texture*> pages_;
    std::set<std::pair<int, int>> parts_;
    std::vector<Image> keptPages_;
};

TEST_F(CrewKindsDataTest, EveryKindAndLookIsMadeFromItsPacks) {
    checkEveryLook<Skipper>(4);
    checkEveryLook<Boatswain>(4);
    checkEveryLook<Chief>(1);
    // Every look of every kind draws from one page, each from its own part of it, so crew
    // enemies of any kinds and looks side by side share a batch.
    EXPECT_EQ(1u, pages_.size());
    // Nine parts are the 4 + 4 + 1 looks checked above, each at its own texel place.
    EXPECT_EQ(9u, parts_.size());
}

// The shared page holds each kind's pictures in a row of its own: drawn from it, turned and at
// fractional places, they look as drawn from a page of their kind alone, up to the texture
// coordinates' rounding (a step of one in a channel on a few pixels).
TEST_F(CrewKindsDataTest, PicturesOnTheSharedPageDrawAsFromAPageOfTheirKindAlone) {
    namespace dc = tools::democontent;
    const dc::CrewPage page = dc::crewPage();
    // The page is RGBA, so each row holds width × 4 bytes.
    const auto rowBytes = static_cast<size_t>(page.width) * 4;
    vre::Engine& engine = *vre::Engine::current();
    // The background is cleared to (0.2, 0.3, 0.4). The picture is then drawn twice, first upright
    // at a fractional place, then turned 17 and squeezed to 0.83 wide at another, and 64×64 pixels
    // are read back. A new node is built on every call, so each draw starts upright.
    const auto draw = [&](const Image& image) {
        world_.gl.setPixelProjection();
        engine.setViewport(Rect<float>(0, 0, 64, 64));
        vre::gl::clearColor(0.2f, 0.3f, 0.4f, 1);
        vre::gl::clear(GL_COLOR_BUFFER_BIT);
        Node node(std::make_unique<SpriteDrawable>(image, Rgba(255, 255, 255, 255)));
        node.drawAt(Transform{}, {31.37f, 30.71f});
        node.rotation = 17;
        node.scaleX = 0.83f;
        node.drawAt(Transform{}, {20.6f, 34.2f});
        engine.flush();
        return world_.gl.readPixels(0, 0, 64, 64);
    };
    for (const dc::CrewKindContent* kind :
         {&dc::kSkipperContent, &dc::kBoatswainContent, &dc::kChiefContent}) {
        const int row = dc::crewPageRow(*kind);
        const auto first = page.rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes * row);
        // The 64 rows starting at the kind's row become a page holding that kind alone. The kind's
        // pictures must fit in those 64 rows.
        const std::vector<uint8_t> alone(first, first + static_cast<std::ptrdiff_t>(rowBytes * 64));
        for (int look = 0; look < kind->looks; ++look) {
            // A kind's looks sit two folders apart, for example 35, 37, 39 and 41 for a first
            // folder of 35.
            const auto folder = static_cast<uint16_t>(kind->firstFolder + 2 * look);
            // The legs pictures follow the clips, one index later for look 0. With a clip count of
            // 11, look 0 checks pictures 12 and 13, and every other look checks 11 and 12.
            const int legs = kind->clipCount + (look == 0 ? 1 : 0);
            for (const int picture : {legs, legs + 1}) {
                SCOPED_TRACE(std::string(kind->name) + " look " + std::to_string(look) +
                             " picture " + std::to_string(picture));
                const Image shared(res::Id(folder, static_cast<uint16_t>(picture)));
                ASSERT_TRUE(shared.texture);
                EXPECT_EQ(row, shared.texels.y);
                // own keeps the shared image's x and size, and only its texture and row change, so
                // the two draws differ only in the page they sample.
                Image own = shared;
                own.texture =
                    vre::Texture::create(1, static_cast<unsigned>(page.width), 64, alone.data(),
                                         alone.size(), shared.texture->sampling());
                own.texels.y = 0;
                const std::vector<Rgba> a = draw(shared);
                const std::vector<Rgba> b = draw(own);
                int painted = 0, differing = 0, worst = 0;
                for (size_t i = 0; i < a.size(); ++i) {
                    // Pixels other than the clear colour count as painted. That colour is 0.2, 0.3
                    // and 0.4 of 255, which rounds to 51, 77 and 102.
                    painted += a[i].r != 51 || a[i].g != 77 || a[i].b != 102;
                    const int d = std::max({std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g),
                                            std::abs(a[i].b - b[i].b)});
                    differing += d > 0;
                    worst = std::max(worst, d);
                }
                // More than 800 painted pixels show the picture was really drawn. The two draws
                // may then differ by at most one step per channel, on no more than 12 pixels.
                EXPECT_GT(painted, 800);
                EXPECT_LE(worst, 1);
                EXPECT_LE(differing, 12);
            }
        }
    }
}

// For each of three levels, every crew record must keep min at or below max, in both the raw
// config and what readCrewRecord makes of it. Its spawn timer, health and attack distance must all
// be positive.
TEST_F(CrewKindsDataTest, TheRecordsKeepTheirOrder) {
    const GameConfigs& configs = world_.configs();
    for (int level = 0; level < 3; ++level) {
        for (const CrewConfig* r : {static_cast<const CrewConfig*>(&configs.skipper(level)),
                                    static_cast<const CrewConfig*>(&configs.boatswain(level)),
                                    static_cast<const CrewConfig*>(&configs.chief(level))}) {
            SCOPED_TRACE(r->name());
            const CrewRecordValues v = readCrewRecord(*r, true);
            EXPECT_GE(r->max_stand_timer.value(), r->min_stand_timer.value());
            EXPECT_GE(r->max_walk_timer.value(), r->min_walk_timer.value());
            EXPECT_LE(v.standTimeMin, v.standTimeMax);
            EXPECT_LE(v.walkTimeMin, v.walkTimeMax);
            EXPECT_GT(r->spawn_timer_max.value(), 0);
            EXPECT_GT(r->health_max.value(), 0);
            EXPECT_GT(r->main_attack_distance.value(), 0);
        }
    }
}

// Cuts run in world coordinates, on the shapes the packs give placed at fractional positions
// (the cut outline, the hit rectangle and the two pictures' quads): no sizeable piece may be
// lost and each list holds its own side.
TEST_F(CrewKindsDataTest, CutsOfTheBuiltShapesKeepTheirAreaAndSides) {
    using Point = Vec2<float>;
    namespace dc = tools::democontent;
    const std::vector<Point> body = dc::crewCutOutline();
    const std::vector<Point> hit = dc::crewHitOutline();
    // Rectangles centred on the origin: the legs are 30 by 56 and the torso 50 by 58.
    const std::vector<Point> legs = {{-15, -28}, {-15, 28}, {15, 28}, {15, -28}};
    const std::vector<Point> torso = {{-25, -29}, {-25, 29}, {25, 29}, {25, -29}};
    struct Line {
        const char* name;
        const std::vector<Point>* shape;
        Point through;
        Point direction;
    };
    // Each line passes through a corner, half a unit from a corner, along an edge or half a unit
    // inside one, or nearly parallel to an edge, so that near-degenerate crossings are exercised.
    const Line lines[] = {
        {"body: through a corner", &body, {-14, -55}, {1, 0.7f}},
        {"body: within 0.5 of a corner", &body, {-13.6f, -55}, {1, -1}},
        {"body: along the soles", &body, {0, -55}, {1, 0}},
        {"body: 0.5 inside the soles", &body, {0, -54.5f}, {1, 0}},
        {"body: between the feet", &body, {0, -40}, {1, 0}},
        {"body: 0.5 inside the right hand", &body, {24.5f, 25}, {0, 1}},
        {"body: steep through the middle", &body, {0, 0}, {0.05f, 1}},
        {"body: shallow across both hands", &body, {0, 27}, {1, 0.05f}},
        {"body: across the head", &body, {0, 50}, {1, -0.2f}},
        {"hit: through a corner", &hit, {-22, -55}, {1, 0.4f}},
        {"hit: within 0.5 of a corner", &hit, {-21.7f, -55}, {1, -1}},
        {"hit: along an edge", &hit, {-22, 0}, {0, 1}},
        {"hit: 0.5 inside an edge", &hit, {-21.5f, 0}, {0, -1}},
        {"legs: steep", &legs, {0.3f, 0}, {0.05f, 1}},
        {"torso: shallow", &torso, {0, 0.3f}, {1, 0.05f}},
        {"torso: through a corner", &torso, {-25, -29}, {1, 0.4f}},
    };
    // Fractional places, and one far from the origin at 1234.56, test the cut under float rounding
    // in world coordinates.
    const Point places[] = {{100.37f, 40.25f}, {0.5f, 0.5f}, {-0.4f, 95.6f}, {1234.56f, 40}};
    auto area = [](const std::vector<Polygon>& pieces) {
        float sum = 0;
        for (const Polygon& p : pieces)
            sum += p.signedArea();
        return sum;
    };
    // cross(d, p - a) / length is the signed distance of p from the line, positive on the left of
    // a→b. Returns how far the piece's worst point strays onto the wrong side, or 0 if none does.
    auto wrongSide = [](const Polygon& piece, Point a, Point b, bool left) {
        const Point d = b - a;
        const float length = std::sqrt(dot(d, d));
        float worst = 0;
        for (const Point& p : piece.points()) {
            const float side = cross(d, p - a) / length;
            worst = std::max(worst, left ? -side : side);
        }
        return worst;
    };
    for (const Point& place : places) {
        for (const Line& line : lines) {
            SCOPED_TRACE(std::string(line.name) + " at " + std::to_string(place.x));
            Polygon shape(*line.shape);
            shape.translate(place.x, place.y);
            // The line extends 100 units each way from its point, which reaches past every shape's
            // bounds, so each cut crosses the whole shape.
            const Point a = line.through + place - line.direction * 100;
            const Point b = line.through + place + line.direction * 100;
            const Polygon::CutResult sides = shape.cut(a, b);
            // The pieces' signed areas must add up to the shape's own area within 2. Pieces in
            // first must lie left of a→b and those in second right of it, each within 0.2.
            EXPECT_NEAR(area(sides.first) + area(sides.second), shape.signedArea(), 2);
            for (const Polygon& p : sides.first)
                EXPECT_LT(wrongSide(p, a, b, true), 0.2f);
            for (const Polygon& p : sides.second)
                EXPECT_LT(wrongSide(p, a, b, false), 0.2f);
        }
    }
}

}  // namespace
}  // namespace vosk::test

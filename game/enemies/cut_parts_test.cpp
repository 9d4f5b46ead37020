// The three cut part classes (the crew's, the parted kinds' and the single-body kinds') cut
// again while turned or mirrored: each new piece must show, in the world, the part of its
// parent's outline and pictures that the slash left on its side. A piece placed at the wrong
// height, or a shift both halves share, fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/enemies/body_cut_record.h"
#include "game/enemies/crew_cut_piece.h"
#include "game/enemies/crew_cut_record.h"
#include "game/enemies/cut_body.h"
#include "game/enemies/cut_piece.h"
#include "game/enemies/parted_cut_record.h"
#include "game/enemies/parted_test_support.h"

namespace vosk::test {
namespace {

namespace types = actor_types;

// The parted fixture has the crew's pictures and the parted kinds' installed.
using CutPartsTest = PartedFixture;

// The outline as the piece's slash test sees it in the world: mirrored about the position's x
// while facing right, then turned about the rotation centre.
Polygon worldOutline(const CutPart& piece) {
    Polygon out = piece.outline();
    if (piece.facing() == 1)
        out.mirrorX();
    const Vec2<float> w = piece.position() + piece.rotationCenter();
    const Vec2<float> c = piece.rotationCenter();
    out.translate(-c.x, -c.y).rotate(piece.rotation()).translate(w.x, w.y);
    return out;
}

// Every corner of each polygon lies within tolerance of a corner of the other.
bool sameOutline(const Polygon& a, const Polygon& b, float tolerance) {
    const auto covered = [tolerance](const Polygon& from, const Polygon& by) {
        for (const Vec2<float>& p : from.points()) {
            bool found = false;
            for (const Vec2<float>& q : by.points())
                found =
                    found || (std::abs(p.x - q.x) <= tolerance && std::abs(p.y - q.y) <= tolerance);
            if (!found)
                return false;
        }
        return true;
    };
    return a.points().size() == b.points().size() && covered(a, b) && covered(b, a);
}

Polygon rectPolygon(const Rect<float>& r) {
    return boxPolygon(r.left(), r.bottom(), r.right(), r.top());
}

bool within(const Rect<float>& r, const Vec2<float>& p, float tolerance) {
    return p.x >= r.left() - tolerance && p.x <= r.right() + tolerance &&
           p.y >= r.bottom() - tolerance && p.y <= r.top() + tolerance;
}

bool sameBox(const Rect<float>& a, const Rect<float>& b, float tolerance) {
    return std::abs(a.left() - b.left()) <= tolerance &&
           std::abs(a.right() - b.right()) <= tolerance &&
           std::abs(a.top() - b.top()) <= tolerance &&
           std::abs(a.bottom() - b.bottom()) <= tolerance;
}

// A piece of a piece at (200, 160) with a lopsided outline, its centroid off the position, and
// pictures off it as well (one below, one above, the parted piece's third across the middle),
// each drawn mirrored when facing right; thrown off an upward slash.
struct PieceClass {
    const char* name;
    int type;
    std::unique_ptr<CutPart> (*make)(ActorManager* pool, ActorPlace* map, float rotation,
                                     int facing);
};

const Polygon kOutline({{0, -20}, {0, 20}, {30, 20}, {50, -20}});
constexpr Vec2<float> kOrigin{200, 160};

float sideOf(int facing) {
    return facing == 1 ? -1.0f : 1.0f;
}

std::unique_ptr<CutPart> crewPiece(ActorManager* pool, ActorPlace* map, float rotation,
                                   int facing) {
    CrewCutRecord r;
    r.origin = kOrigin;
    r.rotation = rotation;
    r.facing = facing;
    r.bodyPoints = kOutline;
    r.backPoints = boxPolygon(-20, -10, 20, 10);
    r.backOffset = {25 * sideOf(facing), -10};
    r.backImage = Image(res::Id(kCrewPictures, 1));
    r.hasBack = true;
    r.frontPoints = boxPolygon(-20, -10, 20, 10);
    r.frontOffset = {25 * sideOf(facing), 10};
    r.frontImage = Image(res::Id(kCrewPictures, 0));
    r.hasFront = true;
    r.weight = 10;
    r.totalArea = 1600;
    r.slashStart = {0, 0};
    r.slashEnd = {10, 10};
    r.chordStart = {0, 0};
    r.chordEnd = {30, 0};
    r.firstSide = true;
    r.generation = 1;
    r.type = types::kSkipper + 1;
    return std::make_unique<CrewCutPiece>(pool, map, r);
}

std::unique_ptr<CutPart> partedPiece(ActorManager* pool, ActorPlace* map, float rotation,
                                     int facing) {
    PartedCutRecord r;
    r.origin = kOrigin;
    r.rotation = rotation;
    r.facing = facing;
    r.bodyPoints = kOutline;
    r.layerPointsC = boxPolygon(-20, -10, 20, 10);
    r.layerOffsetC = {25 * sideOf(facing), 10};
    r.imageC = Image(res::Id(kPartedPictures, 2));
    r.hasLayerC = true;
    r.layerPointsB = boxPolygon(-20, -10, 20, 10);
    r.layerOffsetB = {25 * sideOf(facing), -10};
    r.imageB = Image(res::Id(kPartedPictures, 1));
    r.hasLayerB = true;
    r.layerPointsA = boxPolygon(-6, -6, 6, 6);
    r.layerOffsetA = {18 * sideOf(facing), 0};
    r.imageA = Image(res::Id(kPartedPictures, 0));
    r.hasLayerA = true;
    r.weight = 10;
    r.totalArea = 1600;
    r.slashStart = {0, 0};
    r.slashEnd = {10, 10};
    r.chordStart = {0, 0};
    r.chordEnd = {30, 0};
    r.firstSide = true;
    r.generation = 1;
    r.type = types::kBrute + 1;
    return std::make_unique<CutPiece>(pool, map, r);
}

std::unique_ptr<CutPart> bodyPiece(ActorManager* pool, ActorPlace* map, float rotation,
                                   int facing) {
    BodyCutRecord r;
    r.position = kOrigin;
    r.rotation = rotation;
    r.facing = facing;
    r.cutPiece = kOutline;
    r.picturePiece = boxPolygon(-20, -15, 20, 15);
    r.paintPosition = {25 * sideOf(facing), 5};
    r.image = Image(res::Id(kCrewPictures, 0));
    r.hasPicturePiece = true;
    r.weight = 10;
    r.area = 1600;
    r.slashStart = {0, 0};
    r.slashEnd = {10, 10};
    r.cutEntry = {0, 0};
    r.cutExit = {30, 0};
    r.isCutUp = true;
    r.generation = 1;
    r.type = types::kGorilla + 1;
    return std::make_unique<CutBody>(pool, map, r);
}

TEST_F(CutPartsTest, PiecesOfATurnedOrMirroredPartStayWhereTheyWereAndFlyApart) {
    const PieceClass classes[] = {{"crew piece", types::kSkipper + 1, &crewPiece},
                                  {"parted piece", types::kBrute + 1, &partedPiece},
                                  {"single-body piece", types::kGorilla + 1, &bodyPiece}};
    const struct {
        const char* name;
        float rotation;
        int facing;
    } poses[] = {{"unturned", 0, 0},
                 {"turned 90", 90, 0},
                 {"turned 180", 180, 0},
                 {"mirrored", 0, 1},
                 {"mirrored and turned 90", 90, 1}};
    const struct {
        const char* name;
        Vec2<float> direction;
    } slashes[] = {{"horizontal", {1, 0}}, {"vertical", {0, -1}}};
    // The world boxes a part's present pictures are drawn over, in draw order.
    const auto drawnLayers = [](CutPart& piece) {
        newFrame();
        piece.draw({0, 0}, {}, {});
        std::vector<Rect<float>> out;
        for (vre::DrawElement* e : drawn())
            out.push_back(e->bounds());
        return out;
    };
    for (const PieceClass& kind : classes) {
        for (const auto& pose : poses) {
            for (const auto& slash : slashes) {
                SCOPED_TRACE(std::string(kind.name) + ", " + pose.name + ", " + slash.name);
                pool_ = std::make_unique<ActorManager>(&map_);
                map_.effects.clear();
                const std::unique_ptr<CutPart> parent =
                    kind.make(pool_.get(), &map_, pose.rotation, pose.facing);
                // Drawn elements are filled at the next frame, which comes before these pieces
                // go.
                struct FlushAtEnd {
                    ~FlushAtEnd() { newFrame(); }
                } flushAtEnd;
                const Polygon whole = worldOutline(*parent);
                const std::vector<Rect<float>> layers = drawnLayers(*parent);
                ASSERT_EQ(layers.size(), parent->layers().size());
                // The parent stands for its entrance; only a flying part is cut.
                parent->update(0.11f, 0.11f);
                ASSERT_EQ(parent->state(), Actor::kActive);
                ASSERT_TRUE(sameOutline(worldOutline(*parent), whole, 1e-3f));

                // Off the middle, so that the pieces differ and a swap would show.
                const Rect<float> bounds = whole.boundingRect();
                const Vec2<float> through(std::round(bounds.origin.x + bounds.size.x / 2) + 7,
                                          std::round(bounds.origin.y + bounds.size.y / 2) + 7);
                const Vec2<float> a = through - slash.direction * 100;
                const Vec2<float> b = through + slash.direction * 100;
                ASSERT_TRUE(parent->hitBySlash(a, b, 0));
                ASSERT_EQ(parent->state(), Actor::kCutApart);
                const auto pieces = actorsOfType<CutPart>(kind.type);
                ASSERT_EQ(pieces.size(), 2u);

                // Where the world slash leaves each part of the parent: left, then right of
                // a -> b.
                const Polygon::CutResult expected = whole.cut(a, b);
                ASSERT_EQ(expected.first.size(), 1u);
                ASSERT_EQ(expected.second.size(), 1u);
                const Vec2<float> left(-slash.direction.y, slash.direction.x);
                float area = 0;
                for (CutPart* piece : pieces) {
                    const Polygon world = worldOutline(*piece);
                    const bool onLeft = dot(world.centroid() - a, left) > 0;
                    SCOPED_TRACE(onLeft ? "left piece" : "right piece");
                    const Polygon& part = onLeft ? expected.first.front() : expected.second.front();
                    EXPECT_TRUE(sameOutline(world, part, 0.01f));
                    EXPECT_EQ(piece->facing(), pose.facing);
                    EXPECT_EQ(piece->rotation(), pose.rotation);
                    area += piece->outline().signedArea();

                    // Thrown straight off the slash, towards its own side.
                    EXPECT_GE(dot(piece->velocity(), left) * (onLeft ? 1 : -1), 12 - 1e-3);
                    EXPECT_NEAR(dot(piece->velocity(), slash.direction), 0, 1e-3);

                    // Each picture is drawn over its share of the parent's there.
                    std::vector<Rect<float>> shares;
                    for (const Rect<float>& layer : layers) {
                        const Polygon::CutResult cut = rectPolygon(layer).cut(a, b);
                        const std::vector<Polygon>& mine = onLeft ? cut.first : cut.second;
                        if (!mine.empty())
                            shares.push_back(mine.front().boundingRect());
                    }
                    const std::vector<Rect<float>> shown = drawnLayers(*piece);
                    EXPECT_EQ(shown.size(), shares.size());
                    for (size_t i = 0; i < std::min(shown.size(), shares.size()); ++i)
                        EXPECT_TRUE(sameBox(shown[i], shares[i], 0.01f)) << "picture " << i;

                    // Drops run along the cut where the world saw it.
                    piece->update(0.11f, 0.11f);
                    EXPECT_EQ(piece->state(), Actor::kActive);
                    map_.effects.clear();
                    piece->update(0, 0);
                    EXPECT_FALSE(map_.effects.empty());
                    for (const FakeMap::Effect& e : map_.effects) {
                        EXPECT_NEAR(cross(slash.direction, e.spawn.position - a), 0, 0.01f);
                        EXPECT_TRUE(within(bounds, e.spawn.position, 0.01f));
                    }
                }
                EXPECT_NEAR(area, parent->outline().signedArea(), 0.5f);
            }
        }
    }
}

}  // namespace
}  // namespace vosk::test

/*
 * Checks the crew's cut pieces: what the constructor takes from its record (weight share, throw,
 * spin, roll limit, enter time, dropping a tiny piece), the drops along the chord, the life of a
 * spawned piece in a pool through standing, falling, one landing, rolling and a 1 s fade, the
 * shadow's fade, second cuts on mirrored, rotated and one-layer pieces, a graze, and end to end
 * kills of a crew member. Each case builds a record, often through pieceRecord, and fixes the
 * random draws with ScriptedRandom.
 */
#include "game/enemies/crew_cut_piece.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/app.h"
#include "engine/scene/polygon_sprite_drawable.h"
#include "game/app/game_random.h"
#include "game/enemies/crew_cut_record.h"
#include "game/enemies/crew_test_support.h"

namespace vosk::test {
namespace {

namespace types = actor_types;

using CrewCutPieceTest = CrewFixture;

// One frame at 30 per second.
constexpr float kFrame = 1.0f / 30;

// A piece 40 x 40 about its position, each layer one half of it, both pictures present.
CrewCutRecord pieceRecord() {
    // The body is 40 x 40 (area 1600); each layer is 40 x 20 (area 800), the front shifted up 10
    // and the back down 10, so the two together cover the body.
    CrewCutRecord r;
    r.origin = {200, 300};
    r.bodyPoints = boxPolygon(-20, -20, 20, 20);
    r.frontPoints = boxPolygon(-20, -10, 20, 10);
    r.frontOffset = {0, 10};
    r.frontImage = Image(res::Id(kCrewPictures, 0));
    r.hasFront = true;
    r.backPoints = boxPolygon(-20, -10, 20, 10);
    r.backOffset = {0, -10};
    r.backImage = Image(res::Id(kCrewPictures, 1));
    r.hasBack = true;
    r.weight = 10;
    r.totalArea = 1600;
    // The slash runs diagonally, so the pieces are thrown along the perpendicular, (-1, 1) or (1,
    // -1) scaled by s.
    r.slashStart = {0, 0};
    r.slashEnd = {10, 10};
    r.chordStart = {-20, 0};
    r.chordEnd = {20, 0};
    r.firstSide = true;
    // kSkipper + 1 is the type the pieces of this test take.
    r.type = types::kSkipper + 1;
    return r;
}

struct PieceCase {
    const char* name;
    int generation;
    bool slowMotion;
    Polygon front;
    bool back;
    float totalArea, weight;
    bool firstSide;
    long rollDraw, throwDraw;
    float enterTime;
    bool removed;
    float expectWeight;
    Vec2<float> velocity;
    float spin, rollLimit;
};

TEST_F(CrewCutPieceTest, ConstructionTakesItsShareAndIsThrownOffTheSlash) {
    // s is one over the square root of 2, the share of each axis in a 45 degree throw.
    const float s = 0.70710677f;
    // From the cases: throw speed is 12 plus the throw draw (draw 3 gives 15); spin is 100 over
    // the weight, negative on the first side (weight 5 gives -20); roll limit is 0.98 of a third
    // of a turn at roll draw 0 and 1.02 at 40. Weight is the record's weight times the layers'
    // area over totalArea, at least 1: two 800 layers over 3200 give 10 * 0.5 = 5, one layer gives
    // 2.5, totalArea 0 keeps 10.
    const PieceCase cases[] = {
        {"first piece of an enemy",
         0,
         false,
         boxPolygon(-20, -10, 20, 10),
         true,
         3200,
         10,
         true,
         0,
         3,
         0.5f,
         false,
         5,
         {-15 * s, 15 * s},
         -20,
         0.98f * 2.0943951f},
        {"piece of a piece, the other side",
         1,
         false,
         boxPolygon(-20, -10, 20, 10),
         true,
         3200,
         10,
         false,
         40,
         0,
         0.1f,
         false,
         5,
         {12 * s, -12 * s},
         20,
         1.02f * 2.0943951f},
        {"made in slow motion",
         0,
         true,
         boxPolygon(-20, -10, 20, 10),
         true,
         3200,
         10,
         true,
         0,
         0,
         0.001f,
         false,
         5,
         {-12 * s, 12 * s},
         -20,
         0.98f * 2.0943951f},
        {"area of 20 is removed at once",
         0,
         false,
         boxPolygon(0, 0, 4, 5),
         false,
         3200,
         10,
         true,
         0,
         0,
         0.5f,
         true,
         1,
         {-12 * s, 12 * s},
         -100,
         0.98f * 2.0943951f},
        {"an empty layer counts nothing",
         1,
         false,
         boxPolygon(-20, -10, 20, 10),
         false,
         3200,
         10,
         false,
         0,
         1,
         0.1f,
         false,
         2.5f,
         {13 * s, -13 * s},
         40,
         0.98f * 2.0943951f},
        {"no total area keeps the whole weight",
         1,
         false,
         boxPolygon(-20, -10, 20, 10),
         true,
         0,
         10,
         true,
         0,
         2,
         0.1f,
         false,
         10,
         {-14 * s, 14 * s},
         -10,
         0.98f * 2.0943951f},
        {"the weight is at least 1",
         1,
         false,
         boxPolygon(-20, -10, 20, 10),
         true,
         1600,
         0.5f,
         false,
         0,
         2,
         0.1f,
         false,
         1,
         {14 * s, -14 * s},
         100,
         0.98f * 2.0943951f},
    };
    // Enter time: 0.5 s for generation 0, 0.1 s for a piece of a piece, 0.001 s when made in slow
    // motion.
    for (const PieceCase& c : cases) {
        SCOPED_TRACE(c.name);
        map_.slowMotion = c.slowMotion;
        CrewCutRecord r = pieceRecord();
        r.generation = c.generation;
        r.frontPoints = c.front;
        if (!c.back)
            r.backPoints = Polygon();
        r.totalArea = c.totalArea;
        r.weight = c.weight;
        r.firstSide = c.firstSide;
        r.rotation = 12;
        // The draws are handed out in order: the roll first, then the throw.
        ScriptedRandom random({c.rollDraw, c.throwDraw});
        CrewCutPiece piece(pool_.get(), &map_, r);
        EXPECT_FLOAT_EQ(piece.enterTime(), c.enterTime);
        // The 4 x 5 front (area 20) with no back is marked cut apart at once and draws nothing.
        EXPECT_EQ(piece.state(), c.removed ? Actor::kCutApart : Actor::kEntering);
        EXPECT_FLOAT_EQ(piece.weight(), c.expectWeight);
        EXPECT_NEAR(piece.velocity().x, c.velocity.x, 1e-3);
        EXPECT_NEAR(piece.velocity().y, c.velocity.y, 1e-3);
        EXPECT_FLOAT_EQ(piece.spin(), c.spin);
        EXPECT_FLOAT_EQ(piece.rollLimit(), c.rollLimit);
        // The piece is one generation past the record it came from.
        EXPECT_EQ(piece.generation(), c.generation + 1);
        EXPECT_EQ(piece.position(), r.origin);
        EXPECT_EQ(piece.rotation(), 12);
        EXPECT_EQ(piece.networkId(), -1000);
        EXPECT_TRUE(piece.seen());
        EXPECT_EQ(piece.hasBack(), c.back);
        EXPECT_FLOAT_EQ(piece.finishTime(), 1.0f);
        if (c.removed) {
            newFrame();
            piece.draw({0, 0}, {}, {});
            EXPECT_TRUE(drawn().empty());
        }
    }
    map_.slowMotion = false;
}

// Drops are counted in the recording map as effects of the first particle list (kind -1).
int drops(const FakeMap& map) {
    int n = 0;
    // Only Debris effects count as drops.
    for (const FakeMap::Effect& e : map.effects)
        n += e.kind == static_cast<int>(EffectKind::Debris) ? 1 : 0;
    return n;
}

TEST_F(CrewCutPieceTest, DropsFollowTheChordsLength) {
    const struct {
        float chord;
        int active, finishing;
    } cases[] = {{0, 2, 0}, {3, 2, 0}, {21, 10, 2}, {81, 20, 9}, {400, 20, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chord);
        CrewCutRecord r = pieceRecord();
        // Far above the ground, so it never lands during these steps.
        r.origin = {200, 5000};
        r.generation = 1;
        r.weight = 1e6f;  // hardly turns
        r.chordStart = {-c.chord / 2, 0};
        r.chordEnd = {c.chord / 2, 0};
        CrewCutPiece piece(pool_.get(), &map_, r);
        // 0.11 s passes the 0.1 s entrance of a generation-1 record, making it active.
        piece.update(0.11f, 0.11f);
        ASSERT_EQ(piece.state(), Actor::kActive);
        piece.update(0.01f, 0.01f);
        map_.effects.clear();
        piece.update(0.04f, 0.04f);
        // 0.05 s after becoming active no drops yet; the next 0.02 s brings the burst.
        EXPECT_EQ(drops(map_), 0);
        piece.update(0.02f, 0.02f);
        EXPECT_EQ(drops(map_), c.active);
        map_.effects.clear();
        // Finishing changes the count; the chord's count is scaled down as time runs out.
        piece.setState(Actor::kFinishing);
        piece.update(0.06f, 0.06f);
        // A quarter, falling with the time left: (1 - 0.06) / 4 of the chord's count.
        EXPECT_EQ(drops(map_), c.finishing);
    }
}

TEST_F(CrewCutPieceTest, APieceStandsFallsLandsOnceRollsFadesAndGoes) {
    CrewCutRecord r = pieceRecord();
    r.origin = {200, 100};  // its bottom 40 above the ground
    r.slashStart = {10, 0};
    r.slashEnd = {0, 0};  // thrown straight down
    // Three draws: the roll, the throw, and one more the life below takes.
    ScriptedRandom random({0, 0, 5});
    ASSERT_TRUE(pool_->spawnCrewCutPiece(r));
    // The spawned piece is the pool's last actor.
    auto* piece = static_cast<CrewCutPiece*>(pool_->actorAt(pool_->count() - 1));
    played().clear();
    float time = 0;
    float landed = -1;
    for (; piece->state() != Actor::kFinishing && time < 5; time += kFrame) {
        if (piece->state() == Actor::kEntering) {
            EXPECT_EQ(piece->position(), r.origin);
        }
        pool_->update(kFrame, kFrame);
        // The first sound played marks the landing.
        if (landed < 0 && !played().empty())
            landed = time + kFrame;
    }
    const float fading = time;
    // Exactly one sound: it lands once and rolling plays nothing more.
    EXPECT_EQ(played(), std::vector<res::Id>({res::Id(120, 11)}));
    // Stands 0.5 s, falls 40 in a few frames, rolls about 0.44 s.
    EXPECT_GT(landed, 0.5f);
    EXPECT_LT(landed, 0.7f);
    EXPECT_NEAR(fading - landed, 0.44f, 0.05f);
    // Fades 1 s: half-way from the stage colour to the death colour, then half-way to
    // transparent, the stage colour set back after each draw.
    const struct {
        float step;
        Rgba colour;
    } fade[] = {{0.25f, Rgba(103, 99, 94, 255)}, {0.5f, Rgba(3, 4, 4, 127)}};
    for (const auto& f : fade) {
        pool_->update(f.step, f.step);
        newFrame();
        piece->draw({0, 0}, {}, {});
        const auto elements = drawn();
        ASSERT_EQ(elements.size(), 2u);
        for (vre::DrawElement* e : elements) {
            const Rgba c = static_cast<PolygonSpriteElement*>(e)->color();
            EXPECT_TRUE(nearColour(c, f.colour)) << colourText(c);
        }
        EXPECT_EQ(world_.spriteColour, Rgba(200, 190, 180, 255));
    }
    // 0.95 s of fade so far; it is still there.
    pool_->update(0.2f, 0.2f);
    EXPECT_NE(pool_->actorAt(0), nullptr);
    pool_->update(0.05f, 0.05f);
    // At 1.0 s, its finish time, the piece is gone.
    EXPECT_EQ(pool_->actorAt(0), nullptr);
}

TEST_F(CrewCutPieceTest, TheShadowFadesWithThePiece) {
    CrewCutRecord r = pieceRecord();
    // 200 above the ground, still in range of the shadow.
    r.origin = {200, map_.ground + 200};
    CrewCutPiece piece(pool_.get(), &map_, r);
    ShadowParams s = piece.shadowParams();
    EXPECT_EQ(s.hidden, 0);
    EXPECT_FLOAT_EQ(s.scaleY, 0.5f);
    // 40 is the body's width.
    EXPECT_FLOAT_EQ(s.width, 0.5f * 0.8f * 40);
    piece.setState(Actor::kFinishing);
    piece.update(0.5f, 0.5f);
    s = piece.shadowParams();
    // Half-way through the 1 s fade the shadow's height scale has halved, 0.5 to 0.25.
    EXPECT_FLOAT_EQ(s.scaleY, 0.25f);
}

// Second cuts

TEST_F(CrewCutPieceTest, ASlashAcrossTheVisiblePieceOfARightFacingPieceCutsIt) {
    CrewCutRecord r = pieceRecord();
    r.facing = 1;
    // Unmirrored the outline lies right of the position; drawn mirrored it lies left.
    r.bodyPoints = boxPolygon(0, -20, 30, 20);
    CrewCutPiece piece(pool_.get(), &map_, r);
    // Where the unmirrored outline would be: nothing.
    piece.slashTest({215, 200}, {215, 400}, 0);
    EXPECT_FALSE(piece.hasSlashEntry());
    ASSERT_TRUE(piece.hitBySlash({185, 200}, {185, 400}, 0));
    EXPECT_EQ(piece.state(), Actor::kCutApart);
    const auto pieces = actorsOfType<CrewCutPiece>(types::kSkipper + 1);
    ASSERT_EQ(pieces.size(), 2u);
    float area = 0;
    for (CrewCutPiece* p : pieces) {
        EXPECT_EQ(p->facing(), 1);
        // The record's generation is 0, the piece's 1, so its own pieces are 2.
        EXPECT_EQ(p->generation(), 2);
        area += p->outline().signedArea();
    }
    // The two halves add up to the 30 x 40 body.
    EXPECT_NEAR(area, 1200, 1);
    // The mirrored slash runs at x 215, 15 into the outline.
    EXPECT_NEAR(pieces[0]->outline().boundingRect().left(), 0, 1e-3);
    EXPECT_NEAR(pieces[0]->outline().boundingRect().right(), 15, 1e-3);
}

TEST_F(CrewCutPieceTest, PiecesOfAPieceKeepItsPicturesRotationAndWeightShare) {
    CrewCutRecord r = pieceRecord();
    r.rotation = 30;
    // Generation 1 gives the piece generation 2 and its halves 3, with the 0.1 s entrance of a
    // piece of a piece.
    r.generation = 1;
    CrewCutPiece piece(pool_.get(), &map_, r);
    // Through the centre the line stays through it whatever the turn.
    ASSERT_TRUE(piece.hitBySlash({150, 300}, {250, 300}, 0));
    const auto pieces = actorsOfType<CrewCutPiece>(types::kSkipper + 1);
    ASSERT_EQ(pieces.size(), 2u);
    float weight = 0;
    for (CrewCutPiece* p : pieces) {
        EXPECT_EQ(p->generation(), 3);
        EXPECT_EQ(p->rotation(), 30);
        EXPECT_FLOAT_EQ(p->enterTime(), 0.1f);
        EXPECT_EQ(p->layers()[CrewCutPiece::kFrontLayer].image.id, res::Id(kCrewPictures, 0));
        EXPECT_EQ(p->layers()[CrewCutPiece::kBackLayer].image.id, res::Id(kCrewPictures, 1));
        weight += p->weight();
    }
    // The piece keeps the full 10 (two 800 layers over 1600), and the halves split it.
    EXPECT_NEAR(weight, 10, 0.05f);
    // Each half turns about its own centroid, so it stands off the parent's place by as much
    // as the other half on the other side.
    const Vec2<float> middle = (pieces[0]->position() + pieces[1]->position()) * 0.5f;
    EXPECT_NEAR(middle.x, r.origin.x, 1e-3);
    EXPECT_NEAR(middle.y, r.origin.y, 1e-3);
    const Vec2<float> off = pieces[0]->position() - r.origin;
    EXPECT_GT(std::abs(off.x) + std::abs(off.y), 1);
}

TEST_F(CrewCutPieceTest, AGrazeOnlyClearsTheSlashPoints) {
    CrewCutPiece piece(pool_.get(), &map_, pieceRecord());
    // Along the line x + y = 540 the outline is met at its corner (220, 320) alone.
    EXPECT_TRUE(piece.hitBySlash({210, 330}, {230, 310}, 0));
    EXPECT_EQ(piece.state(), Actor::kEntering);
    EXPECT_FALSE(piece.hasSlashEntry());
    // The graze still sets the hit timer to 0.4.
    EXPECT_FLOAT_EQ(piece.hitTimer(), 0.4f);
    EXPECT_TRUE(actorsOfType<Actor>(types::kSkipper + 1).empty());
}

TEST_F(CrewCutPieceTest, APieceShowingOneLayerCutsOnlyThatLayer) {
    CrewCutRecord r = pieceRecord();
    r.hasBack = false;
    CrewCutPiece piece(pool_.get(), &map_, r);
    // The vertical slash at x 200 halves the 40 x 20 front into two 20 x 20 layers of area 400.
    ASSERT_TRUE(piece.hitBySlash({200, 200}, {200, 400}, 0));
    const auto pieces = actorsOfType<CrewCutPiece>(types::kSkipper + 1);
    ASSERT_EQ(pieces.size(), 2u);
    for (CrewCutPiece* p : pieces) {
        EXPECT_FALSE(p->hasBack());
        EXPECT_TRUE(p->hasFront());
        EXPECT_NEAR(p->layers()[CrewCutPiece::kFrontLayer].points.signedArea(), 400, 1e-2);
    }
}

// End to end: a real pool over the recording map.

TEST_F(CrewCutPieceTest, AKillGivesTwoPiecesThatPartLandRollFadeAndGo) {
    CrewSetup setup;
    setup.health = 4;
    addCrew(setup);
    // Health 4 and one slash across the crew give the kill and its two pieces.
    ASSERT_TRUE(pool_->slashActors({60, 100}, {160, 100}, 0));
    pool_->update(kFrame, kFrame);
    auto pieces = actorsOfType<CrewCutPiece>(types::kSkipper + 1);
    ASSERT_EQ(pieces.size(), 2u);
    played().clear();
    const Vec2<float> start = pieces[0]->position();
    float time = kFrame;
    // The frame that ends the entrance already lets a piece on the ground roll.
    for (; time < 0.45f; time += kFrame)
        pool_->update(kFrame, kFrame);
    EXPECT_EQ(pieces[0]->position(), start);
    EXPECT_EQ(pieces[1]->position(), start);
    for (int i = 0; i < 5; ++i)
        pool_->update(kFrame, kFrame);
    // The upper piece goes up, the lower one stays on the ground.
    EXPECT_GT(pieces[0]->position().y, start.y);
    EXPECT_TRUE(pieces[1]->grounded());
    for (; time < 6 && !actorsOfType(types::kSkipper + 1).empty(); time += kFrame)
        pool_->update(kFrame, kFrame);
    EXPECT_TRUE(actorsOfType(types::kSkipper + 1).empty());
    // One landing sound for each of the two pieces.
    ASSERT_EQ(played().size(), 2u);
    expectOnlyLandingSounds();
}

TEST_F(CrewCutPieceTest, SlashingAPieceInFlightGivesTwoSecondGenerationPieces) {
    CrewSetup setup;
    setup.health = 4;
    addCrew(setup);
    ASSERT_TRUE(pool_->slashActors({60, 100}, {160, 100}, 0));
    // 0.7 s is past the 0.5 s entrance, so a piece is flying.
    for (float time = 0; time < 0.7f; time += kFrame)
        pool_->update(kFrame, kFrame);
    auto pieces = actorsOfType<CrewCutPiece>(types::kSkipper + 1);
    ASSERT_EQ(pieces.size(), 2u);
    CrewCutPiece* flying = pieces[0];
    ASSERT_EQ(flying->state(), Actor::kActive);
    ASSERT_FALSE(flying->grounded());
    // The slash is centred on the piece's rotation centre in world coordinates, so it crosses the
    // piece whatever its turn.
    const Vec2<float> w = flying->position() + flying->rotationCenter();
    pool_->clearSlashPoints();
    ASSERT_TRUE(pool_->slashActors(w - Vec2<float>(25, 0), w + Vec2<float>(25, 0), 0));
    pool_->update(kFrame, kFrame);
    int secondGeneration = 0;
    for (CrewCutPiece* p : actorsOfType<CrewCutPiece>(types::kSkipper + 1))
        secondGeneration += p->generation() == 2 ? 1 : 0;
    // The pieces of a first-generation piece are generation 2.
    EXPECT_EQ(secondGeneration, 2);
}

}  // namespace
}  // namespace vosk::test

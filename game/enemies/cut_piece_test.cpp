/*
 * Tests of the cut piece that a parted enemy's slash leaves behind. Each test starts from the
 * shared record built by pieceRecord, changes the fields its case needs, and builds the piece in
 * the fixture's pool and map. ScriptedRandom supplies the piece's random draws in the order given.
 * The fixture's newFrame and drawn capture what one draw call produced. The last two tests go end
 * to end: they slash a parted enemy in the real pool and follow its pieces until they are gone.
 */
#include "game/enemies/cut_piece.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/app.h"
#include "engine/scene/polygon_sprite_drawable.h"
#include "game/app/game_random.h"
#include "game/enemies/parted_test_support.h"

namespace vosk::test {
namespace {

namespace types = actor_types;

using CutPieceTest = PartedFixture;

// One frame at 30 per second; the end-to-end loops add it to a running time to count the seconds
// played.
constexpr float kFrame = 1.0f / 30;
// The type code the pieces carry, one past the enemy's own, so actorsOfType finds the pieces apart
// from the enemy.
constexpr int kBrutePiece = types::kBrute + 1;
// The same angle the family passes to its rolling rules; expected roll limits are 0.9 or 1.1 times
// it.
constexpr double kFourSeventhsPi = 1.7951958020513104;

// A piece 40 x 40 about its position: layer C its upper half, B its lower half, A a square in
// the middle, each over its own picture; thrown off a slash heading up and right.
PartedCutRecord pieceRecord() {
    PartedCutRecord r;
    r.origin = {200, 300};
    // The body is 40 x 40, but totalArea is 4000, so the weight comes from the layers' share: C
    // 800 + B 800 + A 400 = 2000 of 4000, times weight 10, gives 5.
    r.bodyPoints = boxPolygon(-20, -20, 20, 20);
    r.layerPointsC = boxPolygon(-20, -10, 20, 10);
    r.layerOffsetC = {0, 10};
    r.imageC = Image(res::Id(kPartedPictures, 2));
    r.hasLayerC = true;
    r.layerPointsB = boxPolygon(-20, -10, 20, 10);
    r.layerOffsetB = {0, -10};
    r.imageB = Image(res::Id(kPartedPictures, 1));
    r.hasLayerB = true;
    r.layerPointsA = boxPolygon(-10, -10, 10, 10);
    r.imageA = Image(res::Id(kPartedPictures, 0));
    r.hasLayerA = true;
    r.weight = 10;
    r.totalArea = 4000;
    // The slash runs from (0, 0) to (10, 10), up and right; the first side is thrown perpendicular
    // to it, up and left.
    r.slashStart = {0, 0};
    r.slashEnd = {10, 10};
    r.chordStart = {-20, 0};
    r.chordEnd = {20, 0};
    r.firstSide = true;
    r.type = kBrutePiece;
    return r;
}

TEST_F(CutPieceTest, ConstructionTakesItsShareAndIsThrownOffTheSlash) {
    // The x and y parts of a unit vector at 45 degrees, so 15 * s on both axes is a speed of 15
    // along the diagonal.
    const float s = 0.70710677f;
    const struct {
        const char* name;
        int generation;
        bool slowMotion;
        bool tiny, layerA;
        bool firstSide;
        long rollDraw, throwDraw;
        float enterTime;
        bool removed;
        float weight;
        Vec2<float> velocity;
        float spin, rollLimit;
    } cases[] = {
        {"first piece of an enemy",
         0,
         false,
         false,
         true,
         true,
         0,
         3,
         0.5f,
         false,
         5,
         {-15 * s, 15 * s},
         -20,
         static_cast<float>(0.9 * kFourSeventhsPi)},
        {"piece of a piece, the other side",
         1,
         false,
         false,
         true,
         false,
         200,
         0,
         0.1f,
         false,
         5,
         {12 * s, -12 * s},
         20,
         static_cast<float>(1.1 * kFourSeventhsPi)},
        {"made in slow motion: the usual entrance",
         0,
         true,
         false,
         true,
         true,
         0,
         0,
         0.5f,
         false,
         5,
         {-12 * s, 12 * s},
         -20,
         static_cast<float>(0.9 * kFourSeventhsPi)},
        {"an absent layer is not counted",
         1,
         false,
         false,
         false,
         true,
         0,
         1,
         0.1f,
         false,
         4,
         {-13 * s, 13 * s},
         -25,
         static_cast<float>(0.9 * kFourSeventhsPi)},
        {"area of 20 is removed at once; the weight is at least 1",
         0,
         false,
         true,
         false,
         true,
         0,
         0,
         0.5f,
         true,
         1,
         {-12 * s, 12 * s},
         -100,
         static_cast<float>(0.9 * kFourSeventhsPi)},
    };
    // The table shows speed 12 plus the throw draw (draw 3 gives 15), spin 100 over the weight
    // with its sign set by the side (weight 4 gives -25), and enter time 0.5 s for an enemy's
    // piece but 0.1 s for a piece of a piece.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        map_.slowMotion = c.slowMotion;
        PartedCutRecord r = pieceRecord();
        r.generation = c.generation;
        r.firstSide = c.firstSide;
        r.rotation = 12;
        r.hasLayerA = c.layerA;
        // Layer C becomes 4 x 5 = 20 and B is emptied, so with A absent the share is 20 of 4000;
        // the weight of 0.05 is raised to 1 and the piece is cut apart at once.
        if (c.tiny) {
            r.layerPointsC = boxPolygon(0, 0, 4, 5);
            r.layerPointsB = Polygon();
        }
        ScriptedRandom random({c.rollDraw, c.throwDraw});
        CutPiece piece(pool_.get(), &map_, r);
        EXPECT_FLOAT_EQ(piece.enterTime(), c.enterTime);
        EXPECT_FLOAT_EQ(piece.finishTime(), 2.0f);
        EXPECT_EQ(piece.state(), c.removed ? Actor::kCutApart : Actor::kEntering);
        EXPECT_FLOAT_EQ(piece.weight(), c.weight);
        EXPECT_NEAR(piece.velocity().x, c.velocity.x, 1e-3);
        EXPECT_NEAR(piece.velocity().y, c.velocity.y, 1e-3);
        EXPECT_FLOAT_EQ(piece.spin(), c.spin);
        EXPECT_FLOAT_EQ(piece.rollLimit(), c.rollLimit);
        // Each piece counts one generation more than the record it was made from.
        EXPECT_EQ(piece.generation(), c.generation + 1);
        EXPECT_EQ(piece.position(), r.origin);
        EXPECT_EQ(piece.rotation(), 12);
        EXPECT_EQ(piece.networkId(), -1000);
        EXPECT_EQ(piece.typeCode(), kBrutePiece);
        EXPECT_EQ(piece.hasLayerA(), c.layerA && !c.tiny);
        EXPECT_EQ(piece.hasLayerB(), !c.tiny);
        EXPECT_TRUE(piece.hasLayerC());
        // A piece cut apart at birth draws nothing.
        if (c.removed) {
            newFrame();
            piece.draw({0, 0}, {}, {});
            EXPECT_TRUE(drawn().empty());
        }
    }
    map_.slowMotion = false;
}

// Set far above the ground so the piece cannot land during the test; generation 1 makes its
// entrance 0.1 s, and throw draw 0 throws it up at 12.
TEST_F(CutPieceTest, OnlyAFlyingPieceCanBeSlashedAndItMovesVelocityFirst) {
    PartedCutRecord r = pieceRecord();
    r.origin = {200, 5000};
    r.generation = 1;
    r.weight = 1e6f;       // hardly turns
    r.slashEnd = {10, 0};  // thrown straight up
    ScriptedRandom random({0, 0});
    CutPiece piece(pool_.get(), &map_, r);
    // While the piece is entering, neither a slash nor cutIfActive reaches it.
    EXPECT_FALSE(piece.hitBySlash({180, 5000}, {220, 5000}, 0));
    piece.cutIfActive({180, 5000}, {220, 5000});
    EXPECT_EQ(piece.state(), Actor::kEntering);
    // The entrance ends; the piece has not moved while entering.
    piece.update(0.1f, 0.1f);
    ASSERT_EQ(piece.state(), Actor::kActive);
    EXPECT_EQ(piece.position(), r.origin);
    // One tick: the gravity first, then the move by the new velocity.
    piece.update(0.03f, 0.03f);
    // Gravity takes the velocity from 12 to 11 first, and the move then adds the whole new 11, so
    // y reaches 5011, not 5012.
    EXPECT_NEAR(piece.velocity().y, 11, 1e-4);
    EXPECT_NEAR(piece.position().y, 5011, 1e-3);
    EXPECT_TRUE(piece.hitBySlash({180, 5011}, {220, 5011}, 0));
    EXPECT_EQ(piece.state(), Actor::kCutApart);
}

TEST_F(CutPieceTest, LayersAreDrawnCBAAndFadeInTwoSecondsAsTheShadowShrinks) {
    PartedCutRecord r = pieceRecord();
    // The drawn bounds put the position at (200, 240); 200 above the ground gives a shadow scale
    // of 0.5.
    r.origin = {200, map_.ground + 200};
    CutPiece piece(pool_.get(), &map_, r);
    newFrame();
    piece.draw({0, 0}, {}, {});
    auto elements = drawn();
    // C comes first and A last: C's box plus its offset of +10 lies from 240 to 260, B's from 220
    // to 240, and A's 20 x 20 square is centred on the position.
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0]->bounds(), Rect<float>(180, 240, 40, 20));
    EXPECT_EQ(elements[1]->bounds(), Rect<float>(180, 220, 40, 20));
    EXPECT_EQ(elements[2]->bounds(), Rect<float>(190, 230, 20, 20));
    ShadowParams shadow = piece.shadowParams();
    EXPECT_FLOAT_EQ(shadow.scaleY, 0.5f);
    // The shadow is 0.8 of the piece's 40 width, times the height scale.
    EXPECT_FLOAT_EQ(shadow.width, 0.5f * 0.8f * 40);

    piece.setState(Actor::kFinishing);
    // A quarter in: half-way from the stage colour to the death colour; three quarters in:
    // half-way from the death colour to transparent. The stage colour is set back after each
    // draw.
    const struct {
        float step;
        Rgba colour;
        float shadow;
    } fade[] = {{0.5f, Rgba(103, 99, 94, 255), 0.375f}, {1.0f, Rgba(3, 4, 4, 127), 0.125f}};
    for (const auto& f : fade) {
        SCOPED_TRACE(f.step);
        piece.update(f.step, f.step);
        newFrame();
        piece.draw({0, 0}, {}, {});
        elements = drawn();
        ASSERT_EQ(elements.size(), 3u);
        for (vre::DrawElement* e : elements) {
            const Rgba c = static_cast<PolygonSpriteElement*>(e)->color();
            EXPECT_TRUE(nearColour(c, f.colour)) << colourText(c);
        }
        EXPECT_EQ(world_.spriteColour, Rgba(200, 190, 180, 255));
        EXPECT_FLOAT_EQ(piece.shadowParams().scaleY, f.shadow);
    }
    // 1.99 s into the fade the piece is still finishing; 0.02 s more passes the 2 s and it is cut
    // apart.
    piece.update(0.49f, 0.49f);
    EXPECT_EQ(piece.state(), Actor::kFinishing);
    piece.update(0.02f, 0.02f);
    EXPECT_EQ(piece.state(), Actor::kCutApart);
    newFrame();
}

// Which way a right-facing piece takes a slash: as it is drawn, as the crew piece does.
TEST_F(CutPieceTest, ASlashAcrossTheDrawnPieceCutsItFacingEitherWayTurnedOrNot) {
    const struct {
        const char* name;
        int facing;
        float rotation;
        // A slash across the place the unmirrored outline would have; none when it is drawn
        // there.
        bool missAcrossUnmirrored;
    } cases[] = {
        {"facing left", 0, 0, false},
        {"facing left, turned", 0, 90, false},
        {"facing right", 1, 0, true},
        {"facing right, turned", 1, 90, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh pool for each case, so the two pieces counted below are only this case's.
        pool_ = std::make_unique<ActorManager>(&map_);
        // Unmirrored the outline and its pictures lie right of the position: C over all of
        // it, B a square in its middle; A is absent.
        const float side = c.facing == 1 ? -1.0f : 1.0f;
        PartedCutRecord r = pieceRecord();
        r.generation = 1;
        r.facing = c.facing;
        r.rotation = c.rotation;
        r.bodyPoints = boxPolygon(0, -20, 30, 20);
        r.layerPointsC = boxPolygon(0, -20, 30, 20);
        r.layerOffsetC = {0, 0};
        r.layerPointsB = boxPolygon(-10, -10, 10, 10);
        r.layerOffsetB = {15 * side, 0};
        r.hasLayerA = false;
        // The body is 30 x 40 = 1200; the total is C's 1200 plus B's 20 x 20 = 400.
        r.totalArea = 1600;
        CutPiece piece(pool_.get(), &map_, r);
        // Generation 2 enters in 0.1 s, so 0.11 s makes the piece active.
        piece.update(0.11f, 0.11f);
        ASSERT_EQ(piece.state(), Actor::kActive);
        newFrame();
        piece.draw({0, 0}, {}, {});
        const auto elements = drawn();
        ASSERT_EQ(elements.size(), 2u);
        // Layer C covers the whole outline, so its drawn bounds are where the piece is shown.
        const Rect<float> shown = elements[0]->bounds();
        newFrame();
        if (c.missAcrossUnmirrored) {
            // For a right-facing piece, the place the outline would take unmirrored lies outside
            // the drawn one, and a slash there must miss.
            const Vec2<float> middle = unmirroredMiddle(piece);
            ASSERT_FALSE(middle.x > shown.left() && middle.x < shown.right() &&
                         middle.y > shown.bottom() && middle.y < shown.top());
            EXPECT_FALSE(
                piece.hitBySlash(middle - Vec2<float>(0, 5), middle + Vec2<float>(0, 5), 0));
        }
        const Vec2<float> middle = shown.origin + shown.size * 0.5f;
        // A short upward slash through the drawn middle cuts the piece into two pieces of
        // generation 3.
        ASSERT_TRUE(piece.hitBySlash(middle - Vec2<float>(0, 5), middle + Vec2<float>(0, 5), 0));
        EXPECT_EQ(piece.state(), Actor::kCutApart);
        const auto pieces = actorsOfType<CutPiece>(kBrutePiece);
        ASSERT_EQ(pieces.size(), 2u);
        float area = 0;
        float drawnX[2];
        for (int i = 0; i < 2; ++i) {
            CutPiece* p = pieces[static_cast<size_t>(i)];
            EXPECT_EQ(p->facing(), c.facing);
            EXPECT_EQ(p->generation(), 3);
            EXPECT_EQ(p->rotation(), c.rotation);
            EXPECT_FLOAT_EQ(p->enterTime(), 0.1f);
            EXPECT_TRUE(p->hasLayerC());
            EXPECT_TRUE(p->hasLayerB());
            EXPECT_FALSE(p->hasLayerA());
            EXPECT_EQ(p->layers()[CutPiece::kLayerC].image.id, res::Id(kPartedPictures, 2));
            area += p->outline().signedArea();
            newFrame();
            p->draw({0, 0}, {}, {});
            const Rect<float> b = drawn().front()->bounds();
            drawnX[i] = b.origin.x + b.size.x / 2;
        }
        newFrame();
        // The two halves together keep the 30 x 40 body's area.
        EXPECT_NEAR(area, 1200, 1);
        // Two halves of the drawn piece, each thrown off to its own side of the upward slash.
        EXPECT_NEAR(std::abs(drawnX[0] - drawnX[1]), shown.size.x / 2, 0.5f);
        const int left = drawnX[0] < drawnX[1] ? 0 : 1;
        EXPECT_LT(pieces[static_cast<size_t>(left)]->velocity().x, 0);
        EXPECT_GT(pieces[static_cast<size_t>(1 - left)]->velocity().x, 0);
        // Empties the pool so the next case starts with no pieces.
        pool_->clear();
    }
}

// End to end: the test kind in a real pool over the recording map.

TEST_F(CutPieceTest, AKillGivesTwoPiecesThatStandPartLandRollFadeAndGo) {
    PartedSetup setup;
    // With 4 health the enemy still dies from this one slash, so the pool holds the two pieces and
    // no enemy.
    setup.health = 4;
    addParted(setup);
    // Clears earlier sounds, so the slash's own hit is the only sound counted.
    played().clear();
    // Across layers A and C, above layer B.
    ASSERT_TRUE(pool_->slashActors({60, 100}, {160, 100}, 0));
    pool_->update(kFrame, kFrame);
    const auto pieces = actorsOfType<CutPiece>(kBrutePiece);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_TRUE(actorsOfType(types::kBrute).empty());
    EXPECT_EQ(played().size(), 1u);  // the hit
    played().clear();
    // The slash at y 100 leaves B wholly on one side: the first piece carries only A and C, the
    // second all three.
    EXPECT_TRUE(pieces[0]->hasLayerA() && pieces[0]->hasLayerC() && !pieces[0]->hasLayerB());
    EXPECT_TRUE(pieces[1]->hasLayerA() && pieces[1]->hasLayerC() && pieces[1]->hasLayerB());
    const Vec2<float> start = pieces[0]->position();
    float time = kFrame;
    // An enemy's pieces enter for 0.5 s, and until then neither moves from where the slash left
    // them.
    for (; time < 0.45f; time += kFrame)
        pool_->update(kFrame, kFrame);
    EXPECT_EQ(pieces[0]->position(), start);
    EXPECT_EQ(pieces[1]->position(), start);
    for (int i = 0; i < 5; ++i, time += kFrame)
        pool_->update(kFrame, kFrame);
    // The upper piece goes up, the lower one lands at once.
    EXPECT_GT(pieces[0]->position().y, start.y);
    EXPECT_TRUE(pieces[1]->grounded());
    float fadeStart[2] = {-1, -1};
    float gone[2] = {-1, -1};
    // Runs up to 8 s, noting the first frame each piece is finishing and the frame after which it
    // is gone from the pool.
    for (; time < 8 && !actorsOfType(kBrutePiece).empty(); time += kFrame) {
        for (int i = 0; i < 2; ++i) {
            if (fadeStart[i] < 0 && pieces[static_cast<size_t>(i)]->state() == Actor::kFinishing)
                fadeStart[i] = time;
        }
        pool_->update(kFrame, kFrame);
        const auto left = actorsOfType<CutPiece>(kBrutePiece);
        for (int i = 0; i < 2; ++i) {
            if (gone[i] < 0 &&
                std::find(left.begin(), left.end(), pieces[static_cast<size_t>(i)]) == left.end())
                gone[i] = time + kFrame;
        }
    }
    EXPECT_TRUE(actorsOfType(kBrutePiece).empty());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The fade cannot start before the 0.5 s entrance is over.
        EXPECT_GT(fadeStart[i], 0.5f);
        // Each piece is removed 2 s after its fade starts, within the frame counting.
        EXPECT_NEAR(gone[i] - fadeStart[i], 2.0f, 2.5f * kFrame);
    }
    // One landing sound each.
    ASSERT_EQ(played().size(), 2u);
    expectOnlyLandingSounds();
}

TEST_F(CutPieceTest, SlashingAPieceInFlightGivesTwoSecondGenerationPieces) {
    PartedSetup setup;
    setup.health = 4;
    addParted(setup);
    ASSERT_TRUE(pool_->slashActors({60, 100}, {160, 100}, 0));
    // Past the 0.5 s entrance, the upper piece is in the air and can be slashed.
    for (float time = 0; time < 0.7f; time += kFrame)
        pool_->update(kFrame, kFrame);
    auto pieces = actorsOfType<CutPiece>(kBrutePiece);
    ASSERT_EQ(pieces.size(), 2u);
    CutPiece* flying = pieces[0];
    ASSERT_EQ(flying->state(), Actor::kActive);
    ASSERT_FALSE(flying->grounded());
    ASSERT_FALSE(flying->hasLayerB());
    // The slash is aimed in world space at the piece's rotation centre, 40 above and below it.
    const Vec2<float> w = flying->position() + flying->rotationCenter();
    pool_->clearSlashPoints();
    ASSERT_TRUE(pool_->slashActors(w - Vec2<float>(0, 40), w + Vec2<float>(0, 40), 0));
    pool_->update(kFrame, kFrame);
    int secondGeneration = 0;
    for (CutPiece* p : actorsOfType<CutPiece>(kBrutePiece)) {
        // Only pieces made from the flying piece have generation 2; its own generation is 1.
        if (p->generation() != 2)
            continue;
        ++secondGeneration;
        // The layer it did not carry stays away.
        EXPECT_FALSE(p->hasLayerB());
    }
    EXPECT_EQ(secondGeneration, 2);
}

}  // namespace
}  // namespace vosk::test

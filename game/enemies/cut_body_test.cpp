/*
 * Tests of the cut pieces of single-body enemies, run on SingleBodyFixture's pool, recording map,
 * played sounds and drawn elements. Nearly every test starts from bodyRecord, changes a few
 * fields, builds a CutBody (or kills a whole enemy through the pool) and then steps it with update
 * in frames of kFrame. The tests check the throw speed and spin a piece gets, when it lands, lies
 * and fades, the fade colours, the hangman's hanging and logged lines, and cuts of pieces that
 * were already cut. Drawing goes between newFrame calls, and the drawn elements are read back
 * before the next newFrame.
 */
#include "game/enemies/cut_body.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

#include "engine/app/app.h"
#include "engine/scene/polygon_sprite_drawable.h"
#include "game/app/game_random.h"
#include "game/enemies/body_cut_record.h"
#include "game/enemies/single_body_test_support.h"
#include "tests/support/log_capture.h"

namespace vosk::test {
namespace {

namespace types = actor_types;

using CutBodyTest = SingleBodyFixture;

// With this step the 0.1 s entrance ends in the fourth update, at 0.12 s.
constexpr float kFrame = 0.03f;
// The type code the test kind's cut pieces carry; actorsOfType finds the pieces by it.
constexpr int kGorillaPiece = types::kGorilla + 1;

// A piece 40 x 40 about its position, its picture the same square, thrown off a slash heading
// right.
BodyCutRecord bodyRecord() {
    BodyCutRecord r;
    r.position = {200, 300};
    r.cutPiece = boxPolygon(-20, -20, 20, 20);
    // The picture's points match the outline, so the piece's two halves of a later cut each keep a
    // picture.
    r.picturePiece = boxPolygon(-20, -20, 20, 20);
    r.image = Image(res::Id(kCrewPictures, 0));
    r.hasPicturePiece = true;
    // Weight 10 gives a throw speed of 200 / 10 = 20, between 15 and 30, so no random number is
    // drawn.
    r.weight = 10;
    // 1600 is the square's own area, 40 times 40, so the piece takes the whole weight; with 3200
    // it would take half.
    r.area = 1600;
    r.slashStart = {0, 0};
    r.slashEnd = {10, 0};
    // The chord runs straight across the middle of the square, along the slash's heading.
    r.cutEntry = {-20, 0};
    r.cutExit = {20, 0};
    r.isCutUp = true;
    r.type = kGorillaPiece;
    return r;
}

// The message of an ERROR line whose time part has the shape "Www Mmm dd hh:mm:ss yyyy" (A an
// upper-case letter, a a lower-case one, 9 a digit, # a digit or a space); false otherwise.
bool errorMessage(const std::string& line, std::string& message) {
    const std::string head = "[ERROR] -- ";
    const std::string shape = "Aaa Aaa #9 99:99:99 9999 -- ";
    // Both the prefix and the length are checked first, so every index read in the loop below lies
    // inside the line.
    if (line.compare(0, head.size(), head) != 0 || line.size() < head.size() + shape.size())
        return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        // The ctype functions take values of unsigned char, so a byte is widened through it and
        // never reaches them negative.
        const auto c = static_cast<unsigned char>(line[head.size() + i]);
        const bool fits = shape[i] == 'A'   ? std::isupper(c)
                          : shape[i] == 'a' ? std::islower(c)
                          : shape[i] == '9' ? std::isdigit(c)
                          : shape[i] == '#' ? (c == ' ' || std::isdigit(c))
                                            : c == static_cast<unsigned char>(shape[i]);
        if (!fits)
            return false;
    }
    // What follows the time part is the logged text, compared exactly by the tests without the
    // clock.
    message = line.substr(head.size() + shape.size());
    return true;
}

TEST_F(CutBodyTest, ConstructionTakesItsShareAndIsThrownOffTheSlash) {
    // In this table, a slash heading right throws the first side straight up and the second side
    // straight down, and the spin works out to 100 over the weight: weight 5 gives -20, and weight
    // 0.5 counts as 1 and gives -100.
    const struct {
        const char* name;
        float weight, area;
        bool slowMotion, isCutUp;
        Vec2<float> slashEnd;
        long draw;
        float enterTime, expectWeight;
        Vec2<float> velocity;
        float spin;
    } cases[] = {
        {"weight 5: the top speed", 5, 1600, false, true, {10, 0}, 0, 0.1f, 5, {0, 30}, -20},
        {"weight 10: 200 over it", 10, 1600, false, true, {10, 0}, 0, 0.1f, 10, {0, 20}, -10},
        {"weight 20: a random 13", 20, 1600, false, true, {10, 0}, 0, 0.1f, 20, {0, 13}, -5},
        {"weight 20: a random 20", 20, 1600, false, false, {10, 0}, 7, 0.1f, 20, {0, -20}, -5},
        {"a share of the weight by area",
         20,
         3200,
         false,
         true,
         {10, 0},
         0,
         0.1f,
         10,
         {0, 20},
         -10},
        {"a whole area of 0 takes the whole weight",
         20,
         0,
         false,
         true,
         {10, 0},
         0,
         0.1f,
         20,
         {0, 13},
         -5},
        {"slow motion", 10, 1600, true, true, {10, 0}, 0, 0.001f, 10, {0, 20}, -10},
        // Heading down, -d.y is positive: both sides spin the positive way.
        {"heading down, first side", 10, 1600, false, true, {0, -10}, 0, 0.1f, 10, {20, 0}, 10},
        {"heading down, second side", 10, 1600, false, false, {0, -10}, 0, 0.1f, 10, {-20, 0}, 10},
        {"at least weight 1", 0.5f, 1600, false, true, {10, 0}, 0, 0.1f, 1, {0, 30}, -100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        map_.slowMotion = c.slowMotion;
        BodyCutRecord r = bodyRecord();
        r.weight = c.weight;
        r.area = c.area;
        r.isCutUp = c.isCutUp;
        r.slashEnd = c.slashEnd;
        // The scripted draw is what throwSpeed gets from the random source when a piece is too
        // heavy for 200 over its weight.
        ScriptedRandom random({c.draw});
        // The piece's weight is its share by area: 20 × 1600 / 3200 = 10 in the share case.
        CutBody piece(pool_.get(), &map_, r);
        EXPECT_EQ(piece.state(), Actor::kEntering);
        EXPECT_FLOAT_EQ(piece.enterTime(), c.enterTime);
        EXPECT_FLOAT_EQ(piece.finishTime(), 2.0f);
        EXPECT_FLOAT_EQ(piece.weight(), c.expectWeight);
        EXPECT_NEAR(piece.velocity().x, c.velocity.x, 1e-3);
        EXPECT_NEAR(piece.velocity().y, c.velocity.y, 1e-3);
        EXPECT_FLOAT_EQ(piece.spin(), c.spin);
        EXPECT_EQ(piece.isCutUp(), c.isCutUp);
        EXPECT_EQ(piece.generation(), 1);
        EXPECT_EQ(piece.typeCode(), kGorillaPiece);
        EXPECT_EQ(piece.networkId(), -1000);
        // The piece's own area is its outline's, whatever whole area the record gives.
        EXPECT_FLOAT_EQ(piece.area(), 1600);
    }
    map_.slowMotion = false;
}

// A piece's flight, frame by frame.
struct Flight {
    int landedFrame = -1;
    int fadingFrame = -1;
    float spinAtLanding = 0;
};

// Flight reports the frame index, counted from 0, of the first landing and of the start of the
// fade.
Flight fly(CutBody& piece, int frames) {
    Flight out;
    // Stepping stops once the piece is cut apart, since it has then left the flight.
    for (int i = 0; i < frames && piece.state() != Actor::kCutApart; ++i) {
        // The state before the update is kept, so only a change made in this frame is counted.
        const bool grounded = piece.grounded();
        const int state = piece.state();
        piece.update(kFrame, kFrame);
        if (!grounded && piece.grounded()) {
            out.landedFrame = i;
            out.spinAtLanding = piece.spin();
        }
        if (state != Actor::kFinishing && piece.state() == Actor::kFinishing)
            out.fadingFrame = i;
    }
    return out;
}

TEST_F(CutBodyTest, LandingStopsThePieceAndOnlyLandingStartsTheFade) {
    const struct {
        const char* name;
        float height;  // of the piece's bottom above the ground
        Vec2<float> slashEnd;
        int generation;
        bool spinKept;
        // Frames counted from 0: the entrance ends in frame 3 (0.12 s), the piece moves
        // from frame 4 on; landing, then fading.
        int landed, fading;
    } cases[] = {
        // Thrown down at 20 a step from 10 up, it lands in its first active frame; its state
        // timer passes 1.0 s in frame 37.
        {"lands at once: no spin left, lies past 1.0 s", 10, {10, 0}, 0, false, 4, 37},
        {"lands after 0.3 s: a tenth of the spin, lies past 1.0 s", 240, {10, 0}, 0, true, 13, 37},
        {"a piece of a piece fades as it lands", 240, {10, 0}, 1, true, 13, 13},
        // Thrown sideways from 2000 up, it falls for about 2.1 s.
        {"lands after 2 s and fades from then", 2000, {0, -10}, 0, true, 67, 67},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        played().clear();
        BodyCutRecord r = bodyRecord();
        // The box reaches 20 below its position, so its bottom starts c.height above the ground,
        // with y growing upwards.
        r.position = {200, map_.ground + 20 + c.height};
        // The second side of a slash heading right is thrown straight down.
        r.isCutUp = false;
        r.slashEnd = c.slashEnd;
        // A piece's generation is one more than its record's: 0 makes a piece of the enemy that
        // lies, 1 a piece of a piece.
        r.generation = c.generation;
        CutBody piece(pool_.get(), &map_, r);
        // The spin at the throw, to compare with the tenth a piece keeps when it lands at least
        // 0.1 s into its active state.
        const float thrownSpin = piece.spin();
        const Flight flight = fly(piece, 200);
        EXPECT_EQ(flight.landedFrame, c.landed);
        EXPECT_EQ(flight.fadingFrame, c.fading);
        EXPECT_FLOAT_EQ(flight.spinAtLanding, c.spinKept ? thrownSpin * 0.1f : 0);
        // Only the first landing plays a sound; later contacts with the ground stay silent.
        ASSERT_EQ(played().size(), 1u);
        EXPECT_EQ(played()[0].folder, 120);
        EXPECT_GE(played()[0].res, 6);
        EXPECT_LE(played()[0].res, 11);
    }
}

TEST_F(CutBodyTest, FadingSinksWithAFiftiethOfTheGravityAndEndsAfterTwoSeconds) {
    BodyCutRecord r = bodyRecord();
    CutBody piece(pool_.get(), &map_, r);
    // Forcing the fade at once, the piece still flies at its thrown velocity.
    piece.setState(Actor::kFinishing);
    const Vec2<float> start = piece.position();
    const Vec2<float> v = piece.velocity();
    for (int i = 0; i < 10; ++i)
        piece.update(kFrame, kFrame);
    // Each update moves the piece by its velocity and then lowers that velocity by 0.02, so ten
    // updates lower it by 0.2.
    EXPECT_NEAR(piece.velocity().y, v.y - 0.2f, 1e-3);
    // The position lags ten times the velocity by 0.02 × (0 + 1 + … + 9) = 0.9.
    EXPECT_NEAR(piece.position().y, start.y + 10 * v.y - 0.02f * 45, 1e-2);
    // Seventy frames of 0.03 s make 2.1 s, past the 2 s finish time, so the piece is cut apart.
    for (int i = 0; i < 60; ++i)
        piece.update(kFrame, kFrame);
    EXPECT_EQ(piece.state(), Actor::kCutApart);
}

TEST_F(CutBodyTest, TheFadeTurnsToTheDeathColourAtNineTenths) {
    const Rgba stage(200, 190, 180, 255);
    const Rgba death(7, 8, 9, 255);
    const struct {
        float t;
        Rgba colour;
    } cases[] = {
        {0, stage}, {0.9f, Rgba(103, 99, 94, 255)}, {1.8f, death}, {1.9f, Rgba(3, 4, 4, 127)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        // Thrown down onto the ground it lies still; then only the fade's clock runs.
        BodyCutRecord r = bodyRecord();
        r.position = {200, map_.ground + 20};
        r.isCutUp = false;
        CutBody piece(pool_.get(), &map_, r);
        // An update of 0.11 s ends the 0.1 s entrance in one step; the next frame finds the piece
        // on the ground.
        piece.update(0.11f, 0.11f);
        piece.update(kFrame, kFrame);
        ASSERT_TRUE(piece.grounded());
        piece.setState(Actor::kFinishing);
        piece.update(0, c.t);
        newFrame();
        piece.draw({0, 0}, {}, {});
        const auto elements = drawn();
        ASSERT_EQ(elements.size(), 1u);
        // The piece draws just its picture, one polygon sprite, whose colour is the fade colour.
        const Rgba shown = static_cast<PolygonSpriteElement*>(elements[0])->color();
        EXPECT_TRUE(nearColour(shown, c.colour)) << colourText(shown);
        // Drawing a fading piece leaves the world's sprite colour as it was.
        EXPECT_EQ(world_.spriteColour, stage);
        // The drawn elements are filled at the next frame, before the piece goes.
        newFrame();
    }
}

// The hangman's pieces

TEST_F(CutBodyTest, TheHangmansUpperPieceHangsStillThenFadesInPlace) {
    // A hangman piece logs an error line when it is made; the capture keeps it out of the test
    // output.
    LogCapture log;
    BodyCutRecord r = bodyRecord();
    r.type = CutBody::kHangmanPiece;
    CutBody piece(pool_.get(), &map_, r);
    const Vec2<float> start = piece.position();
    int drops = 0;
    float time = 0;
    // Stepping stops at the fade, with 2.3 s as a cap in case it never starts.
    for (; time < 2.3f && piece.state() != Actor::kFinishing; time += kFrame) {
        map_.effects.clear();
        piece.update(kFrame, kFrame);
        // The hanging piece adds effects to the map while it hangs; they are cleared and counted
        // frame by frame.
        drops += static_cast<int>(map_.effects.size());
        EXPECT_EQ(piece.position(), start);
    }
    EXPECT_EQ(piece.state(), Actor::kFinishing);
    // 0.1 s of entrance and 2.0 s hanging.
    EXPECT_NEAR(time, 2.1f, 0.04f);
    EXPECT_GT(drops, 0);
    // While fading, the hanging piece skips the sinking step, so it stays where it was cut.
    for (int i = 0; i < 30; ++i) {
        piece.update(kFrame, kFrame);
        EXPECT_EQ(piece.position(), start);
    }
}

TEST_F(CutBodyTest, TheHangmansLowerPieceOfTheFirstCutNeverFliesUp) {
    LogCapture log;
    const struct {
        const char* name;
        int type, generation;
        bool isCutUp;
        float vy;
    } cases[] = {
        {"the lower piece of the first cut", CutBody::kHangmanPiece, 0, false, -20},
        {"a piece of a piece", CutBody::kHangmanPiece, 1, false, 20},
        {"another kind's piece", kGorillaPiece, 0, false, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BodyCutRecord r = bodyRecord();
        r.type = c.type;
        r.generation = c.generation;
        r.isCutUp = c.isCutUp;
        // Heading left, the second side is thrown up.
        r.slashEnd = {-10, 0};
        CutBody piece(pool_.get(), &map_, r);
        EXPECT_NEAR(piece.velocity().y, c.vy, 1e-4);
    }
}

TEST_F(CutBodyTest, EveryHangmanPieceWritesOneErrorLine) {
    const struct {
        const char* name;
        int type;
        bool isCutUp;
        Polygon picture;
        int lines;
        const char* text;
    } cases[] = {
        {"an upper piece", CutBody::kHangmanPiece, true, boxPolygon(-20, -20, 20, 20), 1,
         "rotationCenter_: [0,0] bodyTranslate_: [12.5,-30] bodyPaintPosition_: [12.5,-30] "
         "_enemyConfig.isCutUp_: 1"},
        {"a lower piece made already gone", CutBody::kHangmanPiece, false, boxPolygon(0, 0, 1, 1),
         1,
         "rotationCenter_: [0,0] bodyTranslate_: [12.5,-30] bodyPaintPosition_: [12.5,-30] "
         "_enemyConfig.isCutUp_: 0"},
        {"another kind's piece", kGorillaPiece, true, boxPolygon(-20, -20, 20, 20), 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        BodyCutRecord r = bodyRecord();
        r.type = c.type;
        r.isCutUp = c.isCutUp;
        r.picturePiece = c.picture;
        r.paintPosition = {12.5f, -30};
        CutBody piece(pool_.get(), &map_, r);
        const std::vector<std::string> lines = log.lines();
        // Another kind's piece returns from the constructor before logging, so it writes no line.
        ASSERT_EQ(lines.size(), static_cast<size_t>(c.lines));
        if (c.lines == 0)
            continue;
        std::string message;
        // The clock part is stripped so the message can be compared word for word.
        ASSERT_TRUE(errorMessage(lines[0], message)) << lines[0];
        EXPECT_EQ(message, c.text);
        EXPECT_EQ(piece.state(), c.isCutUp ? Actor::kEntering : Actor::kCutApart);
    }
}

TEST_F(CutBodyTest, CuttingAHangmanPieceAgainMakesTheFirstSideHang) {
    BodyCutRecord r = bodyRecord();
    r.type = CutBody::kHangmanPiece;
    // The lower piece does not hang, so it goes active and can be cut again.
    r.isCutUp = false;
    LogCapture log;
    CutBody piece(pool_.get(), &map_, r);
    piece.update(0.11f, 0.11f);
    ASSERT_EQ(piece.state(), Actor::kActive);
    const Vec2<float> w = piece.position() + piece.rotationCenter();
    // A vertical slash through the rotation centre cuts the piece into a left and a right half.
    ASSERT_TRUE(piece.hitBySlash(w - Vec2<float>(0, 30), w + Vec2<float>(0, 30), 0));
    const auto pieces = actorsOfType<CutBody>(CutBody::kHangmanPiece);
    ASSERT_EQ(pieces.size(), 2u);
    // The first side of the new cut becomes the upper piece, so it hangs; the other flies.
    EXPECT_TRUE(pieces[0]->isCutUp());
    EXPECT_FALSE(pieces[1]->isCutUp());
    const Vec2<float> hanging = pieces[0]->position();
    for (int i = 0; i < 20; ++i)
        pool_->update(kFrame, kFrame);
    EXPECT_EQ(pieces[0]->position(), hanging);
    EXPECT_NE(pieces[1]->position(), hanging);
    // One line for the piece cut first and one for each of its two halves.
    EXPECT_EQ(log.lines().size(), 3u);
}

// Second cuts

TEST_F(CutBodyTest, ASlashAcrossTheDrawnPieceCutsItFacingEitherWayTurnedOrNot) {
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
        // A fresh pool for each case, so actorsOfType finds only this case's two halves.
        pool_ = std::make_unique<ActorManager>(&map_);
        // Unmirrored the outline and its picture lie right of the position.
        BodyCutRecord r = bodyRecord();
        // The piece is of generation 2, and its halves are of generation 3.
        r.generation = 1;
        r.facing = c.facing;
        r.rotation = c.rotation;
        r.cutPiece = boxPolygon(0, -20, 30, 20);
        r.picturePiece = boxPolygon(0, -20, 30, 20);
        // 1200 is the outline's area, 30 × 40, and the two halves' areas must add up to it.
        r.area = 1200;
        CutBody piece(pool_.get(), &map_, r);
        piece.update(0.11f, 0.11f);
        ASSERT_EQ(piece.state(), Actor::kActive);
        newFrame();
        piece.draw({0, 0}, {}, {});
        const auto elements = drawn();
        ASSERT_EQ(elements.size(), 1u);
        const Rect<float> shown = elements[0]->bounds();
        newFrame();
        // For a mirrored piece, a slash where the unmirrored outline would lie must find no entry
        // into the piece.
        if (c.missAcrossUnmirrored) {
            const Vec2<float> middle = unmirroredMiddle(piece);
            ASSERT_FALSE(middle.x > shown.left() && middle.x < shown.right() &&
                         middle.y > shown.bottom() && middle.y < shown.top());
            piece.slashTest(middle - Vec2<float>(0, 5), middle + Vec2<float>(0, 5), 0);
            EXPECT_FALSE(piece.hasSlashEntry());
        }
        // The cut goes through the middle of the drawn bounds, vertically, so the halves' centres
        // lie half the drawn width apart.
        const Vec2<float> middle = shown.origin + shown.size * 0.5f;
        ASSERT_TRUE(piece.hitBySlash(middle - Vec2<float>(0, 5), middle + Vec2<float>(0, 5), 0));
        EXPECT_EQ(piece.state(), Actor::kCutApart);
        const auto pieces = actorsOfType<CutBody>(kGorillaPiece);
        ASSERT_EQ(pieces.size(), 2u);
        float area = 0;
        for (CutBody* p : pieces) {
            EXPECT_EQ(p->facing(), c.facing);
            EXPECT_EQ(p->generation(), 3);
            EXPECT_EQ(p->rotation(), c.rotation);
            EXPECT_TRUE(p->hasPicture());
            EXPECT_EQ(p->picture().image.id, res::Id(kCrewPictures, 0));
            area += p->outline().signedArea();
        }
        EXPECT_NEAR(area, 1200, 1);
        // The piece left of the upward slash as drawn is the first side's: marked, and
        // thrown left.
        float drawnX[2];
        for (int i = 0; i < 2; ++i) {
            pieces[static_cast<size_t>(i)]->draw({0, 0}, {}, {});
            const Rect<float> b = drawn().back()->bounds();
            drawnX[i] = b.origin.x + b.size.x / 2;
        }
        newFrame();
        const int left = drawnX[0] < drawnX[1] ? 0 : 1;
        // Two halves of the drawn piece.
        EXPECT_NEAR(std::abs(drawnX[0] - drawnX[1]), shown.size.x / 2, 0.5f);
        EXPECT_TRUE(pieces[static_cast<size_t>(left)]->isCutUp());
        EXPECT_FALSE(pieces[static_cast<size_t>(1 - left)]->isCutUp());
        EXPECT_LT(pieces[static_cast<size_t>(left)]->velocity().x, 0);
        EXPECT_GT(pieces[static_cast<size_t>(1 - left)]->velocity().x, 0);
        pool_->clear();
    }
}

// End to end: the test kind in a real pool over the recording map.

TEST_F(CutBodyTest, AKillGivesTwoCutBodiesThatFlyLandLieFadeAndGo) {
    BodySetup setup;
    setup.health = 4;
    setup.position = {100, 100};
    addBody(setup);
    played().clear();
    // Across the picture (x 95..135 at y 125..175).
    ASSERT_TRUE(pool_->slashActors({115, 60}, {115, 260}, 0));
    pool_->update(kFrame, kFrame);
    auto pieces = actorsOfType<CutBody>(kGorillaPiece);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(actorsOfType(types::kGorilla).size(), 0u);
    // The kill plays one sound, for the hit; the landings come later.
    EXPECT_EQ(played().size(), 1u);  // the hit
    played().clear();
    for (CutBody* p : pieces) {
        EXPECT_TRUE(p->hasPicture());
        EXPECT_EQ(p->generation(), 1);
    }
    // A tie of heights: the first side (left of the upward slash) is the upper one, thrown left.
    EXPECT_TRUE(pieces[0]->isCutUp());
    EXPECT_LT(pieces[0]->velocity().x, 0);
    EXPECT_GT(pieces[1]->velocity().x, 0);
    const Vec2<float> start[] = {pieces[0]->position(), pieces[1]->position()};
    // Time starts at one frame, counting the update already made after the kill.
    float time = kFrame;
    for (; time < 0.25f; time += kFrame)
        pool_->update(kFrame, kFrame);
    EXPECT_LT(pieces[0]->position().x, start[0].x);
    EXPECT_GT(pieces[1]->position().x, start[1].x);
    for (; time < 1.5f; time += kFrame)
        pool_->update(kFrame, kFrame);
    for (CutBody* p : pieces) {
        EXPECT_TRUE(p->grounded());
        EXPECT_EQ(p->state(), Actor::kFinishing);
    }
    for (; time < 6 && !actorsOfType(kGorillaPiece).empty(); time += kFrame)
        pool_->update(kFrame, kFrame);
    EXPECT_TRUE(actorsOfType(kGorillaPiece).empty());
    // Between 3.1 and 3.5 s: the entrance, about a second lying, two fading.
    EXPECT_GT(time, 3.1f);
    EXPECT_LT(time, 3.5f);
    // One landing sound for each of the two pieces and nothing else.
    ASSERT_EQ(played().size(), 2u);
    expectOnlyLandingSounds();
}

TEST_F(CutBodyTest, SlashingACutBodyInFlightGivesTwoSecondGenerationPieces) {
    BodySetup setup;
    setup.health = 4;
    setup.position = {100, 200};
    addBody(setup);
    ASSERT_TRUE(pool_->slashActors({115, 160}, {115, 360}, 0));
    // After 0.3 s the pieces of the first cut are still in the air.
    for (float time = 0; time < 0.3f; time += kFrame)
        pool_->update(kFrame, kFrame);
    auto pieces = actorsOfType<CutBody>(kGorillaPiece);
    ASSERT_EQ(pieces.size(), 2u);
    CutBody* flying = pieces[0];
    ASSERT_EQ(flying->state(), Actor::kActive);
    ASSERT_FALSE(flying->grounded());
    const Vec2<float> w = flying->position() + flying->rotationCenter();
    pool_->clearSlashPoints();
    // A horizontal slash, 50 long, across the flying piece's rotation centre.
    ASSERT_TRUE(pool_->slashActors(w - Vec2<float>(25, 0), w + Vec2<float>(25, 0), 0));
    pool_->update(kFrame, kFrame);
    int secondGeneration = 0;
    for (CutBody* p : actorsOfType<CutBody>(kGorillaPiece))
        secondGeneration += p->generation() == 2 ? 1 : 0;
    // Only the piece that was slashed in flight splits, giving exactly two pieces of generation 2.
    EXPECT_EQ(secondGeneration, 2);
}

}  // namespace
}  // namespace vosk::test

/*
 * Tests the parted enemy family through a fixture that places a test kind on a recording map and
 * records the sounds, effects, orbs and cut records it produces. The slash test is checked over a
 * table of segments for damage, kill pay, marks and sounds, and the cut over a second table for
 * the records handed out one per side. Further tests cover concave and fractional cuts, the stun
 * on real time, the fire flight's hurt, burn and sparks, the kind's construction and entrance, and
 * figures or layers missing their pack data. The table-driven tests add a fresh enemy per case
 * under SCOPED_TRACE, after clearing the fixture's records or pool, so that one case's output
 * never leaks into the next.
 */
#include "game/enemies/parted_enemy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/app/game_random.h"
#include "game/enemies/crew_kinds_test_support.h"
#include "game/enemies/parted_test_support.h"
#include "tests/support/log_capture.h"

namespace vosk::test {
namespace {

namespace types = actor_types;

using PartedEnemyTest = PartedFixture;

// The recording map's colours.
const Rgba kStage(200, 190, 180, 255);

// The test enemy stands at (100, 40) with its figure 10 right of and 50 above it (10 left
// while facing right): facing left the cut outline spans x 85..125, the hit outline 85..150;
// facing right the cut outline (never mirrored) spans 65..105, the mirrored hit outline
// 50..115. Both span y 40..140 and 40..150.
struct SlashCase {
    const char* name;
    // 0 faces left and 1 faces right; facing right mirrors the hit outline and the layers, but not
    // the cut outline.
    int facing;
    res::Id figure;
    // Starting health; every hit in the table takes 4, so health 4 dies on a hit and health 10
    // survives with 6.
    float health;
    bool parries;
    Vec2<float> p0, p1;
    // The orb factor goes to clearSlashRecords; the two chances become the setup's health and XP
    // orb chances, decided against the fixed draws of the test.
    float orbFactor, healthChance, xpChance;
    // 0 untouched, 1 damaged, 2 killed.
    int outcome;
    int mark;  // 0 none, else the effect kind
    // Where the segment meets the outlines, as the mark and the cut line should report them; left
    // empty for the untouched cases.
    Vec2<float> entry, exit;
    // How many health and XP orbs a kill or a split should spawn.
    int healthOrbs, xpOrbs;
};

// In the corner case the line from (80, 60) to (100, 30) falls 1.5 per unit of x, so it enters the
// cut outline's left side x 85 at y 60 - 1.5 * 5 = 52.5 and leaves through its floor y 40 at x 80
// + 20 / 1.5 ≈ 93.33. That chord is about 15 long, and the case expects mark kind 10 rather than
// the 11 of the full crossings.
const SlashCase kSlashCases[] = {
    {"touches only the hit outline, its line beside the cut outline",
     0,
     kPartedFigure,
     4,
     false,
     {135, 60},
     {135, 70},
     1,
     100,
     100,
     0,
     0,
     {},
     {},
     0,
     0},
    {"meets the cut outline at one corner",
     0,
     kPartedFigure,
     4,
     false,
     {120, 145},
     {130, 135},
     1,
     100,
     100,
     0,
     0,
     {},
     {},
     0,
     0},
    {"splits without killing",
     0,
     kPartedFigure,
     10,
     false,
     {60, 100},
     {160, 100},
     1,
     100,
     100,
     1,
     11,
     {85, 100},
     {150, 100},
     0,
     0},
    {"kills; health orb by chance",
     0,
     kPartedFigure,
     4,
     false,
     {60, 100},
     {160, 100},
     1,
     50,
     0,
     2,
     11,
     {85, 100},
     {150, 100},
     1,
     0},
    {"kills across a corner: short mark, no factor no health orb, XP chance over 100",
     0,
     kPartedFigure,
     4,
     false,
     {80, 60},
     {100, 30},
     0,
     100,
     101,
     2,
     10,
     {85, 52.5f},
     {93.333336f, 40},
     0,
     1},
    {"a chord over 200 collapses to its entry",
     0,
     kTallPartedFigure,
     4,
     false,
     {100, -100},
     {100, 300},
     1,
     100,
     0,
     2,
     10,
     {100, -60},
     {100, -60},
     1,
     0},
    {"a parried split: reported, no mark",
     0,
     kPartedFigure,
     10,
     true,
     {60, 100},
     {160, 100},
     1,
     100,
     100,
     1,
     0,
     {85, 100},
     {150, 100},
     0,
     0},
    {"facing right: touches only the mirrored hit outline",
     1,
     kPartedFigure,
     4,
     false,
     {110, 60},
     {110, 70},
     1,
     100,
     100,
     0,
     0,
     {},
     {},
     0,
     0},
    {"facing right: a short segment that reaches only the mirrored hit outline",
     1,
     kPartedFigure,
     4,
     false,
     {56, 100},
     {64, 100},
     1,
     0,
     0,
     2,
     11,
     {50, 100},
     {115, 100},
     0,
     0},
    {"facing right: the cut outline stays unmirrored",
     1,
     kPartedFigure,
     10,
     false,
     {70, 95},
     {70, 105},
     1,
     0,
     0,
     1,
     11,
     {70, 40},
     {70, 150},
     0,
     0},
};

// Each case checks health, the hit cooldown, the report to the heroes, the slash points, quest XP,
// effect kinds, orbs and the kill sound, stopping early where an outcome has nothing more to
// check.
TEST_F(PartedEnemyTest, SlashTestDamagesOnlyASplitAndOnlyAKillCuts) {
    for (const SlashCase& c : kSlashCases) {
        SCOPED_TRACE(c.name);
        clearSlashRecords(c.orbFactor);
        PartedSetup setup;
        setup.facing = c.facing;
        setup.figure = c.figure;
        setup.health = c.health;
        setup.parries = c.parries;
        setup.healthOrbChance = c.healthChance;
        setup.xpOrbChance = c.xpChance;
        TestParted* enemy = addParted(setup);
        // The same draws for every case, so whether an orb appears depends only on the case's
        // chances and factor.
        ScriptedRandom random({30, 100, 3, 0});

        enemy->slashTest(c.p0, c.p1, 0);

        // Any hit takes exactly 4 and starts a 0.05 s hit cooldown; an untouched case leaves both
        // as they were.
        EXPECT_FLOAT_EQ(enemy->health(), c.outcome == 0 ? c.health : c.health - 4);
        EXPECT_FLOAT_EQ(enemy->hitTimer(), c.outcome == 0 ? 0 : 0.05f);
        ASSERT_EQ(map_.heroes.slashed.size(), c.outcome == 0 ? 0u : 1u);
        if (c.outcome != 0) {
            EXPECT_EQ(map_.heroes.slashed[0].type, types::kBrute);
            EXPECT_EQ(map_.heroes.slashed[0].killed, c.outcome == 2);
        }
        // Only a kill sets the points, to the whole segment.
        EXPECT_EQ(enemy->hasSlashEntry(), c.outcome == 2);
        EXPECT_EQ(enemy->hasSlashExit(), c.outcome == 2);
        // Quest XP of 7 comes only with a kill; a split pays nothing.
        EXPECT_EQ(map_.heroes.questXp, c.outcome == 2 ? 7 : 0);
        // The expected effect kinds, in order: 9 for a kill, then the case's mark kind when it
        // leaves one.
        std::vector<int> expected;
        if (c.outcome == 2)
            expected.push_back(9);
        if (c.mark)
            expected.push_back(c.mark);
        ASSERT_EQ(map_.kinds(), expected);
        // An untouched or parried case plays no sound and leaves no mark or orbs to check.
        if (c.outcome == 0 || c.parries) {
            EXPECT_TRUE(played().empty());
            continue;
        }
        expectSlashMark(c.p0, c.p1, c.entry, c.exit);
        EXPECT_EQ(map_.healthOrbs.size(), static_cast<size_t>(c.healthOrbs));
        EXPECT_EQ(map_.xpOrbs.size(), static_cast<size_t>(c.xpOrbs));
        expectOrbsAtTheMiddle(c.entry, c.exit);
        // A split without a kill gets its mark and orbs, but no flash or sound.
        if (c.outcome == 1) {
            EXPECT_TRUE(played().empty());
            continue;
        }
        // A kill flashes from the entry, ends the cut line at the exit and plays sound 3 of folder
        // 120 once.
        expectKillFlash(c.p0, c.p1, c.entry);
        EXPECT_NEAR(enemy->cutLine().x1, c.exit.x, 1e-3);
        EXPECT_NEAR(enemy->cutLine().y1, c.exit.y, 1e-3);
        EXPECT_EQ(played(), std::vector<res::Id>({res::Id(120, 3)}));
    }
}

// Entering, finishing, or active with 0.01 s of hit cooldown left: in every case a full crossing
// leaves health at 10.
TEST_F(PartedEnemyTest, OnlyAnActiveEnemyOffTheCooldownIsTested) {
    for (const auto& [state, hitTimer] : {std::pair<int, float>{Actor::kEntering, 0},
                                          {Actor::kFinishing, 0},
                                          {Actor::kActive, 0.01f}}) {
        SCOPED_TRACE(state);
        PartedSetup setup;
        setup.state = state;
        TestParted* enemy = addParted(setup);
        enemy->setHitTimer(hitTimer);
        enemy->slashTest({60, 100}, {160, 100}, 0);
        EXPECT_FLOAT_EQ(enemy->health(), 10);
    }
}

// Whether every point of a record's body piece, put back in the world, lies on its side of
// the slash.
bool onItsSide(const PartedCutRecord& r) {
    // The cross product of the slash direction with each point's offset from the slash start gives
    // the side the point lies on.
    const Vec2<float> d = r.slashEnd - r.slashStart;
    for (Vec2<float> p : r.bodyPoints.points()) {
        // The record keeps its points mirrored back for a right-facing enemy, so they are mirrored
        // again before being put in the world.
        if (r.facing == 1)
            p.x = -p.x;
        const float side = cross(d, p + r.origin - r.slashStart);
        // The first side must not fall below -0.01 and the second must not rise above 0.01; points
        // on the line itself pass for both sides.
        if (r.firstSide ? side < -1e-2f : side > 1e-2f)
            return false;
    }
    return true;
}

struct CutCase {
    const char* name;
    int facing;
    res::Id figure;
    Vec2<float> p0, p1;
    bool killFirst;  // else the cut comes as the guest's received one, through cutIfActive
    // The pool is filled up first, so no piece can be placed.
    bool fullPool;
    // How many cut records the cut should hand out: two for a cut that splits the figure, none
    // otherwise.
    int records;
    // Layers C, A, B present in the first and in the second record.
    bool first[3], second[3];
};

// A line at y 50 runs 10 above the figure's floor, through layer B alone. In the first record all
// three layers are present and in the second only B. Facing right with the line drawn the other
// way round swaps the two sides.
const CutCase kCutCases[] = {
    {"across all three layers",
     0,
     kPartedFigure,
     {110, 0},
     {110, 200},
     true,
     false,
     2,
     {true, true, true},
     {true, true, true}},
    {"across layer B only",
     0,
     kPartedFigure,
     {60, 50},
     {160, 50},
     true,
     false,
     2,
     {true, true, true},
     {false, false, true}},
    {"facing right, across layer B only the other way",
     1,
     kPartedFigure,
     {160, 50},
     {60, 50},
     true,
     false,
     2,
     {false, false, true},
     {true, true, true}},
    {"a received line that misses the figure gives up",
     0,
     kPartedFigure,
     {0, 0},
     {1, 0},
     false,
     false,
     0,
     {},
     {}},
    {"a full pool makes no piece", 0, kPartedFigure, {110, 0}, {110, 200}, true, true, 0, {}, {}},
};

TEST_F(PartedEnemyTest, CutApartHandsOneRecordPerSide) {
    for (const CutCase& c : kCutCases) {
        SCOPED_TRACE(c.name);
        // Clears the pool left by the previous case so the full-pool case starts from the same
        // count.
        pool_->clear();
        RecordedPartedCuts cuts;
        PartedSetup setup;
        setup.facing = c.facing;
        setup.figure = c.figure;
        setup.health = 4;
        TestParted* enemy = addParted(setup);
        if (c.fullPool)
            fillPool(7);
        if (c.killFirst)
            EXPECT_TRUE(enemy->hitBySlash(c.p0, c.p1, 0));
        else
            enemy->cutIfActive(c.p0, c.p1);

        // Checks what the cut leaves on the enemy itself, whether it came through a kill or as a
        // received cut.
        expectCutLeaves(*enemy, c.p0, c.p1, c.killFirst);
        ASSERT_EQ(cuts.records.size(), static_cast<size_t>(c.records));
        // Received cuts and cuts that made no piece have no records to inspect in detail.
        if (!c.killFirst || c.records == 0)
            continue;
        // The enemy stands at (100, 40) with its figure 10 right of it and 50 above: the origin is
        // (110, 90) facing left and (90, 90) facing right.
        const Vec2<float> origin(c.facing == 1 ? 90 : 110, 90);
        const float mirror = c.facing == 1 ? -1.0f : 1.0f;
        float area = 0;
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const PartedCutRecord& r = cuts.records[static_cast<size_t>(i)];
            const bool* flags = i == 0 ? c.first : c.second;
            EXPECT_EQ(r.firstSide, i == 0);
            EXPECT_TRUE(onItsSide(r));
            area += r.bodyPoints.signedArea();
            // The records carry the type code one past the enemy's own type code.
            EXPECT_EQ(r.type, types::kBrute + 1);
            EXPECT_EQ(r.facing, c.facing);
            EXPECT_EQ(r.origin, origin);
            EXPECT_EQ(r.layerOffsetA, Vec2<float>(kLayerAAt.x * mirror, kLayerAAt.y));
            EXPECT_EQ(r.layerOffsetB, Vec2<float>(kLayerBAt.x * mirror, kLayerBAt.y));
            EXPECT_EQ(r.layerOffsetC, Vec2<float>(kLayerCAt.x * mirror, kLayerCAt.y));
            EXPECT_EQ(r.velocity, Vec2<float>());
            EXPECT_EQ(r.rotation, 0);
            EXPECT_EQ(r.weight, 10);
            // The cut outline spans x 85..125 and y 40..140, so 40 by 100 gives a total area of
            // 4000.
            EXPECT_EQ(r.totalArea, 4000);
            EXPECT_EQ(r.generation, 0);
            EXPECT_EQ(r.slashStart, c.p0);
            EXPECT_EQ(r.slashEnd, c.p1);
            // Chord points are kept relative to the record's origin, so the enemy's cut line minus
            // the origin must match them.
            EXPECT_NEAR(r.chordStart.x, enemy->cutLine().x0 - origin.x, 1e-4);
            EXPECT_NEAR(r.chordEnd.y, enemy->cutLine().y1 - origin.y, 1e-4);
            EXPECT_EQ(r.hasLayerC, flags[0]);
            EXPECT_EQ(r.hasLayerA, flags[1]);
            EXPECT_EQ(r.hasLayerB, flags[2]);
            EXPECT_EQ(r.imageA.id, res::Id(kPartedPictures, 0));
            EXPECT_EQ(r.imageB.id, res::Id(kPartedPictures, 1));
            EXPECT_EQ(r.imageC.id, res::Id(kPartedPictures, 2));
            // Every layer's points are in its picture's frame, mirrored back: a layer the line
            // left whole is the whole picture, carried by the side without it too.
            for (const Polygon* points : {&r.layerPointsA, &r.layerPointsB, &r.layerPointsC}) {
                const Rect<float> b = points->boundingRect();
                EXPECT_GE(b.left(), -20.01f);
                EXPECT_LE(b.right(), 20.01f);
                EXPECT_GE(b.bottom(), -25.01f);
                EXPECT_LE(b.top(), 25.01f);
            }
            // A side without layer A still carries A's whole picture quad, 40 by 50.
            if (!r.hasLayerA) {
                EXPECT_EQ(r.layerPointsA.boundingRect(), Rect<float>(-20, -25, 40, 50));
            }
            // The body's piece, mirrored back: the unmirrored cut outline spans x -25..15.
            const Rect<float> body = r.bodyPoints.boundingRect();
            // The unmirrored cut outline, 85..125 minus the origin 110, spans x -25..15; mirrored
            // back for a right-facing enemy it becomes -15..25.
            EXPECT_GE(body.left(), c.facing == 1 ? -15.01f : -25.01f);
            EXPECT_LE(body.right(), c.facing == 1 ? 25.01f : 15.01f);
        }
        // Both sides together keep the cut outline's 4000, within 2 for the float cuts.
        EXPECT_NEAR(area, 4000, 2);
    }
}

// A cut across both legs splits the lower side into two feet; only the first foot goes into the
// record.
TEST_F(PartedEnemyTest, AConcaveOutlineKeepsTheFirstPieceOfASide) {
    RecordedPartedCuts cuts;
    PartedSetup setup;
    setup.figure = kSilhouetteFigure;
    setup.health = 4;
    TestParted* enemy = addParted(setup);
    // 10 above the soles, across both legs: one piece above, one foot after the other below.
    const Vec2<float> p0(60, 50), p1(160, 50);
    ASSERT_TRUE(enemy->hitBySlash(p0, p1, 0));
    ASSERT_EQ(cuts.records.size(), 2u);
    // The silhouette is placed at the figure's origin (110, 90), as the enemy places it, so the
    // reference cut matches the enemy's own.
    Polygon whole(silhouettePoints());
    whole.translate(110, 90);
    const Polygon::CutResult sides = whole.cut(p0, p1);
    ASSERT_EQ(sides.first.size(), 1u);
    ASSERT_EQ(sides.second.size(), 2u);
    // The lower record's body is the first foot alone, and its area falls short of both feet
    // together by more than 1.
    EXPECT_NEAR(cuts.records[1].bodyPoints.signedArea(), sides.second.front().signedArea(), 1e-2);
    EXPECT_LT(cuts.records[1].bodyPoints.signedArea() + 1,
              sides.second[0].signedArea() + sides.second[1].signedArea());
}

// Cuts of a silhouette and the three layers' quads at fractional places keep every piece: the
// kept areas of each polygon sum to the whole, each piece on its side.
TEST_F(PartedEnemyTest, CutsAtFractionalPlacesKeepTheWholeAreaOnBothSides) {
    using Point = Vec2<float>;
    // The layers' picture quad, 40 by 50, of area 2000.
    const std::vector<Point> quad = {{-20, -25}, {-20, 25}, {20, 25}, {20, -25}};
    const std::vector<Point> body = silhouettePoints();
    // Lines through the layers' quads are given in the frame of layer C's (at -5, 10).
    const struct {
        const char* name;
        Point through;  // in the figure's frame
        Point direction;
    } lines[] = {
        {"body: through a corner", {-12, -50}, {1, 0.7f}},
        {"body: within 0.5 of a corner", {-11.6f, -50}, {1, -1}},
        {"body: 0.5 inside the soles", {0, -49.5f}, {1, 0}},
        {"body: steep through the crotch", {0, 0}, {0.05f, 1}},
        {"body: shallow across the head", {0, 42}, {1, 0.05f}},
        {"body: across the belly", {0, 0}, {1, -0.2f}},
        {"layers: through a corner of C", {-25, -15}, {1, 0.4f}},
        {"layers: within 0.5 of a corner of C", {-24.7f, -15}, {1, -1}},
        {"layers: 0.5 inside an edge of A", {-19.5f, 25}, {0, -1}},
        {"layers: along an edge of B", {20, -25}, {0, 1}},
        {"layers: steep", {5.3f, 0}, {0.05f, 1}},
        {"layers: shallow", {0, 10.3f}, {1, 0.05f}},
    };
    // Fractional, near-zero and negative places, so that float rounding in the cut's translation
    // has room to lose pieces.
    const Point places[] = {{100.37f, 40.25f}, {0.5f, 0.5f}, {-0.4f, 90.6f}};
    // Ordered C, A, B, like the records' point, presence and offset arrays further down.
    const Point layerAt[] = {kLayerCAt, kLayerAAt, kLayerBAt};
    const float wholeBody = Polygon(body).signedArea();
    auto sum = [](const std::vector<Polygon>& pieces) {
        float a = 0;
        for (const Polygon& p : pieces)
            a += p.signedArea();
        return a;
    };
    for (const Point& place : places) {
        for (int facing : {0, 1}) {
            for (const auto& line : lines) {
                SCOPED_TRACE(std::string(line.name) + " at " + std::to_string(place.x) +
                             (facing ? ", facing right" : ""));
                RecordedPartedCuts cuts;
                PartedSetup setup;
                setup.figure = kSilhouetteFigure;
                setup.position = place;
                // With no body offset the figure sits exactly at the place, so the reference
                // outline only needs a translation.
                setup.bodyOffset = {0, 0};
                setup.facing = facing;
                TestParted* enemy = addParted(setup);
                const float mirror = facing == 1 ? -1.0f : 1.0f;
                // The segment runs 100 along the direction either way from the given point, long
                // enough to cross the whole figure.
                const Point a = line.through + place - line.direction * 100;
                const Point b = line.through + place + line.direction * 100;
                enemy->cutApart(a, b);
                // The cuts as the enemy runs them: each outline unmirrored at its place (a
                // layer's at its mirrored offset). No area may go missing in them.
                Polygon whole(body);
                whole.translate(place.x, place.y);
                const Polygon::CutResult bodySides = whole.cut(a, b);
                // The reference cut itself loses no area, so any shortfall in the records comes
                // from the enemy.
                EXPECT_NEAR(sum(bodySides.first) + sum(bodySides.second), wholeBody, 2);
                for (const Point& at : layerAt) {
                    Polygon layer(quad);
                    // A layer's quad sits at its offset, mirrored in x while facing right, as the
                    // enemy places it.
                    layer.translate(place.x + at.x * mirror, place.y + at.y);
                    const Polygon::CutResult s = layer.cut(a, b);
                    EXPECT_NEAR(sum(s.first) + sum(s.second), 2000, 2);
                }
                // No records are allowed only when the line leaves the body entirely on one side.
                if (cuts.records.empty()) {
                    EXPECT_TRUE(bodySides.first.empty() || bodySides.second.empty());
                    continue;
                }
                ASSERT_EQ(cuts.records.size(), 2u);
                float layerArea[3] = {0, 0, 0};
                for (int i = 0; i < 2; ++i) {
                    const PartedCutRecord& r = cuts.records[static_cast<size_t>(i)];
                    const bool firstSide = i == 0;
                    // Each record's body must be the first piece of its side, as in the concave
                    // test.
                    const Polygon& firstPiece =
                        (firstSide ? bodySides.first : bodySides.second).front();
                    EXPECT_NEAR(r.bodyPoints.signedArea(), firstPiece.signedArea(), 0.01f);
                    const Polygon* points[] = {&r.layerPointsC, &r.layerPointsA, &r.layerPointsB};
                    const bool present[] = {r.hasLayerC, r.hasLayerA, r.hasLayerB};
                    const Point offsets[] = {r.layerOffsetC, r.layerOffsetA, r.layerOffsetB};
                    // The pieces lie on their sides once mirrored back again.
                    EXPECT_LT(wrongSide(inWorld(r.bodyPoints, r.origin, facing), a, b, firstSide),
                              0.2f);
                    for (int k = 0; k < 3; ++k) {
                        if (!present[k])
                            continue;
                        layerArea[k] += points[k]->signedArea();
                        const Polygon piece = inWorld(*points[k], r.origin + offsets[k], facing);
                        EXPECT_LT(wrongSide(piece, a, b, firstSide), 0.2f);
                    }
                }
                // A layer the line crossed is shared out whole; one it left whole is kept whole
                // by one side.
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(layerArea[k], 2000, 2) << "layer " << k;
            }
        }
    }
}

// Powers (the stun by state, the fire strike and the cut of an attack: enemy_families_test.cpp)

// Which states the stun reaches the family suite checks.
TEST_F(PartedEnemyTest, TheStunRunsOnRealTimeAndASecondStunRestartsIt) {
    // Slow motion: a hundredth of the real time passes in the game.
    const float real = 0.125f;
    // 0.125 s real is 0.00125 s of game time, so only a stun counted in real time can end within
    // these frames.
    const float game = real * 0.01f;
    PartedSetup setup;
    setup.action = 2;
    setup.attack = 1;
    TestParted* enemy = addParted(setup);
    // A 0.5 s stun lasts four real frames of 0.125; the first frame already resets the action and
    // the attack to 0.
    enemy->applyPowerEffect(0.5f);
    enemy->update(real, game);
    EXPECT_EQ(enemy->actions, std::vector<int>{0});
    EXPECT_EQ(enemy->attacks, std::vector<int>{0});
    // A second stun restarts it and resets again.
    enemy->applyPowerEffect(0.5f);
    // The restart resets again, and its four frames run through to the frame at the test's last
    // update.
    enemy->update(real, game);
    EXPECT_EQ(enemy->actions, (std::vector<int>{0, 0}));
    EXPECT_EQ(enemy->attacks, (std::vector<int>{0, 0}));
    enemy->update(real, game);
    enemy->update(real, game);
    // Two frames into the restarted stun, the enemy still has not moved and its action timer stays
    // at 0.
    EXPECT_EQ(enemy->moves, 0);
    EXPECT_EQ(enemy->actionTimer(), 0);
    // Its last frame: the attack timer and the turn start again, and the enemy goes on.
    enemy->update(real, game);
    // The fourth frame since the restart ends the stun and runs one move and one attack step. The
    // attack timer holds one game step, and the turn timer holds the default period 1 less that
    // step.
    EXPECT_EQ(enemy->moves, 1);
    EXPECT_EQ(enemy->attackSteps, 1);
    EXPECT_FLOAT_EQ(enemy->attackTimer(), game);
    EXPECT_FLOAT_EQ(enemy->turnTimer(), 1 - game);
}

// A flight of whole ticks reaches a y velocity of exactly 0 at its top: hurt there once, not
// again on the way down.
TEST_F(PartedEnemyTest, TheFlightHurtsOnceAtTheTopAndLandsOnlyWhileFalling) {
    world_.tables().powerPriceCount = 2;
    world_.tables().powerPrices[0][0].value = 1.5f;
    world_.tables().powerPrices[0][1].value = 2;
    // Level 7 is past the two-entry price table, so the last price, 2, applies.
    world_.profile().upgrades.powerLevel[0] = 7;  // past the table: its last level
    PartedSetup setup;
    setup.health = 100;
    setup.action = PartedEnemy::kFireFlight;
    // Under the ground and rising: it is not put on the ground.
    setup.position = {100, 30};
    setup.velocity = {1, 30};
    TestParted* enemy = addParted(setup);
    const float tick = 0.03f;
    std::vector<int> hurtAt;
    int frame = 0;
    for (; frame < 100 && enemy->action() == PartedEnemy::kFireFlight; ++frame) {
        const float before = enemy->health();
        enemy->update(tick, tick);
        if (frame == 0) {
            // Velocity drops by 1 per tick before the move, so the first tick climbs 29. Velocity
            // reaches 0 on frame 29, the only frame that hurts.
            EXPECT_EQ(enemy->position().y, 30 + 29);
        }
        if (enemy->health() != before)
            hurtAt.push_back(frame);
    }
    EXPECT_EQ(hurtAt, std::vector<int>{29});
    // The one hurt takes 4 times the last price 2, which is 8.
    EXPECT_FLOAT_EQ(enemy->health(), 100 - 4 * 2);
    EXPECT_EQ(enemy->actions, std::vector<int>{0});
    EXPECT_EQ(enemy->position().y, map_.ground);
    EXPECT_EQ(enemy->velocity().y, 0);
    EXPECT_EQ(enemy->moves, 0);
}

// A flight hurt of at least the health burns the enemy up: fire kill counters rise, but no pieces,
// XP or orbs come even with chances of 1000.
TEST_F(PartedEnemyTest, AFlightKillBurnsTheEnemyUpWithoutPiecesXpOrOrbs) {
    world_.tables().powerPriceCount = 1;
    world_.tables().powerPrices[0][0].value = 1;
    world_.profile().upgrades.powerLevel[0] = 0;
    Profile& p = world_.profile();
    const int level = p.play.fireKills, run = p.achievements.fireKills;
    const int global = p.achievements.zombiesKilledWithFirePowerUpGlobal;
    PartedSetup setup;
    setup.health = 3;
    setup.xpOrbChance = 1000;
    setup.healthOrbChance = 1000;
    setup.action = PartedEnemy::kFireFlight;
    setup.velocity = {1, 1};
    TestParted* enemy = addParted(setup);
    RecordedPartedCuts cuts;
    enemy->update(0.03f, 0.03f);
    EXPECT_EQ(enemy->state(), Actor::kCutApart);
    EXPECT_EQ(p.play.fireKills, level + 1);
    EXPECT_EQ(p.achievements.fireKills, run + 1);
    EXPECT_EQ(p.achievements.zombiesKilledWithFirePowerUpGlobal, global + 1);
    EXPECT_TRUE(cuts.records.empty());
    EXPECT_EQ(map_.heroes.questXp, 0);
    EXPECT_TRUE(map_.xpOrbs.empty());
    EXPECT_TRUE(map_.healthOrbs.empty());
    // After the pool's next update no actor is left that is not cut apart.
    pool_->update(0.03f, 0.03f);
    EXPECT_EQ(pool_->countNotCutApart(), 0);
}

TEST_F(PartedEnemyTest, TheRisingFlightShedsEightSparksAFrameBelow60FpsAndFourAt60) {
    // Below 60 frames per second the flight sheds 8 sparks a frame, and at 60 and above only 4;
    // the count is fixed when the enemy is made.
    for (const auto& [fps, sparks] : {std::pair<float, int>{30, 8}, {59.9f, 8}, {60, 4}}) {
        SCOPED_TRACE(fps);
        world_.fps = fps;
        PartedSetup setup;
        setup.action = PartedEnemy::kFireFlight;
        setup.velocity = {1, 20};
        TestParted* enemy = addParted(setup);
        EXPECT_EQ(enemy->particleCount(), sparks);
        map_.effects.clear();
        enemy->update(0.03f, 0.03f);
        std::vector<int> expected(static_cast<size_t>(sparks), static_cast<int>(EffectKind::Spray));
        EXPECT_EQ(map_.kinds(), expected);
        // Sparks start within the enemy's x plus its 1 of horizontal motion, within 0.16, and
        // between y 40 and 99.
        for (const FakeMap::Effect& e : map_.effects) {
            EXPECT_GE(e.spawn.position.x, 100 - 0.16f);
            EXPECT_LE(e.spawn.position.x, 101 + 0.16f);
            EXPECT_GE(e.spawn.position.y, 40);
            EXPECT_LE(e.spawn.position.y, 40 + 19 + 40);
            EXPECT_EQ(e.spawn.kind, 1);
        }
    }
}

// Making a kind

CrewRecordValues record(float enterTime = 0.5f) {
    CrewRecordValues r;
    r.healthMax = 20;
    r.speedRunMax = 2;
    r.weight = 10;
    r.enterTime = enterTime;
    r.slashDamage = 5;
    r.damageTimerMax = 0.2f;
    r.damageColor = Rgba(255, 0, 0, 255);
    return r;
}

// A captain built on the standard figure, with the lift the construction cases vary.
PartedKindParams params(float lift = 0) {
    PartedKindParams p;
    p.type = types::kCaptain;
    p.shape = kPartedFigure;
    p.lift = lift;
    return p;
}

TEST_F(PartedEnemyTest, MadeStandingTheEnemyTakesItsSpeedOffsetAndShadowFromTheFigure) {
    const struct {
        const char* name;
        float x;
        bool unavailable;
        long speedDraw;
        float lift;
        float speed;
        float expectedX;
    } cases[] = {
        {"slowest", 100, false, 0, 0, 1.4f, 100},
        {"fastest, lifted", 100, false, 500, 10, 2.4f, 100},
        {"hero not in play: kept 400 and more into the arena", 100, true, 0, 0, 1.4f, 600},
        {"hero not in play, already far in", 420, true, 0, 0, 1.4f, 420},
    };
    // The arena's left edge at 0 sets the point that the hero-less cases are kept away from.
    map_.arenaLeft = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        map_.heroes.unavailable = c.unavailable;
        // The speed, the facing, the shift.
        ScriptedRandom random({c.speedDraw, 1, 200});
        TestParted* enemy = place(std::make_unique<TestParted>(
            pool_.get(), &map_, Vec2<float>(c.x, 300), false, params(c.lift), record()));
        // A first draw of 0 gives speed 1.4 and a draw of 500 gives 2.4.
        EXPECT_FLOAT_EQ(enemy->speed(), c.speed);
        EXPECT_EQ(enemy->typeCode(), types::kCaptain);
        EXPECT_EQ(enemy->facing(), 1);
        EXPECT_EQ(enemy->state(), Actor::kActive);
        EXPECT_EQ(enemy->position(), Vec2<float>(c.expectedX, map_.ground));
        EXPECT_EQ(enemy->velocity(), Vec2<float>());
        // The draw offset comes from the figure's anchor, raised by the kind's lift: (-5, 50) plus
        // the lift.
        EXPECT_EQ(enemy->bodyOffset(), Vec2<float>(-5, c.lift + 50));
        // 0.8 times the hit outline's 65.
        EXPECT_FLOAT_EQ(enemy->shadowWidth(), 52);
        EXPECT_EQ(enemy->actions, std::vector<int>{0});
        // A standing enemy aims at the hero's x on the ground.
        EXPECT_EQ(enemy->target(), Vec2<float>(map_.heroes.position.x, map_.ground));
        EXPECT_FLOAT_EQ(enemy->health(), 20);
    }
}

TEST_F(PartedEnemyTest, EnteringTheEnemyDropsStraightToTheGroundInItsEntranceTime) {
    ScriptedRandom random({0, 0});
    TestParted* enemy = place(std::make_unique<TestParted>(
        pool_.get(), &map_, Vec2<float>(100, 240), true, params(), record(0.5f)));
    EXPECT_EQ(enemy->state(), Actor::kEntering);
    EXPECT_EQ(enemy->actions, std::vector<int>{2});
    EXPECT_EQ(enemy->attacks, std::vector<int>{0});
    // 200 down in 0.5 s.
    EXPECT_EQ(enemy->velocity(), Vec2<float>(0, -400));
    // At 400 a second, each 0.125 s step drops it 50.
    enemy->update(0.125f, 0.125f);
    EXPECT_EQ(enemy->position(), Vec2<float>(100, 190));
    // A strong shake holds it where it is.
    map_.shakeStrong = true;
    // The shaken frame neither moves it nor adds to the action timer, which still shows only the
    // first step.
    enemy->update(0.125f, 0.125f);
    EXPECT_EQ(enemy->position(), Vec2<float>(100, 190));
    EXPECT_FLOAT_EQ(enemy->actionTimer(), 0.125f);
    map_.shakeStrong = false;
    // Two more steps bring the counted time to 0.375 of the 0.5 s entrance, so it is still
    // entering.
    for (int i = 0; i < 2; ++i)
        enemy->update(0.125f, 0.125f);
    EXPECT_EQ(enemy->state(), Actor::kEntering);
    EXPECT_EQ(enemy->moves, 0);
    // The fourth counted step ends the entrance: the enemy lands on the ground, stops and takes
    // action 0. Its first move waits for the next update.
    enemy->update(0.125f, 0.125f);
    EXPECT_EQ(enemy->state(), Actor::kActive);
    EXPECT_EQ(enemy->position(), Vec2<float>(100, map_.ground));
    EXPECT_EQ(enemy->velocity(), Vec2<float>());
    EXPECT_EQ(enemy->actions, (std::vector<int>{2, 0}));
    EXPECT_EQ(enemy->moves, 0);
    enemy->update(0.125f, 0.125f);
    EXPECT_EQ(enemy->moves, 1);
}

// A record with no entrance time would divide by it: the enemy is put on its target and is
// active from its first update. The record reader the kinds share says so once.
TEST_F(PartedEnemyTest, AnEntranceOfNoLengthIsOverAtTheFirstUpdate) {
    // A record whose spawn_timer_max is 0 is read twice, but warns only once.
    loadRecords(crewRecordXml("config_brute_easy", {{"spawn_timer_max", "0"}}));
    LogCapture log;
    const CrewRecordValues fromFile = readCrewRecord(world_.configs().brute(0), true);
    readCrewRecord(world_.configs().brute(0), true);
    EXPECT_EQ(fromFile.enterTime, 0);
    EXPECT_EQ(log.count("WARNING", "config_brute_easy: spawn_timer_max"), 1) << log.text();
    // Both a zero and a negative entrance time are checked, since either would divide badly.
    for (const float time : {0.0f, -1.0f}) {
        SCOPED_TRACE(time);
        CrewRecordValues r = fromFile;
        r.enterTime = time;
        ScriptedRandom random({0, 0});
        TestParted* enemy = place(std::make_unique<TestParted>(
            pool_.get(), &map_, Vec2<float>(100, 240), true, params(), r));
        EXPECT_EQ(enemy->velocity(), Vec2<float>());
        newFrame();
        // Drawn while entering, the enemy leaves the stage colour showing, so nothing of it is
        // visible.
        enemy->drawEntering({0, 0}, {}, {});
        EXPECT_TRUE(nearColour(world_.spriteColour, kStage)) << colourText(world_.spriteColour);
        enemy->update(0.03f, 0.03f);
        EXPECT_EQ(enemy->state(), Actor::kActive);
        EXPECT_EQ(enemy->position(), Vec2<float>(100, map_.ground));
    }
}

// Drawing, the entrance and the shadow: enemy_families_test.cpp.

// Bad pack data

TEST_F(PartedEnemyTest, AFigureWithoutItsChildrenIsNeverHitAndWarnsOncePerKind) {
    LogCapture log;
    PartedKindParams p = params();
    // A figure lacking the cut outline, hit outline and anchor children.
    p.shape = kBarePartedFigure;
    ScriptedRandom random({0, 0});
    TestParted* enemy = place(
        std::make_unique<TestParted>(pool_.get(), &map_, Vec2<float>(100, 40), false, p, record()));
    // Without the anchor the draw offset stays (0, 0); without the hit outline the shadow is 0
    // wide.
    EXPECT_EQ(enemy->bodyOffset(), Vec2<float>());
    EXPECT_EQ(enemy->shadowWidth(), 0);
    enemy->slashTest({0, 100}, {300, 100}, 0);
    enemy->slashTest({100, 0}, {100, 300}, 0);
    EXPECT_FLOAT_EQ(enemy->health(), 20);
    // A cut of a figure with no cut outline does nothing, and the enemy stays active.
    enemy->cutApart({100, 0}, {100, 300});
    EXPECT_EQ(enemy->state(), Actor::kActive);
    TestParted* second = place(
        std::make_unique<TestParted>(pool_.get(), &map_, Vec2<float>(100, 40), false, p, record()));
    second->slashTest({0, 100}, {300, 100}, 0);
    // One each for the cut outline, the hit outline and the anchor.
    EXPECT_EQ(log.count("WARNING", "{204, 1}"), 3);
}

TEST_F(PartedEnemyTest, ALayerWithoutAPictureCutsWithAnEmptyPictureAndWarnsOnce) {
    LogCapture log;
    RecordedPartedCuts cuts;
    PartedSetup setup;
    setup.clips = false;
    setup.health = 4;
    // The warnings come once per kind in the process: a code no other parted enemy of the
    // binary has keeps them this test's whatever ran before it.
    setup.type = types::kBoatswain;
    TestParted* enemy = addParted(setup);
    // Without a picture on layer A, its world point is the layers' origin (110, 90).
    EXPECT_EQ(enemy->layerWorldPointA(), Vec2<float>(110, 90));
    ASSERT_TRUE(enemy->hitBySlash({110, 0}, {110, 200}, 0));
    ASSERT_EQ(cuts.records.size(), 2u);
    for (const PartedCutRecord& r : cuts.records) {
        // No layer is present in either record, its points are empty, its image has no texture,
        // and B's offset is (0, 0).
        EXPECT_FALSE(r.hasLayerA || r.hasLayerB || r.hasLayerC);
        EXPECT_TRUE(r.layerPointsA.empty());
        EXPECT_EQ(r.imageC.texture, nullptr);
        EXPECT_EQ(r.layerOffsetB, Vec2<float>());
    }
    // A second enemy of the kind cuts the same way without a word more.
    TestParted* second = addParted(setup);
    ASSERT_TRUE(second->hitBySlash({110, 0}, {110, 200}, 0));
    // One warning for each of the three layers, from the first enemy alone.
    EXPECT_EQ(log.count("WARNING", "shows no picture"), 3);
}

}  // namespace
}  // namespace vosk::test

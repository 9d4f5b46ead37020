/*
 * Tests drive a Hero through touch scripts, run buttons and the slash along a drawn stroke, and
 * check the stroke's points, the stamina spent, the state changes and the cuts recorded on a fake
 * map. The fixture builds a standing hero on a map that records every slash segment. Helpers
 * render the stroke as status digits and hand-build one segment ready to cut. Scripts are replayed
 * call by call, and a wait changes the stroke timers directly, so no frame runs until the later
 * tests call update to exercise the full state machine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "game/hero/hero.h"
#include "game/hero/hero_test_access.h"
#include "game/hero/hero_test_support.h"

namespace vosk::test {
namespace {

// Tuning of the fixture: minimum segment 14, start cost 5, 0.1 per unit, slash speed 30 per
// frame, jump height 40, at most 3 segments; stamina levels give 70 of 80.
constexpr float kMinimumLength = 14;
constexpr float kStartCost = 5;
constexpr float kPerUnit = 0.1f;
constexpr float kSlashSpeed = 30;
constexpr float kJumpHeight = 40;

// Every hero built by this fixture lives on cutMap rather than on the base fixture's place, so
// each slash the hero makes is recorded in cutMap.cuts.
class HeroInputTest : public HeroTest {
  protected:
    // A place like the fixture's whose slash notes the segment and reports a hit.
    HeroInputTest() {
        heroPlace(cutMap);
        cutMap.slashAnswer = 1;
    }

    // Builds the hero on cutMap with slash id 0 and the first-player id, records it as
    // manager.first so manager queries find it, and sets it standing. The caller owns the hero, so
    // manager.first is valid only while the returned pointer lives. The default spot (300, 0) lies
    // on ground height 0.
    std::unique_ptr<Hero> standingHero(Vec2<float> at = {300, 0}) {
        auto hero = std::make_unique<Hero>(&manager, &cutMap, at, 0, kFirstPlayerHeroId);
        manager.first = hero.get();
        hero->setState(kHeroStanding);
        return hero;
    }

    // The stroke as text: each point's status, segments apart by '|'.
    static std::string strokeText(const Hero& hero) {
        std::string out;
        for (int i = 0; i < hero.stroke().pointCount; ++i) {
            const StrokePoint& p = hero.stroke().points[static_cast<size_t>(i)];
            // The separator goes in wherever the segment number changes between neighbouring
            // points, so segment numbers need not be consecutive.
            if (i > 0 && p.segment != hero.stroke().points[static_cast<size_t>(i - 1)].segment)
                out += '|';
            out += static_cast<char>('0' + p.status);
        }
        return out;
    }

    // Points of one segment along the given xs at height y with exact lengths, all to be cut.
    static void setCut(Hero& hero, const std::vector<Vec2<float>>& points) {
        HeroTestAccess::stroke(hero).pointCount = static_cast<int>(points.size());
        float length = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            if (i > 0) {
                const Vec2<float> d = points[i] - points[i - 1];
                length += std::sqrt(dot(d, d));
            }
            StrokePoint& p = HeroTestAccess::stroke(hero).points[i];
            // Resetting to a default point clears any segment number or other field left over from
            // an earlier stroke.
            p = StrokePoint();
            p.x = points[i].x;
            p.y = points[i].y;
            p.index = static_cast<int>(i);
            p.status = 1;
            p.length = length;
        }
        HeroTestAccess::stroke(hero).segmentCount = 1;
    }

    FakeMap cutMap;
};

// ---- Strokes ----

// One step of a touch script: finger down, move or up at (x, y), a wait of t seconds (the
// frame's countdowns of the point, stroke and tap timers), or a hand-set state.
struct Touch {
    // For a wait, x carries the seconds, and for a state step, x carries the state number, so only
    // one float field is needed.
    enum Kind { kDown, kMove, kUp, kWait, kState } kind;
    float x = 0, y = 0;
    int finger = 0;
};
Touch down(float x, float y, int finger = 0) {
    return {Touch::kDown, x, y, finger};
}
Touch move(float x, float y, int finger = 0) {
    return {Touch::kMove, x, y, finger};
}
Touch up(float x, float y, int finger = 0) {
    return {Touch::kUp, x, y, finger};
}
Touch wait(float seconds) {
    return {Touch::kWait, seconds, 0, 0};
}
Touch state(int s) {
    return {Touch::kState, static_cast<float>(s), 0, 0};
}

// Moves of length 20 to the right from (x, y), n of them.
std::vector<Touch> drag(float x, float y, int n) {
    // A drag makes n + 1 points. For example, drag(100, 100, 1) makes a segment of length 20, just
    // over the minimum of 14.
    std::vector<Touch> steps{down(x, y)};
    for (int i = 1; i <= n; ++i)
        steps.push_back(move(x + 20 * static_cast<float>(i), y));
    return steps;
}

TEST_F(HeroInputTest, TouchScriptsMakeStrokes) {
    struct Case {
        const char* name;
        std::vector<Touch> script;
        std::string stroke;
        float staminaSpent;
        bool active;
        float stamina = -1;  // set before the script; -1 leaves it full
        float ground = 0;
    };
    // Each case gives the expected status digits, the stamina spent within 0.05 and whether a
    // segment is still open at the end. In the stamina case the hero holds 5 + 0.1 * 15 = 6.5 and
    // gets no point at all from a 30-long move.
    std::vector<Case> cases = {
        {"a short drag stays unmarked",
         {down(100, 100), move(105, 100), move(110, 100)},
         "000",
         0,
         true},
        {"a short segment is dropped at the next finger down",
         {down(100, 100), move(105, 100), wait(0.3f), up(105, 100), down(200, 100)},
         "0",
         0,
         true},
        {"reaching the minimum marks the segment and costs the start once",
         {down(100, 100), move(110, 100), move(120, 100), move(130, 100)},
         "1111",
         kStartCost + kPerUnit * 20,
         true},
        {"no segment starts without enough stamina",
         {down(100, 100), move(130, 100)},
         "",
         0,
         false,
         kStartCost + kPerUnit * (kMinimumLength + 1)},
        {"a pause of 0.1 s ends the segment",
         {down(100, 100), move(120, 100), wait(0.11f), move(140, 100), wait(-0.5f), move(160, 100)},
         "11",
         kStartCost + kPerUnit * 20,
         false},
        {"a point below the ground line cannot start one",
         {down(100, 29), move(130, 100)},
         "",
         0,
         false,
         -1,
         50},
        {"a point below the ground line ends one",
         {down(100, 31), move(130, 31), move(160, 29), move(190, 100)},
         "11",
         kStartCost + kPerUnit * 30,
         false,
         -1,
         50},
        // Its start cost and length take all the stamina, which stops at 0.
        {"in the power gesture a segment starts and goes anywhere",
         {state(kHeroGestureBegin), down(100, 29), move(130, 5000), wait(5), move(100, -300)},
         "111",
         80,
         true,
         -1,
         50},
        {"a point above the view cannot continue one",
         {down(100, 300), move(100, 320), move(100, 321), move(100, 300)},
         "11",
         kStartCost + kPerUnit * 20,
         false},
        // Moves every 0.09 s: the sixth comes after the limit of 0.525 s.
        {"past the stroke time limit the segment ends",
         {down(100, 100), wait(0.09f), move(120, 100), wait(0.09f), move(140, 100), wait(0.09f),
          move(160, 100), wait(0.09f), move(180, 100), wait(0.09f), move(200, 100), wait(0.09f),
          move(220, 100)},
         "111111",
         kStartCost + kPerUnit * 100,
         false},
        {"a second finger ends the segment",
         {down(100, 100), move(120, 100), down(300, 300, 1), move(140, 100)},
         "11",
         kStartCost + kPerUnit * 20,
         false},
        {"moving the second finger ends it too",
         {down(100, 100), move(120, 100), move(300, 300, 1), move(140, 100)},
         "11",
         kStartCost + kPerUnit * 20,
         false},
        {"lifting the finger ends it",
         {down(100, 100), move(120, 100), wait(0.3f), up(120, 100), wait(-0.3f), move(140, 100)},
         "11",
         kStartCost + kPerUnit * 20,
         false},
    };
    // Limit 3: four segments held, a fifth replaces the fourth.
    {
        // Each drag is a separate down and move, so each one opens a new segment. The fifth drag's
        // two points take the place of the fourth's, leaving four groups in the text.
        Case limit{"a fifth segment replaces the fourth", {}, "11|11|11|11", 0, true};
        for (int s = 0; s < 5; ++s) {
            auto steps = drag(100 + 100 * static_cast<float>(s), 100, 1);
            limit.script.insert(limit.script.end(), steps.begin(), steps.end());
        }
        // All five segments pay the start cost and 20 units, including the one that is replaced: 5
        // * 7 = 35, within the 70 available.
        limit.staminaSpent = 5 * (kStartCost + kPerUnit * 20);
        cases.push_back(limit);
    }
    // Each case gets a fresh hero placed at the case's ground height, and cutMap.ground is reset
    // every time so no case inherits another's ground line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cutMap.ground = c.ground;
        auto hero = standingHero({300, c.ground});
        // The view is 480 by 320, so the move to y = 321 in the above-the-view case lies outside
        // it.
        HeroTestAccess::stroke(*hero).viewRect = Rect<float>(0, 0, 480, 320);
        if (c.stamina >= 0)
            HeroTestAccess::vitals(*hero).stamina = c.stamina;
        // The stamina is read after any override, so the amount spent is measured from the value
        // the case set.
        const float before = hero->vitals().stamina;
        for (const Touch& t : c.script) {
            switch (t.kind) {
                case Touch::kDown:
                    hero->touchBegan({t.x, t.y}, {0, 0}, t.finger);
                    break;
                case Touch::kMove:
                    hero->touchMoved({t.x, t.y}, {0, 0}, t.finger);
                    break;
                case Touch::kUp:
                    hero->touchEnded({t.x, t.y}, {0, 0}, t.finger);
                    break;
                case Touch::kWait:
                    // A wait counts the point and tap timers down and the stroke time up. A
                    // negative wait rewinds them, so a later move no longer trips a timer and the
                    // test shows that the segment stays ended anyway.
                    HeroTestAccess::stroke(*hero).pointTimer -= t.x;
                    HeroTestAccess::stroke(*hero).time += t.x;
                    HeroTestAccess::stroke(*hero).tapTimer -= t.x;
                    break;
                case Touch::kState:
                    HeroTestAccess::phase(*hero).state = static_cast<int>(t.x);
                    break;
            }
        }
        EXPECT_EQ(strokeText(*hero), c.stroke);
        // The 0.05 tolerance absorbs float error in lengths such as 0.1 * 20.
        EXPECT_NEAR(before - hero->vitals().stamina, c.staminaSpent, 0.05f);
        EXPECT_EQ(hero->stroke().active, c.active);
    }
}

// Five segments of length 20 start 50 apart. Only 8 points remain because the fifth replaces the
// fourth: points[6].x is 100 + 50 * 4 = 300, and index counts within a segment, so the last point
// has index 1.
TEST_F(HeroInputTest, SegmentsGetNumbersAndTheFifthTakesTheFourthsPlace) {
    auto hero = standingHero();
    for (int s = 0; s < 5; ++s) {
        hero->touchBegan({100.0f + 50 * static_cast<float>(s), 100}, {0, 0}, 0);
        hero->touchMoved({120.0f + 50 * static_cast<float>(s), 100}, {0, 0}, 0);
    }
    ASSERT_EQ(hero->stroke().pointCount, 8);
    EXPECT_EQ(hero->stroke().segmentCount, 3);
    const int segments[] = {0, 0, 1, 1, 2, 2, 3, 3};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(hero->stroke().points[static_cast<size_t>(i)].segment, segments[i]) << i;
    EXPECT_EQ(hero->stroke().points[6].x, 300);
    EXPECT_EQ(hero->stroke().points[7].index, 1);
}

// The moves alternate by 0.01, so no segment ever reaches the minimum length. The 1004 moves
// exceed the capacity, and the count stops exactly at kStrokeCapacity while the segment stays
// open.
TEST_F(HeroInputTest, TheThousandthPointIsTheLast) {
    auto hero = standingHero();
    hero->touchBegan({100, 100}, {0, 0}, 0);
    for (int i = 1; i < 1005; ++i)
        hero->touchMoved({100 + static_cast<float>(i % 2) * 0.01f, 100}, {0, 0}, 0);
    EXPECT_EQ(hero->stroke().pointCount, Hero::kStrokeCapacity);
    EXPECT_TRUE(hero->stroke().active) << "the segment keeps what it has";
}

// In the two-player setup made by twoPlayer(false), neither touches nor a direct addStrokePoint
// add a point, yet the finger is still recorded as down.
TEST_F(HeroInputTest, TheTwoPlayerGuestAddsNoPoint) {
    twoPlayer(false);
    auto hero = standingHero();
    hero->touchBegan({100, 100}, {0, 0}, 0);
    hero->touchMoved({130, 100}, {0, 0}, 0);
    hero->addStrokePoint({150, 100}, false);
    EXPECT_EQ(hero->stroke().pointCount, 0);
    EXPECT_TRUE(hero->stroke().fingerDown[0]);
}

// A map point is the touch with the offset's x subtracted and its y added. For example, (100, 100)
// with offset (30, 7) gives (70, 107).
TEST_F(HeroInputTest, TouchesTakeTheViewOffsetIntoMapPoints) {
    auto hero = standingHero();
    hero->touchBegan({100, 100}, {30, 7}, 0);
    hero->touchMoved({120, 110}, {30, 7}, 0);
    ASSERT_EQ(hero->stroke().pointCount, 2);
    EXPECT_EQ(hero->stroke().points[0].x, 70);
    EXPECT_EQ(hero->stroke().points[0].y, 107);
    EXPECT_EQ(hero->stroke().points[1].x, 90);
    EXPECT_EQ(hero->stroke().points[1].y, 117);
}

// The power code is changed on the same hero between passes, and each pass checks that neither a
// stroke nor a run was started.
TEST_F(HeroInputTest, EarthAndFireIgnoreTouches) {
    auto hero = standingHero();
    for (int power : {kPowerEarth, kPowerFire}) {
        HeroTestAccess::powers(*hero).code = power;
        hero->touchBegan({100, 100}, {0, 0}, 0);
        hero->runTowardTouch({10, 100}, {0, 0}, 0);
        EXPECT_EQ(hero->stroke().pointCount, 0);
        EXPECT_FALSE(hero->stroke().fingerDown[0]);
        EXPECT_EQ(hero->state(), kHeroStanding);
    }
}

// ---- Run input ----

TEST_F(HeroInputTest, RunInputByTouchesAndButtons) {
    // A tap is a touch that begins and ends at once, a hold lifts after the tap timer has been
    // lowered, and a held touch calls runTowardTouch directly.
    enum Op { kTap, kHold, kHeld, kLeft, kRight, kReleaseLeft, kReleaseRight };
    const struct {
        const char* name;
        int from;
        Op op;
        float x, y;
        int state;      // afterwards
        float targetX;  // afterwards; NaN when the op must leave it alone
        int facing;
    } cases[] = {
        {"a tap left of a standing hero", kHeroStanding, kTap, 150, 100, kHeroRunning, 150, 0},
        {"a tap right of a braking hero", kHeroBraking, kTap, 450, 100, kHeroRunning, 450, 1},
        {"a tap while running moves the target", kHeroRunning, kTap, 150, 100, kHeroRunning, 150,
         1},
        {"a tap on the hero", kHeroStanding, kTap, 300, 100, kHeroStanding, 300, 1},
        {"a tap while slashing", kHeroSlashing, kTap, 150, 100, kHeroSlashing, NAN, 1},
        {"a tap in the bottom band", kHeroStanding, kTap, 150, 59, kHeroStanding, NAN, 1},
        {"a hold released while running stops", kHeroRunning, kHold, 150, 100, kHeroRunning, 300,
         1},
        {"a hold released while braking stops", kHeroBraking, kHold, 150, 100, kHeroBraking, 300,
         1},
        {"a held touch far left", kHeroStanding, kHeld, 199, 100, kHeroRunning, 199, 0},
        {"a held touch within 100", kHeroStanding, kHeld, 201, 100, kHeroStanding, 201, 1},
        {"a held touch while busy", kHeroRunToStroke, kHeld, 600, 100, kHeroRunToStroke, NAN, 1},
        {"a held touch in the bottom band", kHeroStanding, kHeld, 600, 59, kHeroStanding, NAN, 1},
        {"left button", kHeroStanding, kLeft, 0, 0, kHeroRunning, -1000, 0},
        {"right button", kHeroBraking, kRight, 0, 0, kHeroRunning, 2000, 1},
        {"a button while down", kHeroDown, kLeft, 0, 0, kHeroDown, NAN, 1},
        {"left released while running", kHeroRunning, kReleaseLeft, 0, 0, kHeroBraking, NAN, 0},
        {"right released walking in", kHeroWalkIn, kReleaseRight, 0, 0, kHeroStopWalkIn, NAN, 1},
        {"released while standing", kHeroStanding, kReleaseLeft, 0, 0, kHeroStanding, NAN, 1},
    };
    // Every case starts at x = 300 facing right (1), with the run target set to 777 as a marker.
    // An untouched target therefore still reads 777, which the NaN rows expect.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto hero = standingHero({300, 0});
        hero->setState(c.from);
        HeroTestAccess::motion(*hero).facing = 1;
        HeroTestAccess::motion(*hero).runTarget = {777, 0};
        switch (c.op) {
            case kTap:
            case kHold:
                hero->touchBegan({c.x, c.y}, {0, 0}, 0);
                if (c.op == kHold)
                    HeroTestAccess::stroke(*hero).tapTimer -= 0.25f;
                hero->touchEnded({c.x, c.y}, {0, 0}, 0);
                break;
            case kHeld:
                // The held-touch rows show the threshold: x = 199 is 101 from the hero at 300 and
                // starts a run, while x = 201 is 99 away and only moves the target.
                hero->runTowardTouch({c.x, c.y}, {0, 0}, 0);
                break;
            case kLeft:
                hero->runLeft();
                break;
            case kRight:
                hero->runRight();
                break;
            case kReleaseLeft:
                hero->releaseLeft();
                break;
            case kReleaseRight:
                hero->releaseRight();
                break;
        }
        EXPECT_EQ(hero->state(), c.state);
        EXPECT_EQ(hero->motion().runTarget.x, std::isnan(c.targetX) ? 777 : c.targetX);
        EXPECT_EQ(hero->motion().facing, c.facing);
    }
}

// The lift at y = 59 falls in the bottom band and is ignored. The finger stays down, the segment
// stays open, and the next move adds a third point.
TEST_F(HeroInputTest, ALiftInTheBottomBandChangesNothing) {
    auto hero = standingHero();
    hero->touchBegan({100, 100}, {0, 0}, 0);
    hero->touchMoved({130, 100}, {0, 0}, 0);
    hero->touchEnded({130, 59}, {0, 0}, 0);
    EXPECT_TRUE(hero->stroke().fingerDown[0]);
    EXPECT_TRUE(hero->stroke().active);
    EXPECT_GT(hero->stroke().tapTimer, 0);
    hero->touchMoved({160, 100}, {0, 0}, 0);
    EXPECT_EQ(hero->stroke().pointCount, 3);
}

// A button keeps the speed's size and only sets its sign, together with a unit acceleration.
// Releasing the button clears the acceleration but leaves the velocity.
TEST_F(HeroInputTest, RunButtonsTurnTheHeroWithItsSpeed) {
    auto hero = standingHero();
    hero->setState(kHeroRunning);
    HeroTestAccess::motion(*hero).velocity = {5, 0};
    hero->runLeft();
    EXPECT_EQ(hero->motion().velocity.x, -5);
    EXPECT_EQ(hero->motion().runAcceleration.x, -1);
    hero->runRight();
    EXPECT_EQ(hero->motion().velocity.x, 5);
    EXPECT_EQ(hero->motion().runAcceleration.x, 1);
    hero->releaseRight();
    EXPECT_EQ(hero->motion().runAcceleration, Vec2<float>());
}

// ---- The slash along a stroke ----

TEST_F(HeroInputTest, EachPieceIsCutOnceInTheFrameTheBladePassesItsFirstPoint) {
    // At 30 units per frame the blade reaches 30, 60, 90 and 120. Frame one passes the pieces
    // starting at 0 and 10, frame two the one at 40, and frame three starts none. Frame four
    // passes the last point at 100 and ends the slash.
    auto hero = standingHero({0, 0});
    // Lengths 0, 10, 10, 40, 100: the repeated point makes no cut.
    setCut(*hero, {{0, 0}, {10, 0}, {10, 0}, {40, 0}, {100, 0}});
    // Setting kHeroSlashStart moves the hero straight on to kHeroSlashing, which the assertion
    // relies on before stepping.
    hero->setState(kHeroSlashStart);
    ASSERT_EQ(hero->state(), kHeroSlashing);
    std::vector<std::vector<float>> cutsPerFrame;
    for (int frame = 0; frame < 4 && hero->state() == kHeroSlashing; ++frame) {
        // Clearing the recorded cuts each frame lets the cuts be attributed to the frame that made
        // them.
        cutMap.cuts.clear();
        hero->slashStep(1);
        std::vector<float> starts;
        for (const auto& cut : cutMap.cuts) {
            starts.push_back(cut.p0.x);
            EXPECT_EQ(cut.slashId, 0);
        }
        cutsPerFrame.push_back(starts);
    }
    const std::vector<std::vector<float>> expected = {{0, 10}, {40}, {}, {}};
    EXPECT_EQ(cutsPerFrame, expected);
    // The last frame stands the hero on the last point and ends the slash.
    EXPECT_EQ(hero->position(), Vec2<float>(100, 0));
    EXPECT_EQ(hero->stroke().pointCount, 0);
    EXPECT_EQ(hero->stroke().segmentCount, 0);
    EXPECT_EQ(hero->state(), kHeroLowSlashEnd);
}

// Moving right sets facing 1 and moving left sets facing 0. The body rotation follows the piece's
// slope, and an up-left piece reads 315 rather than -45.
TEST_F(HeroInputTest, TheBladeTurnsTheBodyAlongThePiece) {
    const struct {
        Vec2<float> to;
        int facing;
        float rotation;
    } cases[] = {
        {{100, 100}, 1, -45},
        {{-100, 100}, 0, 45},
        {{100, -100}, 1, 45},
        {{-100, -100}, 0, 315},
    };
    for (const auto& c : cases) {
        auto hero = standingHero({0, 0});
        // Lowering the ground to -1000 keeps the downward pieces from counting as below the ground
        // line.
        cutMap.ground = -1000;
        setCut(*hero, {{0, 0}, c.to, c.to * 2.0f});
        HeroTestAccess::stroke(*hero).slashProgress = 0;
        hero->slashStep(1);
        EXPECT_EQ(hero->motion().facing, c.facing) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(hero->bodyNode()->rotation, c.rotation, 0.01f) << c.to.x << "," << c.to.y;
    }
}

TEST_F(HeroInputTest, SecondSegmentFollowsTheFirst) {
    auto hero = standingHero({0, 0});
    setCut(*hero, {{0, 0}, {20, 0}, {200, 0}, {230, 0}});
    // Points 2 and 3 are turned into a second segment whose index and length restart from 0, as a
    // drawn stroke would number them.
    HeroTestAccess::stroke(*hero).points[2].segment =
        HeroTestAccess::stroke(*hero).points[3].segment = 1;
    HeroTestAccess::stroke(*hero).points[2].index = 0;
    HeroTestAccess::stroke(*hero).points[2].length = 0;
    HeroTestAccess::stroke(*hero).points[3].index = 1;
    HeroTestAccess::stroke(*hero).points[3].length = 30;
    HeroTestAccess::stroke(*hero).segmentCount = 1;
    hero->setState(kHeroSlashStart);
    hero->slashStep(1);
    // The first segment is done; the next lies low: run on to it.
    EXPECT_EQ(hero->position(), Vec2<float>(20, 0));
    EXPECT_EQ(hero->state(), kHeroRunToCut);
    EXPECT_EQ(hero->stroke().segmentCount, 0);
    EXPECT_EQ(hero->stroke().pointCount, 4) << "the next segment is kept";
    EXPECT_EQ(hero->stroke().start, Vec2<float>(200, 0));
}

// Both heights are measured from the ground at 50, so 50 is added to the hero's and the points' y
// values. A hero below kJumpHeight with no points left ends low, and one at kJumpHeight falls. A
// next point at kJumpHeight, or a hero that is already high, makes it leap.
TEST_F(HeroInputTest, NextStateAfterASlashByTheTwoHeights) {
    const struct {
        float heroY;
        float nextY;  // NaN: no cut point left
        int state;
    } cases[] = {
        {kJumpHeight - 1, NAN, kHeroLowSlashEnd},
        {kJumpHeight, NAN, kHeroFallAfterSlash},
        {kJumpHeight - 1, kJumpHeight - 1, kHeroRunToCut},
        {kJumpHeight - 1, kJumpHeight, kHeroLeapToCut},
        {kJumpHeight, 0, kHeroLeapToCut},
    };
    for (const auto& c : cases) {
        auto hero = standingHero({0, 0});
        hero->setState(kHeroSlashing);
        HeroTestAccess::motion(*hero).position = {0, c.heroY + 50};
        cutMap.ground = 50;
        if (!std::isnan(c.nextY))
            setCut(*hero, {{100, c.nextY + 50}, {150, c.nextY + 50}});
        HeroTestAccess::motion(*hero).velocity = {3, 3};
        hero->chooseAfterSlash();
        EXPECT_EQ(hero->state(), c.state) << c.heroY << " " << c.nextY;
        // The ground is put back so later hero construction at y = 0 is not below it.
        cutMap.ground = 0;
    }
}

// A start 40 above the hero makes it brake before a leap. A start 39.5 above is slashed directly
// and adds one effect counted by cutMap.count(1).
TEST_F(HeroInputTest, ReachingTheStrokeStartLeapsOrSlashes) {
    const struct {
        float startAbove;
        int state;
        int landingDust;
    } cases[] = {{kJumpHeight, kHeroBrakeBeforeLeap, 0}, {kJumpHeight - 0.5f, kHeroSlashing, 1}};
    for (const auto& c : cases) {
        auto hero = standingHero({100, 0});
        setCut(*hero, {{120, c.startAbove}, {200, c.startAbove}});
        HeroTestAccess::stroke(*hero).start = {120, c.startAbove};
        cutMap.effects.clear();
        hero->reachStrokeStart();
        EXPECT_EQ(hero->state(), c.state) << c.startAbove;
        EXPECT_EQ(cutMap.count(1), c.landingDust);
    }
}

// ---- With the state machine ----

TEST_F(HeroInputTest, AStrokeDrawnWhileStandingStartsTheRunThatFrame) {
    // One update of a hero standing at x = 300 turns a stroke drawn at x = 600 into a run toward
    // the stroke's first point.
    auto hero = standingHero({300, 0});
    hero->touchBegan({600, 10}, {0, 0}, 0);
    hero->touchMoved({620, 10}, {0, 0}, 0);
    hero->update(1.0f / 30);
    EXPECT_EQ(hero->state(), kHeroRunToStroke);
    EXPECT_EQ(hero->stroke().start, Vec2<float>(600, 10));
}

TEST_F(HeroInputTest, ALowStartIsSlashedWithoutALeapAndTheStrokeIsCut) {
    // Within one update the hero passes through kHeroRunToStroke and kHeroSlashStart to
    // kHeroSlashing, as the previous and older states show.
    auto hero = standingHero({300, 0});
    // The start is within the early reach of a run to the right: reached at once.
    hero->touchBegan({340, 10}, {0, 0}, 0);
    hero->touchMoved({400, 10}, {0, 0}, 0);
    hero->update(1.0f / 30);
    EXPECT_EQ(hero->state(), kHeroSlashing);
    EXPECT_EQ(hero->previousState(), kHeroSlashStart);
    EXPECT_EQ(hero->phase().older, kHeroRunToStroke);
    // Up to 120 frames, four seconds at 30 per second, are allowed for the slash to end and the
    // hero to stand again.
    for (int i = 0; i < 120 && hero->state() != kHeroStanding; ++i)
        hero->update(1.0f / 30);
    EXPECT_EQ(hero->state(), kHeroStanding);
    EXPECT_EQ(hero->previousState(), kHeroLowSlashEnd);
    ASSERT_EQ(cutMap.cuts.size(), 1u);
    EXPECT_EQ(cutMap.cuts[0].p0, Vec2<float>(340, 10));
    EXPECT_EQ(cutMap.cuts[0].p1, Vec2<float>(400, 10));
}

TEST_F(HeroInputTest, NoHealthMidSlashEndsTheSlashBeforeTheHeroGoesDown) {
    auto hero = standingHero({0, 0});
    setCut(*hero, {{0, 0}, {100, 0}, {200, 0}});
    hero->setState(kHeroSlashStart);
    hero->update(1.0f / 30);
    ASSERT_EQ(hero->state(), kHeroSlashing);
    // Health drops to zero only after the slash has begun, so the update must first empty the
    // stroke and stay in a slash-ending state.
    HeroTestAccess::vitals(*hero).health = 0;
    hero->update(1.0f / 30);
    EXPECT_EQ(hero->stroke().pointCount, 0);
    EXPECT_TRUE(hero->state() >= kHeroFallAfterSlash && hero->state() <= kHeroLowSlashEnd)
        << hero->state();
}

}  // namespace
}  // namespace vosk::test

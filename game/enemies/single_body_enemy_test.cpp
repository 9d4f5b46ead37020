/*
 * Tests the single-body enemy family through a recording fixture: the slash test and its rewards,
 * the cut-if-active rule, the frame order around the entrance and the stun, the fire strike and
 * its burning, the finishing fade, the warnings for shapes or pictures lacking their parts, the
 * cut into two records, and the set-up's random draws. Each test builds a TestSingleBody with
 * addBody from a BodySetup, scripts the game's random with ScriptedRandom, calls one method and
 * inspects the fake map, the world's events, the profile or the records handed to the cut-body
 * factory. The world's fps, price tables and profile are shared between tests, so tests that
 * change them set them back at the end. RecordedBodyCuts swaps the cut-body factory only for its
 * own lifetime.
 */
#include "game/enemies/single_body_enemy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/app/game_random.h"
#include "game/enemies/body_cut_record.h"
#include "game/enemies/single_body_test_support.h"
#include "tests/support/log_capture.h"

namespace vosk::test {
namespace {

namespace types = actor_types;

using SingleBodyEnemyTest = SingleBodyFixture;

// The recording map's colours.
const Rgba kStage(200, 190, 180, 255);
// The finishing fade runs from the stage colour to this death colour; the fade test below checks
// the halfway mix of the two.
const Rgba kDeath(7, 8, 9, 255);

// The test body stands at (100, 40) with its shape 10 right of and 50 above it (10 left while
// facing right): facing left the cut outline spans x 85..125, the hit outline 85..150; facing
// right the cut outline (never mirrored) spans 65..105, the mirrored hit outline 50..115. Both
// span y 40..140 and 40..150.
struct SlashCase {
    // Shown by SCOPED_TRACE so a failing row names itself.
    const char* name;
    // The kind's type; a reported hit must carry it back to the heroes.
    int type;
    // 0 faces left, 1 faces right, which moves and mirrors the outlines as described above.
    int facing;
    res::Id shape;
    // Only kActive rows can be hit; the entering row checks that nothing happens.
    int state;
    // A running hit cooldown: any value above 0 blocks the slash.
    float hitTimer;
    // Each hit costs 4, so the rows' health of 4 dies and 10 survives at 6.
    float health;
    // A body that refuses damage still loses health and pays its XP, but sends no report, plays no
    // sound and leaves no mark.
    bool refuses;
    // Added to the heroes' quest XP on a kill; a boss also shows it as "+<xp>XP".
    float xp;
    Vec2<float> p0, p1;
    // The factor goes to clearSlashRecords; at 0 no health orb falls whatever the chance.
    float orbFactor, healthChance, xpChance;
    // The health and XP orb draws.
    long healthDraw, xpDraw;
    // 0 untouched, 1 damaged, 2 killed.
    int outcome;
    // The rows use 11 for the long crossings, and 10 for the corner's short chord and for the
    // collapsed chord.
    int mark;  // 0 none, else the effect kind
    // Where the slash enters and leaves the hit outline; the orbs fall at their middle and a
    // kill's cut line starts at the entry and ends at the exit's height.
    Vec2<float> entry, exit;
    // How many orbs of each kind the map must hold after the slash.
    int healthOrbs, xpOrbs;
    // An empty string means no message may be posted.
    const char* message;
};

// The gorilla serves as the default boss of the rows.
constexpr int kBoss = types::kGorilla;
constexpr int kActive = Actor::kActive;
// A horizontal line at y 100 from x 60 to 160: facing left it enters the hit outline at 85 and
// leaves at 150, the entry and exit of every row that uses it.
const Vec2<float> kAcross0(60, 100);
const Vec2<float> kAcross1(160, 100);

// Judging by the rows, an orb falls when its draw is below its chance: a health draw of 30 under a
// chance of 50 drops one, an XP draw of 99 under 100 drops one, and 100 under 100 drops none. The
// tall shape's vertical line from y -100 to 300 makes a chord longer than 200, so both ends are
// expected at the entry (100, -60).
const SlashCase kSlashCases[] = {
    {"entering: nothing",
     kBoss,
     0,
     kBodyShape,
     Actor::kEntering,
     0,
     4,
     false,
     7,
     kAcross0,
     kAcross1,
     1,
     100,
     100,
     0,
     0,
     0,
     0,
     {},
     {},
     0,
     0,
     ""},
    {"cooldown running: nothing",
     kBoss,
     0,
     kBodyShape,
     kActive,
     0.01f,
     4,
     false,
     7,
     kAcross0,
     kAcross1,
     1,
     100,
     100,
     0,
     0,
     0,
     0,
     {},
     {},
     0,
     0,
     ""},
    {"no health left: nothing",
     kBoss,
     0,
     kBodyShape,
     kActive,
     0,
     0,
     false,
     7,
     kAcross0,
     kAcross1,
     1,
     100,
     100,
     0,
     0,
     0,
     0,
     {},
     {},
     0,
     0,
     ""},
    {"the line meets the hit outline only past the segment's end",
     kBoss,
     0,
     kBodyShape,
     kActive,
     0,
     4,
     false,
     7,
     {60, 100},
     {70, 100},
     1,
     100,
     100,
     0,
     0,
     0,
     0,
     {},
     {},
     0,
     0,
     ""},
    {"the line meets the hit outline only before the segment's start",
     kBoss,
     0,
     kBodyShape,
     kActive,
     0,
     4,
     false,
     7,
     {170, 100},
     {180, 100},
     1,
     100,
     100,
     0,
     0,
     0,
     0,
     {},
     {},
     0,
     0,
     ""},
    {"meets the hit outline, passes beside the cut outline",
     kBoss,
     0,
     kBodyShape,
     kActive,
     0,
     4,
     false,
     7,
     {135, 60},
     {135, 70},
     1,
     100,
     100,
     0,
     0,
     0,
     0,
     {},
     {},
     0,
     0,
     ""},
    {"splits without killing",
     kBoss,
     0,
     kBodyShape,
     kActive,
     0,
     10,
     false,
     7,
     kAcross0,
     kAcross1,
     1,
     100,
     100,
     0,
     0,
     1,
     11,
     {85, 100},
     {150, 100},
     0,
     0,
     ""},
    {"a boss's kill shows its XP; a health orb by chance",
     kBoss,
     0,
     kBodyShape,
     kActive,
     0,
     4,
     false,
     500,
     kAcross0,
     kAcross1,
     1,
     50,
     0,
     30,
     0,
     2,
     11,
     {85, 100},
     {150, 100},
     1,
     0,
     "+500XP"},
    {"another boss, fractional XP; XP chance 100 misses at draw 100",
     types::kHangman,
     0,
     kBodyShape,
     kActive,
     0,
     4,
     false,
     12.5f,
     kAcross0,
     kAcross1,
     1,
     0,
     100,
     0,
     100,
     2,
     11,
     {85, 100},
     {150, 100},
     0,
     0,
     "+12.5XP"},
    {"a minor kind's kill across a corner: short mark, factor 0 no health orb, XP orb",
     types::kLittleMonkey,
     0,
     kBodyShape,
     kActive,
     0,
     4,
     false,
     7,
     {80, 60},
     {100, 30},
     0,
     100,
     100,
     0,
     99,
     2,
     10,
     {85, 52.5f},
     {93.333336f, 40},
     0,
     1,
     ""},
    {"nine significant digits",
     types::kSamurai,
     0,
     kBodyShape,
     kActive,
     0,
     4,
     false,
     1234.56787f,
     kAcross0,
     kAcross1,
     1,
     0,
     0,
     0,
     0,
     2,
     11,
     {85, 100},
     {150, 100},
     0,
     0,
     "+1234.56787XP"},
    {"a chord over 200 collapses to its entry",
     kBoss,
     0,
     kTallBodyShape,
     kActive,
     0,
     4,
     false,
     7,
     {100, -100},
     {100, 300},
     1,
     100,
     0,
     0,
     0,
     2,
     10,
     {100, -60},
     {100, -60},
     1,
     0,
     "+7XP"},
    {"a refused kill pays but shows no hit",
     kBoss,
     0,
     kBodyShape,
     kActive,
     0,
     4,
     true,
     7,
     kAcross0,
     kAcross1,
     1,
     0,
     0,
     0,
     0,
     2,
     0,
     {85, 100},
     {150, 100},
     0,
     0,
     "+7XP"},
    {"a refused hit only costs health",
     kBoss,
     0,
     kBodyShape,
     kActive,
     0,
     10,
     true,
     7,
     kAcross0,
     kAcross1,
     1,
     0,
     0,
     0,
     0,
     1,
     0,
     {85, 100},
     {150, 100},
     0,
     0,
     ""},
    {"facing right: meets only the mirrored hit outline",
     kBoss,
     1,
     kBodyShape,
     kActive,
     0,
     4,
     false,
     7,
     {110, 60},
     {110, 70},
     1,
     0,
     0,
     0,
     0,
     0,
     0,
     {},
     {},
     0,
     0,
     ""},
    {"facing right: a short segment reaching only the mirrored hit outline",
     kBoss,
     1,
     kBodyShape,
     kActive,
     0,
     4,
     false,
     7,
     {56, 100},
     {64, 100},
     1,
     0,
     0,
     0,
     0,
     2,
     11,
     {50, 100},
     {115, 100},
     0,
     0,
     "+7XP"},
    {"facing right: the cut outline stays unmirrored",
     kBoss,
     1,
     kBodyShape,
     kActive,
     0,
     10,
     false,
     7,
     {70, 95},
     {70, 105},
     1,
     0,
     0,
     0,
     0,
     1,
     11,
     {70, 40},
     {70, 150},
     0,
     0,
     ""},
};

// Runs every slash row on a fresh body and checks health, cooldown, report, XP, message, effects,
// sound and orbs against the row.
TEST_F(SingleBodyEnemyTest, SlashTestCostsHealthOnlyOnASplitAndPaysTheKill) {
    for (const SlashCase& c : kSlashCases) {
        SCOPED_TRACE(c.name);
        // Resets what the fixture recorded of earlier slashes and sets this row's orb factor.
        clearSlashRecords(c.orbFactor);
        // Drains older events so only this slash's messages are counted below.
        world_.takeEvents();
        BodySetup setup;
        setup.type = c.type;
        setup.facing = c.facing;
        setup.shape = c.shape;
        setup.state = c.state;
        setup.health = c.health;
        setup.refusesDamage = c.refuses;
        setup.xpKill = c.xp;
        setup.healthOrbChance = c.healthChance;
        setup.xpOrbChance = c.xpChance;
        TestSingleBody* body = addBody(setup);
        body->setHitTimer(c.hitTimer);
        // The draws are handed out in order: the row's health draw, its XP draw, then 3.
        ScriptedRandom random({c.healthDraw, c.xpDraw, 3});

        body->slashTest(c.p0, c.p1, 0);

        const bool killed = c.outcome == 2;
        // A hit is reported only when it landed and the body does not refuse damage.
        const bool reported = c.outcome != 0 && !c.refuses;
        EXPECT_FLOAT_EQ(body->health(), c.outcome == 0 ? c.health : c.health - 4);
        // A landed hit restarts the cooldown at 0.05; an untouched body keeps the row's timer.
        EXPECT_FLOAT_EQ(body->hitTimer(), c.outcome == 0 ? c.hitTimer : 0.05f);
        // Only a kill records the slash's entry and exit.
        EXPECT_EQ(body->hasSlashEntry(), killed);
        EXPECT_EQ(body->hasSlashExit(), killed);
        ASSERT_EQ(map_.heroes.slashed.size(), reported ? 1u : 0u);
        if (reported) {
            EXPECT_EQ(map_.heroes.slashed[0].type, c.type);
            EXPECT_EQ(map_.heroes.slashed[0].killed, killed);
        }
        EXPECT_EQ(map_.heroes.questXp, killed ? c.xp : 0);
        // The boss's XP message goes to the HUD once the level drains it.
        std::vector<WorldEvent> messages;
        for (WorldEvent& e : world_.takeEvents())
            if (e.kind() == WorldEvent::Kind::Message)
                messages.push_back(std::move(e));
        if (*c.message) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].as<WorldEvent::Message>().text, c.message);
            EXPECT_FLOAT_EQ(messages[0].as<WorldEvent::Message>().seconds, 2.5f);
        } else {
            EXPECT_TRUE(messages.empty());
        }
        // A kill adds effect kind 9, then any slash mark's kind follows in that order.
        std::vector<int> expected;
        if (killed)
            expected.push_back(9);
        if (c.mark)
            expected.push_back(c.mark);
        ASSERT_EQ(map_.kinds(), expected);
        // The sound (120, 3) plays only for a kill that is also reported.
        EXPECT_EQ(played(), killed && reported ? std::vector<res::Id>({res::Id(120, 3)})
                                               : std::vector<res::Id>());
        EXPECT_EQ(map_.healthOrbs.size(), static_cast<size_t>(c.healthOrbs));
        EXPECT_EQ(map_.xpOrbs.size(), static_cast<size_t>(c.xpOrbs));
        // Untouched rows have nothing placed in the world to check.
        if (c.outcome == 0)
            continue;
        if (c.mark)
            expectSlashMark(c.p0, c.p1, c.entry, c.exit);
        // Orbs fall at the middle of the entry and exit, whether or not the body died.
        expectOrbsAtTheMiddle(c.entry, c.exit);
        if (!killed)
            continue;
        // A kill's flash starts at the entry; the cut line runs from the entry's x to the exit's
        // y.
        expectKillFlash(c.p0, c.p1, c.entry);
        EXPECT_NEAR(body->cutLine().x0, c.entry.x, 1e-3);
        EXPECT_NEAR(body->cutLine().y1, c.exit.y, 1e-3);
    }
}

// hitBySlash kills even a body that refuses damage: at health 4 the blow still cuts it apart and
// sets the longer cooldown of 0.4.
TEST_F(SingleBodyEnemyTest, ARefusedKillIsStillCutBySlashPath) {
    BodySetup setup;
    setup.health = 4;
    setup.refusesDamage = true;
    TestSingleBody* body = addBody(setup);
    EXPECT_TRUE(body->hitBySlash(kAcross0, kAcross1, 0));
    EXPECT_EQ(body->state(), Actor::kCutApart);
    EXPECT_FLOAT_EQ(body->hitTimer(), 0.4f);
}

// The vertical line at x 115 crosses the cut outline (x 85..125), so every active body is cut
// apart; only actions 1 and 2 are ended first, through setAction(0).
TEST_F(SingleBodyEnemyTest, CutIfActiveEndsActionsOneAndTwo) {
    for (int action : {0, 1, 2, 3}) {
        SCOPED_TRACE(action);
        BodySetup setup;
        setup.action = action;
        TestSingleBody* body = addBody(setup);
        body->cutIfActive({115, 0}, {115, 200});
        EXPECT_EQ(body->actions,
                  action == 1 || action == 2 ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(body->state(), Actor::kCutApart);
    }
    // An entering body is left whole: the cut happens only while active.
    BodySetup entering;
    entering.state = Actor::kEntering;
    TestSingleBody* body = addBody(entering);
    body->cutIfActive({115, 0}, {115, 200});
    EXPECT_EQ(body->state(), Actor::kEntering);
}

// The frame and the powers

TEST_F(SingleBodyEnemyTest, TheFrameThatEndsTheEntranceDoesNothingElse) {
    // The entrance lasts 0.1 s, so the second frame of 0.05 ends it.
    BodySetup setup;
    setup.state = Actor::kEntering;
    setup.enterTime = 0.1f;
    setup.velocity = {1, 0};
    TestSingleBody* body = addBody(setup);
    // The stun is applied during the entrance and has to wait for an active frame.
    body->applyPowerEffect(1);
    body->update(0.05f, 0.05f);
    EXPECT_EQ(body->state(), Actor::kEntering);
    // The frame that ends the entrance sets the state to active but runs neither the kind's active
    // frame nor the stun reaction, and it does not move the body.
    body->update(0.05f, 0.05f);
    EXPECT_EQ(body->state(), Actor::kActive);
    EXPECT_EQ(body->activeFrames, 0);
    EXPECT_EQ(body->stunReactions, 0);
    EXPECT_EQ(body->position(), Vec2<float>(100, 40));
    // Only the next frame runs the active part: the stun reacts once, the power effect's hit flag
    // is cleared, the body moves by the velocity and targets the hero.
    body->update(0.03f, 0.03f);
    EXPECT_EQ(body->activeFrames, 1);
    EXPECT_EQ(body->stunReactions, 1);
    EXPECT_FALSE(body->powerEffectHit());
    EXPECT_NEAR(body->position().x, 101, 1e-4);
    EXPECT_EQ(body->target(), map_.heroes.position);
}

// Which states the stun reaches the family suite checks.
TEST_F(SingleBodyEnemyTest, TheStunsEndRestartsTheAction) {
    // A stun of 0.5 after a frame of 0.2 leaves 0.3.
    TestSingleBody* body = addBody();
    body->applyPowerEffect(0.5f);
    body->update(0.2f, 0.2f);
    EXPECT_FLOAT_EQ(body->stunTimer(), 0.3f);
    // A second stun starts over with its own length.
    body->applyPowerEffect(0.25f);
    EXPECT_FLOAT_EQ(body->stunTimer(), 0.25f);
    // The action timer keeps running under the stun: two frames of 0.2 make 0.4, while 0.05 of the
    // stun is left.
    body->update(0.2f, 0.2f);
    EXPECT_FLOAT_EQ(body->actionTimer(), 0.4f);
    // The frame in which it runs out restarts the action's clock.
    body->update(0.1f, 0.1f);
    EXPECT_FLOAT_EQ(body->actionTimer(), 0);
    body->update(0.1f, 0.1f);
    EXPECT_FLOAT_EQ(body->actionTimer(), 0.1f);
}

// The price table holds strike factors of 0.5 and 2.0 for levels 0 and 1, so with the blow of 4 a
// strike costs 2 or 8. A level above the table takes 2.0 (10 falls to 2) and a level below takes
// 0.5 (2 falls to 0). The strike never changes the state; only a blow that leaves no health counts
// a fire kill, and the entering body at 1 counts one as it drops to -1.
TEST_F(SingleBodyEnemyTest, TheFireStrikeBurnsInAnyStateAndCountsOnlyAKill) {
    world_.tables().powerPriceCount = 2;
    world_.tables().powerPrices[0][0].value = 0.5f;
    world_.tables().powerPrices[0][1].value = 2.0f;
    const struct {
        const char* name;
        int state;
        int level;
        float health;
        float expectHealth;
        bool counted;
    } cases[] = {
        {"first level", Actor::kActive, 0, 10, 8, false},
        {"second level kills", Actor::kActive, 1, 8, 0, true},
        {"a level past the table takes its last entry", Actor::kActive, 7, 10, 2, false},
        {"a level below the table takes its first", Actor::kActive, -3, 2, 0, true},
        {"finishing", Actor::kFinishing, 1, 20, 12, false},
        {"entering", Actor::kEntering, 0, 1, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Profile& profile = world_.profile();
        profile.upgrades.powerLevel[0] = c.level;
        // The counters are reset before each case, so a case can count at most one kill.
        profile.achievements.fireKills = profile.play.fireKills = 0;
        profile.achievements.zombiesKilledWithFirePowerUpGlobal = 0;
        BodySetup setup;
        setup.state = c.state;
        setup.health = c.health;
        TestSingleBody* body = addBody(setup);
        body->powerStrike({0, 0});
        EXPECT_FLOAT_EQ(body->strikeTimer(), 2.0f);
        EXPECT_FLOAT_EQ(body->health(), c.expectHealth);
        EXPECT_EQ(body->state(), c.state);
        const int n = c.counted ? 1 : 0;
        EXPECT_EQ(profile.achievements.fireKills, n);
        EXPECT_EQ(profile.play.fireKills, n);
        EXPECT_EQ(profile.achievements.zombiesKilledWithFirePowerUpGlobal, n);
    }
    // The profile is shared, so the power level is set back to 0.
    world_.profile().upgrades.powerLevel[0] = 0;
}

// The test kind's margins are 3 in front, 1 behind and 2 above, in whole units here. Standing at
// (100, 40) facing left, the box spans x 97..101 and y 40..42. Moving by (1, 0.5) while facing
// right, the move runs from (100, 40) to (101, 40.5), so the box spans x 99..104 and y 40..42.5.
TEST_F(SingleBodyEnemyTest, BurningShedsParticlesInTheMovesBoxWidenedByTheMargins) {
    const struct {
        const char* name;
        float fps;
        int facing;
        Vec2<float> velocity;
        int count;
        // The box the particles fill.
        float left, right, bottom, top;
    } cases[] = {
        // Margins: 3 in front, 1 behind, 2 above.
        {"standing, facing left, below 60 fps", 59.9f, 0, {0, 0}, 30, 97, 101, 40, 42},
        {"moving right, facing right, at 60 fps", 60, 1, {1, 0.5f}, 15, 99, 104, 40, 42.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Below 60 fps the burn sheds 30 particles a frame, at 60 and above 15.
        world_.fps = c.fps;
        BodySetup setup;
        setup.facing = c.facing;
        setup.velocity = c.velocity;
        TestSingleBody* body = addBody(setup);
        body->powerStrike({0, 0});
        // Drops whatever the strike itself placed, so only the frame's particles are counted.
        map_.effects.clear();
        // Draws spread over the whole range: the box's corners show.
        std::vector<long> draws;
        // Values near the top of the range alternate with 0, so particles land on both edges of
        // the box.
        for (long i = 0; i < 200; ++i)
            draws.push_back(i % 2 ? 0 : 1000000 - i);
        ScriptedRandom random(draws);
        body->update(0.03f, 0.03f);
        ASSERT_EQ(map_.effects.size(), static_cast<size_t>(c.count));
        for (const FakeMap::Effect& e : map_.effects) {
            EXPECT_EQ(e.kind, static_cast<int>(EffectKind::Spray));
            EXPECT_GE(e.spawn.position.x, c.left - 1e-3f);
            EXPECT_LE(e.spawn.position.x, c.right + 1e-3f);
            EXPECT_GE(e.spawn.position.y, c.bottom - 1e-3f);
            EXPECT_LE(e.spawn.position.y, c.top + 1e-3f);
            EXPECT_FLOAT_EQ(e.spawn.scale, 0.5f);
            EXPECT_FLOAT_EQ(e.spawn.secondScale, 0.8f);
            // Up to 85 degrees off straight up, at 2.32 to 3.48 units.
            const float speed = std::hypot(e.spawn.vector.x, e.spawn.vector.y);
            EXPECT_GE(speed, 2.32f - 1e-3f);
            EXPECT_LE(speed, 3.48f + 1e-3f);
            EXPECT_GT(e.spawn.vector.y, 0);
        }
    }
    // The fps is shared, so it is set back to 30.
    world_.fps = 30;
}

// Sixty frames of 0.03 make about 1.8 s, so the frame after them still burns. Ten more frames
// bring the total past 2 s, and the frame after those sheds nothing.
TEST_F(SingleBodyEnemyTest, BurningEndsAfterTwoSeconds) {
    TestSingleBody* body = addBody();
    body->powerStrike({0, 0});
    for (int i = 0; i < 60; ++i)
        body->update(0.03f, 0.03f);
    map_.effects.clear();
    body->update(0.03f, 0.03f);
    EXPECT_FALSE(map_.effects.empty());
    for (int i = 0; i < 10; ++i)
        body->update(0.03f, 0.03f);
    map_.effects.clear();
    body->update(0.03f, 0.03f);
    EXPECT_TRUE(map_.effects.empty());
}

// Drawing (the tint, the entrance and the shadow: enemy_families_test.cpp)

TEST_F(SingleBodyEnemyTest, FinishingFadesToTheDeathColourThenToTransparentBlack) {
    // c is the share of the 2 s finish time. Up to 0.9 the colour moves from the stage colour to
    // the death colour: at 0.45, halfway, (200+7)/2 gives 103, (190+8)/2 gives 99 and (180+9)/2
    // gives 94. From 0.9 to 1.0 colour and alpha shrink together: at 0.95 they are half of (7, 8,
    // 9, 255), rounded down to (3, 4, 4, 127).
    const struct {
        float c;
        Rgba colour;
    } cases[] = {
        {0, kStage},
        {0.45f, Rgba(103, 99, 94, 255)},
        {0.9f, kDeath},
        {0.95f, Rgba(3, 4, 4, 127)},
        {1.0f, Rgba(0, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.c);
        BodySetup setup;
        setup.state = Actor::kFinishing;
        TestSingleBody* body = addBody(setup);
        // The finish timer is in seconds, so the share is doubled.
        body->setFinishTimer(c.c * 2);
        newFrame();
        body->draw({0, 0}, {}, {});
        const auto elements = drawn();
        ASSERT_EQ(elements.size(), 1u);
        const Rgba shown = static_cast<SpriteElement*>(elements[0])->color();
        EXPECT_TRUE(nearColour(shown, c.colour)) << colourText(shown);
        // Drawing leaves the world's sprite colour at the stage colour.
        EXPECT_EQ(world_.spriteColour, kStage);
    }
}

// Bad pack data

// What the pool is handed for each piece.
class RecordedBodyCuts {
  public:
    // Installs a factory that keeps a copy of every record it is handed and returns no actor, so a
    // cut puts no pieces in the world.
    RecordedBodyCuts() {
        previous_ = ActorKinds::installCutBody(
            [this](ActorManager*, ActorPlace*, const BodyCutRecord& r) -> std::unique_ptr<Actor> {
                records.push_back(r);
                return nullptr;
            });
    }
    // Puts back the factory that was installed before, so later tests get it again.
    ~RecordedBodyCuts() { ActorKinds::installCutBody(std::move(previous_)); }
    std::vector<BodyCutRecord> records;

  private:
    BodyCutFactory previous_;
};

// The bare shape lacks the cut, hit and anchor children: no line can hit it, its anchor stays at
// (0, 0) and its cut outline is empty. Two bodies of one kind log three warnings in all, one per
// missing child, not one per body.
TEST_F(SingleBodyEnemyTest, AShapeWithoutItsChildrenIsNeverHitAndWarnsOncePerKind) {
    LogCapture log;
    BodySetup setup;
    setup.type = types::kHangmanMine;
    setup.shape = kBareBodyShape;
    for (int i = 0; i < 2; ++i) {
        TestSingleBody* body = addBody(setup);
        body->slashTest({0, 100}, {300, 100}, 0);
        body->slashTest({100, 0}, {100, 300}, 0);
        EXPECT_FLOAT_EQ(body->health(), 10);
        EXPECT_FLOAT_EQ(body->hitTimer(), 0);
        EXPECT_EQ(body->anchorPoint(), Vec2<float>());
        EXPECT_TRUE(body->cutOutline().empty());
    }
    // One for each of the three children, naming the shape.
    EXPECT_EQ(log.count("WARNING", "{202, 1}"), 3);
}

// Without clips the picture node shows no sprite: the reference point stays at (110, 90) and the
// outline is empty. Both bodies are still cut apart, each handing two records with no picture
// piece, no texture and no paint offset, and only one warning is logged for the kind.
TEST_F(SingleBodyEnemyTest, APictureWithoutASpriteCutsWithAnEmptyPictureAndWarnsOnce) {
    LogCapture log;
    RecordedBodyCuts cuts;
    BodySetup setup;
    setup.type = types::kHangmanBullet;
    setup.clips = false;
    setup.health = 4;
    for (int i = 0; i < 2; ++i) {
        TestSingleBody* body = addBody(setup);
        EXPECT_EQ(body->bodyWorldPoint(), Vec2<float>(110, 90));
        EXPECT_TRUE(body->bodyOutline().empty());
        ASSERT_TRUE(body->hitBySlash({115, 0}, {115, 200}, 0));
        EXPECT_EQ(body->state(), Actor::kCutApart);
    }
    ASSERT_EQ(cuts.records.size(), 4u);
    for (const BodyCutRecord& r : cuts.records) {
        EXPECT_FALSE(r.hasPicturePiece);
        EXPECT_TRUE(r.picturePiece.empty());
        EXPECT_EQ(r.image.texture, nullptr);
        EXPECT_EQ(r.paintPosition, Vec2<float>());
    }
    EXPECT_EQ(log.count("WARNING", "picture"), 1);
}

// The cut

float topOf(const Polygon& p) {
    // y grows upward here, so the top is the rectangle's origin plus its height.
    const Rect<float> r = p.boundingRect();
    return r.origin.y + r.size.y;
}

struct CutCase {
    const char* name;
    int facing;
    Vec2<float> p0, p1;
    // A kill through hitBySlash at health 4 first; otherwise cutApart is called on a living body.
    bool killFirst;  // else the cut is asked for directly
    // The pool is filled with 5 actors before the cut, and then no record is made.
    bool fullPool;
    int records;
    bool firstPicture, secondPicture;
    // Whether the first record is the piece marked as cut up.
    bool firstUp;
};

// A vertical cut leaves both pieces with the same top, and the tie marks the first as up. A line
// at y 60 passes below the picture, so only one side gets a picture piece, and the line's
// direction decides which side comes first. The line at x 130 misses the cut outline (85..125), so
// no records are made.
const CutCase kCutCases[] = {
    {"vertical through both; a tie: the first is up",
     0,
     {115, 0},
     {115, 200},
     true,
     false,
     2,
     true,
     true,
     true},
    {"below the picture, leftward: the upper second carries it",
     0,
     {160, 60},
     {60, 60},
     true,
     false,
     2,
     false,
     true,
     false},
    {"below the picture, rightward", 0, {60, 60}, {160, 60}, true, false, 2, true, false, true},
    {"facing right, vertical down", 1, {100, 200}, {100, 0}, true, false, 2, true, true, true},
    {"facing right, slanted up", 1, {60, 50}, {120, 130}, true, false, 2, true, true, true},
    {"across the picture beside the cut outline: nothing more",
     0,
     {130, 0},
     {130, 200},
     false,
     false,
     0,
     false,
     false,
     false},
    {"a line of no length: nothing",
     0,
     {115, 100},
     {115, 100},
     false,
     false,
     0,
     false,
     false,
     false},
    {"a full pool makes no part", 0, {115, 0}, {115, 200}, true, true, 0, false, false, false},
};

// Checks every record's copied values, that each piece lies on its own side of the slash, that the
// pieces' areas add up to the whole, and which piece is up.
TEST_F(SingleBodyEnemyTest, CutApartHandsOneRecordPerSide) {
    for (const CutCase& c : kCutCases) {
        SCOPED_TRACE(c.name);
        // The pool is emptied so that only the full-pool row fills it.
        pool_->clear();
        RecordedBodyCuts cuts;
        BodySetup setup;
        setup.facing = c.facing;
        setup.health = 4;
        TestSingleBody* body = addBody(setup);
        if (c.fullPool)
            fillPool(5);
        if (c.killFirst)
            EXPECT_TRUE(body->hitBySlash(c.p0, c.p1, 0));
        else
            body->cutApart(c.p0, c.p1);

        // Checks what the cut leaves on the enemy itself, depending on whether it was killed
        // first.
        expectCutLeaves(*body, c.p0, c.p1, c.killFirst);
        ASSERT_EQ(cuts.records.size(), static_cast<size_t>(c.records));
        // Rows cut without a kill make no records, and neither does the full pool, so there is
        // nothing more to check.
        if (!c.killFirst || c.records == 0)
            continue;
        // The reference point is 10 beside the position (left when facing right) and 50 above it.
        const Vec2<float> reference(c.facing == 1 ? 90 : 110, 90);
        // The picture's origin relative to the reference point, mirrored in x when facing right.
        const Vec2<float> paint(c.facing == 1 ? -5 : 5, 10);
        const bool pictures[] = {c.firstPicture, c.secondPicture};
        float area = 0;
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const BodyCutRecord& r = cuts.records[static_cast<size_t>(i)];
            EXPECT_EQ(r.position, reference);
            EXPECT_EQ(r.paintPosition, paint);
            EXPECT_EQ(r.velocity, Vec2<float>());
            EXPECT_EQ(r.rotation, 0);
            EXPECT_EQ(r.weight, 10);
            // The cut outline is 40 by 100, so each record carries the whole area of 4000.
            EXPECT_EQ(r.area, 4000);
            EXPECT_EQ(r.facing, c.facing);
            EXPECT_EQ(r.generation, 0);
            // The cut body's type is the one after the gorilla.
            EXPECT_EQ(r.type, types::kGorilla + 1);
            EXPECT_EQ(r.slashStart, c.p0);
            EXPECT_EQ(r.slashEnd, c.p1);
            // The cut's entry and exit are stored relative to the reference point.
            EXPECT_NEAR(r.cutEntry.x, body->cutLine().x0 - reference.x, 1e-4);
            EXPECT_NEAR(r.cutExit.y, body->cutLine().y1 - reference.y, 1e-4);
            EXPECT_EQ(r.image.id, res::Id(kCrewPictures, 0));
            EXPECT_EQ(r.hasPicturePiece, pictures[i]);
            EXPECT_EQ(r.isCutUp, (i == 0) == c.firstUp);
            // Each piece, mirrored back as it was drawn, lies on its own side of the slash.
            EXPECT_LT(wrongSide(inWorld(r.cutPiece, reference, c.facing), c.p0, c.p1, i == 0),
                      1e-2f);
            area += r.cutPiece.signedArea();
        }
        EXPECT_NEAR(area, 4000, 2);
        const BodyCutRecord& a = cuts.records[0];
        const BodyCutRecord& b = cuts.records[1];
        // The higher piece is the one up.
        EXPECT_EQ(topOf(a.cutPiece) >= topOf(b.cutPiece), a.isCutUp);
        // A side without its own picture piece carries the other's.
        if (!a.hasPicturePiece || !b.hasPicturePiece) {
            EXPECT_EQ(a.picturePiece.points(), b.picturePiece.points());
            continue;
        }
        // Facing left the picture pieces are where the picture lay; facing right they are
        // its pieces where it lay unmirrored, mirrored back.
        EXPECT_NEAR(a.picturePiece.signedArea() + b.picturePiece.signedArea(), 2000, 2);
        // Only facing left are the picture pieces compared with the slash directly.
        if (c.facing == 0) {
            for (int i = 0; i < 2; ++i) {
                const BodyCutRecord& r = cuts.records[static_cast<size_t>(i)];
                EXPECT_LT(
                    wrongSide(inWorld(r.picturePiece, reference + paint, 0), c.p0, c.p1, i == 0),
                    1e-2f);
            }
        }
    }
}

TEST_F(SingleBodyEnemyTest, PiecesOfARightFacingEnemyAreMirroredBack) {
    RecordedBodyCuts cuts;
    BodySetup setup;
    setup.facing = 1;
    setup.health = 4;
    TestSingleBody* body = addBody(setup);
    // A vertical cut 10 right of the reference point at 90.
    ASSERT_TRUE(body->hitBySlash({100, 200}, {100, 0}, 0));
    ASSERT_EQ(cuts.records.size(), 2u);
    // Heading down, the first side is the one of larger x: shape frame x 10..15, mirrored
    // back -15..-10; the picture (at 85 unmirrored) 15..20, mirrored back -20..-15.
    const Rect<float> first = cuts.records[0].cutPiece.boundingRect();
    EXPECT_NEAR(first.left(), -15, 1e-3);
    EXPECT_NEAR(first.right(), -10, 1e-3);
    const Rect<float> second = cuts.records[1].cutPiece.boundingRect();
    EXPECT_NEAR(second.left(), -10, 1e-3);
    // The rest of the outline, x -25..10 in the shape's frame, mirrored back to -10..25.
    EXPECT_NEAR(second.right(), 25, 1e-3);
    const Rect<float> picture = cuts.records[0].picturePiece.boundingRect();
    EXPECT_NEAR(picture.left(), -20, 1e-3);
    EXPECT_NEAR(picture.right(), -15, 1e-3);
}

// Cuts of a silhouette and the picture's quad at fractional places keep every piece: the kept
// areas sum to the whole, each piece on its side.
TEST_F(SingleBodyEnemyTest, CutsAtFractionalPlacesKeepTheWholeAreaOnBothSides) {
    using Point = Vec2<float>;
    // The picture's quad in the shape's frame, 40 by 50.
    const std::vector<Point> quad = {{-15, -15}, {-15, 35}, {25, 35}, {25, -15}};
    const std::vector<Point> body = silhouettePoints();
    const struct {
        const char* name;
        const std::vector<Point>* shape;
        // A point the line passes through, given in the shape's frame before it is moved to the
        // place.
        Point through;  // in the shape's frame
        Point direction;
    } lines[] = {
        {"body: through a corner", &body, {-12, -50}, {1, 0.7f}},
        {"body: within 0.5 of a corner", &body, {-11.6f, -50}, {1, -1}},
        {"body: 0.5 inside the soles", &body, {0, -49.5f}, {1, 0}},
        {"body: steep through the crotch", &body, {0, 0}, {0.05f, 1}},
        {"body: shallow across the head", &body, {0, 42}, {1, 0.05f}},
        {"body: across the belly", &body, {0, 0}, {1, -0.2f}},
        {"picture: through a corner", &quad, {-15, -15}, {1, 0.4f}},
        {"picture: within 0.5 of a corner", &quad, {-14.7f, -15}, {1, -1}},
        {"picture: 0.5 inside an edge", &quad, {-14.5f, 0}, {0, -1}},
        {"picture: along an edge", &quad, {25, 0}, {0, 1}},
        {"picture: steep", &quad, {5.3f, 0}, {0.05f, 1}},
        {"picture: shallow", &quad, {0, 10.3f}, {1, 0.05f}},
    };
    // Fractional places, one near the origin and one at negative x, to catch rounding in the cut.
    const Vec2<float> places[] = {{100.37f, 40.25f}, {0.5f, 0.5f}, {-0.4f, 90.6f}};
    const float wholeBody = Polygon(body).signedArea();
    for (const Vec2<float>& place : places) {
        for (int facing : {0, 1}) {
            for (const auto& line : lines) {
                SCOPED_TRACE(std::string(line.name) + " at " + std::to_string(place.x) +
                             (facing ? ", facing right" : ""));
                RecordedBodyCuts cuts;
                BodySetup setup;
                setup.shape = kSilhouetteShape;
                setup.position = place;
                // A zero body offset puts the shape's frame on the position, so the line's points
                // add to it directly.
                setup.bodyOffset = {0, 0};
                setup.facing = facing;
                TestSingleBody* body = addBody(setup);
                // A segment 200 direction lengths long, centred on the point, reaches beyond the
                // outline at either end.
                const Point a = line.through + place - line.direction * 100;
                const Point b = line.through + place + line.direction * 100;
                body->cutApart(a, b);
                // The cut as the enemy runs it: the outline unmirrored at its place. No area
                // may go missing in it.
                Polygon whole(silhouettePoints());
                whole.translate(place.x, place.y);
                // The same cut made directly on the outline, to compare with what the enemy handed
                // over.
                const Polygon::CutResult sides = whole.cut(a, b);
                float cutArea = 0;
                for (const auto* side : {&sides.first, &sides.second})
                    for (const Polygon& piece : *side)
                        cutArea += piece.signedArea();
                EXPECT_NEAR(cutArea, wholeBody, 2);
                // No records means the line did not split the outline: one side came out empty.
                if (cuts.records.empty()) {
                    EXPECT_TRUE(sides.first.empty() || sides.second.empty());
                    continue;
                }
                ASSERT_EQ(cuts.records.size(), 2u);
                ASSERT_FALSE(sides.first.empty());
                ASSERT_FALSE(sides.second.empty());
                float pictureArea = 0;
                for (int i = 0; i < 2; ++i) {
                    const BodyCutRecord& r = cuts.records[static_cast<size_t>(i)];
                    // A concave outline may leave more than one piece on a side (a foot cut
                    // off on its own); the part is made of the first.
                    const Polygon& first = (i == 0 ? sides.first : sides.second).front();
                    EXPECT_NEAR(r.cutPiece.signedArea(), first.signedArea(), 0.01f);
                    if (r.hasPicturePiece)
                        pictureArea += r.picturePiece.signedArea();
                    // The shapes are cut unmirrored: facing right, the pieces lie on their
                    // sides once mirrored back again.
                    const Polygon cut = inWorld(r.cutPiece, Vec2<float>(), facing)
                                            .translate(r.position.x, r.position.y);
                    EXPECT_LT(wrongSide(cut, a, b, i == 0), 0.2f);
                    if (!r.hasPicturePiece)
                        continue;
                    const Point origin = r.position + r.paintPosition;
                    const Polygon picture = inWorld(r.picturePiece, Vec2<float>(), facing)
                                                .translate(origin.x, origin.y);
                    EXPECT_LT(wrongSide(picture, a, b, i == 0), 0.2f);
                }
                // When each side has a single piece, the two records alone must add up to the
                // whole.
                if (sides.first.size() == 1 && sides.second.size() == 1) {
                    EXPECT_NEAR(cuts.records[0].cutPiece.signedArea() +
                                    cuts.records[1].cutPiece.signedArea(),
                                wholeBody, 2);
                }
                // Only when both sides carry a picture piece must they add up to the quad's 2000.
                if (cuts.records[0].hasPicturePiece && cuts.records[1].hasPicturePiece) {
                    EXPECT_NEAR(pictureArea, 2000, 2);
                }
            }
        }
    }
}

// A kind set up as the game's kinds are: the family's opening from its record, then active at
// once with its first action.
class OpenedKind : public SingleBodyEnemy {
  public:
    // Any action number, used to see that startActive passes it to setAction.
    static constexpr int kFirst = 7;

    // The set-up from the record must come before startActive, as the game's kinds do it.
    OpenedKind(ActorManager* pool, ActorPlace* map, const EnemyKind& kind,
               const OrbRecordValues& record)
        : SingleBodyEnemy(pool, map, kind) {
        setUpBody(record);
        startActive(kFirst);
    }

    // Records each action set, so a test can see which actions were started or ended.
    void setAction(int action) override {
        action_ = action;
        actions.push_back(action);
    }
    void update(float, float) override {}

    float speed() const { return speed_; }
    float shadowWidth() const { return shadowWidth_; }
    float xpKill() const { return xpKill_; }
    float xpOrbChance() const { return xpOrbChance_; }
    float healthOrbChance() const { return healthOrbChance_; }
    float attackDistance() const { return attackDistance_; }

    std::vector<int> actions;
};

// A spread speed is the record's speed times (700 + draw % 501) / 1000: a draw of 500 gives 10 ×
// 1.2 = 12, 501 wraps to 7, and 1 gives 7.01. A random side takes the draw's lowest bit, 3 giving
// 1, right. When both are drawn the speed's draw comes first; taken counts the draws used.
TEST_F(SingleBodyEnemyTest, TheOpeningDrawsTheSpeedThenTheSideAsTheKindAsks) {
    OrbRecordValues record;
    record.healthMax = 40;
    record.speedRunMax = 10;
    record.attackDistance = 30;
    record.xpKill = 5;
    record.xpOrbChance = 0.25f;
    record.healthOrbChance = 0.5f;
    const struct {
        const char* name;
        bool spreadSpeed;
        bool randomFacing;
        std::vector<long> draws;
        float speed;
        int facing;
        size_t taken;
    } cases[] = {
        {"neither: the record's speed, facing left, no draw", false, false, {3}, 10, 0, 0},
        {"a spread speed: 700 + draw % 501 thousandths of it", true, false, {500}, 12, 0, 1},
        {"the spread wraps at 501", true, false, {501}, 7, 0, 1},
        {"a random side: the draw's lowest bit", false, true, {3}, 10, 1, 1},
        {"both: the speed's draw comes first", true, true, {0, 1}, 7, 1, 2},
        {"both, the other way round", true, true, {1, 0}, 7.01f, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lift 15 and shadow share 0.5 are set below. The hit outline is 65 wide, so the shadow is
        // 32.5 wide, and the anchor at x 5 and the foot at y -50 with the lift of 15 give the body
        // offset (-5, 65).
        EnemyKind kind(types::kGorilla, kBodyShape, 0, 0, {});
        kind.lift = 15;
        kind.shadowShare = 0.5f;
        kind.spreadSpeed = c.spreadSpeed;
        kind.randomFacing = c.randomFacing;
        ScriptedRandom random(c.draws);
        OpenedKind k(pool_.get(), &map_, kind, record);
        EXPECT_EQ(random.taken(), c.taken);
        EXPECT_FLOAT_EQ(k.speed(), c.speed);
        EXPECT_EQ(k.facing(), c.facing);
        // The anchor (x 5) over the position, the cut outline's foot (y -50) the lift above it.
        EXPECT_EQ(k.bodyOffset(), Vec2<float>(-5, 65));
        // The hit outline is 65 wide.
        EXPECT_FLOAT_EQ(k.shadowWidth(), 32.5f);
        EXPECT_EQ(k.state(), Actor::kActive);
        EXPECT_EQ(k.actions, std::vector<int>{OpenedKind::kFirst});
        EXPECT_EQ(k.health(), 40);
        EXPECT_EQ(k.attackDistance(), 30);
        EXPECT_EQ(k.xpKill(), 5);
        EXPECT_EQ(k.xpOrbChance(), 0.25f);
        EXPECT_EQ(k.healthOrbChance(), 0.5f);
    }
}

}  // namespace
}  // namespace vosk::test

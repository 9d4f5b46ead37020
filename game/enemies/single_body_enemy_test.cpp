#include "game/enemies/single_body_enemy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/app/app.h"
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
const Rgba kBegin(1, 2, 3, 255);
const Rgba kEnd(4, 5, 6, 255);
const Rgba kStage(200, 190, 180, 255);
const Rgba kDeath(7, 8, 9, 255);

bool near(const Rgba& a, const Rgba& b) {
    return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1 &&
           std::abs(a.a - b.a) <= 1;
}

std::string str(const Rgba& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a);
}

// The test body stands at (100, 40) with its shape 10 right of and 50 above it (10 left while
// facing right): facing left the cut outline spans x 85..125, the hit outline 85..150; facing
// right the cut outline (never mirrored) spans 65..105, the mirrored hit outline 50..115. Both
// span y 40..140 and 40..150.
struct SlashCase {
    const char* name;
    int type;
    int facing;
    res::Id shape;
    int state;
    float hitTimer;
    float health;
    bool refuses;
    float xp;
    Vec2<float> p0, p1;
    float orbFactor, healthChance, xpChance;
    // The health and XP orb draws.
    long healthDraw, xpDraw;
    // 0 untouched, 1 damaged, 2 killed.
    int outcome;
    int mark;  // 0 none, else the effect kind
    Vec2<float> entry, exit;
    int healthOrbs, xpOrbs;
    const char* message;
};

constexpr int kBoss = types::kGorilla;
constexpr int kActive = Actor::kActive;
const Vec2<float> kAcross0(60, 100);
const Vec2<float> kAcross1(160, 100);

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

TEST_F(SingleBodyEnemyTest, SlashTestCostsHealthOnlyOnASplitAndPaysTheKill) {
    for (const SlashCase& c : kSlashCases) {
        SCOPED_TRACE(c.name);
        map_.orbFactor = c.orbFactor;
        map_.effects.clear();
        map_.healthOrbs.clear();
        map_.xpOrbs.clear();
        map_.heroes.slashed.clear();
        map_.heroes.questXp = 0;
        game_.app->profile().messages_.clear();
        played().clear();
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
        ScriptedRandom random({c.healthDraw, c.xpDraw, 3});

        body->slashTest(c.p0, c.p1, 0);

        const bool killed = c.outcome == 2;
        const bool reported = c.outcome != 0 && !c.refuses;
        EXPECT_FLOAT_EQ(body->health(), c.outcome == 0 ? c.health : c.health - 4);
        EXPECT_FLOAT_EQ(body->hitTimer(), c.outcome == 0 ? c.hitTimer : 0.05f);
        EXPECT_EQ(body->hasSlashEntry(), killed);
        EXPECT_EQ(body->hasSlashExit(), killed);
        ASSERT_EQ(map_.heroes.slashed.size(), reported ? 1u : 0u);
        if (reported) {
            EXPECT_EQ(map_.heroes.slashed[0].type, c.type);
            EXPECT_EQ(map_.heroes.slashed[0].killed, killed);
        }
        EXPECT_EQ(map_.heroes.questXp, killed ? c.xp : 0);
        const auto& messages = game_.app->profile().messages_;
        if (*c.message) {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, c.message);
            EXPECT_FLOAT_EQ(messages[0].time, 2.5f);
        } else {
            EXPECT_TRUE(messages.empty());
        }
        std::vector<int> kinds;
        for (const FakeMap::Effect& e : map_.effects)
            kinds.push_back(e.kind);
        std::vector<int> expected;
        if (killed)
            expected.push_back(9);
        if (c.mark)
            expected.push_back(c.mark);
        ASSERT_EQ(kinds, expected);
        EXPECT_EQ(played(), killed && reported ? std::vector<res::Id>({res::Id(120, 3)})
                                               : std::vector<res::Id>());
        EXPECT_EQ(map_.healthOrbs.size(), static_cast<size_t>(c.healthOrbs));
        EXPECT_EQ(map_.xpOrbs.size(), static_cast<size_t>(c.xpOrbs));
        if (c.outcome == 0)
            continue;
        const float angle =
            static_cast<float>(std::atan2(-(c.p1.y - c.p0.y), c.p1.x - c.p0.x) * 57.2957763671875);
        if (c.mark) {
            const EffectSpawn& mark = map_.effects.back().spawn;
            EXPECT_NEAR(mark.position.x, c.entry.x, 1e-3);
            EXPECT_NEAR(mark.position.y, c.entry.y, 1e-3);
            EXPECT_NEAR(mark.vector.x, c.exit.x - c.entry.x, 1e-3);
            EXPECT_NEAR(mark.vector.y, c.exit.y - c.entry.y, 1e-3);
            EXPECT_FLOAT_EQ(mark.angle, angle);
        }
        const Vec2<float> middle = (c.entry + c.exit) * 0.5f;
        for (const auto* orbs : {&map_.healthOrbs, &map_.xpOrbs}) {
            for (const Vec2<float>& orb : *orbs) {
                EXPECT_NEAR(orb.x, middle.x, 1e-3);
                EXPECT_NEAR(orb.y, middle.y, 1e-3);
            }
        }
        if (!killed)
            continue;
        const EffectSpawn& flash = map_.effects.front().spawn;
        EXPECT_NEAR(flash.position.x, c.entry.x, 1e-3);
        EXPECT_NEAR(flash.position.y, c.entry.y, 1e-3);
        EXPECT_FLOAT_EQ(flash.angle, angle);
        EXPECT_EQ(flash.vector, Vec2<float>());
        EXPECT_NEAR(body->cutLine().x0, c.entry.x, 1e-3);
        EXPECT_NEAR(body->cutLine().y1, c.exit.y, 1e-3);
    }
}

TEST_F(SingleBodyEnemyTest, ARefusedKillIsStillCutBySlashPath) {
    BodySetup setup;
    setup.health = 4;
    setup.refusesDamage = true;
    TestSingleBody* body = addBody(setup);
    EXPECT_TRUE(body->hitBySlash(kAcross0, kAcross1, 0));
    EXPECT_EQ(body->state(), Actor::kCutApart);
    EXPECT_FLOAT_EQ(body->hitTimer(), 0.4f);
}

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
    BodySetup entering;
    entering.state = Actor::kEntering;
    TestSingleBody* body = addBody(entering);
    body->cutIfActive({115, 0}, {115, 200});
    EXPECT_EQ(body->state(), Actor::kEntering);
}

// The frame and the powers

TEST_F(SingleBodyEnemyTest, TheFrameThatEndsTheEntranceDoesNothingElse) {
    BodySetup setup;
    setup.state = Actor::kEntering;
    setup.enterTime = 0.1f;
    setup.velocity = {1, 0};
    TestSingleBody* body = addBody(setup);
    body->applyPowerEffect(1);
    body->update(0.05f, 0.05f);
    EXPECT_EQ(body->state(), Actor::kEntering);
    body->update(0.05f, 0.05f);
    EXPECT_EQ(body->state(), Actor::kActive);
    EXPECT_EQ(body->activeFrames, 0);
    EXPECT_EQ(body->stunReactions, 0);
    EXPECT_EQ(body->position(), Vec2<float>(100, 40));
    body->update(0.03f, 0.03f);
    EXPECT_EQ(body->activeFrames, 1);
    EXPECT_EQ(body->stunReactions, 1);
    EXPECT_FALSE(body->powerEffectHit());
    EXPECT_NEAR(body->position().x, 101, 1e-4);
    EXPECT_EQ(body->target(), map_.heroes.position);
}

TEST_F(SingleBodyEnemyTest, TheStunHoldsInEnteringAndActiveAndItsEndRestartsTheAction) {
    const struct {
        int state;
        bool stunned;
    } cases[] = {{Actor::kEntering, true},
                 {Actor::kActive, true},
                 {Actor::kFinishing, false},
                 {Actor::kCutApart, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        BodySetup setup;
        setup.state = c.state;
        TestSingleBody* body = addBody(setup);
        body->applyPowerEffect(2.5f);
        EXPECT_EQ(body->powerEffectHit(), c.stunned);
        EXPECT_EQ(body->stunTimer(), c.stunned ? 2.5f : 0);
    }
    TestSingleBody* body = addBody();
    body->applyPowerEffect(0.5f);
    body->update(0.2f, 0.2f);
    EXPECT_FLOAT_EQ(body->stunTimer(), 0.3f);
    // A second stun starts over with its own length.
    body->applyPowerEffect(0.25f);
    EXPECT_FLOAT_EQ(body->stunTimer(), 0.25f);
    body->update(0.2f, 0.2f);
    EXPECT_FLOAT_EQ(body->actionTimer(), 0.4f);
    // The frame in which it runs out restarts the action's clock.
    body->update(0.1f, 0.1f);
    EXPECT_FLOAT_EQ(body->actionTimer(), 0);
    body->update(0.1f, 0.1f);
    EXPECT_FLOAT_EQ(body->actionTimer(), 0.1f);
}

TEST_F(SingleBodyEnemyTest, TheFireStrikeBurnsInAnyStateAndCountsOnlyAKill) {
    GameApp& app = *game_.app;
    app.powerPriceCount_ = 2;
    app.powerPrices_[0][0].value = 0.5f;
    app.powerPrices_[0][1].value = 2.0f;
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
        Profile& profile = app.profile();
        profile.powerLevel_[0] = c.level;
        profile.powerFireKillCount_ = profile.levelFireKills_ = 0;
        profile.zombiesKilledWithFirePowerUpGlobal_ = 0;
        BodySetup setup;
        setup.state = c.state;
        setup.health = c.health;
        TestSingleBody* body = addBody(setup);
        body->powerStrike({0, 0});
        EXPECT_FLOAT_EQ(body->strikeTimer(), 2.0f);
        EXPECT_FLOAT_EQ(body->health(), c.expectHealth);
        EXPECT_EQ(body->state(), c.state);
        const int n = c.counted ? 1 : 0;
        EXPECT_EQ(profile.powerFireKillCount_, n);
        EXPECT_EQ(profile.levelFireKills_, n);
        EXPECT_EQ(profile.zombiesKilledWithFirePowerUpGlobal_, n);
    }
    app.profile().powerLevel_[0] = 0;
}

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
        game_.app->fps_ = c.fps;
        BodySetup setup;
        setup.facing = c.facing;
        setup.velocity = c.velocity;
        TestSingleBody* body = addBody(setup);
        body->powerStrike({0, 0});
        map_.effects.clear();
        // Draws spread over the whole range: the box's corners show.
        std::vector<long> draws;
        for (long i = 0; i < 200; ++i)
            draws.push_back(i % 2 ? 0 : 1000000 - i);
        ScriptedRandom random(draws);
        body->update(0.03f, 0.03f);
        ASSERT_EQ(map_.effects.size(), static_cast<size_t>(c.count));
        for (const FakeMap::Effect& e : map_.effects) {
            EXPECT_EQ(e.kind, -2);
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
    game_.app->fps_ = 30;
}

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

// Drawing

TEST_F(SingleBodyEnemyTest, DrawTintsOnlyWhileDamagedAndMirrorsByFacing) {
    const struct {
        const char* name;
        int facing;
        float damage;
        Rect<float> picture;
    } cases[] = {
        // The picture's centre: the reference point (110, 90) or (90, 90) plus its place on
        // the root (5, 10), mirrored while facing right.
        {"facing left, damaged", 0, 0.1f, Rect<float>(95, 75, 40, 50)},
        {"facing right, damaged", 1, 0.1f, Rect<float>(65, 75, 40, 50)},
        {"facing left, untouched", 0, 0, Rect<float>(95, 75, 40, 50)},
    };
    const Rgba untouched(9, 9, 9, 9);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BodySetup setup;
        setup.facing = c.facing;
        TestSingleBody* body = addBody(setup);
        body->setDamageTimer(c.damage);
        game_.app->spriteColour_ = untouched;
        game_.app->overrideSpriteColour_ = false;
        newFrame();
        body->draw({0, 0}, {}, {});
        const auto elements = drawn();
        ASSERT_EQ(elements.size(), 1u);
        EXPECT_EQ(elements[0]->bounds(), c.picture);
        if (c.damage > 0) {
            EXPECT_EQ(static_cast<SpriteElement*>(elements[0])->color(), Rgba(255, 0, 0, 255));
            EXPECT_EQ(game_.app->spriteColour_, kStage);
            EXPECT_TRUE(game_.app->overrideSpriteColour_);
        } else {
            // What draw did not change it leaves.
            EXPECT_EQ(game_.app->spriteColour_, untouched);
            EXPECT_FALSE(game_.app->overrideSpriteColour_);
        }
    }
}

TEST_F(SingleBodyEnemyTest, FinishingFadesToTheDeathColourThenToTransparentBlack) {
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
        body->setFinishTimer(c.c * 2);
        newFrame();
        body->draw({0, 0}, {}, {});
        const auto elements = drawn();
        ASSERT_EQ(elements.size(), 1u);
        const Rgba shown = static_cast<SpriteElement*>(elements[0])->color();
        EXPECT_TRUE(near(shown, c.colour)) << str(shown);
        EXPECT_EQ(game_.app->spriteColour_, kStage);
    }
}

TEST_F(SingleBodyEnemyTest, TheEntranceGrowsAndFadesIntoTheStage) {
    const struct {
        float enterTime, timer;
        int facing;
        Rgba colour;
        float scale;
    } cases[] = {
        {0.5f, 0, 0, kBegin, 0},
        {0.5f, 0.2f, 0, Rgba(2, 3, 4, 255), 0.4f},
        {0.5f, 0.4f, 1, kEnd, 0.8f},
        {0.5f, 0.45f, 1, Rgba(102, 97, 93, 255), 0.9f},
        {0.5f, 0.5f, 0, kStage, 1},
        // An entrance of no length counts as done.
        {0, 0, 0, kStage, 1},
        {-1, 0.3f, 1, kStage, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timer);
        BodySetup setup;
        setup.state = Actor::kEntering;
        setup.enterTime = c.enterTime;
        setup.facing = c.facing;
        TestSingleBody* body = addBody(setup);
        body->setEnterTimer(c.timer);
        game_.app->overrideSpriteColour_ = false;
        newFrame();
        body->drawEntering({0, 0}, {}, {});
        // The tint stays set.
        EXPECT_TRUE(near(game_.app->spriteColour_, c.colour)) << str(game_.app->spriteColour_);
        EXPECT_TRUE(game_.app->overrideSpriteColour_);
        const auto elements = drawn();
        if (c.scale == 0) {
            for (vre::DrawElement* e : elements)
                EXPECT_EQ(e->bounds().size, Vec2<float>());
            continue;
        }
        ASSERT_EQ(elements.size(), 1u);
        // Grown about the enemy's position, the picture's place with it.
        const float side = c.facing == 1 ? -1.0f : 1.0f;
        const Rect<float> picture = elements[0]->bounds();
        EXPECT_NEAR(picture.size.x, 40 * c.scale, 1e-3);
        EXPECT_NEAR(picture.left(), 100 + side * 15 * c.scale - 20 * c.scale, 1e-3);
        EXPECT_NEAR(picture.bottom(), 40 + 60 * c.scale - 25 * c.scale, 1e-3);
    }
}

TEST_F(SingleBodyEnemyTest, TheShadowShrinksWithHeightAndHidesFrom400Up) {
    const struct {
        float height;
        bool shown;
        float scale;
    } cases[] = {
        {0, true, 1}, {200, true, 0.5f}, {399, true, 0.0025f}, {400, false, 0}, {500, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        BodySetup setup;
        setup.position = {70, map_.ground + c.height};
        const ShadowParams s = addBody(setup)->shadowParams();
        EXPECT_EQ(s.hidden, c.shown ? 0 : -1);
        if (!c.shown)
            continue;
        EXPECT_EQ(s.x, 70);
        EXPECT_EQ(s.y, map_.ground);
        EXPECT_NEAR(s.scaleY, c.scale, 1e-5);
        EXPECT_NEAR(s.width, 32 * c.scale, 1e-4);
    }
}

// Bad pack data

// What the pool is handed for each piece.
class RecordedBodyCuts {
  public:
    RecordedBodyCuts() {
        previous_ = ActorKinds::installCutBody(
            [this](ActorManager*, Map*, const BodyCutRecord& r) -> std::unique_ptr<Actor> {
                records.push_back(r);
                return nullptr;
            });
    }
    ~RecordedBodyCuts() { ActorKinds::installCutBody(std::move(previous_)); }
    std::vector<BodyCutRecord> records;

  private:
    BodyCutFactory previous_;
};

int warningsNaming(LogCapture& log, const std::string& what) {
    int n = 0;
    for (const std::string& m : log.lines()) {
        if (m.find("[WARNING]") != std::string::npos && m.find(what) != std::string::npos)
            ++n;
    }
    return n;
}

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
    EXPECT_EQ(warningsNaming(log, "{202, 1}"), 3);
}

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
    EXPECT_EQ(warningsNaming(log, "picture"), 1);
}

}  // namespace
}  // namespace vosk::test

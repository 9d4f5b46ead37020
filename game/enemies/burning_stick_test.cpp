/*
 * Checks the burning stick in a pool over a recording map and a fake hero set: where it enters by
 * wave and place, its touch swept against the hero, the burn and break on touch, slashes that hurt
 * silently until the killing one, the stun, the fire throw, the exit past the far side, the flame
 * trail, and the freeze while the hero is unavailable. Most tests add a stick, run it with
 * runUntil until it rolls, then step the pool a frame at a time and read what the fake hero
 * recorded: struck rectangles, calls, counted kills and XP.
 */
#include "game/enemies/burning_stick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/app/game_random.h"
#include "game/enemies/forest_beasts_test_support.h"

namespace vosk::test {
namespace {

namespace types = actor_types;

// One frame at 30 per second, passed as both the real and the game time of a step.
constexpr float kFrame = 1.0f / 30;

// The record every stick here uses; only the roll speed varies, and 0 keeps a stick standing under
// a slash.
OrbRecordValues stickValues(float speed = 3) {
    OrbRecordValues v;
    v.name = "config_burning_stick_test";
    v.healthMax = 10;
    v.speedRunMax = speed;
    v.weight = 20;
    v.slashDamage = 4;
    v.damageTimerMax = 0.2f;
    v.attackDistance = 40;
    v.attackDamage = 10;
    v.xpKill = 5;
    return v;
}

// A 1000 wide forest arena with the hero far left of where the sticks enter.
class BurningStickTest : public ForestBeastsFixture {
  protected:
    // Seeding the game random with 3 makes the random picks below, the ignition sound and the
    // throw's speeds, the same on every run.
    BurningStickTest() : ForestBeastsFixture(100) { seedGameRandom(3); }

    BurningStick* addStick(const OrbRecordValues& v = stickValues()) {
        // The stick does not read the position it is given, so (-1, -1) only fills the argument;
        // it places itself at an arena edge.
        return place<BurningStick>([&] {
            return std::make_unique<BurningStick>(pool_.get(), &map_, Vec2<float>(-1, -1), v);
        });
    }
    // A stick past its lighting, rolling.
    BurningStick* rollingStick(const OrbRecordValues& v = stickValues()) {
        BurningStick* s = addStick(v);
        // runUntil answers a positive frame count once the condition held, so this fails if the
        // stick never finishes lighting.
        EXPECT_GT(runUntil([&] { return s->action() == BurningStick::kRolling; }), 0);
        return s;
    }
    // True while the pool still holds any burning stick; a finished break shows as this turning
    // false.
    bool alive() const { return !actorsOfType(types::kBurningStick).empty(); }
    // A slash across the stick where it stands; true when it reported a hit.
    bool slash(BurningStick* s) {
        const Vec2<float> at = s->position();
        pool_->clearSlashPoints();
        // The slash runs 80 wide across the stick, 14 to 17 above its position; clearing the
        // pool's slash points first makes each call a slash of its own.
        return pool_->slashActors({at.x - 40, at.y + 14}, {at.x + 40, at.y + 17}, 0);
    }
    // One price entry holds the factor, and the profile's fire level 0 selects that entry.
    void setFireFactor(float factor) {
        world_.tables().powerPriceCount = 1;
        world_.tables().powerPrices[0][0].value = factor;
        world_.profile().upgrades.powerLevel[0] = 0;
    }
};

// Waves -1, 0 and 2 enter at 1030, 30 past the 1000 wide arena's right edge, facing 0; waves 1 and
// 3 enter at -30, facing 1. The village gives look 0 and every other place look 1.
TEST_F(BurningStickTest, ItEntersOutsideTheStartedArenaFromTheRightOnEvenWavesAndLightsUp) {
    struct Case {
        int wave;
        PlaceId place;
        float x;
        int facing;
        int look;
    };
    const Case cases[] = {
        {-1, PlaceId::BambooForest, 1030, 0, 1}, {0, PlaceId::Village, 1030, 0, 0},
        {1, PlaceId::BambooForest, -30, 1, 1},   {2, PlaceId::Port, 1030, 0, 1},
        {3, PlaceId::Village, -30, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("wave " + std::to_string(c.wave));
        // Clearing the pool leaves only this case's stick in play.
        pool_->clear();
        map_.wave = c.wave;
        map_.setPlace(c.place);
        BurningStick* s = addStick();
        EXPECT_EQ(s->position(), Vec2<float>(c.x, 40));
        EXPECT_EQ(s->facing(), c.facing);
        EXPECT_EQ(s->look(), c.look);
        EXPECT_EQ(s->state(), Actor::kActive);
        EXPECT_EQ(s->action(), BurningStick::kLighting);
        // The rolling velocity is already set while it lights, pointing inward: -3 from the right,
        // +3 from the left.
        EXPECT_FLOAT_EQ(s->velocity().x, c.facing == 0 ? -3 : 3);
        // It lights where it stands, then rolls inward.
        runUntil([&] { return s->action() == BurningStick::kRolling; });
        EXPECT_FLOAT_EQ(s->velocity().x, c.facing == 0 ? -3 : 3);
        const float x = s->position().x;
        pool_->update(kFrame, kFrame);
        // Velocity 3 over one 1/30 s frame moves it 3.333 here, and lighting left the velocity as
        // it was.
        EXPECT_NEAR(s->position().x - x, c.facing == 0 ? -3.333f : 3.333f, 1e-3);
    }
}

TEST_F(BurningStickTest, ItsTouchIsSweptInEighthsOfTheMoveOnlyWhileTheHeroIsNear) {
    // 24 a tick: a frame's move (80) is wider than the touch, yet none passes through a hero.
    BurningStick* s = rollingStick(stickValues(24));
    pool_->update(kFrame, kFrame);
    // With the hero far away no rectangle is tried at all, so struck stays empty.
    EXPECT_TRUE(heroes().struck.empty()) << "the hero is far";

    // Within five reaches (200) of where the stick gets to: eight rectangles.
    const Vec2<float> old = s->position();
    // 150 left of the stick, inside five reaches (attack distance 40, so 200) of where it gets to,
    // which turns the sweep on.
    heroes().position = {old.x - 150, 40};
    pool_->update(kFrame, kFrame);
    const float dx = s->position().x - old.x;
    ASSERT_EQ(heroes().struck.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        const Rect<float>& r = heroes().struck[i];
        EXPECT_NEAR(r.origin.x, old.x - 40 + dx * static_cast<float>(i) / 8, 1e-3) << i;
        EXPECT_FLOAT_EQ(r.origin.y, 40);
        EXPECT_FLOAT_EQ(r.size.x, 80);
        EXPECT_FLOAT_EQ(r.size.y, 60);
    }
    // None of the eight rectangles reported a hit, so it keeps rolling.
    EXPECT_EQ(s->action(), BurningStick::kRolling);
}

TEST_F(BurningStickTest, ATouchBurnsTheHeroBreaksTheStickAndCountsAKillWithoutXp) {
    struct Case {
        PlaceId place;
        const char* effect;
    };
    // The burn call the hero records differs between the two places' looks.
    for (const Case& c : {Case{PlaceId::BambooForest, "effect timer 2 1"},
                          Case{PlaceId::Village, "effect timer 2 2"}}) {
        pool_->clear();
        heroes().calls.clear();
        heroes().countedKills.clear();
        heroes().position = {100, 40};
        // The hero answers no hit while the stick lights and rolls up, and only answers yes once
        // it stands 30 left of the stick.
        heroes().hitAnswer = false;
        map_.setPlace(c.place);
        BurningStick* s = rollingStick();
        heroes().position = {s->position().x - 30, 40};
        heroes().hitAnswer = true;
        heroes().struck.clear();
        pool_->update(kFrame, kFrame);
        EXPECT_EQ(heroes().struck.size(), 1u) << "no rectangle after the first hit";
        EXPECT_EQ(s->action(), BurningStick::kBreaking);
        EXPECT_EQ(heroes().countedKills, std::vector<int>{types::kBurningStick});
        EXPECT_NE(std::find(heroes().calls.begin(), heroes().calls.end(), c.effect),
                  heroes().calls.end());
        // A touch counts the kill but pays no quest XP.
        EXPECT_EQ(heroes().questXp, 0);
        // The break plays out, then the stick is gone.
        EXPECT_GT(runUntil([&] { return !alive(); }, 100), 0);
    }
}

TEST_F(BurningStickTest, ASlashHurtsItSilentlyAndAKillingOnePaysAndBreaksIt) {
    // Quest mode, so a kill's XP lands in questXp.
    world_.profile().play.gameMode = GameMode::Quest;
    OrbRecordValues v = stickValues(0);
    v.healthMax = 8;
    // Speed 0 keeps it under the slash; health 8 with slash damage 4 leaves 4 after the first
    // slash.
    BurningStick* s = rollingStick(v);
    played().clear();
    EXPECT_FALSE(slash(s)) << "a hit that does not kill reports nothing";
    EXPECT_FLOAT_EQ(s->health(), 4);
    EXPECT_TRUE(played().empty());
    EXPECT_TRUE(heroes().slashed.empty());
    EXPECT_EQ(map_.count(10) + map_.count(11), 0) << "no slash mark";
    EXPECT_EQ(s->action(), BurningStick::kRolling);

    // The next after the cooldown kills: XP, the kill's flash, the break.
    pool_->update(0.5f, 0.5f);
    slash(s);
    EXPECT_LE(s->health(), 0);
    // xpKill is 5 in stickValues.
    EXPECT_EQ(heroes().questXp, 5);
    EXPECT_EQ(s->action(), BurningStick::kBreaking);
    EXPECT_EQ(heroes().countedKills, std::vector<int>{types::kBurningStick});
    EXPECT_TRUE(actorsOfType(types::kBurningStick + 1).empty()) << "never cut into pieces";
    EXPECT_GT(runUntil([&] { return !alive(); }, 100), 0);
}

TEST_F(BurningStickTest, TheStunBreaksItInAnyActionButTheBreak) {
    struct Case {
        const char* name;
        std::function<void(BurningStick*)> into;
        int kills;
    };
    // Each case first puts the stick in one action; only a stick already breaking counts no
    // further kill.
    const Case cases[] = {
        {"lighting", [](BurningStick*) {}, 1},
        {"rolling", [this](BurningStick* s) { runUntil([&] { return s->action() == 0; }); }, 1},
        {"thrown", [this](BurningStick* s) { pool_->broadcastPowerStrike(s->position()); }, 1},
        {"breaking", [](BurningStick* s) { s->setAction(BurningStick::kBreaking); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pool_->clear();
        heroes().countedKills.clear();
        BurningStick* s = addStick();
        c.into(s);
        pool_->broadcastPowerEffect(3);
        pool_->update(kFrame, kFrame);
        EXPECT_EQ(s->action(), BurningStick::kBreaking);
        EXPECT_EQ(static_cast<int>(heroes().countedKills.size()), c.kills);
        if (c.kills) {
            // A stun that kills leaves health at exactly 0.
            EXPECT_EQ(s->health(), 0);
        }
        EXPECT_EQ(heroes().questXp, 0);
    }
}

TEST_F(BurningStickTest, TheFireThrowHurtsOnceAtItsTopAndAKillThereRemovesIt) {
    struct Case {
        float factor;
        bool killed;
    };
    // At factor 1 the one hurt takes 4 of its 10 health; at factor 3 the hurt kills it.
    for (const Case& c : {Case{1, false}, Case{3, true}}) {
        SCOPED_TRACE("factor " + std::to_string(c.factor));
        pool_->clear();
        setFireFactor(c.factor);
        Profile& p = world_.profile();
        const int fireKills = p.play.fireKills;
        BurningStick* s = rollingStick();
        // Thrown away from the hero on its left.
        pool_->broadcastPowerStrike({s->position().x - 100, 40});
        EXPECT_EQ(s->action(), BurningStick::kThrown);
        const float vx = s->velocity().x;
        // Both speeds come from random picks: vx 1 or 2, vy 30, 32 or 34.
        EXPECT_TRUE(vx == 1 || vx == 2) << vx;
        const float vy = s->velocity().y;
        EXPECT_TRUE(vy == 30 || vy == 32 || vy == 34) << vy;
        std::vector<float> healths;
        // Records each distinct health; the first entry is the full 10, so a stick removed in the
        // frame of its hurt leaves just that one.
        runUntil([&] {
            if (!alive())
                return true;
            if (healths.empty() || healths.back() != s->health())
                healths.push_back(s->health());
            return s->action() == BurningStick::kRolling;
        });
        if (c.killed) {
            // Removed in the frame of its hurt.
            ASSERT_EQ(healths.size(), 1u);
            EXPECT_FALSE(alive());
            EXPECT_EQ(p.play.fireKills, fireKills + 1);
        } else {
            ASSERT_EQ(healths.size(), 2u) << "one hurt";
            EXPECT_FLOAT_EQ(healths.back(), 6);
            EXPECT_TRUE(alive());
            EXPECT_FLOAT_EQ(s->position().y, 40);
            EXPECT_FLOAT_EQ(s->velocity().x, vx) << "it rolls on with the throw's speed";
            EXPECT_EQ(p.play.fireKills, fireKills);
        }
    }
}

// A stick from the right thrown rightward rolls out of the right side of the arena; it used to
// look only at the edge it first faced and roll on for ever.
TEST_F(BurningStickTest, AThrownStickRollsOutOfTheSideItMovesToward) {
    BurningStick* s = rollingStick();
    // A stick of the default wave enters from the right, facing 0.
    ASSERT_EQ(s->facing(), 0);
    // Thrown rightward, against the way it entered.
    pool_->broadcastPowerStrike({s->position().x - 100, 40});
    runUntil([&] { return s->action() == BurningStick::kRolling; });
    EXPECT_EQ(s->facing(), 1) << "it faces the way it rolls";
    // Back inside a narrower arena: it rolls right and goes 50 past its right bound.
    const float right = s->position().x + 20;
    map_.arenaRight = right;
    float lastX = s->position().x;
    const int frames = runUntil([&] {
        if (!alive())
            return true;
        lastX = s->position().x;
        return false;
    });
    EXPECT_GT(frames, 0) << "removed";
    EXPECT_LE(lastX, right + 50);
    // The last place seen lies within a frame's move below right + 50, so it went in the frame it
    // crossed.
    EXPECT_GT(lastX, right + 50 - 2 * 1.12f) << "in the frame it passed right + 50";
}

TEST_F(BurningStickTest, FlamesTrailItEachFrameByTheFrameRateAndTheLook) {
    struct Case {
        float fps;
        PlaceId place;
        int kind;
        int flames;
    };
    // At 30 fps a frame trails 20 flames and at 60 fps 10; 59.9 fps still counts as the lower rate
    // and gives 20. The forest look sprays kind 3, the village look kind 0.
    for (const Case& c :
         {Case{30, PlaceId::BambooForest, 3, 20}, Case{60, PlaceId::BambooForest, 3, 10},
          Case{59.9f, PlaceId::Village, 0, 20}}) {
        pool_->clear();
        map_.effects.clear();
        map_.setPlace(c.place);
        world_.fps = c.fps;
        BurningStick* s = rollingStick();
        // Clearing after the rollout leaves only this one frame's flames.
        map_.effects.clear();
        const Vec2<float> old = s->position();
        pool_->update(kFrame, kFrame);
        EXPECT_EQ(map_.countSpray(c.kind), c.flames) << c.fps;
        EXPECT_EQ(static_cast<int>(map_.effects.size()), c.flames);
        for (const FakeMap::Effect& e : map_.effects) {
            // Each flame lies between 10 left of the new place and 10 right of the old one, and 40
            // to 110 high.
            EXPECT_GE(e.spawn.position.x, s->position().x - 10.01f);
            EXPECT_LE(e.spawn.position.x, old.x + 10.01f);
            EXPECT_GE(e.spawn.position.y, 40);
            EXPECT_LE(e.spawn.position.y, 110.01f);
            EXPECT_FLOAT_EQ(e.spawn.scale, 0.5f);
            EXPECT_FLOAT_EQ(e.spawn.secondScale, 0.8f);
        }
    }
    // Puts the frame rate back so later tests run at 30.
    world_.fps = 30;
}

TEST_F(BurningStickTest, WhileTheHeroIsUnavailableItIsFrozenAndSilent) {
    heroes().unavailable = true;
    played().clear();
    BurningStick* s = addStick();
    const Vec2<float> at = s->position();
    // 60 frames with no stop condition; the action timer stays at 0 all along.
    runUntil([] { return false; }, 60);
    EXPECT_EQ(s->position(), at);
    EXPECT_EQ(s->actionTimer(), 0);
    EXPECT_TRUE(map_.effects.empty()) << "no flames";
    EXPECT_TRUE(playedFrom(BurningStick::kSoundFolder).empty());
    // Back in play: it lights with one of its two ignition sounds.
    heroes().unavailable = false;
    pool_->update(kFrame, kFrame);
    const std::vector<int> cues = playedFrom(BurningStick::kSoundFolder);
    ASSERT_EQ(cues.size(), 1u);
    // One ignition cue, either of the folder's first two sounds, and the lighting timer has
    // started.
    EXPECT_TRUE(cues[0] == 0 || cues[0] == 1);
    EXPECT_GT(s->actionTimer(), 0);
}

}  // namespace
}  // namespace vosk::test

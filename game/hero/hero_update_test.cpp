/*
 * Runs Hero::update and clampToView frame by frame and checks what a frame writes: achievement
 * flags, the clamped position, leaving the arena and walk-in targets, power charge, level changes,
 * regeneration, fury speeds, values carried between waves, particle sprays on the map, and the
 * two-player records the host publishes and the guest applies. Most tests start from idleHero and
 * set the hero's records through HeroTestAccess before the frame, since update reads them.
 * Table-driven tests reset the profile fields they check at the start of each case, because the
 * fixture's profile is shared by every case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hero/hero.h"
#include "game/hero/hero_test_access.h"
#include "game/hero/hero_test_support.h"
#include "tests/support/log_capture.h"

namespace vosk::test {
namespace {

// One frame at 30 fps.
constexpr float kDt = 1.0f / 30;

class HeroUpdateTest : public HeroTest {
  protected:
    // Standing, so the first update does not run the walk-in.
    std::unique_ptr<Hero> idleHero() {
        auto hero = makeHero({300, 0});
        hero->setState(kHeroStanding);
        return hero;
    }
};

// ---- Achievements ----

TEST_F(HeroUpdateTest, SurvivalFlagsByTimeAndWounds) {
    // Mode 3 sets flags by survival time; hurt clears only the two unhurt ones. A 300 s frame does
    // not yet set the five-minute flag and 600 s does. Modes 1 and 2 set some flags too, modes 0
    // and 4 none.
    const struct {
        int mode;
        float seconds;
        bool hurt;
        int flags[5];  // 1, 3, 5 minutes; 1 and 2 minutes unhurt
    } cases[] = {
        {3, 59, false, {0, 0, 0, 0, 0}},  {3, 60, false, {1, 0, 0, 1, 0}},
        {3, 180, false, {1, 1, 0, 1, 1}}, {3, 300, false, {1, 1, 0, 1, 1}},
        {3, 600, false, {1, 1, 1, 1, 1}}, {3, 600, true, {1, 1, 1, 0, 0}},
        {1, 120, false, {1, 0, 0, 1, 0}}, {2, 180, true, {1, 1, 0, 0, 0}},
        {0, 600, false, {0, 0, 0, 0, 0}}, {4, 600, false, {0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Profile& p = profile();
        p.achievements.survive1MinuteInHardcoreMode = p.achievements.survive3MinuteInHardcoreMode =
            p.achievements.survive5MinuteInHardcoreMode =
                p.achievements.survive1MinuteWithoutWoundInHardcoreMode =
                    p.achievements.survive2MinuteWithoutWoundInHardcoreMode = 0;
        p.play.gameMode = static_cast<GameMode>(c.mode);
        auto hero = idleHero();
        HeroTestAccess::vitals(*hero).hurt = c.hurt;
        // Set 0.01 s short of the mark so the 0.02 s frame crosses it.
        HeroTestAccess::phase(*hero).survivalTime = c.seconds - 0.01f;
        hero->update(0.02f);
        const int got[5] = {p.achievements.survive1MinuteInHardcoreMode,
                            p.achievements.survive3MinuteInHardcoreMode,
                            p.achievements.survive5MinuteInHardcoreMode,
                            p.achievements.survive1MinuteWithoutWoundInHardcoreMode,
                            p.achievements.survive2MinuteWithoutWoundInHardcoreMode};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(got[i], c.flags[i])
                << "mode " << c.mode << " at " << c.seconds << " flag " << i;
    }
}

// 3 kills in one slash set the first flag, 10 the second, 20 the third. Outside slashing the frame
// reads the count and clears it; while slashing it keeps 20 and sets nothing.
TEST_F(HeroUpdateTest, KillsInOneSlash) {
    const struct {
        int kills;
        int state;
        int flags[3];
        int left;
    } cases[] = {
        {2, kHeroStanding, {0, 0, 0}, 0},   {3, kHeroStanding, {1, 0, 0}, 0},
        {10, kHeroStanding, {1, 1, 0}, 0},  {20, kHeroStanding, {1, 1, 1}, 0},
        {20, kHeroSlashing, {0, 0, 0}, 20},
    };
    for (const auto& c : cases) {
        Profile& p = profile();
        p.achievements.kill5ZombiesWith1Slash = p.achievements.kill10ZombiesWith1Slash =
            p.achievements.kill20ZombiesWith1Slash = 0;
        auto hero = idleHero();
        HeroTestAccess::phase(*hero).state = c.state;
        p.achievements.slashKills = c.kills;
        hero->update(kDt);
        EXPECT_EQ(p.achievements.kill5ZombiesWith1Slash, c.flags[0]) << c.kills;
        EXPECT_EQ(p.achievements.kill10ZombiesWith1Slash, c.flags[1]) << c.kills;
        EXPECT_EQ(p.achievements.kill20ZombiesWith1Slash, c.flags[2]) << c.kills;
        EXPECT_EQ(p.achievements.slashKills, c.left) << c.kills;
    }
}

// ---- View clamp ----

TEST_F(HeroUpdateTest, ClampBounds) {
    // Every bound is kept 20 inside: the arena gives 0 to 1000, a fixed camera 260 to 740, or to
    // 772 on display type 2. A right margin takes 80 off the right, also off 740 to give 660, and
    // is dropped while the first player's hero has cleared the arena.
    const struct {
        const char* name;
        bool fixedCamera;
        int display;
        bool margin;
        int firstState;
        bool frozen;
        float left, right;
    } cases[] = {
        {"arena", false, 0, false, kHeroStanding, false, 0, 1000},
        {"fixed camera", true, 0, false, kHeroStanding, false, 260, 740},
        {"fixed camera on a tablet", true, 2, false, kHeroStanding, false, 260, 772},
        {"frozen ignores the fixed camera", true, 0, false, kHeroStanding, true, 0, 1000},
        {"right margin", false, 0, true, kHeroStanding, false, 0, 920},
        {"no margin while leaving", false, 0, true, kHeroArenaCleared, false, 0, 1000},
        {"both", true, 0, true, kHeroStanding, false, 260, 660},
    };
    for (const auto& c : cases) {
        map.fixedCamera = c.fixedCamera;
        map.rightMargin = c.margin;
        world.displayType = c.display;
        auto hero = idleHero();
        // The margin rule reads the first player's hero through the manager, so a separate hero
        // holds that state; manager.first is cleared before this hero goes out of scope.
        Hero first(&manager, &map, {0, 0}, 0, kFirstPlayerHeroId);
        HeroTestAccess::phase(first).state = c.firstState;
        manager.first = &first;
        HeroTestAccess::phase(*hero).frozen = c.frozen;
        HeroTestAccess::motion(*hero).position.x = 5000;
        hero->clampToView(1);
        EXPECT_FLOAT_EQ(hero->position().x, c.right - 20) << c.name;
        HeroTestAccess::motion(*hero).position.x = -5000;
        hero->clampToView(1);
        EXPECT_FLOAT_EQ(hero->position().x, c.left + 20) << c.name;
        manager.first = nullptr;
    }
}

// The 500-frame bound ends the loop if the state never changes; leaving takes the hero past 1100,
// beyond the 1000-wide arena.
TEST_F(HeroUpdateTest, ArenaClearedLeavesPastItsTarget) {
    auto hero = idleHero();
    hero->setState(kHeroArenaCleared);
    int frames = 0;
    while (hero->state() == kHeroArenaCleared && frames++ < 500)
        hero->update(kDt);
    EXPECT_EQ(hero->state(), kHeroLeaveArena);
    EXPECT_GT(hero->position().x, 1100);
}

// One frame from x -100 sets the run target: 100 plainly, 380 in the tutorial, 500 with a fixed
// camera, 760 with the gunslinger left of centre.
TEST_F(HeroUpdateTest, WalkInTargets) {
    const struct {
        const char* name;
        bool tutorial, fixedCamera, gunslinger;
        float target;
    } cases[] = {
        {"plain", false, false, false, 100},
        {"tutorial", true, true, true, 380},
        {"fixed camera", false, true, true, 500},
        {"gunslinger", false, false, true, 760},
    };
    for (const auto& c : cases) {
        map.setPlace(c.tutorial ? PlaceId::Tutorial : PlaceId::BambooForest);
        map.fixedCamera = c.fixedCamera;
        map.gunslingerLeftOfCentre = c.gunslinger;
        auto hero = makeHero({-100, 0});
        hero->update(kDt);
        EXPECT_FLOAT_EQ(hero->motion().runTarget.x, c.target) << c.name;
    }
}

// ---- Charge, levels, regeneration ----

TEST_F(HeroUpdateTest, ChargeGrowsByModeAndRole) {
    // At 2 per second, half a second adds 1. It grows in quest and tower, not in waves or
    // hardcore, and in two-player only for the player's own hero: 100 on the host, 101 on the
    // guest.
    const struct {
        const char* name;
        int mode;
        int role;  // 0 single player, 1 host, 2 guest
        int heroId;
        bool grows;
    } cases[] = {
        {"quest", 0, 0, 100, true},        {"tower", 1, 0, 100, true},
        {"waves", 2, 0, 100, false},       {"hardcore", 3, 0, 100, false},
        {"host's hero", 5, 1, 100, true},  {"host's partner", 5, 1, 101, false},
        {"guest's hero", 5, 2, 101, true}, {"guest's partner", 5, 2, 100, false},
    };
    for (const auto& c : cases) {
        world.twoPlayer().multiplayerActive_ = c.role != 0;
        world.twoPlayer().host_ = c.role == 1;
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        auto hero = makeHero({300, 0}, 0, c.heroId);
        hero->setState(kHeroStanding);
        profile().resetPowerCharges(0);
        hero->update(0.5f);
        EXPECT_FLOAT_EQ(profile().powers.charge[0][0], c.grows ? 1.0f : 0.0f) << c.name;
    }
    // Not while a power runs.
    world.twoPlayer().multiplayerActive_ = false;
    profile().play.gameMode = GameMode::Quest;
    auto hero = idleHero();
    profile().resetPowerCharges(0);
    // A running power timer stops the charge for the frame.
    HeroTestAccess::powers(*hero).timers[3] = 2;
    hero->update(0.5f);
    EXPECT_FLOAT_EQ(profile().powers.charge[0][0], 0);
}

// With unchanged levels only the maxima follow the tables: 150 and health still 50. New levels
// fill both bars to the new maxima, 160 and 60. A later switch to hardcore keeps level 3 rather
// than taking the profile's 1.
TEST_F(HeroUpdateTest, ALevelChangeRereadsTheTables) {
    auto hero = idleHero();
    HeroTestAccess::vitals(*hero).health = 50;
    HeroTestAccess::vitals(*hero).stamina = 10;
    // The same levels: only the maxima follow the tables.
    world.tables().lifePrices.prices[2].value = 150;
    hero->update(kDt);
    EXPECT_FLOAT_EQ(hero->vitals().maxHealth, 150);
    EXPECT_FLOAT_EQ(hero->vitals().health, 50);
    // New levels fill up.
    profile().upgrades.healthLevel = 3;
    profile().upgrades.staminaLevel = 1;
    hero->update(kDt);
    EXPECT_EQ(hero->vitals().healthLevel, 3);
    EXPECT_FLOAT_EQ(hero->vitals().maxHealth, 160);
    EXPECT_FLOAT_EQ(hero->vitals().health, 160);
    EXPECT_FLOAT_EQ(hero->vitals().maxStamina, 60);
    EXPECT_FLOAT_EQ(hero->vitals().stamina, 60);
    // Hardcore keeps level 0.
    profile().play.gameMode = GameMode::Hardcore;
    profile().upgrades.healthLevel = 1;
    hero->update(kDt);
    EXPECT_EQ(hero->vitals().healthLevel, 3);
}

// Regeneration is 5 % of 160 per second, 8; half a second gives 100 + 4. Fury then doubles run 6,
// jump 12 and slash 30, and makes strokes cost nothing.
TEST_F(HeroUpdateTest, WaterRegeneratesAndFuryDoublesSpeeds) {
    auto hero = idleHero();
    HeroTestAccess::vitals(*hero).health = 100;
    HeroTestAccess::powers(*hero).timers[2] = 5;
    hero->update(0.5f);
    // 5 % of 160 per second.
    EXPECT_FLOAT_EQ(hero->vitals().health, 104);
    HeroTestAccess::powers(*hero).timers[1] = 5;
    hero->update(kDt);
    EXPECT_FLOAT_EQ(hero->motion().runSpeed, 12);
    EXPECT_FLOAT_EQ(hero->motion().jumpSpeed, 24);
    EXPECT_FLOAT_EQ(hero->motion().slashSpeed, 60);
    EXPECT_FLOAT_EQ(hero->vitals().strokeCostFactor, 0);
}

// Each waves frame copies health and kills into the profile.
TEST_F(HeroUpdateTest, CarriesHealthAndKillsInWaves) {
    profile().play.gameMode = GameMode::Waves;
    auto hero = idleHero();
    HeroTestAccess::vitals(*hero).health = 77;
    HeroTestAccess::score(*hero).killCount = 9;
    hero->update(kDt);
    EXPECT_FLOAT_EQ(profile().play.carriedHealth, 77);
    EXPECT_EQ(profile().play.carriedKillCount, 9);
}

// ---- Particles ----

TEST_F(HeroUpdateTest, BurningParticlesPerFrameRate) {
    // Timer 0 sprays kind 0 and timer 1 kind 3; in these cases count times fps is always 900, so
    // 30 at 30 fps and 15 at 60.
    const struct {
        float fps;
        bool a, b;
        int count0, count3;
    } cases[] = {{30, true, false, 30, 0},
                 {60, true, false, 15, 0},
                 {60, true, true, 15, 15},
                 {30, false, true, 0, 30}};
    for (const auto& c : cases) {
        world.fps = c.fps;
        auto hero = idleHero();
        map.effects.clear();
        hero->setEffectTimer(c.a ? 1 : 0, 0);
        hero->setEffectTimer(c.b ? 1 : 0, 1);
        hero->update(kDt);
        EXPECT_EQ(map.countSpray(0), c.count0) << c.fps;
        EXPECT_EQ(map.countSpray(3), c.count3) << c.fps;
        for (const auto& e : map.effects) {
            // Within the strip the hero crossed, up to 40 above it, flying upward.
            EXPECT_GE(e.spawn.position.x, 300 - 0.151f);
            EXPECT_LE(e.spawn.position.y, 40.01f);
            EXPECT_GT(e.spawn.vector.y, 0);
            EXPECT_EQ(e.spawn.scale, 0.5f);
            EXPECT_EQ(e.spawn.secondScale, 0.8f);
        }
    }
}

TEST_F(HeroUpdateTest, FuryLeavesFiveAfterimagesPerTwoUnits) {
    auto hero = idleHero();
    HeroTestAccess::powers(*hero).timers[1] = 5;
    // The velocity is per tick; over kDt times kTicksPerSecond ticks it moves the hero 11 units.
    HeroTestAccess::motion(*hero).velocity = {11 / (kDt * Hero::kTicksPerSecond), 0};
    map.effects.clear();
    hero->update(kDt);
    // The move was 11 units: five samples of five still particles.
    EXPECT_EQ(map.countSpray(2), 25);
    EXPECT_EQ(map.effects[0].spawn.vector, Vec2<float>());
    EXPECT_FLOAT_EQ(map.effects[0].spawn.position.x, 300 + 5);
    EXPECT_FLOAT_EQ(map.effects[0].spawn.position.y, 20 + 12);
}

// At 30 fps a 0.1 s frame spawns 30 particles 48 to 96 from the hero, each moving toward it. After
// 0.25 s in all, past a fifth of a second, a further frame spawns none.
TEST_F(HeroUpdateTest, GestureGathersParticlesForAFifthOfASecond) {
    world.fps = 30;
    auto hero = idleHero();
    hero->setState(kHeroGestureBegin);
    map.effects.clear();
    hero->update(0.1f);
    EXPECT_EQ(map.countSpray(2), 30);
    for (const auto& e : map.effects) {
        const Vec2<float> out = e.spawn.position - hero->position();
        EXPECT_LT(dot(out, e.spawn.vector), 0) << "moving inward";
        EXPECT_GE(heroLength(out), 48 - 0.01f);
        EXPECT_LE(heroLength(out), 96 + 0.01f);
    }
    hero->update(0.15f);
    map.effects.clear();
    hero->update(0.1f);
    EXPECT_EQ(map.countSpray(2), 0);
}

// ---- Two-player ----

TEST_F(HeroUpdateTest, HostPublishesTheHeroAndThePartnersStroke) {
    // The host adds one record at the current count, 3 to 4, and copies the stroke to the partner
    // points: status 1 becomes flag 1 and a time of 0.25 becomes age 25.
    twoPlayer(true);
    auto hero = makeHero({300, 0}, 10, kSecondPlayerHeroId);
    hero->setState(kHeroBraking);
    HeroTestAccess::motion(*hero).velocity = {2, 0};
    setStroke(*hero, {{400, 10}, {420, 30}, {440, 50}}, 0.25f);
    HeroTestAccess::stroke(*hero).points[2].segment = 1;
    world.twoPlayer().worldStateCount_ = 3;
    hero->update(kDt);
    ASSERT_EQ(world.twoPlayer().worldStateCount_, 4);
    const WorldStateRecord& r = world.twoPlayer().worldState_[3];
    EXPECT_EQ(r.id, kSecondPlayerHeroId);
    EXPECT_EQ(r.kind, -1);
    EXPECT_FLOAT_EQ(r.x, hero->position().x);
    EXPECT_EQ(r.state, hero->state());
    EXPECT_EQ(r.health, 140);
    EXPECT_EQ(r.stamina, 70);
    EXPECT_EQ(r.slashExitY, 0);
    ASSERT_EQ(world.twoPlayer().partnerStrokePointCount_, 3);
    EXPECT_EQ(world.twoPlayer().partnerStrokePoints_[2].segment, 1);
    EXPECT_EQ(world.twoPlayer().partnerStrokePoints_[1].flag, 1);
    EXPECT_FLOAT_EQ(world.twoPlayer().partnerStrokePoints_[1].y, 30);
    EXPECT_EQ(world.twoPlayer().partnerStrokePoints_[0].age, 25);
    // A full list takes nothing more, and says so once, as for every other record.
    LogCapture log;
    // With the list already full over two frames, the count stays at 100 and the warning appears
    // only once.
    for (int frame = 0; frame < 2; ++frame) {
        world.twoPlayer().worldStateCount_ = TwoPlayerState::kWorldStateRecords;
        hero->update(kDt);
        EXPECT_EQ(world.twoPlayer().worldStateCount_, TwoPlayerState::kWorldStateRecords);
    }
    EXPECT_EQ(log.count("WARNING", "Two-player frame holds 100 records already"), 1) << log.text();
}

// The guest takes only the record with its own id, skipping entry 0, and loads the partner points
// into its stroke; a point's fourth field becomes y and its fifth, divided by 100, its time.
TEST_F(HeroUpdateTest, GuestAppliesItsRecordAndRepairsTheStroke) {
    twoPlayer(false);
    auto hero = makeHero({300, 0}, 10, kSecondPlayerHeroId);
    WorldStateRecord other;
    other.id = kFirstPlayerHeroId;
    other.x = 999;
    WorldStateRecord mine;
    mine.id = kSecondPlayerHeroId;
    mine.x = 250;
    mine.y = 0;
    mine.state = kHeroStanding;
    mine.facing = 0;
    mine.health = 55;
    mine.stamina = 33;
    mine.rotation = 0;
    world.twoPlayer().worldState_[0] = other;
    world.twoPlayer().worldState_[1] = mine;
    world.twoPlayer().worldStateCount_ = 2;
    world.twoPlayer().partnerStrokePointCount_ = 4;
    const PartnerStrokePoint points[] = {
        {0, 0, 10, 400, 10}, {0, 0, 20, 100, 20}, {0, 0, 30, -5, 30}, {0, 0, 40, 120, 40}};
    for (int i = 0; i < 4; ++i)
        world.twoPlayer().partnerStrokePoints_[i] = points[i];
    hero->update(kDt);
    EXPECT_EQ(hero->previousState(), kHeroWalkIn);
    EXPECT_FLOAT_EQ(hero->vitals().health, 55);
    // The record's stamina, then this frame's regeneration (10 x 70 / 80 per second).
    EXPECT_FLOAT_EQ(hero->vitals().stamina, 33 + kDt * 8.75f);
    EXPECT_FLOAT_EQ(hero->position().x, 250);
    EXPECT_EQ(hero->motion().facing, 0);
    ASSERT_EQ(hero->stroke().pointCount, 4);
    // The first point takes the second's place, a bad one its predecessor's.
    EXPECT_EQ(hero->stroke().points[0].x, 20);
    EXPECT_EQ(hero->stroke().points[0].y, 100);
    EXPECT_EQ(hero->stroke().points[2].x, 20);
    EXPECT_EQ(hero->stroke().points[2].y, 100);
    EXPECT_EQ(hero->stroke().points[3].y, 120);
    EXPECT_FLOAT_EQ(hero->stroke().points[3].time, 0.4f);
}

// The unknown state 4711 is refused, leaving standing, while the record's health is still applied;
// 5000 partner points are cut to the stroke capacity.
TEST_F(HeroUpdateTest, GuestRefusesBadStatesAndLongStrokes) {
    twoPlayer(false);
    auto hero = makeHero({300, 0}, 10, kSecondPlayerHeroId);
    hero->setState(kHeroStanding);
    WorldStateRecord mine;
    mine.id = kSecondPlayerHeroId;
    mine.state = 4711;
    mine.health = 20;
    mine.x = 310;
    world.twoPlayer().worldState_[0] = mine;
    world.twoPlayer().worldStateCount_ = 1;
    world.twoPlayer().partnerStrokePointCount_ = 5000;
    hero->update(kDt);
    EXPECT_EQ(hero->state(), kHeroStanding);
    EXPECT_EQ(hero->stroke().pointCount, Hero::kStrokeCapacity);
    // A record for another hero in entry 0 changes nothing.
    world.twoPlayer().worldState_[0].id = 55;
    world.twoPlayer().worldState_[0].health = 0;
    world.twoPlayer().partnerStrokePointCount_ = -3;
    hero->update(kDt);
    EXPECT_FLOAT_EQ(hero->vitals().health, 20);
    EXPECT_EQ(hero->stroke().pointCount, 0);
}

// A health of 0 in the hero's record puts it in the down state.
TEST_F(HeroUpdateTest, GuestGoesDownWhenTheHostSaysSo) {
    twoPlayer(false);
    auto hero = makeHero({300, 0});
    hero->setState(kHeroStanding);
    WorldStateRecord mine;
    mine.id = kFirstPlayerHeroId;
    mine.state = kHeroStanding;
    mine.health = 0;
    mine.x = 310;
    world.twoPlayer().worldState_[0] = mine;
    world.twoPlayer().worldStateCount_ = 1;
    hero->update(kDt);
    EXPECT_EQ(hero->state(), kHeroDown);
}

}  // namespace
}  // namespace vosk::test

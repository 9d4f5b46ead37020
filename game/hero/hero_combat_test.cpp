/*
 * Tests the hero's combat code against a fake map, a recording actor pool and test-access helpers,
 * with a fixture that installs two combo ranges. RecordingHero overrides the sound and state hooks
 * so tests can count cries, orb sounds and state changes without playing anything. Most tests run
 * a table of cases, build a fresh standing hero for each, set its private parts through
 * HeroTestAccess, then call one hit, orb, combo or story-event method and compare health, state,
 * XP and the effects or events the fake map recorded. A second fixture gives the map a real
 * HeroManager so attacks, orbs, heals and revives can be driven through the manager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/enemies/actor_manager.h"
#include "game/hero/hero.h"
#include "game/hero/hero_manager.h"
#include "game/hero/hero_test_access.h"
#include "game/hero/hero_test_support.h"

namespace vosk::test {
namespace {

// Combo ranges of the fixture: 3 to 5 pays 10 (range 0), 6 to 9 pays 25.
constexpr int kRangeZeroBonus = 10;
// kRangeOneBonus differs from range 0's bonus, so the tests can tell which range paid.
constexpr int kRangeOneBonus = 25;
// kDt is one frame at 30 frames a second, the step used when a slash is run frame by frame.
constexpr float kDt = 1.0f / 30;

// The fake map's place by the name the tables use.
PlaceId placeNamed(const std::string& name) {
    static const std::pair<const char*, PlaceId> names[] = {
        {"tutorial", PlaceId::Tutorial}, {"bamboo", PlaceId::BambooForest},
        {"village", PlaceId::Village},   {"port", PlaceId::Port},
        {"ship", PlaceId::Ship},         {"dungeon", PlaceId::ShipDungeon},
        {"cargo", PlaceId::ShipCargo},   {"stairway", PlaceId::Stairway},
        {"sakura", PlaceId::Sakura},     {"variant", PlaceId::SakuraVariant}};
    for (const auto& [n, place] : names)
        if (name == n)
            return place;
    // An unknown name fails the test without stopping it, and falls back to the bamboo forest so
    // the case can still run.
    ADD_FAILURE() << "no place named " << name;
    return PlaceId::BambooForest;
}

// A hero that notes its state changes, cries, orb sounds and loop-sound restarts.
class RecordingHero : public Hero {
  public:
    using Hero::Hero;
    // Each state is recorded and then forwarded, so the hero still really changes state.
    void setState(int state) override {
        states.push_back(state);
        Hero::setState(state);
    }
    void playHurtCry() override { ++hurtCries; }
    void playPushedCry() override { ++pushedCries; }
    void playOrbSound() override { ++orbSounds; }
    void restartLoopSounds() override { ++loopRestarts; }
    std::vector<int> states;
    int hurtCries = 0, pushedCries = 0, orbSounds = 0, loopRestarts = 0;
};

// The fixture gives every test two combo ranges, zero XP, and a map whose actor pool counts
// clears.
class HeroCombatTest : public HeroTest {
  protected:
    HeroCombatTest() {
        world.tables().comboRanges[0] = ComboRange{3, 5, "\"good\"", kRangeZeroBonus};
        world.tables().comboRanges[1] = ComboRange{6, 9, "\"great\"", kRangeOneBonus};
        world.tables().comboRangeCount = 2;
        profile().upgrades.xp = 0;
        // A place like the fixture's with no hero manager of its own yet.
        heroPlace(cutMap);
        // With no hero manager answer, the hero works with its own manager while the map reports
        // none.
        cutMap.heroManagerAnswer = nullptr;
        // The pool is attached so onStoryEvent's clear of the actors can be counted.
        cutMap.pool = &pool;
    }

    // A standing hero with its full health; previous and current position at.
    std::unique_ptr<RecordingHero> standingHero(Vec2<float> at = {300, 0}, int slashId = 0,
                                                int heroId = kFirstPlayerHeroId) {
        auto hero = std::make_unique<RecordingHero>(&manager, &cutMap, at, slashId, heroId);
        // Only the first player's hero is registered as the manager's first hero.
        if (heroId == kFirstPlayerHeroId)
            manager.first = hero.get();
        hero->setState(kHeroStanding);
        // Setting both positions to the same point makes takeHit's swept test check only this
        // spot.
        HeroTestAccess::motion(*hero).position = HeroTestAccess::motion(*hero).previousPosition =
            at;
        // The states list is cleared so a test sees only the changes that follow.
        hero->states.clear();
        return hero;
    }

    // Points of segment, all to be cut, with exact lengths along it.
    static void addSegment(Hero& hero, int segment, const std::vector<Vec2<float>>& points) {
        // length accumulates the distance from the segment's first point, so each point's length
        // is measured along the segment.
        float length = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            if (i > 0) {
                const Vec2<float> d = points[i] - points[i - 1];
                length += std::sqrt(dot(d, d));
            }
            StrokePoint& p =
                HeroTestAccess::stroke(hero)
                    .points[static_cast<size_t>(HeroTestAccess::stroke(hero).pointCount++)];
            p = StrokePoint();
            p.segment = segment;
            p.index = static_cast<int>(i);
            // Status 1 marks each point as one to be cut.
            p.status = 1;
            p.length = length;
            p.x = points[i].x;
            p.y = points[i].y;
        }
        // segmentCount tells the slash how many segments the stroke holds.
        ++HeroTestAccess::stroke(hero).segmentCount;
    }

    FakeMap cutMap;
    RecordingPool pool{&cutMap};
};

// ---- The slash along a stroke ----

TEST_F(HeroCombatTest, AStrokeOfThreeSegmentsIsCutAsAChainPieceByPiece) {
    // Segment 0 runs low, segment 1 lies low ahead (run on), segment 2 high above (leap on);
    // the slash ends high (fall).
    const std::vector<std::vector<Vec2<float>>> segments = {
        {{0, 10}, {30, 10}, {60, 10}}, {{100, 10}, {150, 10}}, {{200, 100}, {250, 100}}};
    const struct {
        int slashId, heroId;
    } players[] = {{0, kFirstPlayerHeroId}, {10, kSecondPlayerHeroId}};
    // Both players run the same stroke, so slash ids 0 and 10 must each reach the map unchanged.
    for (const auto& player : players) {
        SCOPED_TRACE("slash id " + std::to_string(player.slashId));
        cutMap.cuts.clear();
        cutMap.slashesBegun.clear();
        auto hero = standingHero({0, 10}, player.slashId, player.heroId);
        for (size_t s = 0; s < segments.size(); ++s)
            addSegment(*hero, static_cast<int>(s), segments[s]);
        hero->setState(kHeroSlashStart);
        // The 300-frame cap, ten seconds at kDt, stops a hero that never leaves its busy states
        // from hanging the test.
        for (int frame = 0; frame < 300 && isBusy(hero->state()); ++frame)
            hero->update(kDt);

        std::vector<int> chain;
        // Only states from kHeroSlashStart to kHeroLowSlashEnd are kept, so standing and other
        // states do not break the chain.
        for (int s : hero->states)
            if (s >= kHeroSlashStart && s <= kHeroLowSlashEnd)
                chain.push_back(s);
        // Each segment starts and slashes, then ends in a run, a leap or a fall, depending on
        // where the next segment lies.
        const std::vector<int> expected = {kHeroSlashStart, kHeroSlashing, kHeroRunToCut,
                                           kHeroSlashStart, kHeroSlashing, kHeroLeapToCut,
                                           kHeroSlashStart, kHeroSlashing, kHeroFallAfterSlash};
        EXPECT_EQ(chain, expected);
        // One slash is begun per segment, three in all, each with the player's id.
        EXPECT_EQ(cutMap.slashesBegun, std::vector<int>(3, player.slashId));

        std::vector<std::pair<Vec2<float>, Vec2<float>>> pieces;
        for (const auto& segment : segments)
            for (size_t i = 0; i + 1 < segment.size(); ++i)
                pieces.emplace_back(segment[i], segment[i + 1]);
        // Each pair of neighbouring points is cut once: two pieces from segment 0 and one each
        // from segments 1 and 2, four in all.
        ASSERT_EQ(cutMap.cuts.size(), pieces.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(cutMap.cuts[i].p0, pieces[i].first) << i;
            EXPECT_EQ(cutMap.cuts[i].p1, pieces[i].second) << i;
            EXPECT_EQ(cutMap.cuts[i].slashId, player.slashId) << i;
        }
    }
}

// A hero whose target outline lies only right of its anchor (before mirroring).
class RightSidedHero : public RecordingHero {
  public:
    using RecordingHero::RecordingHero;
    // The outline is 20 wide and 50 high, from the anchor rightwards, so mirroring moves it to the
    // anchor's left.
    Polygon targetOutline() override { return Polygon({{0, 0}, {20, 0}, {20, 50}, {0, 50}}); }
};

TEST_F(HeroCombatTest, OwnHeroSlashInterfaceByIdFacingAndState) {
    // A vertical cut at x + 10 meets the outline unmirrored (facing left) only; one at x - 10
    // meets it mirrored (facing right) only.
    const struct {
        int slashId;
        int facing;
        float cutX;
        int state;
        bool result;
        float healthLost;
    } cases[] = {
        {0, 0, 10, kHeroStanding, false, 0},  // the hero's own slash
        {10, 0, 10, kHeroStanding, true, 10},      {10, 1, 10, kHeroStanding, false, 0},
        {10, 1, -10, kHeroStanding, true, 10},     {10, 0, -10, kHeroStanding, false, 0},
        {10, 0, 10, kHeroLeap, true, 0},  // parried while leaping and slashing
        {10, 0, 10, kHeroFallAfterSlash, true, 0}, {10, 0, 10, kHeroLeapToCut, true, 0},
        {10, 0, 10, kHeroRunToCut, true, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.slashId) + " facing " + std::to_string(c.facing) +
                     " x " + std::to_string(c.cutX) + " state " + std::to_string(c.state));
        // The hero stands at x 300 with slash id 0. Unmirrored, the outline covers x 300 to 320;
        // mirrored, 280 to 300.
        RightSidedHero hero(&manager, &cutMap, {300, 0}, 0, kFirstPlayerHeroId);
        // A zero body offset puts the outline exactly on the position.
        HeroTestAccess::motion(hero).bodyOffset = {0, 0};
        HeroTestAccess::phase(hero).state = c.state;
        HeroTestAccess::motion(hero).facing = c.facing;
        const float health = hero.vitals().health;
        cutMap.effects.clear();
        // The cut runs from y −20 to 80, past both ends of the 50-high outline, so the entry and
        // exit are clamped to y 0 and 50.
        EXPECT_EQ(hero.hitBySlash({300 + c.cutX, -20}, {300 + c.cutX, 80}, c.slashId), c.result);
        EXPECT_FLOAT_EQ(health - hero.vitals().health, c.healthLost);
        // One effect of kind 7 is expected per damaging hit, and none for a miss or a parry.
        EXPECT_EQ(cutMap.count(7), c.healthLost > 0 ? 1 : 0);
        if (c.result) {
            EXPECT_EQ(hero.stroke().slashEntry.point, Vec2<float>(300 + c.cutX, 0));
            EXPECT_EQ(hero.stroke().slashExit.point, Vec2<float>(300 + c.cutX, 50));
        }
    }

    // A slash begun by another hero forgets the points; the hero's own keeps them.
    RecordingHero hero(&manager, &cutMap, {300, 0}, 10, kSecondPlayerHeroId);
    for (int id : {10, 0}) {
        // Both flags are set again before each call, so each id is tested from the same start.
        HeroTestAccess::stroke(hero).slashEntry.flag = HeroTestAccess::stroke(hero).slashExit.flag =
            1;
        hero.beginSlash(id);
        EXPECT_EQ(hero.hasSlashEntry(), id == 10) << id;
        EXPECT_EQ(hero.hasSlashExit(), id == 10) << id;
    }
}

// ---- Combo ----

TEST_F(HeroCombatTest, ComboEndsAfterFourSecondsOrWithTheArenaAndPaysItsRange) {
    const struct {
        int count;
        bool arenaCleared;
        int xp;
        int shownBonus;
    } cases[] = {
        {1, false, 0, 0},
        {2, false, kRangeZeroBonus, kRangeZeroBonus},  // no range holds 2
        {4, false, kRangeZeroBonus, kRangeZeroBonus},
        {7, false, kRangeOneBonus, kRangeOneBonus},
        {40, false, kRangeZeroBonus, kRangeZeroBonus},  // beyond every range
        {7, true, kRangeOneBonus, 0},
        {1, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count) + (c.arenaCleared ? " cleared" : ""));
        auto hero = standingHero();
        profile().upgrades.xp = 0;
        // bonus starts at 99 and timeLimit at 2.5, so the test shows both being overwritten.
        HeroTestAccess::score(*hero).combo.count = c.count;
        HeroTestAccess::score(*hero).combo.bonus = 99;
        HeroTestAccess::score(*hero).combo.timeLimit = 2.5f;
        if (c.arenaCleared) {
            // Entering the arena-cleared state is expected to end the combo at once. The check
            // confirms that the limit was reset from 2.5 to 4.
            hero->setState(kHeroArenaCleared);
            EXPECT_EQ(hero->score().combo.timeLimit, 4.0f);
        } else {
            HeroTestAccess::score(*hero).combo.timeLimit = 4.0f;
            // Thirty-nine steps of 0.1 s reach 3.9 s, just under the 4-second limit, so the combo
            // must still be running and unpaid.
            for (int i = 0; i < 39; ++i)
                hero->update(0.1f);
            EXPECT_EQ(hero->score().combo.count, c.count) << "still running at 3.9 s";
            EXPECT_EQ(profile().upgrades.xp, 0);
            // One more step of 0.15 s passes 4 s and closes the combo.
            hero->update(0.15f);
        }
        EXPECT_EQ(hero->score().combo.count, 0);
        EXPECT_EQ(hero->score().combo.timer, 0);
        EXPECT_EQ(profile().upgrades.xp, c.xp);
        // A combo closed by time keeps its paid bonus visible; one closed by the arena shows 0.
        EXPECT_EQ(hero->score().combo.bonus, c.shownBonus);
    }
}

// ---- Hits ----

TEST_F(HeroCombatTest, SweptHitTest) {
    // The hero moves from (0, 0) to (100, 0) in the frame; its box is 20 x 50 above its feet.
    const Rect<float> midway(45, 0, 10, 10);  // first met at 0.4 of the way
    // Centred at x 0, the area would meet only the previous position, which the sweep does not
    // sample. At t 0.2 the gap is already 20, over 15.
    const Rect<float> behind(-5, 0, 10, 10);  // only at the previous position
    // Centred at y 65, the area is 40 above the box centre at the nearest sample, beyond the reach
    // of 30.
    const Rect<float> above(45, 60, 10, 10);  // over the box's top
    const struct {
        const char* name;
        Rect<float> area;
        float health;
        float wind;
        int power;
        bool hit;
    } cases[] = {
        {"midway", midway, 100, 0, kPowerNone, true},
        {"behind", behind, 100, 0, kPowerNone, false},
        {"above", above, 100, 0, kPowerNone, false},
        {"at the end", Rect<float>(105, 45, 10, 10), 100, 0, kPowerNone, true},
        {"no health", midway, 0, 0, kPowerNone, false},
        {"wind", midway, 100, 0.5f, kPowerNone, false},
        {"water", midway, 100, 0, kPowerWater, false},
        {"earth", midway, 100, 0, kPowerEarth, false},
        {"fire", midway, 100, 0, kPowerFire, false},
        {"fury", midway, 100, 0, kPowerFury, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto hero = standingHero({0, 0});
        HeroTestAccess::motion(*hero).position = {100, 0};
        HeroTestAccess::vitals(*hero).health = c.health;
        // A positive first power timer, as in the wind case, blocks the hit.
        HeroTestAccess::powers(*hero).timers[0] = c.wind;
        // Fury lies outside the water-to-fire range, so it alone of the powers still takes the
        // hit.
        HeroTestAccess::powers(*hero).code = c.power;
        EXPECT_EQ(hero->takeHit(5, c.area, 0), c.hit);
        EXPECT_FLOAT_EQ(hero->vitals().health, c.hit ? c.health - 5 : c.health);
        EXPECT_EQ(hero->vitals().hurt, c.hit);
        EXPECT_EQ(hero->vitals().hitFlash.time, c.hit ? hero->vitals().hitFlash.length : 0.0f);
    }
}

TEST_F(HeroCombatTest, AHitFlashesCriesShowsItsEffectAndEndsTheCombo) {
    // This area is centred on x 300, the standing hero's position.
    const Rect<float> onHero(295, 0, 10, 10);
    const struct {
        const char* name;
        float damage;
        int effect;
        int skin;
        int facing;
        bool guest;
        int combo;
        int effectKind;  // 0: none
        int cries;
        int comboAfter, xp;
        float healthLost;
    } cases[] = {
        {"effect 0, skin 0", 5, 0, 0, 1, false, 0, 7, 1, 0, 0, 5},
        {"effect 0, skin 1", 5, 0, 1, 1, false, 0, 8, 1, 0, 0, 5},
        {"effect 0, facing left", 5, 0, 0, 0, false, 0, 7, 1, 0, 0, 5},
        {"effect 1", 5, 1, 0, 1, false, 0, 0, 1, 0, 0, 5},
        {"effect 2", 5, 2, 0, 1, false, 0, 0, 0, 0, 0, 5},
        {"damage 0 keeps the combo", 0, 2, 0, 1, false, 3, 0, 0, 3, 0, 0},
        {"a combo of 1 pays nothing", 5, 2, 0, 1, false, 1, 0, 0, 0, 0, 5},
        {"a combo of 2 pays range 0", 5, 2, 0, 1, false, 2, 0, 0, 0, kRangeZeroBonus, 5},
        {"a combo of 7", 5, 2, 0, 1, false, 7, 0, 0, 0, kRangeOneBonus, 5},
        {"guest", 5, 0, 0, 1, true, 7, 7, 1, 0, kRangeOneBonus, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.guest)
            twoPlayer(false);
        profile().settings.heroSkin = c.skin;
        auto hero = standingHero();
        HeroTestAccess::identity(*hero).skin = c.skin;
        HeroTestAccess::motion(*hero).facing = c.facing;
        HeroTestAccess::score(*hero).combo.count = c.combo;
        HeroTestAccess::score(*hero).combo.bonus = 0;
        // A limit of 2 shows whether the hit closed the combo: a damaging hit resets it to 4,
        // while 0 damage keeps 2.
        HeroTestAccess::score(*hero).combo.timeLimit = 2;
        profile().upgrades.xp = 0;
        cutMap.effects.clear();
        const float health = hero->vitals().health;
        EXPECT_TRUE(hero->takeHit(c.damage, onHero, c.effect));
        EXPECT_EQ(hero->vitals().hitFlash.time, hero->vitals().hitFlash.length);
        EXPECT_FLOAT_EQ(health - hero->vitals().health, c.healthLost);
        EXPECT_EQ(hero->hurtCries, c.cries);
        ASSERT_EQ(cutMap.effects.size(), c.effectKind ? 1u : 0u);
        if (c.effectKind) {
            EXPECT_EQ(cutMap.effects[0].kind, c.effectKind);
            EXPECT_EQ(cutMap.effects[0].spawn.position, hero->position());
            // The effect is expected to be mirrored when the hero faces 0.
            EXPECT_EQ(cutMap.effects[0].spawn.mirrored, c.facing == 0 ? 1 : 0);
            EXPECT_EQ(cutMap.effects[0].spawn.scale, 1.0f);
        }
        EXPECT_EQ(hero->score().combo.count, c.comboAfter);
        EXPECT_EQ(profile().upgrades.xp, c.xp);
        EXPECT_EQ(hero->score().combo.bonus, c.xp);
        EXPECT_EQ(hero->score().combo.timeLimit, c.damage > 0 ? 4.0f : 2.0f);
        // Multiplayer is switched off again so the guest setting does not leak into the next case.
        world.twoPlayer().multiplayerActive_ = false;
    }
}

TEST_F(HeroCombatTest, KnockBackAndPushThrowOnlyFromRunningStandingAndBusyStates) {
    const Rect<float> onHero(295, 0, 10, 10);
    const int throwable[] = {kHeroRunning,
                             kHeroBraking,
                             kHeroStanding,
                             kHeroRunToStroke,
                             kHeroSlashing,
                             kHeroPowerDone,
                             24};
    // In these states a hit still lands and hurts, but the hero keeps its state, velocity and
    // knock-back length.
    const int kept[] = {kHeroKnockedBack,  kHeroRecovering, kHeroDown,
                        kHeroArenaCleared, kHeroPushed,     kHeroLyingDead};
    auto check = [&](int state, bool thrown) {
        SCOPED_TRACE("state " + std::to_string(state));
        auto hero = standingHero();
        HeroTestAccess::phase(*hero).state = state;
        HeroTestAccess::motion(*hero).velocity = {1, 1};
        cutMap.effects.clear();
        const float health = hero->vitals().health;
        // Lift 8 becomes velocity (0, −8) when the hero is thrown.
        EXPECT_TRUE(hero->takeHitKnockBack(5, onHero, 8, 0.75f));
        EXPECT_FLOAT_EQ(health - hero->vitals().health, 5);
        EXPECT_EQ(hero->state(), thrown ? kHeroKnockedBack : state);
        EXPECT_EQ(hero->velocity(), thrown ? Vec2<float>(0, -8) : Vec2<float>(1, 1));
        // 2.0 is the length a hero has before any knock-back sets one; kept states leave it
        // unchanged.
        EXPECT_EQ(hero->vitals().knockBackLength, thrown ? 0.75f : 2.0f);
        EXPECT_EQ(hero->hurtCries, 1);
        // Knock-back spawns exactly one effect, since takeHit with effect 1 spawns none.
        EXPECT_EQ(cutMap.count(7), 1);

        auto pushed = standingHero();
        HeroTestAccess::phase(*pushed).state = state;
        HeroTestAccess::motion(*pushed).velocity = {1, 1};
        // Direction (3, 4) has length 5, so at speed 10 the thrown hero moves at (6, 8).
        EXPECT_TRUE(pushed->takeHitPush(5, onHero, {3, 4}, 10, 0));
        EXPECT_EQ(pushed->state(), thrown ? kHeroPushed : state);
        EXPECT_EQ(pushed->pushedCries, 1);
        // A push passes effect 2, so takeHit does not cry; only the pushed cry is heard.
        EXPECT_EQ(pushed->hurtCries, 0);
        if (thrown) {
            EXPECT_NEAR(pushed->velocity().x, 6, 1e-3f);
            EXPECT_NEAR(pushed->velocity().y, 8, 1e-3f);
        }
    };
    for (int s : throwable)
        check(s, true);
    for (int s : kept)
        check(s, false);
}

TEST_F(HeroCombatTest, APushFacesTheAttackerByItsVariant) {
    const Rect<float> onHero(295, 0, 10, 10);
    const struct {
        Vec2<float> direction;
        int variant;
        float damage;
        int state, facing;
        Vec2<float> velocity;
        int effects;
    } cases[] = {
        {{2, 0}, 0, 5, kHeroPushed, 0, {20, 0}, 1},
        {{-2, 0}, 1, 5, kHeroPushedFar, 1, {-20, 0}, 1},
        {{0, 3}, 0, 5, kHeroPushed, 1, {0, 20}, 1},  // no x: the facing stays
        {{-1, 0}, 0, 0, kHeroPushed, 1, {-20, 0}, 0},
        // No direction: no speed, and no number that is not a number.
        {{0, 0}, 0, 5, kHeroPushed, 1, {0, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.direction.x) + "," + std::to_string(c.direction.y));
        auto hero = standingHero();
        // Every case starts facing 1, so facing 0 afterwards shows that a rightward push turned
        // the hero.
        HeroTestAccess::motion(*hero).facing = 1;
        cutMap.effects.clear();
        // Speed 20 scales each direction to length 20. Example: (−2, 0) becomes (−20, 0).
        EXPECT_TRUE(hero->takeHitPush(c.damage, onHero, c.direction, 20, c.variant));
        EXPECT_EQ(hero->state(), c.state);
        EXPECT_EQ(hero->motion().facing, c.facing);
        EXPECT_NEAR(hero->velocity().x, c.velocity.x, 1e-3f);
        EXPECT_NEAR(hero->velocity().y, c.velocity.y, 1e-3f);
        EXPECT_FALSE(std::isnan(hero->velocity().x) || std::isnan(hero->velocity().y));
        // A zero-damage push spawns no effect but still throws the hero and cries.
        EXPECT_EQ(cutMap.count(7), c.effects);
        EXPECT_EQ(hero->pushedCries, 1);
    }
    // A miss neither pushes nor cries.
    auto hero = standingHero();
    // The area at x 0 to 10 is far from the hero at 300, so the push misses.
    EXPECT_FALSE(hero->takeHitPush(5, Rect<float>(0, 0, 10, 10), {1, 0}, 20, 0));
    EXPECT_EQ(hero->state(), kHeroStanding);
    EXPECT_EQ(hero->pushedCries, 0);
}

// ---- Orbs ----

TEST_F(HeroCombatTest, OrbsByModeAndPlace) {
    loadTuning(R"(<field name="bamboo_forest_orb_xp">1</field>
        <field name="bamboo_forest_orb_health">2</field>
        <field name="village_orb_xp">1.5</field>
        <field name="village_orb_health">3</field>
        <field name="port_orb_xp">2.5</field>
        <field name="port_orb_health">0</field>
        <field name="ship_orb_xp">4</field>
        <field name="ship_orb_health">6</field>
        <field name="stairway_orb_xp">7</field>
        <field name="stairway_orb_health">0</field>
        <field name="sakura_orb_xp">9</field>
        <field name="sakura_orb_health">11</field>)");
    const struct {
        int mode;
        const char* place;
        int n;
        bool result;
        int xp;
        const char* message;  // "" when none
        // Health starts at 50 of a 140 maximum for every case.
        float health;         // from 50 of 140
    } cases[] = {
        {0, "village", 8, true, 12, "+12XP", 74},
        {0, "port", 1, true, 2, "+2.5XP", 50},
        {0, "bamboo", 3, true, 3, "+3XP", 56},
        {0, "ship", 2, true, 8, "+8XP", 62},
        {0, "dungeon", 2, true, 8, "+8XP", 62},
        {0, "cargo", 2, true, 8, "+8XP", 62},
        {0, "stairway", 1, true, 7, "+7XP", 50},
        {0, "sakura", 100, true, 900, "+900XP", 140},  // health capped
        {0, "variant", 2, true, 0, "+0XP", 50},
        {0, "tutorial", 2, true, 2, "+2XP", 54},  // the forest's orbs
        {1, "village", 8, true, 0, "", 50},
        {0, "village", 0, false, 0, "", 50},
        {0, "village", -3, false, 0, "", 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.place) + " mode " + std::to_string(c.mode) + " n " +
                     std::to_string(c.n));
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        profile().upgrades.xp = 0;
        cutMap.setPlace(placeNamed(c.place));
        auto hero = standingHero();
        HeroTestAccess::vitals(*hero).health = 50;
        ASSERT_EQ(hero->vitals().maxHealth, 140);
        // Events already pending are drained, so only the orb calls' events are compared.
        cutMap.context().events().take();
        EXPECT_EQ(hero->addXpOrbs(c.n), c.result);
        EXPECT_EQ(hero->addHealthOrbs(c.n), c.result);
        EXPECT_EQ(profile().upgrades.xp, c.xp);
        // The HUD's line goes to the level as an event, shown for two seconds.
        std::vector<WorldEvent> expected;
        if (*c.message)
            expected.push_back(WorldEvent::message(c.message, 2.0f));
        EXPECT_EQ(cutMap.context().events().take(), expected);
        EXPECT_FLOAT_EQ(hero->vitals().health, c.health);
        EXPECT_EQ(hero->score().xpOrbs, c.result ? c.n : 0);
        EXPECT_EQ(hero->score().healthOrbs, c.result ? c.n : 0);
        // Each call that accepts orbs plays one sound, giving two per successful case.
        EXPECT_EQ(hero->orbSounds, c.result ? 2 : 0);
    }
}

// ---- Story events ----

TEST_F(HeroCombatTest, StoryEventsClearTheActorsAndResetTheHero) {
    const struct {
        int event;
        bool finished;
        int clears;
        bool stands;
        int loopRestarts;
        const char* mapEvent;  // "" when the map hears nothing
    } cases[] = {
        {-10000, true, 1, false, 0, ""}, {-10000, false, 0, false, 1, ""},
        {-9999, true, 1, false, 0, ""},  {-9998, false, 0, false, 1, ""},
        {-9997, true, 1, true, 1, ""},   {-9997, false, 0, false, 1, ""},
        {-9996, true, 1, true, 1, ""},   {-9996, false, 0, false, 1, ""},
        {-9995, true, 1, false, 0, ""},  {-9995, false, 0, false, 0, "-9995 open"},
        {-9994, true, 0, false, 0, ""},  {-10001, false, 0, false, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.event) + (c.finished ? " finished" : " open"));
        pool.clears = 0;
        cutMap.storyEvents.clear();
        auto hero = standingHero();
        // Starting from running makes a move to standing visible.
        HeroTestAccess::phase(*hero).state = kHeroRunning;
        hero->onStoryEvent(c.event, c.finished, 3.5f);
        EXPECT_EQ(pool.clears, c.clears);
        EXPECT_EQ(hero->state(), c.stands ? kHeroStanding : kHeroRunning);
        EXPECT_EQ(hero->loopRestarts, c.loopRestarts);
        EXPECT_EQ(cutMap.storyEvents,
                  *c.mapEvent ? std::vector<std::string>{c.mapEvent} : std::vector<std::string>{});
    }
}

// ---- Through the hero manager ----

class HeroManagerCombatTest : public HeroCombatTest {
  protected:
    HeroManagerCombatTest() { freshManager(); }

    // The map's own hero manager, new and empty.
    void freshManager() {
        // The map owns the manager, and the raw pointer lets tests call it directly.
        cutMap.heroManager_ = std::make_unique<HeroManager>(&cutMap);
        heroes = cutMap.heroManagerAnswer = cutMap.heroManager_.get();
    }

    // The players' heroes standing at x.
    Hero* spawn(float x) {
        heroes->spawnHero({x, 0});
        // The newly spawned hero is the last in the manager's list.
        Hero* h = heroes->hero(heroes->count() - 1);
        h->setState(kHeroStanding);
        HeroTestAccess::motion(*h).position = HeroTestAccess::motion(*h).previousPosition = {x, 0};
        return h;
    }

    HeroManager* heroes = nullptr;
};

TEST_F(HeroManagerCombatTest, OneAttackTestsBothPlayersHeroes) {
    const struct {
        const char* name;
        Rect<float> area;
        bool result;
        float firstLost, secondLost;
    } cases[] = {
        {"both", Rect<float>(90, 0, 220, 10), true, 5, 5},
        {"second only", Rect<float>(295, 0, 10, 10), true, 0, 5},
        {"first only", Rect<float>(95, 0, 10, 10), true, 5, 0},
        {"neither", Rect<float>(195, 0, 10, 10), false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshManager();
        // An empty manager reports no hit.
        EXPECT_FALSE(heroes->hitHeroesInRect(5, c.area)) << "no hero yet";
        Hero* first = spawn(100);
        Hero* second = spawn(300);
        const float full = first->vitals().health;
        EXPECT_EQ(heroes->hitHeroesInRect(5, c.area), c.result);
        EXPECT_FLOAT_EQ(full - first->vitals().health, c.firstLost);
        EXPECT_FLOAT_EQ(full - second->vitals().health, c.secondLost);
        // Health is restored so each later call measures from full.
        HeroTestAccess::vitals(*first).health = HeroTestAccess::vitals(*second).health = full;
        EXPECT_EQ(heroes->hitHeroesKnockBack(5, c.area, 4, 1), c.result);
        EXPECT_EQ(first->state(), c.firstLost > 0 ? kHeroKnockedBack : kHeroStanding);
        EXPECT_EQ(second->state(), c.secondLost > 0 ? kHeroKnockedBack : kHeroStanding);
        first->setState(kHeroStanding);
        second->setState(kHeroStanding);
        // Variant 1 makes every pushed hero end as kHeroPushedFar.
        EXPECT_EQ(heroes->hitHeroesPush(5, c.area, {1, 0}, 10, 1), c.result);
        EXPECT_EQ(first->state(), c.firstLost > 0 ? kHeroPushedFar : kHeroStanding);
        EXPECT_EQ(second->state(), c.secondLost > 0 ? kHeroPushedFar : kHeroStanding);
    }
}

TEST_F(HeroManagerCombatTest, TheEnemiesPlainHitShowsItsEffectOnlyWithDamage) {
    Hero* hero = spawn(300);
    for (float damage : {0.0f, 4.0f}) {
        cutMap.effects.clear();
        // A zero-damage hit still reports true but spawns no effect.
        EXPECT_TRUE(heroes->hitHeroesInRect(damage, Rect<float>(295, 0, 10, 10)));
        EXPECT_EQ(cutMap.count(7), damage > 0 ? 1 : 0) << damage;
    }
    // Only the 4-damage hit lowered health.
    EXPECT_FLOAT_EQ(hero->vitals().health, hero->vitals().maxHealth - 4);
}

TEST_F(HeroManagerCombatTest, OrbsAndTheTowerHealGoToTheControlledHero) {
    // With no hero spawned, orbs and the heal are all refused.
    EXPECT_FALSE(heroes->addHealthOrbs(1));
    EXPECT_FALSE(heroes->addXpOrbs(1));
    EXPECT_FALSE(heroes->endCombo(10));
    loadTuning(R"(<field name="village_orb_health">3</field>)");
    cutMap.setPlace(PlaceId::Village);
    Hero* hero = spawn(300);
    HeroTestAccess::vitals(*hero).health = 50;
    EXPECT_TRUE(heroes->addHealthOrbs(2));
    EXPECT_TRUE(heroes->addXpOrbs(2));
    EXPECT_FALSE(heroes->addXpOrbs(0));
    // Two orbs at 3 health each raise 50 to 56.
    EXPECT_FLOAT_EQ(hero->vitals().health, 56);
    // Two health orbs plus two XP orbs make four; the refused call with 0 adds none.
    EXPECT_EQ(heroes->orbsCollected(), 4);

    // The heal pays the combo, shows no bonus and stops at the maximum.
    const struct {
        int combo;
        float heal;
        int xp;
        float health;
    } cases[] = {{7, 30, kRangeOneBonus, 86}, {1, 30, 0, 86}, {40, 500, kRangeZeroBonus, 140}};
    for (const auto& c : cases) {
        HeroTestAccess::vitals(*hero).health = 56;
        HeroTestAccess::score(*hero).combo.count = c.combo;
        HeroTestAccess::score(*hero).combo.timer = 1;
        HeroTestAccess::score(*hero).combo.timeLimit = 2;
        HeroTestAccess::score(*hero).combo.bonus = 99;
        profile().upgrades.xp = 0;
        EXPECT_TRUE(heroes->endCombo(c.heal));
        EXPECT_EQ(profile().upgrades.xp, c.xp) << c.combo;
        // The heal pays the combo but shows no bonus.
        EXPECT_EQ(heroes->lastComboBonus(), 0);
        EXPECT_EQ(hero->score().combo.count, 0);
        EXPECT_EQ(hero->score().combo.timer, 0);
        EXPECT_EQ(hero->score().combo.timeLimit, 4.0f);
        EXPECT_FLOAT_EQ(hero->vitals().health, c.health);
    }
}

TEST_F(HeroManagerCombatTest, ReviveGivesTheFallenHeroAQuarterOfTheLivingOnesTop) {
    const struct {
        float firstHealth, secondHealth;
        float firstTop, secondTop;
        bool result;
        float firstAfter, secondAfter;
    } cases[] = {
        {100, 0, 300, 300, true, 100, 75},     {0, 100, 300, 300, true, 75, 100},
        {100, -5, 300, 60, true, 100, 60},  // the fallen one's own top holds
        {100, 100, 300, 300, false, 100, 100}, {0, -5, 300, 300, false, 0, -5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.firstHealth) + " / " + std::to_string(c.secondHealth));
        freshManager();
        Hero* first = spawn(100);
        // A lone hero has no partner to revive.
        EXPECT_FALSE(heroes->reviveFallenPartner()) << "alone";
        Hero* second = spawn(300);
        HeroTestAccess::vitals(*first).health = c.firstHealth;
        HeroTestAccess::vitals(*second).health = c.secondHealth;
        HeroTestAccess::vitals(*first).topMaxHealth = c.firstTop;
        HeroTestAccess::vitals(*second).topMaxHealth = c.secondTop;
        // Heroes at 0 health or below lie dead, as a fallen hero would.
        HeroTestAccess::phase(*first).state = c.firstHealth > 0 ? kHeroRunning : kHeroLyingDead;
        HeroTestAccess::phase(*second).state = c.secondHealth > 0 ? kHeroRunning : kHeroLyingDead;
        EXPECT_EQ(heroes->reviveFallenPartner(), c.result);
        EXPECT_FLOAT_EQ(first->vitals().health, c.firstAfter);
        EXPECT_FLOAT_EQ(second->vitals().health, c.secondAfter);
        const bool firstRevived = c.result && c.firstHealth <= 0;
        const bool secondRevived = c.result && c.secondHealth <= 0;
        EXPECT_EQ(first->state() == kHeroStanding, firstRevived);
        EXPECT_EQ(second->state() == kHeroStanding, secondRevived);
    }
}

// A hero that notes every slash test it is asked for.
class WatchedHero : public Hero {
  public:
    using Hero::Hero;
    // Both overrides count the call before forwarding it, so any slash test on this hero shows up
    // in tests.
    bool slash(const Vec2<float>& p0, const Vec2<float>& p1, int id) override {
        ++tests;
        return Hero::slash(p0, p1, id);
    }
    bool hitBySlash(const Vec2<float>& p0, const Vec2<float>& p1, int id) override {
        ++tests;
        return Hero::hitBySlash(p0, p1, id);
    }
    int tests = 0;
};

TEST_F(HeroManagerCombatTest, PlayerSlashesReachNoHero) {
    auto manager = std::make_unique<StandInSamuraiManager>(&cutMap);
    manager->samurai = [this](HeroManager* m, const Vec2<float>& at) -> std::unique_ptr<Hero> {
        // This hero is built with slash id 100 and id 102.
        return std::make_unique<WatchedHero>(m, &cutMap, at, 100, 102);
    };
    heroes = cutMap.heroManagerAnswer = manager.get();
    cutMap.heroManager_ = std::move(manager);
    ASSERT_TRUE(heroes->spawnSamuraiHero({300, 0}));
    auto* watched = static_cast<WatchedHero*>(heroes->hero(0));
    const float health = watched->vitals().health;
    // Straight through its body, with every slash id.
    for (int id : {0, 10, 100})
        EXPECT_FALSE(heroes->slashHeroes({250, 20}, {350, 20}, id));
    // A count of 0 means no slash call reached the hero, not even with its own id.
    EXPECT_EQ(watched->tests, 0);
    EXPECT_EQ(watched->vitals().health, health);
}

TEST_F(HeroManagerCombatTest, ASlashThroughThePartnerLeavesItUnharmed) {
    Hero* first = spawn(100);
    Hero* second = spawn(300);
    const float health = second->vitals().health;
    // A low cut from the first hero straight through the second.
    addSegment(*first, 0, {{100, 20}, {300, 20}, {400, 20}});
    first->setState(kHeroSlashStart);
    // The manager updates both heroes, so the second hero is present during the whole slash.
    for (int frame = 0; frame < 300 && isBusy(first->state()); ++frame)
        heroes->updateHeroes(kDt);
    // The three points give two pieces, and both are expected to report no cut.
    ASSERT_EQ(cutMap.cuts.size(), 2u);
    for (const auto& cut : cutMap.cuts)
        EXPECT_FALSE(cut.cut);
    EXPECT_EQ(second->vitals().health, health);
    EXPECT_LE(second->vitals().hitFlash.time, 0);
    // Neither slash point is set on the partner, so it was never treated as slashed.
    EXPECT_FALSE(second->hasSlashEntry() || second->hasSlashExit());
    EXPECT_EQ(second->state(), kHeroStanding);
}

}  // namespace
}  // namespace vosk::test

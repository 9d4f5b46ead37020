/*
 * Tests HeroManager through StandInSamuraiManager, whose samurai factory a test fills through
 * installSamurai before a samurai can spawn. The fixture loads a picture pack with a shadow image
 * and tuning giving XP and power charge per slash, then builds a fresh manager on the fixture's
 * map. Tests spawn the players' heroes with spawnFirst and spawnSecond, then set hero fields
 * directly through HeroTestAccess and read the manager's answers. Role tests switch the two-player
 * flags before spawning and rebuild the manager for each case, so no hero is left over from the
 * previous one.
 */
#include "game/hero/hero_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/batch.h"
#include "engine/render/engine.h"
#include "game/app/game_random.h"
#include "game/hero/hero.h"
#include "game/hero/hero_test_support.h"
#include "game/hero/samurai_hero.h"

namespace vosk::test {
namespace {

constexpr int kShadowWidth = 32;

// Pack 78 with the trail pictures and the shadow picture {78, 202} over one page.
std::vector<uint8_t> picturesWithShadow() {
    tools::PackWriter p;
    const res::Id page(78, 203);
    for (int i = 0; i <= 202; ++i) {
        // Image 202 is the shadow at kShadowWidth and image 143 is kStampSize; every other image
        // is 1 pixel square, so all 203 indices up to the shadow exist in the pack.
        const int size = i == 202 ? kShadowWidth : i == 143 ? kStampSize : 1;
        p.addImage(page, 0, 0, static_cast<uint16_t>(size), static_cast<uint16_t>(size));
    }
    // One 32 by 32 texture, all bytes 255 (4 bytes per pixel), backs the page.
    p.addTexture(1, 32, 32, std::vector<uint8_t>(32 * 32 * 4, 255));
    return p.build();
}

// The computer-driven samurai as the manager sees it.
class FakeSamurai : public Hero {
  public:
    // The two numeric arguments are passed to Hero unchanged; their meaning is not used by these
    // tests.
    FakeSamurai(HeroManager* manager, HeroPlace* map, const Vec2<float>& at)
        : Hero(manager, map, at, 100, 102) {}
    // These three overrides are what the manager's samurai queries read: computer-driven, type
    // code 32 (kSamuraiTypeCode), and a health ratio of 0.4 that samuraiHealthRatio must report
    // unchanged.
    int isComputerDriven() override { return 1; }
    int typeCode() override { return 32; }
    float healthRatio() override { return 0.4f; }
};

class HeroManagerTest : public HeroTest {
  protected:
    HeroManagerTest() {
        bundle.writeFile("78", "mp", picturesWithShadow());
        // A slash gives 1.9 XP and 4 power charge unless a test reloads the tuning.
        loadTuning(R"(<field name="xp_per_slash">1.9</field>
            <field name="power_value_per_slash">4</field>)");
        heroes = std::make_unique<StandInSamuraiManager>(&map);
    }

    void installSamurai() {
        // Each call makes a new FakeSamurai on the fixture's map, owned by the manager that asks.
        heroes->samurai = [this](HeroManager* m, const Vec2<float>& at) -> std::unique_ptr<Hero> {
            return std::make_unique<FakeSamurai>(m, &map, at);
        };
    }
    // The players' heroes, standing at x 100 and 300.
    Hero* spawnFirst() { return spawnStanding(100, &HeroManager::firstPlayerHero); }
    Hero* spawnSecond() { return spawnStanding(300, &HeroManager::secondPlayerHero); }
    template <typename Pick>
    Hero* spawnStanding(float x, Pick pick) {
        // Call spawnSecond only after spawnFirst: spawning hands out the first player's hero
        // before the second's, so on its own the pick would return null and setState would
        // dereference it.
        heroes->spawnHero({x, 0});
        // Pick is a pointer to a member function; it is a template because firstPlayerHero is
        // virtual and non-const while secondPlayerHero is const, so the two pointers differ in
        // type.
        Hero* h = ((*heroes).*pick)();
        h->setState(kHeroStanding);
        // The position is set after the spawn, so the hero stands exactly at (x, 0) whatever point
        // spawning placed it at.
        HeroTestAccess::motion(*h).position = {x, 0};
        return h;
    }

    // Drops what was drawn; the next frame sees the whole canvas.
    void nextFrame() {
        // Flushing drops the previous frame's batches, so drawnSprites sees only what the next
        // draw call adds.
        world.engine.flush();
        world.engine.setViewport(Rect<float>(0, 0, 480, 320));
    }
    // The sprites drawn this frame: their width and centre, in drawing order.
    std::vector<std::pair<float, Vec2<float>>> drawnSprites() {
        std::vector<std::pair<float, Vec2<float>>> out;
        for (const vre::Batch& batch : world.engine.batches())
            for (const vre::DrawElement& element : batch.elements())
                if (const auto* sprite = dynamic_cast<const SpriteElement*>(&element)) {
                    const Vec2<float>* c = sprite->corners();
                    const Vec2<float> across = c[2] - c[0];
                    // The distance from corner 0 to corner 2 is taken as the width and the
                    // midpoint of corners 0 and 3 as the centre; the width and position checks
                    // below rely on this corner order.
                    out.push_back({std::sqrt(dot(across, across)), (c[0] + c[3]) * 0.5f});
                }
        return out;
    }

    std::unique_ptr<StandInSamuraiManager> heroes;
};

// ---- Spawning ----

TEST_F(HeroManagerTest, SpawnsThePlayersThenTheSamuraiAndRefusesAFourth) {
    // Without the factory, spawn kind 1 would fail and the samurai slot would stay empty.
    installSamurai();
    ASSERT_TRUE(heroes->spawn(0, {100, 0}));
    ASSERT_TRUE(heroes->spawn(0, {300, 0}));
    ASSERT_TRUE(heroes->spawn(1, {500, 0}));
    Hero* first = heroes->firstPlayerHero();
    Hero* second = heroes->secondPlayerHero();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The first player's hero takes identity 100 with slash id 0; the second takes 101 with slash
    // id 10.
    EXPECT_EQ(first->identity().heroId, 100);
    EXPECT_EQ(first->identity().slashId, 0);
    EXPECT_EQ(second->identity().heroId, 101);
    EXPECT_EQ(second->identity().slashId, 10);
    EXPECT_EQ(heroes->hero(0), first);
    EXPECT_EQ(heroes->hero(1), second);
    EXPECT_EQ(heroes->hero(2)->typeCode(), 32);

    // Both kinds are refused once all three slots are taken, and nothing changes: the count, both
    // player heroes and the free-slot search stay as they were.
    EXPECT_FALSE(heroes->spawn(0, {700, 0}));
    EXPECT_FALSE(heroes->spawn(1, {700, 0}));
    EXPECT_EQ(heroes->count(), 3);
    EXPECT_EQ(heroes->firstPlayerHero(), first);
    EXPECT_EQ(heroes->secondPlayerHero(), second);
    EXPECT_EQ(heroes->findFreeSlot(), -1);
}

TEST_F(HeroManagerTest, TheSamuraiKindIsTheComputerDrivenSamuraiHero) {
    HeroManager manager(&map);
    ASSERT_TRUE(manager.spawnSamuraiHero({500, 0}));
    ASSERT_NE(dynamic_cast<SamuraiHero*>(manager.hero(0)), nullptr);
    EXPECT_EQ(manager.samuraiTypeCode(), 32);
    EXPECT_EQ(manager.countComputerHeroes(), 1);
    // The samurai in slot 0 is no player's hero, so firstPlayerHero stays null.
    EXPECT_EQ(manager.firstPlayerHero(), nullptr);
}

TEST_F(HeroManagerTest, ASamuraiNotMadeSpawnsNothingAndAMadeOneIsCountedAsComputerDriven) {
    // A failed samurai spawn leaves every samurai query at its neutral value: type code -1, health
    // ratio 0, computer count 0.
    EXPECT_FALSE(heroes->spawnSamuraiHero({500, 0}));
    EXPECT_EQ(heroes->count(), 0);
    EXPECT_EQ(heroes->samuraiTypeCode(), -1);
    EXPECT_EQ(heroes->samuraiHealthRatio(), 0);
    EXPECT_EQ(heroes->countComputerHeroes(), 0);

    spawnFirst();
    EXPECT_EQ(heroes->samuraiTypeCode(), -1);
    installSamurai();
    // With the first player's hero already in slot 0, the samurai lands in slot 1 but is still
    // counted only as computer-driven.
    ASSERT_TRUE(heroes->spawnSamuraiHero({500, 0}));
    EXPECT_EQ(heroes->samuraiTypeCode(), 32);
    EXPECT_FLOAT_EQ(heroes->samuraiHealthRatio(), 0.4f);
    EXPECT_EQ(heroes->countComputerHeroes(), 1);
    // The samurai is neither player's hero.
    EXPECT_EQ(heroes->secondPlayerHero(), nullptr);
}

TEST_F(HeroManagerTest, WithoutHeroesTheFirstPlayerIsNullAndBroadcastsDoNothing) {
    EXPECT_EQ(heroes->firstPlayerHero(), nullptr);
    // Each broadcast and player-flag operation runs with no hero at all; the test passes as long
    // as none of them touches a null hero.
    heroes->stopLoopSounds();
    heroes->restartLoopSounds();
    heroes->updateHeroes(0.1f);
    heroes->beginSlash(0);
    heroes->touchBegan({10, 100}, {}, 0, 0);
    heroes->runLeft(1);
    heroes->releaseRight(0);
    EXPECT_FALSE(heroes->enterArena());
    EXPECT_FALSE(heroes->finishArena());
}

// ---- Drawing ----

TEST_F(HeroManagerTest, DrawsFromTheLastSlotToTheFirstAndScalesShadows) {
    Hero* first = spawnFirst();
    Hero* second = spawnSecond();
    nextFrame();
    heroes->drawHeroes({0, 0}, Rect<float>(0, 0, 480, 320), Transform{});
    auto bodies = drawnSprites();
    ASSERT_GE(bodies.size(), 2u);
    // The hero at x 300 is drawn before the one at x 100, showing that slot 1 is drawn before slot
    // 0.
    EXPECT_GT(bodies.front().second.x, bodies.back().second.x) << "the second hero first";

    // Heights 0, 200 and 400 above the ground: whole, half and no shadow.
    map.ground = 10;
    // With the ground at y 10, the first hero is at height 0 and the second at height 200.
    HeroTestAccess::motion(*first).position = {100, 10};
    HeroTestAccess::motion(*second).position = {300, 210};
    nextFrame();
    heroes->drawShadows({5, 7}, Rect<float>(0, 0, 480, 320), Transform{});
    auto shadows = drawnSprites();
    ASSERT_EQ(shadows.size(), 2u);
    const float bodyWidth = first->motion().bodyWidth;
    ASSERT_GT(bodyWidth, 0);
    // shadows[0] is the second hero's, since it is drawn first: at height 200 its shadow is half
    // the body width and sits at the ground, 10, plus the offset's y, 7.
    EXPECT_NEAR(shadows[0].first, bodyWidth / 2, 0.01f);
    EXPECT_NEAR(shadows[0].second.y, 10 + 7, 0.01f);
    EXPECT_NEAR(shadows[1].first, bodyWidth, 0.01f);
    // At height 0 the first hero's shadow is the full body width, placed at its shadowParams x
    // plus the offset's x, 5.
    EXPECT_NEAR(shadows[1].second.x, first->shadowParams().x + 5, 0.01f);

    // At height 400 the second hero casts no shadow, so only the first hero's sprite is drawn.
    HeroTestAccess::motion(*second).position = {300, 410};
    nextFrame();
    heroes->drawShadows({0, 0}, Rect<float>(0, 0, 480, 320), Transform{});
    EXPECT_EQ(drawnSprites().size(), 1u);
}

// ---- Queries ----

enum Role { kNone, kSingle, kHost, kGuest };

TEST_F(HeroManagerTest, QueriesPickTheirHeroByRole) {
    struct Query {
        const char* name;
        std::function<float(HeroManager&)> ask;
        // answers is indexed by Role, so the column order depends on the enum's order kNone,
        // kSingle, kHost, kGuest staying 0 to 3.
        float answers[4];  // none, single player, host, guest
    };
    // Worked values: health ratio is 80/160 = 0.5 for the first hero and 40/160 = 0.25 for the
    // second; max health ratio is 120/160 = 0.75; stamina cap is 40/80 = 0.5; aim x is position
    // plus velocity (100 + 2 = 102, 300 - 3 = 297); orbs are 1 XP orb plus 2 health orbs = 3.
    const Query queries[] = {
        {"health", [](HeroManager& m) { return m.heroHealth(); }, {0, 80, 80, 40}},
        {"health ratio", [](HeroManager& m) { return m.healthRatio(); }, {0, 0.5f, 0.5f, 0.25f}},
        {"max health ratio",
         [](HeroManager& m) { return m.maxHealthRatio(); },
         {0, 0.75f, 0.75f, 1}},
        {"stamina ratio", [](HeroManager& m) { return m.staminaRatio(); }, {0, 1, 1, 0.5f}},
        {"stamina cap", [](HeroManager& m) { return m.staminaCapRatio(); }, {0, 0.5f, 0.5f, 1}},
        {"combo", [](HeroManager& m) { return float(m.comboCount()); }, {0, 3, 3, 5}},
        {"combo timer",
         [](HeroManager& m) { return m.comboTimerRatio(); },
         {0, 0.25f, 0.25f, 0.5f}},
        {"combo bonus", [](HeroManager& m) { return float(m.lastComboBonus()); }, {0, 30, 30, 50}},
        {"in action", [](HeroManager& m) { return float(m.isHeroInAction()); }, {0, 0, 0, 1}},
        {"knocked back", [](HeroManager& m) { return float(m.isHeroKnockedBack()); }, {0, 0, 0, 0}},
        {"slow motion", [](HeroManager& m) { return float(m.isSlowMotionState()); }, {0, 0, 0, 0}},
        {"x", [](HeroManager& m) { return m.heroPosition().x; }, {0, 100, 100, 300}},
        {"vx", [](HeroManager& m) { return m.heroVelocity().x; }, {0, 2, 2, -3}},
        {"aim x", [](HeroManager& m) { return m.aimPoint().x; }, {0, 102, 102, 297}},
        {"aim y", [](HeroManager& m) { return m.aimPoint().y; }, {0, 30, 30, 30}},
        {"kills", [](HeroManager& m) { return float(m.killCount()); }, {0, 7, 7, 7}},
        {"survival", [](HeroManager& m) { return m.survivalTime(); }, {0, 12, 12, 12}},
        {"entering", [](HeroManager& m) { return float(m.isHeroEntering()); }, {0, 1, 1, 1}},
        {"finishing", [](HeroManager& m) { return float(m.isHeroFinishingArena()); }, {0, 0, 0, 0}},
        {"exit state", [](HeroManager& m) { return float(m.isHeroInExitState()); }, {0, 0, 0, 0}},
        {"unavailable", [](HeroManager& m) { return float(m.isHeroUnavailable()); }, {0, 1, 1, 1}},
        {"facing left", [](HeroManager& m) { return float(m.isHeroFacingLeft()); }, {0, 1, 1, 1}},
        {"best combo", [](HeroManager& m) { return float(m.bestCombo()); }, {0, 4, 4, 4}},
        {"orbs", [](HeroManager& m) { return float(m.orbsCollected()); }, {0, 3, 3, 3}},
        {"earth uses", [](HeroManager& m) { return float(m.powerUseCount()); }, {0, 2, 2, 2}},
        {"fury", [](HeroManager& m) { return float(m.isDamageBoostActive()); }, {0, 1, 1, 1}},
        {"water", [](HeroManager& m) { return float(m.isThirdPowerActive()); }, {0, 0, 0, 0}},
        {"power 28-34",
         [](HeroManager& m) { return float(m.isHeroPowerCode28to34()); },
         {0, 0, 0, 0}},
        {"stroke x", [](HeroManager& m) { return m.firstStrokePoint().x; }, {0, 11, 11, 11}},
        {"any alive", [](HeroManager& m) { return float(m.isAnyHeroAlive()); }, {0, 1, 1, 1}},
        {"first only alive",
         [](HeroManager& m) { return float(m.isFirstPlayerOnlyAlive()); },
         {0, 0, 0, 0}},
        {"second only alive",
         [](HeroManager& m) { return float(m.isSecondPlayerOnlyAlive()); },
         {0, 0, 0, 0}},
        {"down", [](HeroManager& m) { return float(m.areHeroesDown()); }, {0, 0, 0, 0}},
        {"dim", [](HeroManager& m) { return m.sceneDimLevel(); }, {0, 5, 5, 5}},
        {"samurai", [](HeroManager& m) { return float(m.samuraiTypeCode()); }, {-1, -1, -1, -1}},
        {"computer", [](HeroManager& m) { return float(m.countComputerHeroes()); }, {0, 0, 0, 0}},
    };
    for (Role setup : {kNone, kSingle, kHost, kGuest}) {
        SCOPED_TRACE("setup " + std::to_string(setup));
        // A fresh manager for each role, so the previous role's heroes are gone before the flags
        // change.
        heroes = std::make_unique<StandInSamuraiManager>(&map);
        // Guest means multiplayer on but not host; the controlled hero is then the second
        // player's, which gives the kGuest column its second-hero values.
        world.twoPlayer().multiplayerActive_ = setup >= kHost;
        world.twoPlayer().host_ = setup == kHost;
        if (setup != kNone) {
            Hero* a = spawnFirst();
            a->setState(kHeroWalkIn);
            HeroTestAccess::motion(*a).position = {100, 0};
            HeroTestAccess::motion(*a).velocity = {2, 0};
            HeroTestAccess::motion(*a).facing = 0;
            HeroTestAccess::vitals(*a).health = 80;
            HeroTestAccess::vitals(*a).topMaxHealth = 160;
            HeroTestAccess::vitals(*a).maxHealth = 120;
            // Stamina 100 against a top of 80 still reads a ratio of 1, so the stamina ratio does
            // not go above 1.
            HeroTestAccess::vitals(*a).stamina = 100;
            HeroTestAccess::vitals(*a).topStamina = 80;
            HeroTestAccess::vitals(*a).maxStamina = 40;
            HeroTestAccess::score(*a).combo.count = 3;
            // Combo timer 1 reads a ratio of 0.25 and the second hero's 2 reads 0.5.
            HeroTestAccess::score(*a).combo.timer = 1;
            HeroTestAccess::score(*a).combo.bonus = 30;
            HeroTestAccess::score(*a).combo.best = 4;
            HeroTestAccess::score(*a).killCount = 7;
            HeroTestAccess::phase(*a).survivalTime = 12;
            HeroTestAccess::score(*a).xpOrbs = 1;
            HeroTestAccess::score(*a).healthOrbs = 2;
            HeroTestAccess::score(*a).earthUses = 2;
            // Timer 1 is FURY: it makes isDamageBoostActive true, and sceneDimLevel returns its
            // value, 5.
            HeroTestAccess::powers(*a).timers[1] = 5;
            HeroTestAccess::stroke(*a).points[0].x = 11;
        }
        if (setup >= kHost) {
            Hero* b = spawnSecond();
            b->setState(kHeroSlashing);
            HeroTestAccess::motion(*b).position = {300, 0};
            HeroTestAccess::motion(*b).velocity = {-3, 0};
            HeroTestAccess::vitals(*b).health = 40;
            HeroTestAccess::vitals(*b).topMaxHealth = 160;
            HeroTestAccess::vitals(*b).maxHealth = 160;
            HeroTestAccess::vitals(*b).stamina = 40;
            HeroTestAccess::vitals(*b).topStamina = 80;
            HeroTestAccess::vitals(*b).maxStamina = 80;
            HeroTestAccess::score(*b).combo.count = 5;
            HeroTestAccess::score(*b).combo.timer = 2;
            HeroTestAccess::score(*b).combo.bonus = 50;
        }
        // The first-player queries, such as kills, survival and dim, keep the first hero's values
        // in the guest column, while the controlled-hero queries switch to the second hero.
        for (const Query& q : queries)
            EXPECT_FLOAT_EQ(q.ask(*heroes), q.answers[setup]) << q.name;
    }
}

TEST_F(HeroManagerTest, NearestHeroIsADecoyUnderWindAndElseTheLivingNearerHero) {
    Vec2<float> out{-1, -1};
    // With no hero, out is overwritten with (0, 0), not left at its old (-1, -1).
    heroes->nearestHero(out, {0, 0});
    EXPECT_EQ(out, Vec2<float>(0, 0));

    Hero* a = spawnFirst();
    map.arenaLeft = 100.7f;
    map.arenaRight = 200.2f;
    map.ground = 15;
    heroes->nearestHero(out, {0, 0});
    EXPECT_EQ(out, a->position());
    // Timer 0 is WIND; with a lone hero under it, nearestHero returns a random ground point
    // instead of the hero.
    HeroTestAccess::powers(*a).timers[0] = 2;
    {
        // left 100 and right 200 as whole numbers: 101 places.
        ScriptedRandom draws({37, 250});
        // The arena edges are cut to 100 and 200, giving 101 places: draw 37 gives 100 + 37 = 137,
        // and draw 250 gives 250 mod 101 = 48, so 148, both at the ground, y 15.
        heroes->nearestHero(out, {0, 0});
        EXPECT_EQ(out, Vec2<float>(137, 15));
        heroes->nearestHero(out, {0, 0});
        EXPECT_EQ(out, Vec2<float>(148, 15));
    }
    // A lone hero under WIND is not targetable.
    EXPECT_FALSE(heroes->isHeroTargetable());

    // The first hero keeps its WIND timer from here on, but with two heroes nearestHero picks a
    // real hero, not a decoy.
    Hero* b = spawnSecond();
    const struct {
        float healthA, healthB;
        Vec2<float> from;
        Vec2<float> expected;
    } cases[] = {
        {10, 10, {150, 0}, {100, 0}},  // a nearer
        {10, 10, {250, 0}, {300, 0}},  // b nearer
        {10, 10, {200, 0}, {300, 0}},  // a tie goes to the second
        {0, 10, {100, 0}, {300, 0}},   // only b alive
        {10, -1, {300, 0}, {100, 0}},  // only a alive
        {0, 0, {100, 0}, {300, 0}},    // both dead: the second
    };
    // Health 0 or below counts as down; when both are down, or on an equal distance, the second
    // player's hero wins.
    for (const auto& c : cases) {
        HeroTestAccess::vitals(*a).health = c.healthA;
        HeroTestAccess::vitals(*b).health = c.healthB;
        heroes->nearestHero(out, c.from);
        EXPECT_EQ(out, c.expected) << c.healthA << " " << c.healthB << " from " << c.from.x;
    }
}

TEST_F(HeroManagerTest, TargetabilityByRole) {
    const struct {
        Role setup;
        bool windA, windB;
        bool targetable;
    } cases[] = {
        {kSingle, false, false, true}, {kSingle, true, false, false}, {kHost, true, false, true},
        {kHost, false, true, true},    {kHost, true, true, false},    {kGuest, false, true, false},
        {kGuest, true, false, true},
    };
    for (const auto& c : cases) {
        heroes = std::make_unique<StandInSamuraiManager>(&map);
        world.twoPlayer().multiplayerActive_ = c.setup != kSingle;
        world.twoPlayer().host_ = c.setup == kHost;
        Hero* a = spawnFirst();
        HeroTestAccess::powers(*a).timers[0] = c.windA ? 1 : 0;
        if (c.setup != kSingle)
            HeroTestAccess::powers(*spawnSecond()).timers[0] = c.windB ? 1 : 0;
        // Per these cases, the host is targetable while either hero is without WIND, a single
        // player only without WIND, and the two guest cases follow the second player's hero alone.
        EXPECT_EQ(heroes->isHeroTargetable(), c.targetable)
            << c.setup << " " << c.windA << " " << c.windB;
    }
}

TEST_F(HeroManagerTest, HeroesAreDownAfterMoreThanOneAndAHalfSecondsInADownState) {
    Hero* a = spawnFirst();
    for (int state : {kHeroDown, kHeroKnockedDownDead, kHeroLyingDead}) {
        HeroTestAccess::phase(*a).state = state;
        // Exactly 1.5 seconds is not enough; the down state must have lasted longer than that.
        HeroTestAccess::phase(*a).time = 1.5f;
        EXPECT_FALSE(heroes->areHeroesDown()) << state;
        HeroTestAccess::phase(*a).time = 1.51f;
        EXPECT_TRUE(heroes->areHeroesDown()) << state;
    }
    HeroTestAccess::phase(*a).state = kHeroKnockedBack;
    EXPECT_FALSE(heroes->areHeroesDown());

    HeroTestAccess::phase(*a).state = kHeroDown;
    // The first hero stays down with time 1.51 from the last loop, so only the standing second
    // hero keeps areHeroesDown false.
    Hero* b = spawnSecond();
    EXPECT_FALSE(heroes->areHeroesDown()) << "the second still stands";
    HeroTestAccess::phase(*b).state = kHeroLyingDead;
    HeroTestAccess::phase(*b).time = 2;
    EXPECT_TRUE(heroes->areHeroesDown());
}

TEST_F(HeroManagerTest, SceneDimsByTheFirstRunningPowerInItsOrder) {
    Hero* a = spawnFirst();
    const struct {
        float wind, fury, water, earth;
        int state, power;
        float dim;
    } cases[] = {
        {1, 2, 3, 4, kHeroStanding, 0, 3},   // WATER first
        {1, 2, 0, 4, kHeroStanding, 0, 2},   // then FURY
        {1, 0, -1, 4, kHeroStanding, 0, 1},  // then WIND
        {0, 0, 0, 4, kHeroStanding, 0, 4},   // then EARTH
        {0, 0, 0, 0, kHeroStanding, 0, 0},
        {0, 0, 0, 0, kHeroGestureBegin, 0, 1},
        {0, 0, 0, 0, kHeroGesture, 0, 1},
        {0, 0, 0, 0, kHeroPowerDone, 0, 0},
        {0, 0, 0, 0, kHeroStanding, kPowerEarth, 1},
    };
    for (const auto& c : cases) {
        // The timers are wind, fury, water, earth at indices 0 to 3; a negative WATER timer, as in
        // the third case, counts as not running.
        HeroTestAccess::powers(*a).timers = {c.wind, c.fury, c.water, c.earth};
        HeroTestAccess::phase(*a).state = c.state;
        HeroTestAccess::powers(*a).code = c.power;
        EXPECT_FLOAT_EQ(heroes->sceneDimLevel(), c.dim) << c.wind << c.fury << c.water << c.earth;
    }
}

// ---- Operations ----

// The duel's stand-off ends its arena in a challenge (the beaten samurai asks), and elsewhere
// only once no samurai is left on the field: else waves without one would strand the hero.
TEST_F(HeroManagerTest, FinishArenaFromStandingStatesAndFromAStandOffWithoutASamurai) {
    Hero* a = spawnFirst();
    const struct {
        int state, mode, boss;
        bool finishes;
    } cases[] = {
        {kHeroWalkIn, 0, -1, true},          {kHeroStopWalkIn, 0, -1, true},
        {kHeroRunning, 0, -1, true},         {kHeroBraking, 0, -1, true},
        {kHeroStanding, 0, -1, true},        {kHeroSamuraiStandOff, 0, 32, false},
        {kHeroSamuraiStandOff, 0, -1, true}, {kHeroSamuraiStandOff, 2, 26, true},
        {kHeroSamuraiStandOff, 4, 32, true}, {kHeroSlashing, 4, -1, false},
        {kHeroDown, 0, -1, false},
    };
    for (const auto& c : cases) {
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        map.bossCode = c.boss;
        // setState on each case puts the hero back in the case's state, after a previous case may
        // have cleared the arena.
        a->setState(c.state);
        EXPECT_EQ(heroes->finishArena(), c.finishes)
            << c.state << " mode " << c.mode << " boss " << c.boss;
        // A refused finish leaves the state untouched; an accepted one moves the hero to
        // kHeroArenaCleared.
        EXPECT_EQ(a->state(), c.finishes ? kHeroArenaCleared : c.state);
    }
    map.bossCode = -1;
    // From the cleared arena, entering the next one puts the hero back into the walk-in.
    EXPECT_TRUE(heroes->enterArena());
    EXPECT_EQ(a->state(), kHeroWalkIn);
}

TEST_F(HeroManagerTest, KillsRaiseTheLevelCountersOfTheirTypes) {
    Hero* a = spawnFirst();
    // Six kills of five types; 6 appears twice and brute kills read 2, while types 4 and 32 raise
    // only the hero's own kill count.
    for (int type : {6, 6, 24, 12, 4, 32})
        heroes->countKill(type);
    EXPECT_EQ(a->score().killCount, 6);
    EXPECT_EQ(profile().play.bruteKills, 2);
    EXPECT_EQ(profile().play.monkeyKills, 1);
    EXPECT_EQ(profile().play.chiefKills, 1);
}

TEST_F(HeroManagerTest, EnemySlashedCountsComboChargeXpAndKillsByMode) {
    const struct {
        int mode;
        int state;
        float xpPerSlash;
        bool killed;
        int combo, xp, questKills, kills, slashKills;
        bool charges;
    } cases[] = {
        {0, kHeroSlashing, 1.9f, true, 1, 1, 1, 1, 1, true},
        {0, kHeroStanding, 0.5f, true, 1, 0, 1, 1, 0, true},
        {0, kHeroSlashing, 2.0f, false, 1, 2, 0, 0, 0, true},
        {1, kHeroSlashing, 1.9f, true, 1, 0, 0, 1, 1, true},
        {5, kHeroSlashing, 1.9f, false, 0, 0, 0, 0, 0, true},
        {7, kHeroSlashing, 1.9f, false, 0, 0, 0, 0, 0, true},
        {8, kHeroSlashing, 1.9f, false, 0, 0, 0, 0, 0, true},
        {9, kHeroSlashing, 1.9f, false, 0, 0, 0, 0, 0, true},
        {6, kHeroSlashing, 1.9f, false, 1, 0, 0, 0, 0, true},
        // Walking in: no charge.
        {0, kHeroWalkIn, 1.9f, false, 1, 1, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " state " + std::to_string(c.state));
        heroes = std::make_unique<StandInSamuraiManager>(&map);
        profile().play.gameMode = static_cast<GameMode>(c.mode);
        // Each case reloads xp_per_slash; the XP given is the whole part: 1.9 gives 1, 2.0 gives
        // 2.
        loadTuning("<field name=\"xp_per_slash\">" + std::to_string(c.xpPerSlash) + "</field>");
        Hero* a = spawnFirst();
        HeroTestAccess::phase(*a).state = c.state;
        Profile& p = profile();
        // The profile counters are cleared after spawning, so each case reads only this one slash.
        p.resetPowerCharges(0);
        p.upgrades.xp = 0;
        p.achievements.zombieKilledInQuestModeNumber = 0;
        p.achievements.zombieKilledNumber = 0;
        p.achievements.slashKills = 0;
        // Type 4 is the slashed enemy; the modes decide which of combo, XP, quest kills and kills
        // move, and slash kills need the hero to be slashing.
        heroes->onEnemySlashed(4, c.killed);
        EXPECT_EQ(a->score().combo.count, c.combo);
        EXPECT_EQ(a->score().combo.best, c.combo);
        EXPECT_EQ(p.upgrades.xp, c.xp);
        EXPECT_EQ(p.achievements.zombieKilledInQuestModeNumber, c.questKills);
        EXPECT_EQ(p.achievements.zombieKilledNumber, c.kills);
        EXPECT_EQ(p.achievements.slashKills, c.slashKills);
        // Charge is the tuning's 4 per slash, except while walking in, where nothing is charged.
        EXPECT_FLOAT_EQ(p.powers.charge[0][0], c.charges ? 4.0f : 0.0f);
    }
}

TEST_F(HeroManagerTest, EnemySlashedChargesNothingWhileAPowerRunsOrFrozen) {
    Hero* a = spawnFirst();
    profile().resetPowerCharges(0);
    // Timer 3 is EARTH: a slash during it adds no charge.
    HeroTestAccess::powers(*a).timers[3] = 0.5f;
    heroes->onEnemySlashed(4, false);
    HeroTestAccess::powers(*a).timers[3] = 0;
    // Freezing makes the hero unavailable and also blocks the charge.
    heroes->freezeHero();
    EXPECT_TRUE(heroes->isHeroUnavailable());
    heroes->onEnemySlashed(4, false);
    EXPECT_FLOAT_EQ(profile().powers.charge[0][0], 0);
    heroes->unfreezeHero();
    heroes->onEnemySlashed(4, false);
    EXPECT_FLOAT_EQ(profile().powers.charge[0][0], 4);
    // All three slashes raised the combo, even the ones that charged nothing.
    EXPECT_EQ(a->score().combo.count, 3);
}

TEST_F(HeroManagerTest, QuestXpOnlyInQuestModeAndEffectTimersOnTheFirstHero) {
    Hero* a = spawnFirst();
    profile().upgrades.xp = 10;
    // 10 + 2.7 gives 12: the fraction is dropped.
    heroes->addQuestXp(2.7f);
    EXPECT_EQ(profile().upgrades.xp, 12);
    // Outside quest mode addQuestXp adds nothing.
    profile().play.gameMode = GameMode::Tower;
    heroes->addQuestXp(5);
    EXPECT_EQ(profile().upgrades.xp, 12);

    // which 1 sets effect timer B and which 0 sets timer A, both on the first player's hero.
    heroes->setHeroEffectTimer(3, 1);
    heroes->setHeroEffectTimer(2, 0);
    EXPECT_FLOAT_EQ(a->powers().effectTimerB, 3);
    EXPECT_FLOAT_EQ(a->powers().effectTimerA, 2);
}

TEST_F(HeroManagerTest, PlayerFlagSelectsTheHeroOfTouchesAndButtons) {
    Hero* a = spawnFirst();
    // Player 1 with no second hero is ignored; the first hero does not take the press.
    heroes->runRight(1);
    EXPECT_EQ(a->state(), kHeroStanding) << "no second hero";
    Hero* b = spawnSecond();
    heroes->runRight(1);
    EXPECT_EQ(b->state(), kHeroRunning);
    EXPECT_EQ(a->state(), kHeroStanding);
    heroes->runLeft(0);
    EXPECT_EQ(a->state(), kHeroRunning);
    // Releasing the run button moves only the selected hero from running to braking; the second
    // hero keeps running.
    heroes->releaseLeft(0);
    EXPECT_EQ(a->state(), kHeroBraking);
    EXPECT_EQ(b->state(), kHeroRunning);
    // A touch for player 1 starts a stroke on the second hero only.
    heroes->touchBegan({150, 100}, {0, 0}, 0, 1);
    EXPECT_EQ(b->stroke().pointCount, 1);
    EXPECT_EQ(a->stroke().pointCount, 0);
}

}  // namespace
}  // namespace vosk::test

namespace vosk::test {
namespace {

// The samurai enemy steers the first player's hero only; without one nothing moves.
TEST_F(HeroManagerTest, TheDuelsDashesMoveTheFirstPlayersHero) {
    EXPECT_FALSE(heroes->samuraiDashTarget({1000, 60}));
    EXPECT_FALSE(heroes->samuraiDashStep());
    Hero* first = spawnFirst();
    // The dash target is taken only from the samurai stand-off, not while standing.
    EXPECT_FALSE(heroes->samuraiDashTarget({1000, 60})) << "standing";
    first->setState(kHeroSamuraiStandOff);
    EXPECT_TRUE(heroes->samuraiDashTarget({1000, 60}));
    EXPECT_EQ(first->state(), kHeroSamuraiDash);
    // The recorded target differs from the point passed in: x 1000 becomes 520 and y 60 is kept.
    EXPECT_EQ(first->motion().dashTarget, Vec2<float>(520, 60));
    // A dash step is refused while the dash is still running; from the samurai wait it moves the
    // hero to the return state.
    EXPECT_FALSE(heroes->samuraiDashStep()) << "dashing";
    first->setState(kHeroSamuraiWait);
    EXPECT_TRUE(heroes->samuraiDashStep());
    EXPECT_EQ(first->state(), kHeroSamuraiReturn);
}

}  // namespace
}  // namespace vosk::test

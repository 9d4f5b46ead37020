// The skipper, the boatswain and the chief over the demo packs, a place whose answers the tests
// set, recording heroes and a real pool.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/animation_control.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/app/game_random.h"
#include "game/enemies/crew_cut_record.h"
#include "game/enemies/crew_kinds_test_support.h"
#include "tests/support/log_capture.h"

namespace vosk::test {
namespace {

// Wraps a kind as a type, so a generic lambda can take it by value and recover the kind through
// decltype(tag)::type. The tag itself holds nothing.
template <typename K>
struct Tag {
    using type = K;
};

// Calls f with a tag of each kind.
template <typename F>
void forEachKind(F f) {
    // Runs the kinds in this order against the same fixture. Whatever one pass leaves in heroes(),
    // map_ or the pool is seen by the next unless the body resets it, which is why most bodies end
    // with pool_->clear().
    f(Tag<Skipper>());
    f(Tag<Boatswain>());
    f(Tag<Chief>());
}

// Maps type codes 4 and 8 to their kind; every other code, 12 included, reads as "chief". Used
// only in failure messages.
const char* nameOf(int type) {
    return type == 4 ? "skipper" : type == 8 ? "boatswain" : "chief";
}

// Counts how often id occurs, so a test can tell one sound cue from repeats of it.
int count(const std::vector<res::Id>& ids, res::Id id) {
    int n = 0;
    for (const res::Id& i : ids)
        n += i == id ? 1 : 0;
    return n;
}

using KindsTest = CrewKindsFixture;

// Construction

TEST_F(KindsTest, ConstructionCopiesTheDifficultysRecord) {
    // Builds nine records, one per kind and difficulty suffix, that differ only in health_max: 11,
    // 22 and 33 for easy, medium and hard.
    std::string body;
    const char* levels[] = {"_easy", "_medium", "_hard"};
    for (const char* kind : {"skipper", "boatswain", "chief"})
        for (int l = 0; l < 3; ++l)
            body += crewRecordXml(std::string("config_") + kind + levels[l],
                                  {{"health_max", std::to_string(11 * (l + 1))},
                                   {"min_stand_timer", "1.239"},
                                   {"max_stand_timer", "2.5"},
                                   {"min_walk_timer", "0.019"},
                                   {"max_walk_timer", "3"},
                                   {"attack_probability", "7.9"},
                                   {"damage_color", "80102030"},
                                   {"speed_run_max", "2"},
                                   {"slash_damage", "6"},
                                   {"xp_kill", "9"}});
    loadRecords(body);
    struct Case {
        int difficulty;
        float health;
    };
    // Difficulty 7 lies past the three records and expects the hard record's 33, so an
    // out-of-range difficulty takes the last record.
    const Case cases[] = {{0, 11}, {1, 22}, {2, 33}, {7, 33}};
    forEachKind([&](auto tag) {
        using K = typename decltype(tag)::type;
        for (const Case& c : cases) {
            profile().play.difficulty = c.difficulty;
            // Each make reads the difficulty set just above, so the profile has to change before
            // the kind is made.
            auto* k = make<K>();
            SCOPED_TRACE(std::string(nameOf(k->typeCode())) + " difficulty " +
                         std::to_string(c.difficulty));
            EXPECT_EQ(c.health, k->healthMax());
            EXPECT_EQ(c.health, k->health());
            // The timers come back in hundredths, cut rather than rounded: 1.239 s gives 123 and
            // 0.019 s gives 1, while 2.5 and 3 give 250 and 300.
            EXPECT_EQ(123, k->standTimeMin());
            EXPECT_EQ(250, k->standTimeMax());
            EXPECT_EQ(1, k->walkTimeMin());
            EXPECT_EQ(300, k->walkTimeMax());
            // Only the skipper keeps the fraction of attack_probability; the boatswain and the
            // chief read 7.9 as 7.
            EXPECT_FLOAT_EQ(k->typeCode() == 4 ? 7.9f : 7.0f, k->attackChance());
            // The hex text is read alpha first: 80 becomes the alpha, then 10, 20 and 30 the red,
            // green and blue.
            EXPECT_EQ(Rgba(0x10, 0x20, 0x30, 0x80), k->damageColor());
            EXPECT_EQ(6, k->slashDamage());
            EXPECT_EQ(9, k->xpKill());
            // Anchor x 3, the cut outline's lowest point 55 below the body's origin.
            EXPECT_EQ(Vec2<float>(-3, 55), k->bodyOffset());
            // No field set in this test changes the shadow width; it is pinned at 0.8 of 44.
            EXPECT_FLOAT_EQ(0.8f * 44, k->shadowWidth());
            // Empties the pool so the next case reads a freshly made actor.
            pool_->clear();
        }
    });
    // The speed at the two extreme draws.
    for (const long draw : {0L, 500L}) {
        forEachKind([&](auto tag) {
            using K = typename decltype(tag)::type;
            // The scripted draw exists only for this pass of the lambda, so the make just below is
            // what takes it.
            ScriptedRandom random({draw});
            auto* k = make<K>();
            EXPECT_FLOAT_EQ(draw == 0 ? 1.4f : 2.4f, k->speed()) << nameOf(k->typeCode());
        });
    }
}

// Looks

TEST_F(KindsTest, LooksFollowThePlace) {
    struct Case {
        PlaceId place;
        int type;
        std::set<int> looks;
    };
    // Each case lists every look a place may give a kind. The tutorial allows all four looks,
    // while the village allows a skipper only look 0.
    const Case cases[] = {
        {PlaceId::Village, 4, {0}},           {PlaceId::BambooForest, 4, {0, 2}},
        {PlaceId::BambooForest, 8, {0, 3}},   {PlaceId::Sakura, 8, {0, 1}},
        {PlaceId::Tutorial, 4, {0, 1, 2, 3}}, {PlaceId::Tutorial, 8, {0, 1, 2, 3}},
        {PlaceId::Port, 4, {2, 3}},           {PlaceId::Ship, 8, {0, 2}},
        {PlaceId::ShipCargo, 12, {0}},
    };
    // A fixed seed makes the 40 spawns per case repeat from run to run, so the set of looks seen
    // is the same every time.
    seedGameRandom(33);
    for (const Case& c : cases) {
        map_.setPlace(c.place);
        std::set<int> seen;
        // Forty spawns per case are expected to reach every allowed look. The set is compared
        // exactly, so a look outside the case also fails.
        for (int i = 0; i < 40; ++i) {
            CrewKind* k = c.type == 4   ? static_cast<CrewKind*>(make<Skipper>())
                          : c.type == 8 ? static_cast<CrewKind*>(make<Boatswain>())
                                        : static_cast<CrewKind*>(make<Chief>());
            seen.insert(k->variant());
            // The back layer shows the legs of the look's own folder.
            Node* legs = k->backNode()->findChild(0);
            ASSERT_NE(nullptr, legs);
            const auto& sprite = static_cast<const SpriteDrawable&>(*legs->drawable);
            // Each kind's look folders start at its first folder and step by two: a boatswain in
            // look 3 expects folder 57 + 2 × 3 = 63.
            const int first = c.type == 4 ? 35 : c.type == 8 ? 57 : 69;
            EXPECT_EQ(first + 2 * k->variant(), sprite.image().id.folder);
            pool_->clear();
        }
        EXPECT_EQ(c.looks, seen) << nameOf(c.type) << " place " << static_cast<int>(c.place);
    }
}

// Tutorial

TEST_F(KindsTest, TutorialOrbsAndCalm) {
    // The orb chances are what a normal tutorial step keeps. attack_probability 2000 sits far
    // above the chances the roll test uses, and a fixed 0.5 s stand ends inside the 0.6 s run
    // further down.
    loadCrewRecords({{"xp_orb_probability", "30"},
                     {"health_orb_probability", "40"},
                     {"attack_probability", "2000"},
                     {"min_stand_timer", "0.5"},
                     {"max_stand_timer", "0.5"}});
    map_.setPlace(PlaceId::Tutorial);
    struct Case {
        int step;
        int type;
        float xp, health;
    };
    // In the tutorial, the skipper's xp chance is 1000 at step 24 and 0 from step 25. The
    // boatswain's health chance is 1000 at steps 0 and 24 and 0 at step 25. The chief keeps the
    // record's 30 and 40.
    const Case cases[] = {{24, 4, 1000, 0}, {25, 4, 0, 0}, {0, 8, 0, 1000},
                          {24, 8, 0, 1000}, {25, 8, 0, 0}, {3, 12, 30, 40}};
    for (const Case& c : cases) {
        map_.step = c.step;
        CrewKind* k = c.type == 4   ? static_cast<CrewKind*>(make<Skipper>())
                      : c.type == 8 ? static_cast<CrewKind*>(make<Boatswain>())
                                    : static_cast<CrewKind*>(make<Chief>());
        EXPECT_EQ(c.xp, k->xpOrbChance()) << nameOf(c.type) << " step " << c.step;
        EXPECT_EQ(c.health, k->healthOrbChance()) << nameOf(c.type) << " step " << c.step;
        pool_->clear();
    }

    // Spawned standing while the hero is out of play, left of the arena: only the chief moves;
    // then only the chief walks off and strikes.
    map_.arenaLeft = 0;
    forEachKind([&](auto tag) {
        using K = typename decltype(tag)::type;
        heroes().unavailable = true;
        auto* k = make<K>({100, 40});
        // A chief made at x 100 while the hero is away is expected at x 400 or beyond; the other
        // kinds stay where they were made.
        const bool chief = k->typeCode() == 12;
        SCOPED_TRACE(nameOf(k->typeCode()));
        EXPECT_EQ(chief, k->position().x >= 400);
        heroes().unavailable = false;
        // Puts the hero 30 to the kind's left, within reach. Facing 0 points toward smaller x, as
        // the strike cases further down show.
        heroes().position = {k->position().x - 30, 40};
        k->setFacing(0);
        run(0.2f);
        // After 0.2 s only the chief has begun a strike, so in the tutorial the skipper and the
        // boatswain stay calm.
        EXPECT_EQ(chief ? 1 : 0, k->attack());
        // strike(0) ends any strike, so the walking check that follows starts from no attack.
        k->strike(0);
        heroes().position = {k->position().x - 300, 40};
        run(0.6f);
        // With the hero 300 away for 0.6 s, only the chief leaves its standing action.
        EXPECT_EQ(chief, k->action() != 0);
        pool_->clear();
    });
}

// Spawning and entering

TEST_F(KindsTest, StandingSpawnLeftOfTheArenaWhileTheHeroIsAway) {
    map_.arenaLeft = 1000;
    map_.arenaRight = 3000;
    struct Case {
        bool unavailable;
        float x;
        bool moved;
    };
    // With arenaLeft 1000 and the hero away, x 1399 is moved into 1400 to 1600 while x 1400 stays,
    // so 1400 is the first x left alone. With the hero present, even 1100 stays.
    const Case cases[] = {{true, 1399, true}, {true, 1400, false}, {false, 1100, false}};
    seedGameRandom(5);
    forEachKind([&](auto tag) {
        using K = typename decltype(tag)::type;
        for (const Case& c : cases) {
            heroes().unavailable = c.unavailable;
            auto* k = make<K>({c.x, 300});
            SCOPED_TRACE(std::string(nameOf(k->typeCode())) + " at " + std::to_string(c.x));
            // A standing spawn asked for at y 300 is put on the ground at y 40 and is active at
            // once.
            EXPECT_EQ(40, k->position().y);
            EXPECT_EQ(Actor::kActive, k->state());
            if (c.moved) {
                EXPECT_GE(k->position().x, 1400);
                EXPECT_LE(k->position().x, 1600);
            } else {
                EXPECT_EQ(c.x, k->position().x);
            }
            pool_->clear();
        }
    });
}

TEST_F(KindsTest, EnteringDropsToTheGroundAndWaitsForAStrongShake) {
    forEachKind([&](auto tag) {
        using K = typename decltype(tag)::type;
        // The extra true makes the kind enter: it starts from y 240 in the walk action with the
        // entering state.
        auto* k = make<K>({10, 240}, true);
        SCOPED_TRACE(nameOf(k->typeCode()));
        EXPECT_EQ(Actor::kEntering, k->state());
        EXPECT_EQ(CrewKind::kWalk, k->action());
        run(0.25f);
        // After 0.25 s it is held near y 140, and its x does not change while it enters.
        EXPECT_NEAR(140, k->position().y, 8);
        EXPECT_EQ(10, k->position().x);
        // A strong shake keeps it held: half a second later it is still near 140 and still
        // entering.
        map_.shakeStrong = true;
        run(0.5f);
        EXPECT_NEAR(140, k->position().y, 8);
        EXPECT_EQ(Actor::kEntering, k->state());
        map_.shakeStrong = false;
        // Once the shake ends, it finishes the drop within 0.3 s and lands active at (10, 40).
        run(0.3f);
        EXPECT_EQ(Actor::kActive, k->state());
        EXPECT_EQ(Vec2<float>(10, 40), k->position());
        // The chief keeps walking; the others stop.
        EXPECT_EQ(k->typeCode() == 12 ? CrewKind::kWalk : CrewKind::kStop, k->action());
        pool_->clear();
    });
}

// Movement

TEST_F(KindsTest, StandStartWalkStopInHundredths) {
    // Fixed timers take the random draw out: a stand of 1.234 s, which the hundredths make 1.23,
    // and a walk of 0.8 s.
    loadCrewRecords({{"min_stand_timer", "1.234"},
                     {"max_stand_timer", "1.234"},
                     {"min_walk_timer", "0.8"},
                     {"max_walk_timer", "0.8"}});
    forEachKind([&](auto tag) {
        using K = typename decltype(tag)::type;
        auto* k = make<K>({0, 40});
        SCOPED_TRACE(nameOf(k->typeCode()));
        // A hero 600 to the left stays out of reach, so no strike breaks the cycle and the walk
        // heads left.
        heroes().position = {-600, 40};
        std::vector<int> actions;
        std::vector<float> times;
        const float dt = 1.0f / 60;
        float t = 0;
        while (t < 3.0f) {
            const int before = k->action();
            // Both time steps are one sixtieth of a second, so game time and real time run
            // together.
            pool_->update(dt, dt);
            t += dt;
            if (k->action() != before) {
                actions.push_back(k->action());
                times.push_back(t);
            }
        }
        // Stand 1.23 s, start 0.3 s (the clip), walk 0.8 s, stop 0.3 s (the clip).
        ASSERT_GE(actions.size(), 4u);
        // The first four changes go start-walk, walk, stop, stand, as codes 1, 2, 3 and 0.
        EXPECT_EQ((std::vector<int>{1, 2, 3, 0}),
                  std::vector<int>(actions.begin(), actions.begin() + 4));
        // Each change time adds one step to the last: 1.23 + 0.3 = 1.53, + 0.8 = 2.33, + 0.3 =
        // 2.63. The tolerance of 0.06 allows a few frames of slack.
        const float expected[] = {1.23f, 1.53f, 2.33f, 2.63f};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(expected[i], times[i], 0.06f) << "change " << i;
        // Walking 0.8 s toward the hero leaves the kind more than 20 left of where it began.
        EXPECT_LT(k->position().x, -20);
        pool_->clear();
    });
}

TEST_F(KindsTest, TurnsOneTurnPeriodAfterTheFirstUpdate) {
    // A 10 s stand keeps the kind in place, so the only change left to see is its turn.
    loadCrewRecords({{"min_stand_timer", "10"}, {"max_stand_timer", "10"}});
    forEachKind([&](auto tag) {
        using K = typename decltype(tag)::type;
        auto* k = make<K>({0, 40});
        k->setFacing(0);
        // The hero stands 300 to the right of a kind facing left, so the kind must turn to facing
        // 1.
        heroes().position = {300, 40};
        const float dt = 1.0f / 60;
        float turnedAt = -1;
        for (float t = dt; t < 3 && turnedAt < 0; t += dt) {
            pool_->update(dt, dt);
            if (k->facing() == 1)
                turnedAt = t;
        }
        // The chief turns about 2 s after the first update and the others about 1 s; 0.04 covers
        // two frames.
        EXPECT_NEAR(k->typeCode() == 12 ? 2.0f : 1.0f, turnedAt, 0.04f) << nameOf(k->typeCode());
        pool_->clear();
    });
}

TEST_F(KindsTest, AnOverlongWalkGoesOnWhileTheHeroIsNearUntilWithin40) {
    forEachKind([&](auto tag) {
        using K = typename decltype(tag)::type;
        // The walk below starts at full speed toward the left with its duration already spent, so
        // only the hero's nearness can keep it going.
        auto* k = make<K>({0, 40});
        SCOPED_TRACE(nameOf(k->typeCode()));
        heroes().position = {-90, 40};
        k->setFacing(0);
        k->act(CrewKind::kWalk);
        k->setVelocity({-k->speed(), 0});
        k->setActionDuration(0);
        float last = 0;
        while (k->action() == CrewKind::kWalk && k->position().x > -200) {
            // last holds the distance from the hero at −90 measured before each update, so after
            // the loop it is the distance on the final walking frame.
            last = std::fabs(k->position().x + 90);
            pool_->update(1.0f / 60, 1.0f / 60);
        }
        EXPECT_EQ(CrewKind::kStop, k->action());
        // The walk went on while the hero was 40 or more away and stopped once the distance fell
        // below 40. The x of −200 only bounds the loop.
        EXPECT_GE(last, 40);
        EXPECT_LT(std::fabs(k->position().x + 90), 40);
        pool_->clear();
    });
}

TEST_F(KindsTest, OnTheGuestSkipperAndBoatswainFollowTheHostsVelocity) {
    loadCrewRecords({{"min_stand_timer", "10"},
                     {"max_stand_timer", "10"},
                     {"min_walk_timer", "10"},
                     {"max_walk_timer", "10"}});
    // As a guest, the skipper's and boatswain's actions follow the velocity set on them. The role
    // is put back at the end because the fixture keeps it.
    world_.setRole(TestWorld::Guest);
    forEachKind([&](auto tag) {
        using K = typename decltype(tag)::type;
        auto* k = make<K>({0, 40});
        const bool follows = k->typeCode() != 12;
        SCOPED_TRACE(nameOf(k->typeCode()));
        heroes().position = {-300, 40};
        // A nonzero velocity makes the skipper and the boatswain start walking, while the chief
        // keeps to its 10 s stand.
        k->setVelocity({1, 0});
        pool_->update(1.0f / 60, 1.0f / 60);
        EXPECT_EQ(follows ? CrewKind::kStartWalk : CrewKind::kStand, k->action());
        k->act(CrewKind::kWalk);
        // A zero velocity during a walk makes the followers stop, while the chief walks on.
        k->setVelocity({0, 0});
        pool_->update(1.0f / 60, 1.0f / 60);
        EXPECT_EQ(follows ? CrewKind::kStop : CrewKind::kWalk, k->action());
        pool_->clear();
    });
    world_.setRole(TestWorld::SinglePlayer);
}

// Attacks

TEST_F(KindsTest, AttackRollChances) {
    loadCrewRecords({{"min_stand_timer", "10"}, {"max_stand_timer", "10"}});
    struct Case {
        float chance;
        long draw;
        bool attacks;
    };
    // The cases fit a strike when the draw is below ten times the chance. A chance of 7.9 gives
    // 79, so 78 strikes and 80 does not. A chance of 1000 gives 10000, so 9999 strikes and 10000
    // does not. A chance of 0 with draw 0 does not strike.
    const Case cases[] = {{0, 0, false},      {1001, 10000, true}, {1000, 10000, false},
                          {1000, 9999, true}, {7.9f, 78, true},    {7.9f, 80, false}};
    for (const Case& c : cases) {
        auto* k = make<Skipper>({0, 40});
        heroes().position = {-30, 40};
        k->setFacing(0);
        // This first update runs with the hero 30 ahead, before the chance and timer are set, so
        // the roll falls on the second update.
        pool_->update(1.0f / 60, 1.0f / 60);
        k->setAttackChance(c.chance);
        // An attack timer of 0.2 s lets the next update roll.
        k->setAttackTimer(0.2f);
        {
            // The scripted draw exists only for the one update inside these braces.
            ScriptedRandom random({c.draw});
            pool_->update(1.0f / 60, 1.0f / 60);
        }
        EXPECT_EQ(c.attacks ? 1 : 0, k->attack()) << c.chance << " draw " << c.draw;
        pool_->clear();
    }

    // A failed roll waits 0.1 s of game time for the next.
    auto* k = make<Skipper>({0, 40});
    k->setFacing(0);
    k->setAttackChance(1000);
    pool_->update(1.0f / 60, 1.0f / 60);
    // A draw of 10000 fails a chance of 1000 every time. Between 8 and 10 draws over one second
    // means a fresh roll about every 0.1 s.
    ScriptedRandom failing({10000});
    run(1.0f);
    EXPECT_GE(failing.taken(), 8u);
    EXPECT_LE(failing.taken(), 10u);
    EXPECT_EQ(0, k->attack());
}

TEST_F(KindsTest, ReachAtTheHeroAndWhereTheHeroIsGoing) {
    loadCrewRecords(
        {{"min_stand_timer", "10"}, {"max_stand_timer", "10"}, {"attack_probability", "2000"}});
    // Reach 50; the hero 60 to the left, coming closer: skipper and boatswain look 17
    // velocities ahead, the chief 14.
    struct Case {
        float vx;
        bool reachedBy17, reachedBy14;
    };
    // The hero starts 60 away, so a look-ahead of at least 10 brings it within 50. Then 0.7 × 17 =
    // 11.9 reaches, 0.7 × 14 = 9.8 does not, 0.8 × 14 = 11.2 does, and 0.5 × 17 = 8.5 does not.
    const Case cases[] = {{0.5f, false, false}, {0.7f, true, false}, {0.8f, true, true}};
    forEachKind([&](auto tag) {
        using K = typename decltype(tag)::type;
        for (const Case& c : cases) {
            auto* k = make<K>({0, 40});
            const bool byChief = k->typeCode() == 12;
            heroes().position = {-60, 40};
            heroes().velocity = {c.vx, 0};
            // The hero's velocity is set before this first update, and facing and timer after it,
            // so the strike decision falls on the second update.
            pool_->update(1.0f / 60, 1.0f / 60);
            k->setFacing(0);
            k->setAttackTimer(0.2f);
            pool_->update(1.0f / 60, 1.0f / 60);
            EXPECT_EQ((byChief ? c.reachedBy14 : c.reachedBy17) ? 1 : 0, k->attack())
                << nameOf(k->typeCode()) << " vx " << c.vx;
            pool_->clear();
        }
    });
}

TEST_F(KindsTest, NoStrikeAtAHeroBehindOrOutOfPlay) {
    loadCrewRecords(
        {{"min_stand_timer", "10"}, {"max_stand_timer", "10"}, {"attack_probability", "2000"}});
    struct Case {
        const char* name;
        int facing;
        float heroX, heroVx;
        bool unavailable, untargetable, down, flying;
        bool attacks;
    };
    // Each case changes one thing from "in front". A hero at x 30 moving at −3 is behind now but
    // ahead soon, and is struck.
    const Case cases[] = {
        {"in front", 0, -30, 0, false, false, false, false, true},
        {"behind", 0, 30, 0, false, false, false, false, false},
        {"behind, facing right", 1, -30, 0, false, false, false, false, false},
        {"behind now, in front soon", 0, 30, -3, false, false, false, false, true},
        {"unavailable", 0, -30, 0, true, false, false, false, false},
        {"untargetable", 0, -30, 0, false, true, false, false, false},
        {"all heroes down", 0, -30, 0, false, false, true, false, false},
        {"in the fire flight", 0, -30, 0, false, false, false, true, false},
    };
    forEachKind([&](auto tag) {
        using K = typename decltype(tag)::type;
        for (const Case& c : cases) {
            auto* k = make<K>({0, 40});
            heroes().position = {c.heroX, 40};
            pool_->update(1.0f / 60, 1.0f / 60);
            heroes().velocity = {c.heroVx, 0};
            heroes().unavailable = c.unavailable;
            heroes().targetable = !c.untargetable;
            // A health of 0 on the heroes counts as all heroes down.
            heroes().health = c.down ? 0 : 1;
            k->setFacing(c.facing);
            if (c.flying)
                pool_->broadcastPowerStrike({-100, 40});
            k->setAttackTimer(0.2f);
            pool_->update(1.0f / 60, 1.0f / 60);
            EXPECT_EQ(c.attacks ? 1 : 0, k->attack()) << nameOf(k->typeCode()) << ": " << c.name;
            pool_->clear();
        }
    });
}

TEST_F(KindsTest, TheWindUpsEndStrikesTheBlowRectangle) {
    loadCrewRecords({{"min_stand_timer", "10"}, {"max_stand_timer", "10"}});
    struct Case {
        int facing;
        Rect<float> area;
    };
    // Reach 50 at x 100: 1.4 x 50 wide, 80 high, reaching 0.4 x 50 behind.
    const Case cases[] = {{0, Rect<float>(50, 40, 70, 80)}, {1, Rect<float>(80, 40, 70, 80)}};
    forEachKind([&](auto tag) {
        using K = typename decltype(tag)::type;
        for (const Case& c : cases) {
            auto* k = make<K>({100, 40});
            SCOPED_TRACE(std::string(nameOf(k->typeCode())) + " facing " +
                         std::to_string(c.facing));
            heroes().position = {c.facing == 0 ? 80.0f : 120.0f, 40};
            heroes().struck.clear();
            heroes().calls.clear();
            k->setFacing(c.facing);
            // Starting straight at the wind-up, the blow lands between 0.4 and 0.5 s. The
            // follow-through then ends within the next 0.4 s with no second hit.
            k->strike(CrewKind::kWindUp);
            run(0.4f);
            EXPECT_TRUE(heroes().struck.empty());
            run(0.1f);
            ASSERT_EQ(1u, heroes().struck.size());
            // At x 100 with reach 50, the area facing left runs from 100 − 50 = 50 to 100 + 20 =
            // 120, and facing right from 100 − 20 = 80 to 150. It starts at y 40 and is 80 high.
            EXPECT_EQ(c.area, heroes().struck[0]);
            // The last call the heroes recorded must be inRect with 8.
            EXPECT_EQ("inRect 8.000000", heroes().calls.back());
            EXPECT_EQ(CrewKind::kFollowThrough, k->attack());
            run(0.4f);
            EXPECT_EQ(CrewKind::kNoAttack, k->attack());
            EXPECT_EQ(1u, heroes().struck.size());
            pool_->clear();
        }
    });
}

TEST_F(KindsTest, SkipperTauntsAHeroOutOfReachThatItFaces) {
    loadCrewRecords({{"min_stand_timer", "10"}, {"max_stand_timer", "10"}});
    struct Case {
        float waited;
        long draw;  // 0, 1, 2: the frame's bound of 2, 3 or 4 s
        int facing;
        Vec2<float> hero;
        bool taunts;
    };
    // The bounds from draws 0, 1 and 2 each allow a taunt just past 2, 3 and 4 s of waiting and
    // not before. A skipper facing away from a hero to the left, or a hero 200 above, gives no
    // taunt; a hero 200 to the right of a right-facing skipper is taunted.
    const Case cases[] = {
        {2.05f, 0, 0, {-200, 40}, true}, {2.05f, 1, 0, {-200, 40}, false},
        {3.05f, 1, 0, {-200, 40}, true}, {3.05f, 2, 0, {-200, 40}, false},
        {4.05f, 2, 0, {-200, 40}, true}, {4.05f, 0, 1, {-200, 40}, false},
        {4.05f, 0, 1, {200, 40}, true},  {4.05f, 0, 0, {0, 240}, false},
    };
    for (const Case& c : cases) {
        auto* k = make<Skipper>({0, 40});
        heroes().position = c.hero;
        pool_->update(1.0f / 60, 1.0f / 60);
        k->setFacing(c.facing);
        k->setAttackTimer(c.waited);
        played().clear();
        {
            ScriptedRandom random({c.draw});
            pool_->update(1.0f / 60, 1.0f / 60);
        }
        EXPECT_EQ(c.taunts ? CrewKind::kOwnStep : 0, k->attack())
            << c.waited << " s, draw " << c.draw << ", facing " << c.facing;
        if (c.taunts) {
            ASSERT_EQ(1u, played().size());
            // The taunt plays folder 122 at the draw's index, so draw 2 plays (122, 2).
            EXPECT_EQ(res::Id(122, static_cast<uint16_t>(c.draw % 3)), played()[0]);
            // One second later the taunt is over and the attack is back to none.
            run(1.0f);
            EXPECT_EQ(0, k->attack());
        }
        pool_->clear();
    }
    // A boatswain out of reach makes no gesture.
    auto* b = make<Boatswain>({0, 40});
    heroes().position = {-200, 40};
    pool_->update(1.0f / 60, 1.0f / 60);
    b->setFacing(0);
    // Even a 10 s wait brings no gesture from a boatswain.
    b->setAttackTimer(10);
    run(0.5f);
    EXPECT_EQ(0, b->attack());
}

// The chief

TEST_F(KindsTest, ChiefGuardsAFaceToFaceSlash) {
    struct Case {
        const char* name;
        bool inAction;
        bool heroFacesLeft;
        float heroX;
        float hitTimer;
        bool stunned;
        bool blocks;
    };
    // With a hit timer of −0.6 the chief may block; at −0.05 it may not.
    const Case cases[] = {
        {"face to face", true, false, -30, -0.6f, false, true},
        {"from behind", true, false, 30, -0.6f, false, false},
        {"hero facing away", true, true, -30, -0.6f, false, false},
        {"0.1 s after a block", true, false, -30, -0.05f, false, false},
        {"hero not in action", false, false, -30, -0.6f, false, false},
        {"stunned", true, false, -30, -0.6f, true, false},
    };
    for (const Case& c : cases) {
        auto* k = make<Chief>({0, 40});
        SCOPED_TRACE(c.name);
        heroes().position = {c.heroX, 40};
        heroes().inAction = c.inAction;
        heroes().facingLeft = c.heroFacesLeft;
        heroes().pushes.clear();
        k->setFacing(0);
        k->setHitTimer(c.hitTimer);
        if (c.stunned)
            pool_->broadcastPowerEffect(1);
        // takeDamage reports whether the hit hurt. A block returns false and keeps health at 10; a
        // hit takes 4 and leaves 6.
        const bool hurt = k->takeDamage(4);
        EXPECT_EQ(!c.blocks, hurt);
        EXPECT_EQ(c.blocks ? 10 : 6, k->health());
        ASSERT_EQ(c.blocks ? 1u : 0u, heroes().pushes.size());
        if (c.blocks) {
            // A block shoves the hero out of a 1000-square area at speed 20 along (heroX, 0), and
            // the chief's attack becomes its own step.
            EXPECT_EQ(Rect<float>(-500, -460, 1000, 1000), heroes().pushes[0].area);
            EXPECT_EQ(20, heroes().pushes[0].speed);
            EXPECT_EQ(Vec2<float>(c.heroX, 0), heroes().pushes[0].direction);
            EXPECT_EQ(CrewKind::kOwnStep, k->attack());
        }
        pool_->clear();
    }

    // Through the slash path: a blocked slash, then one 0.1 s later hurts.
    auto* k = make<Chief>({0, 40});
    heroes().position = {-30, 40};
    heroes().inAction = true;
    heroes().facingLeft = false;
    k->setFacing(0);
    // A hit timer of −1 allows a block, so the vertical slash through x 0 is guarded and health
    // stays 10.
    k->setHitTimer(-1);
    pool_->slashActors({0, 200}, {0, -100}, 0);
    EXPECT_EQ(10, k->health());
    // Moving the timer to −0.05 right after lets the second slash land and take 4.
    k->setHitTimer(-0.05f);
    pool_->slashActors({0, 200}, {0, -100}, 0);
    EXPECT_EQ(6, k->health());
}

TEST_F(KindsTest, ChiefShovesAHeroInActionAndTellsOnlyOncePerSecond) {
    loadCrewRecords({{"min_stand_timer", "10"}, {"max_stand_timer", "10"}});
    struct Case {
        const char* name;
        float heroX;
        bool heroFacesLeft;
        bool powerCode;
        bool shoves;
    };
    // Reach 50: within 125 the hero in action is shoved.
    const Case cases[] = {
        {"face to face within 2.5 reaches", -120, false, false, true},
        {"beyond 2.5 reaches", -130, false, false, false},
        {"hero facing away", -100, true, false, false},
        {"power code 28-34", -100, false, true, false},
    };
    // With reach 50, the shove range is 2.5 × 50 = 125: a hero at −120 is shoved and one at −130
    // is not.
    for (const Case& c : cases) {
        auto* k = make<Chief>({0, 40});
        heroes().position = {c.heroX, 40};
        heroes().inAction = true;
        heroes().facingLeft = c.heroFacesLeft;
        // A hero with the power code set is never shoved.
        heroes().powerCode = c.powerCode;
        heroes().pushes.clear();
        k->setFacing(0);
        k->setHitTimer(-1);
        pool_->update(1.0f / 60, 1.0f / 60);
        EXPECT_EQ(c.shoves ? 1u : 0u, heroes().pushes.size()) << c.name;
        EXPECT_EQ(c.shoves ? CrewKind::kOwnStep : 0, k->attack()) << c.name;
        pool_->clear();
    }

    // Shoving every frame that reaches the hero: one cue per real second.
    heroes().powerCode = false;
    heroes().facingLeft = false;
    heroes().hitAnswer = true;
    heroes().position = {-40, 40};
    auto* k = make<Chief>({0, 40});
    k->setFacing(0);
    k->setHitTimer(-1);
    played().clear();
    // The hero stays 40 ahead the whole time, so the chief shoves on many frames, yet cue (126, 4)
    // plays only once in the first 0.95 s.
    run(0.95f);
    EXPECT_GT(heroes().pushes.size(), 10u);
    EXPECT_EQ(1, count(played(), res::Id(126, 4)));
    run(0.6f);
    // By 1.55 s a second cue has played: one per second of real time, not one per shove.
    EXPECT_EQ(2, count(played(), res::Id(126, 4)));
    // With the hero away nothing more is shoved, so a further 1.1 s adds no cue.
    heroes().unavailable = true;
    run(1.1f);
    EXPECT_EQ(2, count(played(), res::Id(126, 4)));
}

TEST_F(KindsTest, ChiefsKillingBlowSetsTheGameOverHint) {
    loadCrewRecords({{"min_stand_timer", "10"}, {"max_stand_timer", "10"}});
    struct Case {
        bool hits, kills;
        int hint;
    };
    // Only a blow that both hits and kills moves the tip from 33 to 36. A hit that does not kill,
    // or a kill flag without a hit, leaves 33.
    const Case cases[] = {{true, true, 36}, {true, false, 33}, {false, true, 33}};
    for (const Case& c : cases) {
        // The tip is set back to 33 before each case because the profile carries it over.
        profile().play.gameOverTip = 33;
        heroes().health = 1;
        heroes().hitAnswer = c.hits;
        heroes().killingBlow = c.kills;
        auto* k = make<Chief>({0, 40});
        heroes().position = {-30, 40};
        k->setFacing(0);
        k->strike(CrewKind::kWindUp);
        // Half a second from the wind-up covers the blow landing between 0.4 and 0.5 s.
        run(0.5f);
        EXPECT_EQ(c.hint, profile().play.gameOverTip) << c.hits << c.kills;
        pool_->clear();
    }
}

TEST_F(KindsTest, ChiefHoldsItsTurnWhileTheHeroActsOrItWasJustHit) {
    loadCrewRecords({{"min_stand_timer", "10"}, {"max_stand_timer", "10"}});
    struct Case {
        bool inAction;
        float hitTimer;
        bool turns;
    };
    // With the hero 300 to the right, 2.5 s is past the chief's usual turn at about 2 s. Facing
    // still 0 therefore means the turn was held.
    const Case cases[] = {{true, -1, false}, {false, 5, false}, {false, -1, true}};
    for (const Case& c : cases) {
        auto* k = make<Chief>({0, 40});
        heroes().position = {300, 40};
        heroes().inAction = c.inAction;
        k->setFacing(0);
        k->setHitTimer(c.hitTimer);
        run(2.5f);
        EXPECT_EQ(c.turns ? 1 : 0, k->facing()) << c.inAction << " " << c.hitTimer;
        pool_->clear();
    }
}

// Powers

TEST_F(KindsTest, FireFlightHurtsOnceAtTheTopByThePowersStrikeFactor) {
    loadCrewRecords({{"health_max", "100"}, {"slash_damage", "4"}});
    // Only the first three prices count; the fourth entry, 99, must never be read.
    world_.tables().powerPriceCount = 3;
    world_.tables().powerPrices[0][0].value = 1.5f;
    world_.tables().powerPrices[0][1].value = 2;
    world_.tables().powerPrices[0][2].value = 3;
    world_.tables().powerPrices[0][3].value = 99;  // past the table's count
    struct Case {
        int level;
        float factor;
    };
    // A level from the save file outside the table takes its nearest end.
    const Case cases[] = {{1, 2}, {2, 3}, {40, 3}, {-3, 1.5f}};
    forEachKind([&](auto tag) {
        using K = typename decltype(tag)::type;
        for (const Case& c : cases) {
            profile().upgrades.powerLevel[0] = c.level;
            auto* k = make<K>({0, 40});
            SCOPED_TRACE(std::string(nameOf(k->typeCode())) + " level " + std::to_string(c.level));
            pool_->broadcastPowerStrike({-100, 40});
            EXPECT_EQ(CrewEnemy::kFireFlight, k->action());
            std::vector<float> healths;
            float top = 0;
            const float dt = 1.0f / 60;
            // Three hundred frames is 5 s, an upper bound; the loop stops once the flight ends.
            for (int i = 0; i < 300 && k->action() == CrewEnemy::kFireFlight; ++i) {
                const float vy = k->velocity().y;
                const float before = k->health();
                pool_->update(dt, dt);
                // The kind must stay in the pool on every frame of the flight.
                ASSERT_TRUE(inPool(k)) << "frame " << i;
                top = std::max(top, k->position().y);
                if (k->health() != before) {
                    healths.push_back(k->health());
                    // At the frame that turns the climb into a fall.
                    EXPECT_GE(vy, 0);
                    EXPECT_LE(k->velocity().y, 0);
                }
            }
            // There is exactly one change of health, by slash_damage times the factor. Level 1
            // reads price 2 and level 2 reads 3, level 40 takes the top price 3, and −3 takes the
            // bottom 1.5, so level 1 leaves 100 − 4 × 2 = 92.
            EXPECT_EQ((std::vector<float>{100 - 4 * c.factor}), healths);
            // The flight climbs above y 200 and ends standing on the ground at y 40, thrown from
            // the strike at x −100 to a positive x.
            EXPECT_GT(top, 200);
            EXPECT_EQ(CrewKind::kStand, k->action());
            EXPECT_EQ(40, k->position().y);
            EXPECT_GT(k->position().x, 0);
            pool_->clear();
        }
    });
}

TEST_F(KindsTest, AFireFlightKillLeavesNoPiecesAndCountsThreeTimes) {
    // Health 3 against 4 × factor 1 makes the flight's hit a kill. Orb chances of 1000 show that
    // such a kill still drops no orbs.
    loadCrewRecords({{"health_max", "3"},
                     {"slash_damage", "4"},
                     {"xp_orb_probability", "1000"},
                     {"health_orb_probability", "1000"}});
    world_.tables().powerPriceCount = 1;
    world_.tables().powerPrices[0][0].value = 1;
    profile().upgrades.powerLevel[0] = 0;
    Profile& p = profile();
    forEachKind([&](auto tag) {
        using K = typename decltype(tag)::type;
        // Reads the three counters before each kind, so each kill must add exactly one to each.
        const int level = p.play.fireKills, run0 = p.achievements.fireKills;
        const int global = p.achievements.zombiesKilledWithFirePowerUpGlobal;
        make<K>({0, 40});
        pool_->broadcastPowerStrike({100, 40});
        // Two seconds let the flight run to its end.
        run(2);
        // No pieces remain, so a fire kill is not cut apart.
        EXPECT_EQ(0, pool_->countNotCutApart());
        EXPECT_EQ(level + 1, p.play.fireKills);
        EXPECT_EQ(run0 + 1, p.achievements.fireKills);
        EXPECT_EQ(global + 1, p.achievements.zombiesKilledWithFirePowerUpGlobal);
    });
    for (int i = 0; i < pool_->count(); ++i)
        EXPECT_EQ(nullptr, pool_->actorAt(i));
    EXPECT_EQ(0, heroes().questXp);
    EXPECT_TRUE(map_.xpOrbs.empty());
    EXPECT_TRUE(map_.healthOrbs.empty());
    // One counted kill per kind, three in all.
    EXPECT_EQ(3u, heroes().countedKills.size());
}

TEST_F(KindsTest, AStunFreezesMotionAndAnimationForRealTime) {
    forEachKind([&](auto tag) {
        using K = typename decltype(tag)::type;
        auto* k = make<K>({0, 40});
        SCOPED_TRACE(nameOf(k->typeCode()));
        heroes().position = {-600, 40};
        k->act(CrewKind::kWalk);
        run(0.2f);
        // A stun of 0.5 turns the walking kind back to standing on the next update.
        pool_->broadcastPowerEffect(0.5f);
        pool_->update(1.0f / 60, 1.0f / 60);
        EXPECT_EQ(CrewKind::kStand, k->action());
        k->act(CrewKind::kWalk);
        k->setVelocity({-2, 0});
        const Vec2<float> at = k->position();
        // Records the back layer's clip time, to show that the animation freezes as well as the
        // motion.
        const float clip = AnimationControl(k->backNode()).time();
        // Slow motion: real time runs at 100 times the game's.
        for (int i = 0; i < 25; ++i)
            pool_->update(1.0f / 60, 1.0f / 6000);
        // The 25 updates pass 25/60 ≈ 0.42 s of real time, less than the 0.5 s stun, so neither
        // the place nor the clip moves even with a velocity of −2.
        EXPECT_EQ(at, k->position());
        EXPECT_EQ(clip, AnimationControl(k->backNode()).time());
        // Ten more real frames bring real time to 35/60 ≈ 0.58 s, past the stun, so the kind moves
        // left again.
        for (int i = 0; i < 10; ++i)
            pool_->update(1.0f / 60, 1.0f / 60);
        EXPECT_LT(k->position().x, at.x);
        pool_->clear();
    });
}

// Cues

TEST_F(KindsTest, SoundCues) {
    loadCrewRecords({{"min_stand_timer", "10"}, {"max_stand_timer", "10"}});
    struct Case {
        int type;
        uint16_t folder;
        bool voice;
    };
    // The skipper's cues are in folder 122 and the boatswain's in 123, each with a voice; the
    // chief's cues are in folder 126 and have none.
    const Case cases[] = {{4, 122, true}, {8, 123, true}, {12, 126, false}};
    for (const Case& c : cases) {
        for (const bool unavailable : {false, true}) {
            SCOPED_TRACE(std::string(nameOf(c.type)) + (unavailable ? ", hero away" : ""));
            CrewKind* k = c.type == 4   ? static_cast<CrewKind*>(make<Skipper>())
                          : c.type == 8 ? static_cast<CrewKind*>(make<Boatswain>())
                                        : static_cast<CrewKind*>(make<Chief>());
            heroes().unavailable = unavailable;
            played().clear();
            // With the attack at the wind-up, the change to standing plays cue (folder, 3), then
            // the voice (folder, 1) for kinds that have one.
            k->setAttack(CrewKind::kWindUp);
            {
                // The voice's chance (2 of 0-100 passes), then its sound.
                ScriptedRandom random({2, 1, 0});
                k->setAction(CrewKind::kStand);
            }
            std::vector<res::Id> expected;
            // With the hero away, no cue plays at all.
            if (!unavailable) {
                expected.push_back(res::Id(c.folder, 3));
                if (c.voice)
                    expected.push_back(res::Id(c.folder, 1));
            }
            EXPECT_EQ(expected, played());
            {
                played().clear();
                ScriptedRandom random({3});
                // A change to walking with a draw of 3 plays nothing.
                k->setAction(CrewKind::kWalk);
                EXPECT_TRUE(played().empty());
            }
            // The hero is made available again because the flag carries over to the next case.
            heroes().unavailable = false;
            pool_->clear();
        }
    }
}

// A skipper fought from its spawn to its pieces

TEST_F(KindsTest, ASkipperFromSpawnToPieces) {
    loadCrewRecords({{"health_max", "10"},
                     {"slash_damage", "6"},
                     {"min_stand_timer", "0.2"},
                     {"max_stand_timer", "0.2"},
                     {"min_walk_timer", "3"},
                     {"max_walk_timer", "3"},
                     {"attack_probability", "2000"}});
    seedGameRandom(4);
    heroes().position = {0, 40};
    heroes().hitAnswer = true;
    // Passing true spawns the skipper entering from (220, 200); the test reads it back at the
    // pool's last spawn index.
    ASSERT_TRUE(pool_->spawnSkipper({220, 200}, true));
    auto* skipper = static_cast<Skipper*>(pool_->actorAt(pool_->lastSpawnIndex()));
    ASSERT_NE(nullptr, skipper);
    EXPECT_EQ(Actor::kEntering, skipper->state());

    // It drops in, walks up to the hero and strikes.
    run(0.6f);
    // After 0.6 s it has dropped to the ground and become active.
    EXPECT_EQ(Actor::kActive, skipper->state());
    EXPECT_EQ(40, skipper->position().y);
    const float dt = 1.0f / 60;
    // Up to 10 s of frames, until the hero is first struck.
    for (int i = 0; i < 600 && heroes().struck.empty(); ++i)
        pool_->update(dt, dt);
    ASSERT_EQ(1u, heroes().struck.size());
    // It walked more than 100 left from 220 and stands within 50 of the hero at 0. The wind-up cue
    // (122, 3) played once.
    EXPECT_LT(skipper->position().x, 220 - 100);
    EXPECT_LT(std::fabs(skipper->position().x), 50);
    EXPECT_EQ(1, count(played(), res::Id(122, 3)));

    // One slash hurts it, the next cuts it in two.
    const float x = skipper->position().x;
    // The first slash through it returns false and takes 6 of its 10 health, leaving 4.
    EXPECT_FALSE(pool_->slashActors({x, 200}, {x, -50}, 0));
    EXPECT_EQ(4, skipper->health());
    EXPECT_EQ(Actor::kActive, skipper->state());
    // The 0.1 s lets the hit timer move on, so the next slash counts.
    run(0.1f);
    // The second, slightly slanted slash returns true and cuts the skipper apart.
    EXPECT_TRUE(pool_->slashActors({x + 3, 200}, {x - 3, -50}, 0));
    pool_->update(dt, dt);
    std::vector<Actor*> pieces;
    int others = 0;
    // After one update the pool holds just two pieces with type code 5, no other actor, and one
    // counted kill.
    for (int i = 0; i < pool_->count(); ++i) {
        Actor* a = pool_->actorAt(i);
        if (a && a->typeCode() == 5)
            pieces.push_back(a);
        else if (a)
            ++others;
    }
    EXPECT_EQ(2u, pieces.size());
    EXPECT_EQ(0, others);
    EXPECT_EQ(1u, heroes().countedKills.size());

    // The pieces fall, land (their landing sounds), fade and go.
    played().clear();
    // Up to 20 s of frames, until no piece remains.
    for (int i = 0; i < 60 * 20 && pool_->countNotCutApart() > 0; ++i)
        pool_->update(dt, dt);
    // Landing sounds are entries 6 to 11 of folder 120.
    int landings = 0;
    for (const res::Id& id : played())
        landings += id.folder == 120 && id.res >= 6 && id.res <= 11 ? 1 : 0;
    EXPECT_GE(landings, 1);
    // One more update empties every slot.
    pool_->update(dt, dt);
    for (int i = 0; i < pool_->count(); ++i)
        EXPECT_EQ(nullptr, pool_->actorAt(i));
}

// Faults

TEST_F(KindsTest, APieceWhoseChordIsNoNumberShedsNoDrops) {
    const float nan = std::nanf("");
    CrewCutRecord record;
    record.origin = {0, 100};
    record.weight = 10;
    record.totalArea = 100;
    record.bodyPoints =
        Polygon(std::vector<Vec2<float>>{{-30, -30}, {30, -30}, {30, 30}, {-30, 30}});
    record.frontPoints = record.bodyPoints;
    record.backPoints = record.bodyPoints;
    record.hasFront = record.hasBack = true;
    record.slashEnd = {0, 1};
    // The first piece's chord has a NaN in each end; the second piece has a plain chord from −5 to
    // 5.
    record.chordStart = {nan, 0};
    record.chordEnd = {5, nan};
    record.type = 5;
    ASSERT_TRUE(pool_->spawnCrewCutPiece(record));
    // The same piece with a chord of numbers sheds drops while it flies.
    CrewCutRecord plain = record;
    plain.chordStart = {-5, 0};
    plain.chordEnd = {5, 0};
    ASSERT_TRUE(pool_->spawnCrewCutPiece(plain));
    // Past the pieces' entrance of 0.5 s, while they fly.
    run(0.8f);
    // Both pieces are still in play after 0.8 s.
    EXPECT_EQ(2, pool_->countNotCutApart());
    int drops = 0;
    for (const FakeMap::Effect& e : map_.effects) {
        // Only debris effects are counted. Each must have a finite position, and there must be at
        // least one.
        if (e.kind == static_cast<int>(EffectKind::Debris)) {
            ++drops;
            EXPECT_TRUE(std::isfinite(e.spawn.position.x) && std::isfinite(e.spawn.position.y));
        }
    }
    EXPECT_GT(drops, 0);
}

TEST_F(KindsTest, ABodyWithoutNumbersGivesNoOffsetAndItsPiecesShedNothing) {
    // Folder 35 as bad data: eleven entries that are no clips, then a body whose anchor and
    // outline corners are not numbers.
    const float nan = std::nanf("");
    // Folder 35 is the skipper's first look folder (35 + 2 × 0), and the village gives skippers
    // only look 0, so the skipper made here reads this pack.
    tools::PackWriter pack;
    for (int i = 0; i < 11; ++i)
        pack.addText("x");
    tools::RecordBuilder body;
    body.u32(5);
    const std::vector<Vec2<float>> speck = {{0, 0}, {0, 1}, {1, 0}};
    polygonElement(body, {0, 0}, speck);
    polygonElement(body, {0, 0}, speck);
    // The third outline has one NaN corner, and the fifth element's anchor x is NaN.
    polygonElement(body, {0, 0}, {{-20, -50}, {-20, 50}, {nan, 50}, {20, -50}});
    polygonElement(body, {0, 0}, {{-20, -50}, {-20, 50}, {20, 50}, {20, -50}});
    polygonElement(body, {nan, 0}, speck);
    pack.addComposition(50, 110, body);
    // The bytes live in packs_, so the pointer handed to the folder stays valid for the rest of
    // the test.
    const std::vector<uint8_t>& bytes = packs_.emplace_back(pack.build());
    res::Manager::instance().installFolder(
        std::make_unique<res::Folder>(35, bytes.data(), bytes.size()));
    map_.setPlace(PlaceId::Village);
    loadCrewRecords({{"slash_damage", "20"}});
    auto* k = make<Skipper>({0, 40});
    // The offset and the shadow width must stay finite despite the NaN data.
    EXPECT_TRUE(std::isfinite(k->bodyOffset().x));
    EXPECT_TRUE(std::isfinite(k->bodyOffset().y));
    EXPECT_TRUE(std::isfinite(k->shadowWidth()));
    // Cut it (whatever the outline makes of it) and let whatever comes of it play out.
    for (int i = 0; i < 3; ++i) {
        // Slash points are cleared before each of the three slashes. No assertion follows; the
        // runs must simply finish.
        pool_->clearSlashPoints();
        pool_->slashActors({-5, 300}, {5, -100}, 0);
        run(0.5f);
    }
    run(5);
}

TEST_F(KindsTest, AMaximumBelowItsMinimumIsTakenAsTheMinimum) {
    loadCrewRecords({{"min_stand_timer", "2"},
                     {"max_stand_timer", "1.5"},
                     {"min_walk_timer", "0.5"},
                     {"max_walk_timer", "0.499"}});
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        auto* k = make<Boatswain>();
        // A maximum below its minimum is raised to it: 1.5 under 2 gives 200 and 0.499 under 0.5
        // gives 50, and the stand lasts exactly 2 s.
        EXPECT_EQ(200, k->standTimeMax());
        EXPECT_EQ(50, k->walkTimeMax());
        EXPECT_FLOAT_EQ(2.0f, k->actionDuration());
    }
    int warnings = 0;
    for (const std::string& line : log.lines())
        if (line.find("WARNING") != std::string::npos &&
            line.find("config_boatswain_easy") != std::string::npos)
            ++warnings;
    // Three makes give two warnings naming the easy boatswain record, one per field rather than
    // one per make.
    EXPECT_EQ(2, warnings) << log.text();
    EXPECT_NE(std::string::npos, log.text().find("max_stand_timer"));
    EXPECT_NE(std::string::npos, log.text().find("max_walk_timer"));
}

TEST_F(KindsTest, AnEntranceOfNoLengthArrivesAtTheFirstUpdate) {
    loadCrewRecords({{"spawn_timer_max", "0"}});
    LogCapture log;
    forEachKind([&](auto tag) {
        using K = typename decltype(tag)::type;
        auto* k = make<K>({10, 300}, true);
        // With spawn_timer_max 0, the entering kind gets no velocity, yet it lands active at (10,
        // 40) on the first update.
        EXPECT_EQ(Vec2<float>(), k->velocity());
        pool_->update(1.0f / 60, 1.0f / 60);
        EXPECT_EQ(Actor::kActive, k->state());
        EXPECT_EQ(Vec2<float>(10, 40), k->position());
        pool_->clear();
    });
    int warnings = 0;
    for (const std::string& line : log.lines())
        warnings += line.find("WARNING") != std::string::npos &&
                            line.find("spawn_timer_max") != std::string::npos
                        ? 1
                        : 0;
    // One warning per kind, three in all.
    EXPECT_EQ(3, warnings) << log.text();
}

TEST_F(KindsTest, MissingClipsEndAtOnceAndNothingStalls) {
    // The port's skippers take looks 2 and 3: their folders hold nothing.
    const std::vector<uint8_t>& empty = packs_.emplace_back(tools::PackWriter().build());
    // Folders 39 and 41 are the skipper's looks 2 and 3 (35 + 2 × 2 and 35 + 2 × 3), which the
    // port gives; each gets an empty pack.
    for (const uint16_t folder : {39, 41})
        res::Manager::instance().installFolder(
            std::make_unique<res::Folder>(folder, empty.data(), empty.size()));
    map_.setPlace(PlaceId::Port);
    loadCrewRecords({{"min_stand_timer", "0.2"},
                     {"max_stand_timer", "0.2"},
                     {"min_walk_timer", "0.2"},
                     {"max_walk_timer", "0.2"},
                     {"attack_probability", "2000"}});
    LogCapture log;
    auto* k = make<Skipper>({0, 40});
    heroes().position = {-600, 40};
    std::set<int> actions;
    // Two seconds of updates and draws, in which an action without a clip still ends, so every
    // action from 0 to 3 is seen.
    for (int i = 0; i < 120; ++i) {
        pool_->update(1.0f / 60, 1.0f / 60);
        actions.insert(k->action());
        newFrame();
        pool_->draw(Vec2<float>(), Rect<float>(0, 0, 480, 320), Transform());
    }
    EXPECT_EQ((std::set<int>{0, 1, 2, 3}), actions);
    // A strike whose clips are missing runs through at once.
    heroes().position = {k->position().x - 30, 40};
    k->setFacing(0);
    // With the hero 30 ahead and attack_probability 2000, the strike runs through within 0.3 s and
    // hits.
    run(0.3f);
    EXPECT_FALSE(heroes().struck.empty());
}

}  // namespace
}  // namespace vosk::test

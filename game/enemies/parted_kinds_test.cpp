/*
 * Tests the brute, the swordsman and the captain: first over a test figure with no clips, so every
 * once-played clip ends at once, then in a second fixture over the demo packs, whose clips make
 * transitions wait. The fixture installs the figure and sound packs, loads records for three
 * levels from XML, puts the hero far off, and swaps the skipper, boatswain and brute factories for
 * counters, so the captain's summons are tallied rather than spawned. Each case makes a kind
 * through the pool, drives it with run at 60 frames a second and sets its state through the Open
 * setters. It then marks the kind cut apart and runs one frame, so it does not linger into the
 * next case.
 */
#include "game/enemies/parted_kinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>
#include <string>

#include "game/app/game_random.h"
#include "game/enemies/actor_kinds.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_types.h"
#include "game/enemies/crew_kinds_test_support.h"
#include "game/enemies/parted_test_support.h"
#include "tools/democontent/parted_content.h"

namespace vosk::test {
namespace {

// The three parted kinds over the test figure (clips missing, so every once-played clip is over
// at once), their records from XML, and the crew kinds' spawns counted instead of made.
class PartedKindsTest : public PartedFixture {
  protected:
    PartedKindsTest() {
        // Folder 43 is the swordsman, 49, 51 and 53 are the brute's three looks (49 plus twice the
        // look), and 55 is the captain, as in the data test's checks.
        for (uint16_t folder : {43, 49, 51, 53, 55})
            install(folder, packFor(folder));
        namespace dc = tools::democontent;
        // Each kind's sounds come from its own sound folder, so the cue test can look for a sound
        // by folder and index.
        for (const dc::PartedKindContent* kind :
             {&dc::kBruteContent, &dc::kSwordsmanContent, &dc::kCaptainContent})
            install(kind->soundFolder, packs_.emplace_back(dc::partedSoundsPack(*kind)));
        // With no fields, every kind gets the default record, and the captain gets the summon
        // values written below.
        loadKindRecords({});
        map_.ground = 40;
        map_.arenaLeft = -1000;
        map_.arenaRight = 1000;
        // Starting 500 to the left of a kind made at x 0 keeps the hero out of every reach until a
        // case moves it.
        heroes().position = {-500, 40};
        // The factory that install replaces is kept in previous_. The counter returns an empty
        // pointer, so a summon is counted but nothing joins the pool.
        for (int code : {actor_types::kSkipper, actor_types::kBoatswain, actor_types::kBrute})
            previous_[code] = ActorKinds::install(code, [this, code](const ActorSpawnArgs&) {
                ++summoned_[code];
                return std::unique_ptr<Actor>();
            });
    }
    // The displaced factories go back, so later tests that spawn crew kinds get real actors and
    // not the counters.
    ~PartedKindsTest() override {
        for (auto& [code, f] : previous_)
            ActorKinds::install(code, std::move(f));
    }

    const std::vector<uint8_t>& packFor(uint16_t folder) {
        // The swordsman's folder gets 11 clips and every other folder gets 18, the clip counts the
        // data test checks.
        return packs_.emplace_back(partedKindPack(folder == 43 ? 11 : folder == 55 ? 18 : 18));
    }
    // The same fields go into the brute's and the swordsman's records at each level. The captain's
    // defaults are 1 s between summons, 2.5 skippers, 0 boatswains and 1 brute, and any field
    // given overrides them.
    static void loadKindRecords(const std::map<std::string, std::string>& fields) {
        std::string body;
        for (const char* level : {"_easy", "_medium", "_hard"}) {
            body += crewRecordXml(std::string("config_brute") + level, fields);
            body += crewRecordXml(std::string("config_swordsman") + level, fields);
            std::map<std::string, std::string> captain = {{"summon_time", "1"},
                                                          {"summon_skipper_number", "2.5"},
                                                          {"summon_boatswain_number", "0"},
                                                          {"summon_brute_number", "1"}};
            // Assigning through the map lets a test's field replace a summon default, not just add
            // to it.
            for (const auto& [k, v] : fields)
                captain[k] = v;
            body += crewRecordXml(std::string("config_captain") + level, captain);
        }
        loadRecords(body);
    }
    FakeHeroManager& heroes() { return map_.heroes; }
    Profile& profile() { return world_.profile(); }

    // The pool owns the kind, and the raw pointer is only for the test to steer it. If the factory
    // lambda never runs, made stays null and the EXPECT above fails.
    template <typename Kind>
    Open<Kind>* make(Vec2<float> at = {0, 40}, bool enter = false) {
        Open<Kind>* made = nullptr;
        EXPECT_TRUE(pool_->placeCutPart([&] {
            auto kind = std::make_unique<Open<Kind>>(pool_.get(), &map_, at, enter);
            made = kind.get();
            return std::unique_ptr<Actor>(std::move(kind));
        }));
        return made;
    }
    // The 1e-4 margin stops float drift from adding a frame. For run(1/60), t goes 0 then
    // 0.016667, which is not below 0.016567, so exactly one update runs; run(0.1f) gives six.
    void run(float seconds) {
        const float dt = 1.0f / 60;
        for (float t = 0; t < seconds - 1e-4f; t += dt)
            pool_->update(dt, dt);
    }
    // A kind by its code, placed standing at the point.
    PartedEnemy* makeCode(int code, Vec2<float> at) {
        // Any code other than the brute's or the swordsman's gives a captain.
        if (code == actor_types::kBrute)
            return make<Brute>(at);
        if (code == actor_types::kSwordsman)
            return make<Swordsman>(at);
        return make<Captain>(at);
    }
    // Runs f on the kind with its state open, whichever kind it is.
    template <typename F>
    static void opened(PartedEnemy* e, F f) {
        // The static_cast relies on typeCode matching the kind that was made. Any other code is
        // treated as a captain.
        if (e->typeCode() == actor_types::kBrute)
            f(static_cast<Open<Brute>*>(e));
        else if (e->typeCode() == actor_types::kSwordsman)
            f(static_cast<Open<Swordsman>*>(e));
        else
            f(static_cast<Open<Captain>*>(e));
    }

    // A deque keeps references to its older elements valid on emplace_back, so the references
    // handed to install stay good as more packs are added.
    std::deque<std::vector<uint8_t>> packs_;
    std::map<int, ActorFactory> previous_;
    // operator[] starts a missing code at zero, so the tests can read counts for kinds that were
    // never summoned.
    std::map<int, int> summoned_;
};

// One record set, checked against all three kinds, shows the shared record handling; only the turn
// period and the draw lift differ by kind.
TEST_F(PartedKindsTest, ConstructionTakesTheRecordTruncatedAndTheKindsNumbers) {
    // 1.239 and 2.011 test truncation to hundredths, the 0.5/0.2 walk pair has its maximum below
    // its minimum, and 7.9 tests truncation of the chance.
    loadKindRecords({{"min_stand_timer", "1.239"},
                     {"max_stand_timer", "2.011"},
                     {"min_walk_timer", "0.5"},
                     {"max_walk_timer", "0.2"},
                     {"attack_probability", "7.9"}});
    struct Case {
        int code;
        float turnPeriod;
        float drawY;  // lift minus the cut outline's lowest y (-50)
    } cases[] = {{actor_types::kBrute, 1, 50},
                 {actor_types::kSwordsman, 2, 50},
                 {actor_types::kCaptain, 1, 60}};
    for (const Case& c : cases) {
        PartedEnemy* e = nullptr;
        if (c.code == actor_types::kBrute)
            e = make<Brute>();
        else if (c.code == actor_types::kSwordsman)
            e = make<Swordsman>();
        else
            e = make<Captain>();
        ASSERT_NE(nullptr, e);
        EXPECT_EQ(c.code, e->typeCode());
        // The swordsman turns every 2 s, the brute and the captain every 1 s.
        EXPECT_EQ(c.turnPeriod, e->turnPeriod()) << c.code;
        EXPECT_EQ(c.drawY, e->bodyOffset().y) << c.code;
        // 1.239 s and 2.011 s are 123 and 201 hundredths; a walk maximum below its minimum
        // is taken as the minimum.
        EXPECT_EQ(123, e->standTimeMin()) << c.code;
        EXPECT_EQ(201, e->standTimeMax()) << c.code;
        EXPECT_EQ(50, e->walkTimeMin()) << c.code;
        EXPECT_EQ(50, e->walkTimeMax()) << c.code;
        // The chance of 7.9 is truncated to 7, the same way the times are.
        EXPECT_EQ(7, e->attackChance()) << c.code;
        EXPECT_EQ(Actor::kActive, e->state());
    }
}

// For each place, 60 draws are taken as enough to show every look allowed there; a place with no
// name allows all three.
TEST_F(PartedKindsTest, BruteLookFollowsThePlace) {
    struct Case {
        PlaceId place;
        std::set<int> looks;
    } cases[] = {{PlaceId::BambooForest, {0}}, {PlaceId::Village, {0, 1}},
                 {PlaceId::Port, {0, 2}},      {PlaceId::Ship, {0, 2}},
                 {PlaceId::ShipDungeon, {0}},  {PlaceId::Stairway, {2}},
                 {PlaceId::Sakura, {2}},       {PlaceId::None, {0, 1, 2}}};
    for (const Case& c : cases) {
        map_.setPlace(c.place);
        std::set<int> seen;
        for (int i = 0; i < 60; ++i)
            seen.insert(bruteVariant(map_));
        EXPECT_EQ(c.looks, seen) << static_cast<int>(c.place);
    }
}

// Reach is set to 50, and the chance of 1001 is one that every in-reach case expects to swing, so
// only reach and side decide.
TEST_F(PartedKindsTest, BruteSwingsOnlyAtAHeroAheadNowOrSoonAndKnocksDownAtTheWindUpsEnd) {
    struct Case {
        float heroX, heroVx;
        int facing;
        bool knockedBack;
        bool swings;
    } cases[] = {
        {-40, 0, 0, false, true},       // ahead, within reach
        {-49.9f, 0, 0, false, true},    // just within reach
        {-50.1f, 0, 0, false, false},   // just out of reach
        {40, 0, 0, false, false},       // behind now and in 17 frames
        {40, -10, 0, false, true},      // behind now, ahead in 17 frames
        {-90, 5, 0, false, true},       // out of reach now, within it in 17 frames
        {-90, 2.36f, 0, false, true},   // in 17 frames 49.88 away
        {-90, 2.34f, 0, false, false},  // in 17 frames 50.22 away
        {-40, 0, 0, true, false},       // knocked back
        {40, 0, 1, false, true},        // ahead facing right
        {-40, -10, 1, false, false},    // behind facing right, now and in 17 frames
    };
    for (const Case& c : cases) {
        loadKindRecords({{"attack_probability", "1001"}, {"main_attack_distance", "50"}});
        // Made at x 240, so the blow's area below is offset from the origin.
        auto* b = make<Brute>({240, 40});
        run(1.0f / 60);  // past the first frame, which ends the (no) stun
        b->setFacing(c.facing);
        // Long turn and action timers keep the kind from turning or changing action during the one
        // frame under test.
        b->setTurnTimer(100);
        b->setActionDuration(100);
        heroes().position = {240 + c.heroX, 40};
        // The point it heads for is its position plus 17 frames of velocity. For example, at 40
        // with velocity -10 the hero heads for 40 - 170 = -130, ahead of a left-facing brute.
        heroes().velocity = {c.heroVx, 0};
        heroes().knockedBack = c.knockedBack;
        heroes().calls.clear();
        heroes().knockBacks.clear();
        b->setAttackTimer(0.2f);
        run(1.0f / 60);
        EXPECT_EQ(c.swings ? Brute::kSwing : 0, b->attack()) << c.heroX << " " << c.heroVx;
        if (c.swings) {
            // The blow falls at the end of the (missing, so over) wind-up: in the area.
            run(1.0f / 60);
            ASSERT_EQ(1u, heroes().knockBacks.size());
            const FakeHeroManager::KnockBack& blow = heroes().knockBacks.back();
            EXPECT_EQ(0, blow.fall);
            EXPECT_EQ(8, blow.damage);
            EXPECT_FLOAT_EQ(60, blow.area.size.x);
            // With D 50 the area is 1.2 D = 60 wide, reaching 0.2 D = 10 behind. Facing left, it
            // spans 240 - 50 to 240 + 10, so from 190; facing right, it spans 230 to 290.
            EXPECT_FLOAT_EQ(c.facing == 0 ? 190 : 230, blow.area.origin.x);
            EXPECT_FLOAT_EQ(40, blow.area.origin.y);
            EXPECT_FLOAT_EQ(80, blow.area.size.y);
        }
        b->setState(Actor::kCutApart);
        run(1.0f / 60);
    }
}

TEST_F(PartedKindsTest, SwordsmanParriesOnlyAFaceToFaceSlashFromAHeroInAction) {
    struct Case {
        bool inAction, facingLeft;
        float heroX, hitTimer, stun;
        bool parried;
    } cases[] = {
        {true, false, -100, -1, 0, true},      // face to face
        {false, false, -100, -1, 0, false},    // hero not in action
        {true, true, -100, -1, 0, false},      // hero turned away
        {true, false, 0, -1, 0, false},        // equal x
        {true, false, -100, -0.4f, 0, false},  // a segment too soon after the last
        {true, false, -100, -1, 1, false},     // stunned
    };
    for (const Case& c : cases) {
        auto* s = make<Swordsman>();
        s->setFacing(0);
        // The hit timer lets a case put the last slash segment 1 s back, or only 0.4 s back, which
        // is too soon for a parry.
        s->setHitTimer(c.hitTimer);
        // A power effect stuns the swordsman, and a stunned swordsman does not parry.
        if (c.stun > 0)
            s->applyPowerEffect(c.stun);
        heroes().inAction = c.inAction;
        heroes().facingLeft = c.facingLeft;
        heroes().position = {c.heroX, 40};
        // With hitAnswer true, the hero reports that a push met it, so the parry's push counts as
        // a hit.
        heroes().hitAnswer = true;
        heroes().pushes.clear();
        const float before = s->health();
        // takeDamage returns false on a parry, and the health stays as it was.
        const bool taken = s->takeDamage(4);
        EXPECT_EQ(!c.parried, taken) << c.heroX << c.facingLeft << c.inAction;
        EXPECT_EQ(c.parried ? before : before - 4, s->health());
        if (c.parried) {
            ASSERT_FALSE(heroes().pushes.empty());
            EXPECT_EQ(Rect<float>(-500, -460, 1000, 1000), heroes().pushes[0].area);
            EXPECT_EQ(8, heroes().pushes[0].damage);
            // The parry answers with a strike.
            EXPECT_EQ(Swordsman::kStrike, s->attack());
            // A second hit within the second pushes without damage.
            heroes().pushes.clear();
            // The timer and the attack are reset, so the second slash meets the same conditions,
            // yet its push carries no damage.
            s->setHitTimer(-1);
            s->setAttack(0);
            EXPECT_FALSE(s->takeDamage(4));
            ASSERT_FALSE(heroes().pushes.empty());
            EXPECT_EQ(0, heroes().pushes[0].damage);
        }
        s->setState(Actor::kCutApart);
        run(1.0f / 60);
    }
}

// The lunge needs a gap strictly between 210 and 250, and the cases sit 0.1 to either side of each
// bound.
TEST_F(PartedKindsTest, SwordsmanLungesOnlyFromAGapStrictlyBetweenTheBounds) {
    struct Case {
        float gap;
        bool lunges;
    } cases[] = {{209.9f, false}, {210.1f, true}, {249.9f, true}, {250.1f, false}};
    for (const Case& c : cases) {
        auto* s = make<Swordsman>({240, 40});
        run(1.0f / 60);  // past the first frame, which ends the (no) stun
        s->setFacing(0);
        s->setTurnTimer(100);
        s->setActionTimer(0.6f);
        s->setActionDuration(100);
        // Facing left at 240, the hero stands the gap away to the left.
        heroes().position = {240 - c.gap, 40};
        run(1.0f / 60);
        EXPECT_EQ(c.lunges ? Swordsman::kLungeReady : Swordsman::kStand, s->action())
            << c.gap << " " << s->facing() << " " << s->actionTimer() << " " << s->position().x;
        if (c.lunges) {
            // The ready pose gives way to the lunge itself within 0.55 s, and the lunge carries
            // the thrust.
            run(0.55f);
            EXPECT_EQ(Swordsman::kLunge, s->action());
            EXPECT_EQ(Swordsman::kThrust, s->attack());
        }
        s->setState(Actor::kCutApart);
        run(1.0f / 60);
    }
}

TEST_F(PartedKindsTest, CaptainSummonsOnArrivalRoundingUpAndNeverOnTheGuest) {
    struct Case {
        bool guest;
        int skippers, boatswains, brutes;
    } cases[] = {{false, 3, 0, 1}, {true, 0, 0, 0}};
    for (const Case& c : cases) {
        summoned_.clear();
        world_.setRole(c.guest ? TestWorld::Guest : TestWorld::SinglePlayer);
        // The summon is already chosen when the captain is made, before any frame runs.
        auto* cap = make<Captain>();
        EXPECT_EQ(Captain::kSummon, cap->attack());
        run(1.0f / 60);
        // 2.5 skippers round up to 3, the 0 boatswains stay 0 and 1 brute is called; a guest calls
        // none.
        EXPECT_EQ(c.skippers, summoned_[actor_types::kSkipper]);
        EXPECT_EQ(c.boatswains, summoned_[actor_types::kBoatswain]);
        EXPECT_EQ(c.brutes, summoned_[actor_types::kBrute]);
        cap->setState(Actor::kCutApart);
        run(1.0f / 60);
    }
    // Later tests expect a single-player role.
    world_.setRole(TestWorld::SinglePlayer);
}

TEST_F(PartedKindsTest, SummonCountsFromAFileAreHeld) {
    struct Case {
        float n, held;
    } cases[] = {{2.5f, 2.5f}, {0, 0}, {-3, 0}, {1e9f, 100}, {NAN, 0}};
    // Out-of-range counts are held to 0 to 100, and NaN becomes 0.
    for (const Case& c : cases)
        EXPECT_EQ(c.held, summonCount(c.n, "summon_skipper_number")) << c.n;
}

TEST_F(PartedKindsTest, OnlyTheQuestsFirstCaptainMarksTheProfile) {
    struct Case {
        GameMode mode;
        int before, after;
    } cases[] = {{GameMode::Quest, 0, 1}, {GameMode::Quest, 2, 2}, {GameMode::Waves, 0, 0}};
    for (const Case& c : cases) {
        profile().play.gameMode = c.mode;
        // Only a count of 0 in a quest becomes 1. A count of 2 is kept, and a waves game never
        // marks it.
        profile().story.firstCaptain = c.before;
        auto* cap = make<Captain>();
        EXPECT_EQ(c.after, profile().story.firstCaptain);
        cap->setState(Actor::kCutApart);
        run(1.0f / 60);
    }
    // Later tests expect quest mode.
    profile().play.gameMode = GameMode::Quest;
}

TEST_F(PartedKindsTest, EachKindIsCutIntoTwoPieces) {
    RecordedPartedCuts cuts;
    for (int code : {actor_types::kBrute, actor_types::kSwordsman, actor_types::kCaptain}) {
        cuts.records.clear();
        Actor* e = code == actor_types::kBrute       ? static_cast<Actor*>(make<Brute>())
                   : code == actor_types::kSwordsman ? static_cast<Actor*>(make<Swordsman>())
                                                     : static_cast<Actor*>(make<Captain>());
        // A hero not in action keeps the swordsman from parrying these slashes.
        heroes().inAction = false;
        // A slash may not cut at once, so up to 10 slashes along y 60 are tried, with 0.1 s
        // between them.
        for (int i = 0; i < 10 && e->state() == Actor::kActive; ++i) {
            e->hitBySlash(Vec2<float>(-100, 60), Vec2<float>(100, 60), 0);
            if (e->state() == Actor::kActive)
                run(0.1f);
        }
        // Each cut leaves two pieces, and each piece is recorded with the type code one above its
        // kind's.
        EXPECT_EQ(2u, cuts.records.size()) << code;
        for (const PartedCutRecord& r : cuts.records)
            EXPECT_EQ(code + 1, r.type);
        run(1.0f / 60);
    }
    // After the last frame, no enemy is left alive in the pool.
    EXPECT_EQ(0, pool_->liveEnemyCount());
}

}  // namespace
}  // namespace vosk::test

namespace vosk::test {
namespace {

TEST_F(PartedKindsTest, CuesPlayTheirSoundsUnlessTheHeroIsUnavailable) {
    struct Case {
        int code, attack;
        res::Id sound;
    } cases[] = {{actor_types::kBrute, Brute::kSwing, res::Id(124, 1)},
                 {actor_types::kBrute, Brute::kDisplay, res::Id(124, 0)},
                 {actor_types::kSwordsman, Swordsman::kGuard, res::Id(127, 0)},
                 {actor_types::kSwordsman, Swordsman::kStrike, res::Id(127, 1)},
                 {actor_types::kCaptain, Captain::kPush, res::Id(125, 2)},
                 {actor_types::kCaptain, Captain::kSummon, res::Id(125, 3)}};
    // The same cues are played with the hero available, where each must be heard, and unavailable,
    // where none may be.
    for (bool unavailable : {false, true}) {
        for (const Case& c : cases) {
            heroes().unavailable = unavailable;
            PartedEnemy* e =
                c.code == actor_types::kBrute       ? static_cast<PartedEnemy*>(make<Brute>())
                : c.code == actor_types::kSwordsman ? static_cast<PartedEnemy*>(make<Swordsman>())
                                                    : static_cast<PartedEnemy*>(make<Captain>());
            // Cleared after making the kind, so a sound the captain plays on arrival, such as its
            // first summon, cannot pass for the cue.
            played().clear();
            e->setAttack(c.attack);
            const bool heard =
                std::find(played().begin(), played().end(), c.sound) != played().end();
            EXPECT_EQ(!unavailable, heard) << c.code << " " << c.attack;
            e->setState(Actor::kCutApart);
            run(1.0f / 60);
        }
    }
}

TEST_F(PartedKindsTest, ASwordsmanCutDuringItsLungeStandsFirst) {
    RecordedPartedCuts cuts;
    auto* s = make<Swordsman>({240, 40});
    // The lunge and its thrust are set directly, with no run, so the cut meets the kind mid-lunge.
    s->act(Swordsman::kLunge);
    s->strike(Swordsman::kThrust);
    s->cutIfActive(Vec2<float>(200, 60), Vec2<float>(280, 60));
    // After the cut the action is back to standing and the attack is 0, yet the state is cut
    // apart.
    EXPECT_EQ(Swordsman::kStand, s->action());
    EXPECT_EQ(0, s->attack());
    EXPECT_EQ(Actor::kCutApart, s->state());
}

// A walk stops at once with the hero closer than 40; past its time only while the hero is
// farther than the stand distance (100).
TEST_F(PartedKindsTest, AWalkEndsUnder40OrPastItsTimeBeyondTheStandDistance) {
    struct Case {
        int code;
        float d;
        bool timeOver, stops;
    } cases[] = {
        {actor_types::kBrute, 39.9f, false, true},   {actor_types::kBrute, 40.1f, false, false},
        {actor_types::kBrute, 40.1f, true, false},   {actor_types::kBrute, 99.9f, true, false},
        {actor_types::kBrute, 100.1f, true, true},   {actor_types::kBrute, 100.1f, false, false},
        {actor_types::kCaptain, 39.9f, false, true}, {actor_types::kCaptain, 40.1f, false, false},
        {actor_types::kCaptain, 99.9f, true, false}, {actor_types::kCaptain, 100.1f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " at " + std::to_string(c.d) +
                     (c.timeOver ? ", walked its time" : ""));
        PartedEnemy* e = makeCode(c.code, {240, 40});
        run(1.0f / 60);
        opened(e, [&](auto* k) {
            k->setFacing(0);
            k->setTurnTimer(100);
            // Action 2 is the walk. A duration of 1 against a timer of 1.5 means the walk has had
            // its time; a timer of 0 means it has not.
            k->act(2);
            k->setVelocity({0, 0});
            k->setActionDuration(1);
            k->setActionTimer(c.timeOver ? 1.5f : 0);
        });
        heroes().position = {240 - c.d, 40};
        run(1.0f / 60);
        // 3 is the stop; staying at 2 means the walk goes on.
        EXPECT_EQ(c.stops ? 3 : 2, e->action());
        e->setState(Actor::kCutApart);
        run(1.0f / 60);
    }
}

// Within reach a lost roll starts the timer again, so the rolls come at most every 0.1 s of
// game time: never while the game runs slowed.
TEST_F(PartedKindsTest, RollsComeAtMostEveryTenthOfASecondOfGameTime) {
    struct Case {
        int code;
        float slowed;
        int fewest, most;
    } cases[] = {{actor_types::kBrute, 1, 8, 9},
                 {actor_types::kCaptain, 1, 8, 9},
                 {actor_types::kBrute, 0.01f, 0, 0},
                 {actor_types::kCaptain, 0.01f, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " slowed " + std::to_string(c.slowed));
        PartedEnemy* e = makeCode(c.code, {240, 40});
        run(1.0f / 60);
        opened(e, [](auto* k) {
            k->setFacing(0);
            k->setActionDuration(100);
        });
        // Hero at 210 is 30 ahead of a left-facing kind at 240, within reach.
        heroes().position = {210, 40};
        // Game time runs at c.slowed of real time. At 0.01, 60 frames give only 0.01 s of game
        // time, short of 0.1 s, so no roll comes.
        const float realDt = 1.0f / 60, dt = realDt * c.slowed;
        int rolls = 0;
        float sinceRoll = 0;
        for (int frame = 0; frame < 60; ++frame) {
            const float before = e->attackTimer();
            pool_->update(realDt, dt);
            sinceRoll += dt;
            // A drop in the attack timer marks a roll that restarted it; at full speed, 1 s of
            // game time leaves room for 8 or 9 such rolls.
            if (e->attackTimer() < before) {
                ++rolls;
                EXPECT_GT(sinceRoll, 0.1f - 1e-5f) << "frame " << frame;
                sinceRoll = 0;
            }
        }
        // No roll wins at the records' chance, so the kind never starts an attack.
        EXPECT_EQ(0, e->attack());
        EXPECT_GE(rolls, c.fewest);
        EXPECT_LE(rolls, c.most);
        e->setState(Actor::kCutApart);
        run(1.0f / 60);
    }
}

// Standing with the hero behind it, an enemy turns once its turn period has run from its first
// frame, and not before.
TEST_F(PartedKindsTest, AHeroBehindIsFacedOnlyWhenTheTurnPeriodRunsOut) {
    struct Case {
        int code;
        float period;
    } cases[] = {
        {actor_types::kBrute, 1}, {actor_types::kCaptain, 1}, {actor_types::kSwordsman, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        PartedEnemy* e = makeCode(c.code, {240, 40});
        opened(e, [](auto* k) {
            k->setFacing(0);
            k->setActionDuration(100);
        });
        // Hero at 540 is behind a kind at 240 that faces left.
        heroes().position = {540, 40};
        int frames = 0;
        while (frames < 300 && e->facing() == 0) {
            run(1.0f / 60);
            ++frames;
        }
        // Turning takes the turn period in frames, 60 or 120, with one frame of slack.
        EXPECT_GE(frames, static_cast<int>(c.period * 60));
        EXPECT_LE(frames, static_cast<int>(c.period * 60) + 1);
        EXPECT_EQ(0, e->action()) << "still standing";
        e->setState(Actor::kCutApart);
        run(1.0f / 60);
    }
}

// The demo packs' clips (start and stop 0.3 s, wind-up 0.5 s), so transitions wait for the
// ends of the clips.
class PartedCyclesTest : public PartedKindsTest {
  protected:
    // Each look's demo pack goes to its first folder plus twice the look, replacing the clipless
    // figure for those folders.
    PartedCyclesTest() {
        namespace dc = tools::democontent;
        for (const dc::PartedKindContent* kind :
             {&dc::kBruteContent, &dc::kSwordsmanContent, &dc::kCaptainContent})
            for (int look = 0; look < kind->looks; ++look)
                install(static_cast<uint16_t>(kind->firstFolder + 2 * look),
                        packs_.emplace_back(dc::partedPack(*kind, look)));
    }
};

// Layer B's start and stop clips move the cycle on when they end; the enemy slides on at its
// walking velocity meanwhile, and stands still once it stands.
TEST_F(PartedCyclesTest, LayerBsClipEndsMoveTheCycleOnAndTheStopSlidesAtWalkingSpeed) {
    struct Case {
        int code, from, to;
    } cases[] = {{actor_types::kBrute, Brute::kApproach, Brute::kWalk},
                 {actor_types::kBrute, Brute::kStop, Brute::kStand},
                 {actor_types::kCaptain, Captain::kStartWalk, Captain::kWalk},
                 {actor_types::kCaptain, Captain::kStop, Captain::kStand}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " from " + std::to_string(c.from));
        PartedEnemy* e = makeCode(c.code, {240, 40});
        run(1.0f / 60);
        opened(e, [&](auto* k) {
            k->setTurnTimer(100);
            k->act(c.from);
            k->setFacing(0);
            // Walking velocity to the left, so a start or stop clip slides the kind left while the
            // clip plays.
            k->setVelocity({-e->speed(), 0});
        });
        const float x0 = e->position().x;
        int frames = 0;
        while (frames < 60 && e->action() == c.from) {
            run(1.0f / 60);
            ++frames;
        }
        EXPECT_EQ(c.to, e->action());
        // The 0.3 s clip lasts 18 frames at 60 per second, with one more allowed for float time.
        EXPECT_GE(frames, 18) << "the 0.3 s clip";
        EXPECT_LE(frames, 19);
        // f is one frame in ticks, 1/60 s times 33.33, about 0.556. Each frame the kind slides
        // speed times f, so the frame count times that gives the distance.
        const float f = 1.0f / 60 * 33.333333f;
        EXPECT_NEAR(x0 - frames * e->speed() * f, e->position().x, 0.01f);
        const float x1 = e->position().x;
        run(0.1f);
        if (c.to == 0) {
            // Standing, the kind does not move even with its walking velocity left in place.
            EXPECT_EQ(x1, e->position().x) << "standing";
        } else {
            EXPECT_LT(e->position().x, x1) << "walking on";
        }
        e->setState(Actor::kCutApart);
        run(1.0f / 60);
    }
}

// The brute's blow and the captain's push fall once, at the end of the 0.5 s wind-up: the
// brute knocks back in 1.2 D x 80 reaching 0.2 D behind it, the captain pushes at 20 in
// 1.4 D x 70 reaching 0.4 D behind it (D 50, the enemy at x 240).
TEST_F(PartedCyclesTest, TheWindUpsEndHitsInTheKindsArea) {
    struct Case {
        int code, facing;
        Rect<float> area;
    } cases[] = {
        {actor_types::kBrute, 0, Rect<float>(190, 40, 60, 80)},
        {actor_types::kBrute, 1, Rect<float>(230, 40, 60, 80)},
        {actor_types::kCaptain, 0, Rect<float>(190, 40, 70, 70)},
        {actor_types::kCaptain, 1, Rect<float>(220, 40, 70, 70)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " facing " + std::to_string(c.facing));
        PartedEnemy* e = makeCode(c.code, {240, 40});
        run(1.0f / 60);
        opened(e, [&](auto* k) {
            k->setFacing(c.facing);
            k->setTurnTimer(100);
            k->setActionDuration(100);
        });
        // The hero stands 30 ahead on the facing side, inside either kind's area.
        const float ahead = c.facing == 0 ? -30.0f : 30.0f;
        heroes().position = {240 + ahead, 40};
        heroes().knockBacks.clear();
        heroes().pushes.clear();
        // Attack 1 is the brute's swing and the captain's push.
        opened(e, [](auto* k) { k->strike(1); });
        int frames = 0;
        while (frames < 60 && heroes().knockBacks.empty() && heroes().pushes.empty()) {
            run(1.0f / 60);
            ++frames;
        }
        // The 0.5 s wind-up lasts 30 frames, with one more allowed.
        EXPECT_GE(frames, 30) << "the 0.5 s wind-up";
        EXPECT_LE(frames, 31);
        if (c.code == actor_types::kBrute) {
            ASSERT_EQ(1u, heroes().knockBacks.size());
            EXPECT_EQ(c.area, heroes().knockBacks[0].area);
            EXPECT_EQ(0, heroes().knockBacks[0].fall);
            EXPECT_EQ(8, heroes().knockBacks[0].damage);
        } else {
            ASSERT_EQ(1u, heroes().pushes.size());
            EXPECT_EQ(c.area, heroes().pushes[0].area);
            EXPECT_EQ(20, heroes().pushes[0].speed);
            EXPECT_EQ(8, heroes().pushes[0].damage);
            // The push direction is the hero's offset from the kind, (-30, 0) or (30, 0).
            EXPECT_EQ(Vec2<float>(ahead, 0), heroes().pushes[0].direction);
        }
        // Another 0.3 s with no second blow shows it falls only once.
        run(0.3f);
        EXPECT_EQ(1u, heroes().knockBacks.size() + heroes().pushes.size()) << "once";
        e->setState(Actor::kCutApart);
        run(1.0f / 60);
    }
}

}  // namespace
}  // namespace vosk::test

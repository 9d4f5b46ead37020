/*
 * Tests the actor pool through a fixture that builds a real pool over a fake map, with the demo
 * pictures installed and every kind's creation recorded. Fake actors write their updates, draws
 * and snapshots to one shared log. Each test places actors by code and state through add, drives
 * update, draw, slash, spawn or query calls, and checks the log, the entries, the recorded kinds
 * and the calls the map recorded. Cases that depend on the game's role switch it on the test world
 * before each case. The two data tests at the end build a pool with no game application, first
 * from the built pack file and then from no bytes, to check the shadow picture's loading and what
 * happens without it.
 */
#include "game/enemies/actor_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

#include "engine/render/drawable_test_support.h"
#include "engine/render/engine.h"
#include "engine/scene/folder.h"
#include "engine/scene/manager.h"
#include "game/app/game_random.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/actor_test_support.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tools/democontent/actor_content.h"
#include "tools/democontent/demo_content.h"

namespace vosk::test {
namespace {

using Strings = std::vector<std::string>;
namespace types = actor_types;

// A pool over a recording map, with the demo pictures loaded and every kind recorded.
class ActorManagerTest : public ::testing::Test {
  protected:
    // Members are built before this body runs, so pictures_ already holds the demo pack bytes when
    // the folder is installed.
    ActorManagerTest() {
        vre::Engine::current()->setViewport(Rect<float>(0, 0, 480, 320));
        // The folder has to be installed before the pool is made, because the pool's constructor
        // loads the shadow picture from it.
        res::Manager::instance().installFolder(std::make_unique<res::Folder>(
            pack::kPicturesFolder, pictures_.data(), pictures_.size()));
        pool_ = std::make_unique<ActorManager>(&map_);
    }
    // What the draws since the last flush put on screen.
    static std::vector<vre::DrawElement*> drawn() {
        return vre::test::pendingElements(*vre::Engine::current());
    }

    // An actor of that code and state in the next entry: kinds through a spawn, anything else
    // as a cut part.
    FakeActor* add(int type, int state, Vec2<float> position = {}, const char* name = "") {
        // Kinds go through spawnSimple so that RecordingKinds keeps the new actor and made.back()
        // returns it. Any other code is handed over as a cut part.
        FakeActor* a = nullptr;
        if (types::isKind(type)) {
            EXPECT_TRUE(pool_->spawnSimple(type, position, false));
            a = kinds_.made.back().actor;
        } else {
            auto part = std::make_unique<FakeActor>(pool_.get(), &map_, type);
            // The raw pointer is taken before the lambda moves part into the pool, since part is
            // empty after the move.
            a = part.get();
            EXPECT_TRUE(pool_->placeCutPart([&] { return std::move(part); }));
        }
        // State, position and log are set after placement, so a test can put an actor in any
        // state, even ones a spawn would not give it.
        a->setState(state);
        a->setPosition(position);
        a->name = name;
        a->log = &log_;
        return a;
    }
    void addMany(int n, int type, int state) {
        for (int i = 0; i < n; ++i)
            add(type, state);
    }
    // kSkipper + 1 is the code these tests use for a cut part, a code that isKind does not accept.
    std::unique_ptr<Actor> cutPart(int type = types::kSkipper + 1) {
        return std::make_unique<FakeActor>(pool_.get(), &map_, type);
    }
    // Indices of the null entries below count().
    std::vector<int> nullEntries() const {
        // This is a plain scan from the start, used as the reference that findFreeSlot and each
        // placement are checked against.
        std::vector<int> out;
        for (int i = 0; i < pool_->count(); ++i) {
            if (!pool_->actorAt(i))
                out.push_back(i);
        }
        return out;
    }

    TestWorld world_;
    std::vector<uint8_t> pictures_ = tools::democontent::picturesPack();
    FakeMap map_{world_.context()};
    RecordingKinds kinds_;
    // Declared after map_ and kinds_, so it is destroyed first and its destructor deletes the
    // actors while the map and the recorder still exist.
    std::unique_ptr<ActorManager> pool_;
    Strings log_;
};

// With 50 living skippers the chief still spawns, making 51; with 51 it is refused. A spawn is
// therefore allowed while the living count is at most the cap (50 in a single-player game, 8 for
// the host). The guest case shows the two-player cap applies to a guest as well.
TEST_F(ActorManagerTest, LivingEnemyCapInBothGameKinds) {
    struct Case {
        TestWorld::Role role;
        int living;
        bool spawns;
    } cases[] = {{TestWorld::SinglePlayer, 50, true},
                 {TestWorld::SinglePlayer, 51, false},
                 {TestWorld::Host, 8, true},
                 {TestWorld::Host, 9, false},
                 {TestWorld::Guest, 9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.role << " with " << c.living);
        // Each case starts from an empty pool, so the living count is exactly c.living.
        pool_->clear();
        world_.setRole(c.role);
        // Neither cut parts nor enemies cut apart take room under the cap.
        addMany(3, types::kSkipper + 1, Actor::kActive);
        addMany(2, types::kBrute, Actor::kCutApart);
        addMany(c.living, types::kSkipper, Actor::kActive);
        // Success must add exactly one entry and a refusal none, so that the cap check is seen to
        // happen before any entry is taken.
        const int before = pool_->count();
        EXPECT_EQ(pool_->spawnChief({1, 2}, true), c.spawns);
        EXPECT_EQ(pool_->count(), before + (c.spawns ? 1 : 0));
        // The cap never holds cut parts back.
        EXPECT_TRUE(pool_->placeCutPart([&] { return cutPart(); }));
    }
}

// One hundred cut parts fill every entry, so there is no null entry below count() and count() is
// at capacity.
TEST_F(ActorManagerTest, AFullPoolRefusesEverySpawn) {
    addMany(ActorManager::kCapacity, types::kBrute + 1, Actor::kActive);
    ASSERT_EQ(pool_->count(), 100);
    EXPECT_TRUE(nullEntries().empty());
    // made stays false only if placeCutPart checks for room before it calls make.
    bool made = false;
    EXPECT_FALSE(pool_->placeCutPart([&] {
        made = true;
        return cutPart();
    }));
    EXPECT_FALSE(made);
    EXPECT_FALSE(pool_->spawnSkipper({0, 0}, true));
    // Code 99 builds nothing, yet the call is still refused here: the full check comes before the
    // lookup of the kind.
    EXPECT_FALSE(pool_->spawn(99, {0, 0}, {0, 0}, true));
    EXPECT_EQ(pool_->count(), 100);
}

TEST_F(ActorManagerTest, CodesWithoutAKindTakeAnEntryButMakeNothing) {
    // The first grows the pool by a null entry; each later one takes that entry again.
    for (int code : {-4, 0, 1, 21, 33, 34, 99}) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(pool_->spawn(code, {1, 1}, {2, 2}, true));
        EXPECT_EQ(pool_->count(), 1);
        EXPECT_EQ(pool_->lastSpawnIndex(), 0);
        EXPECT_EQ(pool_->actorAt(0), nullptr);
    }
    // No code in the loop reached a kind, and the brute then fills the null entry 0 instead of
    // growing the pool to 2.
    EXPECT_TRUE(kinds_.made.empty());
    EXPECT_TRUE(pool_->spawnBrute({0, 0}, true));
    EXPECT_EQ(pool_->lastSpawnIndex(), 0);
    EXPECT_NE(pool_->actorAt(0), nullptr);
}

// After the update the cut-apart brute's entry 1 is null. count() stays 3 because the chief still
// holds the tail entry 2.
TEST_F(ActorManagerTest, AFreedMiddleEntryIsReusedBeforeThePoolGrows) {
    add(types::kSkipper, Actor::kActive);
    add(types::kBrute, Actor::kCutApart);
    add(types::kChief, Actor::kActive);
    pool_->update(0.03f, 0.03f);
    EXPECT_EQ(nullEntries(), std::vector<int>({1}));
    EXPECT_EQ(pool_->count(), 3);
    // The gorilla fills the hole at 1 rather than taking entry 3.
    EXPECT_TRUE(pool_->spawnGorilla({0, 0}));
    EXPECT_EQ(pool_->lastSpawnIndex(), 1);
    EXPECT_EQ(pool_->count(), 3);
    // Entry 0 is emptied by the next update, and the cut part then takes it, again leaving count()
    // at 3.
    pool_->actorAt(0)->setState(Actor::kCutApart);
    pool_->update(0.03f, 0.03f);
    EXPECT_TRUE(pool_->placeCutPart([&] { return cutPart(); }));
    EXPECT_NE(pool_->actorAt(0), nullptr);
    EXPECT_EQ(pool_->count(), 3);
}

// A long run of spawns, cut parts, deletions, updates and clears: each new actor takes the
// lowest null entry below count(), else the entry at count(), as a scan from the start would.
TEST_F(ActorManagerTest, NewActorsTakeTheLowestNullEntryThroughAnyChurn) {
    // The fixed seed makes every run repeat the same 3000 steps.
    std::mt19937 random(47);
    const int cutPartType = types::kSkipper + 1;
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE(step);
        const std::vector<int> nulls = nullEntries();
        // The expected entry is worked out before the step acts: the lowest null entry, else
        // count() itself.
        const int expected = !nulls.empty() ? nulls.front() : pool_->count();
        ASSERT_EQ(pool_->findFreeSlot(), nulls.empty() ? -1 : nulls.front());
        // The roll splits as 45 cut parts, 10 skipper spawns, 3 spawns of a code without a kind,
        // 32 marks as cut apart, 7 updates, 2 type deletions and 1 clear out of every 100.
        const unsigned roll = random() % 100;
        if (roll < 45) {
            const bool placed = pool_->placeCutPart([&] { return cutPart(cutPartType); });
            // A part is placed exactly when the expected entry lies inside the array, that is when
            // there is a null entry or count() is below 100.
            ASSERT_EQ(placed, expected < ActorManager::kCapacity);
            if (placed) {
                ASSERT_NE(pool_->actorAt(expected), nullptr);
            }
        } else if (roll < 55) {
            // Spawns can also be refused by the living-enemy cap, so the entry is only checked
            // when the spawn succeeds.
            if (pool_->spawnSkipper({0, 0}, false)) {
                ASSERT_EQ(pool_->lastSpawnIndex(), expected);
            }
        } else if (roll < 58) {
            // A code without a kind takes the entry and leaves it null.
            if (pool_->spawn(99, {0, 0}, {0, 0}, false)) {
                ASSERT_EQ(pool_->lastSpawnIndex(), expected);
            }
        } else if (roll < 90) {
            // Marking only sets the state. The actor leaves its entry at the next update, which is
            // what opens the holes later steps must find.
            const int i = static_cast<int>(random() % ActorManager::kCapacity);
            if (Actor* a = pool_->actorAt(i))
                a->setState(Actor::kCutApart);
        } else if (roll < 97) {
            pool_->update(0.03f, 0.03f);
        } else if (roll < 99) {
            pool_->deleteType(types::kSkipper);
        } else {
            pool_->clear();
        }
    }
}

TEST_F(ActorManagerTest, EachSpawnOperationPassesWhatItsKindTakes) {
    // none is the default second point, which a kind receives when nothing is passed on to it.
    const Vec2<float> at(12, 34), aim(56, 78), none;
    ActorManager& p = *pool_;
    struct Case {
        std::function<bool()> spawn;
        int code;
        bool enter;
        Vec2<float> second;
    } cases[] = {
        {[&] { return p.spawnSkipper(at, true); }, types::kSkipper, true, none},
        {[&] { return p.spawnSkipper(at, false); }, types::kSkipper, false, none},
        {[&] { return p.spawnBoatswain(at, true); }, types::kBoatswain, true, none},
        {[&] { return p.spawnChief(at, true); }, types::kChief, true, none},
        {[&] { return p.spawnBrute(at, true); }, types::kBrute, true, none},
        {[&] { return p.spawnCaptain(at, true); }, types::kCaptain, true, none},
        {[&] { return p.spawnSwordsman(at, true); }, types::kSwordsman, true, none},
        {[&] { return p.spawnGorilla(at); }, types::kGorilla, false, none},
        {[&] { return p.spawnBurningStick(at); }, types::kBurningStick, false, none},
        {[&] { return p.spawnGunslinger(at); }, types::kGunslinger, false, none},
        {[&] { return p.spawnPhantom(at); }, types::kPhantom, false, none},
        {[&] { return p.spawnLittleMonkey(at); }, types::kLittleMonkey, false, none},
        {[&] { return p.spawnHangman(at); }, types::kHangman, false, none},
        {[&] { return p.spawnSamurai(at); }, types::kSamurai, false, none},
        {[&] { return p.spawnGunslingerBullet(at, aim); }, types::kGunslingerBullet, false, aim},
        {[&] { return p.spawnHangmanBullet(at, aim); }, types::kHangmanBullet, false, aim},
        {[&] { return p.spawnHangmanMine(at, aim); }, types::kHangmanMine, false, aim},
        // A single-body kind never sees a second point, even when one is given.
        {[&] { return p.spawn(types::kGorilla, at, aim, true); }, types::kGorilla, false, none},
    };
    // For each case the recorder must have exactly one creation, with the pool, the map, the
    // position, the enter flag and the second point the kind should receive.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        kinds_.made.clear();
        ASSERT_TRUE(c.spawn());
        ASSERT_EQ(kinds_.made.size(), 1u);
        const RecordingKinds::Made& m = kinds_.made[0];
        EXPECT_EQ(m.type, c.code);
        EXPECT_EQ(m.args.pool, pool_.get());
        EXPECT_EQ(m.args.map, &map_);
        EXPECT_EQ(m.args.position, at);
        EXPECT_EQ(m.args.enter, c.enter);
        EXPECT_EQ(m.args.second, c.second);
        // The actor the kind built is the one stored at lastSpawnIndex().
        EXPECT_EQ(pool_->actorAt(pool_->lastSpawnIndex()), m.actor);
    }
}

// Actors update in entry order. The chief sets itself cut apart inside its own update and is
// deleted in that same pass, which frees tail entry 2 and trims count() to 2.
TEST_F(ActorManagerTest, UpdateDeletesWhatItsUpdateFinishedAndTrimsTheTail) {
    FakeActor* a = add(types::kSkipper, Actor::kActive, {}, "a");
    add(types::kBrute, Actor::kActive, {}, "b");
    FakeActor* c = add(types::kChief, Actor::kActive, {}, "c");
    c->onUpdate = [](FakeActor& self) { self.setState(Actor::kCutApart); };
    pool_->update(0.03f, 0.01f);
    EXPECT_EQ(log_, Strings({"update a", "update b", "update c"}));
    EXPECT_EQ(pool_->actorAt(2), nullptr);
    EXPECT_EQ(pool_->count(), 2);
    // elapsed() adds the second argument (0.01), not the first (0.03).
    EXPECT_FLOAT_EQ(pool_->elapsed(), 0.01f);

    // Removing a type leaves the count until the next update.
    pool_->deleteType(types::kBrute);
    EXPECT_EQ(pool_->count(), 2);
    EXPECT_EQ(nullEntries(), std::vector<int>({1}));
    pool_->update(0.03f, 0.02f);
    EXPECT_EQ(pool_->count(), 1);
    EXPECT_FLOAT_EQ(pool_->elapsed(), 0.03f);

    // With every entry free the count stays where it was.
    a->setState(Actor::kCutApart);
    pool_->update(0.03f, 0.03f);
    EXPECT_EQ(pool_->actorAt(0), nullptr);
    EXPECT_EQ(pool_->count(), 1);
    EXPECT_EQ(FakeActor::alive(), 0);
}

// In each role, a captain summons a skipper during its own update. The skipper lands in entry 1,
// which the same pass still reaches, so the summon updates and is deleted before update returns.
TEST_F(ActorManagerTest, ActorsSpawnedDuringTheUpdateRunInTheSameUpdate) {
    for (TestWorld::Role role : {TestWorld::SinglePlayer, TestWorld::Host, TestWorld::Guest}) {
        SCOPED_TRACE(role);
        world_.setRole(role);
        pool_->clear();
        log_.clear();
        FakeActor* parent = add(types::kCaptain, Actor::kActive, {}, "captain");
        parent->onUpdate = [this](FakeActor& self) {
            self.onUpdate = nullptr;
            // A summon that finishes in its own first update.
            pool_->spawnSkipper({0, 0}, true);
            FakeActor* child = kinds_.made.back().actor;
            child->name = "summon";
            child->log = &log_;
            child->onUpdate = [](FakeActor& s) { s.setState(Actor::kCutApart); };
        };
        pool_->update(0.03f, 0.03f);
        // Only the host writes a snapshot after each actor's update. The single-player and guest
        // paths only update.
        if (role == TestWorld::Host) {
            EXPECT_EQ(log_, Strings({"update captain", "snapshot captain", "update summon",
                                     "snapshot summon"}));
        } else {
            EXPECT_EQ(log_, Strings({"update captain", "update summon"}));
        }
        EXPECT_EQ(pool_->actorAt(1), nullptr);
        EXPECT_EQ(pool_->count(), 1);
    }
}

// The gorilla sits in entry 0, so an enemy that downs the hero is reported as index 1. Crew and
// parted kinds become the killer when their update moves the hero's health ratio from above 0 to 0
// or below: for example 0.01 to 0 or 0.5 to -0.1. The gorilla, the little monkey and a cut part do
// not. A ratio already at 0, or one left at 0.01, gives no killer.
TEST_F(ActorManagerTest, KillerIsTheCrewOrPartedEnemyWhoseUpdateDownedTheHero) {
    struct Case {
        int type;
        float ratioBefore, ratioAfter;
        int killer;
    } cases[] = {
        {types::kSkipper, 0.5f, 0, 1},      {types::kBrute, 0.5f, -0.1f, 1},
        {types::kBoatswain, 0.01f, 0, 1},   {types::kCaptain, 1, 0, 1},
        {types::kChief, 1, 0, 1},           {types::kSwordsman, 1, 0, 1},
        {types::kGorilla, 1, 0, -1},        {types::kLittleMonkey, 1, 0, -1},
        {types::kSkipper + 1, 1, 0, -1},    {types::kSkipper, 0, -1, -1},
        {types::kSkipper, 0.5f, 0.01f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.type << " " << c.ratioBefore << " -> " << c.ratioAfter);
        pool_->clear();
        pool_->setKillerIndex(-1);
        map_.heroes.health = c.ratioBefore;
        add(types::kGorilla, Actor::kActive);
        add(c.type, Actor::kActive)->onUpdate = [&](FakeActor&) {
            map_.heroes.health = c.ratioAfter;
        };
        pool_->update(0.03f, 0.03f);
        EXPECT_EQ(pool_->killerIndex(), c.killer);
    }
    // Once set it is kept, whoever strikes next.
    pool_->clear();
    pool_->setKillerIndex(5);
    map_.heroes.health = 1;
    add(types::kSkipper, Actor::kActive)->onUpdate = [&](FakeActor&) { map_.heroes.health = 0; };
    pool_->update(0.03f, 0.03f);
    EXPECT_EQ(pool_->killerIndex(), 5);
}

// The same downing in a host game sets no killer.
TEST_F(ActorManagerTest, TwoPlayerUpdatesLeaveTheKillerAlone) {
    world_.setRole(TestWorld::Host);
    map_.heroes.health = 1;
    add(types::kSkipper, Actor::kActive)->onUpdate = [&](FakeActor&) { map_.heroes.health = 0; };
    pool_->update(0.03f, 0.03f);
    EXPECT_EQ(pool_->killerIndex(), -1);
}

// Expected order: finishing actors first, then living ones by layer 0 to 3. The fading part (layer
// 0) comes before the fading chief (layer 2) even though the chief sits in an earlier entry, so
// finishing actors are also drawn layer by layer. Entering actors wait for drawEntering. The
// cut-apart boatswain and the parts under codes 0, 1 and 40 are drawn by neither call.
TEST_F(ActorManagerTest, DrawsFinishingActorsFirstThenTheLivingLayerByLayer) {
    add(types::kGorilla, Actor::kActive, {}, "gorilla");             // layer 3
    add(types::kChief, Actor::kFinishing, {}, "fading chief");       // layer 2
    add(types::kSkipper, Actor::kActive, {}, "skipper");             // layer 0
    add(types::kBrute, Actor::kEntering, {}, "entering brute");      // layer 1
    add(types::kBoatswain, Actor::kCutApart, {}, "cut boatswain");   // layer 0
    add(types::kBrute + 1, Actor::kActive, {}, "brute part");        // layer 1
    add(types::kSkipper + 1, Actor::kFinishing, {}, "fading part");  // layer 0
    add(0, Actor::kActive, {}, "code 0");
    add(1, Actor::kFinishing, {}, "code 1");
    add(40, Actor::kActive, {}, "code 40");
    add(types::kGunslingerBullet, Actor::kActive, {}, "bullet");  // layer 2
    pool_->draw({0, 0}, {}, {});
    EXPECT_EQ(log_, Strings({"draw fading part", "draw fading chief", "draw skipper",
                             "draw brute part", "draw bullet", "draw gorilla"}));
    log_.clear();
    pool_->drawEntering({0, 0}, {}, {});
    EXPECT_EQ(log_, Strings({"entering entering brute"}));
}

TEST_F(ActorManagerTest, ShadowsScaleThePictureToEachActorsWidth) {
    // A zero width would mean the shadow picture did not load, and no bounds below could be
    // checked.
    ASSERT_GT(pool_->shadowImageWidth(), 0);
    const float pictureHeight = tools::democontent::kShadowHeight;
    auto withShadow = [&](int state, int hidden, float x) {
        FakeActor* a = add(types::kSkipper, state);
        a->shadow = ShadowParams{x, 30, 32, 0.5f, hidden};
    };
    withShadow(Actor::kActive, 0, 20);
    withShadow(Actor::kActive, -1, 21);
    withShadow(Actor::kEntering, 0, 22);
    withShadow(Actor::kCutApart, 0, 23);
    withShadow(Actor::kFinishing, 1, 40);
    // Of the five, only the active one with 0 and the finishing one with 1 in the last field draw.
    // The one with -1, the entering one and the cut-apart one do not.
    pool_->drawShadows({5, 3}, {}, {});
    const auto shadows = drawn();
    ASSERT_EQ(shadows.size(), 2u);
    // Centred on the shadow's point plus the view offset, 32 wide, half the picture's height.
    EXPECT_EQ(shadows[0]->bounds(),
              Rect<float>(25 - 16, 33 - pictureHeight / 4, 32, pictureHeight / 2));
    EXPECT_EQ(shadows[1]->bounds(),
              Rect<float>(45 - 16, 33 - pictureHeight / 4, 32, pictureHeight / 2));
}

TEST_F(ActorManagerTest, EveryActiveActorGetsTheSegment) {
    FakeActor* first = add(types::kSkipper, Actor::kActive);
    FakeActor* missed = add(types::kBrute, Actor::kActive);
    missed->answer = SlashAnswer::Miss;
    FakeActor* entering = add(types::kChief, Actor::kEntering);
    FakeActor* fading = add(types::kChief, Actor::kFinishing);
    FakeActor* last = add(types::kCaptain, Actor::kActive);
    // One cut is enough for true, and a cut does not stop the loop: the actor after the miss is
    // still cut. Entering and finishing actors are never asked.
    EXPECT_TRUE(pool_->slashActors({0, 0}, {10, 10}, 0));
    EXPECT_EQ(first->cuts, 1);
    EXPECT_EQ(missed->slashTests, 1);
    EXPECT_EQ(last->cuts, 1);
    EXPECT_EQ(entering->slashTests + fading->slashTests, 0);
    // Only misses (the cut ones are gone from state 51): false.
    EXPECT_FALSE(pool_->slashActors({0, 0}, {10, 10}, 0));
    EXPECT_EQ(missed->slashTests, 2);
}

// In a host game each enemy cut is reported as an event naming its code and the call's third
// argument.
TEST_F(ActorManagerTest, TheHostCreditsCutEnemiesToTheSlashingPlayer) {
    world_.setRole(TestWorld::Host);
    add(types::kSkipper, Actor::kActive);
    add(types::kGunslingerBullet, Actor::kActive);
    EXPECT_TRUE(pool_->slashActors({0, 0}, {10, 10}, 10));
    add(types::kBrute, Actor::kActive);
    EXPECT_TRUE(pool_->slashActors({0, 0}, {10, 10}, 0));
    // The bullet is no kill; the level credits each kill to its player as it drains them.
    EXPECT_EQ(eventLines(world_.takeEvents()),
              (std::vector<std::string>{"kill " + std::to_string(types::kSkipper) + " 10",
                                        "kill " + std::to_string(types::kBrute) + " 0"}));
}

// EntryOnly leaves each fake holding a slash entry point. These actors are entering and finishing,
// so these three calls reach actors outside the active state too.
TEST_F(ActorManagerTest, ClearingSlashPointsAndPowersReachEveryActor) {
    FakeActor* a = add(types::kSkipper, Actor::kEntering);
    FakeActor* b = add(types::kSkipper + 1, Actor::kFinishing);
    a->answer = b->answer = SlashAnswer::EntryOnly;
    a->hitBySlash({1, 1}, {2, 2}, 0);
    b->hitBySlash({1, 1}, {2, 2}, 0);
    pool_->clearSlashPoints();
    EXPECT_FALSE(a->hasSlashEntry());
    EXPECT_FALSE(b->hasSlashEntry());
    pool_->broadcastPowerEffect(2.5f);
    pool_->broadcastPowerStrike({7, 8});
    for (FakeActor* x : {a, b}) {
        EXPECT_EQ(x->powerEffect, 2.5f);
        EXPECT_EQ(x->strikeOrigin, Vec2<float>(7, 8));
    }
}

// One actor of a query case. Its health is set against a maximum of 60, so 30 reads as a ratio of
// 0.5.
struct Placed {
    int type;
    int state;
    Vec2<float> position;
    float health = 0;
    bool holding = false;
    bool summons = false;
};

// One pool layout together with the answer expected from each query over it.
struct QueryCase {
    const char* name;
    std::vector<Placed> actors;
    int computerHeroes;
    int active;
    Vec2<float> firstEnemy;
    int notCutApart;
    int live;
    int boss;
    float bossRatio;
    Vec2<float> bossPosition;
    bool holds;
    bool summons;
    int monkeys;
    bool gunslingerLeft, gunslingerRight;
};

TEST_F(ActorManagerTest, QueriesOverAFewPools) {
    // none is what firstEnemyPosition reports with no enemy, and aim is what bossPosition reports
    // with no boss.
    const Vec2<float> aim = map_.heroes.aim, none(0, -100000);
    const int A = Actor::kActive, E = Actor::kEntering, F = Actor::kFinishing, X = Actor::kCutApart;
    // In "mixed", the part at {1,0} is not counted, so the first enemy is the bullet at {3,0}
    // among 4 active. Every entry but the cut-apart brute is not cut apart (9). The finishing
    // gunslinger is still the boss, at 30/60 = 0.5, and is on neither side. Only the active monkey
    // counts. In the next case the cut-apart gorilla, which comes first, is the boss at 15/60 =
    // 0.25 and reports the live summons.
    const QueryCase cases[] = {
        {"empty", {}, 0, 0, none, 0, 0, -1, 0, aim, false, false, 0, false, false},
        {"samurai hero only", {}, 1, 0, none, 0, 1, 32, 0.75f, aim, false, false, 0, false, false},
        {"mixed",
         {{types::kSkipper + 1, A, {1, 0}},
          {types::kSkipper, E, {2, 0}},
          {types::kGunslingerBullet, A, {3, 0}},
          {types::kSkipper, A, {4, 0}},
          {types::kGunslinger, F, {400, 0}, 30, true},
          {types::kLittleMonkey, A, {5, 0}},
          {types::kLittleMonkey, E, {6, 0}},
          {types::kLittleMonkey, F, {6, 0}},
          {types::kHangmanMine, A, {7, 0}},
          {types::kBrute, X, {8, 0}}},
         1,
         4,
         {3, 0},
         9,
         7,
         18,
         0.5f,
         {400, 0},
         true,
         false,
         1,
         false,
         false},
        {"gunslinger right of the middle, the gorilla comes first",
         {{types::kBrute, A, {9, 0}},
          {types::kGorilla, X, {10, 0}, 15, false, true},
          {types::kGunslinger, A, {300, 0}, 60}},
         0,
         2,
         {9, 0},
         2,
         2,
         2,
         0.25f,
         {10, 0},
         false,
         true,
         0,
         false,
         true},
        {"gunslinger left of the middle",
         {{types::kGunslinger, A, {100, 0}, 60}, {types::kGunslinger, E, {400, 0}, 60}},
         0,
         1,
         {100, 0},
         2,
         2,
         18,
         1,
         {100, 0},
         false,
         false,
         0,
         true,
         false},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(c.name);
        pool_->clear();
        map_.heroes.computerHeroes = c.computerHeroes;
        for (const Placed& p : c.actors) {
            FakeActor* a = add(p.type, p.state, p.position);
            a->setHealth(p.health, 60);
            a->holding = p.holding;
            a->summons = p.summons;
        }
        EXPECT_EQ(pool_->countActiveEnemies(), c.active);
        EXPECT_EQ(pool_->firstEnemyPosition(), c.firstEnemy);
        EXPECT_EQ(pool_->countNotCutApart(), c.notCutApart);
        EXPECT_EQ(pool_->liveEnemyCount(), c.live);
        EXPECT_EQ(pool_->bossTypeCode(), c.boss);
        EXPECT_FLOAT_EQ(pool_->bossHealthRatio(), c.bossRatio);
        EXPECT_EQ(pool_->bossPosition(), c.bossPosition);
        EXPECT_EQ(pool_->bossHoldsHero(), c.holds);
        EXPECT_EQ(pool_->anyLiveSummons(), c.summons);
        EXPECT_EQ(pool_->countLittleMonkeys(), c.monkeys);
        EXPECT_EQ(pool_->standsOnSide(actor_types::kGunslinger, ArenaSide::Left), c.gunslingerLeft);
        EXPECT_EQ(pool_->standsOnSide(actor_types::kGunslinger, ArenaSide::Right),
                  c.gunslingerRight);
    }
}

// After the update entry 1 is null while count() stays 3. So -1, the null entry, count() itself
// and 100 all give the fallback point.
TEST_F(ActorManagerTest, ActorPositionFallsBackOutsideTheUsedEntries) {
    add(types::kSkipper, Actor::kActive, {3, 4});
    add(types::kBrute, Actor::kCutApart, {5, 6});
    add(types::kChief, Actor::kActive, {7, 8});
    pool_->update(0.03f, 0.03f);
    const Vec2<float> none(0, -10000);
    const std::pair<int, Vec2<float>> cases[] = {{-1, none},  {0, {3, 4}}, {1, none},
                                                 {2, {7, 8}}, {3, none},   {100, none}};
    for (const auto& [index, expected] : cases)
        EXPECT_EQ(pool_->actorPosition(index), expected) << index;
}

// Base layout with bounds 100 and 400: the skipper at -10 is on the left, and the brute at 600 and
// the monkey at 500 are on the right. The finishing chief is not counted. An active captain or
// swordsman inside, even exactly on the left bound, zeroes both counts. An active gorilla or an
// entering skipper inside does not.
TEST_F(ActorManagerTest, EnemiesOutsideCountOnlyWhileNoneIsInView) {
    struct Case {
        const char* name;
        std::vector<Placed> extra;
        std::pair<int, int> outside;
    } cases[] = {
        {"only outside", {}, {1, 2}},
        {"one inside", {{types::kCaptain, Actor::kActive, {240, 0}}}, {0, 0}},
        {"on the left bound", {{types::kSwordsman, Actor::kActive, {100, 0}}}, {0, 0}},
        {"inside but no arrow kind", {{types::kGorilla, Actor::kActive, {240, 0}}}, {1, 2}},
        {"inside but entering", {{types::kSkipper, Actor::kEntering, {240, 0}}}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pool_->clear();
        add(types::kSkipper, Actor::kActive, {-10, 0});
        add(types::kBrute, Actor::kActive, {600, 0});
        add(types::kLittleMonkey, Actor::kActive, {500, 0});
        add(types::kChief, Actor::kFinishing, {-50, 0});
        for (const Placed& p : c.extra)
            add(p.type, p.state, p.position);
        EXPECT_EQ(pool_->countEnemiesOutside(100, 400), c.outside);
    }
}

// Draws 0 to 4 give a skipper, 5 to 9 a brute, then boatswain, captain, chief and swordsman by
// fives, 30 to 39 a burning stick, and 40 nothing. 41 + 7 gives a brute like 7 does, so the draw
// is reduced modulo 41.
TEST_F(ActorManagerTest, RandomSpawnsDrawEachKindFromTheGamesRandomSource) {
    struct Case {
        long r;
        int code;  // -1: nothing
    } cases[] = {{0, types::kSkipper},       {4, types::kSkipper},       {5, types::kBrute},
                 {9, types::kBrute},         {10, types::kBoatswain},    {14, types::kBoatswain},
                 {15, types::kCaptain},      {19, types::kCaptain},      {20, types::kChief},
                 {24, types::kChief},        {25, types::kSwordsman},    {29, types::kSwordsman},
                 {30, types::kBurningStick}, {39, types::kBurningStick}, {40, -1},
                 {41 + 7, types::kBrute}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        // The scripted source answers the pool's random draw with c.r.
        ScriptedRandom random({c.r});
        kinds_.made.clear();
        const int picked = map_.spawnPointsPicked;
        pool_->spawnRandom();
        // A spawn point is picked even when the draw creates nothing.
        EXPECT_EQ(map_.spawnPointsPicked, picked + 1);
        if (c.code < 0) {
            EXPECT_TRUE(kinds_.made.empty());
            continue;
        }
        ASSERT_EQ(kinds_.made.size(), 1u);
        EXPECT_EQ(kinds_.made[0].type, c.code);
        EXPECT_EQ(kinds_.made[0].args.position, map_.spawnPoint);
        // Only crew and parted kinds are asked to enter.
        EXPECT_EQ(kinds_.made[0].args.enter, types::isCrewOrParted(c.code));
    }
}

TEST_F(ActorManagerTest, ClearAndTheDestructorDeleteEveryActor) {
    addMany(3, types::kSkipper, Actor::kActive);
    addMany(2, types::kSkipper + 1, Actor::kFinishing);
    // alive() counts the fake actors in existence, so it shows whether the pool deleted what it
    // owned.
    EXPECT_EQ(FakeActor::alive(), 5);
    pool_->clear();
    EXPECT_EQ(FakeActor::alive(), 0);
    EXPECT_EQ(pool_->count(), 0);
    addMany(4, types::kBrute, Actor::kActive);
    pool_->deleteType(types::kBrute);
    addMany(2, types::kBrute, Actor::kActive);
    // Resetting runs the destructor, which must delete the two brutes added after deleteType.
    pool_.reset();
    EXPECT_EQ(FakeActor::alive(), 0);
}

TEST_F(ActorManagerTest, BridgesReachTheMapAndItsHeroes) {
    // With hitAnswer set, the two hit calls return the heroes' answer, and the heroes record the
    // calls in order.
    map_.heroes.hitAnswer = true;
    EXPECT_EQ(pool_->stageColor(), map_.stage);
    EXPECT_EQ(pool_->deathColor(), map_.death);
    EXPECT_EQ(pool_->groundHeight(), map_.ground);
    EXPECT_EQ(pool_->arenaRight(), map_.arenaRight);
    EXPECT_TRUE(pool_->hitHeroesPush(1, {}, {1, 0}, 5, 1));
    EXPECT_TRUE(pool_->hitHeroesKnockBack(1, {}, 7, 0.5f));
    EXPECT_EQ(map_.heroes.calls, Strings({"push 1", "knockBack 7.000000"}));
    EXPECT_EQ(pool_->heroPosition(), map_.heroes.position);
    pool_->spawnHealthOrb({3, 4});
    EXPECT_EQ(map_.healthOrbs, std::vector<Vec2<float>>({{3, 4}}));
    pool_->shakeMedium();
    EXPECT_EQ(map_.mediumShakes, 1);
}

// A pool over a map, with no game application running, a render engine and the pack 78 bytes.
struct BarePool {
    // As in the fixture, the pack is installed before the pool so that its constructor can load
    // the shadow picture.
    explicit BarePool(const std::vector<uint8_t>& pack78) {
        resources.installFolder(std::make_unique<res::Folder>(78, pack78.data(), pack78.size()));
        pool = std::make_unique<ActorManager>(&map);
    }
    GlContext gl;
    vre::Engine engine;
    res::Manager resources;
    FakeMap map;
    std::unique_ptr<ActorManager> pool;
};

TEST(ActorManagerDataTest, TheBuiltDataHoldsTheShadowPicture) {
    // The built pack must exist. Without it the test stops instead of testing an empty pool.
    const std::vector<uint8_t> bytes = test::readFileBytes(INKBLADE_DATA_DIR "/78.mp");
    ASSERT_FALSE(bytes.empty()) << INKBLADE_DATA_DIR "/78.mp";
    LogCapture log;
    BarePool bare(bytes);
    EXPECT_GT(bare.pool->shadowImageWidth(), 0);
    // Loading the shadow picture from the built pack logs nothing.
    EXPECT_TRUE(log.messages().empty());
}

TEST(ActorManagerDataTest, WithoutTheShadowPictureNoShadowIsDrawn) {
    std::unique_ptr<BarePool> made;
    {
        // The log capture covers only the construction, where the empty pack means the shadow
        // picture cannot be found.
        LogCapture log;
        made = std::make_unique<BarePool>(std::vector<uint8_t>());
    }
    BarePool& bare = *made;
    // A zero width is what the missing picture leaves behind.
    EXPECT_EQ(bare.pool->shadowImageWidth(), 0);
    RecordingKinds kinds;
    ASSERT_TRUE(bare.pool->spawnSkipper({0, 0}, true));
    FakeActor* a = kinds.made.back().actor;
    a->setState(Actor::kActive);
    a->shadow = ShadowParams{20, 30, 32, 0.5f, 0};
    // An active actor with a shadow is present, yet the engine gets no element to draw.
    bare.pool->drawShadows({0, 0}, {}, {});
    EXPECT_TRUE(vre::test::pendingElements(bare.engine).empty());
}

}  // namespace
}  // namespace vosk::test

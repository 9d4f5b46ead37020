// The two-player world state on the actors' side: what the host's actors write, what one
// received record does to an actor, and how the guest's pool replays the queued frames onto
// recording actors.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/scene/folder.h"
#include "engine/scene/manager.h"
#include "game/app/game_random.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/crew_test_support.h"
#include "tests/support/log_capture.h"
#include "tools/democontent/demo_content.h"
#include "tools/democontent/enemy_sound_content.h"

namespace vosk::test {
namespace {

namespace types = actor_types;

// A pool over the recording map, every kind recorded, the game's two-player state ready.
class WorldStateTest : public ::testing::Test {
  protected:
    // Installs the demo sound and picture packs into the shared resource manager and empties the
    // two-player frame queue. Only then is the pool built over the recording map, so it starts
    // with no frames queued.
    WorldStateTest() {
        res::Manager::instance().installFolder(
            std::make_unique<res::Folder>(pack::kEnemySoundFolder, sounds_.data(), sounds_.size()));
        res::Manager::instance().installFolder(std::make_unique<res::Folder>(
            pack::kPicturesFolder, pictures_.data(), pictures_.size()));
        state().resetFrameQueue();
        pool_ = std::make_unique<ActorManager>(&map_);
    }

    TwoPlayerState& state() { return world_.twoPlayer(); }
    // A kind of that code in the next entry, with a network id, as the guest's pool holds it.
    FakeActor* add(int type, int id, int actorState = Actor::kActive, const char* name = "") {
        // The spawned actor is read back as the last entry kinds_ recorded. Its id, state, name
        // and log are set after the spawn; the log lets the missing-frame test see which actors
        // updated.
        EXPECT_TRUE(pool_->spawnSimple(type, {}, false));
        FakeActor* a = kinds_.made.back().actor;
        a->setNetworkId(id);
        a->setState(actorState);
        a->name = name;
        a->log = &log_;
        return a;
    }
    // A cut part in the next entry, with the id cut parts carry.
    FakeActor* addCutPart(int type) {
        // Built directly and handed over through a factory lambda that moves the unique_ptr out;
        // the raw pointer is used while the pool holds the part.
        auto part = std::make_unique<FakeActor>(pool_.get(), &map_, type);
        FakeActor* a = part.get();
        a->setNetworkId(-1000);
        EXPECT_TRUE(pool_->placeCutPart([&] { return std::move(part); }));
        return a;
    }
    // By default it matches a held skipper: state 51 is the state the unapplied cases below keep,
    // x is both position and target, y is 40 and health is 10.
    static WorldStateRecord record(int id, int type, float x = 0, int recordState = 51) {
        WorldStateRecord r;
        r.id = id;
        r.kind = type;
        r.x = r.targetX = x;
        r.y = r.targetY = 40;
        r.state = recordState;
        r.health = 10;
        return r;
    }
    // ASSERT_TRUE returns only from this helper, so a refused frame fails the test while the
    // caller goes on.
    void queue(std::vector<WorldStateRecord> records) {
        ASSERT_TRUE(state().queueFrame(records.data(), static_cast<int>(records.size())));
    }
    // One guest frame: the pool's update, then the map empties the queue.
    void guestFrame() {
        pool_->update(0.03f, 0.03f);
        // Clearing after the update keeps a frame from being replayed on the next one.
        state().clearFrameQueue();
    }
    std::vector<int> ids() const { return networkIds(*pool_); }

    TestWorld world_;
    std::vector<uint8_t> sounds_ = tools::democontent::enemySoundsPack();
    std::vector<uint8_t> pictures_ = tools::democontent::picturesPack();
    RecordingSounds recording_;
    FakeMap map_{world_.context()};
    RecordingKinds kinds_;
    // Declared after the map and the recorders, so it is destroyed before them.
    std::unique_ptr<ActorManager> pool_;
    std::vector<std::string> log_;
};

// Writing

TEST_F(WorldStateTest, TheHostWritesOneRecordForEachEnemyAndProjectile) {
    world_.setRole(TestWorld::Host);
    const struct {
        float in;
        int sent;
    } healths[] = {{299.9f, 299}, {-0.5f, 0}, {-7.9f, -7}, {NAN, 0}, {1e12f, INT_MAX}};
    // Runs two codes past the table, 34 and 35, so the loop also covers codes outside it.
    for (int code = 0; code < types::kCodeCount + 2; ++code) {
        SCOPED_TRACE(code);
        // Reset for each code, so each check counts only this actor's record in slot 0.
        state().worldStateCount_ = 0;
        FakeActor a(pool_.get(), &map_, code, Actor::kFinishing);
        a.setPosition({12.75f, -3.5f});
        a.setTarget({-40000.5f, 7});
        a.setVelocity({0.25f, -9});
        a.setFacing(1);
        const auto& health = healths[code % 5];
        a.setHealth(health.in, 300);
        a.setSentCut(CutLine{1.5f, 2, 3, -4.25f});
        a.writeSnapshot();
        // Even codes 2 to 28 and the samurai's 32 write. The mine's 30, the odd cut-part codes, 0,
        // 34 and 35 write nothing.
        const bool writes = (code % 2 == 0 && code >= 2 && code <= 28) || code == 32;
        ASSERT_EQ(state().worldStateCount_, writes ? 1 : 0);
        if (!writes)
            continue;
        const WorldStateRecord& r = state().worldState_[0];
        EXPECT_EQ(r.id, a.networkId());
        EXPECT_EQ(r.kind, code);
        EXPECT_EQ(std::vector<float>({r.x, r.y, r.targetX, r.targetY, r.velocityX, r.velocityY,
                                      r.slashEntryX, r.slashEntryY, r.slashExitX, r.slashExitY}),
                  std::vector<float>({12.75f, -3.5f, -40000.5f, 7, 0.25f, -9, 1.5f, 2, 3, -4.25f}));
        // Stamina and rotation go out as 0 here, and the state is sent as set.
        EXPECT_EQ(std::vector<int>({r.facing, r.state, r.health, r.stamina}),
                  std::vector<int>({1, Actor::kFinishing, health.sent, 0}));
        EXPECT_EQ(r.rotation, 0.0f);
    }
}

// The host runs, writes and then deletes: an actor cut in its update sends its 54 once.
TEST_F(WorldStateTest, AKillIsSentOnceBeforeTheActorGoes) {
    world_.setRole(TestWorld::Host);
    pool_->spawnSkipper({}, false);
    FakeActor* a = kinds_.made.back().actor;
    a->setState(Actor::kActive);
    a->setHealth(-2, 10);
    // The cut happens inside the pool's update, so the record has to be written after the actor
    // runs and before the pool deletes it.
    a->onUpdate = [](FakeActor& self) {
        self.setSentCut(CutLine{0, 0, 30, 40});
        self.markCutApart();
    };
    state().worldStateCount_ = 0;
    pool_->update(0.03f, 0.03f);
    ASSERT_EQ(state().worldStateCount_, 1);
    EXPECT_EQ(state().worldState_[0].state, Actor::kCutApart);
    EXPECT_EQ(state().worldState_[0].slashExitY, 40);
    // Slot 0 is already empty after that same update, and the next update writes nothing, so the
    // 54 goes out exactly once.
    EXPECT_EQ(pool_->actorAt(0), nullptr);
    state().worldStateCount_ = 0;
    pool_->update(0.03f, 0.03f);
    EXPECT_EQ(state().worldStateCount_, 0);
}

// Applying one record

TEST_F(WorldStateTest, ARecordTakesOverTheActorAndReplaysTheHostsCut) {
    world_.setRole(TestWorld::Guest);
    const CutLine none;
    // Lengths are hypot(30, 40) = 50 and hypot(60, 80) = 100. The short line's mark is effect 10
    // and the long one's is 11.
    const CutLine shortLine{10, 20, 40, 60};  // 50 long
    const CutLine longLine{10, 20, 70, 100};  // 100 long
    struct Case {
        // applied tells whether id and type match the held skipper 1000 of kind 4. cuts counts
        // replayed cuts, effect is the mark kind or 0, and cry is the cue index or -1.
        const char* name;
        int id, type, state, health;
        CutLine line;
        bool applied;
        int stateAfter, cuts, effect, cry;
    } cases[] = {
        {"another id", 1001, 4, 53, 3, shortLine, false, 51, 0, 0, -1},
        {"another type", 1000, 8, 53, 3, shortLine, false, 51, 0, 0, -1},
        {"cut on the host", 1000, 4, 54, -2, longLine, true, 54, 1, 11, 3},
        {"a short cut", 1000, 4, 54, 0, shortLine, true, 54, 1, 10, 3},
        {"died without a line", 1000, 4, 54, 0, none, true, 54, 0, 0, 3},
        {"a projectile that ended", 1000, 4, 54, 4, none, true, 51, 0, 0, -1},
        {"finishing", 1000, 4, 53, 10, none, true, 53, 0, 0, -1},
        {"hurt by a slash", 1000, 4, 51, 6, shortLine, true, 51, 0, 10, -1},
        {"hurt by a power", 1000, 4, 51, 6, none, true, 51, 0, 0, -1},
        {"unhurt", 1000, 4, 51, 10, longLine, true, 51, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pool, queue, effects and the static sound list are all cleared, so each case sees
        // only its own record's results.
        pool_->clear();
        state().clearFrameQueue();
        map_.effects.clear();
        RecordingSounds::played().clear();
        FakeActor* a = add(types::kSkipper, 1000);
        a->setHealth(10, 10);
        a->setDamageTimes(0, 0.2f);
        WorldStateRecord r = record(c.id, c.type, 77, c.state);
        r.targetX = 90;
        r.velocityX = -2;
        r.facing = 1;
        r.health = c.health;
        r.slashEntryX = c.line.x0;
        r.slashEntryY = c.line.y0;
        r.slashExitX = c.line.x1;
        r.slashExitY = c.line.y1;
        queue({r});
        // The scripted draw fixes which cry plays, so every crying case expects the single cue
        // (120, 3).
        ScriptedRandom draws({9});
        // A 54 with health at or below zero cuts along the host's line and cries. A 54 without a
        // line still reaches 54 and cries, uncut. A 54 with health 4 leaves the actor at 51,
        // silent.
        a->applyRemoteState(0, 0);
        EXPECT_EQ(a->seen(), c.applied);
        EXPECT_EQ(a->state(), c.stateAfter);
        EXPECT_EQ(a->cuts, c.cuts);
        if (c.cuts > 0) {
            EXPECT_EQ(std::vector<float>(
                          {a->cutLine().x0, a->cutLine().y0, a->cutLine().x1, a->cutLine().y1}),
                      std::vector<float>({c.line.x0, c.line.y0, c.line.x1, c.line.y1}));
        }
        // A record with another id or type leaves position and health as spawned.
        if (!c.applied) {
            EXPECT_EQ(a->position().x, 0);
            EXPECT_EQ(a->health(), 10);
            continue;
        }
        EXPECT_EQ(a->position().x, 77);
        EXPECT_EQ(a->target().x, 90);
        EXPECT_EQ(a->velocity().x, -2);
        EXPECT_EQ(a->facing(), 1);
        EXPECT_EQ(a->health(), c.health);
        EXPECT_EQ(a->sentCut().x1, c.line.x1);
        // 0.2 is the value set by setDamageTimes. A health that differs from the held 10 leaves
        // the timer at 0.2; an unchanged health leaves it at 0.
        EXPECT_EQ(a->damageTimer(), c.health != 10 ? 0.2f : 0.0f);
        // A mark needs both a line and a health drop: unhurt with the long line makes none, and a
        // power hit without a line makes none.
        ASSERT_EQ(map_.effects.size(), c.effect ? 1u : 0u);
        if (c.effect) {
            const EffectSpawn& mark = map_.effects[0].spawn;
            EXPECT_EQ(map_.effects[0].kind, c.effect);
            EXPECT_EQ(mark.position.x, 10);
            EXPECT_EQ(mark.vector.y, c.line.y1 - 20);
            // The angle is the line's direction in degrees with y flipped. For the short line,
            // atan2(-40, 30) × 57.29578 ≈ -53.13.
            EXPECT_NEAR(mark.angle, std::atan2(-(c.line.y1 - 20), c.line.x1 - 10) * 57.29578, 1e-3);
            EXPECT_EQ(mark.scale, 1.0f);
        }
        const std::vector<res::Id> cry =
            c.cry < 0 ? std::vector<res::Id>() : std::vector<res::Id>{res::Id(120, c.cry)};
        EXPECT_EQ(RecordingSounds::played(), cry);
    }
}

// Replaying the queue

TEST_F(WorldStateTest, EachActorTakesTheFirstRecordWithItsIdAndTheRestSpawn) {
    world_.setRole(TestWorld::Guest);
    FakeActor* a = add(types::kSkipper, 1000);
    FakeActor* b = add(types::kBrute, 1001);
    WorldStateRecord fresh = record(1002, types::kGunslingerBullet, 300);
    fresh.y = 120;
    fresh.velocityX = 5;
    fresh.velocityY = -1;
    fresh.state = Actor::kActive;
    // Order matters: 1001 comes first, and of the two 1000 records only the first, with x 1, is
    // taken. The second stays unclaimed and spawns another 1000.
    queue({record(1001, types::kBrute, 5), record(1000, types::kSkipper, 1),
           record(1000, types::kSkipper, 2), fresh, record(100, -1), record(101, -1)});
    const size_t before = kinds_.made.size();
    pool_->update(0.03f, 0.03f);
    EXPECT_EQ(a->position().x, 1);
    EXPECT_EQ(b->position().x, 5);
    // A claimed record's id is overwritten with -1 in the queue, while the hero record at index 4
    // keeps its 100.
    EXPECT_EQ(state().queuedRecord(0, 0)->id, -1);
    EXPECT_EQ(state().queuedRecord(0, 1)->id, -1);
    EXPECT_EQ(state().queuedRecord(0, 4)->id, 100) << "hero records are the heroes'";
    // The unclaimed second record of 1000 and the bullet spawn, entering, from their records.
    ASSERT_EQ(kinds_.made.size(), before + 2);
    const RecordingKinds::Made& bullet = kinds_.made.back();
    EXPECT_EQ(bullet.type, types::kGunslingerBullet);
    // For the bullet, the record's x and y become the spawn position and its velocity becomes the
    // second argument.
    EXPECT_EQ(bullet.args.position.x, 300);
    EXPECT_EQ(bullet.args.position.y, 120);
    EXPECT_EQ(bullet.args.second.x, 5);
    EXPECT_EQ(bullet.args.second.y, -1);
    EXPECT_EQ(bullet.actor->networkId(), 1002);
    EXPECT_EQ(bullet.actor->state(), Actor::kActive);
    EXPECT_TRUE(bullet.actor->seen());
    // Spawned actors follow the held ones, in queue order.
    EXPECT_EQ(ids(), std::vector<int>({1000, 1001, 1000, 1002}));
}

// The cap refuses a spawn: that frame's record stays unclaimed, the next frame's spawns.
TEST_F(WorldStateTest, ASpawnRefusedByTheCapWaitsForTheNextFrame) {
    world_.setRole(TestWorld::Guest);
    std::vector<WorldStateRecord> first;
    // Nine held skippers fill the pool, so the cap refuses the tenth, the chief 1009, in the first
    // frame.
    for (int i = 0; i < 9; ++i) {
        add(types::kSkipper, 1000 + i);
        first.push_back(record(1000 + i, types::kSkipper));
    }
    first.push_back(record(1009, types::kChief, 11));
    std::vector<WorldStateRecord> second = first;
    second[8].state = Actor::kCutApart;  // died without a line: frees a place
    second[8].health = 0;
    second[9].x = 22;
    queue(first);
    queue(second);
    // Both frames replay in one update. The first frame's chief record is refused and keeps its
    // id; the second frame deletes 1008, and its chief record then spawns.
    pool_->update(0.03f, 0.03f);
    EXPECT_EQ(state().queuedRecord(0, 9)->id, 1009) << "not retried from the first frame";
    EXPECT_EQ(state().queuedRecord(1, 9)->id, -1);
    const std::vector<int> held = ids();
    EXPECT_EQ(std::count(held.begin(), held.end(), 1008), 0);
    ASSERT_EQ(std::count(held.begin(), held.end(), 1009), 1);
    // The spawned chief takes the second frame's x of 22, not the first frame's 11.
    EXPECT_EQ(kinds_.made.back().actor->position().x, 22);
}

// Only the last frame tells what the host still has.
TEST_F(WorldStateTest, ActorsMissingFromTheLastFrameGoAfterTheyRan) {
    world_.setRole(TestWorld::Guest);
    struct Case {
        const char* name;
        std::vector<std::vector<int>> frames;  // the ids each frame carries (100: a hero)
        std::vector<int> left;
    } cases[] = {
        {"no frame", {}, {1000, 1001, -1000, -1}},
        {"an empty last frame", {{1000}, {}}, {1000, 1001, -1000, -1}},
        {"missing from the last frame", {{1000, 1001}, {1001}}, {1001, -1000}},
        {"missing from an earlier frame", {{1001}, {1000, 1001}}, {1000, 1001, -1000}},
        {"only the heroes", {{100, 101}}, {-1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pool_->clear();
        log_.clear();
        state().clearFrameQueue();
        add(types::kSkipper, 1000, Actor::kActive, "a");
        add(types::kSkipper, 1001, Actor::kActive, "b");
        addCutPart(types::kSkipper + 1);
        // The guest's own copy fires a bullet of its own.
        FakeActor* shooter = kinds_.made[kinds_.made.size() - 2].actor;
        shooter->onUpdate = [this](FakeActor& self) {
            self.onUpdate = nullptr;
            pool_->spawnGunslingerBullet({1, 2}, {3, 4});
        };
        for (const std::vector<int>& frame : c.frames) {
            std::vector<WorldStateRecord> records;
            for (int id : frame)
                records.push_back(id < 1000 ? record(id, -1) : record(id, types::kSkipper));
            queue(records);
        }
        guestFrame();
        // The last frame alone prunes. If it has no records nothing goes; otherwise each enemy
        // without a record there goes, the guest's own bullet included, and the cut part stays.
        EXPECT_EQ(ids(), c.left);
        // Every actor ran once after the frames, the deleted ones included.
        EXPECT_EQ(log_, std::vector<std::string>({"update a", "update b"}));
    }
}

TEST_F(WorldStateTest, RecordsNoActorTheHostSendsHasAreSkippedWithOneWarningPerLevel) {
    world_.setRole(TestWorld::Guest);
    struct Case {
        const char* name;
        WorldStateRecord r;
    };
    // The pointer to member lets one helper copy the good record with any single int field
    // changed.
    auto with = [](WorldStateRecord r, int WorldStateRecord::*field, int value) {
        r.*field = value;
        return r;
    };
    const WorldStateRecord good = record(1000, types::kSkipper);
    const Case cases[] = {
        {"the mine", with(good, &WorldStateRecord::kind, types::kHangmanMine)},
        {"a cut part", with(good, &WorldStateRecord::kind, types::kSkipper + 1)},
        {"no kind", with(good, &WorldStateRecord::kind, 0)},
        {"past the kinds", with(good, &WorldStateRecord::kind, 34)},
        {"a hero's type", with(good, &WorldStateRecord::kind, -1)},
        {"state 52", with(good, &WorldStateRecord::state, 52)},
        {"state 0", with(good, &WorldStateRecord::state, 0)},
        {"facing 2", with(good, &WorldStateRecord::facing, 2)},
        {"facing -1", with(good, &WorldStateRecord::facing, -1)},
        {"id 999", with(good, &WorldStateRecord::id, 999)},
        {"id 32768", with(good, &WorldStateRecord::id, 32768)},
        {"id -1", with(good, &WorldStateRecord::id, -1)},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pool_->clear();
        state().clearFrameQueue();
        // The held skipper takes the bad record's id. Since its record is skipped, the frame does
        // not carry it and it goes.
        add(types::kSkipper, c.r.id);
        const size_t before = kinds_.made.size();
        queue({c.r});
        guestFrame();
        EXPECT_EQ(kinds_.made.size(), before) << "nothing spawns";
        EXPECT_TRUE(ids().empty()) << "nothing is applied: the held actor is no longer sent";
    }
    // All twelve bad records gave a single warning, because badRecordReported_ stays set across
    // the cases.
    EXPECT_EQ(log.messages().size(), 1u);
    // The next level reports again.
    state().badRecordReported_ = false;
    LogCapture again;
    queue({cases[0].r});
    guestFrame();
    // The warning names the record's id, type, state and facing.
    EXPECT_EQ(again.messages(),
              std::vector<std::string>(
                  {"Two-player world-state record skipped: id 1000, type 30, state 51, facing 0 is "
                   "no actor the host sends (further ones are skipped quietly)"}));
}

}  // namespace
}  // namespace vosk::test

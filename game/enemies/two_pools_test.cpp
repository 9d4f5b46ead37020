// A host and a guest in step: real enemies on the host, written into the host's table, sent
// through the protocol's writer as bytes, read back into the guest's queue and replayed onto the
// guest's own pool. Each side has its own map, heroes and two-player state.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/app/game_random.h"
#include "game/app/two_player_messages.h"
#include "game/app/two_player_test_support.h"
#include "game/enemies/actor_math.h"
#include "game/enemies/crew_kinds_test_support.h"
#include "game/enemies/cut_part.h"
#include "game/enemies/parted_kinds.h"
#include "game/enemies/parted_test_support.h"
#include "tools/democontent/parted_content.h"

namespace vosk::test {
namespace {

using Line = std::pair<Vec2<float>, Vec2<float>>;

// Signed distance of p from the line, positive on its left.
float sideOf(const Line& line, const Vec2<float>& p) {
    const Vec2<float> d = line.second - line.first;
    const Vec2<float> v = p - line.first;
    return (d.x * v.y - d.y * v.x) / std::sqrt(d.x * d.x + d.y * d.y);
}

// A piece's outline in the world, as the part draws it: mirrored while facing right, turned
// about its centre.
std::vector<Vec2<float>> worldOutline(const CutPart& piece) {
    std::vector<Vec2<float>> out;
    const Vec2<float> centre = piece.rotationCenter();
    for (const Vec2<float>& p : piece.outline().points()) {
        const Vec2<float> q(piece.facing() == 1 ? -p.x : p.x, p.y);
        out.push_back(piece.position() + centre + actor_math::turn(q - centre, piece.rotation()));
    }
    return out;
}

// What the cast of a row is: skippers walking in from the right, and the one slashed to death
// on the host.
enum class Cast { Skippers, SingleBody, Brute, Captain };

int victimType(Cast cast) {
    switch (cast) {
        case Cast::Skippers:
            return actor_types::kSkipper;
        case Cast::SingleBody:
            return actor_types::kHangman;
        case Cast::Brute:
            return actor_types::kBrute;
        case Cast::Captain:
            return actor_types::kCaptain;
    }
    return 0;
}

class TwoPoolsTest : public CrewKindsFixture {
  protected:
    TwoPoolsTest() {
        // They stand a moment, then walk for the whole run: a step on the host is a step on
        // the guest.
        const std::map<std::string, std::string> walking = {{"health_max", "4"},
                                                            {"min_stand_timer", "0.1"},
                                                            {"max_stand_timer", "0.1"},
                                                            {"min_walk_timer", "20"},
                                                            {"max_walk_timer", "20"}};
        loadCrewRecords(walking);
        loadPartedKinds(walking);
        seedGameRandom(7);
        guestMap_.ground = map_.ground;
        guestMap_.arenaLeft = map_.arenaLeft;
        guestMap_.arenaRight = map_.arenaRight;
        guestMap_.heroes.position = heroes().position;
        guestMap_.heroes.velocity = heroes().velocity;
        // The brute's look is the place's, on both sides.
        map_.setPlace(PlaceId::BambooForest);
        guestMap_.setPlace(PlaceId::BambooForest);
        map_.spawnPoint = {420, 200};
        host_.setRole(TwoPlayerRole::Host);
        host_.state.resetFrameQueue();
        guest_.setRole(TwoPlayerRole::Guest);
        guest_.state.resetFrameQueue();
        pool_->setTwoPlayerState(&host_.state);
        guestPool_->setTwoPlayerState(&guest_.state);
        countMade();
    }
    ~TwoPoolsTest() override {
        for (auto& [code, f] : previous_)
            ActorKinds::install(code, std::move(f));
    }

    // The demo packs and records of the parted kinds, and the test single-body kind standing in
    // for the hangman: a body that walks left.
    void loadPartedKinds(const std::map<std::string, std::string>& fields) {
        namespace dc = tools::democontent;
        for (const dc::PartedKindContent* kind :
             {&dc::kBruteContent, &dc::kSwordsmanContent, &dc::kCaptainContent}) {
            for (int look = 0; look < kind->looks; ++look)
                install(static_cast<uint16_t>(kind->firstFolder + 2 * look),
                        packs_.emplace_back(dc::partedPack(*kind, look)));
            install(kind->soundFolder, packs_.emplace_back(dc::partedSoundsPack(*kind)));
        }
        install(kCrewPictures, packs_.emplace_back(crewPicturesPack()));
        install(kBodyShapes, packs_.emplace_back(bodyShapesPack()));
        std::string body;
        for (const char* level : {"_easy", "_medium", "_hard"}) {
            for (const char* kind : {"config_brute", "config_swordsman"})
                body += crewRecordXml(std::string(kind) + level, fields);
            std::map<std::string, std::string> captain = fields;
            captain.insert({{"summon_time", "1"},
                            {"summon_skipper_number", "2"},
                            {"summon_boatswain_number", "1"},
                            {"summon_brute_number", "1"}});
            body += crewRecordXml(std::string("config_captain") + level, captain);
        }
        loadRecords(body);
        previous_[actor_types::kHangman] =
            ActorKinds::install(actor_types::kHangman, [](const ActorSpawnArgs& a) {
                BodySetup s;
                s.type = actor_types::kHangman;
                s.position = a.position;
                s.velocity = {-2, 0};
                s.health = 4;
                return std::unique_ptr<Actor>(std::make_unique<TestSingleBody>(a.pool, a.map, s));
            });
    }
    void install(uint16_t folder, const std::vector<uint8_t>& bytes) {
        res::Manager::instance().installFolder(
            std::make_unique<res::Folder>(folder, bytes.data(), bytes.size()));
    }
    // Every kind the captain calls in is counted per side as it is made.
    void countMade() {
        for (int code : {actor_types::kSkipper, actor_types::kBoatswain, actor_types::kBrute}) {
            ActorFactory made = *ActorKinds::find(code);
            previous_[code] =
                ActorKinds::install(code, [this, code, made](const ActorSpawnArgs& a) {
                    ++(a.pool == guestPool_.get() ? madeOnGuest_ : madeOnHost_)[code];
                    return made(a);
                });
        }
    }

    // Both devices run one frame: the host's pool writes its table and the link sends it, the
    // guest reads what arrives, replays it and empties its queue.
    void frame(bool deliver) {
        const float dt = 1.0f / 60;
        world_.actAs(TestWorld::Host);
        host_.state.worldStateCount_ = 0;
        pool_->update(dt, dt);
        const size_t sent = host_.sent.size();
        host_.link.sendWorldState();
        if (deliver && host_.sent.size() > sent)
            guest_.receive(host_.sent.back());
        world_.actAs(TestWorld::Guest);
        guestPool_->update(dt, dt);
        guest_.state.clearFrameQueue();
    }
    // Enemies by network id: type and position.
    static std::map<int, std::pair<int, Vec2<float>>> enemies(const ActorManager& pool) {
        std::map<int, std::pair<int, Vec2<float>>> out;
        for (int i = 0; i < pool.count(); ++i) {
            const Actor* a = pool.actorAt(i);
            if (a && a->typeCode() % 2 == 0)
                out[a->networkId()] = {a->typeCode(), a->position()};
        }
        return out;
    }
    static std::vector<CutPart*> pieces(const ActorManager& pool) {
        std::vector<CutPart*> out;
        for (int i = 0; i < pool.count(); ++i) {
            Actor* a = pool.actorAt(i);
            if (a && actor_types::isCutPart(a->typeCode()))
                out.push_back(static_cast<CutPart*>(a));
        }
        return out;
    }
    // The row's cast on the host, walking in from the right toward the heroes (the first, a
    // skipper, measures how far they walked); the id of the one to be slashed.
    int spawnCast(Cast cast) {
        world_.actAs(TestWorld::Host);
        const auto spawned = [this](bool made) {
            EXPECT_TRUE(made);
            return pool_->actorAt(pool_->lastSpawnIndex())->networkId();
        };
        for (const float x : {150.0f, 260.0f})
            spawned(pool_->spawnSkipper({x, 40}, false));
        switch (cast) {
            case Cast::Skippers: {
                const int victim = spawned(pool_->spawnSkipper({370, 40}, false));
                spawned(pool_->spawnSkipper({480, 40}, false));
                return victim;
            }
            case Cast::SingleBody:
                return spawned(pool_->spawnHangman({370, 40}));
            case Cast::Brute:
                return spawned(pool_->spawnBrute({370, 40}, false));
            case Cast::Captain:
                return spawned(pool_->spawnCaptain({370, 40}, false));
        }
        return -1;
    }
    // Cuts the host's enemy of that id in two, top to bottom; the line it was cut along.
    Line slashOnHost(int id) {
        world_.actAs(TestWorld::Host);
        for (int i = 0; i < pool_->count(); ++i) {
            Actor* a = pool_->actorAt(i);
            if (!a || a->networkId() != id)
                continue;
            const float x = a->position().x;
            const Line line{{x + 3, 200}, {x - 3, -50}};
            EXPECT_TRUE(pool_->slashActors(line.first, line.second, 0));
            return line;
        }
        ADD_FAILURE() << "no actor " << id;
        return {};
    }
    // The guest shows the host's enemies: the same ids and kinds, each within a unit and a
    // step. The guest replays the host's frame and then takes a step of its own, so it is
    // compared with the host a step on; what is left is the wire's truncation to whole units,
    // of the position and of the velocity its step is taken with.
    void expectInStep() {
        const float dt = 1.0f / 60;
        const float tolerance = 1 + dt * 33.333333f;
        world_.actAs(TestWorld::Host);
        pool_->update(dt, dt);
        const auto onHost = enemies(*pool_);
        const auto onGuest = enemies(*guestPool_);
        ASSERT_EQ(onGuest.size(), onHost.size());
        for (const auto& [id, hostActor] : onHost) {
            SCOPED_TRACE(id);
            ASSERT_EQ(onGuest.count(id), 1u);
            const auto& guestActor = onGuest.at(id);
            EXPECT_EQ(guestActor.first, hostActor.first);
            EXPECT_LE(std::fabs(guestActor.second.x - hostActor.second.x), tolerance);
            EXPECT_LE(std::fabs(guestActor.second.y - hostActor.second.y), tolerance);
        }
    }

    FakeMap guestMap_{world_.context()};
    std::unique_ptr<ActorManager> guestPool_ = std::make_unique<ActorManager>(&guestMap_);
    Device host_;
    Device guest_;
    std::deque<std::vector<uint8_t>> packs_;
    std::map<int, ActorFactory> previous_;
    std::map<int, int> madeOnHost_, madeOnGuest_;
};

// Four records through the protocol's writer, byte for byte, and read back.
TEST_F(TwoPoolsTest, RecordsOfRealSkippersTravelByteForByte) {
    world_.actAs(TestWorld::Host);
    struct Case {
        const char* name;
        Vec2<float> velocity, target;
        float health;
        bool cut;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"on its target",
         {0, 0},
         {100, 40},
         10,
         false,
         {0x08, 0xE8, 0x03, 4, 100, 0, 40, 0, 0, 51, 10, 0}},
        {"walking", {-2, 0}, {-500, 40}, 10, false, {0x0B, 0xE9, 0x03, 4,  100, 0,    40,
                                                     0,    0x0C, 0xFE, 40, 0,   0xFE, 0xFF,
                                                     0,    0,    0,    51, 10,  0}},
        {"at health 300",
         {0, 0},
         {100, 40},
         300,
         false,
         {0x08, 0xEA, 0x03, 4, 100, 0, 40, 0, 0, 51, 0x2C, 0x01}},
        {"just cut", {0, 0}, {100, 40}, 3, true, {0x28, 0xEB, 0x03, 4, 100,  0, 40, 0, 0,    54,
                                                  0xFF, 0xFF, 103,  0, 0xC8, 0, 97, 0, 0xCE, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open<Skipper>* skipper = make<Skipper>({100, 40});
        skipper->setVelocity(c.velocity);
        skipper->setTarget(c.target);
        skipper->setHealth(c.health);
        skipper->setFacing(0);
        if (c.cut) {
            EXPECT_TRUE(pool_->slashActors({103, 200}, {97, -50}, 0));
        }
        host_.state.worldStateCount_ = 0;
        skipper->writeSnapshot();
        ASSERT_EQ(host_.state.worldStateCount_, 1);
        std::vector<uint8_t> message(200);
        MessageWriter out(message.data(), static_cast<int>(message.size()));
        writeWorldState(0, 0, 0, host_.state.worldState_, 1, nullptr, 0, out);
        message.resize(static_cast<size_t>(out.length()));
        // Type, match time, two kill counts and the record count come first; the stroke's
        // count last.
        const std::vector<uint8_t> record(message.begin() + 11, message.end() - 2);
        EXPECT_EQ(record, c.bytes);

        MessageReader in(message.data(), static_cast<int>(message.size()));
        int type = 0;
        in.u8(type);
        auto fields = std::make_unique<WorldStateFields>();
        ASSERT_EQ(readWorldState(in, *fields), MessageFault::None);
        const WorldStateRecord& r = fields->records[0];
        EXPECT_EQ(std::vector<float>({r.x, r.y, r.targetX, r.targetY, r.velocityX, r.velocityY}),
                  std::vector<float>({100, 40, c.target.x, c.target.y, c.velocity.x, 0}));
        EXPECT_EQ(std::vector<int>({r.id, r.kind, r.facing, r.state, r.health}),
                  std::vector<int>({skipper->networkId(), 4, 0, c.cut ? 54 : 51,
                                    static_cast<int>(skipper->health())}));
        const std::vector<float> line = {r.slashEntryX, r.slashEntryY, r.slashExitX, r.slashExitY};
        EXPECT_EQ(line, c.cut ? std::vector<float>({103, 200, 97, -50}) : std::vector<float>(4));
        pool_->clear();
    }
}

// A piece as the two sides are compared: its kind, the side of the slash it lies on, its area
// and which of its layers it shows.
struct PieceView {
    int type;
    bool left;
    float area;
    std::vector<bool> layers;
};

std::vector<PieceView> views(const std::vector<CutPart*>& pieces, const Line& line) {
    std::vector<PieceView> out;
    for (const CutPart* piece : pieces) {
        float side = 0;
        for (const Vec2<float>& p : worldOutline(*piece))
            side += sideOf(line, p);
        PieceView v{piece->typeCode(), side > 0, piece->outline().signedArea(), {}};
        for (const CutLayer& layer : piece->layers())
            v.layers.push_back(layer.present);
        out.push_back(v);
    }
    std::sort(out.begin(), out.end(),
              [](const PieceView& a, const PieceView& b) { return a.left < b.left; });
    return out;
}

TEST_F(TwoPoolsTest, TheGuestFollowsTheHostAndCutsAlongItsLine) {
    struct Case {
        const char* name;
        Cast cast;
        // Which of the host's messages are lost on the way.
        std::function<bool(int)> lost;
        bool piecesOnGuest;
        // The layers of each piece: the crew's two, a single body's one, a parted enemy's
        // three.
        size_t layers;
        // Enemies left standing on the host; -1: the walkers and all the captain called in.
        int standing;
    } cases[] = {
        {"skippers, every message arrives", Cast::Skippers, [](int) { return false; }, true, 2, 3},
        {"skippers, every third is lost", Cast::Skippers, [](int frame) { return frame % 3 == 1; },
         true, 2, 3},
        {"skippers, the kill's message is lost", Cast::Skippers,
         [](int frame) { return frame == 150; }, false, 2, 3},
        {"a single body", Cast::SingleBody, [](int) { return false; }, true, 1, 2},
        {"a brute", Cast::Brute, [](int frame) { return frame % 3 == 1; }, true, 3, 2},
        {"a captain who calls in others", Cast::Captain, [](int) { return false; }, true, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pool_->clear();
        guestPool_->clear();
        host_.state.resetFrameQueue();
        madeOnHost_.clear();
        madeOnGuest_.clear();
        const int victim = spawnCast(c.cast);
        bool guestCaptainCalled = false;
        for (int f = 0; f < 300; ++f) {
            Line line;
            if (f == 150)
                line = slashOnHost(victim);
            frame(!c.lost(f));
            for (int i = 0; i < guestPool_->count(); ++i) {
                const Actor* a = guestPool_->actorAt(i);
                if (a && a->typeCode() == actor_types::kCaptain)
                    guestCaptainCalled |=
                        static_cast<const Captain*>(a)->attack() == Captain::kSummon;
            }
            if (f != 150 && f != 151)
                continue;
            const std::vector<CutPart*> onGuest = pieces(*guestPool_);
            if (!c.piecesOnGuest || f == 151) {
                // Lost: the next frame no longer has it, and the guest drops it whole.
                EXPECT_EQ(onGuest.empty(), !c.piecesOnGuest);
                if (f == 151) {
                    EXPECT_EQ(enemies(*guestPool_).count(victim), 0u);
                }
                continue;
            }
            ASSERT_EQ(pieces(*pool_).size(), 2u);
            ASSERT_EQ(onGuest.size(), 2u);
            // Each piece lies on its own side of the host's line, its cut edge on the line
            // (within the unit the wire truncates to).
            std::vector<float> nearest, farthest;
            for (CutPart* piece : onGuest) {
                const std::vector<Vec2<float>> outline = worldOutline(*piece);
                int onLine = 0;
                float lo = 1e9f, hi = -1e9f;
                for (const Vec2<float>& p : outline) {
                    const float d = sideOf(line, p);
                    onLine += std::fabs(d) < 1.5f ? 1 : 0;
                    lo = std::min(lo, d);
                    hi = std::max(hi, d);
                }
                EXPECT_GE(onLine, 2);
                EXPECT_TRUE(lo > -1.5f || hi < 1.5f) << lo << " " << hi;
                nearest.push_back(lo);
                farthest.push_back(hi);
            }
            EXPECT_LT(std::min(nearest[0], nearest[1]), -5.0f);
            EXPECT_GT(std::max(farthest[0], farthest[1]), 5.0f);
            // The same pieces as on the host, side by side: kind, layers shown and area (the
            // line reaches the guest truncated to whole units).
            const std::vector<PieceView> hostSide = views(pieces(*pool_), line);
            const std::vector<PieceView> guestSide = views(onGuest, line);
            const float whole = hostSide[0].area + hostSide[1].area;
            for (size_t i = 0; i < 2; ++i) {
                SCOPED_TRACE(guestSide[i].left ? "left piece" : "right piece");
                EXPECT_EQ(guestSide[i].left, hostSide[i].left);
                EXPECT_EQ(guestSide[i].type, victimType(c.cast) + 1);
                EXPECT_EQ(guestSide[i].type, hostSide[i].type);
                EXPECT_EQ(guestSide[i].layers.size(), c.layers);
                EXPECT_EQ(guestSide[i].layers, hostSide[i].layers);
                EXPECT_NEAR(guestSide[i].area, hostSide[i].area, 0.05f * whole);
            }
            EXPECT_NE(guestSide[0].left, guestSide[1].left);
        }
        expectInStep();
        const auto standing = enemies(*pool_);
        int called = 0;
        for (const auto& [code, n] : madeOnHost_)
            called += n;
        EXPECT_EQ(standing.size(), static_cast<size_t>(c.standing < 0 ? called : c.standing));
        EXPECT_EQ(standing.count(victim), 0u);
        EXPECT_LT(standing.begin()->second.second.x, 0.0f) << "they walked from 150";
        if (c.cast == Cast::Captain) {
            // The host's captain called in others, who reached the guest as the host's
            // records: each made there once. The guest's copy went through its call too,
            // and made nobody.
            EXPECT_GT(madeOnHost_[actor_types::kSkipper], 2);
            EXPECT_GT(madeOnHost_[actor_types::kBoatswain], 0);
            EXPECT_GT(madeOnHost_[actor_types::kBrute], 0);
            EXPECT_EQ(madeOnGuest_, madeOnHost_);
            EXPECT_TRUE(guestCaptainCalled);
        }
    }
}

}  // namespace
}  // namespace vosk::test

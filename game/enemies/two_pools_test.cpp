// A host and a guest in step: real skippers on the host, written into the host's table, sent
// through the protocol's writer as bytes, read back into the guest's queue and replayed onto the
// guest's own pool. Each side has its own map, heroes and two-player state.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "game/app/game_random.h"
#include "game/app/two_player_messages.h"
#include "game/app/two_player_test_support.h"
#include "game/enemies/crew_cut_piece.h"
#include "game/enemies/crew_kinds_test_support.h"

namespace vosk::test {
namespace {

using Line = std::pair<Vec2<float>, Vec2<float>>;

// Signed distance of p from the line, positive on its left.
float sideOf(const Line& line, const Vec2<float>& p) {
    const Vec2<float> d = line.second - line.first;
    const Vec2<float> v = p - line.first;
    return (d.x * v.y - d.y * v.x) / std::sqrt(d.x * d.x + d.y * d.y);
}

// A piece's outline as the world shows it before it turns.
std::vector<Vec2<float>> worldOutline(const CrewCutPiece& piece) {
    std::vector<Vec2<float>> out;
    for (const Vec2<float>& p : piece.outline().points())
        out.push_back(piece.position() + Vec2<float>(piece.facing() == 1 ? -p.x : p.x, p.y));
    return out;
}

class TwoPoolsTest : public CrewKindsFixture {
  protected:
    TwoPoolsTest() {
        // They stand a moment, then walk for the whole run: a step on the host is a step on
        // the guest.
        loadCrewRecords({{"health_max", "4"},
                         {"min_stand_timer", "0.1"},
                         {"max_stand_timer", "0.1"},
                         {"min_walk_timer", "20"},
                         {"max_walk_timer", "20"}});
        seedGameRandom(7);
        guestMap_.ground = map_.ground;
        guestMap_.arenaLeft = map_.arenaLeft;
        guestMap_.arenaRight = map_.arenaRight;
        guestMap_.heroes.position = heroes().position;
        guestMap_.heroes.velocity = heroes().velocity;
        host_.setRole(TwoPlayerRole::Host);
        host_.state.resetFrameQueue();
        guest_.setRole(TwoPlayerRole::Guest);
        guest_.state.resetFrameQueue();
        pool_->setTwoPlayerState(&host_.state);
        guestPool_->setTwoPlayerState(&guest_.state);
    }

    // Both devices run one frame: the host's pool writes its table and the link sends it, the
    // guest reads what arrives, replays it and empties its queue.
    void frame(bool deliver) {
        const float dt = 1.0f / 60;
        game_.actAs(FakeGame::Host);
        host_.state.worldStateCount_ = 0;
        pool_->update(dt, dt);
        const size_t sent = host_.sent.size();
        host_.link.sendWorldState();
        if (deliver && host_.sent.size() > sent)
            guest_.receive(host_.sent.back());
        game_.actAs(FakeGame::Guest);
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
    static std::vector<CrewCutPiece*> pieces(const ActorManager& pool) {
        std::vector<CrewCutPiece*> out;
        for (int i = 0; i < pool.count(); ++i) {
            Actor* a = pool.actorAt(i);
            if (a && a->typeCode() == actor_types::kSkipper + 1)
                out.push_back(static_cast<CrewCutPiece*>(a));
        }
        return out;
    }
    // Skippers walking in from the right toward the heroes.
    void spawnSkippers() {
        game_.actAs(FakeGame::Host);
        for (const float x : {150.0f, 260.0f, 370.0f, 480.0f})
            ASSERT_TRUE(pool_->spawnSkipper({x, 40}, false));
    }
    // Cuts the host's skipper of that id in two, top to bottom; the line it was cut along.
    Line slashOnHost(int id) {
        game_.actAs(FakeGame::Host);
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
    // The guest shows the host's enemies: the same ids and kinds, each within a unit. The
    // guest replays the host's frame and then takes a step of its own, so it is compared with
    // the host a step on; what is left is the wire's truncation to whole units.
    void expectInStep() {
        const float dt = 1.0f / 60;
        game_.actAs(FakeGame::Host);
        pool_->update(dt, dt);
        const auto onHost = enemies(*pool_);
        const auto onGuest = enemies(*guestPool_);
        ASSERT_EQ(onGuest.size(), onHost.size());
        for (const auto& [id, hostActor] : onHost) {
            SCOPED_TRACE(id);
            ASSERT_EQ(onGuest.count(id), 1u);
            const auto& guestActor = onGuest.at(id);
            EXPECT_EQ(guestActor.first, hostActor.first);
            EXPECT_LE(std::fabs(guestActor.second.x - hostActor.second.x), 1.0f);
            EXPECT_LE(std::fabs(guestActor.second.y - hostActor.second.y), 1.0f);
        }
    }

    FakeMap guestMap_;
    std::unique_ptr<ActorManager> guestPool_ = std::make_unique<ActorManager>(&guestMap_);
    Device host_;
    Device guest_;
};

// Four records through the protocol's writer, byte for byte, and read back.
TEST_F(TwoPoolsTest, RecordsOfRealSkippersTravelByteForByte) {
    game_.actAs(FakeGame::Host);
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

TEST_F(TwoPoolsTest, TheGuestFollowsTheHostAndCutsAlongItsLine) {
    struct Case {
        const char* name;
        // Which of the host's messages are lost on the way.
        std::function<bool(int)> lost;
        bool piecesOnGuest;
    } cases[] = {
        {"every message arrives", [](int) { return false; }, true},
        {"every third is lost", [](int frame) { return frame % 3 == 1; }, true},
        {"the kill's message is lost", [](int frame) { return frame == 150; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pool_->clear();
        guestPool_->clear();
        host_.state.resetFrameQueue();
        spawnSkippers();
        const int victim = 1002;
        for (int f = 0; f < 300; ++f) {
            Line line;
            if (f == 150)
                line = slashOnHost(victim);
            frame(!c.lost(f));
            if (f != 150 && f != 151)
                continue;
            const std::vector<CrewCutPiece*> onGuest = pieces(*guestPool_);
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
            for (CrewCutPiece* piece : onGuest) {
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
        }
        expectInStep();
        EXPECT_EQ(enemies(*pool_).size(), 3u);
        EXPECT_LT(enemies(*pool_).at(1000).second.x, 0.0f) << "they walked from 150";
    }
}

}  // namespace
}  // namespace vosk::test

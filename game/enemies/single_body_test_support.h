#pragma once

// A test single-body kind over the crew's in-memory pictures, shape compositions of its own and
// a code-built clip, in the crew fixture's game, recording map and real pool.

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "game/enemies/crew_test_support.h"
#include "game/enemies/single_body_enemy.h"

namespace vosk::test {

// Shapes: 0 whole, 1 with child 0 alone, 2 three times as tall, 3 a silhouette.
constexpr uint16_t kBodyShapes = 202;
constexpr res::Id kBodyShape(kBodyShapes, 0);
constexpr res::Id kBareBodyShape(kBodyShapes, 1);
constexpr res::Id kTallBodyShape(kBodyShapes, 2);
constexpr res::Id kSilhouetteShape(kBodyShapes, 3);
// Where the picture (the crew's front picture, 40 x 50 about its origin) sits on the root.
constexpr Vec2<float> kBodyPictureAt(5, 10);

// A silhouette of 14 corners, feet apart and hands out (concave at the crotch and under the
// arms).
inline std::vector<Vec2<float>> silhouettePoints() {
    return {{-12, -50}, {-4, -50}, {0, -20}, {4, -50}, {12, -50}, {14, 10},  {24, 28},
            {18, 32},   {12, 40},  {6, 44},  {-6, 44}, {-12, 40}, {-24, 30}, {-14, 10}};
}

// The shape's outlines are the crew body's (cut x -25..15, y -50..50; hit 25 further right and
// 10 higher); the anchor is the crew's.
inline std::vector<uint8_t> bodyShapesPack() {
    const std::vector<Vec2<float>> speck = {{0, 0}, {0, 1}, {1, 0}};
    tools::RecordBuilder whole;
    whole.u32(4);
    polygonElement(whole, {0, 0}, speck);
    polygonElement(whole, {0, 0}, cutOutlinePoints());
    polygonElement(whole, {0, 0}, hitOutlinePoints());
    polygonElement(whole, kAnchor, speck);
    tools::RecordBuilder bare;
    bare.u32(1);
    polygonElement(bare, {0, 0}, speck);
    tools::RecordBuilder tall;
    tall.u32(4);
    polygonElement(tall, {0, 0}, speck);
    polygonElement(tall, {0, 0}, cutOutlinePoints(3));
    polygonElement(tall, {0, 0}, hitOutlinePoints(3));
    polygonElement(tall, kAnchor, speck);
    tools::RecordBuilder silhouette;
    silhouette.u32(4);
    polygonElement(silhouette, {0, 0}, speck);
    polygonElement(silhouette, {0, 0}, silhouettePoints());
    polygonElement(silhouette, {0, 0}, silhouettePoints());
    polygonElement(silhouette, kAnchor, speck);
    tools::PackWriter pack;
    pack.addComposition(64, 128, whole);
    pack.addComposition(64, 128, bare);
    pack.addComposition(64, 384, tall);
    pack.addComposition(64, 128, silhouette);
    return pack.build();
}

// How far a piece's points lie on the wrong side of a -> b (0 when none does); the first side
// is the one left of it.
inline float wrongSide(const Polygon& piece, Vec2<float> a, Vec2<float> b, bool first) {
    const Vec2<float> d = b - a;
    const float length = std::sqrt(dot(d, d));
    float worst = 0;
    for (const Vec2<float>& p : piece.points()) {
        const float side = cross(d, p - a) / length;
        worst = std::max(worst, first ? -side : side);
    }
    return worst;
}

// A record's piece put back where it was cut: mirrored again while facing right, moved out
// of its frame.
inline Polygon inWorld(Polygon piece, const Vec2<float>& at, int facing) {
    if (facing == 1)
        piece.mirrorX();
    return piece.translate(at.x, at.y);
}

// How a test single-body enemy starts.
struct BodySetup : EnemySetup {
    int type = actor_types::kGorilla;
    Vec2<float> velocity;
    Vec2<float> bodyOffset{10, 50};
    res::Id shape = kBodyShape;
    SingleBodyEnemy::BurnMargins margins{300, 100, 200};
    // The kind's takeDamage answers false (as a projectile's or a defeated boss's does).
    bool refusesDamage = false;
};

// A single-body kind that moves by its velocity and counts its active frames and its reactions
// to the stun.
class TestSingleBody : public SingleBodyEnemy {
  public:
    TestSingleBody(ActorManager* pool, ActorPlace* map, const BodySetup& s)
        : SingleBodyEnemy(pool, map), refusesDamage_(s.refusesDamage) {
        type_ = s.type;
        takeSetup(*this, s);
        velocity_ = s.velocity;
        bodyOffset_ = s.bodyOffset;
        burnMargins_ = s.margins;
        setShape(s.shape);
        if (s.clips) {
            makeClipTable();
            playClip(0, true);
            // The picture is placed by the queue's first update.
            rootNode_->update(0);
        }
    }
    ~TestSingleBody() override { releaseClips(); }

    void makeClipTable() override {
        clips_.resize(1);
        setupClip(0, 0, 1);
    }
    void setupClip(int index, int res, float speed) override {
        clips_[static_cast<size_t>(index)] = AnimationClip{pictureClip(res, kBodyPictureAt), speed};
    }
    void setAction(int action) override {
        action_ = action;
        actionTimer_ = 0;
        actions.push_back(action);
    }
    bool takeDamage(float amount) override {
        const bool taken = SingleBodyEnemy::takeDamage(amount);
        return taken && !refusesDamage_;
    }
    void update(float realDt, float dt) override {
        const Vec2<float> before = position_;
        if (!beginFrame(realDt, dt))
            return;
        ++activeFrames;
        if (powerEffectHit_) {
            powerEffectHit_ = false;
            ++stunReactions;
        }
        position_ += velocity_ * (dt * 33.333333333333336f);
        burn(before);
    }

    void setEnterTimer(float t) { enterTimer_ = t; }
    void setFinishTimer(float t) { finishTimer_ = t; }
    void setDamageTimer(float t) { damageTimer_ = t; }
    void setHitTimer(float t) { hitTimer_ = t; }
    void setPosition(Vec2<float> p) { position_ = p; }
    void setFacing(int f) { facing_ = f; }
    void setStunTimer(float t) { stunTimer_ = t; }
    void setActionTimer(float t) { actionTimer_ = t; }
    Vec2<float> picturePlace() const { return pictureOffset(); }

    std::vector<int> actions;
    int activeFrames = 0;
    int stunReactions = 0;

  private:
    template <typename Enemy>
    friend void takeSetup(Enemy& e, const EnemySetup& s);

    bool refusesDamage_;
};

// The crew fixture with the single-body shapes installed.
class SingleBodyFixture : public CrewFixture {
  protected:
    SingleBodyFixture() { install(kBodyShapes, shapes_); }

    // A test single-body enemy in the pool.
    TestSingleBody* addBody(const BodySetup& setup = BodySetup()) {
        TestSingleBody* made = nullptr;
        EXPECT_TRUE(pool_->placeCutPart([&] {
            auto body = std::make_unique<TestSingleBody>(pool_.get(), &map_, setup);
            made = body.get();
            return std::unique_ptr<Actor>(std::move(body));
        }));
        return made;
    }

    std::vector<uint8_t> shapes_ = bodyShapesPack();
};

}  // namespace vosk::test

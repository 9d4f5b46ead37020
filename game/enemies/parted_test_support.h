#pragma once

// A test parted kind over in-memory pictures, figure compositions and code-built clips, in the
// crew fixture's game, recording map and real pool.

#include <memory>
#include <utility>
#include <vector>

#include "game/enemies/crew_kind.h"
#include "game/enemies/crew_test_support.h"
#include "game/enemies/parted_cut_record.h"
#include "game/enemies/parted_enemy.h"
#include "game/enemies/single_body_test_support.h"

namespace vosk::test {

// Pictures (40 x 50 about their place): 0 layer A's, 1 layer B's, 2 layer C's. Figures: 0
// whole, 1 with children 0-2 alone, 2 three times as tall, 3 a silhouette.
constexpr uint16_t kPartedPictures = 203;
constexpr uint16_t kPartedFigures = 204;
constexpr res::Id kPartedFigure(kPartedFigures, 0);
constexpr res::Id kBarePartedFigure(kPartedFigures, 1);
constexpr res::Id kTallPartedFigure(kPartedFigures, 2);
constexpr res::Id kSilhouetteFigure(kPartedFigures, 3);
// Where each layer's picture sits on its layer: A the upper half of the figure, B the lower
// half, C across the middle a little to the left.
constexpr Vec2<float> kLayerAAt(0, 25);
constexpr Vec2<float> kLayerBAt(0, -25);
constexpr Vec2<float> kLayerCAt(-5, 10);

inline std::vector<uint8_t> partedPicturesPack() {
    tools::democontent::PicturePack pack;
    pack.add(0, flatPicture(200, 60, 60));
    pack.add(1, flatPicture(60, 200, 60));
    pack.add(2, flatPicture(60, 60, 200));
    return pack.build(kPartedPictures);
}

// The outlines are the crew body's (cut x -25..15, y -50..50; hit 25 further right and 10
// higher) at children 3 and 4; the anchor, child 5, is the crew's.
inline tools::RecordBuilder partedFigure(const std::vector<Vec2<float>>& cut,
                                         const std::vector<Vec2<float>>& hit) {
    const std::vector<Vec2<float>> speck = {{0, 0}, {0, 1}, {1, 0}};
    tools::RecordBuilder data;
    data.u32(6);
    for (int i = 0; i < 3; ++i)
        polygonElement(data, {0, 0}, speck);
    polygonElement(data, {0, 0}, cut);
    polygonElement(data, {0, 0}, hit);
    polygonElement(data, kAnchor, speck);
    return data;
}

// A kind's folder without clips: the whole test figure at entry figureAt, texts before it.
inline std::vector<uint8_t> partedKindPack(int figureAt) {
    tools::PackWriter pack;
    for (int i = 0; i < figureAt; ++i)
        pack.addText("");
    pack.addComposition(64, 128, partedFigure(cutOutlinePoints(), hitOutlinePoints()));
    return pack.build();
}

inline std::vector<uint8_t> partedFiguresPack() {
    const std::vector<Vec2<float>> speck = {{0, 0}, {0, 1}, {1, 0}};
    const auto figure = [&](const std::vector<Vec2<float>>& cut,
                            const std::vector<Vec2<float>>& hit) { return partedFigure(cut, hit); };
    tools::RecordBuilder bare;
    bare.u32(3);
    for (int i = 0; i < 3; ++i)
        polygonElement(bare, {0, 0}, speck);
    tools::PackWriter pack;
    pack.addComposition(64, 128, figure(cutOutlinePoints(), hitOutlinePoints()));
    pack.addComposition(64, 128, bare);
    pack.addComposition(64, 384, figure(cutOutlinePoints(3), hitOutlinePoints(3)));
    pack.addComposition(64, 128, figure(silhouettePoints(), silhouettePoints()));
    return pack.build();
}

// How a test parted enemy starts when its members are set directly.
struct PartedSetup : EnemySetup {
    int type = actor_types::kBrute;
    Vec2<float> velocity;
    Vec2<float> bodyOffset{10, 50};
    res::Id figure = kPartedFigure;
    int attack = 0;
    // The kind's takeDamage answers false (as the swordsman's parry does).
    bool parries = false;
};

// A parted kind that plays one picture on each layer and records its actions, attacks and the
// steps of the frame it is given.
class TestParted : public PartedEnemy {
  public:
    TestParted(ActorManager* pool, ActorPlace* map, const PartedSetup& s)
        : PartedEnemy(pool, map), parries_(s.parries) {
        type_ = s.type;
        takeSetup(*this, s);
        velocity_ = s.velocity;
        acceleration_ = Vec2<float>(0, -1);
        bodyOffset_ = s.bodyOffset;
        attack_ = s.attack;
        setFigure(s.figure);
        if (s.clips)
            startClips();
    }
    // Made the way the kinds make themselves.
    TestParted(ActorManager* pool, ActorPlace* map, const Vec2<float>& spawn, bool enter,
               const PartedKindParams& params, const CrewRecordValues& record)
        : PartedEnemy(pool, map), parries_(false) {
        setUp(spawn, enter, params, record);
        startClips();
    }
    ~TestParted() override { releaseClips(); }

    void makeClipTable() override {
        clips_.resize(3);
        for (int i = 0; i < 3; ++i)
            setupClip(i, i, 1);
    }
    void setupClip(int index, int res, float speed) override {
        const Vec2<float> at = res == 0 ? kLayerAAt : res == 1 ? kLayerBAt : kLayerCAt;
        clips_[static_cast<size_t>(index)] =
            AnimationClip{pictureClip(res, at, kPartedPictures), speed};
    }
    void playActionClip() override {}
    void releaseClips() override { clips_.clear(); }
    void setAction(int action) override {
        action_ = action;
        actionTimer_ = 0;
        actions.push_back(action);
    }
    void setAttack(int attack) override {
        attack_ = attack;
        attackTimer_ = 0;
        attacks.push_back(attack);
    }
    bool takeDamage(float amount) override {
        const bool taken = PartedEnemy::takeDamage(amount);
        return taken && !parries_;
    }

    void setActionTimer(float t) { actionTimer_ = t; }
    void setDamageTimer(float t) { damageTimer_ = t; }
    void setPosition(Vec2<float> p) { position_ = p; }
    void setVelocity(Vec2<float> v) { velocity_ = v; }
    void setHitTimer(float t) { hitTimer_ = t; }
    void setFacing(int f) { facing_ = f; }
    void setHealth(float h) { health_ = h; }
    float weight() const { return weight_; }
    float slashDamage() const { return slashDamage_; }
    Vec2<float> layerPlace(int layer) const {
        return layerOffset(layer == 0 ? layerA_ : layer == 1 ? layerB_ : layerC_);
    }

    std::vector<int> actions;
    std::vector<int> attacks;
    int moves = 0;
    int attackSteps = 0;

  protected:
    void moveStep(const Vec2<float>&, const Vec2<float>&, float) override { ++moves; }
    void attackStep(const Vec2<float>&, const Vec2<float>&, float) override { ++attackSteps; }

  private:
    template <typename Enemy>
    friend void takeSetup(Enemy& e, const EnemySetup& s);

    void startClips() {
        if (clips_.empty())
            makeClipTable();
        playClipA(0, true);
        playClipB(1, true);
        playClipC(2, true);
        // The pictures are placed by the queues' first update.
        for (Node* layer : {layerNodeA(), layerNodeB(), layerNodeC()})
            layer->update(0);
    }

    bool parries_;
};

// What the pool is handed for each piece, while alive (no piece is made).
class RecordedPartedCuts {
  public:
    RecordedPartedCuts() {
        previous_ = ActorKinds::installCutPiece(
            [this](ActorManager*, ActorPlace*, const PartedCutRecord& r) -> std::unique_ptr<Actor> {
                records.push_back(r);
                return nullptr;
            });
    }
    ~RecordedPartedCuts() { ActorKinds::installCutPiece(std::move(previous_)); }
    RecordedPartedCuts(const RecordedPartedCuts&) = delete;
    RecordedPartedCuts& operator=(const RecordedPartedCuts&) = delete;

    std::vector<PartedCutRecord> records;

  private:
    PartedCutFactory previous_;
};

// Cuts the enemy along a -> b as a killing slash does and checks what it hands the pool: the
// cut of the figure's outline and of each layer's picture loses no area (their world places
// as the enemy gives them), each record keeps its side's piece of the outline, every piece
// lies on its side, and a layer's pieces add up to the whole picture.
inline void expectCutKeepsTheArea(PartedEnemy& e, const RecordedPartedCuts& cuts, Vec2<float> a,
                                  Vec2<float> b) {
    const auto sum = [](const std::vector<Polygon>& pieces) {
        float area = 0;
        for (const Polygon& p : pieces)
            area += p.signedArea();
        return area;
    };
    const int facing = e.facing();
    const Vec2<float> origin =
        e.position() +
        Vec2<float>(facing == 1 ? -e.bodyOffset().x : e.bodyOffset().x, e.bodyOffset().y);
    Polygon body = e.cutOutline();
    body.translate(origin.x, origin.y);
    const Polygon::CutResult bodySides = body.cut(a, b);
    EXPECT_NEAR(sum(bodySides.first) + sum(bodySides.second), body.signedArea(), 2);
    // Layers C, A and B, as the records hold them.
    const Polygon outlines[] = {e.layerOutlineC(), e.layerOutlineA(), e.layerOutlineB()};
    const Vec2<float> places[] = {e.layerWorldPointC(), e.layerWorldPointA(), e.layerWorldPointB()};
    float layerWhole[3];
    for (int k = 0; k < 3; ++k) {
        Polygon layer = outlines[k];
        ASSERT_FALSE(layer.empty()) << "layer " << k;
        layer.translate(places[k].x, places[k].y);
        layerWhole[k] = layer.signedArea();
        const Polygon::CutResult s = layer.cut(a, b);
        EXPECT_NEAR(sum(s.first) + sum(s.second), layerWhole[k], 2) << "layer " << k;
    }
    const size_t before = cuts.records.size();
    e.cutApart(a, b);
    if (cuts.records.size() == before) {
        EXPECT_TRUE(bodySides.first.empty() || bodySides.second.empty());
        return;
    }
    ASSERT_EQ(cuts.records.size(), before + 2);
    float layerArea[3] = {0, 0, 0};
    for (size_t i = 0; i < 2; ++i) {
        const PartedCutRecord& r = cuts.records[before + i];
        const bool firstSide = i == 0;
        const Polygon& piece = (firstSide ? bodySides.first : bodySides.second).front();
        EXPECT_NEAR(r.bodyPoints.signedArea(), piece.signedArea(), 0.01f);
        EXPECT_LT(wrongSide(inWorld(r.bodyPoints, r.origin, facing), a, b, firstSide), 0.2f);
        const Polygon* points[] = {&r.layerPointsC, &r.layerPointsA, &r.layerPointsB};
        const bool present[] = {r.hasLayerC, r.hasLayerA, r.hasLayerB};
        const Vec2<float> offsets[] = {r.layerOffsetC, r.layerOffsetA, r.layerOffsetB};
        for (int k = 0; k < 3; ++k) {
            if (!present[k])
                continue;
            layerArea[k] += points[k]->signedArea();
            const Polygon layerPiece = inWorld(*points[k], r.origin + offsets[k], facing);
            EXPECT_LT(wrongSide(layerPiece, a, b, firstSide), 0.2f) << "layer " << k;
        }
    }
    // A layer the line crossed is shared out whole; one it left whole is kept by one side.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(layerArea[k], layerWhole[k], 2) << "layer " << k;
}

// The crew fixture with the parted pictures and figures installed.
class PartedFixture : public CrewFixture {
  protected:
    PartedFixture() {
        install(kPartedPictures, partedPictures_);
        install(kPartedFigures, figures_);
    }

    // A test parted enemy in the pool.
    TestParted* addParted(const PartedSetup& setup = PartedSetup()) {
        return place(std::make_unique<TestParted>(pool_.get(), &map_, setup));
    }
    TestParted* place(std::unique_ptr<TestParted> enemy) {
        TestParted* made = enemy.get();
        EXPECT_TRUE(pool_->placeCutPart([&] { return std::unique_ptr<Actor>(std::move(enemy)); }));
        return made;
    }

    std::vector<uint8_t> partedPictures_ = partedPicturesPack();
    std::vector<uint8_t> figures_ = partedFiguresPack();
};

}  // namespace vosk::test

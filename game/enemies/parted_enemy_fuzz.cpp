// Makes three parted enemies whose figure and layer clips come from arbitrary bytes taken as
// their pack, then lets them enter, walk, fly and be stunned, and slashes them apart so that
// their pieces, and the pieces of their pieces, are made from whatever the pack held.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/render/engine.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_queue.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/folder.h"
#include "engine/scene/manager.h"
#include "engine/scene/sound_buffer.h"
#include "game/app/game_random.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_types.h"
#include "game/enemies/crew_kind.h"
#include "game/enemies/enemy_fuzz_support.h"
#include "game/enemies/parted_enemy.h"
#include "game/maps/world_test_support.h"

using namespace vosk;

namespace {

// The fuzzed pack: the figure at kFigure, the clips of layers A, B and C at 0, 1 and 2.
constexpr uint16_t kFolder = 35;
constexpr res::Id kFigure{kFolder, 7};
constexpr int kWalk = 2;

CrewRecordValues record() {
    CrewRecordValues r;
    r.healthMax = 10;
    r.speedRunMax = 2;
    r.weight = 10;
    r.enterTime = 0.3f;
    r.slashDamage = 6;
    r.damageTimerMax = 0.2f;
    r.attackDistance = 50;
    r.attackDamage = 5;
    return r;
}

// A kind that walks toward the hero on layer B while A and C play their own clips.
class FuzzParted : public PartedEnemy {
  public:
    FuzzParted(ActorManager* pool, ActorPlace* map, const Vec2<float>& at, bool enter, int type)
        : PartedEnemy(pool, map) {
        PartedKindParams p;
        p.type = type;
        p.shape = kFigure;
        p.lift = type == actor_types::kCaptain ? 10 : 0;
        setUp(at, enter, p, record());
    }
    ~FuzzParted() override { releaseClips(); }

    void makeClipTable() override {
        clips_.resize(3);
        for (int i = 0; i < 3; ++i)
            setupClip(i, i, 1);
    }
    void setupClip(int index, int res, float speed) override {
        const std::shared_ptr<Animation> shared =
            getAnimation(res::Id(kFolder, static_cast<uint16_t>(res)));
        clips_[static_cast<size_t>(index)] =
            AnimationClip{shared ? std::make_shared<Animation>(*shared) : nullptr, speed};
    }
    void playActionClip() override {
        layerA_.queue->clear();
        layerC_.queue->clear();
        playClipA(0, true);
        playClipC(2, true);
    }
    void releaseClips() override { clips_.clear(); }
    void setAction(int action) override {
        action_ = action;
        actionTimer_ = 0;
        layerB_.queue->clear();
        playClipB(1, true);
        playActionClip();
    }
    void setAttack(int attack) override {
        attack_ = attack;
        attackTimer_ = 0;
        playActionClip();
    }

  protected:
    void onEntered() override {
        setAction(kWalk);
        setAttack(kNoAttack);
    }
    void moveStep(const Vec2<float>& hero, const Vec2<float>&, float f) override {
        facing_ = hero.x > position_.x ? 1 : 0;
        position_.x += (facing_ == 1 ? speed_ : -speed_) * f;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = fuzz::setUpHeadless();
    (void)ready;
    res::Manager manager;
    manager.installFolder(std::make_unique<res::Folder>(kFolder, data, size));
    // The shared pictures and sounds: empty packs, so that nothing is looked for on disk.
    static const uint8_t kEmpty[1] = {0};
    for (const uint16_t folder : {78, 120})
        manager.installFolder(std::make_unique<res::Folder>(folder, kEmpty, 0));
    seedGameRandom(static_cast<unsigned>(size));
    test::FakeMap place;
    place.arenaLeft = -2000;
    place.arenaRight = 2000;
    place.heroes.position = Vec2<float>(-40, 40);
    place.heroes.unavailable = size % 2 == 1;
    ActorManager pool(&place);
    const int types[] = {actor_types::kBrute, actor_types::kCaptain, actor_types::kSwordsman};
    for (int i = 0; i < 3; ++i) {
        const Vec2<float> at(60.0f * i, 120);
        pool.placeCutPart(
            [&] { return std::make_unique<FuzzParted>(&pool, &place, at, i != 1, types[i]); });
    }
    fuzz::runFrames(pool, 20);
    pool.broadcastPowerStrike(Vec2<float>(-100, 40));
    fuzz::runFrames(pool, 30);
    pool.broadcastPowerEffect(0.2f);
    fuzz::runFrames(pool, 10);
    // Slash every actor across its middle four times, half a second apart, so that pieces are
    // cut again once they fly.
    for (int round = 0; round < 4; ++round) {
        fuzz::slashEveryActor(pool);
        fuzz::runFrames(pool, 16);
    }
    fuzz::runFrames(pool, 60);
    return 0;
}

// Makes the skipper, the boatswain, the chief, the brute, the swordsman, the captain, the
// hangman, its mine and its bullet over arbitrary bytes taken as every one of their clip
// folders, then lets them stand, walk, strike, fly and be stunned, and slashes them apart so that
// their pieces are made from whatever the pack held. The samurai reads the same bytes as its
// folder and its ghost's, calls up waves of a ghost count past its slots, has its ghosts slashed
// and dashes through them. The forest's beasts (the burning sticks of both looks, the little
// monkey and the gorilla) read the bytes as their folders too, roll, leap, drop and are thrown,
// stunned and slashed. The gunslinger drops in and fires its bullets, and the phantom summons
// its monkeys, over the same bytes.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/render/engine.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/folder.h"
#include "engine/scene/manager.h"
#include "engine/scene/sound_buffer.h"
#include "game/app/game_random.h"
#include "game/app/world_context.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/burning_stick.h"
#include "game/enemies/crew_kinds.h"
#include "game/enemies/enemy_fuzz_support.h"
#include "game/enemies/gorilla.h"
#include "game/enemies/gunslinger.h"
#include "game/enemies/gunslinger_bullet.h"
#include "game/enemies/hangman_bullet.h"
#include "game/enemies/hangman_mine.h"
#include "game/enemies/little_monkey.h"
#include "game/enemies/parted_kinds.h"
#include "game/enemies/phantom.h"
#include "game/enemies/samurai.h"
#include "game/hero/hero_manager.h"
#include "game/maps/world_test_support.h"
#include "tests/support/gl_context.h"

using namespace vosk;

namespace {

// One hero standing still on the left, or acting, facing the enemies; every blow lands.
class Heroes : public HeroManager {
  public:
    void nearestHero(Vec2<float>& out, const Vec2<float>&) override { out = position; }
    Vec2<float> heroPosition() override { return position; }
    Vec2<float> heroVelocity() override { return Vec2<float>(0.5f, 0); }
    bool isHeroInAction() override { return inAction; }
    bool isHeroFacingLeft() override { return false; }
    bool isHeroTargetable() override { return true; }
    bool isHeroKnockedBack() override { return false; }
    bool isHeroPowerCode28to34() override { return false; }
    bool isSlowMotionState() override { return false; }
    Vec2<float> aimPoint() override { return position; }
    float heroHealth() override { return 100; }
    bool isHeroUnavailable() override { return false; }
    bool isAnyHeroAlive() override { return true; }
    float healthRatio() override { return 1; }
    bool hitHeroesInRect(float, const Rect<float>&) override { return true; }
    bool hitHeroesPush(float, const Rect<float>&, const Vec2<float>&, float, int) override {
        return true;
    }
    bool hitHeroesKnockBack(float, const Rect<float>&, float, float) override { return true; }
    bool samuraiDashTarget(const Vec2<float>&) override { return true; }
    bool samuraiDashStep() override { return true; }
    void onEnemySlashed(int, bool) override {}
    void countKill(int) override {}
    void addQuestXp(float) override {}

    Vec2<float> position{-40, 40};
    bool inAction = false;
};

// A place with nothing but ground and a wide arena, on a world of the target's own; effects
// and orbs are only noted.
class BarePlace : public test::FakeMap {
  public:
    explicit BarePlace(WorldContext& context) : FakeMap(context) {
        heroManagerAnswer = &hero;
        arenaLeft = -2000;
        arenaRight = 2000;
        step = 3;
    }

    Heroes hero;
    // Where the enemies stand outside the village's burning sticks: the tutorial or nowhere.
    PlaceId home = PlaceId::None;
};

BodyRecordValues projectileRecord() {
    BodyRecordValues r;
    r.healthMax = 1;
    r.slashDamage = 6;
    r.attackDistance = 30;
    r.attackDamage = 5;
    return r;
}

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
    r.standTimeMin = r.standTimeMax = 20;
    r.walkTimeMin = r.walkTimeMax = 30;
    r.attackChance = 2000;
    r.standDistance = 100;
    return r;
}

// The samurai over the fuzzed folder: a wave of 50 ghosts fills the 20 slots and no more;
// every other ghost is slashed (a waiting one turns green), the rest wait out, and the dashes
// cross them.
void duel(BarePlace& place) {
    ActorManager pool(&place);
    SamuraiRecord r;
    r.healthMax = 40;
    r.slashDamage = 10;
    r.attackDamage = 5;
    r.ghostNumbers = {{50, 50, 50}};
    r.ghostTimers = {{0.3f, 0.3f, 0.3f}};
    Samurai* samurai = nullptr;
    pool.placeCutPart([&]() -> std::unique_ptr<Actor> {
        auto made = std::make_unique<Samurai>(&pool, &place, r);
        samurai = made.get();
        return made;
    });
    if (!samurai)
        return;
    for (int round = 0; round < 4; ++round) {
        fuzz::runFrames(pool, 20);
        int i = 0;
        for (const SamuraiGhost& g : samurai->ghosts()) {
            if (g.state == 1 && i++ % 2 == 0)
                samurai->hitBySlash(g.position + Vec2<float>(-60, 20),
                                    g.position + Vec2<float>(60, 30), 0);
        }
        fuzz::runFrames(pool, 60);
    }
    pool.broadcastPowerStrike(Vec2<float>(0, 40));
    fuzz::slashEveryActor(pool);
    fuzz::runFrames(pool, 30);
}

// The forest's beasts over the fuzzed folder: a stick of each look rolls in, a monkey drops
// and leaps, the gorilla leaps and drops; then all are thrown, stunned and slashed until the
// gorilla is defeated.
void beasts(BarePlace& place) {
    ActorManager pool(&place);
    OrbRecordValues small;
    static_cast<BodyRecordValues&>(small) = projectileRecord();
    small.healthMax = 10;
    small.speedRunMax = 4;
    small.attackDistance = 40;
    GorillaRecordValues big;
    static_cast<BodyRecordValues&>(big) = projectileRecord();
    big.healthMax = 30;
    big.attackDistance = 60;
    for (float& t : big.jumpTimes)
        t = 0.2f;
    for (const bool village : {true, false}) {
        place.setPlace(village ? PlaceId::Village : place.home);
        pool.placeCutPart(
            [&] { return std::make_unique<BurningStick>(&pool, &place, Vec2<float>(), small); });
    }
    pool.placeCutPart(
        [&] { return std::make_unique<LittleMonkey>(&pool, &place, Vec2<float>(200, 40), small); });
    pool.placeCutPart(
        [&] { return std::make_unique<Gorilla>(&pool, &place, Vec2<float>(0, 40), big); });
    fuzz::runFrames(pool, 90);
    pool.broadcastPowerStrike(Vec2<float>(0, 40));
    fuzz::runFrames(pool, 40);
    pool.broadcastPowerEffect(0.3f);
    fuzz::runFrames(pool, 20);
    for (int round = 0; round < 4; ++round) {
        fuzz::slashEveryActor(pool);
        fuzz::runFrames(pool, 15);
    }
    fuzz::runFrames(pool, 60);
}

// The gunslinger and the phantom over the fuzzed folder: it drops in and shoots, a bullet with
// no direction flies, the phantom summons; then all are struck, stunned and slashed.
void gunmen(BarePlace& place) {
    ActorManager pool(&place);
    GunslingerRecordValues gun;
    static_cast<BodyRecordValues&>(gun) = projectileRecord();
    gun.healthMax = 30;
    for (GunslingerPhase& p : gun.phases)
        p = GunslingerPhase{2, 0.3f, 0.1f};
    PhantomRecordValues ghost;
    static_cast<BodyRecordValues&>(ghost) = projectileRecord();
    ghost.healthMax = 20;
    ghost.speedRunMax = 6;
    for (PhantomPhase& p : ghost.phases)
        p = PhantomPhase{2, 0.5f};
    pool.placeCutPart(
        [&] { return std::make_unique<Gunslinger>(&pool, &place, Vec2<float>(0, 40), gun); });
    pool.placeCutPart([&] {
        return std::make_unique<GunslingerBullet>(&pool, &place, Vec2<float>(100, 60),
                                                  Vec2<float>(), projectileRecord());
    });
    pool.placeCutPart(
        [&] { return std::make_unique<Phantom>(&pool, &place, Vec2<float>(300, 40), ghost); });
    fuzz::runFrames(pool, 200);
    pool.broadcastPowerStrike(Vec2<float>(0, 40));
    fuzz::runFrames(pool, 30);
    pool.broadcastPowerEffect(0.3f);
    fuzz::runFrames(pool, 20);
    for (int round = 0; round < 4; ++round) {
        fuzz::slashEveryActor(pool);
        fuzz::runFrames(pool, 15);
    }
    pool.broadcastPowerEffect(0.3f);
    fuzz::runFrames(pool, 120);
}

// The packs' pictures become real textures in a small headless context, so that the manager
// keeps each one for its later uses as the game does. Without them every use of a picture
// inflated its entry again, and one input took seconds and hundreds of megabytes.
bool setUpWithTextures() {
    if (!fuzz::setUpHeadless())
        return false;
    static const test::GlContext gl(16, 16);
    if (gl.ok())
        res::Manager::setTextureMaker(&res::makeTexture);
    return true;
}

HangmanRecordValues hangmanRecord() {
    HangmanRecordValues r;
    static_cast<BodyRecordValues&>(r) = projectileRecord();
    r.healthMax = 10;
    r.speedRunMax = 6;
    r.enterTime = 0.3f;
    for (HangmanPhase& p : r.phases)
        p = HangmanPhase{2, 1, 3};
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = setUpWithTextures();
    (void)ready;
    res::Manager manager;
    for (const uint16_t folder : {35, 37, 39, 41, 43, 45, 47, 49, 51, 53, 55, 57,
                                  59, 61, 63, 65, 67, 69, 71, 73, 75, 76, 77})
        manager.installFolder(std::make_unique<res::Folder>(folder, data, size));
    // The shared pictures and sounds: empty packs, so that nothing is looked for on disk.
    static const uint8_t kEmpty[1] = {0};
    for (const uint16_t folder :
         {78, 119, 120, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133})
        manager.installFolder(std::make_unique<res::Folder>(folder, kEmpty, 0));
    seedGameRandom(static_cast<unsigned>(size));
    // No game application runs: the enemies read and report through a world of their own.
    static StandaloneWorld world;
    BarePlace place(world.context());
    place.home = size % 2 == 1 ? PlaceId::Tutorial : PlaceId::None;
    place.setPlace(place.home);
    ActorManager pool(&place);
    const CrewRecordValues r = record();
    for (int kind = 0; kind < 6; ++kind) {
        const bool enter = kind != 1;
        const Vec2<float> at(60.0f * kind, 120);
        pool.placeCutPart([&]() -> std::unique_ptr<Actor> {
            if (kind == 0)
                return std::make_unique<Skipper>(&pool, &place, at, enter, r);
            if (kind == 1)
                return std::make_unique<Boatswain>(&pool, &place, at, enter, r);
            if (kind == 2)
                return std::make_unique<Chief>(&pool, &place, at, enter, r);
            if (kind == 3)
                return std::make_unique<Brute>(&pool, &place, at, enter, r);
            if (kind == 4)
                return std::make_unique<Swordsman>(&pool, &place, at, enter, r);
            auto captain = std::make_unique<Captain>(&pool, &place, at, enter, r);
            captain->setSummons(1, 1, 1);
            return captain;
        });
    }
    // The hangman walks off with the hero and throws its mines; a bullet flies at the hero.
    pool.placeCutPart(
        [&] { return std::make_unique<Hangman>(&pool, &place, Vec2<float>(), hangmanRecord()); });
    pool.placeCutPart([&] {
        return std::make_unique<HangmanMine>(&pool, &place, Vec2<float>(300, 200),
                                             Vec2<float>(2, -8), projectileRecord());
    });
    pool.placeCutPart([&] {
        return std::make_unique<HangmanBullet>(&pool, &place, Vec2<float>(100, 60),
                                               Vec2<float>(-3, 0), projectileRecord());
    });
    fuzz::runFrames(pool, 40);
    pool.broadcastPowerStrike(Vec2<float>(-100, 40));
    fuzz::runFrames(pool, 30);
    pool.broadcastPowerEffect(0.2f);
    place.hero.inAction = true;
    fuzz::runFrames(pool, 10);
    place.hero.inAction = false;
    // Slash every enemy twice across its middle and once more, so that pieces are cut again.
    for (int round = 0; round < 3; ++round) {
        fuzz::slashEveryActor(pool);
        fuzz::runFrames(pool, 8);
    }
    fuzz::runFrames(pool, 60);
    duel(place);
    beasts(place);
    gunmen(place);
    // What they asked of the game goes nowhere; the next input starts without it.
    world.events().take();
    return 0;
}

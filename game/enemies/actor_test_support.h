#pragma once

// Recording stand-ins for the actors' neighbours: a map, its hero manager and an actor kind
// whose every answer a test sets.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app_test_fixture.h"
#include "engine/scene/pack_test_support.h"
#include "game/app/game_app.h"
#include "game/enemies/actor.h"
#include "game/enemies/actor_kinds.h"
#include "game/enemies/actor_types.h"
#include "game/hero/hero_manager.h"
#include "game/maps/map.h"

namespace vosk::test {

class FakeHeroManager : public HeroManager {
  public:
    void onEnemySlashed(int type, bool killed) override { slashed.push_back({type, killed}); }
    void countKill(int type) override { kills.push_back(type); }
    void addQuestXp(float amount) override { questXp += amount; }
    Vec2<float> heroPosition() override { return position; }
    Vec2<float> heroVelocity() override { return velocity; }
    float healthRatio() override { return ratio; }
    float heroHealth() override { return ratio * 100; }
    Vec2<float> aimPoint() override { return aim; }
    Vec2<float> firstStrokePoint() override { return strokePoint; }
    void nearestHero(Vec2<float>& out, const Vec2<float>&) override { out = position; }
    bool isHeroFacingLeft() override { return facingLeft; }
    bool isHeroInAction() override { return inAction; }
    bool isHeroKnockedBack() override { return knockedBack; }
    bool isHeroTargetable() override { return targetable; }
    bool isHeroUnavailable() override { return unavailable; }
    bool isAnyHeroAlive() override { return ratio > 0; }
    bool isDamageBoostActive() override { return damageBoost; }
    bool isHeroPowerCode28to34() override { return false; }
    int countComputerHeroes() override { return computerHeroes; }
    int samuraiTypeCode() override { return computerHeroes > 0 ? 32 : -1; }
    float samuraiHealthRatio() override { return computerHeroes > 0 ? samuraiRatio : 0; }
    bool hitHeroesInRect(float damage, const Rect<float>& area) override {
        calls.push_back("inRect " + std::to_string(damage));
        return hitAnswer;
    }
    bool hitHeroesKnockBack(float damage, const Rect<float>&, float fall, float time) override {
        calls.push_back("knockBack " + std::to_string(fall));
        return hitAnswer;
    }
    bool hitHeroesPush(float damage, const Rect<float>&, const Vec2<float>&, float speed,
                       int kind) override {
        calls.push_back("push " + std::to_string(kind));
        return hitAnswer;
    }
    void freezeHero() override {}
    void unfreezeHero() override {}
    void setHeroEffectTimer(float, int) override {}
    bool finishArena() override { return true; }
    bool samuraiDashTarget(const Vec2<float>&) override { return false; }
    bool samuraiDashStep() override { return false; }
    // The level's queries, unused by the actors.
    Hero* firstPlayerHero() override { return nullptr; }
    bool isHeroEntering() override { return false; }
    bool isHeroFinishingArena() override { return false; }
    bool isSlowMotionState() override { return false; }
    bool areHeroesDown() override { return false; }
    float maxHealthRatio() override { return 1; }
    float staminaCapRatio() override { return 1; }
    int comboCount() override { return 0; }
    float comboTimerRatio() override { return 0; }
    int lastComboBonus() override { return 0; }
    int bestCombo() override { return 0; }
    int killCount() override { return static_cast<int>(kills.size()); }
    int orbsCollected() override { return 0; }
    int powerUseCount() override { return 0; }
    float survivalTime() override { return 0; }
    bool isThirdPowerActive() override { return false; }

    struct Slashed {
        int type;
        bool killed;
    };
    std::vector<Slashed> slashed;
    std::vector<int> kills;
    std::vector<std::string> calls;
    float questXp = 0;
    Vec2<float> position{10, 20};
    Vec2<float> velocity{1, 0};
    Vec2<float> aim{11, 31};
    Vec2<float> strokePoint{5, 6};
    float ratio = 1;
    float samuraiRatio = 0.75f;
    int computerHeroes = 0;
    bool facingLeft = false;
    bool inAction = false;
    bool knockedBack = false;
    bool targetable = true;
    bool damageBoost = false;
    bool hitAnswer = false;
    bool unavailable = false;
};

class FakeMap : public Map {
  public:
    HeroManager* heroManager() override { return &heroes; }
    float groundHeight() override { return ground; }
    float currentArenaLeft() override { return arenaLeft; }
    float currentArenaRight() override { return arenaRight; }
    float startedArenaLeft() override { return arenaLeft; }
    float startedArenaRight() override { return arenaRight; }
    Vec2<float> pickSpawnPoint() override {
        ++spawnPointsPicked;
        return spawnPoint;
    }
    float heroHealthRatio() override { return heroes.ratio; }
    Rgba spawnBeginColor() override { return Rgba(1, 2, 3, 255); }
    Rgba spawnEndColor() override { return Rgba(4, 5, 6, 255); }
    Rgba stageColor() override { return Rgba(200, 190, 180, 255); }
    Rgba deathColor() override { return Rgba(7, 8, 9, 255); }
    bool isTutorialMap() override { return false; }
    bool isBambooForestMap() override { return true; }
    bool isVillageMap() override { return false; }
    bool isPortMap() override { return false; }
    bool isShipMap() override { return false; }
    bool isShipDungeonMap() override { return false; }
    bool isShipCargoMap() override { return false; }
    bool isStairwayMap() override { return false; }
    bool isSakuraMap() override { return false; }
    int levelNumber() override { return 3; }
    int currentWave() override { return 0; }
    int tutorialStep() override { return -1; }
    bool isSlowMotionState() override { return slowMotion; }
    bool isShakingStrong() override { return false; }
    void shakeMedium() override { ++mediumShakes; }
    void stopHeroLoopSounds() override {}
    void spawnHealthOrb(const Vec2<float>& p) override { healthOrbs.push_back(p); }
    void spawnXpOrb(const Vec2<float>& p) override { xpOrbs.push_back(p); }
    float waveOrbFactor() override { return orbFactor; }
    void spawnEffectKind5(const EffectSpawn& e) override { record(5, e); }
    void spawnEffectKind8(const EffectSpawn& e) override { record(8, e); }
    void spawnEffectKind9(const EffectSpawn& e) override { record(9, e); }
    void spawnEffectKind10(const EffectSpawn& e) override { record(10, e); }
    void spawnEffectKind11(const EffectSpawn& e) override { record(11, e); }
    void spawnEffectKind12(const EffectSpawn& e) override { record(12, e); }
    void spawnEffectKind13(const EffectSpawn& e) override { record(13, e); }
    // The two particle lists are recorded as kinds -1 and -2.
    void spawnListEffectA(const EffectSpawn& e) override { record(-1, e); }
    void spawnListEffectB(const EffectSpawn& e) override { record(-2, e); }
    // The level's operations, unused by the actors.
    ActorManager* actorManager() override { return nullptr; }
    void update(float) override {}
    void draw(const Vec2<float>&, const Rect<float>&, const Transform&) override {}
    void leftButton(bool, uint8_t) override {}
    void rightButton(bool, uint8_t) override {}
    void touchBegan(const Vec2<float>&, const Vec2<float>&, int) override {}
    void touchMoved(const Vec2<float>&, const Vec2<float>&, int) override {}
    void touchEnded(const Vec2<float>&, const Vec2<float>&, int) override {}
    void runTowardTouch(const Vec2<float>&, const Vec2<float>&, int) override {}
    void powerButtonA() override {}
    void powerButtonB() override {}
    bool anyLiveSummons() override { return false; }
    int arenaNumber() override { return 0; }
    void refreshHeroLoopSounds() override {}
    float timerFraction() override { return 0; }
    float heroStaminaRatio() override { return 1; }
    bool isShakingMedium() override { return false; }
    bool isShakingSmall() override { return false; }
    float scrollLeftLimit() override { return arenaLeft; }
    float scrollRightLimit() override { return arenaRight; }
    bool hasRightMargin() override { return false; }
    bool isFixedCameraArena() override { return false; }
    float cameraMaxY() override { return 0; }
    float cameraMinY() override { return 0; }
    float screenWidth() override { return 480; }
    float screenHeight() override { return 320; }

    struct Effect {
        int kind;
        EffectSpawn spawn;
    };
    void record(int kind, const EffectSpawn& e) { effects.push_back({kind, e}); }

    FakeHeroManager heroes;
    float ground = 40;
    float arenaLeft = 0;
    float arenaRight = 480;
    Vec2<float> spawnPoint{300, 40};
    int spawnPointsPicked = 0;
    bool slowMotion = false;
    float orbFactor = 1;
    int mediumShakes = 0;
    std::vector<Vec2<float>> healthOrbs;
    std::vector<Vec2<float>> xpOrbs;
    std::vector<Effect> effects;
};

// A running game application over a headless canvas (frames are not run), in a chosen
// two-player role. Its render engine and resource manager are the current ones.
class FakeGame {
  public:
    enum Role { SinglePlayer, Host, Guest };

    FakeGame() {
        app.reset(GameApp::create(&queue, &canvas));
        App::setInstance(app.get());
        canvas.setProjection();
    }
    // As a two-player game starts: network ids from the first one, no kills yet.
    void setRole(Role role) {
        app->multiplayerActive_ = role != SinglePlayer;
        app->host_ = role == Host;
        app->nextActorId_ = GameApp::kFirstActorId;
        app->profile().firstPlayerKills_ = 0;
        app->profile().secondPlayerKills_ = 0;
    }
    int nextActorId() const { return app->nextActorId_; }
    int killsPlayer1() const { return app->profile().firstPlayerKills_; }
    int killsPlayer2() const { return app->profile().secondPlayerKills_; }

    res::packtest::TempBundle bundle;
    GlContext gl{64, 64};
    TestCanvas canvas{gl, 480, 320};
    TestQueue queue;
    std::unique_ptr<GameApp> app;
};

// What a fake slash test does with a segment.
enum class SlashAnswer { Miss, EntryOnly, Kill };

// An actor whose answers a test sets; it logs its draws and updates into a shared log.
class FakeActor : public Actor {
  public:
    FakeActor(ActorManager* pool, Map* map, int type, int state = kActive) : Actor(pool, map) {
        type_ = type;
        state_ = state;
        ++alive();
    }
    ~FakeActor() override { --alive(); }
    // Fake actors not deleted yet.
    static int& alive() {
        static int n = 0;
        return n;
    }

    void slashTest(const Vec2<float>& p0, const Vec2<float>& p1, int slashId) override {
        ++slashTests;
        if (answer == SlashAnswer::Miss)
            return;
        slashEntry_ = SlashPoint{p0.x, p0.y, 1};
        if (answer == SlashAnswer::Kill)
            slashExit_ = SlashPoint{p1.x, p1.y, 1};
    }
    // A killing cut sends the actor away, as the families' cuts do.
    void cutIfActive(const Vec2<float>& entry, const Vec2<float>& exit) override {
        ++cuts;
        if (isActive())
            cutApart(entry, exit);
    }
    void cutApart(const Vec2<float>&, const Vec2<float>&) override { markCutApart(); }
    void update(float realDt, float dt) override {
        Actor::update(realDt, dt);
        if (log)
            log->push_back("update " + name);
        if (onUpdate)
            onUpdate(*this);
    }
    void writeSnapshot() override {
        if (log)
            log->push_back("snapshot " + name);
    }
    void draw(const Vec2<float>& offset, const Rect<float>&, const Transform&) override {
        if (log)
            log->push_back("draw " + name);
    }
    void drawEntering(const Vec2<float>&, const Rect<float>&, const Transform&) override {
        if (log)
            log->push_back("entering " + name);
    }
    ShadowParams shadowParams() const override { return shadow; }
    bool isHoldingHero() const override { return holding; }
    bool hasLiveSummons() const override { return summons; }
    void applyPowerEffect(float duration) override { powerEffect = duration; }
    void powerStrike(const Vec2<float>& origin) override { strikeOrigin = origin; }

    // The protected members a test sets up.
    void setPosition(Vec2<float> p) { position_ = p; }
    void setVelocity(Vec2<float> v) { velocity_ = v; }
    void setTarget(Vec2<float> t) { target_ = t; }
    void setHealth(float health, float max) {
        health_ = health;
        healthMax_ = max;
    }
    void setSlashDamage(float d) { slashDamage_ = d; }
    void setHitTimer(float t) { hitTimer_ = t; }
    void setFacing(int f) { facing_ = f; }

    std::string name;
    std::vector<std::string>* log = nullptr;
    std::function<void(FakeActor&)> onUpdate;
    SlashAnswer answer = SlashAnswer::Kill;
    ShadowParams shadow;
    bool holding = false;
    bool summons = false;
    int slashTests = 0;
    int cuts = 0;
    float powerEffect = 0;
    Vec2<float> strikeOrigin;
};

// Installs a factory for every kind code while it lives, recording what each spawn was given,
// and puts the previous factories back afterwards.
class RecordingKinds {
  public:
    struct Made {
        int type;
        ActorSpawnArgs args;
        FakeActor* actor;
    };

    RecordingKinds() {
        for (int code = 0; code < actor_types::kCodeCount; ++code) {
            if (!actor_types::isKind(code))
                continue;
            previous_[code] = ActorKinds::install(code, [this, code](const ActorSpawnArgs& a) {
                auto actor = std::make_unique<FakeActor>(a.pool, a.map, code, Actor::kEntering);
                made.push_back({code, a, actor.get()});
                return std::unique_ptr<Actor>(std::move(actor));
            });
        }
    }
    ~RecordingKinds() {
        for (int code = 0; code < actor_types::kCodeCount; ++code) {
            if (actor_types::isKind(code))
                ActorKinds::install(code, std::move(previous_[code]));
        }
    }
    RecordingKinds(const RecordingKinds&) = delete;
    RecordingKinds& operator=(const RecordingKinds&) = delete;

    std::vector<Made> made;

  private:
    ActorFactory previous_[actor_types::kCodeCount];
};

}  // namespace vosk::test

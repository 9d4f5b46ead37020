#pragma once

// A recording place for level tests: a map, its hero manager and its actor pool that answer
// from values a test sets and note every call the level makes, and a fixture that installs a
// map factory recording what each level asked for.

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/app/game_app_test_fixture.h"
#include "game/enemies/actor_manager.h"
#include "game/hero/hero_manager.h"
#include "game/level/level.h"
#include "game/maps/map.h"
#include "game/maps/map_factory.h"

namespace vosk::test {

// Everything the fakes answer, settable before and after the level is built.
struct PlaceAnswers {
    // Heroes.
    Vec2<float> aim{100, 50};
    Vec2<float> heroVelocity{0, 0};
    bool inAction = false;
    bool unavailable = false;
    bool slowMotion = false;
    bool finishing = false;
    bool entering = false;
    bool down = false;
    bool thirdPower = false;
    float heroHealth = 80;
    float healthRatio = 1;
    float maxHealthRatio = 1;
    float staminaCapRatio = 0.75f;
    float comboTimerRatio = 0.25f;
    float survivalTime = 0;
    int comboCount = 0;
    int lastComboBonus = 0;
    int bestCombo = 0;
    int kills = 0;
    int orbs = 0;
    int earthUses = 0;
    Hero* hero = nullptr;
    // Pool.
    int bossType = -1;
    float bossHealth = 0;
    Vec2<float> bossPosition{0, 0};
    bool bossHolds = false;
    bool gunslingerLeft = false;
    bool gunslingerRight = false;
    std::pair<int, int> outside{0, 0};
    // Map.
    float arenaLeft = 0;
    float arenaRight = 2000;
    float scrollLeft = 0;
    float scrollRight = 2000;
    bool rightMargin = false;
    bool fixedCamera = false;
    float cameraMaxY = 0;
    float cameraMinY = 0;
    float screenWidth = 480;
    float screenHeight = 320;
    bool shakeStrong = false;
    bool shakeMedium = false;
    bool shakeSmall = false;
    bool tutorial = false;
    bool shipCargo = false;
    bool summons = false;
    int arenaNumber = 0;
    int currentWave = 0;
    int tutorialStep = -1;
    float timerFraction = 0;
    float staminaRatio = 0.5f;
};

inline std::string describe(const Vec2<float>& v) {
    std::ostringstream out;
    out << "(" << v.x << "," << v.y << ")";
    return out.str();
}

class RecordingHeroes : public HeroManager {
  public:
    RecordingHeroes(PlaceAnswers& a, std::vector<std::string>& log) : a_(a), log_(log) {}

    void onEnemySlashed(int, bool) override {}
    void countKill(int) override {}
    void addQuestXp(float) override {}
    Vec2<float> heroPosition() override { return a_.aim; }
    Vec2<float> heroVelocity() override { return a_.heroVelocity; }
    float healthRatio() override { return a_.healthRatio; }
    float heroHealth() override { return a_.heroHealth; }
    Vec2<float> aimPoint() override { return a_.aim; }
    Vec2<float> firstStrokePoint() override { return {}; }
    void nearestHero(Vec2<float>& out, const Vec2<float>&) override { out = a_.aim; }
    bool isHeroFacingLeft() override { return false; }
    bool isHeroInAction() override { return a_.inAction; }
    bool isHeroKnockedBack() override { return false; }
    bool isHeroTargetable() override { return true; }
    bool isHeroUnavailable() override { return a_.unavailable; }
    bool isAnyHeroAlive() override { return !a_.down; }
    bool isDamageBoostActive() override { return false; }
    bool isHeroPowerCode28to34() override { return false; }
    int countComputerHeroes() override { return 0; }
    int samuraiTypeCode() override { return -1; }
    float samuraiHealthRatio() override { return 0; }
    bool hitHeroesInRect(float, const Rect<float>&) override { return false; }
    bool hitHeroesKnockBack(float, const Rect<float>&, float, float) override { return false; }
    bool hitHeroesPush(float, const Rect<float>&, const Vec2<float>&, float, int) override {
        return false;
    }
    void freezeHero() override {}
    void unfreezeHero() override {}
    void setHeroEffectTimer(float, int) override {}
    bool finishArena() override { return false; }
    bool samuraiDashTarget(const Vec2<float>&) override { return false; }
    bool samuraiDashStep() override { return false; }
    Hero* firstPlayerHero() override { return a_.hero; }
    bool isHeroEntering() override { return a_.entering; }
    bool isHeroFinishingArena() override { return a_.finishing; }
    bool isSlowMotionState() override { return a_.slowMotion; }
    bool areHeroesDown() override { return a_.down; }
    float maxHealthRatio() override { return a_.maxHealthRatio; }
    float staminaCapRatio() override { return a_.staminaCapRatio; }
    int comboCount() override { return a_.comboCount; }
    float comboTimerRatio() override { return a_.comboTimerRatio; }
    int lastComboBonus() override { return a_.lastComboBonus; }
    int bestCombo() override { return a_.bestCombo; }
    int killCount() override { return a_.kills; }
    int orbsCollected() override { return a_.orbs; }
    int powerUseCount() override { return a_.earthUses; }
    float survivalTime() override { return a_.survivalTime; }
    bool isThirdPowerActive() override { return a_.thirdPower; }

  private:
    PlaceAnswers& a_;
    std::vector<std::string>& log_;
};

class RecordingPool : public ActorManager {
  public:
    RecordingPool(Map* map, PlaceAnswers& a, std::vector<std::string>& log)
        : ActorManager(map), a_(a), log_(log) {}

    int bossTypeCode() override { return a_.bossType; }
    float bossHealthRatio() override { return a_.bossHealth; }
    Vec2<float> bossPosition() override { return a_.bossPosition; }
    bool bossHoldsHero() override { return a_.bossHolds; }
    bool isGunslingerLeftOfCentre() override { return a_.gunslingerLeft; }
    bool isGunslingerRightOfCentre() override { return a_.gunslingerRight; }
    std::pair<int, int> countEnemiesOutside(const float& left, const float& right) override {
        std::ostringstream out;
        out << "countEnemiesOutside " << left << " " << right;
        log_.push_back(out.str());
        return a_.outside;
    }

  private:
    PlaceAnswers& a_;
    std::vector<std::string>& log_;
};

// The place a recording factory builds: it keeps what it was built as.
class RecordingMap : public Map {
  public:
    RecordingMap(MapClass kind, int level, int arena, const PlaceAnswers& answers)
        : kind(kind),
          level(level),
          arena(arena),
          a(answers),
          heroes_(a, log),
          pool_(std::make_unique<RecordingPool>(this, a, log)) {}
    ~RecordingMap() override { ++destroyed(); }
    static int& destroyed() {
        static int n = 0;
        return n;
    }

    HeroManager* heroManager() override { return &heroes_; }
    ActorManager* actorManager() override { return pool_.get(); }
    float groundHeight() override { return 40; }
    float currentArenaLeft() override { return a.arenaLeft; }
    float currentArenaRight() override { return a.arenaRight; }
    float startedArenaLeft() override { return a.arenaLeft; }
    float startedArenaRight() override { return a.arenaRight; }
    Vec2<float> pickSpawnPoint() override { return {}; }
    float heroHealthRatio() override { return a.healthRatio; }
    Rgba spawnBeginColor() override { return {}; }
    Rgba spawnEndColor() override { return {}; }
    Rgba stageColor() override { return {}; }
    Rgba deathColor() override { return {}; }
    bool isTutorialMap() override { return a.tutorial; }
    bool isBambooForestMap() override { return false; }
    bool isVillageMap() override { return false; }
    bool isPortMap() override { return false; }
    bool isShipMap() override { return false; }
    bool isShipDungeonMap() override { return false; }
    bool isShipCargoMap() override { return a.shipCargo; }
    bool isStairwayMap() override { return false; }
    bool isSakuraMap() override { return false; }
    int levelNumber() override { return level; }
    int currentWave() override { return a.currentWave; }
    int tutorialStep() override { return a.tutorialStep; }
    bool isSlowMotionState() override { return a.slowMotion; }
    bool isShakingStrong() override { return a.shakeStrong; }
    void shakeMedium() override {}
    void stopHeroLoopSounds() override { log.push_back("stopHeroLoopSounds"); }
    void spawnHealthOrb(const Vec2<float>&) override {}
    void spawnXpOrb(const Vec2<float>&) override {}
    float waveOrbFactor() override { return 0; }
    void spawnEffectKind5(const EffectSpawn&) override {}
    void spawnEffectKind8(const EffectSpawn&) override {}
    void spawnEffectKind9(const EffectSpawn&) override {}
    void spawnEffectKind10(const EffectSpawn&) override {}
    void spawnEffectKind11(const EffectSpawn&) override {}
    void spawnEffectKind12(const EffectSpawn&) override {}
    void spawnEffectKind13(const EffectSpawn&) override {}
    void spawnListEffectA(const EffectSpawn&) override {}
    void spawnListEffectB(const EffectSpawn&) override {}

    void update(float dt) override {
        std::ostringstream out;
        out << "update " << dt;
        log.push_back(out.str());
        updates.push_back(dt);
    }
    void draw(const Vec2<float>& offset, const Rect<float>&, const Transform&) override {
        drawOffsets.push_back(offset);
    }
    void leftButton(bool pressed, uint8_t player) override {
        log.push_back("leftButton " + std::to_string(pressed) + " " + std::to_string(player));
    }
    void rightButton(bool pressed, uint8_t player) override {
        log.push_back("rightButton " + std::to_string(pressed) + " " + std::to_string(player));
    }
    void touchBegan(const Vec2<float>& p, const Vec2<float>& o, int finger) override {
        touch("touchBegan", p, o, finger);
    }
    void touchMoved(const Vec2<float>& p, const Vec2<float>& o, int finger) override {
        touch("touchMoved", p, o, finger);
    }
    void touchEnded(const Vec2<float>& p, const Vec2<float>& o, int finger) override {
        touch("touchEnded", p, o, finger);
    }
    void runTowardTouch(const Vec2<float>& p, const Vec2<float>& o, int finger) override {
        touch("runTowardTouch", p, o, finger);
    }
    void powerButtonA() override { log.push_back("powerButtonA"); }
    void powerButtonB() override { log.push_back("powerButtonB"); }
    bool anyLiveSummons() override { return a.summons; }
    int arenaNumber() override { return a.arenaNumber; }
    void refreshHeroLoopSounds() override { log.push_back("refreshHeroLoopSounds"); }
    float timerFraction() override { return a.timerFraction; }
    float heroStaminaRatio() override { return a.staminaRatio; }
    bool isShakingMedium() override { return a.shakeMedium; }
    bool isShakingSmall() override { return a.shakeSmall; }
    float scrollLeftLimit() override { return a.scrollLeft; }
    float scrollRightLimit() override { return a.scrollRight; }
    bool hasRightMargin() override { return a.rightMargin; }
    bool isFixedCameraArena() override { return a.fixedCamera; }
    float cameraMaxY() override { return a.cameraMaxY; }
    float cameraMinY() override { return a.cameraMinY; }
    float screenWidth() override { return a.screenWidth; }
    float screenHeight() override { return a.screenHeight; }

    const MapClass kind;
    const int level;
    const int arena;
    PlaceAnswers a;
    std::vector<std::string> log;
    std::vector<float> updates;
    std::vector<Vec2<float>> drawOffsets;

  private:
    void touch(const char* name, const Vec2<float>& p, const Vec2<float>& o, int finger) {
        log.push_back(std::string(name) + " " + describe(p) + " " + describe(o) + " " +
                      std::to_string(finger));
    }

    RecordingHeroes heroes_;
    std::unique_ptr<RecordingPool> pool_;
};

// A game application whose levels are built on recording maps. Every map asked for is noted;
// the last one built is map().
class LevelTest : public GameAppTest {
  protected:
    struct Asked {
        MapClass kind;
        int level;
        int arena;
    };

    LevelTest() {
        setMapFactory([this](MapClass kind, int level, int arena) -> std::unique_ptr<Map> {
            asked.push_back({kind, level, arena});
            auto made = std::make_unique<RecordingMap>(kind, level, arena, answers);
            built = made.get();
            return made;
        });
    }
    ~LevelTest() override { setMapFactory(nullptr); }

    std::unique_ptr<Level> makeLevel(int number) {
        built = nullptr;
        return std::make_unique<Level>(number);
    }
    RecordingMap& map() { return *built; }

    // What the next map answers from the start.
    PlaceAnswers answers;
    std::vector<Asked> asked;
    RecordingMap* built = nullptr;
};

}  // namespace vosk::test

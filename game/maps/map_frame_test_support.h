#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "game/enemies/actor_manager.h"
#include "game/hero/hero_manager.h"
#include "game/maps/effect_pool.h"
#include "game/maps/map_test_support.h"

namespace vosk::test {

inline std::string num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// "on rrggbb" or "off": the App's sprite override as a draw sees it.
inline std::string spriteOverride() {
    const App* app = App::instance();
    if (!app || !app->overrideSpriteColour_)
        return "off";
    char text[16];
    std::snprintf(text, sizeof text, "on %02x%02x%02x", app->spriteColour_.r, app->spriteColour_.g,
                  app->spriteColour_.b);
    return text;
}

// A hero manager that answers from settable values and notes what the map asks and hands it.
class RecordingHeroes : public HeroManager {
  public:
    explicit RecordingHeroes(std::vector<std::string>* log) : log_(log) {}

    float sceneDimLevel() override { return dim; }
    bool isSlowMotionState() override { return slow; }
    float healthRatio() override { return health; }
    float staminaRatio() override { return stamina; }
    Vec2<float> heroPosition() override { return position; }
    bool isHeroInExitState() override { return exit; }
    bool isHeroUnavailable() override { return unavailable; }
    void updateHeroes(float dt) override { note("heroes " + num(dt)); }
    bool addHealthOrbs(int n) override {
        note("health orbs " + std::to_string(n));
        return true;
    }
    bool addXpOrbs(int n) override {
        note("xp orbs " + std::to_string(n));
        return true;
    }
    bool finishArena() override {
        note("finish arena");
        return true;
    }
    bool enterArena(int kind) override {
        note("enter arena " + std::to_string(kind));
        return true;
    }
    bool endCombo(float heal) override {
        note("end combo " + num(heal));
        health = afterCombo;
        return true;
    }
    bool spawnSamuraiHero(const Vec2<float>& p) override {
        note("samurai hero " + num(p.x) + " " + num(p.y));
        return true;
    }
    void stopLoopSounds() override { note("stop loop sounds"); }
    void drawHeroes(const Vec2<float>&, const Rect<float>&, const Transform&) override {
        note("heroes " + spriteOverride());
    }
    void drawTrails(const Vec2<float>&, const Rect<float>&, const Transform&) override {
        note("trails " + spriteOverride());
    }
    void drawShadows(const Vec2<float>&, const Rect<float>&, const Transform&) override {
        note("hero shadows " + spriteOverride());
    }

    float dim = 0;
    bool slow = false;
    float health = 1;
    float afterCombo = 1;
    float stamina = 0.5f;
    Vec2<float> position{100, 70};
    bool exit = false;
    bool unavailable = false;

  private:
    void note(const std::string& s) {
        if (log_)
            log_->push_back(s);
    }
    std::vector<std::string>* log_;
};

// An actor pool that notes spawns (code, point, enter flag), frames and draws, and answers the
// live count the wave script waits for.
class RecordingPool : public ActorManager {
  public:
    RecordingPool(Map* owner, std::vector<std::string>* log) : ActorManager(owner), log_(log) {}

    struct Spawn {
        int code;
        Vec2<float> point;
        bool enter;
    };

    bool spawnGorilla(const Vec2<float>& p) override { return add(2, p, false); }
    bool spawnSkipper(const Vec2<float>& p, bool e) override { return add(4, p, e); }
    bool spawnBrute(const Vec2<float>& p, bool e) override { return add(6, p, e); }
    bool spawnBoatswain(const Vec2<float>& p, bool e) override { return add(8, p, e); }
    bool spawnCaptain(const Vec2<float>& p, bool e) override { return add(10, p, e); }
    bool spawnChief(const Vec2<float>& p, bool e) override { return add(12, p, e); }
    bool spawnSwordsman(const Vec2<float>& p, bool e) override { return add(14, p, e); }
    bool spawnBurningStick(const Vec2<float>& p) override { return add(16, p, false); }
    bool spawnGunslinger(const Vec2<float>& p) override { return add(18, p, false); }
    bool spawnPhantom(const Vec2<float>& p) override { return add(22, p, false); }
    bool spawnLittleMonkey(const Vec2<float>& p) override { return add(24, p, false); }
    bool spawnHangman(const Vec2<float>& p) override { return add(26, p, false); }
    bool spawnSamurai(const Vec2<float>& p) override { return add(32, p, false); }

    int countNotCutApart() override { return alive; }
    void clear() override {
        note("clear");
        alive = 0;
    }
    int bossTypeCode() override { return boss; }
    void update(float dt, float scene) override { note("actors " + num(dt) + " " + num(scene)); }
    void drawEntering(const Vec2<float>&, const Rect<float>&, const Transform&) override {
        note("entering " + spriteOverride());
    }
    void draw(const Vec2<float>&, const Rect<float>&, const Transform&) override {
        note("actors " + spriteOverride());
    }
    void drawShadows(const Vec2<float>&, const Rect<float>&, const Transform&) override {
        note("actor shadows " + spriteOverride());
    }
    Vec2<float> actorPosition(int index) override {
        return index >= 0 && index < static_cast<int>(positions.size())
                   ? positions[static_cast<size_t>(index)]
                   : Vec2<float>(0, -10000);
    }

    std::vector<Spawn> spawns;
    int alive = 0;
    int boss = -1;
    // Live actors that each spawn adds.
    int alivePerSpawn = 1;
    std::vector<Vec2<float>> positions;

  private:
    bool add(int code, const Vec2<float>& p, bool enter) {
        spawns.push_back({code, p, enter});
        alive += alivePerSpawn;
        return true;
    }
    void note(const std::string& s) {
        if (log_)
            log_->push_back(s);
    }
    std::vector<std::string>* log_;
};

// An effect pool that notes its frames and draws.
class RecordingEffectPool : public EffectPool {
  public:
    RecordingEffectPool(Map* owner, std::vector<std::string>* log) : EffectPool(owner), log_(log) {}
    void update(float dt, float scene) override {
        log_->push_back("effects " + num(dt) + " " + num(scene));
    }
    void draw(const Vec2<float>&, const Rect<float>&, const Transform&) override {
        log_->push_back("effects " + spriteOverride());
    }

  private:
    std::vector<std::string>* log_;
};

// A place whose hooks note their calls; the three managers are the recording ones.
class FramePlace : public TestPlace {
  public:
    FramePlace() : TestPlace(4, 40) {
        heroes = new RecordingHeroes(&log);
        heroManager_.reset(heroes);
        pool = new RecordingPool(this, &log);
        actorManager_.reset(pool);
        effectPool_ = std::make_unique<RecordingEffectPool>(this, &log);
    }

    void onUpdate(float dt) override { note("onUpdate " + num(dt)); }
    void updateLayers(float dt) override { note("layers " + num(dt)); }
    void updatePlace(float dt) override { note("place " + num(dt)); }
    void updateWaves(float dt) override {
        note("waves " + num(dt));
        if (runWaves)
            TestPlace::updateWaves(dt);
    }
    void updateHint(float dt) override { note("hint " + num(dt)); }
    void goToNextArena() override {
        note("next arena");
        if (runArenaFlow)
            TestPlace::goToNextArena();
    }
    void drawLayerGroup(int group, const Vec2<float>&, const Rect<float>&,
                        const Transform&) override {
        note("group " + std::to_string(group) + " " + spriteOverride());
    }
    void drawHint(const Vec2<float>&, const Rect<float>&, const Transform&) override {
        note("hint " + spriteOverride());
    }

    // Arenas side by side, as a place's buildArenas lays them out.
    void setArenas(const std::vector<ArenaRecord>& list) {
        arenas_ = std::make_unique<ArenaRecord[]>(list.size());
        arenaCount_ = static_cast<int>(list.size());
        for (size_t i = 0; i < list.size(); ++i)
            arenas_[i] = list[i];
    }
    bool isBambooForestMap() override { return bamboo; }

    using Map::arenaFinished_;
    using Map::bannerTime_;
    using Map::dimLevel_;
    using Map::scrollLeftLimit_;
    using Map::scrollRightLimit_;
    using Map::shakeSmallTime_;
    using Map::shakeStrongTime_;
    using Map::stageColor_;
    using Map::startedArena_;
    using Map::waveTime_;

    std::vector<std::string> log;
    RecordingHeroes* heroes = nullptr;
    RecordingPool* pool = nullptr;
    bool runWaves = false;
    bool runArenaFlow = false;
    bool bamboo = false;

  private:
    void note(const std::string& s) { log.push_back(s); }
};

}  // namespace vosk::test

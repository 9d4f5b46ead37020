#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/app/game_app_test_fixture.h"
#include "game/app/screen_factory.h"
#include "game/ingame/game_level.h"
#include "game/ingame/game_view.h"
#include "game/ingame/hud_test_fixture.h"
#include "game/ingame/in_game_screens.h"
#include "game/ingame/level_factory.h"

namespace vosk::test {

// The level as the game screen drives it: every answer a field, every call written to the log
// (input with its point and finger).
class ScriptedLevel : public GameLevel {
  public:
    explicit ScriptedLevel(std::vector<std::string>* log) : log_(log) {}

    int update(float dt) override {
        ++updates;
        return result;
    }
    void draw(const Rect<float>&, const Transform& t, bool stopped) override {
        draws.push_back({t.ty, stopped});
    }
    void touchBegan(float x, float y, int finger) override { record("began", x, y, finger); }
    void touchMoved(float x, float y, int finger) override { record("moved", x, y, finger); }
    void touchEnded(float x, float y, int finger) override { record("ended", x, y, finger); }
    void runTowardTouch(float x, float y, int finger) override { record("run", x, y, finger); }
    void leftButton(bool pressed) override { say(pressed ? "left down" : "left up"); }
    void rightButton(bool pressed) override { say(pressed ? "right down" : "right up"); }
    void powerButtonA() override { say("power A"); }
    void powerButtonB() override { say("power B"); }
    bool hasStoryPanels() override { return shipCargo; }
    bool anyLiveSummons() override { return summons; }
    void stopHeroSounds(bool) override { say("stop sounds"); }
    void refreshHeroSounds() override { say("refresh sounds"); }
    Hero* firstPlayerHero() override { return hero; }
    void drainWorldEvents() override { say("drain"); }

    float healthRatio() override { return health; }
    int bossType() override { return boss; }
    bool isHeroUnavailable() override { return unavailable; }
    float survivalTime() override { return survival; }
    void fillHud(HudRecord& record) override {
        record = HudRecord();
        record.stamina = stamina;
        record.staminaCap = staminaCap;
        record.health = health;
        record.maxHealth = 1;
        record.heroHealthPoints = 100 * health;
        record.boss = boss;
        record.bossHealth = 1;
        record.unavailable = unavailable;
        record.survival = survival;
    }

    struct Draw {
        float ty;
        bool stopped;
    };

    int result = kRunning;
    int updates = 0;
    float health = 1;
    float stamina = 1;
    float staminaCap = 1;
    int boss = -1;
    bool unavailable = false;
    bool shipCargo = false;
    bool summons = false;
    float survival = 0;
    Hero* hero = nullptr;
    std::vector<Draw> draws;

  private:
    void say(const std::string& line) { log_->push_back(line); }
    void record(const char* what, float x, float y, int finger) {
        say(std::string(what) + " " + std::to_string(static_cast<int>(x)) + "," +
            std::to_string(static_cast<int>(y)) + " #" + std::to_string(finger));
    }
    std::vector<std::string>* log_;
};

// Makes the in-game screens as the program does, their levels levelMaker's (any other kind a
// recorded screen), and writes down each kind and its arguments.
class ProgramScreens : public ScreenFactory {
  public:
    std::unique_ptr<View> make(ScreenKind kind, const ScreenArgs& args) override {
        made.push_back({kind, args});
        if (std::unique_ptr<View> screen = makeInGameScreen(kind, args, levelMaker))
            return screen;
        if (other)
            if (std::unique_ptr<View> screen = other(kind, args))
                return screen;
        return std::make_unique<RecordedScreen>(kind, args);
    }

    // The screens of the layers above, where a test has them; any other kind is recorded.
    std::function<std::unique_ptr<View>(ScreenKind, const ScreenArgs&)> other;
    LevelMaker levelMaker;
    struct Made {
        ScreenKind kind;
        ScreenArgs args;
    };
    std::vector<Made> made;
};

// A GameApp with the game screen's packs, whose levels are scripted ones: every game screen,
// opened by the test or made by the screen factory, gets its level from levelMaker.
class GameViewTest : public HudTest {
  protected:
    GameViewTest() {
        for (const char* pack : {"3", "80", "84", "109"})
            copyBuiltPack(pack);
        levelMaker = [this](GameApp&, LevelClass kind, int number) -> std::unique_ptr<GameLevel> {
            classes.push_back(kind);
            auto made = std::make_unique<ScriptedLevel>(&log);
            made->boss = nextBoss;
            level = made.get();
            return made;
        };
        auto recording = std::make_unique<ProgramScreens>();
        recording->levelMaker = [this](GameApp& game, LevelClass kind, int number) {
            return levelMaker(game, kind, number);
        };
        screens = recording.get();
        app->setScreenFactory(std::move(recording));
        profile().settings.hudLayout = 0;
    }

    // A game screen over the canvas, pushed on the stack.
    GameView* open(int levelNumber = 1) {
        auto view = std::make_unique<GameView>(*app, 0, 0, 480, 320, levelNumber, levelMaker);
        GameView* raw = view.get();
        app->viewStack_.push(std::move(view));
        return raw;
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i)
            app->frame(dt);
    }
    // Whether the log holds the line, and then forgets it.
    bool said(const std::string& line) {
        for (auto it = log.begin(); it != log.end(); ++it) {
            if (*it == line) {
                log.erase(it);
                return true;
            }
        }
        return false;
    }
    int count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : log)
            n += l == line;
        return n;
    }
    bool madeScreen(ScreenKind kind) const {
        for (const auto& m : screens->made) {
            if (m.kind == kind)
                return true;
        }
        return false;
    }

    std::vector<std::string> log;
    LevelMaker levelMaker;
    std::vector<LevelClass> classes;
    // The boss type the next level starts with.
    int nextBoss = -1;
    ScriptedLevel* level = nullptr;
    ProgramScreens* screens = nullptr;
};

}  // namespace vosk::test

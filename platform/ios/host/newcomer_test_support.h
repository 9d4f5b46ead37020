// A scripted newcomer against the program's own delegate without a window: a player that sees
// only what the screen shows, reacts a quarter of a second late and strokes across the nearest
// enemy it sees, from its own side; when a stroke hurts nothing (a guard met it face to face)
// the next one cuts from the other side. Once shot at, it strokes from above the hero over the
// shots' height, and with no enemy in sight it dashes so toward where the shots come from. The
// tuning programs play story levels with it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/image_button.h"
#include "engine/scene/node.h"
#include "game/app/game_app.h"
#include "game/enemies/actor.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_types.h"
#include "game/enemies/samurai.h"
#include "game/frontend/chapter_picture_view.h"
#include "game/frontend/dialog_view.h"
#include "game/frontend/difficulty_menu_view.h"
#include "game/frontend/extras_panel_view.h"
#include "game/frontend/front_end_view.h"
#include "game/frontend/main_menu_view.h"
#include "game/hero/hero.h"
#include "game/hero/hero_manager.h"
#include "game/ingame/cutscene_view.h"
#include "game/ingame/game_view.h"
#include "game/ingame/story_event_view.h"
#include "game/ingame/tutorial_game_view.h"
#include "game/level/level.h"
#include "game/maps/built_pool_test_support.h"
#include "game/maps/map.h"
#include "game/setup/program_set_up.h"
#include "platform/ios/host/app_delegate.h"
#include "platform/ios/host/hangman_test_support.h"
#include "platform/ios/host/host_test_support.h"
#include "platform/ios/host/shots_test_support.h"
#include "platform/ios/iphone_file_system.h"
#include "platform/ios/iphone_gl_canvas.h"
#include "platform/ios/main_thread_queue.h"
#include "tests/support/temp_dir.h"

namespace vosk {
namespace test {

namespace fs = std::filesystem;
namespace types = actor_types;

// How a person plays: the time from seeing to acting, and the stroke drawn across what is seen
// (canvas points from the enemy's feet).
constexpr float kReactionSeconds = 0.25f;
constexpr float kStrokeFrom[2] = {-70, 40};
constexpr float kStrokeTo[2] = {70, 50};
// The height above the feet at which a stroke crosses, halfway up its slant.
constexpr float kStrokeRise = (kStrokeFrom[1] + kStrokeTo[1]) / 2;
// A ghost of the samurai is drawn this far above its mark, and a stroke crosses it there.
constexpr float kGhostRise = 28;
// How far beyond the screen's edge a figure still shows where a fixed camera holds the arena
// (its crew stand at the arena's edge, half on screen).
constexpr float kShowsBeyondEdge = 30;
// How long a story panel is read before a tap moves on.
constexpr float kPanelReadSeconds = 1.0f;
// The longest a run of the level may take, in seconds of game time.
constexpr int kLevelSeconds = 180;

// VOSK_TUNING_TRACE set: a run tells what it met, so a lost seed can be read afterwards.
inline bool tracingRuns() {
    static const bool on = std::getenv("VOSK_TUNING_TRACE") != nullptr;
    return on;
}

enum class Outcome { Cleared, Lost, Unfinished };

inline const char* nameOf(Outcome o) {
    return o == Outcome::Cleared ? "cleared" : o == Outcome::Lost ? "lost" : "unfinished";
}

// One frame as the player saw it: the enemies and the hero where the screen drew them, in
// canvas points (y up), the ground line's height and the side a flying shot came from (-1 left,
// 1 right, 0 none).
struct Sighting {
    std::vector<Vec2<float>> enemies;
    Vec2<float> hero;
    float ground = 0;
    int shotFrom = 0;
    // The side the hangman stands off the screen between its runs: -1 left, 1 right, 0 none
    // (the boss bar tells a player the fight is on).
    int hangmanOffScreen = 0;
    // Where its figure hangs, as the screen would draw it.
    float hangmanY = 0;
};

// What a run of the level showed.
struct LevelRun {
    Outcome outcome = Outcome::Unfinished;
    float seconds = 0;
    int strokes = 0;
    int kills = 0;
    float lowestHealth = 0;
    // The most enemies the screen showed at once.
    int mostOnScreen = 0;
};

class NewcomerTest : public ::testing::Test {
  protected:
    void SetUp() override { App::registerFactory(&createGameApp); }
    void TearDown() override { finish(); }

    // An older iPod touch runs 30 frames a second from the display refresh: half the frames of
    // a second of play to draw, with the same game.
    void start(unsigned seed) {
        finish();
        fs::remove_all(documents_.path());
        fs::create_directories(documents_.path());
        HostOptions options;
        std::string error;
        const std::string seedText = std::to_string(seed);
        const char* args[] = {"inkblade",       "--headless",    "--frames", "1",
                              "--model",        "iPod touch",    "--no-es2", "--seed",
                              seedText.c_str(), "--game-center", "off"};
        ASSERT_TRUE(options.parse(11, args, error)) << error;
        options.frames = 0;
        ASSERT_NO_FATAL_FAILURE(startToMainMenu(delegate_, options));
    }

    void finish() { finishDelegate(delegate_); }

    GameApp& game() { return *static_cast<GameApp*>(delegate_->app()); }
    int fps() { return static_cast<int>(game().fps_); }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            delegate_->runFrame();
    }
    // Frames until done; a story overlay met on the way is passed as a newcomer would.
    bool runUntil(const std::function<bool()>& done, int bound) {
        for (int i = 0; i < bound && !done(); ++i) {
            if (!passStoryOverlay())
                delegate_->runFrame();
        }
        return done();
    }
    // A cutscene on top is tapped through (a hold at once, a played section once it ran half
    // a second); a story event is left to run out, its guide lines unstroked. False when
    // neither is on top, or while a tap through one is under way.
    bool passStoryOverlay() {
        if (passing_)
            return false;
        if (auto* cutscene = dynamic_cast<CutsceneView*>(top())) {
            const int i = cutscene->stepIndex();
            const bool hold = i < cutscene->stepCount() && cutscene->step(i).hold;
            passing_ = true;
            if (!game().callPending() && cutscene->stepTime() > (hold ? 0.2f : 0.55f))
                tapAt(cutscene->rect());
            else
                frames(1);
            passing_ = false;
            return true;
        }
        if (dynamic_cast<StoryEventView*>(top())) {
            frames(1);
            return true;
        }
        return false;
    }

    View* top() {
        for (View& view : game().viewStack_.views()) {
            if (!dynamic_cast<ExtrasPanelView*>(&view))
                return &view;
        }
        return nullptr;
    }
    template <typename Screen>
    bool await(int bound = 240) {
        return runUntil([&] { return dynamic_cast<Screen*>(top()) && !game().callPending(); },
                        bound);
    }

    // The window point (from the top left) of a canvas point (y up); the high-resolution
    // phone's window counts 480 x 320 points over its 960 x 640 canvas.
    Vec2<float> windowPoint(const Vec2<float>& p) {
        const Vec2<float> window = delegate_->windowPoints();
        const GLCanvas& canvas = *delegate_->canvas();
        return Vec2<float>(p.x * window.x / canvas.width(),
                           window.y - p.y * window.y / canvas.height());
    }
    // Starts a touch of canvas points on the next frame; returns at once. A pinch holds Ctrl, so
    // the mouse's mirror about the window's centre is a second finger.
    void beginTouch(const std::vector<Vec2<float>>& points, bool pinch = false) {
        ScriptedTouch t;
        t.pinch = pinch;
        for (const Vec2<float>& p : points)
            t.points.push_back(windowPoint(p));
        t.frame = delegate_->canvas()->presentCount();
        delegate_->scriptedInput().add(t);
    }
    void tapAt(const Rect<float>& r) {
        beginTouch({Vec2<float>(r.origin.x + r.size.x / 2, r.origin.y + r.size.y / 2)});
        runUntil([&] { return !delegate_->scriptedInput().busy(); }, 60);
        frames(2);
    }
    void tapButton(int key) {
        auto* front = dynamic_cast<FrontEndView*>(top());
        ASSERT_NE(front, nullptr);
        Node* node = front->root()->findChild(key);
        ASSERT_NE(node, nullptr) << "key " << key;
        for (const View& child : front->children()) {
            auto* b = dynamic_cast<const ImageButton*>(&child);
            if (b && b->node() == node) {
                tapAt(b->rect());
                return;
            }
        }
        FAIL() << "no button over key " << key;
    }

    GameView* gameView() { return dynamic_cast<GameView*>(top()); }
    Map* map() {
        GameView* view = gameView();
        Level* level = view ? dynamic_cast<Level*>(view->level()) : nullptr;
        return level ? test::builtMap(level->map()) : nullptr;
    }
    Vec2<float> viewOffset() { return dynamic_cast<Level*>(gameView()->level())->viewOffset(); }
    // A point of the level as the normal display's canvas shows it.
    Vec2<float> onCanvas(const Vec2<float>& p) {
        const Vec2<float> offset = viewOffset();
        return Vec2<float>(p.x + offset.x, p.y - offset.y);
    }

    // What the screen shows this frame: every enemy drawn in play on the canvas (as the point a
    // stroke is aimed from), and the hero. While the samurai's ghosts wait for the blade they
    // are what the screen asks to cut, and they alone are seen. A gunslinger's bullet is no
    // enemy: the blade passes through it; what it shows is the side it was fired from.
    Sighting look() {
        Sighting s;
        Map& m = *map();
        s.hero = onCanvas(m.heroManager()->heroPosition());
        s.ground = onCanvas(Vec2<float>(0, m.groundHeight())).y;
        const ActorManager& pool = *builtPool(m);
        const float edge = m.isFixedCameraArena() ? kShowsBeyondEdge : 0.0f;
        const auto seen = [&](const Vec2<float>& p, float margin) {
            const bool on = p.x >= -margin && p.x <= m.screenWidth() + margin;
            if (on)
                s.enemies.push_back(p);
            return on;
        };
        for (int i = 0; i < pool.count(); ++i) {
            const Actor* a = pool.actorAt(i);
            if (!a || a->typeCode() != types::kSamurai || a->state() != Actor::kActive)
                continue;
            for (const SamuraiGhost& g : static_cast<const Samurai*>(a)->ghosts()) {
                if (g.state == 1)
                    seen(onCanvas(g.position + Vec2<float>(0, kGhostRise - kStrokeRise)), edge);
            }
        }
        if (!s.enemies.empty())
            return s;
        for (int i = 0; i < pool.count(); ++i) {
            const Actor* a = pool.actorAt(i);
            // The hangman's mines lie on the floor to be kept away from, not cut.
            if (!a || !types::isKind(a->typeCode()) || a->typeCode() == types::kHangmanMine ||
                a->state() != Actor::kActive)
                continue;
            if (a->typeCode() == types::kGunslingerBullet) {
                const Vec2<float> p = onCanvas(a->position());
                const int side = shotSide(*a, p.x, s.hero.x);
                if (p.x > 0 && p.x < m.screenWidth() && side != 0)
                    s.shotFrom = side;
                continue;
            }
            if (a->typeCode() != types::kHangman) {
                seen(onCanvas(a->position()), edge);
                continue;
            }
            const Vec2<float> p = onCanvas(hangmanFigure(a->position()));
            if (!seen(p, kHangmanShowsBeyondEdge)) {
                s.hangmanOffScreen = p.x < 0 ? -1 : 1;
                s.hangmanY = p.y;
            }
        }
        return s;
    }

    // The health of each enemy in play by its place in the pool, -1 where none is.
    std::vector<float> enemyHealths() {
        const ActorManager& pool = *builtPool(*map());
        std::vector<float> healths(static_cast<size_t>(pool.count()), -1.0f);
        for (int i = 0; i < pool.count(); ++i) {
            const Actor* a = pool.actorAt(i);
            if (a && types::isKind(a->typeCode()) && a->state() == Actor::kActive)
                healths[static_cast<size_t>(i)] = a->health();
        }
        return healths;
    }
    static bool hurtSince(const std::vector<float>& before, const std::vector<float>& now) {
        for (size_t i = 0; i < before.size() && i < now.size(); ++i) {
            if (before[i] >= 0 && now[i] >= 0 && now[i] < before[i])
                return true;
        }
        return false;
    }

    void playLevel(int level, LevelRun& run) {
        const int delay = static_cast<int>(std::lround(kReactionSeconds * fps()));
        std::deque<Sighting> seen;
        int frame = 0, readyAt = 0;
        bool stroking = false;
        // Whether the next stroke starts from the enemy's far side, and the kills and the
        // enemies' health when the last one began.
        bool otherSide = false;
        // The side the last shot came from since an enemy was last in sight (0 when none).
        int shotFrom = 0;
        // Whether a shot has flown at the hero in this level.
        bool shotAt = false;
        int killsAtStroke = -1;
        std::vector<float> healthAtStroke;
        float health = map()->heroManager()->heroHealth();
        run.lowestHealth = health;
        // A place plays its arenas on in one game screen; the story's progress moves past the
        // level once its last wave has fallen.
        const auto inLevel = [&] {
            return gameView() && gameView()->levelNumber() == level &&
                   game().profile().story.activeLevel <= level && !game().callPending();
        };
        while (frame < kLevelSeconds * fps()) {
            // The level stands still under a story overlay.
            if (passStoryOverlay())
                continue;
            if (!inLevel())
                break;
            HeroManager& heroes = *map()->heroManager();
            seen.push_back(look());
            run.mostOnScreen =
                std::max(run.mostOnScreen, static_cast<int>(seen.back().enemies.size()));
            if (static_cast<int>(seen.size()) > delay + 1)
                seen.pop_front();
            health = heroes.heroHealth();
            run.lowestHealth = std::min(run.lowestHealth, health);

            const bool busy = delegate_->scriptedInput().busy();
            if (stroking && !busy) {
                // The stroke is done: the player looks again before the next one.
                stroking = false;
                readyAt = frame + delay;
            }
            if (!busy && frame >= readyAt && heroes.isHeroUnavailable() && !map()->isHintIdle() &&
                map()->hintTime() > kPanelReadSeconds) {
                // A story panel the hero waits on: read, then tapped away.
                beginTouch({Vec2<float>(map()->screenWidth() / 2, map()->screenHeight() / 2)});
                stroking = true;
            } else if (!busy && frame >= readyAt && static_cast<int>(seen.size()) > delay &&
                       !heroes.isHeroUnavailable()) {
                // What the screen showed a reaction time ago.
                const Sighting& s = seen.front();
                const Vec2<float>* nearest = nullptr;
                for (const Vec2<float>& e : s.enemies) {
                    if (!nearest || std::fabs(e.x - s.hero.x) < std::fabs(nearest->x - s.hero.x))
                        nearest = &e;
                }
                shotFrom = nearest ? 0 : s.shotFrom != 0 ? s.shotFrom : shotFrom;
                shotAt = shotAt || s.shotFrom != 0;
                if (!nearest && shotFrom != 0 && !heroes.isHeroInAction()) {
                    // The shooter stands out of sight.
                    const std::vector<Vec2<float>> dash =
                        dashTowardShots(s.hero.x, s.ground, shotFrom, map()->screenWidth());
                    beginTouch(dash);
                    run.strokes += dash.size() > 1;
                    stroking = true;
                } else if (nearest) {
                    // A stroke runs from the hero's side through the enemy; one that hurt
                    // nothing was blocked or missed, and the next cuts from the other side, as a
                    // player does who sees the blade turned aside.
                    const int kills = heroes.killCount();
                    const std::vector<float> healths = enemyHealths();
                    if (killsAtStroke >= 0 && kills == killsAtStroke &&
                        !hurtSince(healthAtStroke, healths))
                        otherSide = !otherSide;
                    killsAtStroke = kills;
                    healthAtStroke = healths;
                    const bool fromLeft = (nearest->x >= s.hero.x) != otherSide;
                    const float side = fromLeft ? 1.0f : -1.0f;
                    if (shotAt) {
                        beginTouch(strokeOverShots(s.hero.x, s.ground,
                                                   nearest->x + side * kStrokeTo[0], side,
                                                   map()->screenWidth()));
                    } else {
                        beginTouch({Vec2<float>(nearest->x + side * kStrokeFrom[0],
                                                nearest->y + kStrokeFrom[1]),
                                    Vec2<float>(nearest->x + side * kStrokeTo[0],
                                                nearest->y + kStrokeTo[1])});
                    }
                    stroking = true;
                    ++run.strokes;
                    traceStroke(frame, nearest->x, s.hero.x, fromLeft);
                } else if (s.hangmanOffScreen != 0) {
                    // Nothing to cut on the screen while the hangman waits beyond its edge: a
                    // stroke toward it at its height, which the hero dashes after.
                    beginTouch(
                        strokeTowardHangman(s.hangmanOffScreen, s.hangmanY, map()->screenWidth()));
                    stroking = true;
                    ++run.strokes;
                }
            }
            traceFrame(frame);
            delegate_->runFrame();
            ++frame;
        }
        run.seconds = static_cast<float>(frame) / static_cast<float>(fps());
        // A fallen hero's level ends with the question to try again; a cleared one hands on to
        // the chapter's picture or to the next level.
        runUntil([&] { return !game().callPending(); }, 120);
        if (dynamic_cast<GameOverDialog*>(top()))
            run.outcome = Outcome::Lost;
        else if (health > 0 && frame < kLevelSeconds * fps() && !inLevel())
            run.outcome = Outcome::Cleared;
    }

    // Twice a second of a traced run: the wave and its time, the hero's state, place and
    // health, the view's offset, and each enemy's kind, state, place and health (world x).
    void traceFrame(int frame) {
        if (!tracingRuns() || frame % std::max(1, fps() / 2) != 0)
            return;
        Map& m = *map();
        HeroManager& heroes = *m.heroManager();
        const Hero* hero = heroes.controlledHero();
        std::printf(
            "    %6.1f s wave %d at %4.1f s, hero state %2d at %6.0f health %5.1f, view %6.0f:",
            static_cast<double>(frame) / fps(), m.currentWave(), static_cast<double>(m.waveTime()),
            hero ? hero->phase().state : -1, static_cast<double>(heroes.heroPosition().x),
            static_cast<double>(heroes.heroHealth()), static_cast<double>(viewOffset().x));
        const ActorManager& pool = *builtPool(m);
        for (int i = 0; i < pool.count(); ++i) {
            const Actor* a = pool.actorAt(i);
            if (a && types::isKind(a->typeCode()) && !a->isCutApart())
                std::printf(" [kind %d state %d at %.0f health %.0f]", a->typeCode(), a->state(),
                            static_cast<double>(a->position().x), static_cast<double>(a->health()));
        }
        std::printf("\n");
    }
    // A stroke of a traced run, in canvas points: the enemy aimed at, the hero, and the side it
    // starts from.
    void traceStroke(int frame, float enemyX, float heroX, bool fromLeft) {
        if (tracingRuns())
            std::printf("    %6.1f s stroke at the enemy at %.0f, hero at %.0f, from the %s\n",
                        static_cast<double>(frame) / fps(), static_cast<double>(enemyX),
                        static_cast<double>(heroX), fromLeft ? "left" : "right");
    }

    static int count(const std::vector<LevelRun>& runs, Outcome o) {
        int n = 0;
        for (const LevelRun& r : runs)
            n += r.outcome == o;
        return n;
    }

    test::TempDir documents_;
    test::TempDir caches_;
    TemporaryHome home_{documents_.path(), caches_.path()};
    std::unique_ptr<AppDelegate> delegate_;
    bool passing_ = false;
};

}  // namespace test
}  // namespace vosk

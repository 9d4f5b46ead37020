// What a crowded frame of play costs: the game over the built data on the story's first
// bamboo-forest level, its arena holding about 40 crew enemies and the rest of the actor pool
// in cut pieces, effects running (fountains, debris, spray) and the full HUD with the combo
// banner up. Counts are topped up before each frame, outside the timing, and every timed frame
// must start with them. Two more scenes:
// - boss: the same level in a boss fight with the heaviest boss, the hangman, hanging over
//   the arena with its mines lying on the floor (topped up to --mines), beside a smaller crowd
//   of crew enemies and pieces, the HUD in its boss form; --boss gorilla puts the gorilla
//   there instead, without mines;
// - coop: the host of a co-operative match on the bamboo forest's two-player place, the
//   second hero played from the guest's input messages as they arrive (a finger slashing
//   across the screen again and again), the world state written for the guest every frame.
// Each frame is timed in three parts, as CPU time of the calling thread:
// - update: what App::frame does before drawing (the received messages, input, then every
//   view's update: the game screen, its level, the map, heroes, actors, effects and the HUD);
// - submission: the view stack's draw, in two parts: the views' drawing (node traversal, the
//   render engine's elements and batches) and the engine's flush (vertices written, uploaded
//   and drawn: our work and Mesa's handling of the GL calls, vertex work included);
// - rasterisation: a glFinish after the flush; Mesa rasterises on this thread
//   (LP_NUM_THREADS=0), so the figure is the driver's pixel work.
// Of the flush, the time in the GL draw calls is shown apart: Mesa's vertex work, clipping,
// triangle setup and binning on this thread, the work a phone's GPU does on its own. It is
// most of the flush; the figure without it is printed beside the targets, which count it.
// In the same run, in blocks taking turns with the crowded ones, the floor: the same screen
// with nothing in the arena but the hero (no enemies, no pieces, no effects). Prints medians
// and 95th percentiles against the 16.7 ms budget, draw calls and state changes per frame,
// and the crowded/empty ratio, and names the costliest of update, views' drawing and flush.
// Targets: update + submission at most 1 ms median and 2 ms at the 95th percentile; draw calls
// and state changes are reported against the floor's. Exit status 2 when a target is missed,
// 1 when a timed frame started short of the named crowd, 3 when an actor or a particle was
// found at a position that is not a number.
//
//   build-bench/platform/ios/host/frame_bench [--scene forest|boss|coop] [--boss hangman|gorilla]
//   [--mines N (12)] [--enemies N (40; 20 in the boss fight)] [--pieces N (what the others
//   leave of the pool)] [--fountains N (2)] [--debris N (300)] [--spray N (300)]
//   [frames per block (100)] [blocks (6)]
#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/app/view.h"
#include "engine/core/event_queue.h"
#include "engine/render/frame_allocator.h"
#include "engine/render/gl.h"
#include "engine/render/gl_canvas.h"
#include "engine/render/stub_canvas.h"
#include "engine/sound/audio_device.h"
#include "game/app/game_app.h"
#include "game/app/game_random.h"
#include "game/app/message_writer.h"
#include "game/app/two_player_messages.h"
#include "game/enemies/actor.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_types.h"
#include "game/enemies/cut_part.h"
#include "game/hero/hero.h"
#include "game/hero/hero_manager.h"
#include "game/hero/hero_test_access.h"
#include "game/ingame/cutscene_view.h"
#include "game/ingame/game_view.h"
#include "game/ingame/story_event_view.h"
#include "game/level/level.h"
#include "game/maps/built_pool_test_support.h"
#include "game/maps/effect.h"
#include "game/maps/effect_pool.h"
#include "game/maps/map.h"
#include "game/setup/bench_scratch.h"
#include "game/setup/demo_story.h"
#include "game/setup/program_set_up.h"
#include "platform/ios/iphone_file_system.h"
#include "platform/ios/main_thread_queue.h"
#include "tests/support/bench_short.h"
#include "tests/support/gl_context.h"

namespace vosk {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr double kBudgetMs = 1000.0 / 60;
constexpr double kTargetMedianMs = 1.0;
constexpr double kTargetP95Ms = 2.0;
constexpr int kWarmUp = 120;
constexpr int kSettle = 10;  // unmeasured frames after switching between crowded and empty

enum class Scene { Forest, Boss, Coop };

// What the crowded arena is kept at, set from the command line. The actor pool holds 100
// actors in all, so the pieces take what the enemies, the boss and its mines leave unless told
// otherwise.
struct Crowd {
    Scene scene = Scene::Forest;
    int boss = actor_types::kHangman;  // in the boss fight
    int mines = 12;                    // with the hangman
    int enemies = -1;                  // 40; 20 beside a boss
    int pieces = -1;                   // what the others leave of the pool
    int fountains = 2;
    int debris = 300;
    int spray = 300;
};
Crowd crowd;

const char* sceneName(Scene scene) {
    switch (scene) {
        case Scene::Boss:
            return "boss";
        case Scene::Coop:
            return "coop";
        default:
            return "forest";
    }
}

double threadMs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

class Queue : public EventQueue {
  public:
    float accelerometerInterval() override { return std::numeric_limits<float>::infinity(); }
    void setAccelerometerInterval(float) override {}
};

bool isCrew(int code) {
    return code == 4 || code == 8 || code == 12;
}

struct Census {
    int enemies = 0;  // crew enemies in play (entering or active)
    int pieces = 0;
    int bosses = 0;
    int mines = 0;
    int others = 0;
    int cutApart = 0;  // enemies cut apart, whose entries the pool frees at its next update
    int fountains = 0;
    int effects = 0;  // effect entries, fountains included
    int debris = 0;
    int spray = 0;
    int nonFinite = 0;  // actors or particles at a position that is not a number
};

Census census(Map& map) {
    Census c;
    ActorManager& actors = *test::builtPool(map);
    for (int i = 0; i < actors.count(); ++i) {
        const Actor* a = actors.actorAt(i);
        if (!a)
            continue;
        c.nonFinite += !std::isfinite(a->position().x) || !std::isfinite(a->position().y);
        if (dynamic_cast<const CutPart*>(a))
            ++c.pieces;
        else if (a->isCutApart())
            ++c.cutApart;
        else if (isCrew(a->typeCode()))
            ++c.enemies;
        else if (a->typeCode() == actor_types::kHangman || a->typeCode() == actor_types::kGorilla)
            ++c.bosses;
        else if (a->typeCode() == actor_types::kHangmanMine)
            ++c.mines;
        else
            ++c.others;
    }
    EffectPool& effects = *map.effectPool();
    for (int i = 0; i < effects.count(); ++i) {
        const Effect* e = effects.entry(i);
        c.effects += e != nullptr;
        c.fountains += dynamic_cast<const FountainEffect*>(e) != nullptr;
    }
    const auto count = [&c](const std::vector<Particle>& list, int& live) {
        for (const Particle& p : list) {
            live += p.phase != Particle::kFree;
            c.nonFinite +=
                p.phase != Particle::kFree && !(std::isfinite(p.x) && std::isfinite(p.y));
        }
    };
    count(effects.debris(), c.debris);
    count(effects.spray(), c.spray);
    return c;
}

struct Sample {
    double update = 0;
    double submit = 0;
    double flush = 0;    // of submit: the render engine's flush
    double glDraws = 0;  // of flush: the GL draw calls
    double raster = 0;
    unsigned drawCalls = 0;
    unsigned stateChanges = 0;
    unsigned elements = 0;
    bool levelRan = false;  // the game screen ran its level this frame
};

struct Series {
    std::vector<Sample> samples;
    // The lowest counts seen before a frame; of positions that are not numbers, the highest.
    Census lowest = [] {
        Census c;
        c.enemies = c.pieces = c.bosses = c.mines = c.fountains = c.debris = c.spray = 1 << 20;
        return c;
    }();

    template <typename F>
    double quantile(F field, double q) const {
        std::vector<double> v;
        for (const Sample& s : samples)
            v.push_back(static_cast<double>(field(s)));
        if (v.empty())
            return 0;
        const auto k = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
        return v[k];
    }
};

// The game on one level, frames run as App::frame runs them, in timed parts.
class Bench {
  public:
    explicit Bench(GameApp& app) : app_(app) {}

    // The game screen, on top or under an overlay.
    GameView* screen() const {
        for (View& view : app_.viewStack_.views()) {
            if (auto* game = dynamic_cast<GameView*>(&view))
                return game;
        }
        return nullptr;
    }
    Level* level() const {
        GameView* view = screen();
        return view ? dynamic_cast<Level*>(view->level()) : nullptr;
    }
    Map* map() const {
        Level* l = level();
        return l ? test::builtMap(l->map()) : nullptr;
    }

    // A whole frame the ordinary way, untimed. The story's cutscenes and events that come up
    // over the level are closed at once, as a player done with them would.
    void plainFrame() {
        closeStory();
        app_.frame(kFrame);
    }

    // Whether a story cutscene or event is over the level (its close is then posted).
    bool closeStory() {
        View* top = app_.viewStack_.top();
        if (!dynamic_cast<CutsceneView*>(top) && !dynamic_cast<StoryEventView*>(top))
            return false;
        if (!app_.callPending())
            app_.postCloseOverlay();
        return true;
    }

    // One frame in three timed parts, the same steps as GameApp::frame when no call is
    // pending: the messages that came in, then the App's frame.
    Sample timedFrame() {
        Sample s;
        const int before = screen()->frameCount();
        const double t0 = threadMs();
        app_.enterFrame();
        app_.drainInbox();
        vre::FrameAllocator::instance().reset();
        app_.viewStack_.processEvents();
        bool focused = true;
        for (View& view : app_.viewStack_.views()) {
            view.updateIfActive(kFrame, focused);
            focused = focused && !view.enabled();
        }
        const double t1 = threadMs();
        // The view stack's draw on a normal screen, split where the views hand over to the
        // render engine's flush.
        GLCanvas& canvas = *app_.canvas_;
        const Rect<float> full(0, 0, canvas.width(), canvas.height());
        const Transform identity;
        canvas.applyOrientation();
        app_.engine_.setViewport(full);
        vre::gl::clearColor(0, 0, 0, 1);
        vre::gl::clear(GL_COLOR_BUFFER_BIT);
        View::List& views = app_.viewStack_.views();
        for (auto it = views.rbegin(); it != views.rend(); ++it)
            it->drawIfVisible(full, identity);
        const double tFlush = threadMs();
        app_.engine_.flush();
        canvas.present();
        const double t2 = threadMs();
        glFinish();
        const double t3 = threadMs();
        app_.leaveFrame();
        app_.themePlayer().collect();
        s.levelRan = screen()->frameCount() == before + 1;
        s.update = t1 - t0;
        s.submit = t2 - t1;
        s.flush = t2 - tFlush;
        s.raster = t3 - t2;
        s.glDraws = app_.engine_.stats().drawCallMs;
        const vre::FrameStats& stats = app_.engine_.stats();
        s.drawCalls = stats.drawCalls;
        s.stateChanges = stats.stateChanges;
        s.elements = stats.elementsAdded - stats.elementsCulled;
        return s;
    }

    // The heroes never fall and the combo never runs out, so the level and the banner go on.
    void keepHero(int frame) {
        HeroManager& heroes = *map()->heroManager();
        for (int i = 0; i < heroes.count(); ++i) {
            if (Hero* hero = heroes.hero(i))
                HeroTestAccess::vitals(*hero).health = hero->vitals().maxHealth;
        }
        Hero* hero = heroes.firstPlayerHero();
        if (!hero)
            return;
        HeroTestAccess::score(*hero).combo.count =
            5 + (frame / 45) % 20;  // a new figure now and then, as in play
        HeroTestAccess::score(*hero).combo.timer = 0;
    }

    // The guest's controls of one frame as its message arrives: a finger that slashes across
    // the screen in eleven moves, lifts, and starts again a third of a second later.
    void sendGuestInput(int frame) {
        RemoteInput input;
        for (RemoteTouch& t : input.touches)
            t.finger = -1;
        const Vec2<float> view = level()->viewOffset();
        input.viewX = view.x;
        input.viewY = view.y;
        const int step = frame % 32;
        const bool back = (frame / 32) % 2 == 1;
        const auto at = [&](int i) {
            const float x = 60 + 36.0f * static_cast<float>(back ? 10 - i : i);
            return RemoteTouch{1, x, 200 - 8.0f * static_cast<float>(i)};
        };
        if (step == 0)
            input.touches[0] = at(0);
        else if (step <= 10)
            input.touches[4] = at(step);
        else if (step == 11)
            input.touches[8] = at(10);
        uint8_t bytes[128];
        MessageWriter out(bytes, sizeof bytes);
        writeGuestInput(input, out);
        app_.receiveMessage(bytes, out.length());
    }

    // Tops the crowd up: the boss and its mines first, then enemies across the view and
    // pieces cut from them, fountains, debris and spray.
    void refill(int frame) {
        keepHero(frame);
        Map& m = *map();
        ActorManager& actors = *test::builtPool(m);
        const float left = -level()->viewOffset().x;
        const float ground = actors.groundHeight();
        Census c = census(m);
        if (crowd.scene == Scene::Boss)
            refillBoss(m, c, left, ground);
        // Each cut of an enemy turns one pool entry into two pieces, and a new enemy takes its
        // place. Only enemies that have run a frame are cut, so that their pieces carry the
        // pictures they were drawn with. Pieces beyond the crowd make room for what is short.
        std::vector<const Actor*> fresh;
        for (int round = 0; round < ActorManager::kCapacity; ++round) {
            const Census was = c;
            for (int i = 0; i < actors.count() && c.pieces < crowd.pieces; ++i) {
                Actor* a = actors.actorAt(i);
                if (!a || !isCrew(a->typeCode()) || a->isCutApart() ||
                    std::find(fresh.begin(), fresh.end(), a) != fresh.end())
                    continue;
                const Vec2<float> p = a->position();
                a->cutApart({p.x - 60, p.y + 45}, {p.x + 60, p.y + 55});
                c = census(m);
            }
            for (int i = 0; c.enemies < crowd.enemies && i < crowd.enemies; ++i) {
                const Vec2<float> at(left + 20 + static_cast<float>((spawned_ * 53) % 440), ground);
                const int kind = spawned_ % 3;
                const bool made = kind == 0   ? actors.spawnSkipper(at, false)
                                  : kind == 1 ? actors.spawnBoatswain(at, false)
                                              : actors.spawnChief(at, false);
                if (!made)
                    break;
                ++spawned_;
                fresh.push_back(actors.actorAt(actors.lastSpawnIndex()));
                c = census(m);
            }
            if ((c.pieces >= crowd.pieces && c.enemies >= crowd.enemies) ||
                (c.pieces == was.pieces && c.enemies == was.enemies))
                break;
        }
        EffectPool& effects = *m.effectPool();
        EffectSpawn e;
        for (int i = c.fountains; i < crowd.fountains; ++i) {
            e = EffectSpawn();
            e.position = {left + 120 + 240 * static_cast<float>(i), ground + 40};
            effects.spawnKind(16, e);
        }
        // Drops and sparks as the cut pieces and the blows throw them: short flights.
        for (int i = 0; c.debris + i < crowd.debris || c.spray + i < crowd.spray; ++i) {
            e = EffectSpawn();
            const int k = i + frame * 7;
            e.position = {left + static_cast<float>((k * 37) % 480),
                          ground + 20 + static_cast<float>((k * 13) % 80)};
            e.vector = {static_cast<float>(k % 7) - 3, static_cast<float>(k % 5)};
            e.scale = c.debris + i < crowd.debris ? 1.0f : 0.5f;
            e.secondScale = 0.8f;
            e.kind = k % EffectPool::kSprayKinds;
            if (c.debris + i < crowd.debris)
                effects.spawn(EffectKind::Debris, e);
            if (c.spray + i < crowd.spray)
                effects.spawn(EffectKind::Spray, e);
        }
    }

    // The boss back if it went, and the hangman's mines thrown onto the floor across the view
    // (it throws its own too, and they go off as in the fight).
    void refillBoss(Map& m, Census& c, float left, float ground) {
        ActorManager& actors = *test::builtPool(m);
        if (c.bosses == 0) {
            const Vec2<float> at(left + 240, ground);
            if (crowd.boss == actor_types::kGorilla)
                actors.spawnGorilla(at);
            else
                actors.spawnHangman(at);
        }
        for (int i = c.mines; crowd.boss == actor_types::kHangman && i < crowd.mines; ++i) {
            const Vec2<float> at(left + 30 + static_cast<float>((mines_++ * 71) % 420),
                                 ground + 60);
            if (!actors.spawnHangmanMine(at, {0, -15}))
                break;
        }
        c = census(m);
    }

    // Nothing in the arena but the hero: every actor removed, effects left to run out. The
    // wave clock is held at the first wave's start, so the script neither spawns in the
    // frame nor, finding the arena empty, finishes it.
    void clearArena(int frame) {
        keepHero(frame);
        map()->startWave(0);
        map()->actorManager()->clear();
    }

    bool effectsGone() {
        const Census c = census(*map());
        return c.effects == 0 && c.debris == 0 && c.spray == 0;
    }

  private:
    GameApp& app_;
    int slashId_ = 1000;
    int spawned_ = 0;
    int mines_ = 0;
};

void lower(Census& low, const Census& c) {
    low.enemies = std::min(low.enemies, c.enemies);
    low.pieces = std::min(low.pieces, c.pieces);
    low.bosses = std::min(low.bosses, c.bosses);
    low.mines = std::min(low.mines, c.mines);
    low.fountains = std::min(low.fountains, c.fountains);
    low.debris = std::min(low.debris, c.debris);
    low.spray = std::min(low.spray, c.spray);
    low.nonFinite = std::max(low.nonFinite, c.nonFinite);
}

void printSeries(const char* name, const Series& s) {
    const auto update = [](const Sample& x) { return x.update; };
    const auto submit = [](const Sample& x) { return x.submit; };
    const auto ours = [](const Sample& x) { return x.update + x.submit; };
    const auto raster = [](const Sample& x) { return x.raster; };
    const auto whole = [](const Sample& x) { return x.update + x.submit + x.raster; };
    std::printf("%s (%zu frames)\n", name, s.samples.size());
    std::printf("  %-26s %9s %9s %10s\n", "part, thread CPU ms", "median", "p95", "of 16.7");
    const auto row = [&](const char* label, auto field) {
        const double median = s.quantile(field, 0.5);
        std::printf("  %-26s %9.3f %9.3f %9.1f%%\n", label, median, s.quantile(field, 0.95),
                    100 * median / kBudgetMs);
    };
    row("update", update);
    row("draw submission", submit);
    row("  of it, views' drawing", [](const Sample& x) { return x.submit - x.flush; });
    row("  of it, the flush", [](const Sample& x) { return x.flush; });
    row("    of it, GL draw calls", [](const Sample& x) { return x.glDraws; });
    row("update + submission", ours);
    row("  less GL draw calls", [](const Sample& x) { return x.update + x.submit - x.glDraws; });
    row("rasterisation (glFinish)", raster);
    row("whole frame", whole);
    std::printf("  draw calls %.0f (p95 %.0f), state changes %.0f (p95 %.0f), elements %.0f\n",
                s.quantile([](const Sample& x) { return x.drawCalls; }, 0.5),
                s.quantile([](const Sample& x) { return x.drawCalls; }, 0.95),
                s.quantile([](const Sample& x) { return x.stateChanges; }, 0.5),
                s.quantile([](const Sample& x) { return x.stateChanges; }, 0.95),
                s.quantile([](const Sample& x) { return x.elements; }, 0.5));
}

int run(int block, int blocks) {
    IPhoneFileSystem::instance()->setBundlePath(INKBLADE_DATA_DIR);
    test::GlContext gl(480, 320);
    if (!gl.ok()) {
        std::fprintf(stderr, "no headless GL context (try EGL_PLATFORM=surfaceless)\n");
        return 1;
    }
    snd::AudioDevice device;
    Queue queue;
    test::StubCanvas canvas(480, 320, 0);
    // The program's factories and screens, as the host makes the game.
    std::unique_ptr<GameApp> app(static_cast<GameApp*>(createGameApp(&queue, &canvas)));
    App::setInstance(app.get());
    canvas.setProjection();
    app->loadGameData();
    seedGameRandom(40);
    Profile& profile = app->profile();
    profile.play.gameMode = GameMode::Quest;
    profile.play.difficulty = 0;
    profile.story.tutorialStep = -1;
    profile.settings.hudLayout = 0;
    const int first = firstForestLevel(app->tables().arenaTables[0]);
    if (first < 0) {
        std::fprintf(stderr, "the story table has no bamboo-forest level\n");
        return 1;
    }
    if (crowd.scene == Scene::Coop) {
        // The host's side of a match: its messages go nowhere, the guest's are made here.
        app->setMultiplayerSender([](const uint8_t*, int, bool) {});
        profile.play.gameMode = GameMode::Coop;
        app->startMultiplayer(true);
        app->enterFrame();
        app->drainInbox();
        app->leaveFrame();
        // The bamboo forest's two-player place in every run, not the one drawn for the match.
        app->multiplayerMapGroup_ = app->tables().arenaTables[0].entries[first].group;
        for (int slot = 6; slot < GameTables::kModeSlots; ++slot)
            app->tables().arenaTables[slot].entries[0].group = app->multiplayerMapGroup_;
    } else {
        app->postStartLevel(first);
    }
    app->engine_.setTimeDrawCalls(true);
    Bench bench(*app);
    for (int i = 0; i < kWarmUp || (i < 10 * kWarmUp && !bench.map()); ++i)
        bench.plainFrame();
    if (!bench.map()) {
        std::fprintf(stderr, "no level with a place on top after the warm-up\n");
        return 1;
    }

    // Well past the first upgrade's price, so no hint screen opens over the level.
    profile.upgrades.xp = 100000;
    Series crowded, empty;
    int frame = 0, untimed = 0;
    // Runs n frames of one kind; frames where a call is pending (a screen change) run whole
    // and are not counted.
    const auto runBlock = [&](Series* series, bool full, int n) {
        for (int i = 0; i < n; ++i, ++frame) {
            // The platform's main-thread work (saves), between frames as the host runs it.
            MainThreadQueue::instance().drain();
            if (!bench.map())
                return false;
            if (full)
                bench.refill(frame);
            else
                bench.clearArena(frame);
            if (crowd.scene == Scene::Coop)
                bench.sendGuestInput(frame);
            if (series) {
                lower(series->lowest, census(*bench.map()));
            }
            if (bench.closeStory() || app->callPending()) {
                bench.plainFrame();
                ++untimed;
                continue;
            }
            if (series) {
                series->samples.push_back(bench.timedFrame());
                if (!series->samples.back().levelRan)
                    return false;
            } else
                bench.plainFrame();
        }
        return true;
    };
    bool ok = true;
    for (int b = 0; b < blocks && ok; ++b) {
        ok = runBlock(nullptr, true, kSettle) && runBlock(&crowded, true, block);
        // The floor's effects run out first, the actors removed every frame.
        for (int i = 0; ok && i < 600 && !(bench.map() && bench.effectsGone()); ++i)
            ok = runBlock(nullptr, false, 1);
        ok = ok && runBlock(nullptr, false, kSettle) && runBlock(&empty, false, block);
    }
    if (!ok) {
        View* top = app->viewStack_.top();
        std::fprintf(stderr, "the game screen stopped running its level at frame %d (top: %s)\n",
                     frame, top ? typeid(*top).name() : "none");
        return 1;
    }

    // FRAME_BENCH_PPM=<file> keeps one crowded frame to look at.
    if (const char* keep = std::getenv("FRAME_BENCH_PPM")) {
        for (int i = 0; i < 30; ++i, ++frame) {
            bench.refill(frame);
            if (crowd.scene == Scene::Coop)
                bench.sendGuestInput(frame);
            bench.timedFrame();
        }
        std::ofstream out(keep, std::ios::binary);
        out << "P6\n480 320\n255\n";
        const std::vector<Rgba> pixels = gl.readPixels(0, 0, 480, 320);
        for (int y = 319; y >= 0; --y) {
            for (int x = 0; x < 480; ++x) {
                const Rgba& px = pixels[static_cast<size_t>(y) * 480 + x];
                out.put(static_cast<char>(px.r))
                    .put(static_cast<char>(px.g))
                    .put(static_cast<char>(px.b));
            }
        }
    }
    const char* title = crowd.scene == Scene::Coop   ? "Co-operative host's crowded frame"
                        : crowd.scene == Scene::Boss ? "Boss fight's crowded frame"
                                                     : "Crowded frame";
    std::printf("%s, bamboo forest, 480 x 320, %d-frame warm-up, %d blocks of %d\n", title, kWarmUp,
                blocks, block);
    const Census& low = crowded.lowest;
    std::printf(
        "  crowd before each frame, at least: %d enemies, %d cut pieces, %d bosses, %d mines, "
        "%d fountains, %d debris, %d spray\n",
        low.enemies, low.pieces, low.bosses, low.mines, low.fountains, low.debris, low.spray);
    if (crowd.scene == Scene::Coop) {
        std::printf("  heroes: %d, the second played from the guest's messages\n",
                    bench.map()->heroManager()->count());
    }
    // The figures stand for the named crowd only if every timed frame had it: a crowd not
    // reached is a failed check, beside the lowest counts.
    const bool boss = crowd.scene == Scene::Boss;
    const bool reached = low.enemies >= crowd.enemies && low.pieces >= crowd.pieces &&
                         low.mines >= crowd.mines && low.fountains >= crowd.fountains &&
                         low.debris >= crowd.debris && low.spray >= crowd.spray &&
                         (!boss || low.bosses >= 1);
    std::printf("check: the named crowd before every timed frame: %s\n",
                reached ? "ok" : "FAILED (the lowest counts above)");
    const int nonFinite = std::max(low.nonFinite, empty.lowest.nonFinite);
    if (nonFinite) {
        std::printf("  FAULT: up to %d actors or particles at a position that is not a number\n",
                    nonFinite);
    }
    if (untimed)
        std::printf(
            "  %d frames with a screen call pending or a story overlay up were run whole, "
            "untimed\n",
            untimed);
    printSeries("crowded arena", crowded);
    printSeries("floor: the same screen, arena empty", empty);
    const auto ours = [](const Sample& x) { return x.update + x.submit; };
    const auto raster = [](const Sample& x) { return x.raster; };
    const double crowdOurs = crowded.quantile(ours, 0.5);
    const double floorOurs = empty.quantile(ours, 0.5);
    std::printf("crowded / floor, update + submission (medians): %.2f\n", crowdOurs / floorOurs);
    std::printf("crowded / floor, rasterisation (medians):       %.2f\n",
                crowded.quantile(raster, 0.5) / empty.quantile(raster, 0.5));
    const auto drawCalls = [](const Sample& x) { return x.drawCalls; };
    const auto stateChanges = [](const Sample& x) { return x.stateChanges; };
    std::printf("draw calls (medians): crowded %.0f, floor %.0f, %.2f x the floor\n",
                crowded.quantile(drawCalls, 0.5), empty.quantile(drawCalls, 0.5),
                crowded.quantile(drawCalls, 0.5) / std::max(1.0, empty.quantile(drawCalls, 0.5)));
    std::printf(
        "state changes (medians): crowded %.0f, floor %.0f, %.2f x the floor\n",
        crowded.quantile(stateChanges, 0.5), empty.quantile(stateChanges, 0.5),
        crowded.quantile(stateChanges, 0.5) / std::max(1.0, empty.quantile(stateChanges, 0.5)));
    const double update = crowded.quantile([](const Sample& x) { return x.update; }, 0.5);
    const double crowdP95 = crowded.quantile(ours, 0.95);
    const bool met = crowdOurs <= kTargetMedianMs && crowdP95 <= kTargetP95Ms;
    const char* scene = sceneName(crowd.scene);
    std::printf("target: %s, update + submission <= %.1f ms median: %.3f ms, %s\n", scene,
                kTargetMedianMs, crowdOurs, crowdOurs <= kTargetMedianMs ? "met" : "MISSED");
    std::printf("target: %s, update + submission <= %.1f ms p95:    %.3f ms, %s\n", scene,
                kTargetP95Ms, crowdP95, crowdP95 <= kTargetP95Ms ? "met" : "MISSED");
    const auto less = [](const Sample& x) { return x.update + x.submit - x.glDraws; };
    std::printf(
        "  beside them, less the GL draw calls (Mesa's vertex work): %.3f ms median, "
        "%.3f ms p95\n",
        crowded.quantile(less, 0.5), crowded.quantile(less, 0.95));
    // Named always; above the target it is where to look first.
    const double flush = crowded.quantile([](const Sample& x) { return x.flush; }, 0.5);
    const double drawing =
        crowded.quantile([](const Sample& x) { return x.submit - x.flush; }, 0.5);
    const char* costliest = "the update";
    double most = update;
    if (drawing > most) {
        costliest = "the views' drawing";
        most = drawing;
    }
    if (flush > most) {
        costliest = "the render engine's flush";
        most = flush;
    }
    std::printf("costliest part of update + submission: %s (%.3f ms median)\n", costliest, most);
    app.reset();
    App::setInstance(nullptr);
    MainThreadQueue::instance().drain();
    if (nonFinite)
        return 3;
    if (!reached)
        return 1;
    return met ? 0 : 2;
}

}  // namespace
}  // namespace vosk

int main(int argc, char** argv) {
    // Options set the crowd, so its cost can be read per enemy, piece and particle; the rest
    // are the frames per block and the blocks.
    const bool shortRun = vosk::bench::takeShortFlag(argc, argv);
    std::vector<const char*> rest;
    vosk::Crowd& crowd = vosk::crowd;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        int* field = option == "--enemies"     ? &crowd.enemies
                     : option == "--pieces"    ? &crowd.pieces
                     : option == "--mines"     ? &crowd.mines
                     : option == "--fountains" ? &crowd.fountains
                     : option == "--debris"    ? &crowd.debris
                     : option == "--spray"     ? &crowd.spray
                                               : nullptr;
        const std::string value = i + 1 < argc ? argv[i + 1] : "";
        bool known = true;
        if (field && !value.empty()) {
            *field = std::max(0, std::atoi(argv[++i]));
        } else if (option == "--scene" &&
                   (value == "forest" || value == "boss" || value == "coop")) {
            crowd.scene = value == "boss"   ? vosk::Scene::Boss
                          : value == "coop" ? vosk::Scene::Coop
                                            : vosk::Scene::Forest;
            ++i;
        } else if (option == "--boss" && (value == "hangman" || value == "gorilla")) {
            crowd.boss =
                value == "gorilla" ? vosk::actor_types::kGorilla : vosk::actor_types::kHangman;
            ++i;
        } else if (field || option.rfind("--", 0) == 0) {
            known = false;
        } else {
            rest.push_back(argv[i]);
        }
        if (!known) {
            std::fprintf(stderr,
                         "usage: frame_bench [--scene forest|boss|coop] [--boss hangman|gorilla] "
                         "[--mines N] [--enemies N] [--pieces N] [--fountains N] [--debris N] "
                         "[--spray N] [frames per block] [blocks]\n");
            return 1;
        }
    }
    const bool boss = crowd.scene == vosk::Scene::Boss;
    if (!boss || crowd.boss != vosk::actor_types::kHangman)
        crowd.mines = 0;
    const int room = vosk::ActorManager::kCapacity - (boss ? 1 + crowd.mines : 0);
    if (crowd.enemies < 0)
        crowd.enemies = boss ? 20 : 40;
    crowd.enemies = std::min(crowd.enemies, std::max(0, room));
    // A match holds no more living enemies than the game lets it: the crowd is that many.
    if (crowd.scene == vosk::Scene::Coop && crowd.enemies > vosk::ActorManager::kTwoPlayerCap) {
        std::printf("a match holds at most %d living enemies: %d asked for, %d used\n",
                    vosk::ActorManager::kTwoPlayerCap, crowd.enemies,
                    vosk::ActorManager::kTwoPlayerCap);
        crowd.enemies = vosk::ActorManager::kTwoPlayerCap;
    }
    if (crowd.pieces < 0)
        crowd.pieces = std::max(0, room - crowd.enemies);
    std::printf(
        "scene: %s; crowd: %d enemies, %d pieces, %s%d mines, %d fountains, %d debris, "
        "%d spray\n",
        vosk::sceneName(crowd.scene), crowd.enemies, crowd.pieces,
        !boss                                       ? ""
        : crowd.boss == vosk::actor_types::kGorilla ? "the gorilla, "
                                                    : "the hangman, ",
        crowd.mines, crowd.fountains, crowd.debris, crowd.spray);
    const int block = rest.size() > 0 ? std::max(1, std::atoi(rest[0])) : shortRun ? 10 : 100;
    const int blocks = rest.size() > 1 ? std::max(1, std::atoi(rest[1])) : shortRun ? 2 : 6;
    return vosk::bench::runInScratchFolder("frame_bench", [&] { return vosk::run(block, blocks); });
}

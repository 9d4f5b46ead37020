// A full HUD's per-frame update with values that do not change: every text laid out again each
// frame, against the texts skipping an unchanged layout. Prints the median time per frame of
// each, their ratio, and the allocations per frame (the skipping frame should make none).
//
//   EGL_PLATFORM=surfaceless build-bench/game/ingame/hud_bench [runs]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/event_queue.h"
#include "engine/core/platform_factory.h"
#include "engine/render/stub_canvas.h"
#include "engine/scene/image.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"
#include "game/app/game_app.h"
#include "game/ingame/checkpoint_banner.h"
#include "game/ingame/combo_banner.h"
#include "game/ingame/enemy_arrows.h"
#include "game/ingame/hud_bars.h"
#include "game/ingame/hud_counters.h"
#include "game/ingame/hud_level.h"
#include "game/ingame/hud_text.h"
#include "game/ingame/power_gauge.h"
#include "game/ingame/slash_counter.h"
#include "game/ingame/xp_counter.h"
#include "tests/support/bench_short.h"
#include "tests/support/gl_context.h"

namespace {

// Counts every allocation that goes through the replaced global new below. It is atomic so that
// allocations from any thread are counted.
std::atomic<long> allocations{0};

}  // namespace

// Every allocation made through global new is counted, including those of standard containers and
// strings. A size of 0 asks malloc for 1 byte so that a usable pointer comes back.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Both deletes free with free because every block came from malloc in the new above.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace vosk {
namespace {

// An event queue whose accelerometer interval is infinite and ignores any change, given to
// GameApp::create below.
class Queue : public EventQueue {
  public:
    float accelerometerInterval() override { return std::numeric_limits<float>::infinity(); }
    void setAccelerometerInterval(float) override {}
};

// The record of a level in mid-fight whose values stay the same.
struct SteadyLevel : HudRecord {
    // Sets values so that every HUD element has something to show (partly full bars, a boss, a
    // combo of 4 with its timer running, kills, survival and time left). None of these values
    // change during the run.
    SteadyLevel() {
        stamina = 0.6f;
        staminaCap = 0.9f;
        health = 0.7f;
        maxHealth = 1;
        heroHealthPoints = 70;
        boss = 2;
        bossHealth = 0.5f;
        outside = {1, 0};
        combo = 4;
        comboTimer = 0.25f;
        kills = 12;
        survival = 42;
        timeLeft = 30;
    }
};

// An empty node at (x, y) with a scale of 40 by 20. It stands where an element takes its place by
// key.
std::unique_ptr<Node> placeholder(int key, float x, float y) {
    auto node = std::make_unique<Node>(key);
    node->x = x;
    node->y = y;
    node->scaleX = 40;
    node->scaleY = 20;
    return node;
}

// The reference is taken before ownership moves into root, and it stays valid because root now
// holds the node through its unique_ptr.
Node& addGroup(Node& root) {
    auto group = std::make_unique<Node>(-1);
    Node& raw = *group;
    root.addChild(std::move(group));
    return raw;
}

// Three sprite children keyed 0, 1 and 2, the keys the cap, bar and alternative pictures in
// hud_bars.cpp take.
Node& addBarGroup(Node& root) {
    Node& group = addGroup(root);
    for (int key = 0; key < 3; ++key) {
        auto bar = std::make_unique<Node>(
            std::make_unique<SpriteDrawable>(Image(res::Id(83, 27)), Rgba(255, 255, 255, 255)));
        bar->key = key;
        group.addChild(std::move(bar));
    }
    return group;
}

struct Hud {
    // Each element's placeholders are added to their group before the element that takes them is
    // built. Keys 1 to 4 share one panel among the counters, the combo banner, the slash counter
    // and the checkpoint banner.
    Hud(const HudRecord* level, GameApp& app) : root(-1) {
        root.addChild(placeholder(5, -220, 0));
        root.addChild(placeholder(6, 220, 0));
        arrows = std::make_unique<EnemyArrows>(level, root);
        Node& gaugePanel = addGroup(root);
        gaugePanel.addChild(placeholder(4, -170, 100));
        gauge = std::make_unique<PowerGauge>(gaugePanel, app.profile(), app,
                                             app.worldContext().sound());
        Node& panel = addGroup(root);
        for (int key = 1; key <= 4; ++key)
            panel.addChild(placeholder(key, 40.0f * key, 60));
        counters =
            std::make_unique<HudCounters>(level, panel, 1, 2, app.profile(), app.displayType_);
        combo = std::make_unique<ComboBanner>(level, panel, app.profile(), app.tables(), app,
                                              app.displayType_);
        slash = std::make_unique<SlashCounter>(level, panel, app.profile(),
                                               app.worldContext().random());
        checkpoint = std::make_unique<CheckpointBanner>(level, panel, app.profile(),
                                                        app.worldContext().sound());
        Node& xpPanel = addGroup(root);
        xpPanel.addChild(placeholder(1, 150, 100));
        xpPanel.addChild(placeholder(2, 210, 100));
        xp = std::make_unique<XpCounter>(xpPanel, 1, 2, app.profile());
        stamina = std::make_unique<StaminaBar>(level, addBarGroup(root));
        health = std::make_unique<HealthBar>(level, addBarGroup(root));
        boss = std::make_unique<BossBar>(level, addBarGroup(root));
    }

    // Declared first so that it is destroyed last, after the elements that hold references into
    // its children.
    Node root;
    std::unique_ptr<EnemyArrows> arrows;
    std::unique_ptr<PowerGauge> gauge;
    std::unique_ptr<HudCounters> counters;
    std::unique_ptr<ComboBanner> combo;
    std::unique_ptr<SlashCounter> slash;
    std::unique_ptr<CheckpointBanner> checkpoint;
    std::unique_ptr<XpCounter> xp;
    std::unique_ptr<StaminaBar> stamina;
    std::unique_ptr<HealthBar> health;
    std::unique_ptr<BossBar> boss;
};

struct Result {
    double medianNs;
    double allocationsPerFrame;
};

// Runs rounds of frames, the two ways taking turns, so both see the same machine.
void measure(Hud& hud, Result& relayout, Result& skip, int kRounds) {
    constexpr int kFrames = 200;
    std::vector<double> times[2];
    long allocated[2] = {0, 0};
    for (int round = 0; round < kRounds; ++round) {
        for (int way = 0; way < 2; ++way) {
            // This switch is static, so it applies to every HudText in the HUD at once.
            HudText::setSkipUnchanged(way == 1);
            // One untimed frame after the switch keeps the change of mode out of the timed frames.
            hud.root.update(1.0f / 60);  // settle after switching
            const long before = allocations.load();
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kFrames; ++i)
                hud.root.update(1.0f / 60);
            const auto end = std::chrono::steady_clock::now();
            allocated[way] += allocations.load() - before;
            times[way].push_back(std::chrono::duration<double, std::nano>(end - start).count() /
                                 kFrames);
        }
    }
    Result* results[2] = {&relayout, &skip};
    for (int way = 0; way < 2; ++way) {
        std::sort(times[way].begin(), times[way].end());
        // Index size / 2 is the middle of an odd count (50 of 101) and the upper of the two middle
        // values for an even count.
        results[way]->medianNs = times[way][times[way].size() / 2];
        results[way]->allocationsPerFrame =
            static_cast<double>(allocated[way]) / (kRounds * kFrames);
    }
    // Leaves skipping switched on after measuring.
    HudText::setSkipUnchanged(true);
}

int run(int rounds) {
    // The built data, through the program's own setting; read when the files are first asked for.
    setenv("VOSK_BUNDLE", INKBLADE_DATA_DIR, 1);
    if (VOSK_PLATFORM_HOOK(fileSystem)()->bundlePath() != INKBLADE_DATA_DIR) {
        std::fprintf(stderr, "the files were asked for before the bundle was set\n");
        return 1;
    }
    // The GL context matches the 480 by 320 stub canvas.
    test::GlContext gl(480, 320);
    if (!gl.ok()) {
        std::fprintf(stderr, "no headless GL context (try EGL_PLATFORM=surfaceless)\n");
        return 1;
    }
    Queue queue;
    test::StubCanvas canvas(480, 320, 0);
    std::unique_ptr<GameApp> app(GameApp::create(&queue, &canvas));
    // The instance is set for the run and cleared before the app is destroyed at the end of run.
    App::setInstance(app.get());
    app->profile().play.gameMode = GameMode::Quest;
    app->profile().story.tutorialStep = -1;
    app->profile().upgrades.xp = 1234;
    app->profile().powers.chargeMax[0][0] = 10;
    app->profile().powers.charge[0][0] = 4;
    int result = 0;
    {
        SteadyLevel level;
        Hud hud(&level, *app);
        Result relayout{}, skip{};
        measure(hud, relayout, skip, rounds);
        std::printf("HUD update per frame, values unchanged (median of %d runs of 200 frames)\n",
                    rounds);
        std::printf("  relayout every frame: %9.0f ns  %6.2f allocations\n", relayout.medianNs,
                    relayout.allocationsPerFrame);
        std::printf("  skip when unchanged:  %9.0f ns  %6.2f allocations\n", skip.medianNs,
                    skip.allocationsPerFrame);
        const double ratio = skip.medianNs / relayout.medianNs;
        const bool met = ratio < 0.2;
        std::printf("target: skip / relayout < 0.2: %.3f, %s\n", ratio, met ? "met" : "MISSED");
        // Skipping unchanged texts must not allocate at all, on any machine: a check, not a
        // time target.
        const bool quiet = skip.allocationsPerFrame == 0;
        std::printf("check: skipping allocates nothing: %s\n", quiet ? "yes" : "NO");
        // The exit code is 1 if skipping allocates, 0 if the ratio target is met, and 2 otherwise.
        // For example, a ratio of 0.15 with no allocations gives 0.
        result = !quiet ? 1 : met ? 0 : 2;
    }
    App::setInstance(nullptr);
    return result;
}

}  // namespace
}  // namespace vosk

// An optional argument sets the number of runs (101; 3 with "--short").
int main(int argc, char** argv) {
    const bool shortRun = vosk::bench::takeShortFlag(argc, argv);
    // A first argument sets the round count, with at least 1, so that text which atoi reads as 0
    // still runs once. Without an argument, the count is 3 with the short flag and 101 otherwise.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : shortRun ? 3 : 101;
    return vosk::run(rounds);
}

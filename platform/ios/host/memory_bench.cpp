// What the game holds in memory at the main menu and in the story's first bamboo-forest level,
// over the built data in a headless Mesa context with OpenAL Soft's null device. For each
// point: the process's private memory (private pages of every mapping, from
// /proc/self/smaps), of it the anonymous pages, the malloc heap in use, and the owners that
// can be named:
// - GL texture storage: what the textures alive were given (Mesa keeps it in process memory;
//   a device's driver in video memory);
// - decoded sounds: the samples the sounds and the player's music hold (OpenAL Soft keeps
//   them on its heap);
// - packs: the entries inflated and held, and the pack files' mappings, resident and private;
// - the frame allocator: its first block and its peak use;
// - the effect pools' and the actor pools' fixed storage.
// Each owner keeps its own count; the game prints the same report with --memory-report.
// What the owners leave of the heap is the rest: node trees, animations, tables, Mesa's and
// the libraries' own.
//
//   build-bench/platform/ios/host/memory_bench

#include <GLES/gl.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/app/view.h"
#include "engine/core/event_queue.h"
#include "engine/render/stub_canvas.h"
#include "engine/sound/audio_device.h"
#include "game/app/game_app.h"
#include "game/app/game_random.h"
#include "game/ingame/game_view.h"
#include "game/level/level.h"
#include "game/maps/built_pool_test_support.h"
#include "game/maps/map.h"
#include "game/setup/bench_scratch.h"
#include "game/setup/demo_story.h"
#include "game/setup/memory_report.h"
#include "game/setup/program_set_up.h"
#include "platform/ios/iphone_file_system.h"
#include "platform/ios/main_thread_queue.h"
#include "tests/support/bench_short.h"
#include "tests/support/gl_context.h"

namespace vosk {
namespace {

class Queue : public EventQueue {
  public:
    float accelerometerInterval() override { return std::numeric_limits<float>::infinity(); }
    void setAccelerometerInterval(float) override {}
};

Map* currentMap(GameApp& app) {
    for (View& view : app.viewStack_.views()) {
        if (auto* game = dynamic_cast<GameView*>(&view)) {
            auto* level = dynamic_cast<Level*>(game->level());
            return level ? test::builtMap(level->map()) : nullptr;
        }
    }
    return nullptr;
}

// app null: before the game is made.
void report(const char* where, GameApp* app) {
    MainThreadQueue::instance().drain();
    View* top = app ? app->viewStack_.top() : nullptr;
    const std::string title =
        std::string(where) + " (top view: " + (top ? typeid(*top).name() : "none") + ")";
    printMemoryReport(stdout, title.c_str(), measureMemory());
}

// A frame as the host runs it: the frame, then the picture handed to the rasteriser, as a
// window's swap does (left queued, Mesa's rasteriser gathers frame after frame).
void showFrame(GameApp& app) {
    app.frame(1.0f / 60);
    glFlush();
}

int run() {
    IPhoneFileSystem::instance()->setBundlePath(INKBLADE_DATA_DIR);
    test::GlContext gl(480, 320);
    if (!gl.ok()) {
        std::fprintf(stderr, "no headless GL context (try EGL_PLATFORM=surfaceless)\n");
        return 1;
    }
    snd::AudioDevice device;
    Queue queue;
    report("GL context and audio device alone", nullptr);
    test::StubCanvas canvas(480, 320, 0);
    // The program's factories and screens, as the host makes the game.
    std::unique_ptr<GameApp> app(static_cast<GameApp*>(createGameApp(&queue, &canvas)));
    App::setInstance(app.get());
    canvas.setProjection();
    app->loadGameData();
    seedGameRandom(40);
    app->openMainMenu(app->viewStack_);
    for (int i = 0; i < 60; ++i) {
        MainThreadQueue::instance().drain();
        showFrame(*app);
    }
    report("main menu (after 60 frames)", app.get());

    Profile& profile = app->profile();
    profile.play.gameMode = GameMode::Quest;
    profile.story.tutorialStep = -1;
    const int first = firstForestLevel(app->tables().arenaTables[0]);
    if (first < 0) {
        std::fprintf(stderr, "the story table has no bamboo-forest level\n");
        return 1;
    }
    app->postStartLevel(first);
    for (int i = 0; i < 600 && (i < 240 || !currentMap(*app)); ++i) {
        MainThreadQueue::instance().drain();
        showFrame(*app);
    }
    if (!currentMap(*app)) {
        std::fprintf(stderr, "no level with a place after the warm-up\n");
        return 1;
    }
    report("first bamboo-forest level (after 240 frames)", app.get());
    app.reset();
    App::setInstance(nullptr);
    MainThreadQueue::instance().drain();
    return 0;
}

}  // namespace
}  // namespace vosk

// "--short" is taken and changes nothing: the run is short already.
int main(int argc, char** argv) {
    vosk::bench::takeShortFlag(argc, argv);
    return vosk::bench::runInScratchFolder("memory_bench", [] { return vosk::run(); });
}

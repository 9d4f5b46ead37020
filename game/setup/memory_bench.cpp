// What the game holds in memory at the main menu and in the story's first bamboo-forest level,
// over the built data in a headless Mesa context with OpenAL Soft's null device. For each
// point: the process's private memory (private pages of every mapping, from
// /proc/self/smaps), of it the anonymous pages, the malloc heap in use, and the owners that
// can be named:
// - GL texture storage: what the textures alive were given (Mesa keeps it in process memory;
//   a device's driver in video memory);
// - decoded sounds: the bytes of every OpenAL buffer (OpenAL Soft keeps them on its heap);
// - packs: the pack files' mappings, resident and private;
// - the frame allocator: its first block and its peak use;
// - the effect pool's and the actor pool's fixed storage.
// What the owners leave of the heap is the rest: node trees, animations, tables, Mesa's and
// the libraries' own.
//
//   build-bench/game/setup/memory_bench
#include <AL/al.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>

#include "engine/app/view.h"
#include "engine/core/event_queue.h"
#include "engine/render/frame_allocator.h"
#include "engine/render/stub_canvas.h"
#include "engine/render/texture.h"
#include "engine/sound/audio_device.h"
#include "game/app/game_app.h"
#include "game/app/game_random.h"
#include "game/enemies/actor_manager.h"
#include "game/ingame/game_view.h"
#include "game/level/level.h"
#include "game/maps/effect_pool.h"
#include "game/maps/map.h"
#include "game/setup/bench_scratch.h"
#include "game/setup/demo_story.h"
#include "game/setup/program_set_up.h"
#include "platform/ios/iphone_file_system.h"
#include "platform/ios/main_thread_queue.h"
#include "tests/support/gl_context.h"

namespace vosk {
namespace {

constexpr double kMiB = 1024.0 * 1024.0;

class Queue : public EventQueue {
  public:
    float accelerometerInterval() override { return std::numeric_limits<float>::infinity(); }
    void setAccelerometerInterval(float) override {}
};

struct Mappings {
    size_t privateBytes = 0;
    size_t anonymous = 0;
    size_t packResident = 0;
    size_t packPrivate = 0;
};

// Sums the kB fields of /proc/self/smaps, and those of the pack files' mappings apart.
Mappings readMappings() {
    Mappings m;
    std::ifstream in("/proc/self/smaps");
    std::string line;
    bool pack = false;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key.empty())
            continue;
        if (key.back() != ':') {
            // A mapping's header: address range, permissions, offset, device, inode, path.
            std::string path;
            for (std::string word; fields >> word;)
                path = word;
            pack = path.size() > 3 && path.compare(path.size() - 3, 3, ".mp") == 0;
            continue;
        }
        size_t kb = 0;
        fields >> kb;
        const size_t bytes = kb * 1024;
        if (key == "Private_Clean:" || key == "Private_Dirty:") {
            m.privateBytes += bytes;
            if (pack)
                m.packPrivate += bytes;
        } else if (key == "Anonymous:") {
            m.anonymous += bytes;
        } else if (key == "Rss:" && pack) {
            m.packResident += bytes;
        }
    }
    return m;
}

// OpenAL Soft numbers its buffers from 1 in blocks of 64; the names in use are found by asking.
size_t openAlBufferBytes() {
    size_t total = 0;
    for (ALuint name = 1; name < 1u << 16; ++name) {
        if (!alIsBuffer(name))
            continue;
        ALint size = 0;
        alGetBufferi(name, AL_SIZE, &size);
        total += static_cast<size_t>(std::max(0, size));
    }
    return total;
}

Map* currentMap(GameApp& app) {
    for (View& view : app.viewStack_.views()) {
        if (auto* game = dynamic_cast<GameView*>(&view)) {
            auto* level = dynamic_cast<Level*>(game->level());
            return level ? level->map() : nullptr;
        }
    }
    return nullptr;
}

// app null: before the game is made.
void report(const char* where, GameApp* app) {
    MainThreadQueue::instance().drain();
    malloc_trim(0);
    const Mappings m = readMappings();
    const struct mallinfo2 heap = mallinfo2();
    const size_t heapUsed = heap.uordblks + heap.hblkhd;
    const vre::FrameAllocator& frames = vre::FrameAllocator::instance();
    View* top = app ? app->viewStack_.top() : nullptr;
    std::printf("%s (top view: %s)\n", where, top ? typeid(*top).name() : "none");
    const auto row = [](const char* label, double bytes) {
        std::printf("  %-44s %9.1f MiB\n", label, bytes / kMiB);
    };
    row("private memory", static_cast<double>(m.privateBytes));
    row("  of it anonymous pages", static_cast<double>(m.anonymous));
    row("malloc heap in use", static_cast<double>(heapUsed));
    row("GL texture storage (Mesa, in process)", static_cast<double>(vre::Texture::liveBytes()));
    row("decoded sounds (OpenAL buffers)", static_cast<double>(openAlBufferBytes()));
    row("pack mappings, resident", static_cast<double>(m.packResident));
    row("pack mappings, private", static_cast<double>(m.packPrivate));
    row("frame allocator, first block", static_cast<double>(frames.capacity()));
    row("frame allocator, peak frame", static_cast<double>(frames.peak()));
    if (app && currentMap(*app)) {
        const double effects =
            sizeof(EffectPool) +
            sizeof(Particle) * (EffectPool::kDebris + EffectPool::kSpray + 2 * EffectPool::kPetals);
        row("effect pool, fixed storage", effects);
        row("actor pool, fixed storage", sizeof(ActorManager));
    }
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
        app->frame(1.0f / 60);
    }
    report("main menu (after 60 frames)", app.get());

    Profile& profile = app->profile();
    profile.gameMode_ = GameMode::Quest;
    profile.tutorialStep_ = -1;
    const int first = firstForestLevel(app->arenaTables_[0]);
    if (first < 0) {
        std::fprintf(stderr, "the story table has no bamboo-forest level\n");
        return 1;
    }
    app->postStartLevel(first);
    for (int i = 0; i < 600 && (i < 240 || !currentMap(*app)); ++i) {
        MainThreadQueue::instance().drain();
        app->frame(1.0f / 60);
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

int main() {
    return vosk::bench::runInScratchFolder("memory_bench", [] { return vosk::run(); });
}

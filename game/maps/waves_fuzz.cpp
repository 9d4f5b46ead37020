// Loads arbitrary bytes as the wave rows of the arena tables and of a challenge (NaN,
// infinities and huge counts included), builds the bamboo forest over them in a mode chosen by
// the first byte and runs ten seconds of it in 60 frames, drawing every tenth.
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/event_queue.h"
#include "engine/core/platform_factory.h"
#include "engine/render/stub_canvas.h"
#include "game/app/game_app.h"
#include "game/maps/bamboo_forest_map.h"
#include "tests/support/gl_context.h"

namespace {

class Queue : public vosk::EventQueue {
  public:
    float accelerometerInterval() override { return std::numeric_limits<float>::infinity(); }
    void setAccelerometerInterval(float) override {}
};

// The platform's files, with the profile's saves dropped: each would write and sync a file,
// which costs more than the frames the input is about.
class UnsavedFiles : public vosk::FileSystem {
  public:
    explicit UnsavedFiles(vosk::FileSystem& files) : files_(files) {}
    std::string bundlePath() override { return files_.bundlePath(); }
    std::string documentsDirectory() override { return files_.documentsDirectory(); }
    std::string cachesDirectory() override { return files_.cachesDirectory(); }
    std::string temporaryDirectory() override { return files_.temporaryDirectory(); }
    bool resourceExists(const std::string& name, const std::string& extension) override {
        return files_.resourceExists(name, extension);
    }
    std::string resourcePath(const std::string& name, const std::string& extension) override {
        return files_.resourcePath(name, extension);
    }
    std::vector<std::string> listDirectory(const std::string& path) override {
        return files_.listDirectory(path);
    }
    void copyFile(const std::string&, const std::string&) override {}
    void moveFile(const std::string&, const std::string&) override {}
    void removeFile(const std::string&) override {}
    void saveAtomically(const std::string&, const std::vector<uint8_t>&) override {}

  private:
    vosk::FileSystem& files_;
};

// The platform's own, taken before the hook is pointed at unsavedFiles.
vosk::FileSystem* platformFiles = nullptr;

vosk::FileSystem* unsavedFiles() {
    static UnsavedFiles files(*platformFiles);
    return &files;
}

struct Game {
    Game() : gl(32, 32), canvas(480, 320, 0) {
        app.reset(vosk::GameApp::create(&queue, &canvas));
        vosk::App::setInstance(app.get());
    }
    vosk::test::GlContext gl;
    vosk::test::StubCanvas canvas;
    Queue queue;
    std::unique_ptr<vosk::GameApp> app;
};

Game* setUp() {
    // Log lines are the expected outcome of odd tables; writing them only slows the run.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return nullptr;
    // The profile the map saves goes to a folder of the run's own, not the player's.
    char pattern[] = "/tmp/vosk-waves-fuzz-XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    if (dir == nullptr)
        return nullptr;
    ::setenv("XDG_DATA_HOME", dir, 1);
    ::setenv("XDG_CACHE_HOME", dir, 1);
    platformFiles = VOSK_PLATFORM_HOOK(fileSystem)();
    vosk::PlatformFactory::fileSystem = unsavedFiles;
    return new Game();
}

constexpr int kModes[] = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr int kFrames = 60;
constexpr float kFrameTime = 1.0f / 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Game* game = setUp();
    if (!game || size < 2)
        return 0;
    vosk::GameApp& g = *game->app;
    vosk::Profile& p = g.profile();
    p.play.gameMode = static_cast<vosk::GameMode>(kModes[data[0] % 8]);
    p.upgrades.powerActive[2] = (data[0] & 8) != 0;
    p.play.challengeIndex = 0;
    const int level = data[1] % 12;
    data += 2;
    size -= 2;

    const size_t floats = size / sizeof(float);
    const size_t rowFloats = vosk::ArenaTable::kRowFloats;
    const int rows = static_cast<int>(
        std::min<size_t>(vosk::ArenaTable::kRows, (floats + rowFloats - 1) / rowFloats));
    for (vosk::ArenaTable& t : g.tables().arenaTables) {
        t.entryCount = 12;
        for (int i = 0; i < 12; ++i)
            t.entries[i] = vosk::ArenaEntry{i + 1, i % 5 == 4 ? 2 : 1, i % 3 == 2 ? 0 : 1 + i % 5};
        std::memset(t.rows, 0, sizeof t.rows);
        t.rowCount = rows;
    }
    for (size_t i = 0; i < floats && i < rowFloats * vosk::ArenaTable::kRows; ++i) {
        float v;
        std::memcpy(&v, data + i * sizeof(float), sizeof v);
        for (vosk::ArenaTable& t : g.tables().arenaTables)
            t.rows[i / rowFloats][i % rowFloats] = v;
        if (i < rowFloats * vosk::GameTables::kChallengeWaveRows)
            g.tables().challengeWaveRows[0][i / rowFloats][i % rowFloats] = v;
    }
    g.tables().challengeWaveRowCounts[0] = std::min(rows, vosk::GameTables::kChallengeWaveRows);

    {
        vosk::BambooForestMap map(g.worldContext(), level, 1);
        // Ten seconds of play in long frames: the waves run their course in a fifth of the
        // frames, so more inputs are tried in the same time.
        for (int frame = 0; frame < kFrames; ++frame) {
            map.update(kFrameTime);
            if (frame % 10 == 0) {
                map.draw({0, 0}, vosk::Rect<float>(0, 0, 480, 320), vosk::Transform{});
                g.engine_.flush();
            }
        }
    }
    // No level drains what the place asked for; the list would grow with every input.
    g.worldContext().events().take();
    return 0;
}

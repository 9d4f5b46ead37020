#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/sound/audio_device.h"
#include "game/app/game_random.h"
#include "game/ingame/game_view.h"
#include "game/level/level.h"
#include "game/maps/built_pool_test_support.h"
#include "game/maps/map.h"
#include "game/setup/demo_level_test_support.h"
#include "platform/ios/host/screen_image.h"

namespace vosk::test {

namespace fs = std::filesystem;

// A level of the program over the built data on the normal display, with a sound device, and
// the screen as the player sees it for pictures kept in the build folder (level-pictures).
class LevelPictureTest : public testing::Test, public DemoGame {
  protected:
    LevelPictureTest()
        : DemoGame(kNormalDisplay, (fs::path(VOSK_GAME_PROGRAM).parent_path() / "data").string()) {}

    // The screen as the player sees it, top row first.
    ScreenImage screen() {
        ScreenImage image;
        image.width = w;
        image.height = h;
        image.rgba.resize(static_cast<size_t>(w) * h * 4);
        const std::vector<Rgba> pixels = gl.readPixels(0, 0, w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Rgba& px = pixels[static_cast<size_t>(h - 1 - y) * w + x];
                uint8_t* out = &image.rgba[(static_cast<size_t>(y) * w + x) * 4];
                out[0] = px.r, out[1] = px.g, out[2] = px.b, out[3] = 255;
            }
        }
        return image;
    }

    // The story table's first entry of a place's group, or -1.
    int firstEntryOf(int group) const {
        const ArenaTable& story = app->tables().arenaTables[0];
        for (int i = 0; i < story.entryCount; ++i)
            if (story.entries[i].group == group)
                return i;
        return -1;
    }

    // The place of the level on top, or null.
    Map* map() {
        auto* game = dynamic_cast<GameView*>(app->viewStack_.top());
        auto* level = game ? dynamic_cast<Level*>(game->level()) : nullptr;
        return level ? test::builtMap(level->map()) : nullptr;
    }

    // The place's first story level for some frames, started as a restart (so no opening
    // cutscene stands over it) with a fixed seed.
    void startFirstLevel(int group, int frames) {
        const int level = firstEntryOf(group);
        ASSERT_GT(level, 0);
        seedGameRandom(5);
        app->profile().play.gameMode = GameMode::Quest;
        app->profile().story.resumeCheckpoint = true;
        play(level, frames);
    }

    // Keeps the screen as name.png in the build folder (level-pictures) and counts its pixels
    // near colour, each channel within 14.
    int keep(const char* name, Rgba colour) {
        const fs::path folder = fs::path(VOSK_LEVEL_PICTURES);
        fs::create_directories(folder);
        const ScreenImage shown = screen();
        EXPECT_TRUE(writePng((folder / (std::string(name) + ".png")).string(), shown));
        int near = 0;
        for (size_t i = 0; i < shown.rgba.size(); i += 4)
            near += std::abs(shown.rgba[i] - colour.r) < 14 &&
                    std::abs(shown.rgba[i + 1] - colour.g) < 14 &&
                    std::abs(shown.rgba[i + 2] - colour.b) < 14;
        return near;
    }

    // The place's first level for two seconds, kept as name.png; its pixels near colour.
    int playAndKeep(int group, const char* name, Rgba colour) {
        startFirstLevel(group, 120);
        return keep(name, colour);
    }

    static void SetUpTestSuite() { device = new snd::AudioDevice(); }
    static void TearDownTestSuite() {
        delete device;
        device = nullptr;
    }

    static inline snd::AudioDevice* device = nullptr;
};

}  // namespace vosk::test

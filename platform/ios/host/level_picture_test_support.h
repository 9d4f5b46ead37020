#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/sound/audio_device.h"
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

    static void SetUpTestSuite() { device = new snd::AudioDevice(); }
    static void TearDownTestSuite() {
        delete device;
        device = nullptr;
    }

    static inline snd::AudioDevice* device = nullptr;
};

}  // namespace vosk::test

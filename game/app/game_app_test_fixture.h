#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/app_test_fixture.h"
#include "engine/sound/audio_device.h"
#include "game/app/game_app.h"
#include "tests/support/pack_test_support.h"
#include "tests/support/sound_test_support.h"

namespace vosk::test {

// A screen made by RecordingScreens: it knows what it was made as.
class RecordedScreen : public View {
  public:
    RecordedScreen(ScreenKind kind, const ScreenArgs& args)
        : View(args.rect, nullptr, true, true), kind(kind), args(args) {}

    const ScreenKind kind;
    const ScreenArgs args;
};

// A screen factory that notes every screen asked for and makes a plain RecordedScreen.
class RecordingScreens : public ScreenFactory {
  public:
    struct Made {
        ScreenKind kind;
        ScreenArgs args;
    };

    std::unique_ptr<View> make(ScreenKind kind, const ScreenArgs& args) override {
        made.push_back({kind, args});
        return std::make_unique<RecordedScreen>(kind, args);
    }

    std::vector<Made> made;
};

// A GameApp over a 480 x 320 headless canvas, driven frame by frame on the test's thread
// (no App thread), with a recording screen factory and an empty bundle folder.
class GameAppTest : public ::testing::Test {
  protected:
    GameAppTest() : GameAppTest(32, 32) {}
    // A GL surface of w x h pixels under the 480 x 320 canvas: 480 x 320 for pixel tests.
    GameAppTest(int w, int h) : gl{w, h} {
        app.reset(GameApp::create(&queue, &canvas));
        App::setInstance(app.get());
        canvas.setProjection();
        auto recording = std::make_unique<RecordingScreens>();
        screens = recording.get();
        app->setScreenFactory(std::move(recording));
    }

    void frame(float dt = 1.0f / 30) { app->frame(dt); }
    Profile& profile() { return app->profile(); }
    // The names the world's fixtures use too (see WorldTest), so one fixture runs on either.
    GameTables& tables() { return app->tables(); }
    TwoPlayerState& matchState() { return *app; }
    WorldContext& context() { return app->worldContext(); }
    void stopSounds() { app->soundManager().clear(); }
    ViewStack& views() { return app->viewStack_; }

    // The names of the views on the stack, bottom first; "view" for a screen not recorded.
    std::vector<std::string> stack() {
        std::vector<std::string> names;
        for (View& v : views().views()) {
            auto* r = dynamic_cast<RecordedScreen*>(&v);
            names.insert(names.begin(), r ? screenKindName(r->kind) : "view");
        }
        return names;
    }
    // Pushes a recorded screen of kind (as if a screen change had made it).
    RecordedScreen* push(ScreenKind kind) {
        auto view = std::make_unique<RecordedScreen>(kind, ScreenArgs{});
        RecordedScreen* raw = view.get();
        views().push(std::move(view));
        return raw;
    }

    res::packtest::TempBundle bundle;
    GlContext gl{32, 32};
    TestCanvas canvas{gl, 480, 320};
    TestQueue queue;
    std::unique_ptr<GameApp> app;
    RecordingScreens* screens = nullptr;
};

// A game application test whose suite plays sound on OpenAL Soft's null device.
template <typename Base = GameAppTest>
class WithAudioDevice : public Base {
  protected:
    static void SetUpTestSuite() { device() = new snd::AudioDevice(); }
    static void TearDownTestSuite() {
        delete device();
        device() = nullptr;
    }
    static snd::AudioDevice*& device() {
        static snd::AudioDevice* d = nullptr;
        return d;
    }
    // Pack 121 of `entries` short sounds (10 ms each) in the test's bundle.
    void writeSoundPack(int entries) {
        ASSERT_TRUE(device() && device()->isOpen());
        tools::PackWriter pack;
        for (int i = 0; i < entries; ++i)
            pack.addFile("wav", snd::test::makeWave(1, 44100, 441));
        this->bundle.writePack("121", pack);
    }
};

}  // namespace vosk::test

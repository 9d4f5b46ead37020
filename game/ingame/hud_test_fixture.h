#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/app/app_test_fixture.h"
#include "engine/scene/label.h"
#include "engine/scene/node.h"
#include "engine/sound/audio_device.h"
#include "engine/sound/manager.h"
#include "game/app/game_app.h"
#include "game/ingame/hud_level.h"
#include "tests/support/built_data.h"
#include "tests/support/pack_test_support.h"

namespace vosk::test {

// The level as the HUD sees it: the record's fields, which the test sets before the next frame.
struct FakeHudLevel : HudRecord {
    FakeHudLevel() {
        stamina = 1;
        staminaCap = 1;
        health = 1;
        maxHealth = 1;
        heroHealthPoints = 100;
        bossHealth = 1;
    }
};

// A GameApp over a headless 480 x 320 canvas, driven on the test's thread, reading the HUD's
// packs (and the fonts) as the build wrote them. Sounds play on OpenAL Soft's null device.
class HudTest : public ::testing::Test {
  protected:
    HudTest() {
        for (const char* pack : {"0", "2", "81", "83", "121"})
            copyBuiltPack(pack);
        app.reset(GameApp::create(&queue, &canvas));
        App::setInstance(app.get());
        canvas.setProjection();
        profile().play.gameMode = GameMode::Quest;
        profile().story.tutorialStep = -1;
    }
    ~HudTest() override { App::setInstance(nullptr); }

    static void SetUpTestSuite() { device = new snd::AudioDevice(); }
    static void TearDownTestSuite() {
        delete device;
        device = nullptr;
    }

    Profile& profile() { return app->profile(); }
    int sounds() { return app->soundManager().playerCount(); }

    // A node with a placeholder child: key, position and size.
    static void addPlaceholder(Node& parent, int key, float x, float y, float w, float h) {
        auto node = std::make_unique<Node>(key);
        node->x = x;
        node->y = y;
        node->scaleX = w;
        node->scaleY = h;
        parent.addChild(std::move(node));
    }
    // Runs n frames of dt on the node.
    static void frames(Node& node, int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i)
            node.update(dt);
    }

    res::packtest::TempBundle bundle;
    GlContext gl{480, 320};
    TestCanvas canvas{gl, 480, 320};
    TestQueue queue;
    std::unique_ptr<GameApp> app;
    static inline snd::AudioDevice* device = nullptr;

    void copyBuiltPack(const std::string& name) {
        const std::vector<uint8_t> bytes = builtFile(name + ".mp");
        ASSERT_FALSE(bytes.empty()) << name;
        bundle.writeFile(name, "mp", bytes);
    }
};

}  // namespace vosk::test

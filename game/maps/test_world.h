#pragma once

// A world of a test's own: a standalone world over a headless canvas, the current render engine
// and resource manager, with its sounds played through a sound manager of its own.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/app/app_test_fixture.h"
#include "engine/render/engine.h"
#include "engine/render/sprite_colour_override.h"
#include "engine/scene/file_creator.h"
#include "engine/scene/manager.h"
#include "engine/scene/preload_list.h"
#include "engine/sound/manager.h"
#include "game/app/game_tables.h"
#include "game/app/profile.h"
#include "game/app/two_player_state.h"
#include "game/app/world_context.h"
#include "game/config/game_configs.h"
#include "game/maps/world_context_test_support.h"
#include "tests/support/pack_test_support.h"

namespace vosk::test {

// The world's sounds as the game plays them: through a sound manager of their own (so a test's
// file creator hears each one started), with as many players held as the game allows; the
// level's preloads are held in a list, the themes noted.
class PlayedWorldSound : public WorldSound {
  public:
    static constexpr int kMaxPlayers = 10;

    void playCue(res::Id id) override { play(id, false, true); }
    snd::Remote play(res::Id id, bool loop, bool start) override {
        if (manager.playerCount() > kMaxPlayers)
            return snd::Remote();
        return manager.play(res::getFile(id), loop, start);
    }
    void preload(res::Id id) override { preloads.add(id, true); }
    void setTheme(res::Id id) override { themes.push_back(id); }
    // The theme set last; none before the first.
    res::Id theme() const { return themes.empty() ? res::Id() : themes.back(); }

    snd::Manager manager{1};
    res::PreloadList preloads;
    std::vector<res::Id> themes;
};

// What a world test draws and loads with: a bundle for its packs, a headless canvas, the current
// render engine and resource manager, and the played sounds.
struct TestWorldParts {
    // A GL surface of w x h pixels under the 480 x 320 canvas: 480 x 320 for pixel tests.
    explicit TestWorldParts(int w = 64, int h = 64) : gl{w, h} {}

    res::packtest::TempBundle bundle;
    GlContext gl;
    TestCanvas canvas{gl, 480, 320};
    vre::Engine engine;
    res::Manager resources;
    PlayedWorldSound sound;
};

// A standalone world over those parts, in a chosen two-player role: its profile reads its tables
// and match as the game's does, and its sprite tint reaches the drawn sprites. While it lives it
// is the world a test's place is built on when the test names none (testWorldContext).
class TestWorld : public TestWorldParts, public StandaloneWorld {
  public:
    enum Role { SinglePlayer, Host, Guest };

    explicit TestWorld(int w = 64, int h = 64)
        : TestWorldParts(w, h), StandaloneWorld(&sound), previous_(currentTestWorld()) {
        engine.setClipTarget(&canvas);
        canvas.setProjection();
        SpriteColourOverride::attach(&overrideSpriteColour, &spriteColour);
        profile().useGame(&tables(), &twoPlayer());
        currentTestWorld() = this;
    }
    ~TestWorld() {
        currentTestWorld() = previous_;
        SpriteColourOverride::detach();
        engine.setClipTarget(nullptr);
    }
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // As a two-player game starts: network ids from the first one, no kills yet.
    void setRole(Role role) {
        actAs(role);
        twoPlayer().nextActorId_ = TwoPlayerState::kFirstActorId;
        profile().twoPlayer.firstPlayerKills = 0;
        profile().twoPlayer.secondPlayerKills = 0;
    }
    // Switches the role alone, as the two pools of one test take turns.
    void actAs(Role role) {
        twoPlayer().multiplayerActive_ = role != SinglePlayer;
        twoPlayer().host_ = role == Host;
    }
    int nextActorId() { return twoPlayer().nextActorId_; }
    const GameConfigs& configs() { return context().configs(); }
    res::PreloadList& preloadList() { return sound.preloads; }
    // The events the world posted since the last call, taken off the list.
    std::vector<WorldEvent> takeEvents() { return events().take(); }
    // Of those, the story events with their values.
    std::vector<std::pair<int, float>> takeStoryEvents() {
        std::vector<std::pair<int, float>> out;
        for (const WorldEvent& e : takeEvents())
            if (e.kind() == WorldEvent::Kind::StoryEvent)
                out.push_back(
                    {e.as<WorldEvent::StoryEvent>().event, e.as<WorldEvent::StoryEvent>().value});
        return out;
    }

  private:
    StandaloneWorld* previous_;
};

// A test over a world of its own: its bundle, profile, tables, match state and sounds, under the
// names a fixture shared with the game application's tests asks for.
class WorldTest : public ::testing::Test {
  protected:
    WorldTest() : WorldTest(32, 32) {}
    // The GL surface's size in pixels (see TestWorldParts).
    WorldTest(int w, int h) : world(w, h) {}

    Profile& profile() { return world.profile(); }
    GameTables& tables() { return world.tables(); }
    TwoPlayerState& matchState() { return world.twoPlayer(); }
    WorldContext& context() { return world.context(); }
    void stopSounds() { world.sound.manager.clear(); }

    TestWorld world;
    res::packtest::TempBundle& bundle = world.bundle;
    GlContext& gl = world.gl;
    TestCanvas& canvas = world.canvas;
};

}  // namespace vosk::test

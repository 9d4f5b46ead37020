#pragma once

// The program from the menus' level start over the whole data folder the build wrote, on one
// display, frames run by hand.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/app/app_test_fixture.h"
#include "engine/core/display_type.h"
#include "game/app/game_app.h"
#include "game/enemies/actor.h"
#include "game/enemies/actor_manager.h"
#include "game/ingame/cutscene_view.h"
#include "game/ingame/game_view.h"
#include "game/ingame/story_event_view.h"
#include "game/level/level.h"
#include "game/maps/built_pool_test_support.h"
#include "game/maps/map.h"
#include "game/setup/program_set_up.h"
#include "tests/support/pack_test_support.h"

namespace vosk::test {

class DemoGame {
  public:
    DemoGame(int display, const std::string& dataFolder)
        : display(display),
          w(display == kTabletDisplay           ? 1024
            : display == kHighResolutionDisplay ? 960
                                                : 480),
          h(display == kTabletDisplay           ? 768
            : display == kHighResolutionDisplay ? 640
                                                : 320),
          gl(w, h),
          canvas(gl, static_cast<float>(w), static_cast<float>(h)) {
        for (const auto& file : std::filesystem::directory_iterator(dataFolder)) {
            // Only the files: the folder also holds folders (the music's).
            if (!file.is_regular_file())
                continue;
            const std::filesystem::path& p = file.path();
            std::ifstream in(p, std::ios::binary);
            const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
            bundle.writeFile(p.stem().string(), p.extension().string().substr(1), bytes);
        }
        app.reset(static_cast<GameApp*>(createGameApp(&queue, &canvas)));
        App::setInstance(app.get());
        canvas.setProjection();
        app->displayType_ = display;
        app->resources_->setDisplayType(display);
        app->loadGameData();
        Profile& p = app->profile();
        p.play.gameMode = GameMode::Quest;
        p.play.difficulty = 0;
    }
    virtual ~DemoGame() {
        app.reset();
        App::setInstance(nullptr);
    }
    DemoGame(const DemoGame&) = delete;
    DemoGame& operator=(const DemoGame&) = delete;

    // The level's frames; the story's cutscenes and events that come up over it are closed at
    // once, as a player done with them would, so the level itself is what is looked at.
    void play(int level, int frames) {
        app->postStartLevel(level);
        for (int i = 0; i < frames; ++i) {
            View* top = app->viewStack_.top();
            const bool story =
                dynamic_cast<CutsceneView*>(top) || dynamic_cast<StoryEventView*>(top);
            if (story && !app->callPending())
                app->postCloseOverlay();
            app->frame(1.0f / 60);
        }
    }
    // The quest table's entry of the story arena of that number; -1 when there is none.
    int storyEntry(int number) const {
        const ArenaTable& story = app->tables().arenaTables[0];
        for (int i = 0; i < story.entryCount; ++i) {
            if (story.entries[i].number == number)
                return i;
        }
        return -1;
    }
    // The pool of the level being played; null outside a level.
    ActorManager* pool() {
        auto* game = dynamic_cast<GameView*>(app->viewStack_.top());
        auto* level = game ? dynamic_cast<Level*>(game->level()) : nullptr;
        return level && level->map() ? builtPool(*level->map()) : nullptr;
    }
    // The kinds of these codes in the pool now.
    std::set<int> kindsInPool(const std::set<int>& codes) {
        std::set<int> seen;
        ActorManager* p = pool();
        for (int i = 0; p && i < p->count(); ++i)
            if (Actor* a = p->actorAt(i); a && codes.count(a->typeCode()))
                seen.insert(a->typeCode());
        return seen;
    }

    const int display;
    const int w, h;
    res::packtest::TempBundle bundle;
    GlContext gl;
    TestCanvas canvas;
    TestQueue queue;
    std::unique_ptr<GameApp> app;
};

}  // namespace vosk::test

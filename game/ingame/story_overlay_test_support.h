#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/button.h"
#include "game/app/game_app_test_fixture.h"
#include "game/enemies/crew_test_support.h"
#include "game/ingame/cutscene_view.h"
#include "game/ingame/hud_test_fixture.h"
#include "game/ingame/in_game_screens.h"
#include "game/ingame/story_event_view.h"

namespace vosk::test {

// The real cutscene and story event views; every other screen recorded.
class StoryScreens : public RecordingScreens {
  public:
    std::unique_ptr<View> make(ScreenKind kind, const ScreenArgs& args) override {
        if (kind == ScreenKind::Cutscene || kind == ScreenKind::StoryEvent) {
            made.push_back({kind, args});
            return makeInGameScreen(kind, args, nullptr);
        }
        return RecordingScreens::make(kind, args);
    }
};

// A game over the built story packs and the sounds their cues name, with recorded sound players
// and a plain screen below the overlays.
class StoryOverlayTest : public HudTest {
  protected:
    StoryOverlayTest() {
        for (const char* pack :
             {"86",  "89",  "92",  "95",  "98",  "101", "104", "107", "87",  "90",
              "96",  "99",  "102", "105", "108", "119", "120", "122", "123", "124",
              "127", "129", "130", "131", "132", "133", "134", "135"})
            copyBuiltPack(pack);
        auto factory = std::make_unique<StoryScreens>();
        screens = factory.get();
        app->setScreenFactory(std::move(factory));
        auto base = std::make_unique<View>(Rect<float>(0, 0, 480, 320), nullptr, true, true);
        below = base.get();
        app->viewStack_.push(std::move(base));
    }

    void frame(float dt = 1.0f / 60) { app->frame(dt); }
    View* top() { return app->viewStack_.top(); }
    // A tap on the cutscene: its skip runs at the next frame.
    static void tap(CutsceneView& view) {
        view.skipButton()->touchBegan(7, 10, 10);
        view.skipButton()->touchEnded(7, 10, 10);
    }
    // Plays the top cutscene to its end at 1/60 s, tapping each hold 0.2 s after it began;
    // false when it is still there after limit frames.
    bool playThrough(int limit = 3000) {
        auto* view = dynamic_cast<CutsceneView*>(top());
        for (int n = 0; n < limit && view && top() == view; ++n) {
            const int i = view->stepIndex();
            if (i < view->stepCount() && view->step(i).hold && view->stepTime() >= 0.2f &&
                !app->callPending())
                tap(*view);
            frame();
        }
        return top() != view;
    }

    RecordingSounds sounds{true};
    StoryScreens* screens = nullptr;
    View* below = nullptr;
};

}  // namespace vosk::test

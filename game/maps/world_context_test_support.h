#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "game/app/game_app.h"
#include "game/app/world_context.h"
#include "tests/support/after_each_test.h"

namespace vosk::test {

// The context a test's place is built on when the test names none: the running game
// application's when the test made one, else a context of the test's own (a new player's
// profile, empty tables, silent sounds), dropped when the test ends. Its configuration records
// hold their names in the process's registry: kept on, they would leave out the records of a
// game application that a later test makes, which would then never be filled.
inline WorldContext& testWorldContext() {
    if (App::instance())
        return GameApp::instance()->worldContext();
    static auto* const world = [] {
        auto* made = new std::unique_ptr<StandaloneWorld>();
        afterEachTest().push_back([made] { made->reset(); });
        return made;
    }();
    if (!*world)
        *world = std::make_unique<StandaloneWorld>();
    return (*world)->context();
}

// Whether the world has asked for a screen since the events were last taken.
inline bool screenEventPending(const WorldContext& context) {
    for (const WorldEvent& e : context.events().pending())
        if (e.kind != WorldEvent::Kind::SaveProgress && e.kind != WorldEvent::Kind::Kill &&
            e.kind != WorldEvent::Kind::Message)
            return true;
    return false;
}

// The screens the world asked for since the events were last taken, in order, e.g.
// "StartLevel 7", "Cutscene 86/3", "ChapterSummary 1"; takes every event (saves, kills and
// messages too, which it leaves out).
inline std::vector<std::string> takeScreenEvents(WorldContext& context) {
    using Kind = WorldEvent::Kind;
    std::vector<std::string> out;
    for (const WorldEvent& e : context.events().take()) {
        const std::string a = std::to_string(e.a);
        switch (e.kind) {
            case Kind::StoryEvent:
                out.push_back("StoryEvent " + a);
                break;
            case Kind::Cutscene:
                out.push_back("Cutscene " + a + "/" + std::to_string(e.b));
                break;
            case Kind::StartLevel:
                out.push_back("StartLevel " + a);
                break;
            case Kind::LevelComplete:
                out.push_back("LevelComplete");
                break;
            case Kind::ChapterSummary:
                out.push_back("ChapterSummary " + a);
                break;
            case Kind::ChapterPicture:
                out.push_back("ChapterPicture " + a);
                break;
            case Kind::PowerGestureView:
                out.push_back("PowerGestureView");
                break;
            case Kind::QuestMenu:
                out.push_back("QuestMenu");
                break;
            default:
                break;
        }
    }
    return out;
}

}  // namespace vosk::test

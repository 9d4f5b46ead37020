#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "game/app/game_app.h"
#include "game/app/world_context.h"
#include "tests/support/after_each_test.h"

namespace vosk::test {

// The world a test made for its places (a TestWorld sets itself here while it lives); null
// without one.
inline StandaloneWorld*& currentTestWorld() {
    static StandaloneWorld* world = nullptr;
    return world;
}

// The context a test's place is built on when the test names none: the test's own world while
// one lives, else the running game application's when the test made one, else a context of the
// test's own (a new player's profile, empty tables, silent sounds), dropped when the test ends.
// Its configuration records hold their names in the process's registry: kept on, they would
// leave out the records of a game application that a later test makes, which would then never
// be filled.
inline WorldContext& testWorldContext() {
    if (currentTestWorld())
        return currentTestWorld()->context();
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
        if (e.kind() != WorldEvent::Kind::SaveProgress && e.kind() != WorldEvent::Kind::Kill &&
            e.kind() != WorldEvent::Kind::Message)
            return true;
    return false;
}

// The screens the world asked for since the events were last taken, in order, e.g.
// "StartLevel 7", "Cutscene 86/3", "ChapterSummary 1"; takes every event (saves, kills and
// messages too, which it leaves out).
inline std::vector<std::string> takeScreenEvents(WorldContext& context) {
    using E = WorldEvent;
    std::vector<std::string> out;
    for (const WorldEvent& e : context.events().take()) {
        if (const auto* s = std::get_if<E::StoryEvent>(&e.payload))
            out.push_back("StoryEvent " + std::to_string(s->event));
        else if (const auto* c = std::get_if<E::Cutscene>(&e.payload))
            out.push_back("Cutscene " + std::to_string(c->folder) + "/" + std::to_string(c->part));
        else if (const auto* l = std::get_if<E::StartLevel>(&e.payload))
            out.push_back("StartLevel " + std::to_string(l->level));
        else if (std::holds_alternative<E::LevelComplete>(e.payload))
            out.push_back("LevelComplete");
        else if (const auto* sum = std::get_if<E::ChapterSummary>(&e.payload))
            out.push_back("ChapterSummary " + std::to_string(sum->chapter));
        else if (const auto* p = std::get_if<E::ChapterPicture>(&e.payload))
            out.push_back("ChapterPicture " + std::to_string(p->picture));
        else if (std::holds_alternative<E::PowerGestureView>(e.payload))
            out.push_back("PowerGestureView");
        else if (std::holds_alternative<E::QuestMenu>(e.payload))
            out.push_back("QuestMenu");
    }
    return out;
}

}  // namespace vosk::test

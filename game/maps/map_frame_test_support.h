/*
 * Test doubles for the frame tests. FramePlace is a TestPlace at level 4 with ground height 40.
 * Its update and draw hooks, its fake hero manager, its recording actor pool and its
 * RecordingEffectPool all append lines to one log, so a test reads a whole frame's call order from
 * one vector. The hooks only note their calls unless runWaves or runArenaFlow forwards them to
 * TestPlace, and the using-declarations open Map's protected fields to the tests.
 */
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "game/enemies/actor_manager.h"
#include "game/hero/hero_manager.h"
#include "game/maps/effect_pool.h"
#include "game/maps/map_test_support.h"
#include "game/maps/world_test_support.h"

namespace vosk::test {

// An effect pool that notes its frames and draws.
class RecordingEffectPool : public EffectPool {
  public:
    // Keeps the log pointer without owning it.
    RecordingEffectPool(Map* owner, std::vector<std::string>* log)
        : EffectPool(*owner), log_(log) {}
    // Logs both steps so slow motion shows up, for example 0.05 and 0.0005 when the scene runs at
    // a hundredth.
    void update(float dt, float scene) override {
        log_->push_back("effects " + num(dt) + " " + num(scene));
    }
    void draw(const Vec2<float>&, const Rect<float>&, const Transform&) override {
        log_->push_back("effects " + spriteOverride());
    }

  private:
    std::vector<std::string>* log_;
};

// A place whose hooks note their calls; the three managers are the recording ones.
class FramePlace : public TestPlace {
  public:
    // The managers are handed to the unique_ptr members that own them. heroes and pool keep typed,
    // non-owning pointers to them so tests can set the fakes' fields.
    FramePlace() : TestPlace(4, 40) {
        heroes = new FakeHeroManager;
        heroes->noteTo = &log;
        heroes->position = {100, 70};
        heroManager_.reset(heroes);
        pool = new RecordingPool(this, &log);
        actorManager_.reset(pool);
        effectPool_ = std::make_unique<RecordingEffectPool>(this, &log);
    }

    void updateLayers(float dt) override { note("layers " + num(dt)); }
    void updatePlace(float dt) override { note("place " + num(dt)); }
    // Forwards to the real wave logic only when runWaves is set.
    void updateWaves(float dt) override {
        note("waves " + num(dt));
        if (runWaves)
            TestPlace::updateWaves(dt);
    }
    void updateHint(float dt) override { note("hint " + num(dt)); }
    // Runs TestPlace's arena change only when runArenaFlow is set; otherwise the call is just
    // logged.
    void goToNextArena() override {
        note("next arena");
        if (runArenaFlow)
            TestPlace::goToNextArena();
    }
    void drawLayerGroup(int group, const Vec2<float>&, const Rect<float>&,
                        const Transform&) override {
        note("group " + std::to_string(group) + " " + spriteOverride());
    }
    void drawHint(const Vec2<float>&, const Rect<float>&, const Transform&) override {
        note("hint " + spriteOverride());
    }

    using Map::setPlace;

    using Map::arenaFinished_;
    using Map::bannerTime_;
    using Map::dimLevel_;
    using Map::scrollLeftLimit_;
    using Map::scrollRightLimit_;
    using Map::shakeSmallTime_;
    using Map::shakeStrongTime_;
    using Map::stageColor_;
    using Map::startedArena_;
    using Map::waveTime_;

    std::vector<std::string> log;
    FakeHeroManager* heroes = nullptr;
    RecordingPool* pool = nullptr;
    bool runWaves = false;
    bool runArenaFlow = false;

  private:
    void note(const std::string& s) { log.push_back(s); }
};

}  // namespace vosk::test

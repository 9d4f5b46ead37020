#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/composition.h"
#include "engine/sound/audio_device.h"
#include "engine/sound/manager.h"
#include "game/maps/map.h"
#include "game/maps/test_world.h"
#include "game/maps/world_context_test_support.h"
#include "tests/support/built_data.h"

namespace vosk::test {

// A place for tests: its layers are the compositions it is given, and its fields are open.
class TestPlace : public Map {
  public:
    // Single-player form.
    TestPlace(int levelNumber, float groundHeight)
        : Map(testWorldContext(), levelNumber, groundHeight) {}
    // Two-player form: the second base constructor, then the orb pools.
    TestPlace() : Map(testWorldContext()) { createOrbPools(); }

    struct LayerSource {
        std::shared_ptr<Composition> composition;
        bool animated = false;
    };

    void buildLayers() override {
        ++builds;
        allocateLayers(static_cast<int>(sources.size()));
        for (size_t i = 0; i < sources.size(); ++i)
            setLayer(sources[i].animated, static_cast<int>(i), sources[i].composition);
    }

    // Arenas side by side, as a place's buildArenas lays them out.
    void setArenas(const std::vector<ArenaRecord>& list) {
        arenas_ = std::make_unique<ArenaRecord[]>(list.size());
        arenaCount_ = static_cast<int>(list.size());
        for (size_t i = 0; i < list.size(); ++i)
            arenas_[i] = list[i];
    }

    using Map::actorManager_;
    using Map::allocateLayers;
    using Map::currentArena_;
    using Map::currentWave_;
    using Map::dimQuad_;
    using Map::effectPool_;
    using Map::heroManager_;
    using Map::levelNumber_;
    using Map::setColors;
    using Map::setPlace;
    using Map::spawnAreas_;
    using Map::waveCount_;
    using Map::waves_;

    std::vector<LayerSource> sources;
    int builds = 0;
};

// A world over the packs the build wrote: the pictures (78), the effect and orb clips (79, 65)
// and what the hero manager loads. The world is a TestWorld (WorldTest); the level's tests run
// the same places on a game application's world, through a base with the same names.
template <class World>
class MapTestOn : public World {
  protected:
    MapTestOn() : MapTestOn(32, 32) {}
    // The GL surface's size in pixels (see WorldTest).
    MapTestOn(int w, int h) : World(w, h) {
        for (const char* pack : {"33", "65", "78", "79", "119", "121"})
            this->bundle.writeFile(pack, "mp", builtFile(std::string(pack) + ".mp"));
        this->profile().play.gameMode = GameMode::Quest;
    }
    ~MapTestOn() override { this->stopSounds(); }

    snd::AudioDevice audio;
};
using MapTest = MapTestOn<WorldTest>;

}  // namespace vosk::test

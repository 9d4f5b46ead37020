#pragma once

// The enemies over the data folder the build writes: their packs installed and their records
// loaded from it, and the pool of actors in a test map (recording heroes and map). Each test
// sets the game and the map up as its fight needs, then makes the pool (makePool).

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/config.h"
#include "engine/render/engine.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_test_support.h"
#include "game/maps/world_test_support.h"
#include "tests/support/built_data.h"

namespace vosk::test {

class EnemyDataTest : public ::testing::Test {
  protected:
    // Packs by number; kinds by the name of their record file ("config_<kind>.xml").
    EnemyDataTest(std::initializer_list<uint16_t> folders,
                  std::initializer_list<const char*> kinds) {
        vre::Engine::current()->flush();
        packs_.install(folders);
        for (const char* kind : kinds) {
            std::ifstream in(std::string(INKBLADE_DATA_DIR "/config_") + kind + ".xml");
            EXPECT_TRUE(in) << kind;
            ConfigRegistry::instance().load(in, kind);
        }
    }

    void makePool() { pool_ = std::make_unique<ActorManager>(&map_); }
    // The bamboo forest's arena, 800 wide on ground 70, with the hero at x.
    void forestArena(float heroX) {
        map_.setPlace(PlaceId::BambooForest);
        map_.ground = 70;
        map_.arenaLeft = 0;
        map_.arenaRight = 800;
        heroes().position = {heroX, 70};
    }

    FakeHeroManager& heroes() { return map_.heroes; }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            pool_->update(1.0f / 30, 1.0f / 30);
    }
    // Frames of 1/30 s until done, at most limit; the frames run, or -1.
    template <typename Done>
    int runUntil(Done done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            pool_->update(1.0f / 30, 1.0f / 30);
            if (done())
                return i;
        }
        return -1;
    }
    template <typename T = Actor>
    std::vector<T*> ofType(int type) const {
        std::vector<T*> out;
        for (int i = 0; i < pool_->count(); ++i)
            if (Actor* a = pool_->actorAt(i); a && a->typeCode() == type)
                out.push_back(static_cast<T*>(a));
        return out;
    }
    template <typename T = Actor>
    T* first(int type) const {
        const std::vector<T*> all = ofType<T>(type);
        return all.empty() ? nullptr : all.front();
    }
    int count(int type) const { return static_cast<int>(ofType(type).size()); }
    // The actor spawned last.
    template <typename T = Actor>
    T* last() const {
        return static_cast<T*>(pool_->actorAt(pool_->lastSpawnIndex()));
    }

    TestWorld world_;
    BuiltPacks packs_;
    FakeMap map_{world_.context()};
    std::unique_ptr<ActorManager> pool_;
};

}  // namespace vosk::test

#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "game/config/pack_numbers.h"
#include "game/enemies/crew_test_support.h"
#include "tools/democontent/effect_content.h"
#include "tools/democontent/forest_beasts_content.h"

namespace vosk::test {

// The demo's packs and sounds of the burning sticks, the little monkey and the gorilla over the
// crew fixture, a 1000 wide arena from x 0 with the ground at 40, and the hero on it at x.
class ForestBeastsFixture : public CrewFixture {
  protected:
    explicit ForestBeastsFixture(float heroX) {
        install(pack::kVillageStickFolder, villageSticks_);
        install(pack::kForestStickFolder, forestSticks_);
        install(pack::kMonkeyFolder, monkey_);
        install(pack::kGorillaFolder, gorilla_);
        install(pack::kStickSoundFolder, stickSounds_);
        install(pack::kGorillaSoundFolder, gorillaSounds_);
        install(pack::kMonkeySoundFolder, monkeySounds_);
        map_.ground = 40;
        map_.arenaLeft = 0;
        map_.arenaRight = 1000;
        heroes().position = {heroX, 40};
        heroes().velocity = {0, 0};
    }

    FakeHeroManager& heroes() { return map_.heroes; }

    // An enemy made by make, placed in the pool.
    template <typename Enemy>
    Enemy* place(const std::function<std::unique_ptr<Enemy>()>& make) {
        Enemy* made = nullptr;
        EXPECT_TRUE(pool_->placeCutPart([&] {
            std::unique_ptr<Enemy> e = make();
            made = e.get();
            return std::unique_ptr<Actor>(std::move(e));
        }));
        return made;
    }

    // Runs frames of dt until done says so (checked after each), at most limit; the frames run,
    // or -1 when done never said so.
    int runUntil(const std::function<bool()>& done, int limit = 2000, float dt = 1.0f / 30) {
        for (int i = 1; i <= limit; ++i) {
            pool_->update(dt, dt);
            if (done())
                return i;
        }
        return -1;
    }

    // The sounds of a folder played so far.
    static std::vector<int> playedFrom(uint16_t folder) {
        std::vector<int> out;
        for (const res::Id& id : played())
            if (id.folder == folder)
                out.push_back(id.res);
        return out;
    }

    std::vector<uint8_t> villageSticks_ = tools::democontent::stickPack(0);
    std::vector<uint8_t> forestSticks_ = tools::democontent::stickPack(1);
    std::vector<uint8_t> monkey_ = tools::democontent::monkeyPack();
    std::vector<uint8_t> gorilla_ = tools::democontent::dustClipsPack();
    std::vector<uint8_t> stickSounds_ = tools::democontent::stickSoundsPack();
    std::vector<uint8_t> gorillaSounds_ = tools::democontent::gorillaSoundsPack();
    std::vector<uint8_t> monkeySounds_ = tools::democontent::monkeySoundsPack();
};

}  // namespace vosk::test

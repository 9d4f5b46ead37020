#pragma once

// The places over the data folder the build writes: every file of it in the game's bundle, read
// as the game reads it at start-up (packs, records and tables), in the quest. The tests of the
// built data and those that play it share this one fixture; each builds its place at the
// entries the built tables give it (firstEntryOf).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/file_creator.h"
#include "engine/sound/manager.h"
#include "game/app/game_data.h"
#include "game/maps/bamboo_forest_test_support.h"
#include "game/maps/slashing_hero_test_support.h"
#include "tests/support/built_data.h"

namespace vosk::test {

// Spawn areas of an arena's picture: two at least, standing on the ground, between left and
// right.
inline void expectSpawnAreas(const std::vector<Quad>& quads, float ground, float left,
                             float right) {
    EXPECT_GE(quads.size(), 2u);
    for (const Quad& q : quads) {
        EXPECT_FLOAT_EQ(q.bottom, ground) << "spawn areas stand on the ground";
        EXPECT_GE(q.left, left);
        EXPECT_LE(q.left + q.width, right);
    }
}

class MapDataTest : public ForestTest {
  protected:
    MapDataTest() {
        for (const auto& entry : std::filesystem::directory_iterator(INKBLADE_DATA_DIR)) {
            const std::filesystem::path& path = entry.path();
            const std::string ext = path.extension().string();
            if (ext.size() < 2)
                continue;
            bundle.writeFile(path.stem().string(), ext.substr(1),
                             builtFile(path.filename().string()));
        }
        loadGameData(tables(), profile(), context().random());
        profile().play.gameMode = GameMode::Quest;
    }

    // The first entry of a place's group in the table of the game's mode; -1 without one.
    int firstEntryOf(int group) {
        const ArenaTable& t = tables().arenaTables[context().modeSlot()];
        for (int i = 0; i < t.entryCount; ++i)
            if (t.entries[i].group == group)
                return i;
        return -1;
    }

    // Themes 0 and 1 of a folder each play as a loop the sound manager keeps.
    void expectLoopingThemes(uint16_t folder) {
        const int playing = world.sound.manager.playerCount();
        for (uint16_t theme = 0; theme <= 1; ++theme) {
            auto sound = res::getFile(res::Id(folder, theme));
            ASSERT_TRUE(sound) << folder << " " << theme;
            world.sound.manager.play(sound, true, true);
            EXPECT_EQ(world.sound.manager.playerCount(), playing + theme + 1)
                << "a loop the manager plays";
        }
        stopSounds();
    }

    // Frames until a call starting with until is made, each frame's work after it; every call
    // made on the way. A story event the place posts is ended at once.
    template <class EachFrame>
    std::vector<std::string> playUntil(Map& place, const std::string& until, int maxFrames,
                                       EachFrame each) {
        std::vector<std::string> made;
        for (int frame = 0; frame < maxFrames; ++frame) {
            place.update(1.0f / 30);
            each();
            if (!anyPosted())
                continue;
            for (const std::string& call : calls()) {
                made.push_back(call);
                endPostedStoryEvent(place, call);
                if (call.rfind(until, 0) == 0)
                    return made;
            }
        }
        ADD_FAILURE() << "no " << until << " after " << maxFrames << " frames";
        return made;
    }
    std::vector<std::string> playUntil(Map& place, const std::string& until, int maxFrames) {
        return playUntil(place, until, maxFrames, [] {});
    }
};

}  // namespace vosk::test

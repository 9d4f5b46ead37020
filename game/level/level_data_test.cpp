#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/config.h"
#include "engine/sound/audio_device.h"
#include "engine/sound/manager.h"
#include "game/config/game_configs.h"
#include "game/enemies/actor_types.h"
#include "game/level/level_test_support.h"
#include "game/maps/arena_records.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace vosk {
namespace {

// Levels over the data folder the build wrote: its tables, its configuration files and its
// sound pack, played on OpenAL Soft's null device.
class LevelDataTest : public test::WithAudioDevice<test::LevelTest> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(device()->isOpen());
        for (const auto& entry : std::filesystem::directory_iterator(VOSK_BUILT_DATA_DIR)) {
            const std::filesystem::path& path = entry.path();
            const std::string extension = path.extension().string();
            if (extension != ".csv" && extension != ".xml" && path.filename() != "121.mp")
                continue;
            bundle.writeFile(path.stem().string(), extension.substr(1),
                             test::readFileBytes(path.string()));
        }
        // The records the configuration files fill, unless the application holds them.
        if (ConfigRegistry::instance().find("config_hero") == nullptr)
            configs = std::make_unique<GameConfigs>();
        app->loadGameData();
    }

    std::unique_ptr<GameConfigs> configs;
};

TEST_F(LevelDataTest, QuestLevelsOfTheBuiltStoryPickTheirPlaceAndArena) {
    // The tutorial's three arenas, then the bamboo forest's first.
    const Asked expected[] = {
        {MapClass::TutorialMap, 0, 1},
        {MapClass::TutorialMap, 1, 2},
        {MapClass::TutorialMap, 2, 3},
        {MapClass::BambooForestMap, 3, 1},
    };
    for (int difficulty : {0, 1, 2}) {
        profile().play.gameMode = GameMode::Quest;
        profile().play.difficulty = difficulty;
        for (int level = 0; level < 4; ++level) {
            SCOPED_TRACE("difficulty " + std::to_string(difficulty) + ", level " +
                         std::to_string(level));
            asked.clear();
            test::LogCapture log;
            makeLevel(level);
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_STREQ(mapClassName(asked[0].kind), mapClassName(expected[level].kind));
            EXPECT_EQ(asked[0].level, expected[level].level);
            EXPECT_EQ(asked[0].arena, expected[level].arena);
            // Every level is in the table: none falls back to the bamboo forest.
            EXPECT_EQ(log.text().find("is not in the arena table"), std::string::npos);
        }
    }
}

// The play-through walk plays the easy story's first bamboo-forest level to its end: it needs
// a few easy crew enemies there, and no boss.
TEST_F(LevelDataTest, TheEasyStorysFirstForestLevelHoldsAFewEasyCrewEnemiesAndNoBoss) {
    profile().play.gameMode = GameMode::Quest;
    profile().play.difficulty = 0;
    const ArenaTable& table = app->tables().arenaTables[app->modeSlot()];
    int first = -1;
    for (int i = 0; i < table.entryCount && first < 0; ++i)
        first = table.entries[i].group == 1 ? i : first;
    ASSERT_EQ(first, 3) << "the forest after the three tutorial levels";
    const int key = table.entries[first].number;
    int waves = 0, enemies = 0;
    for (int r = 0; r < table.rowCount; ++r) {
        if (table.rows[r][0] != static_cast<float>(key))
            continue;
        WaveRecord wave;
        waveFromRow(table.rows[r], kRowGroups, wave);
        ++waves;
        for (int code = 0; code < WaveRecord::kTypeCodes; ++code) {
            const WaveEntry& e = wave.entries[code];
            const bool timed = e.interval > 0 && e.countPerInterval > 0;
            if (e.startCount == 0 && !timed)
                continue;
            SCOPED_TRACE("wave " + std::to_string(waves) + ", enemy code " + std::to_string(code));
            EXPECT_TRUE(code == actor_types::kSkipper || code == actor_types::kBoatswain)
                << "only skippers and boatswains";
            EXPECT_FALSE(actor_types::isBoss(code));
            enemies += e.startCount;
            if (timed) {
                // Timed spawns stop: by their end time, or with the wave's time.
                const float until = e.endTime > 0 ? e.endTime : wave.duration;
                ASSERT_GT(until, 0) << "timed spawns without an end";
                enemies +=
                    e.countPerInterval * static_cast<int>((until - e.startTime) / e.interval + 1);
            }
        }
    }
    EXPECT_GE(waves, 1);
    EXPECT_LE(waves, 4);
    EXPECT_GE(enemies, 2);
    EXPECT_LE(enemies, 16) << "a few";
}

TEST_F(LevelDataTest, TheBuiltTimeWarningPlays) {
    auto level = makeLevel(3);
    test::LogCapture log;
    level->timeWarning(true);
    EXPECT_EQ(app->soundManager().playerCount(), 1);
    EXPECT_EQ(log.text().find("ERROR"), std::string::npos) << log.text();
    app->stopAllSounds();
}

}  // namespace
}  // namespace vosk

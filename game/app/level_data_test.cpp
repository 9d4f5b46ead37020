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
#include "game/app/level_test_support.h"
#include "game/config/game_configs.h"
#include "tests/support/log_capture.h"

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
            std::ifstream in(path, std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
            bundle.writeFile(path.stem().string(), extension.substr(1), bytes);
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
        profile().gameMode_ = 0;
        profile().difficulty_ = difficulty;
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

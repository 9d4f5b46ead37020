// A place built on a context of its own, with no game application: what it reads comes from
// the context's profile and tables, and what it wants of the game lands in the context's events.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/app/app.h"
#include "game/app/game_random.h"
#include "game/app/game_tables.h"
#include "game/app/profile.h"
#include "game/app/world_context.h"
#include "game/maps/map.h"

namespace vosk::test {
namespace {

// The forest's rules on the bare base: no managers, arenas laid out by the test.
class LonePlace : public Map {
  public:
    explicit LonePlace(WorldContext& context) : Map(context) {
        setPlace(PlaceId::BambooForest);
        allocateWaves();
    }

    void setArenas(int count, int level, int current) {
        arenas_ = std::make_unique<ArenaRecord[]>(static_cast<size_t>(count));
        arenaCount_ = count;
        for (int i = 0; i < count; ++i)
            arenas_[i] = ArenaRecord{i * 480.0f, (i + 1) * 480.0f, 0, 0, i};
        levelNumber_ = level;
        currentArena_ = current;
    }
    int waveCount() const { return waveCount_; }
};

class StandaloneWorldTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(App::instance(), nullptr) << "no game application"; }

    StandaloneWorld world;
    Profile& profile = world.profile();
};

TEST_F(StandaloneWorldTest, TheLastQuestArenaAsksForTheNextLevelThenASave) {
    profile.play.gameMode = GameMode::Quest;
    profile.powers.unlockLevel = 5;
    profile.play.gameOverTip = 0;
    ScriptedRandom random({2});
    LonePlace place(world.context());
    place.setArenas(3, 4, 2);
    // Without a hero the place counts as lost: the checkpoint restarts the chapter's end.
    place.onWavesFinished();
    EXPECT_EQ(world.events().take(),
              (std::vector<WorldEvent>{WorldEvent::startLevel(7), WorldEvent::saveProgress()}));
    EXPECT_EQ(profile.achievements.completeQuestBambooForest, 1) << "7 is past the grant level";
    EXPECT_EQ(profile.story.checkpointHealth, 0);
    EXPECT_EQ(profile.story.checkpointPowerLevel, 100);
    EXPECT_EQ(profile.play.gameOverTip, 34) << "tip 32 + the draw 2";

    // Once the level is asked for, every later call asks for it again; nothing else is saved.
    place.goToNextArena();
    EXPECT_EQ(world.events().take(), std::vector<WorldEvent>{WorldEvent::startLevel(7)});
}

TEST_F(StandaloneWorldTest, WavesComeFromTheContextsTableOfTheProfilesSlot) {
    profile.play.gameMode = GameMode::Quest;
    // The quest on difficulty 1 reads slot 1; slot 0 stays empty.
    ArenaTable& table = world.tables().arenaTables[1];
    table.entryCount = 1;
    table.entries[0] = ArenaEntry{5, 1, 1};
    table.rowCount = 3;
    for (int r = 0; r < 3; ++r) {
        table.rows[r][0] = 5;
        table.rows[r][1] = 10;  // seconds
    }
    LonePlace place(world.context());
    for (const int difficulty : {0, 1}) {
        profile.play.difficulty = difficulty;
        place.resetWaves();
        place.loadArenaWaves(0);
        EXPECT_EQ(place.waveCount(), difficulty == 1 ? 3 : 0) << difficulty;
    }
    EXPECT_TRUE(world.events().pending().empty());
}

}  // namespace
}  // namespace vosk::test

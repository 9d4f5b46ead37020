/*
 * Checks chooseRecord against a table of cases: difficulties beyond 0 and 1, crew kinds on the
 * stairway map, the four bosses in and out of quest mode and on and off the map, and the
 * projectiles, summoned kinds and samurai that never take a stairway record.
 */
#include "game/config/record_choice.h"

#include <gtest/gtest.h>

namespace vosk {
namespace {

TEST(RecordChoiceTest, DifficultyModeAndMapPickTheInstance) {
    // Only the quest mode is named; chooseRecord only compares against it, so any other numbers
    // stand for the other modes here.
    constexpr int kQuest = kQuestGameMode, kTower = 1, kHardcore = 3, kTwoPlayer = 5;
    struct Case {
        RecordKind kind;
        int difficulty;
        int gameMode;
        bool stairwayMap;
        RecordInstance want;
    };
    // Difficulties 5 and -1 both give hard, because only 0 and 1 pick easy and medium; the hangman
    // rows check the same with stairway records, where hard -1 and 7 both give 2 + 3 = 5.
    const Case cases[] = {
        {RecordKind::kSkipper, 0, kQuest, false, kEasyRecord},
        {RecordKind::kSkipper, 1, kQuest, false, kMediumRecord},
        {RecordKind::kSkipper, 2, kQuest, false, kHardRecord},
        {RecordKind::kSkipper, 5, kQuest, false, kHardRecord},
        {RecordKind::kSkipper, -1, kQuest, false, kHardRecord},
        // Crew kinds have no stairway records.
        {RecordKind::kCaptain, 1, kQuest, true, kMediumRecord},
        {RecordKind::kSwordsman, 0, kQuest, true, kEasyRecord},
        // The four bosses take the stairway record only in quest mode on the stairway map.
        {RecordKind::kGorilla, 0, kQuest, true, kEasyStairwayRecord},
        {RecordKind::kGunslinger, 1, kQuest, true, kMediumStairwayRecord},
        {RecordKind::kPhantom, 2, kQuest, true, kHardStairwayRecord},
        {RecordKind::kHangman, -1, kQuest, true, kHardStairwayRecord},
        {RecordKind::kHangman, 7, kQuest, true, kHardStairwayRecord},
        {RecordKind::kGorilla, 0, kQuest, false, kEasyRecord},
        {RecordKind::kGunslinger, 1, kTower, true, kMediumRecord},
        {RecordKind::kPhantom, 2, kHardcore, true, kHardRecord},
        {RecordKind::kHangman, 0, kTwoPlayer, true, kEasyRecord},
        // Their projectiles, the summoned and the samurai never do.
        {RecordKind::kGunslingerBullet, 1, kQuest, true, kMediumRecord},
        {RecordKind::kHangmanBullet, 2, kQuest, true, kHardRecord},
        {RecordKind::kHangmanMine, 0, kQuest, true, kEasyRecord},
        {RecordKind::kLittleMonkey, 0, kQuest, true, kEasyRecord},
        {RecordKind::kBurningStick, 1, kQuest, true, kMediumRecord},
        {RecordKind::kSamurai, 5, kQuest, true, kHardRecord},
    };
    for (const Case& c : cases) {
        // The table rows carry no names, so the trace prints the failing row's inputs next to the
        // two mismatched instances.
        SCOPED_TRACE(::testing::Message()
                     << "kind " << static_cast<int>(c.kind) << " difficulty " << c.difficulty
                     << " mode " << c.gameMode << " stairway " << c.stairwayMap);
        EXPECT_EQ(chooseRecord(c.kind, c.difficulty, c.gameMode, c.stairwayMap), c.want);
    }
}

}  // namespace
}  // namespace vosk

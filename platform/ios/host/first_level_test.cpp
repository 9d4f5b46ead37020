// The first forest level against the scripted newcomer, reached as a new player reaches it: a
// new story run picked through the menus, the tutorial skipped. On EASY such a player clears
// the level for most seeds; on HARD it loses for some.
#include "platform/ios/host/newcomer_test_support.h"

namespace vosk {
namespace test {
namespace {

class FirstLevelTest : public NewcomerTest {
  protected:
    // A new story run through the menus at the difficulty of the button over the layout key
    // (2 EASY, 6 HARD), the tutorial skipped; the first forest level played by the scripted
    // player until it ends.
    LevelRun playFirstLevel(unsigned seed, int difficultyKey) {
        LevelRun run;
        start(seed);
        if (HasFatalFailure())
            return run;
        EXPECT_TRUE(await<MainMenuView>()) << "main menu";
        frames(10);
        tapButton(2);  // QUEST
        if (!await<DifficultyMenuView>()) {
            ADD_FAILURE() << "no difficulty menu";
            return run;
        }
        tapButton(difficultyKey);
        if (!await<TutorialGameView>()) {
            ADD_FAILURE() << "no tutorial";
            return run;
        }
        frames(30);
        auto* tutorial = dynamic_cast<TutorialGameView*>(top());
        if (!tutorial || !tutorial->skipButton()) {
            ADD_FAILURE() << "no skip button";
            return run;
        }
        tapAt(tutorial->skipButton()->rect());
        if (!await<SkipTutorialDialog>()) {
            ADD_FAILURE() << "no skip question";
            return run;
        }
        tapButton(3);  // YES
        if (!runUntil([&] { return map() && !game().callPending(); }, 240)) {
            ADD_FAILURE() << "no forest";
            return run;
        }
        const int level = gameView()->levelNumber();
        const int kills = game().profile().play.killCount;
        playLevel(level, run);
        run.kills = game().profile().play.killCount - kills;
        return run;
    }

    // Five seeds at a difficulty: the outcomes, each reported.
    std::vector<LevelRun> playSeeds(const char* name, int difficultyKey) {
        std::vector<LevelRun> runs;
        for (unsigned seed = 1; seed <= 5; ++seed) {
            runs.push_back(playFirstLevel(seed, difficultyKey));
            const LevelRun& r = runs.back();
            std::printf("%s seed %u: %s after %.1f s, %d strokes, %d kills, lowest health %.0f\n",
                        name, seed, nameOf(r.outcome), static_cast<double>(r.seconds), r.strokes,
                        r.kills, static_cast<double>(r.lowestHealth));
            std::fflush(stdout);
            if (HasFatalFailure())
                break;
        }
        return runs;
    }
};

TEST_F(FirstLevelTest, OnEasyANewcomerClearsIt) {
    const std::vector<LevelRun> runs = playSeeds("EASY", 2);
    EXPECT_GE(count(runs, Outcome::Cleared), 4);
}

TEST_F(FirstLevelTest, OnHardItStillChallenges) {
    const std::vector<LevelRun> runs = playSeeds("HARD", 6);
    EXPECT_GE(count(runs, Outcome::Lost), 2);
}

}  // namespace
}  // namespace test
}  // namespace vosk

// The hangman's challenge over the built data: the level starts from the challenge table, the
// hangman seizes the hero and walks its first run, and the frame with its mines lying on the
// forest floor is kept as a PNG in the build folder (level-pictures) to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/app/game_random.h"
#include "game/enemies/actor_types.h"
#include "game/enemies/hangman.h"
#include "game/enemies/hangman_mine.h"
#include "platform/ios/host/level_picture_test_support.h"

namespace vosk {
namespace {

namespace fs = std::filesystem;
namespace types = actor_types;

class HangmanLevelTest : public test::LevelPictureTest {
  protected:
    // The challenge whose title is given; -1 when the table has none.
    int challengeTitled(const std::string& title) const {
        for (int i = 0; i < app->tables().challengeCount; ++i)
            if (app->tables().challenges[i].title == title)
                return i;
        return -1;
    }
    Hangman* hangman() {
        ActorManager* p = pool();
        for (int i = 0; p && i < p->count(); ++i)
            if (Actor* a = p->actorAt(i); a && a->typeCode() == types::kHangman)
                return static_cast<Hangman*>(a);
        return nullptr;
    }
    int lyingMines() {
        int n = 0;
        ActorManager* p = pool();
        for (int i = 0; p && i < p->count(); ++i)
            if (Actor* a = p->actorAt(i); a && a->typeCode() == types::kHangmanMine)
                n += static_cast<HangmanMine*>(a)->action() == HangmanMine::kLying;
        return n;
    }
};

TEST_F(HangmanLevelTest, TheHangmansChallengeRunsOneRunAndLeavesItsMinesOnTheFloor) {
    const int challenge = challengeTitled("The Hangman");
    ASSERT_GE(challenge, 0);
    Profile& p = app->profile();
    p.play.gameMode = GameMode::Challenge;
    p.play.challengeIndex = challenge;
    seedGameRandom(2);
    play(challenge, 1);
    Hangman* hm = nullptr;
    for (int frame = 0; frame < 60 * 10 && !(hm = hangman()); ++frame)
        app->frame(1.0f / 60);
    ASSERT_NE(hm, nullptr) << "the challenge's wave brings the hangman";
    EXPECT_EQ(hm->mode(), Hangman::kRun);
    // Its first run, then the mines settle on the floor.
    for (int frame = 0; frame < 60 * 40 && hm->mode() == Hangman::kRun; ++frame)
        app->frame(1.0f / 60);
    ASSERT_EQ(hm->mode(), Hangman::kWaiting);
    for (int i = 0; i < 10; ++i)
        app->frame(1.0f / 60);
    EXPECT_GE(lyingMines(), 1);

    const fs::path folder = fs::path(VOSK_LEVEL_PICTURES);
    fs::create_directories(folder);
    const std::string path = (folder / "hangman-mines.png").string();
    const ScreenImage shown = screen();
    ASSERT_TRUE(writePng(path, shown));
    ScreenImage kept;
    ASSERT_TRUE(readPng(path, kept));
    EXPECT_EQ(kept.rgba, shown.rgba);
    // The mines' dark iron and the hangman's cloth show: drawn figures, not placeholders.
    int iron = 0;
    for (size_t i = 0; i < kept.rgba.size(); i += 4)
        iron += std::abs(kept.rgba[i] - 40) < 14 && std::abs(kept.rgba[i + 1] - 40) < 14 &&
                std::abs(kept.rgba[i + 2] - 46) < 14;
    EXPECT_GT(iron, 60) << "see " << path;
}

}  // namespace
}  // namespace vosk

// The forest's challenges with the gunslinger and with the phantom over the built data: each
// level starts from the challenge table and runs until its boss acts (a bullet flies; summoned
// monkeys walk), and that frame is kept as a PNG in the build folder (level-pictures).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "game/app/game_random.h"
#include "game/enemies/actor_types.h"
#include "game/enemies/little_monkey.h"
#include "platform/ios/host/level_picture_test_support.h"

namespace vosk {
namespace {

namespace fs = std::filesystem;
namespace types = actor_types;

class GunslingerLevelTest : public test::LevelPictureTest {
  protected:
    int challengeTitled(const std::string& title) const {
        for (int i = 0; i < app->tables().challengeCount; ++i)
            if (app->tables().challenges[i].title == title)
                return i;
        return -1;
    }
    // Active actors of a type (in an action, and nearer the hero than near when given).
    int count(int type, int action = -1, float near = -1) {
        int n = 0;
        ActorManager* p = pool();
        for (int i = 0; p && i < p->count(); ++i) {
            Actor* a = p->actorAt(i);
            if (!a || a->typeCode() != type || a->state() != Actor::kActive)
                continue;
            if (near >= 0 && std::abs(a->position().x - p->heroPosition().x) >= near)
                continue;
            n += action < 0 || static_cast<SingleBodyEnemy*>(a)->action() == action;
        }
        return n;
    }
    // Starts the challenge and runs frames of 1/60 s until acted says so, at most seconds.
    template <typename Acted>
    bool playUntil(const std::string& title, int seed, float seconds, Acted acted) {
        const int challenge = challengeTitled(title);
        EXPECT_GE(challenge, 0) << title;
        if (challenge < 0)
            return false;
        Profile& p = app->profile();
        p.play.gameMode = GameMode::Challenge;
        p.play.challengeIndex = challenge;
        seedGameRandom(static_cast<unsigned>(seed));
        play(challenge, 1);
        for (int frame = 0; frame < static_cast<int>(60 * seconds); ++frame) {
            app->frame(1.0f / 60);
            if (acted())
                return true;
        }
        return false;
    }
    void keepPicture(const std::string& name) {
        const fs::path folder = fs::path(VOSK_LEVEL_PICTURES);
        fs::create_directories(folder);
        const std::string path = (folder / name).string();
        const ScreenImage shown = screen();
        ASSERT_TRUE(writePng(path, shown));
        ScreenImage kept;
        ASSERT_TRUE(readPng(path, kept));
        EXPECT_EQ(kept.rgba, shown.rgba);
    }
};

TEST_F(GunslingerLevelTest, TheGunslingersChallengeDropsItInAndABulletFlies) {
    ASSERT_TRUE(playUntil("Quick Draw", 3, 30, [&] { return count(types::kGunslingerBullet) > 0; }))
        << "the gunslinger drops in and shoots";
    EXPECT_EQ(count(types::kGunslinger), 1);
    // Kept once a bullet is about to reach the hero, in the picture.
    for (int i = 0; i < 60 * 10 && count(types::kGunslingerBullet, -1, 120) == 0; ++i)
        app->frame(1.0f / 60);
    EXPECT_GT(count(types::kGunslingerBullet, -1, 120), 0);
    keepPicture("gunslinger-shot.png");
}

TEST_F(GunslingerLevelTest, ThePhantomsChallengeSendsItsMonkeysWalking) {
    ASSERT_TRUE(playUntil("Phantom Troupe", 4, 30, [&] {
        return count(types::kLittleMonkey, LittleMonkey::kWalk) > 0;
    })) << "the phantom summons monkeys that walk";
    EXPECT_EQ(count(types::kPhantom), 1);
    for (int i = 0; i < 60 * 10 && count(types::kLittleMonkey, -1, 150) == 0; ++i)
        app->frame(1.0f / 60);
    EXPECT_GT(count(types::kLittleMonkey, -1, 150), 0);
    keepPicture("phantom-monkeys.png");
}

}  // namespace
}  // namespace vosk

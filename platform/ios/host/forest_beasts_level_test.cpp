// The forest's beasts over the built data: the level after its crew brings burning sticks and
// little monkeys, and its boss arena opens with the gorilla dropping from above; a frame of each
// is kept as a PNG in the build folder (level-pictures) to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "game/app/game_random.h"
#include "game/enemies/actor_types.h"
#include "game/enemies/gorilla.h"
#include "platform/ios/host/level_picture_test_support.h"

namespace vosk {
namespace {

namespace fs = std::filesystem;
namespace types = actor_types;

class ForestBeastsLevelTest : public test::LevelPictureTest {
  protected:
    // A level past the forest's power lesson: its later arenas are open.
    void playLate(int level) {
        app->profile().upgrades.powerActive[2] = true;
        app->profile().commitProgress();
        play(level, 1);
    }

    // Pixels near a colour, a channel within 14.
    static int near(const ScreenImage& image, int r, int g, int b) {
        int n = 0;
        for (size_t i = 0; i < image.rgba.size(); i += 4)
            n += std::abs(image.rgba[i] - r) < 14 && std::abs(image.rgba[i + 1] - g) < 14 &&
                 std::abs(image.rgba[i + 2] - b) < 14;
        return n;
    }
    // Writes the screen as a PNG and reads it back unchanged.
    ScreenImage keep(const std::string& name) {
        const fs::path folder = fs::path(VOSK_LEVEL_PICTURES);
        fs::create_directories(folder);
        const std::string path = (folder / name).string();
        const ScreenImage shown = screen();
        EXPECT_TRUE(writePng(path, shown));
        ScreenImage kept;
        EXPECT_TRUE(readPng(path, kept));
        EXPECT_EQ(kept.rgba, shown.rgba);
        return kept;
    }
};

// The tutorial's three arenas and the forest's six come first: the beasts' level is number 10,
// the gorilla's arena 11.
TEST_F(ForestBeastsLevelTest, TheBeastsLevelBringsSticksAndMonkeys) {
    const int level = storyEntry(10);
    ASSERT_GE(level, 0);
    seedGameRandom(5);
    playLate(level);
    const std::set<int> beasts = {types::kBurningStick, types::kLittleMonkey};
    std::set<int> seen;
    for (int frame = 0; frame < 60 * 40 && seen.size() < beasts.size(); ++frame) {
        app->frame(1.0f / 60);
        for (int code : kindsInPool(beasts))
            seen.insert(code);
    }
    EXPECT_EQ(beasts, seen);
    // The monkeys land and the sticks roll in.
    for (int frame = 0; frame < 60 * 4; ++frame)
        app->frame(1.0f / 60);
    const ScreenImage kept = keep("forest-beasts.png");
    // The monkey's brown fur or the sticks' bark: drawn figures, not placeholders.
    EXPECT_GT(near(kept, 120, 78, 44) + near(kept, 96, 66, 40), 30);
}

TEST_F(ForestBeastsLevelTest, TheBossArenaOpensWithTheGorillaDroppingFromAbove) {
    const int level = storyEntry(11);
    ASSERT_GE(level, 0);
    app->profile().story.resumeCheckpoint = true;  // no opening cutscene
    seedGameRandom(5);
    playLate(level);
    Gorilla* gorilla = nullptr;
    for (int frame = 0; frame < 60 * 30 && !gorilla; ++frame) {
        app->frame(1.0f / 60);
        ActorManager* p = pool();
        for (int i = 0; p && i < p->count(); ++i)
            if (Actor* a = p->actorAt(i); a && a->typeCode() == types::kGorilla)
                gorilla = static_cast<Gorilla*>(a);
    }
    ASSERT_NE(gorilla, nullptr);
    EXPECT_EQ(pool()->bossTypeCode(), types::kGorilla);
    // Its first landing, then the frame a moment after.
    for (int frame = 0; frame < 60 * 10 && gorilla->action() != Gorilla::kLanding; ++frame)
        app->frame(1.0f / 60);
    EXPECT_EQ(gorilla->action(), Gorilla::kLanding);
    for (int i = 0; i < 6; ++i)
        app->frame(1.0f / 60);
    const ScreenImage kept = keep("forest-gorilla.png");
    EXPECT_GT(near(kept, 46, 44, 48) + near(kept, 30, 28, 32), 200) << "its dark hide";
}

}  // namespace
}  // namespace vosk

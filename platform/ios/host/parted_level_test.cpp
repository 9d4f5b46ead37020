// The forest's second level over the built data: the brute, the swordsman and the captain come
// in waves, each once the one before it has fallen; the frame with the swordsman on the screen,
// and the first captain's tip a moment after he comes, are kept as PNGs in the build folder
// (level-pictures) to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "game/app/game_random.h"
#include "game/enemies/actor_types.h"
#include "platform/ios/host/level_picture_test_support.h"

namespace vosk {
namespace {

namespace fs = std::filesystem;
namespace types = actor_types;

class PartedLevelTest : public test::LevelPictureTest {
  protected:
    // The same waves every run.
    static constexpr unsigned kSeed = 3;

    // Whether a kind stands in play on the screen (its feet at least 40 points inside).
    bool onScreen(int code) {
        auto* game = dynamic_cast<GameView*>(app->viewStack_.top());
        auto* level = game ? dynamic_cast<Level*>(game->level()) : nullptr;
        ActorManager* p = pool();
        for (int i = 0; level && p && i < p->count(); ++i) {
            const Actor* a = p->actorAt(i);
            const float x = a ? a->position().x + level->viewOffset().x : -1;
            if (a && a->typeCode() == code && a->state() == Actor::kActive && x > 40 &&
                x < static_cast<float>(w) - 40)
                return true;
        }
        return false;
    }
};

TEST_F(PartedLevelTest, TheForestsSecondLevelBringsEachPartedKindAndIsKeptAsAPicture) {
    // The tutorial's three arenas, then the forest's: its second is arena number 5.
    const int second = storyEntry(5);
    ASSERT_GE(second, 0);
    seedGameRandom(kSeed);
    play(second, 1);
    // The hero stands idle and cuts nothing, so each wave is cleared here once its parted kind
    // has come: the brute's crew at once, the swordsman once he is kept on the picture.
    const std::set<int> parted = {types::kBrute, types::kCaptain, types::kSwordsman};
    const fs::path folder = fs::path(VOSK_LEVEL_PICTURES);
    fs::create_directories(folder);
    const std::string path = (folder / "forest-parted.png").string();
    std::set<int> seen;
    ScreenImage shown;
    for (int frame = 0; frame < 60 * 40 && seen.size() < parted.size(); ++frame) {
        app->frame(1.0f / 60);
        if (frame % 15 != 0)
            continue;
        for (int code : kindsInPool(parted))
            seen.insert(code);
        if (seen.count(types::kBrute) && !seen.count(types::kSwordsman)) {
            map()->deleteActorsOfType(types::kBrute);
            map()->deleteActorsOfType(types::kSkipper);
        }
        if (shown.rgba.empty() && onScreen(types::kSwordsman)) {
            shown = screen();
            map()->deleteActorsOfType(types::kSwordsman);
        }
    }
    EXPECT_EQ(parted, seen) << "each comes before the idle hero falls";
    ASSERT_FALSE(shown.rgba.empty()) << "the swordsman on the screen";

    ASSERT_TRUE(writePng(path, shown));
    ScreenImage kept;
    ASSERT_TRUE(readPng(path, kept));
    EXPECT_EQ(kept.width, w);
    EXPECT_EQ(kept.height, h);
    EXPECT_EQ(kept.rgba, shown.rgba);
    // The swordsman's navy coat is the only one of its kind in the forest: a drawn figure.
    int coat = 0;
    for (size_t i = 0; i < kept.rgba.size(); i += 4)
        coat += std::abs(kept.rgba[i] - 40) < 12 && std::abs(kept.rgba[i + 1] - 44) < 12 &&
                std::abs(kept.rgba[i + 2] - 70) < 12;
    EXPECT_GT(coat, 100) << "see " << path;

    // The first captain's tip stands over the screen's middle once it has faded in: its words
    // white on its dark panel, where the sky and the stalks no longer show.
    for (int i = 0; i < 40; ++i)
        app->frame(1.0f / 60);
    const ScreenImage tip = screen();
    int words = 0, panel = 0;
    for (int y = 135; y < 185; ++y) {
        for (int x = 145; x < 335; ++x) {
            const Rgba c = tip.at(x, y);
            words += c.r > 200 && c.g > 200 && c.b > 200;
            panel += c.r < 110 && c.g < 90 && c.b < 90;
        }
    }
    ASSERT_TRUE(writePng((folder / "forest-captain-tip.png").string(), tip));
    EXPECT_GT(words, 150) << "the tip's words";
    EXPECT_GT(panel, 4000) << "its panel";
}

}  // namespace
}  // namespace vosk

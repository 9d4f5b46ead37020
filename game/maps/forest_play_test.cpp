#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/engine.h"
#include "engine/render/gl.h"
#include "game/enemies/actor.h"
#include "game/enemies/actor_manager.h"
#include "game/maps/map_data_test_support.h"
#include "game/maps/slashing_hero_test_support.h"

namespace vosk::test {
namespace {

// The game over the whole data folder the build wrote, before the third power.
class ForestPlayTest : public MapDataTest {
  protected:
    ForestPlayTest() { profile().upgrades.powerActive[2] = false; }
};

TEST_F(ForestPlayTest, QuestLevelThreePlaysToTheNextLevel) {
    ForestPlace place(3, 1);
    EXPECT_EQ(posted(), (std::vector<std::string>{"StoryEvent -10000"}));
    auto* hero = new SlashingHero(&place);
    place.heroManager_.reset(hero);
    ASSERT_EQ(place.arenaCount(), 1);
    ASSERT_EQ(place.waveCount(), 3) << "the demo table's first forest arena";
    int frames = 0, mostAlive = 0;
    while (!anyPosted() && frames < 3000) {
        place.update(1.0f / 30);
        mostAlive = std::max(mostAlive, place.actorManager()->countNotCutApart());
        ++frames;
    }
    ASSERT_TRUE(anyPosted()) << "no level posted after " << frames << " frames";
    EXPECT_GT(frames, 20 * 30) << "the second wave lasts 20 s";
    EXPECT_EQ(hero->finished, 1);
    // Every enemy the three waves brought was cut down: 2 skippers; 1 boatswain and timed
    // skippers; 2 boatswains and 2 skippers.
    EXPECT_GE(hero->kills.size(), 8u);
    EXPECT_GE(mostAlive, 2);
    for (int type : hero->kills)
        EXPECT_TRUE(isCrew(type)) << type;
    // Quest level 3 before the third power leads to level 2.
    EXPECT_EQ(posted(), (std::vector<std::string>{"StartLevel 2"}));
}

TEST_F(ForestPlayTest, ADemoFrameShowsBackdropGroundAndAStageTintedEnemy) {
    ForestPlace place(3, 1);
    posted();
    place.actorManager()->clear();
    ASSERT_TRUE(place.actorManager()->spawnSkipper({240, 70}, false));
    const Actor* skipper = builtPool(place)->actorAt(0);
    ASSERT_NE(skipper, nullptr);
    // It waits right of the arena, then walks in.
    for (int frame = 0; frame < 300 && skipper->position().x > 400; ++frame)
        place.update(1.0f / 30);
    ASSERT_LE(skipper->position().x, 400);
    const Vec2<float> at = skipper->position();
    const Vec2<float> offset(240 - at.x, 0);
    const auto near = [](const Rgba& a, const Rgba& b) {
        return std::abs(a.r - b.r) < 14 && std::abs(a.g - b.g) < 14 && std::abs(a.b - b.b) < 14;
    };
    std::vector<Rgba> enemy;
    for (const Rgba& stage : {Rgba(255, 0, 0, 255), Rgba(0, 0, 255, 255)}) {
        place.stageColor_ = stage;
        vre::gl::clearColor(0, 0, 0, 1);
        vre::gl::clear(GL_COLOR_BUFFER_BIT);
        // The whole 480 x 320 canvas, which the 32 x 32 test context shows scaled down.
        world.engine.setViewport(Rect<float>(0, 0, 480, 320));
        place.draw(offset, Rect<float>(0, 0, 480, 320), Transform{});
        world.engine.flush();
        // 15 x 10 units a pixel: the sky high up, the ground at the bottom, the enemy's body.
        int skyPixels = 0;
        for (int x = 0; x < 32; ++x)
            skyPixels += near(gl.pixel(x, 30), Rgba(236, 242, 214, 255));
        EXPECT_GT(skyPixels, 8) << "the pale sky between the stalks";
        int groundPixels = 0;
        for (int x = 0; x < 32; ++x)
            groundPixels += near(gl.pixel(x, 4), Rgba(104, 88, 58, 255));
        EXPECT_GT(groundPixels, 4) << "the arena's brown ground";
        // The enemy stands at screen x 240: its body in the stage colour, nothing else there
        // in it.
        int tinted = 0;
        for (int y = static_cast<int>(at.y / 10); y < static_cast<int>(at.y / 10) + 10; ++y)
            for (int x = 13; x <= 19; ++x) {
                const Rgba c = gl.pixel(x, y);
                const bool red = c.r > 40 && c.g < 20 && c.b < 20;
                const bool blue = c.b > 40 && c.g < 20 && c.r < 20;
                tinted += stage.r == 255 ? red : blue;
            }
        enemy.push_back(Rgba(static_cast<uint8_t>(tinted), 0, 0, 0));
    }
    EXPECT_GE(enemy[0].r, 4) << "red, in the red stage colour";
    EXPECT_GE(enemy[1].r, 4) << "blue, in the blue one";
    EXPECT_FALSE(world.overrideSpriteColour);
}

}  // namespace
}  // namespace vosk::test

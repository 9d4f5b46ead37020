#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/render/batch.h"
#include "engine/render/engine.h"
#include "engine/render/gl.h"
#include "engine/scene/animation.h"
#include "engine/scene/file_creator.h"
#include "game/hero/hero.h"
#include "game/hero/hero_manager.h"
#include "game/hero/hero_test_access.h"
#include "game/hero/hero_test_support.h"
#include "tests/support/built_data.h"

namespace vosk::test {
namespace {

// A world over the data folder the build wrote.
class HeroDemoDataTest : public WorldTest {
  protected:
    HeroDemoDataTest() {
        for (const char* pack : {"33", "78", "79", "119", "121", "134"})
            bundle.writeFile(pack, "mp", builtFile(std::string(pack) + ".mp"));
        const std::vector<uint8_t> tuning = builtFile("config_hero.xml");
        std::istringstream xml(std::string(tuning.begin(), tuning.end()));
        ConfigRegistry::instance().load(xml);
        for (int i = 0; i < 4; ++i) {
            world.tables().lifePrices.prices[i].value = 100 + 20.0f * i;
            world.tables().staminaPrices.prices[i].value = 50 + 10.0f * i;
        }
        world.tables().lifePrices.topValue = 160;
        world.tables().staminaPrices.topValue = 80;
        profile().play.gameMode = GameMode::Quest;
    }
    ~HeroDemoDataTest() override { stopSounds(); }

    snd::AudioDevice audio;
    FakeMap map;
    FakeHeroManager manager;
};

TEST_F(HeroDemoDataTest, BuildsTheDefaultHero) {
    Hero hero(&manager, &map, {200, 30}, 0, kFirstPlayerHeroId);
    for (int i = 0; i < Hero::kUsedClips; ++i) {
        const HeroClip& clip = hero.clip(i);
        ASSERT_TRUE(clip.animation) << i;
        EXPECT_EQ(clip.animation->id, res::Id(33, i));
        EXPECT_GT(clip.animation->length, 0) << i;
    }
    EXPECT_NEAR(hero.motion().bodyWidth, 20, 0.01f);
    // The feet stand on the hero's y, the anchor on its x.
    EXPECT_FLOAT_EQ(
        hero.position().y + hero.motion().bodyOffset.y + hero.feetOutline().boundingRect().bottom(),
        30);
    EXPECT_FLOAT_EQ(hero.motion().bodyOffset.x, 0);
    // The body's first child runs a track of its own length.
    hero.setState(kHeroStanding);
    EXPECT_GT(AnimationControl(hero.bodyNode()).length(), 0);
    EXPECT_FALSE(hero.animationOutline().empty());
}

TEST_F(HeroDemoDataTest, DrawsTheBodyAndTheTrail) {
    Hero hero(&manager, &map, {200, 30}, 0, kFirstPlayerHeroId);
    hero.setState(kHeroStanding);
    world.engine.flush();
    world.engine.setViewport(Rect<float>(0, 0, 480, 320));
    HeroTestAccess::vitals(hero).hitFlash.time = 0.2f;
    hero.drawBody({0, 0}, Transform{});
    HeroTestAccess::stroke(hero).timeLimit = 1;
    HeroTestAccess::stroke(hero).pointCount = 2;
    HeroTestAccess::stroke(hero).points[0] = {0, 0, 1, 0, 100, 100, 0, 0};
    HeroTestAccess::stroke(hero).points[1] = {0, 1, 1, 40, 140, 100, 0, 0};
    hero.drawTrail({0, 0}, Transform{});
    int body = 0, trail = 0;
    for (const vre::Batch& batch : world.engine.batches())
        for (const vre::DrawElement& element : batch.elements())
            if (const auto* sprite = dynamic_cast<const SpriteElement*>(&element)) {
                body += sprite->color() == hero.vitals().hitFlash.colour;
                trail += sprite->color() == Rgba(255, 0, 0, 255);
            }
    EXPECT_GE(body, 5) << "every body part takes the damage colour";
    EXPECT_GE(trail, 7);
    world.engine.flush();
}

// On Mesa: a stroke cut across the middle of the screen leaves a red trail there.
TEST_F(HeroDemoDataTest, TrailReachesTheScreen) {
    Hero hero(&manager, &map, {200, 30}, 0, kFirstPlayerHeroId);
    hero.setState(kHeroStanding);
    world.engine.flush();
    vre::gl::clearColor(0, 0, 0, 1);
    vre::gl::clear(GL_COLOR_BUFFER_BIT);
    world.engine.setViewport(Rect<float>(0, 0, 480, 320));
    HeroTestAccess::stroke(hero).timeLimit = 1;
    HeroTestAccess::stroke(hero).pointCount = 2;
    HeroTestAccess::stroke(hero).points[0] = {0, 0, 1, 0, 0, 160, 0, 0};
    HeroTestAccess::stroke(hero).points[1] = {0, 1, 1, 480, 480, 160, 0, 0};
    hero.drawTrail({0, 0}, Transform{});
    world.engine.flush();
    // The 480 x 320 canvas covers the 32 x 32 pixels of the test context: the soft stamps fill
    // part of each pixel they cross, in pure red.
    const Rgba middle = gl.pixel(16, 16);
    EXPECT_GT(middle.r, 60);
    EXPECT_LT(middle.g, 10);
    EXPECT_LT(middle.b, 10);
    const Rgba above = gl.pixel(16, 28);
    EXPECT_LT(above.r, 40) << "nothing away from the stroke";
}

// On Mesa: a hit turns the hero red and lets the ground show through it; once the flash is
// over the hero looks as before, in his own colours.
TEST_F(HeroDemoDataTest, AHitShowsOnTheHero) {
    Hero hero(&manager, &map, {200, 30}, 0, kFirstPlayerHeroId);
    hero.setState(kHeroStanding);
    const Rgba ground(0, 150, 0, 255);
    // The hero six times its size over the 32 x 32 pixels of the test context (15 x 10 units
    // a pixel): its feet at the bottom middle.
    const Transform zoom{6, 0, 240 - 6 * 200, 0, 6, 10 - 6 * 30};
    const auto frame = [&] {
        world.engine.flush();
        vre::gl::clearColor(0, ground.g / 255.0f, 0, 1);
        vre::gl::clear(GL_COLOR_BUFFER_BIT);
        world.engine.setViewport(Rect<float>(0, 0, 480, 320));
        world.overrideSpriteColour = false;
        hero.drawBody({0, 0}, zoom);
        world.engine.flush();
        return gl.readPixels(0, 0, 32, 32);
    };
    // The face and hands in their own colour, and the pixels the hero covers.
    const auto skin = [](const std::vector<Rgba>& pixels) {
        return std::count_if(pixels.begin(), pixels.end(),
                             [](const Rgba& p) { return p.r > 200 && p.g > 150 && p.b > 100; });
    };
    const auto covered = [&](const std::vector<Rgba>& pixels, int i) {
        const Rgba& p = pixels[static_cast<size_t>(i)];
        return std::abs(p.r - ground.r) + std::abs(p.g - ground.g) + std::abs(p.b - ground.b) > 30;
    };

    const std::vector<Rgba> plain = frame();
    EXPECT_GT(skin(plain), 4);
    ASSERT_TRUE(hero.takeHit(5, Rect<float>(190, 30, 20, 50), 2));
    const std::vector<Rgba> hit = frame();
    int body = 0, red = 0, seeThrough = 0;
    for (int i = 0; i < 32 * 32; ++i) {
        if (!covered(plain, i))
            continue;
        ++body;
        const Rgba& p = hit[static_cast<size_t>(i)];
        red += p.r > p.g + 50 && p.r > p.b + 50;
        // Alone the flash colour would leave a green of 48: the ground shows through.
        seeThrough += p.g > 63;
    }
    EXPECT_GT(body, 60);
    // The drawn pictures are coloured and dark: a flash that only tinted them would leave them
    // near black. Only the soft rims of the outline, mostly ground, may fall short of red.
    EXPECT_GE(red, body * 95 / 100) << "the whole hero is drawn in the flash colour";
    EXPECT_GT(seeThrough, body / 2);
    EXPECT_EQ(skin(hit), 0);

    // Half a second later the hero looks itself again.
    for (int i = 0; i < 16; ++i)
        hero.update(1.0f / 30);
    EXPECT_GT(skin(frame()), 4);
}

TEST_F(HeroDemoDataTest, SoundsArePlayable) {
    for (int i = 0; i < 24; ++i)
        EXPECT_TRUE(res::getFile(res::Id(119, static_cast<uint16_t>(i)))) << i;
    EXPECT_TRUE(res::getFile(res::Id(121, 5)));
    EXPECT_TRUE(res::getFile(res::Id(121, 6)));
    Hero hero(&manager, &map, {200, 30}, 0, kFirstPlayerHeroId);
    HeroTestAccess::phase(hero).survivalTime = 1;
    hero.setState(kHeroRunning);
    EXPECT_TRUE(HeroTestAccess::runLoop(hero).isPlaying());
}

// Every power clip plays on the effect node for as long as its track lasts, and every power
// sound loads; the WATER strike runs its course.
TEST_F(HeroDemoDataTest, PlaysEveryEffectClipAndPowerSound) {
    struct ClipHero : Hero {
        using Hero::effectQueue_;
        using Hero::Hero;
    } hero(&manager, &map, {200, 30}, 0, kFirstPlayerHeroId);
    for (int i = 0; i < Hero::kEffectClipCount; ++i) {
        const HeroClip& clip = hero.effectClip(i);
        ASSERT_TRUE(clip.animation) << i;
        hero.effectQueue_->clear();
        hero.playEffectClip(i, i == 0 || i == 11);
        const AnimationControl control(hero.effectNode());
        EXPECT_GT(control.length(), 0) << "a key-0 track on the first child, clip " << i;
        EXPECT_EQ(control.length(), clip.animation->length) << i;
        hero.effectNode()->update(control.length() + 0.01f);
        // The WIND clip and the WATER burst must end for their power to end.
        if (i == 0 || i == 12) {
            EXPECT_GE(AnimationControl(hero.effectNode()).time(), control.length()) << i;
        }
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(res::getFile(res::Id(134, static_cast<uint16_t>(i)))) << i;
    HeroTestAccess::powers(hero).timers[1] = 1;
    hero.updatePowerSound();
    EXPECT_TRUE(HeroTestAccess::powerLoop(hero).isPlaying());

    // WATER: the strike falls, bursts with clip 12 once, and the hero goes on.
    hero.setState(kHeroStanding);
    HeroTestAccess::phase(hero).state = kHeroGesture;
    hero.activatePower(kPowerWater);
    for (int frame = 0; frame < 300 && hero.powers().code == kPowerWater; ++frame)
        hero.update(1.0f / 30);
    EXPECT_EQ(hero.powers().code, kPowerNone);
    EXPECT_EQ(hero.motion().strikePosition.y, 100);
    EXPECT_EQ(hero.state(), kHeroPowerDone);
}

TEST_F(HeroDemoDataTest, TheManagerDrawsTheHeroWithItsShadow) {
    HeroManager heroes(&map);
    ASSERT_TRUE(heroes.spawnHero({200, 0}));
    heroes.firstPlayerHero()->setState(kHeroStanding);
    world.engine.flush();
    world.engine.setViewport(Rect<float>(0, 0, 480, 320));
    heroes.drawShadows({0, 0}, Rect<float>(0, 0, 480, 320), Transform{});
    int shadows = 0;
    for (const vre::Batch& batch : world.engine.batches())
        for (const vre::DrawElement& element : batch.elements())
            if (const auto* sprite = dynamic_cast<const SpriteElement*>(&element))
                shadows += sprite->color() == Rgba(0, 0, 0, 255);
    EXPECT_EQ(shadows, 1);
    world.engine.flush();
}

}  // namespace
}  // namespace vosk::test

/*
 * Checks how a hero draws by reading the sprites the render engine holds before its flush. It
 * covers the body's colour under flash and wind, its mirroring by skin and facing, and the trail's
 * stamp counts, sizes, colours and batching, and when the trail is skipped. Each case draws, reads
 * the batches through drawn or spriteBatches, then calls nextFrame to flush. That way no case sees
 * another case's sprites.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/batch.h"
#include "engine/render/engine.h"
#include "game/hero/hero.h"
#include "game/hero/hero_test_access.h"
#include "game/hero/hero_test_support.h"

namespace vosk::test {
namespace {

// One sprite the frame would draw, as the render engine holds it before the flush.
struct Drawn {
    // Length from the sprite's corner 0 to corner 2; the tests tell the trail sprites apart by
    // this size.
    float width;
    // Midpoint of corners 0 and 3.
    Vec2<float> centre;
    Rgba colour;
};

class HeroDrawingTest : public HeroTest {
  protected:
    // Starts each test with an empty engine and the full viewport.
    HeroDrawingTest() { nextFrame(); }

    // Drops what was drawn; the next frame sees the whole canvas.
    void nextFrame() {
        world.engine.flush();
        world.engine.setViewport(Rect<float>(0, 0, 480, 320));
    }

    // Sprites only, in the order the batches and their elements hold them, which is the order they
    // were stamped.
    std::vector<Drawn> drawn() {
        std::vector<Drawn> out;
        for (const vre::Batch& batch : world.engine.batches())
            for (const vre::DrawElement& element : batch.elements()) {
                const auto* sprite = dynamic_cast<const SpriteElement*>(&element);
                if (!sprite)
                    continue;
                const Vec2<float>* c = sprite->corners();
                const Vec2<float> across = c[2] - c[0];
                out.push_back(
                    {std::sqrt(dot(across, across)), (c[0] + c[3]) * 0.5f, sprite->color()});
            }
        return out;
    }
    // The batches that hold sprites.
    int spriteBatches() {
        // Counts a batch once, however many sprites it holds.
        int n = 0;
        for (const vre::Batch& batch : world.engine.batches())
            for (const vre::DrawElement& element : batch.elements())
                if (dynamic_cast<const SpriteElement*>(&element)) {
                    ++n;
                    break;
                }
        return n;
    }
    // Sizes match within 0.01.
    static int countWidth(const std::vector<Drawn>& sprites, float width) {
        int n = 0;
        for (const Drawn& d : sprites)
            n += std::fabs(d.width - width) < 0.01f;
        return n;
    }
};

// ---- Body ----

TEST_F(HeroDrawingTest, OverrideColourDuringDamageFlashAndWind) {
    const Rgba stage = map.stage;
    const struct {
        const char* name;
        float flash;
        float wind;
        Rgba colour;
    } cases[] = {
        {"plain", 0, 0, {255, 255, 255, 255}},
        {"damage flash", 0.2f, 0, {255, 48, 48, 255}},
        {"wind", 0, 3, {stage.r, stage.g, stage.b, 60}},
    };
    auto hero = makeHero();
    for (const auto& c : cases) {
        // Cleared before each draw, so the check below shows that drawBody itself turned the
        // override on.
        world.overrideSpriteColour = false;
        HeroTestAccess::vitals(*hero).hitFlash.time = c.flash;
        HeroTestAccess::powers(*hero).timers[0] = c.wind;
        hero->drawBody({0, 0}, Transform{});
        const std::vector<Drawn> body = drawn();
        // The fake clip has a single picture, so one sprite is the whole body.
        ASSERT_EQ(body.size(), 1u) << c.name;
        EXPECT_EQ(body[0].colour, c.colour) << c.name;
        // Afterwards the stage colour is in force again.
        EXPECT_TRUE(world.overrideSpriteColour) << c.name;
        EXPECT_EQ(world.spriteColour, stage) << c.name;
        nextFrame();
    }
}

TEST_F(HeroDrawingTest, MirrorsBySkin) {
    const struct {
        int skin;
        int facing;
        float scaleX;
    } cases[] = {{0, 1, 1}, {0, 0, -1}, {1, 1, -1}, {1, 0, 1}};
    profile().play.gameMode = GameMode::Tower;
    for (const auto& c : cases) {
        profile().settings.heroSkin = c.skin;
        // Made after the skin is set, one hero per case.
        auto hero = makeHero({300, 50});
        HeroTestAccess::motion(*hero).facing = c.facing;
        hero->drawBody({10, 5}, Transform{});
        EXPECT_EQ(hero->bodyNode()->scaleX, c.scaleX) << c.skin << "/" << c.facing;
        // The fake clip's picture is centred on the body node, which stands at the anchor.
        const std::vector<Drawn> body = drawn();
        ASSERT_EQ(body.size(), 1u);
        // For example, skin 0 facing 0 is mirrored with scaleX -1, so the centre x is 310 +
        // kAnchorX.
        EXPECT_FLOAT_EQ(body[0].centre.x, 300 + 10 - kAnchorX * c.scaleX);
        EXPECT_FLOAT_EQ(body[0].centre.y, 50 + 5 - kFeetBottom);
        nextFrame();
    }
}

// ---- Trail ----

TEST_F(HeroDrawingTest, StampsAStraightCutEveryEightTimesItsScale) {
    const struct {
        float time;  // of the stroke time limit 1
        float scale;
        int stamps;
    } cases[] = {{0, 0.75f, 9}, {0.5f, 0.625f, 10}, {1, 0.25f, 25}, {2, 0.25f, 25}};
    auto hero = makeHero();
    hero->setState(kHeroStanding);
    for (const auto& c : cases) {
        HeroTestAccess::stroke(*hero).timeLimit = 1;
        setStroke(*hero, {{100, 100}, {149, 100}}, c.time);
        hero->drawTrail({0, 0}, Transform{});
        const std::vector<Drawn> sprites = drawn();
        EXPECT_EQ(countWidth(sprites, kStampSize * c.scale), c.stamps) << c.time;
        // One segment start and one run end, each at the same scale as the stamps.
        EXPECT_EQ(countWidth(sprites, kSegmentStartSize * c.scale), 1) << c.time;
        EXPECT_EQ(countWidth(sprites, kRunEndSize * c.scale), 1) << c.time;
        // The first stamp on the first point, the last one at most a step before the end.
        ASSERT_FALSE(sprites.empty());
        // Stamps come first in the draw order, so the front sprite is the first stamp and index
        // stamps - 1 is the last.
        EXPECT_FLOAT_EQ(sprites.front().centre.x, 100);
        const float step = 8 * c.scale;
        EXPECT_NEAR(sprites[static_cast<size_t>(c.stamps - 1)].centre.x,
                    100 + step * static_cast<float>(c.stamps - 1), 1e-3f);
        EXPECT_FALSE(world.overrideSpriteColour) << "the trail leaves the override off";
        nextFrame();
    }
}

TEST_F(HeroDrawingTest, TrailColourBySkinAndOneBatch) {
    profile().play.gameMode = GameMode::Tower;
    const struct {
        int skin;
        Rgba colour;
    } cases[] = {{0, {255, 0, 0, 255}}, {1, {205, 6, 248, 255}}};
    for (const auto& c : cases) {
        profile().settings.heroSkin = c.skin;
        auto hero = makeHero();
        hero->setState(kHeroStanding);
        HeroTestAccess::stroke(*hero).timeLimit = 1;
        // Two segments, a bend in the first.
        setStroke(*hero, {{100, 100}, {140, 100}, {170, 130}, {200, 100}, {260, 100}});
        // Points 3 and 4 form the second segment, so the pieces are 0-1, 1-2 and 3-4; 2-3 crosses
        // segments and is skipped.
        HeroTestAccess::stroke(*hero).points[3].segment =
            HeroTestAccess::stroke(*hero).points[4].segment = 1;
        hero->drawTrail({0, 0}, Transform{});
        const std::vector<Drawn> sprites = drawn();
        // Each segment has one start, at points 0 and 3, and one run end, at points 2 and 4, all
        // at the full scale 0.75.
        EXPECT_EQ(countWidth(sprites, kSegmentStartSize * 0.75f), 2);
        EXPECT_EQ(countWidth(sprites, kRunEndSize * 0.75f), 2);
        for (const Drawn& d : sprites)
            ASSERT_EQ(d.colour, c.colour) << c.skin;
        EXPECT_EQ(spriteBatches(), 1) << "every stamp of the frame in one batch";
        nextFrame();
    }
}

TEST_F(HeroDrawingTest, NoTrailForTheRemoteHeroOrDuringTheGesture) {
    const struct {
        const char* name;
        int role;  // 0 single player, 1 host, 2 guest
        int heroId;
        int state;
        // A 1-unit piece at scale 0.75 is shorter than the 6-unit step, so one stamp, one run end
        // and one segment start make 3.
        size_t sprites;
    } cases[] = {
        {"own hero", 0, 100, kHeroStanding, 3},        {"gesture", 0, 100, kHeroGesture, 0},
        {"host's partner", 1, 101, kHeroStanding, 0},  {"host's own", 1, 100, kHeroStanding, 3},
        {"guest's partner", 2, 100, kHeroStanding, 0}, {"guest's own", 2, 101, kHeroStanding, 3},
        {"one point", 0, 100, kHeroStanding, 0},
    };
    for (const auto& c : cases) {
        // Role 0 turns multiplayer off, so neither the host check nor the guest check applies.
        world.twoPlayer().multiplayerActive_ = c.role != 0;
        world.twoPlayer().host_ = c.role == 1;
        auto hero = makeHero({300, 0}, 0, c.heroId);
        HeroTestAccess::phase(*hero).state = c.state;
        HeroTestAccess::stroke(*hero).timeLimit = 1;
        setStroke(*hero, {{100, 100}, {101, 100}});
        // pointCount 1 hits the early return before any sprite is drawn.
        if (std::string(c.name) == "one point")
            HeroTestAccess::stroke(*hero).pointCount = 1;
        hero->drawTrail({0, 0}, Transform{});
        EXPECT_EQ(drawn().size(), c.sprites) << c.name;
        nextFrame();
    }
    // The overlays draw it whatever the state.
    auto hero = makeHero();
    HeroTestAccess::phase(*hero).state = kHeroGesture;
    HeroTestAccess::stroke(*hero).timeLimit = 1;
    setStroke(*hero, {{100, 100}, {101, 100}});
    // drawTrailAlways draws the same 3 sprites despite the gesture state.
    hero->drawTrailAlways({0, 0}, Transform{});
    EXPECT_EQ(drawn().size(), 3u);
}

}  // namespace
}  // namespace vosk::test

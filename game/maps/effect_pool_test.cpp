/*
 * Exercises the effect pool against a test place and the render engine. The tests check each
 * animated kind's offset, clip, rotation and mirroring, the capacity limits and slot reuse, and
 * the particle motion and fading. They also check the colour functions on edge inputs, the draw
 * order and batching, and that batched quads match a frame drawn one sprite per particle. Each
 * test draws into an engine whose batches it reads back, or whose pixels it reads back, and
 * flushes before it ends.
 */
#include "game/maps/effect_pool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/render/batch.h"
#include "engine/render/gl.h"
#include "engine/scene/animation.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_batch.h"
#include "engine/scene/sprite_drawable.h"
#include "game/app/game_random.h"
#include "game/maps/effect.h"
#include "game/maps/map_test_support.h"

namespace vosk::test {
namespace {

constexpr float kFrame = 1.0f / 30;

class EffectPoolTest : public MapTest {
  protected:
    // Every test starts from a fresh place whose pool is empty; the second argument is the place's
    // ground setting.
    EffectPoolTest() : place(0, 50), pool(place.effectPool()) {}

    // Gives null when the slot is empty or holds a non-animated entry such as a fountain.
    AnimatedEffect* entry(int index) { return dynamic_cast<AnimatedEffect*>(pool->entry(index)); }
    // Counts the particles that are flying or settled.
    int live(const std::vector<Particle>& list) {
        int n = 0;
        for (const Particle& p : list)
            n += p.phase != Particle::kFree;
        return n;
    }
    // Sprite colours of the quads drawn since the last flush, in draw order.
    std::vector<Rgba> drawnColours() {
        // Reads both single sprite elements and batched quad elements, so tinting is seen
        // whichever way an entry draws.
        std::vector<Rgba> colours;
        for (const vre::Batch& batch : world.engine.batches())
            for (const vre::DrawElement& element : batch.elements()) {
                if (const auto* sprite = dynamic_cast<const SpriteElement*>(&element))
                    colours.push_back(sprite->color());
                if (const auto* quads = dynamic_cast<const SpriteQuadsElement*>(&element))
                    for (int i = 0; i < quads->count(); ++i)
                        colours.push_back(quads->quads()[i].color);
            }
        return colours;
    }
    // Flushes anything pending first, so the batches read afterwards hold only this test's draw.
    void startDrawing() {
        world.engine.flush();
        world.engine.setViewport(Rect<float>(0, 0, 480, 320));
    }

    TestPlace place;
    EffectPool* pool;
};

struct KindCase {
    int kind;
    float offsetX, offsetY;
    bool randomRotation;
    res::Id clip;
};

TEST_F(EffectPoolTest, AnimatedKinds) {
    // The expected offsets repeat kOffsets, except for kinds 10 and 11, whose offsets come from
    // the direction (3, 4). Kind 6 is missing because it spawns nothing.
    const KindCase cases[] = {
        {0, 0, 0, false, {79, 0}},     {1, 0, 40, false, {79, 1}},     {2, 0, 40, false, {79, 2}},
        {3, 30, 5, false, {79, 3}},    {4, 30, 5, false, {79, 4}},     {5, 0, 0, true, {79, 5}},
        {7, 0, 30, true, {79, 7}},     {8, 0, 30, true, {79, 15}},     {9, 0, 0, false, {79, 8}},
        {10, -72, 96, false, {79, 9}}, {11, -42, 56, false, {79, 10}}, {12, 0, 75, false, {65, 8}},
        {13, 0, 45, false, {65, 7}},
    };
    for (const KindCase& c : cases)
        for (uint8_t flip : {0, 1}) {
            SCOPED_TRACE(std::to_string(c.kind) + (flip ? " flipped" : ""));
            // Scripts the next random draw as 123, the rotation that kinds 5, 7 and 8 must then
            // take.
            ScriptedRandom random({123});
            TestPlace fresh(0, 50);
            EffectSpawn e;
            e.position = {100, 200};
            e.vector = {3, 4};  // unit (0.6, 0.8) for kinds 10 and 11
            e.angle = 17;
            e.mirrored = flip;
            ASSERT_TRUE(fresh.effectPool()->spawnKind(c.kind, e));
            auto* effect = dynamic_cast<AnimatedEffect*>(fresh.effectPool()->entry(0));
            ASSERT_NE(effect, nullptr);
            EXPECT_EQ(effect->kind(), c.kind);
            EXPECT_NEAR(effect->offset().x, c.offsetX, 1e-4);
            EXPECT_NEAR(effect->offset().y, c.offsetY, 1e-4);
            // The other kinds keep the spawn's angle of 17.
            EXPECT_EQ(effect->rotation(), c.randomRotation ? 123 % 361 : 17);
            ASSERT_TRUE(effect->clip());
            EXPECT_EQ(effect->clip()->length, getAnimation(c.clip)->length);
            const Vec2<float> at = effect->drawPoint({10, 20});
            // Flipping adds the x offset instead of subtracting it. Both cases are then shifted by
            // the view offset (10, 20).
            EXPECT_NEAR(at.x, (flip ? 100 + c.offsetX : 100 - c.offsetX) + 10, 1e-3);
            EXPECT_NEAR(at.y, 200 + c.offsetY + 20, 1e-3);
            effect->draw({0, 0}, Rect<float>(0, 0, 480, 320), Transform{});
            // A mirrored effect is drawn with its node's x scale at -1.
            EXPECT_EQ(effect->node()->scaleX, flip ? -1 : 1);
            EXPECT_EQ(effect->node()->rotation, effect->rotation());
        }
}

TEST_F(EffectPoolTest, KindsThatSpawnNothing) {
    // Kinds 14 and 15 fail spawnKind()'s range check, and kind 6 is refused inside spawn(); none
    // of them takes a slot.
    for (int kind : {6, 14, 15}) {
        EXPECT_FALSE(pool->spawnKind(kind, EffectSpawn{})) << kind;
        EXPECT_EQ(pool->count(), 0) << kind;
    }
    // Kind 6's clip is loaded all the same.
    EXPECT_TRUE(pool->animation(6));
}

TEST_F(EffectPoolTest, ZeroDirectionGivesNoOffsetForKinds10And11) {
    for (int kind : {10, 11}) {
        TestPlace fresh(0, 50);
        // The default spawn has a zero direction, so the normalising branch in spawnAnimated() is
        // what keeps the offset from being NaN.
        ASSERT_TRUE(fresh.effectPool()->spawnKind(kind, EffectSpawn{}));
        auto* effect = dynamic_cast<AnimatedEffect*>(fresh.effectPool()->entry(0));
        EXPECT_EQ(effect->offset().x, 0) << kind;
        EXPECT_EQ(effect->offset().y, 0) << kind;
        EXPECT_FALSE(std::isnan(effect->drawPoint({0, 0}).x));
    }
}

TEST_F(EffectPoolTest, HundredEntriesAtMostAndFinishedOnesMakeRoom) {
    // The spawns fill all 100 entry slots.
    for (int i = 0; i < EffectPool::kCapacity; ++i)
        ASSERT_TRUE(pool->spawn(EffectKind::Flash, EffectSpawn{})) << i;
    // The fountain shares the same 100 entry slots, so it is refused as well.
    EXPECT_FALSE(pool->spawn(EffectKind::Flash, EffectSpawn{}));
    EXPECT_FALSE(pool->spawn(EffectKind::Fountain, EffectSpawn{}));
    const float length = pool->animation(0)->length;
    // Runs past the clip's length by a frame, so that every entry has finished and been removed.
    for (float t = 0; t <= length + kFrame; t += kFrame)
        pool->update(kFrame, kFrame);
    EXPECT_EQ(pool->count(), 0);
    EXPECT_TRUE(pool->spawn(EffectKind::Flash, EffectSpawn{}));
}

TEST_F(EffectPoolTest, DebrisAndSprayListsRefuseWhenFull) {
    EffectSpawn e;
    e.position = {0, 300};
    // The high start keeps the particles airborne, so none lands and frees its slot during the
    // test.
    e.scale = 10;
    for (int i = 0; i < EffectPool::kDebris; ++i)
        ASSERT_TRUE(pool->spawn(EffectKind::Debris, e));
    EXPECT_FALSE(pool->spawn(EffectKind::Debris, e));
    for (int i = 0; i < EffectPool::kSpray; ++i)
        ASSERT_TRUE(pool->spawn(EffectKind::Spray, e));
    EXPECT_FALSE(pool->spawn(EffectKind::Spray, e));
}

TEST_F(EffectPoolTest, FadedDebrisGivesItsSlotBackLowestFirst) {
    // A full list where only particles 10 and 700 start on the ground and fade.
    EffectSpawn high;
    // High particles fall for the whole test without landing, while low ones start below ground
    // and settle in the first update.
    high.position = {0, 100000};
    high.scale = 100;
    EffectSpawn low = high;
    low.position = {0, -1000};
    for (int i = 0; i < EffectPool::kDebris; ++i)
        ASSERT_TRUE(pool->spawn(EffectKind::Debris, i == 10 || i == 700 ? low : high));
    // 40 frames of 1/30 s is about 1.33 s, more than the 1 s debris fade, so both settled
    // particles are freed.
    for (int frame = 0; frame < 40; ++frame)
        pool->update(kFrame, kFrame);
    ASSERT_EQ(live(pool->debris()), EffectPool::kDebris - 2);
    EffectSpawn fresh = high;
    fresh.position = {7, 100000};
    // The two freed slots are taken lowest first, slot 10 before 700, and the list is then full
    // again.
    ASSERT_TRUE(pool->spawn(EffectKind::Debris, fresh));
    ASSERT_TRUE(pool->spawn(EffectKind::Debris, fresh));
    EXPECT_FALSE(pool->spawn(EffectKind::Debris, fresh));
    // x 7 marks the fresh spawns, showing they reused exactly the freed slots.
    EXPECT_EQ(pool->debris()[10].x, 7);
    EXPECT_EQ(pool->debris()[700].x, 7);
}

TEST_F(EffectPoolTest, FountainEmitsLessEachFrameAndEndsAfterOneAndAHalfSeconds) {
    EffectSpawn e;
    e.position = {200, 100};
    // The default spawn kind is an animated clip, so the fountain is driven through spawn() by
    // name.
    ASSERT_TRUE(pool->spawn(EffectKind::Fountain, e));
    std::vector<int> emitted;
    float time = 0;
    int endFrame = -1;
    for (int frame = 0; frame < 60 && endFrame < 0; ++frame) {
        pool->update(kFrame, kFrame);
        time += kFrame;
        int fresh = 0;
        for (const Particle& p : pool->spray())
            fresh += p.phase == Particle::kFlying && p.time <= kFrame * 1.01f;
        emitted.push_back(fresh);
        if (pool->count() == 0)
            endFrame = frame;
    }
    ASSERT_FALSE(emitted.empty());
    // The first update emits 19 spray particles, and each later update emits no more than the one
    // before.
    EXPECT_EQ(emitted[0], 19);
    for (size_t i = 1; i < emitted.size(); ++i)
        EXPECT_LE(emitted[i], emitted[i - 1]) << i;
    EXPECT_EQ(emitted.back(), 0);
    // Removed in the update in which its time reached 1.5 s.
    float t = 0;
    int expectedEnd = -1;
    // Finds the first frame at which summing kFrame in float reaches 1.5, as the loop above sums
    // it.
    for (int frame = 0; expectedEnd < 0; ++frame) {
        t += kFrame;
        if (t >= 1.5f)
            expectedEnd = frame;
    }
    EXPECT_EQ(endFrame, expectedEnd);
    // Every spray particle the fountain made is of kind 0.
    for (const Particle& p : pool->spray()) {
        if (p.phase != Particle::kFree) {
            EXPECT_EQ(p.sprayKind, 0);
        }
    }
}

TEST_F(EffectPoolTest, DebrisLandsStopsAndFades) {
    // 80 % 81 + 20 = 100, times 0.01, gives the scale 1.0.
    ScriptedRandom random({80});  // scale 1.0
    EffectSpawn e;
    e.position = {100, 80};
    e.vector = {2, 0};
    e.scale = 10;
    ASSERT_TRUE(pool->spawn(EffectKind::Debris, e));
    const Particle& p = pool->debris()[0];
    EXPECT_EQ(p.scale, 1.0f);
    EXPECT_EQ(EffectPool::debrisLook(p).colour.a, 155);
    int frames = 0;
    // Caps the loop at 100 frames so a particle that never lands cannot hang the test.
    while (p.phase == Particle::kFlying && frames < 100) {
        pool->update(kFrame, kFrame);
        ++frames;
    }
    ASSERT_EQ(p.phase, Particle::kSettled);
    EXPECT_LE(p.y, 50);
    const float restX = p.x, restY = p.y;
    struct Step {
        float time;
        uint8_t alpha;
        float scaleY;
    };
    // Full alpha and height for the first half second, then both fall.
    for (const Step& s : {Step{0.25f, 155, 1.0f}, Step{0.5f, 155, 0.5f}, Step{0.75f, 77, 0.25f}}) {
        // Steps frame by frame until the particle's settled time reaches the next check point. At
        // 0.5 the fade is still full at 155; at 0.75 it gives 77 and a height of 0.25.
        while (p.time < s.time - 1e-4f)
            pool->update(kFrame, kFrame);
        SCOPED_TRACE(p.time);
        const EffectPool::Look look = EffectPool::debrisLook(p);
        // The alpha stays at 155 until the first half of the fade is used up, then falls with 1 -
        // time.
        EXPECT_NEAR(look.colour.a, std::trunc(std::min(1.0f, (1 - p.time) * 2) * 155), 1);
        EXPECT_NEAR(look.scaleY, 1 - p.time, 1e-4);
        EXPECT_EQ(p.x, restX);
        EXPECT_EQ(p.y, restY);
    }
    // Once the fade ends, the particle is freed.
    while (p.phase == Particle::kSettled)
        pool->update(kFrame, kFrame);
    EXPECT_EQ(p.phase, Particle::kFree);
}

TEST_F(EffectPoolTest, SprayColoursAndDrawOrder) {
    // One particle of each kind, half-way through its flight.
    for (int kind : {4, 2, 1, 3, 0}) {
        EffectSpawn e;
        e.position = {100.0f + 50 * kind, 200};
        e.scale = 1.0f;
        e.secondScale = 1;
        e.kind = kind;
        ASSERT_TRUE(pool->spawn(EffectKind::Spray, e));
    }
    // A bare particle with a one second flight, half of it flown, tests sprayLook() without the
    // pool.
    Particle half;
    half.flight = 1;
    half.time = 0.5f;
    // 0.5 × 255 truncates to 127.
    EXPECT_EQ(EffectPool::sprayLook(half).colour.a, 127);
    half.sprayKind = 4;
    // Kind 4 at c 0.5 is still above 0.1, so it stays opaque.
    EXPECT_EQ(EffectPool::sprayLook(half).colour.a, 255);
    half.time = 0.95f;
    const Rgba black = EffectPool::sprayLook(half).colour;
    EXPECT_EQ(black.r, 0);
    // At 0.95 the remaining c is 0.05, and 0.05 × 10 × 255 gives about 127.
    EXPECT_NEAR(black.a, std::trunc((1 - 0.95f) * 10 * 255), 1);

    startDrawing();
    pool->draw({0, 0}, Rect<float>(0, 0, 480, 320), Transform{});
    std::vector<float> xs;
    for (const vre::Batch& batch : world.engine.batches())
        for (const vre::DrawElement& element : batch.elements())
            xs.push_back(element.bounds().origin.x + element.bounds().size.x / 2);
    ASSERT_EQ(xs.size(), 5u);
    // The particles were spawned in kind order 4, 2, 1, 3, 0, yet they are drawn in drawSpray()'s
    // order. Each particle's x of 100 + 50 × kind identifies it.
    const int order[] = {0, 3, 1, 2, 4};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(xs[i], 100 + 50 * order[i], 1) << i;
    // Drawing particle lists alone still leaves the colour override off.
    EXPECT_FALSE(world.overrideSpriteColour);
    world.engine.flush();
}

TEST_F(EffectPoolTest, PetalsMoveAndShowOnlyOnSakuraPlaces) {
    for (bool sakura : {false, true}) {
        SCOPED_TRACE(sakura);
        TestPlace fresh(0, 50);
        fresh.setPlace(sakura ? PlaceId::Sakura : PlaceId::None);
        EffectPool& petals = *fresh.effectPool();
        EffectSpawn e;
        e.position = {100, 200};
        e.vector = {2, -1};
        e.scale = 5;
        for (long draw : {0L, 100L}) {
            // A scripted draw of 0 puts the first petal in list one, and 100 puts the second in
            // list two.
            ScriptedRandom random({draw});
            ASSERT_TRUE(petals.spawn(EffectKind::Petal, e));
        }
        EXPECT_EQ(live(petals.petals(0)), 1);
        EXPECT_EQ(live(petals.petals(1)), 1);
        petals.update(kFrame, kFrame);
        // Only a sakura place moves its petals.
        EXPECT_EQ(petals.petals(0)[0].x != 100, sakura);
        startDrawing();
        petals.draw({0, 0}, Rect<float>(0, 0, 480, 320), Transform{});
        // A sakura place draws each of its two petal lists as one element, and another place adds
        // nothing.
        EXPECT_EQ(world.engine.pendingStats().elementsAdded, sakura ? 2u : 0u);
        world.engine.flush();
    }
}

TEST_F(EffectPoolTest, TintsKinds12And13AndLeavesTheOverrideOff) {
    for (int kind : {0, 12, 13}) {
        SCOPED_TRACE(kind);
        TestPlace fresh(0, 50);
        ASSERT_TRUE(fresh.effectPool()->spawnKind(kind, EffectSpawn{}));
        fresh.effectPool()->update(kFrame, kFrame);
        // Sets a colour and turns the override on before drawing, to check that draw() turns it
        // off and which kinds replace the colour.
        world.spriteColour = Rgba(1, 2, 3, 4);
        world.overrideSpriteColour = true;
        startDrawing();
        fresh.effectPool()->draw({0, 0}, Rect<float>(0, 0, 480, 320), Transform{});
        EXPECT_FALSE(world.overrideSpriteColour);
        const std::vector<Rgba> colours = drawnColours();
        ASSERT_FALSE(colours.empty());
        // Kinds 12 and 13 draw their first quad in this tint colour, and kind 0 does not.
        const bool tinted =
            colours.front().r == 194 && colours.front().g == 179 && colours.front().b == 149;
        EXPECT_EQ(tinted, kind != 0);
        world.engine.flush();
    }
}

TEST_F(EffectPoolTest, DrawsAllDebrisAsOneElementAndSprayAsFive) {
    for (int i = 0; i < 300; ++i) {
        EffectSpawn e;
        e.position = {static_cast<float>(i % 400 + 20), 150.0f + i % 100};
        e.scale = 5;
        e.secondScale = 1;
        e.kind = i % 5;
        pool->spawn(EffectKind::Debris, e);
        pool->spawn(EffectKind::Spray, e);
    }
    startDrawing();
    pool->draw({0, 0}, Rect<float>(0, 0, 480, 320), Transform{});
    // One element for the debris and one for each of the five spray kinds.
    EXPECT_LE(world.engine.pendingStats().batches, 6u);
    const auto& sprite = dynamic_cast<const SpriteDrawable&>(*pool->debrisNode()->drawable);
    // Debris comes first, all of it one element of 300 quads in the first batch; then one
    // element per spray kind.
    EXPECT_EQ(world.engine.pendingStats().elementsAdded, 6u);
    ASSERT_FALSE(world.engine.batches().empty());
    const vre::Batch& first = world.engine.batches().front();
    // The first batch uses the debris node's sprite context, so debris goes first and shares one
    // batch.
    EXPECT_EQ(first.context(), sprite.context);
    ASSERT_EQ(first.elements().size(), 1u);
    const auto* debris = dynamic_cast<const SpriteQuadsElement*>(&first.elements().front());
    ASSERT_NE(debris, nullptr);
    // All 300 debris particles are in the single element.
    EXPECT_EQ(debris->count(), 300);
    world.engine.flush();
}

}  // namespace
}  // namespace vosk::test

namespace vosk::test {
namespace {

TEST(EffectLookTest, ColourBytesStayInsideAByte) {
    struct Case {
        const char* name;
        float time, flight;
        int sprayKind;
        uint8_t alpha;
    };
    // Flight 0 with time 0 makes sprayLook() divide 0 by 0. Cases past the flight give a negative
    // c; both must come out as alpha 0, not as a wrapped byte.
    const Case cases[] = {
        {"no flight at all (0 / 0)", 0, 0, 0, 0}, {"past its flight", 2, 1, 1, 0},
        {"black past its flight", 2, 1, 4, 0},    {"black with no flight", 0, 0, 4, 0},
        {"black at the start", 0, 1, 4, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Particle p;
        p.time = c.time;
        p.flight = c.flight;
        p.sprayKind = c.sprayKind;
        EXPECT_EQ(EffectPool::sprayLook(p).colour.a, c.alpha);
    }
    Particle settled;
    settled.phase = Particle::kSettled;
    settled.time = 3;
    settled.fade = 1;
    // Three seconds into a one second fade, f is -2 and the product is negative, which toByte
    // turns into 0.
    EXPECT_EQ(EffectPool::debrisLook(settled).colour.a, 0);
    EXPECT_EQ(EffectPool::petalLook(settled).colour.a, 0);
}

}  // namespace
}  // namespace vosk::test

namespace vosk::test {
namespace {

// A crowded frame of debris and spray, drawn as the lists' batched elements and, for
// reference, as a sprite node per particle under the sprite colour override.
class EffectPoolPixelsTest : public MapTest {
  protected:
    // This fixture renders into a real 480 × 320 target so that its pixels can be read back.
    EffectPoolPixelsTest() : MapTest(480, 320), place(0, 40), pool(place.effectPool()) {}

    std::vector<Rgba> frame(bool reference) {
        world.engine.setViewport(Rect<float>(0, 0, 480, 320));
        // This clear colour reads back as about (51, 77, 102), the background that the painted
        // count below compares against.
        vre::gl::clearColor(0.2f, 0.3f, 0.4f, 1);
        vre::gl::clear(GL_COLOR_BUFFER_BIT);
        if (reference)
            drawEachParticle();
        else
            pool->draw({0, 0}, Rect<float>(0, 0, 480, 320), Transform{});
        world.engine.flush();
        return gl.readPixels(0, 0, 480, 320);
    }

    void drawEachParticle() {
        // The reference path draws each particle through its own node under the colour override.
        // It uses the same Look and the same kind order as the pool's batched path.
        const auto drawOne = [this](Node& node, const Particle& p, const EffectPool::Look& look) {
            world.spriteColour = look.colour;
            world.overrideSpriteColour = true;
            node.scaleX = p.scale;
            node.scaleY = look.scaleY;
            node.drawAt(Transform{}, {p.x, p.y});
        };
        for (const Particle& p : pool->debris())
            if (p.phase != Particle::kFree)
                drawOne(*pool->debrisNode(), p, EffectPool::debrisLook(p));
        // Matches drawSpray()'s order, so overlapping blends build up the same way in both frames.
        for (int kind : {0, 3, 1, 2, 4})
            for (const Particle& p : pool->spray())
                if (p.phase == Particle::kFlying && p.sprayKind == kind) {
                    pool->sprayNode(kind)->rotation = p.rotation;
                    drawOne(*pool->sprayNode(kind), p, EffectPool::sprayLook(p));
                }
        // Leaves the override off, as the pool's own draw() does.
        world.overrideSpriteColour = false;
    }

    TestPlace place;
    EffectPool* pool;
};

TEST_F(EffectPoolPixelsTest, BatchedParticlesDrawTheSamePictureAsOneSpritePerParticle) {
    // A fixed seed makes the random sizes and rotations the same on every run.
    seedGameRandom(7);
    for (int i = 0; i < 600; ++i) {
        EffectSpawn e;
        // Some start off the screen's edges, where the single sprites are culled.
        e.position = {static_cast<float>(-30 + (i * 37) % 540),
                      static_cast<float>(40 + (i * 53) % 300)};
        e.vector = {static_cast<float>(i % 7) - 3, static_cast<float>(i % 5)};
        e.scale = 0.3f + 0.01f * static_cast<float>(i % 50);
        e.secondScale = 0.5f + 0.1f * static_cast<float>(i % 8);
        e.kind = i % EffectPool::kSprayKinds;
        pool->spawn(EffectKind::Debris, e);
        pool->spawn(EffectKind::Spray, e);
    }
    // Twelve updates move the particles and let some debris land, so that moving, settled and
    // fading particles are all drawn.
    for (int f = 0; f < 12; ++f)
        pool->update(kFrame, kFrame);
    const std::vector<Rgba> reference = frame(true);
    const std::vector<Rgba> batched = frame(false);
    ASSERT_EQ(reference.size(), batched.size());
    int differing = 0, painted = 0;
    for (size_t i = 0; i < reference.size(); ++i) {
        const Rgba& a = reference[i];
        const Rgba& b = batched[i];
        // A pixel counts as painted when any channel is more than 2 away from the background, and
        // as differing when the two frames' channels differ by more than 2.
        painted += std::abs(a.r - 51) > 2 || std::abs(a.g - 77) > 2 || std::abs(a.b - 102) > 2;
        differing += std::abs(a.r - b.r) > 2 || std::abs(a.g - b.g) > 2 || std::abs(a.b - b.b) > 2;
    }
    EXPECT_GT(painted, 20000) << "the frame should be crowded";
    // Allows up to 10 pixels of rounding difference between the batched and per-sprite frames.
    EXPECT_LE(differing, 10);
}

}  // namespace
}  // namespace vosk::test

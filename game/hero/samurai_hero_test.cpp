#include "game/hero/samurai_hero.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/config.h"
#include "game/app/game_random.h"
#include "game/hero/hero_test_support.h"

namespace vosk::test {
namespace {

constexpr float kDt = 0.1f;

class SamuraiHeroTest : public HeroTest {
  protected:
    SamuraiHeroTest() {
        loadSamurai(R"(<field name="health_max">200</field>
            <field name="acceleration_run">1</field>
            <field name="speed_run_max">5</field>
            <field name="jump_speed_max">12</field>
            <field name="slash_speed_max">30</field>
            <field name="jump_to_slash_height">40</field>
            <field name="stamina_max">100</field>
            <field name="stamina_increase_per_second">10</field>
            <field name="slash_stamina_per_meter">0.1</field>
            <field name="slash_stamina_start">5</field>
            <field name="slash_vector_minimum_length">14</field>
            <field name="damage_timer_max">0.3</field>
            <field name="damage_color">ff3030</field>)");
        map.arenaLeft = 0;
        map.arenaRight = 480;
        map.ground = 50;
        manager.position = {100, 50};
    }
    static void loadSamurai(const std::string& fields) {
        std::istringstream xml("<configs><config name=\"config_samurai_easy\">" + fields +
                               "</config></configs>");
        ConfigRegistry::instance().load(xml);
    }
    std::unique_ptr<SamuraiHero> makeSamurai(Vec2<float> at = {400, 0}) {
        return std::make_unique<SamuraiHero>(&manager, &map, at);
    }
};

TEST_F(SamuraiHeroTest, AComputerDrivenSamuraiInSkinOnesArt) {
    auto s = makeSamurai();
    EXPECT_EQ(s->ownSlashId_, 100);
    EXPECT_EQ(s->heroId_, SamuraiHero::kHeroId);
    EXPECT_EQ(s->skinType_, 1);
    EXPECT_EQ(s->typeCode(), 32);
    EXPECT_EQ(s->isComputerDriven(), 1);
    EXPECT_EQ(s->state(), kHeroStanding);
    EXPECT_TRUE(s->facingLeft());
    EXPECT_EQ(s->position(), Vec2<float>(400, 50));
    EXPECT_FLOAT_EQ(s->health_, 200);
    EXPECT_FLOAT_EQ(s->healthRatio(), 1);
    // The power step starts cleared, as the player's hero's does; nothing else is set.
    EXPECT_FLOAT_EQ(s->powerStepTime_, 0);
    // Clips 0-12 come from folder 77 (entry 2 four times as fast), 13-20 stay empty.
    for (int i = 0; i < Hero::kUsedClips; ++i)
        EXPECT_EQ(s->clip(i).animation != nullptr, i <= 12) << i;
    EXPECT_FLOAT_EQ(s->clip(Hero::kClipRunStart).speed, 4);
    EXPECT_TRUE(s->effectClip(0).animation);
}

TEST_F(SamuraiHeroTest, AtFullHealthItStandsThreeAndAHalfSecondsThenRunsToItsStroke) {
    auto s = makeSamurai();
    // Draws of 5: no fidget (5 mod 101), pattern 1, a jitter of -2.
    ScriptedRandom random({5});
    int frames = 0;
    while (s->state() == kHeroStanding && frames < 100) {
        s->update(kDt);
        ++frames;
        EXPECT_FLOAT_EQ(s->stamina_, s->topStamina_);
        EXPECT_FLOAT_EQ(s->strokeCostFactor_, 0);
    }
    // 3.5 s of standing make the stroke; the next frame starts the run.
    EXPECT_GE(frames, 36);
    EXPECT_LE(frames, 37);
    EXPECT_EQ(s->state(), kHeroRunToStroke);
    EXPECT_EQ(s->pointCount_, 31);
    EXPECT_FLOAT_EQ(s->stamina_, s->topStamina_);
}

TEST_F(SamuraiHeroTest, PatternThreeCrossesTheArenaFromItsMiddle) {
    auto s = makeSamurai();
    ScriptedRandom random({2});  // no jitter
    s->makeStroke(3);
    ASSERT_EQ(s->pointCount_, 51);
    EXPECT_FLOAT_EQ(s->strokePoints_[0].x, 240);
    EXPECT_FLOAT_EQ(s->strokePoints_[0].y, 260);
    EXPECT_FLOAT_EQ(s->strokePoints_[50].x, 200);
    EXPECT_FLOAT_EQ(s->strokePoints_[50].y, 270);
    EXPECT_FLOAT_EQ(s->strokePoints_[10].x, 400);
    EXPECT_FLOAT_EQ(s->strokePoints_[10].y, 230);
    // Five legs of a fifth of the stroke time each.
    EXPECT_NEAR(s->strokeTime_, 0.2f, 1e-5);
    EXPECT_EQ(s->strokePoints_[50].status, 1);
}

TEST_F(SamuraiHeroTest, ItSlashesItsStrokeWithItsOwnId) {
    auto s = makeSamurai();
    map.slashAnswer = 0;
    ScriptedRandom random({2});
    s->makeStroke(3);
    for (int i = 0; i < 200 && s->pointCount_ > 0; ++i)
        s->update(1.0f / 30);
    ASSERT_FALSE(map.cuts.empty());
    for (const FakeMap::Cut& c : map.cuts)
        EXPECT_EQ(c.slashId, 100);
    EXPECT_EQ(map.slashesBegun.front(), 100);
}

TEST_F(SamuraiHeroTest, WithoutHealthItPostsTheFightsEnd) {
    // In arena 1 of each place: the sakura's story event, the cargo hold's cutscene, elsewhere
    // the next level, each asked of the level on every frame until it is taken.
    const struct {
        PlaceId place;
        WorldEvent end;
    } cases[] = {
        {PlaceId::BambooForest, WorldEvent::startLevel(2)},
        {PlaceId::ShipCargo, WorldEvent::cutscene(98, 2, 98, 3, 2)},
        {PlaceId::Sakura, WorldEvent::storyEvent(-9994, 32)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.place));
        map.setPlace(c.place);
        map.log.clear();
        auto s = makeSamurai();
        map.context().events().take();
        // A file's health of 0 is refused, so the health runs out in play instead.
        s->health_ = 0;
        s->update(kDt);
        s->update(kDt);
        EXPECT_EQ(map.context().events().take(), (std::vector<WorldEvent>{c.end, c.end}));
        EXPECT_FALSE(app->callPending()) << "no screen is asked for in the middle of the step";
        EXPECT_EQ(std::count(map.log.begin(), map.log.end(), "stopHeroLoopSounds"),
                  c.place == PlaceId::ShipCargo ? 2 : 0);
        EXPECT_EQ(s->state(), kHeroStanding);
    }
}

}  // namespace
}  // namespace vosk::test

/*
 * Checks what Map sets up when built and what it forwards, through TestPlace. Given a level and
 * ground height, TestPlace builds every manager, while its default form builds only the two orb
 * pools. Fake managers record forwarded calls into a log. MapLayerTest builds a one-composition
 * pack to test layer culling, and MapHeroTest loads built hero tuning so that input and powers
 * reach a real hero manager. Many tests set the profile, world or tables before building a place,
 * since construction reads and writes them.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/config.h"
#include "engine/core/display_type.h"
#include "engine/render/color_quad_drawable.h"
#include "engine/scene/animator.h"
#include "engine/scene/node.h"
#include "game/app/game_random.h"
#include "game/config/game_configs.h"
#include "game/config/map_configs.h"
#include "game/enemies/actor_manager.h"
#include "game/enemies/actor_test_support.h"
#include "game/enemies/actor_types.h"
#include "game/hero/hero.h"
#include "game/hero/hero_manager.h"
#include "game/hero/hero_state.h"
#include "game/hero/hero_test_access.h"
#include "game/maps/effect_pool.h"
#include "game/maps/map_test_support.h"
#include "game/maps/orb_pool.h"
#include "game/maps/world_test_support.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::test {
namespace {

// Compares all four channels one by one.
bool sameColour(const Rgba& a, const Rgba& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The default form lacks hero, actor and effect managers and the dim node, has a zero screen size
// and a black hit colour, yet still builds both orb pools; slash on it reports no hit.
TEST_F(MapTest, BuildsAndDeletesBothForms) {
    auto single = std::make_unique<TestPlace>(1, 40);
    EXPECT_NE(single->heroManager(), nullptr);
    EXPECT_NE(single->actorManager(), nullptr);
    EXPECT_NE(single->effectPool(), nullptr);
    EXPECT_NE(single->healthOrbs(), nullptr);
    EXPECT_NE(single->xpOrbs(), nullptr);
    single.reset();

    auto twoPlayer = std::make_unique<TestPlace>();
    EXPECT_EQ(twoPlayer->heroManager(), nullptr);
    EXPECT_EQ(twoPlayer->actorManager(), nullptr);
    EXPECT_EQ(twoPlayer->effectPool(), nullptr);
    EXPECT_EQ(twoPlayer->dimNode(), nullptr);
    EXPECT_NE(twoPlayer->healthOrbs(), nullptr);
    EXPECT_NE(twoPlayer->xpOrbs(), nullptr);
    EXPECT_EQ(twoPlayer->screenWidth(), 0);
    EXPECT_EQ(twoPlayer->screenHeight(), 0);
    EXPECT_TRUE(sameColour(twoPlayer->hitColor(), Rgba(0, 0, 0, 255)));
    // Its operations leave alone the managers it has not made yet.
    twoPlayer->beginSlash(1);
    EXPECT_FALSE(twoPlayer->slash({0, 0}, {10, 10}, 1));
    twoPlayer->spawnEffect(EffectKind::Flash, EffectSpawn{});
    twoPlayer.reset();
}

// A run given a seed repeats itself: a new place keeps the seed's sequence instead of
// starting one from the clock.
TEST_F(MapTest, ANewPlaceKeepsTheGivenSeedsSequence) {
    // Seeds, optionally builds a place, then takes six draws. Equal lists mean that building a
    // place neither reseeds processRandom nor takes draws from it.
    auto drawsAfterSeed = [](bool buildPlace) {
        seedGameRandom(77);
        if (buildPlace)
            TestPlace place(1, 40);
        std::vector<long> d;
        for (int i = 0; i < 6; ++i)
            d.push_back(processRandom().next());
        return d;
    };
    EXPECT_EQ(drawsAfterSeed(true), drawsAfterSeed(false));
}

// freeSpawnTable nulls the pointer, so the second call has nothing to free; the table set
// afterwards is left for the destructor.
TEST_F(MapTest, SpawnTableIsFreedOnceAndNulled) {
    TestPlace place(1, 40);
    place.spawnAreas_ = std::make_unique<SpawnArea[]>(Map::kSpawnCapacity);
    place.freeSpawnTable();
    EXPECT_EQ(place.spawnAreas(), nullptr);
    place.freeSpawnTable();
    place.spawnAreas_ = std::make_unique<SpawnArea[]>(Map::kSpawnCapacity);
    // The destructor frees the table made after.
}

struct DisplayCase {
    int displayType;
    float centreX, width;
};

// The dim node is a quad stretched over the whole screen: centred at (240, 160) and 480 by 320 on
// a phone, and at (256, 160) and 512 by 320 on a tablet, black at alpha 155. Only the tablet gets
// the bar node. The remaining checks cover the defaults every level-1 place starts with.
TEST_F(MapTest, ConstructionByDisplay) {
    for (const DisplayCase& c :
         {DisplayCase{kNormalDisplay, 240, 480}, DisplayCase{kTabletDisplay, 256, 512}}) {
        SCOPED_TRACE(c.displayType);
        world.displayType = c.displayType;
        TestPlace place(1, 40);
        ASSERT_NE(place.dimNode(), nullptr);
        EXPECT_EQ(place.dimNode()->x, c.centreX);
        EXPECT_EQ(place.dimNode()->y, 160);
        EXPECT_EQ(place.dimNode()->scaleX, c.width);
        EXPECT_EQ(place.dimNode()->scaleY, 320);
        ASSERT_NE(place.dimQuad_, nullptr);
        EXPECT_TRUE(sameColour(place.dimQuad_->color, Rgba(0, 0, 0, 155)));
        EXPECT_EQ(place.screenWidth(), c.width);
        EXPECT_EQ(place.screenHeight(), 320);
        if (c.displayType == kTabletDisplay) {
            // The bar covers y -64 to 0 below the playfield.
            ASSERT_NE(place.tabletBarNode(), nullptr);
            EXPECT_EQ(place.tabletBarNode()->x, 256);
            EXPECT_EQ(place.tabletBarNode()->y, -32);
            EXPECT_EQ(place.tabletBarNode()->scaleX, 512);
            EXPECT_EQ(place.tabletBarNode()->scaleY, 64);
        } else {
            EXPECT_EQ(place.tabletBarNode(), nullptr);
        }
        EXPECT_TRUE(sameColour(place.hitColor(), Rgba(255, 100, 100, 255)));
        EXPECT_TRUE(sameColour(place.colours().death, Rgba(0, 0, 0, 255)));
        EXPECT_EQ(place.groundHeight(), 40);
        EXPECT_EQ(place.levelNumber(), 1);
        EXPECT_EQ(place.layerCount(), 0);
        EXPECT_EQ(place.timerFraction(), 0);
        EXPECT_TRUE(place.isHintIdle());
        // 200 wave records, reset, their orb factor value-initialised.
        ASSERT_EQ(place.waveCapacity(), 200);
        // No wave is current until one is loaded.
        EXPECT_EQ(place.currentWave(), -1);
        for (int i = 0; i < place.waveCapacity(); ++i) {
            const WaveRecord& wave = place.waves()[i];
            // Every record and entry must be in its reset state: duration and interval -1, and
            // counts, times and timers 0.
            ASSERT_EQ(wave.duration, -1.0f) << i;
            ASSERT_EQ(wave.loop, 0) << i;
            ASSERT_EQ(wave.orbFactor, 0.0f) << i;
            for (const WaveEntry& entry : wave.entries) {
                ASSERT_EQ(entry.startCount, 0);
                ASSERT_EQ(entry.interval, -1.0f);
                ASSERT_EQ(entry.countPerInterval, 0);
                ASSERT_EQ(entry.startTime, 0);
                ASSERT_EQ(entry.endTime, 0);
                ASSERT_EQ(entry.timer, 0);
            }
        }
        EXPECT_EQ(place.waveOrbFactor(), 0);
    }
}

// resetWaves sets duration back to -1 but leaves orbFactor alone. waveOrbFactor reads the factor
// only when currentWave_ names a loaded wave, so with waveCount_ 0 it gives 0 even though record 0
// holds 2.5.
TEST_F(MapTest, ResetKeepsTheOrbFactorAndOnlyLoadedWavesAnswer) {
    TestPlace place(1, 40);
    place.waves_[0].orbFactor = 2.5f;
    place.waves_[0].duration = 3;
    place.resetWaves();
    EXPECT_EQ(place.waves()[0].orbFactor, 2.5f);
    EXPECT_EQ(place.waves()[0].duration, -1.0f);
    EXPECT_EQ(place.waveOrbFactor(), 0) << "no wave is current";
    place.waveCount_ = 1;
    place.currentWave_ = 0;
    EXPECT_EQ(place.waveOrbFactor(), 2.5f);
}

struct StoryCase {
    const char* name;
    int gameMode;
    int levelNumber;
    int activeBefore, maxBefore, globalBefore;
    int activeAfter, maxAfter, globalAfter;
};

// In quest mode (0), a level of 3 or more becomes the active level and raises either maximum that
// is lower. Level 3 over maxima 1 and 2 gives 3, 3, 3, while level 4 lowers the active level from
// 9 but keeps maxima 7 and 8. Lower levels and tower mode write nothing.
TEST_F(MapTest, QuestProgressAtConstruction) {
    const StoryCase cases[] = {
        {"quest level 3 raises both maxima", 0, 3, 0, 1, 2, 3, 3, 3},
        {"quest below the maxima keeps them", 0, 4, 9, 7, 8, 4, 7, 8},
        {"quest levels 0 to 2 are not noted", 0, 2, 1, 1, 1, 1, 1, 1},
        {"tower is not the quest", 1, 5, 1, 1, 1, 1, 1, 1},
    };
    for (const StoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        Profile& p = profile();
        p.play.gameMode = static_cast<GameMode>(c.gameMode);
        p.story.activeLevel = c.activeBefore;
        p.story.activeLevelMax = c.maxBefore;
        p.story.globalLevelMax = c.globalBefore;
        TestPlace place(c.levelNumber, 40);
        EXPECT_EQ(p.story.activeLevel, c.activeAfter);
        EXPECT_EQ(p.story.activeLevelMax, c.maxAfter);
        EXPECT_EQ(p.story.globalLevelMax, c.globalAfter);
    }
}

// Construction zeroes the first power charge in every mode but 2, which the orb test names waves.
TEST_F(MapTest, PowerChargesResetExceptInWaves) {
    for (int mode : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(mode);
        profile().play.gameMode = static_cast<GameMode>(mode);
        profile().powers.charge[0][0] = 7;
        TestPlace place(0, 40);
        EXPECT_EQ(profile().powers.charge[0][0], mode == 2 ? 7.0f : 0.0f);
    }
}

// Six hex digits get alpha 255, and eight take alpha from the top byte, so 80 gives 128. The
// seven-digit stage colour keeps alpha 1, and lowercase digits parse the same. The shared config
// record is cast to mutable so the test can set its strings.
TEST_F(MapTest, ColoursGoThroughTheSharedParser) {
    const BambooForestMapConfig& record = world.configs().bambooForest();
    auto& config = const_cast<BambooForestMapConfig&>(record);
    config.spawn_begin_color.setValue("FF0000");
    config.spawn_end_color.setValue("80FF0000");
    config.stage_color.setValue("1FF0000");  // seven characters keep bits 24-31
    config.death_color.setValue("00ff00");
    config.hit_color.setValue("0000FF");
    TestPlace place(0, 40);
    place.setColors(config);
    EXPECT_TRUE(sameColour(place.colours().spawnBegin, Rgba(255, 0, 0, 255)));
    EXPECT_TRUE(sameColour(place.colours().spawnEnd, Rgba(255, 0, 0, 128)));
    EXPECT_TRUE(sameColour(place.stageColor(), Rgba(255, 0, 0, 1)));
    EXPECT_TRUE(sameColour(place.colours().death, Rgba(0, 255, 0, 255)));
    EXPECT_TRUE(sameColour(place.hitColor(), Rgba(0, 0, 255, 255)));
}

// Counts the updates of the node it sits on.
class CountingAnimator : public Animator {
  public:
    explicit CountingAnimator(int* count) : Animator(77), count_(count) {}
    void update(Node&, float) override { ++*count_; }

  private:
    int* count_;
};

class MapLayerTest : public MapTest {
  protected:
    // Writes pack 90 holding one 100 by 60 composition with an empty record, which gives a layer
    // 100 wide with half height 30.
    MapLayerTest() {
        tools::PackWriter pack;
        tools::RecordBuilder empty;
        empty.u32(0);
        pack.addComposition(100, 60, empty);
        bundle.writePack("90", pack);
    }
    std::shared_ptr<Composition> layout() { return getComposition(res::Id(90, 0)); }
};

struct LayerCase {
    const char* name;
    float x;
    bool animated;
    bool drawn;
};

// A layer drawn at x spans x to x + 100 and counts as on screen only when that span overlaps 0 to
// 480 by at least one unit. 480 and -100 only touch an edge, while -99 and 479 overlap by one.
// Drawing marks an animated layer kAnimatedDrawn; the next updateLayers animates it once and sets
// it back to kAnimated, so a second update moves nothing. A static layer is never marked, even on
// screen.
TEST_F(MapLayerTest, DrawsOnlyWhatIsOnScreenAndAnimatesWhatWasDrawn) {
    const LayerCase cases[] = {
        {"left edge at the screen's right edge", 480, true, false},
        {"right edge at 0", -100, true, false},
        {"one unit on screen at the left", -99, true, true},
        {"one unit on screen at the right", 479, true, true},
        {"static layer on screen", 10, false, false},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestPlace place(0, 40);
        place.sources = {{layout(), c.animated}};
        place.reloadLayers();
        ASSERT_EQ(place.layerCount(), 1);
        LayerRecord& layer = place.layer(0);
        EXPECT_EQ(layer.width, 100);
        EXPECT_EQ(layer.halfHeight, 30);
        EXPECT_EQ(layer.pickChance, 100);
        int updates = 0;
        // The counter sits on the layer's node, so it counts only updates that reach this layer.
        layer.node->addAnimation(std::make_unique<CountingAnimator>(&updates));
        const int before = layer.state;
        place.drawLayer(0, {c.x, 0}, Transform{});
        EXPECT_EQ(layer.state, c.drawn ? LayerRecord::kAnimatedDrawn : before);
        place.updateLayers(0.1f);
        EXPECT_EQ(updates, c.drawn ? 1 : 0);
        EXPECT_EQ(layer.state, c.animated ? LayerRecord::kAnimated : LayerRecord::kStatic);
        place.updateLayers(0.1f);
        EXPECT_EQ(updates, c.drawn ? 1 : 0) << "only drawn layers move";
    }
}

// A null composition still yields a layer with a node but width 0, which no draw marks. The build
// hook runs once per reload, and a reload replaces the records instead of adding to them.
TEST_F(MapLayerTest, MissingCompositionGivesAnEmptyLayerNeverDrawn) {
    TestPlace place(0, 40);
    place.sources = {{nullptr, true}, {layout(), false}};
    place.reloadLayers();
    EXPECT_EQ(place.builds, 1);
    ASSERT_EQ(place.layerCount(), 2);
    EXPECT_EQ(place.layer(0).width, 0);
    ASSERT_NE(place.layer(0).node, nullptr);
    place.drawLayer(0, {10, 0}, Transform{});
    EXPECT_EQ(place.layer(0).state, LayerRecord::kAnimated);
    // Rebuilding replaces the records.
    place.reloadLayers();
    EXPECT_EQ(place.builds, 2);
    EXPECT_EQ(place.layerCount(), 2);
}

// The default form's screen width is 0, so no layer overlaps the screen and none is marked.
TEST_F(MapLayerTest, TwoPlayerFormDrawsNoLayerUntilItSetsItsWidth) {
    TestPlace place;
    place.sources = {{layout(), true}};
    place.reloadLayers();
    place.drawLayer(0, {10, 0}, Transform{});
    EXPECT_EQ(place.layer(0).state, LayerRecord::kAnimated);
}

// Each call must reach the recording managers with its arguments unchanged. The pool logs floats
// with six decimals, and for slash it logs the first point's x and the second point's y. The arena
// number is the level plus the arena index, 5 + 2 = 7.
TEST_F(MapTest, ForwardsToItsManagersUnchanged) {
    TestPlace place(5, 40);
    std::vector<std::string> log;
    auto actors = std::make_unique<RecordingPool>(&place, &log);
    actors->summons = true;
    actors->boss = 22;
    place.actorManager_ = std::move(actors);
    auto effects = std::make_unique<RecordingEffects>(&place);
    RecordingEffects* recorded = effects.get();
    place.effectPool_ = std::move(effects);

    // The hero test runs after an actor was hit, and a hit is reported.
    EXPECT_TRUE(place.slash({1, 2}, {3, 4}, 9));
    place.beginSlash(10);
    place.deleteActorsOfType(18);
    place.broadcastPowerEffect(2.5f);
    place.broadcastPowerStrike({7, 8});
    EXPECT_EQ(log, (std::vector<std::string>{"slash 1.000000 4.000000 9", "clear slash points",
                                             "delete 18", "effect 2.500000", "strike 7.000000"}));
    EXPECT_TRUE(place.anyLiveSummons());
    EXPECT_EQ(place.bossTypeCode(), 22);

    place.currentArena_ = 2;
    EXPECT_EQ(place.arenaNumber(), 7);

    // Without heroes the ratios are 0 and no input reaches anything.
    EXPECT_EQ(place.heroHealthRatio(), 0);
    EXPECT_EQ(place.heroStaminaRatio(), 0);
    place.leftButton(true, 0);
    place.touchBegan({1, 1}, {0, 0}, 0);

    // All 18 effect kinds pass through with every field intact; the kind given as the first
    // argument is kept apart from the kind field.
    for (int i = 0; i < 18; ++i) {
        EffectSpawn e;
        e.position = {static_cast<float>(i), 2};
        e.extra[0] = 3;
        e.vector = {4, 5};
        e.angle = 6;
        e.mirrored = 1;
        e.scale = 7;
        e.secondScale = 8;
        e.kind = 3;
        place.spawnEffect(static_cast<EffectKind>(i), e);
    }
    ASSERT_EQ(recorded->calls.size(), 18u);
    for (int i = 0; i < 18; ++i) {
        const EffectSpawn& p = recorded->calls[static_cast<size_t>(i)].params;
        EXPECT_EQ(recorded->calls[static_cast<size_t>(i)].kind, i);
        EXPECT_EQ(p.position.x, static_cast<float>(i));
        EXPECT_EQ(p.extra[0], 3);
        EXPECT_EQ(p.vector.y, 5);
        EXPECT_EQ(p.angle, 6);
        EXPECT_EQ(p.mirrored, 1);
        EXPECT_EQ(p.scale, 7);
        EXPECT_EQ(p.secondScale, 8);
        EXPECT_EQ(p.kind, 3);
    }
}

// A place over the built hero tuning, for what reaches the real hero manager.
class MapHeroTest : public MapTest {
  protected:
    // Loads hero tuning into the shared registry and sets four life and stamina price tiers, 100
    // to 160 and 50 to 80, each with a top value equal to its last tier.
    MapHeroTest() {
        const std::vector<uint8_t> tuning = builtFile("config_hero.xml");
        std::istringstream xml(std::string(tuning.begin(), tuning.end()));
        ConfigRegistry::instance().load(xml);
        for (int i = 0; i < 4; ++i) {
            tables().lifePrices.prices[i].value = 100 + 20.0f * i;
            tables().staminaPrices.prices[i].value = 50 + 10.0f * i;
        }
        tables().lifePrices.count = tables().staminaPrices.count = 4;
        tables().lifePrices.topValue = 160;
        tables().staminaPrices.topValue = 80;
    }
};

// Only player 0's hero answers. Pressing left makes it run and releasing makes it brake, player
// 1's right button changes nothing, and a touch starts a stroke of one point.
TEST_F(MapHeroTest, InputReachesTheFirstPlayersHero) {
    TestPlace place(0, 40);
    ASSERT_TRUE(place.heroManager()->spawnHero({200, 40}));
    Hero* hero = place.heroManager()->firstPlayerHero();
    ASSERT_NE(hero, nullptr);
    hero->setState(kHeroStanding);  // past its entrance
    place.leftButton(true, 0);
    EXPECT_EQ(hero->state(), kHeroRunning);
    place.leftButton(false, 0);
    EXPECT_EQ(hero->state(), kHeroBraking);
    place.rightButton(true, 1);
    EXPECT_EQ(hero->state(), kHeroBraking) << "player 1 has no hero here";
    place.touchBegan({150, 100}, {0, 0}, 0);
    EXPECT_EQ(hero->stroke().pointCount, 1);
    EXPECT_GT(place.heroHealthRatio(), 0);
    EXPECT_GT(place.heroStaminaRatio(), 0);
    // Hero slashes never hit heroes; an actor pool without actors cuts nothing.
    EXPECT_FALSE(place.slash({0, 0}, {400, 300}, 3));
}

// A power button reaches the hero through the map, and the EARTH power it fires comes back to
// the map: the place shakes and every actor is told.
TEST_F(MapHeroTest, PowerButtonToEarthOnTheActors) {
    // Before any charge, a button press leaves the hero standing. After the charge is filled to
    // its maximum, a press starts the gesture.
    TestPlace place(0, 40);
    std::vector<std::string> log;
    place.actorManager_ = std::make_unique<RecordingPool>(&place, &log);
    ASSERT_TRUE(place.heroManager()->spawnHero({200, 40}));
    Hero* hero = place.heroManager()->firstPlayerHero();
    hero->setState(kHeroStanding);
    Profile& p = profile();
    p.powers.first = 0;
    tables().powerPrices[2][0].value = 5;
    p.upgrades.powerLevel[2] = 0;
    place.powerButtonB();
    EXPECT_EQ(hero->state(), kHeroStanding) << "no charge yet";
    p.addPowerCharge(p.powerChargeMax(0, 0), 0);
    place.powerButtonA();
    EXPECT_EQ(hero->state(), kHeroGestureBegin);

    // Forces the gesture phase so the test can finish it without drawing a stroke.
    HeroTestAccess::phase(*hero).state = kHeroGesture;
    hero->finishPowerGesture(3, true);
    // Steps at 30 fps for at most 600 frames (20 s) until the earth power ends. The pool's single
    // line matches the 5 set above for power 2 at upgrade level 0.
    for (int frame = 0; frame < 600 && hero->powers().code == kPowerEarth; ++frame)
        place.heroManager()->updateHeroes(1.0f / 30);
    EXPECT_EQ(hero->powers().code, kPowerNone);
    EXPECT_EQ(log, std::vector<std::string>{"effect 5.000000"});
    EXPECT_TRUE(place.isShakingSmall());
    EXPECT_TRUE(place.isShakingStrong());
}

// A hero walking into an arena (1000 to 2000) runs to its left edge + 100, or stops 240 short of
// its right edge while a gunslinger in play stands on either side of its middle.
TEST_F(MapHeroTest, WalkingInStopsShortOfAGunslingerInPlay) {
    namespace types = actor_types;
    // The middle is 1500. Positions 1900, 1200 and -1000 each count as a side, giving 2000 - 240 =
    // 1760. A gunslinger at 1500, entering, finishing or cut apart, a brute, or an empty arena all
    // give 1000 + 100 = 1100.
    const struct {
        const char* name;
        int type;  // -1: an empty arena
        int state;
        float x;
        float target;
    } cases[] = {
        {"an empty arena", -1, Actor::kActive, 0, 1100},
        {"a gunslinger left of the middle", types::kGunslinger, Actor::kActive, 1200, 1760},
        {"a gunslinger right of the middle", types::kGunslinger, Actor::kActive, 1900, 1760},
        {"a gunslinger jumped away off the left", types::kGunslinger, Actor::kActive, -1000, 1760},
        {"a gunslinger on the middle itself", types::kGunslinger, Actor::kActive, 1500, 1100},
        {"a gunslinger still entering", types::kGunslinger, Actor::kEntering, 1900, 1100},
        {"a gunslinger finishing", types::kGunslinger, Actor::kFinishing, 1900, 1100},
        {"a gunslinger cut apart", types::kGunslinger, Actor::kCutApart, 1900, 1100},
        {"another kind", types::kBrute, Actor::kActive, 1900, 1100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestPlace place(0, 40);
        place.setArenas({{1000, 2000, 0, 0, 1}});
        auto pool = std::make_unique<ActorManager>(&place);
        if (c.type >= 0) {
            auto actor = std::make_unique<FakeActor>(pool.get(), &place, c.type, c.state);
            actor->setPosition({c.x, 40});
            // placeCutPart takes a factory, used here to move the prepared actor into the pool.
            ASSERT_TRUE(pool->placeCutPart([&] { return std::move(actor); }));
        }
        place.actorManager_ = std::move(pool);
        ASSERT_TRUE(place.heroManager()->spawnHero({900, 40}));
        Hero* hero = place.heroManager()->firstPlayerHero();
        ASSERT_EQ(hero->state(), kHeroWalkIn);
        // One update after spawning sets the walk-in's run target.
        hero->update(1.0f / 30);
        EXPECT_EQ(hero->motion().runTarget.x, c.target);
    }
}

// shake(2) turns on both strong and small shaking; medium shaking is set only by shakeMedium.
TEST_F(MapTest, ShakeTimers) {
    TestPlace place(0, 40);
    EXPECT_FALSE(place.isShakingStrong() || place.isShakingSmall() || place.isShakingMedium());
    place.shake(2);
    EXPECT_TRUE(place.isShakingStrong());
    EXPECT_TRUE(place.isShakingSmall());
    EXPECT_FALSE(place.isShakingMedium());
    place.shakeMedium();
    EXPECT_TRUE(place.isShakingMedium());
}

struct DropCase {
    const char* name;
    int gameMode;
    bool twoPlayer;
    int goal;
    bool health, xp;
};

// Health orbs fall only in single-player quest and waves. Xp orbs fall only in quest and in the
// challenge whose goal is 12, which the cases name ORB. challengeIndex 4 picks the table row whose
// goal each case sets.
TEST_F(MapTest, OrbDropsByMode) {
    const DropCase cases[] = {
        {"quest", 0, false, 0, true, true},           {"two-player", 0, true, 0, false, false},
        {"tower", 1, false, 0, false, false},         {"waves", 2, false, 0, true, false},
        {"hardcore", 3, false, 0, false, false},      {"challenge", 4, false, 3, false, false},
        {"ORB challenge", 4, false, 12, false, true},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        profile().play.gameMode = static_cast<GameMode>(c.gameMode);
        profile().play.challengeIndex = 4;
        tables().challenges[4].goal = c.goal;
        world.twoPlayer().multiplayerActive_ = c.twoPlayer;
        TestPlace place(0, 40);
        place.spawnOrb(OrbKind::Health, {10, 10});
        place.spawnOrb(OrbKind::Xp, {10, 10});
        EXPECT_EQ(place.healthOrbs()->count(), c.health ? 1 : 0);
        EXPECT_EQ(place.xpOrbs()->count(), c.xp ? 1 : 0);
    }
    world.twoPlayer().multiplayerActive_ = false;
}

}  // namespace
}  // namespace vosk::test

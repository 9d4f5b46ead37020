/*
 * Checks what a newly made hero takes from the profile, the mode, the tables and the fake packs:
 * its starting vitals, kills, place and state per mode, its power charges, outfit, clip and effect
 * tables, body layout, hit colour and shadow, the fast length helper and the running loop sound.
 * Each test changes the profile, world or map before makeHero, because the constructor reads them.
 * The expected numbers follow the fixture's tables: life 100 to 160 and stamina 50 to 80 over
 * levels 0 to 3, with both levels at 2 unless a case changes them, giving 140 health and 70
 * maximum stamina.
 */
#include "game/hero/hero.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "engine/scene/animation.h"
#include "game/hero/hero_test_access.h"
#include "game/hero/hero_test_support.h"

namespace vosk::test {
namespace {

// ---- Construction ----

struct ModeCase {
    std::string name;
    // Runs on the fixture's world and map before the hero is built, so it can change anything the
    // constructor reads.
    std::function<void(StandaloneWorld&, FakeMap&)> setUp;
    float health;
    float maxStamina;
    int kills;
    float x;
    // The expected x for a hero made at x 300, and the expected first state.
    int state;
};

// Gives gtest the case name to print, so a failure names the case rather than dumping its fields.
void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << c.name;
}

class HeroModeTest : public HeroTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(HeroModeTest, StartsAsTheModeSays) {
    const ModeCase& c = GetParam();
    c.setUp(world, map);
    auto hero = makeHero({300, 0});
    EXPECT_FLOAT_EQ(hero->vitals().health, c.health);
    EXPECT_FLOAT_EQ(hero->vitals().maxStamina, c.maxStamina);
    EXPECT_FLOAT_EQ(hero->vitals().stamina, 80) << "stamina starts at the table's top value";
    EXPECT_EQ(hero->score().killCount, c.kills);
    EXPECT_FLOAT_EQ(hero->position().x, c.x);
    EXPECT_EQ(hero->state(), c.state);
    // Only the walk-in cases check the starting survival time.
    if (c.state == kHeroWalkIn) {
        EXPECT_FLOAT_EQ(hero->phase().survivalTime, 0.001f);
    }
}

// Reading the cases against the tables: a quest hero at levels 2 gets 140 health and 70 stamina,
// and a checkpoint health of 0.25 is taken as a share of the top value 160, giving 40.
INSTANTIATE_TEST_SUITE_P(
    Modes, HeroModeTest,
    ::testing::Values(
        ModeCase{"QuestAtLevel2", [](StandaloneWorld&, FakeMap&) {}, 140, 70, 0, 300, kHeroWalkIn},
        ModeCase{"QuestCheckpoint",
                 [](StandaloneWorld& g, FakeMap&) { g.profile().story.checkpointHealth = 0.25f; },
                 40, 70, 0, 300, kHeroWalkIn},
        ModeCase{"WavesCarried",
                 [](StandaloneWorld& g, FakeMap&) {
                     // Waves mode takes the carried health and kill count as they are, 37 and 12;
                     // with nothing carried the hero starts at the level's 140.
                     g.profile().play.gameMode = GameMode::Waves;
                     g.profile().play.carriedHealth = 37;
                     g.profile().play.carriedKillCount = 12;
                 },
                 37, 70, 12, 300, kHeroWalkIn},
        ModeCase{"WavesNothingCarried",
                 [](StandaloneWorld& g, FakeMap&) { g.profile().play.gameMode = GameMode::Waves; },
                 140, 70, 0, 300, kHeroWalkIn},
        ModeCase{"HardcoreUsesLevel0",
                 [](StandaloneWorld& g, FakeMap&) {
                     // Hardcore ignores the profile's level 3 and reads level 0 of both tables:
                     // 100 health and 50 stamina.
                     g.profile().play.gameMode = GameMode::Hardcore;
                     g.profile().upgrades.healthLevel = g.profile().upgrades.staminaLevel = 3;
                 },
                 100, 50, 0, 300, kHeroWalkIn},
        ModeCase{"ChallengeSurvive",
                 [](StandaloneWorld& g, FakeMap&) {
                     // Challenge 2 with goal 6 and challenge 0 with goal 14 both start the hero on
                     // 1 health.
                     g.profile().play.gameMode = GameMode::Challenge;
                     g.profile().play.challengeIndex = 2;
                     g.tables().challenges[2].goal = 6;
                 },
                 1, 70, 0, 300, kHeroWalkIn},
        ModeCase{"ChallengeSamuraiSurvive",
                 [](StandaloneWorld& g, FakeMap&) {
                     g.profile().play.gameMode = GameMode::Challenge;
                     g.profile().play.challengeIndex = 0;
                     g.tables().challenges[0].goal = 14;
                 },
                 1, 70, 0, 300, kHeroWalkIn},
        ModeCase{"ChallengeOtherGoal",
                 [](StandaloneWorld& g, FakeMap&) {
                     // The same challenge with goal 3 keeps the usual 140 health.
                     g.profile().play.gameMode = GameMode::Challenge;
                     g.profile().play.challengeIndex = 0;
                     g.tables().challenges[0].goal = 3;
                 },
                 140, 70, 0, 300, kHeroWalkIn},
        ModeCase{"LevelsAboveTheTableAreClamped",
                 [](StandaloneWorld& g, FakeMap&) {
                     // Level 9 is past the four table rows and reads as level 3: 160 and 80.
                     g.profile().upgrades.healthLevel = g.profile().upgrades.staminaLevel = 9;
                 },
                 160, 80, 0, 300, kHeroWalkIn},
        ModeCase{"TwoPlayerGuestWaitsOffScreen",
                 [](StandaloneWorld& g, FakeMap&) {
                     // A two-player guest's hero reads the profile's two-player levels (1 gives
                     // 120 health, 0 gives 50 stamina) and starts 10000 to the left of where it
                     // was made.
                     g.twoPlayer().multiplayerActive_ = true;
                     g.twoPlayer().host_ = false;
                     g.profile().twoPlayer.healthLevel = 1;
                     g.profile().twoPlayer.staminaLevel = 0;
                 },
                 120, 50, 0, 300 - 10000, kHeroWalkIn},
        ModeCase{"ShipCargoFliesIn",
                 [](StandaloneWorld&, FakeMap& m) { m.setPlace(PlaceId::ShipCargo); }, 140, 70, 0,
                 -250, kHeroFlyIn}),
    [](const auto& info) { return info.param.name; });

// In quest mode a checkpoint power level of 0.5 leaves each charge at half of its 100 maximum;
// powers 0 and 5 are checked.
TEST_F(HeroTest, QuestCheckpointPowerSurvivesTheReset) {
    profile().story.checkpointPowerLevel = 0.5f;
    auto hero = makeHero();
    EXPECT_FLOAT_EQ(profile().powers.chargeMax[0][0], 100);
    EXPECT_FLOAT_EQ(profile().powers.charge[0][0], 50);
    EXPECT_FLOAT_EQ(profile().powers.charge[5][0], 50);
}

// Outside quest mode a stored charge of 30 goes back to 0, while the maximum is still set to
// power_value_max.
TEST_F(HeroTest, PowerChargesResetOutsideQuest) {
    profile().play.gameMode = GameMode::Tower;
    profile().powers.charge[2][0] = 30;
    auto hero = makeHero();
    EXPECT_FLOAT_EQ(profile().powers.charge[2][0], 0);
    EXPECT_FLOAT_EQ(profile().powers.chargeMax[2][0], 100);
}

// mode is cast to GameMode; storyDone decides whether the profile's level maximum reaches the
// arena table's 20 entries.
struct SkinCase {
    std::string name;
    bool twoPlayer;
    int heroId;
    int mode;
    bool storyDone;
    int skin;
};

void PrintTo(const SkinCase& c, std::ostream* out) {
    *out << c.name;
}

class HeroSkinTest : public HeroTest, public ::testing::WithParamInterface<SkinCase> {};

TEST_P(HeroSkinTest, PicksTheOutfit) {
    const SkinCase& c = GetParam();
    if (c.twoPlayer)
        twoPlayer(true);
    profile().play.gameMode = static_cast<GameMode>(c.mode);
    profile().settings.heroSkin = 1;
    profile().twoPlayer.firstPlayerSkin = 0;
    profile().twoPlayer.secondPlayerSkin = 1;
    // With 20 arena entries, a level maximum of 20 counts as the story done and 19 as not.
    world.tables().arenaTables[0].entryCount = 20;
    profile().story.globalLevelMax = c.storyDone ? 20 : 19;
    // The second player's hero is made with slash id 10.
    auto hero = makeHero({300, 0}, c.heroId == kSecondPlayerHeroId ? 10 : 0, c.heroId);
    EXPECT_EQ(hero->identity().skin, c.skin);
}

// Quest keeps outfit 0 even though the settings ask for 1; tower uses the setting only after the
// story; two-player heroes take the first or second player's outfit by hero id.
INSTANTIATE_TEST_SUITE_P(Skins, HeroSkinTest,
                         ::testing::Values(SkinCase{"QuestKeepsTheDefault", false, 100, 0, true, 0},
                                           SkinCase{"TowerAfterTheStory", false, 100, 1, true, 1},
                                           SkinCase{"TowerBeforeTheEnd", false, 100, 1, false, 0},
                                           SkinCase{"FirstPlayer", true, 100, 5, false, 0},
                                           SkinCase{"SecondPlayer", true, 101, 5, false, 1}),
                         [](const auto& info) { return info.param.name; });

// An outfit number the hero has no clips for falls back to 0, and its clips are still loaded and
// playable.
TEST_F(HeroTest, AnUnknownSkinIsTheDefaultOne) {
    profile().play.gameMode = GameMode::Tower;
    profile().settings.heroSkin = 5;
    auto hero = makeHero();
    EXPECT_EQ(hero->identity().skin, 0);
    ASSERT_TRUE(hero->clip(Hero::kClipRun).animation);
    // Changing state plays clips without a fault.
    hero->setState(kHeroRunning);
    // The shown clip is found from the body animation's length, (entry + 1) tenths of a second in
    // the fake packs.
    EXPECT_EQ(shownClip(*hero), Hero::kClipRun);
}

// With empty price tables, one frame leaves the health ratio, stamina rate and stroke time limit
// at 0 and the position a number.
TEST_F(HeroTest, EmptyUpgradeTablesGiveNoNotANumber) {
    world.tables().lifePrices = UpgradePriceTable();
    world.tables().staminaPrices = UpgradePriceTable();
    auto hero = makeHero();
    hero->update(1.0f / 30);
    EXPECT_EQ(hero->healthRatio(), 0);
    EXPECT_EQ(hero->vitals().staminaPerSecond, 0);
    EXPECT_EQ(hero->stroke().timeLimit, 0);
    EXPECT_FALSE(std::isnan(hero->position().x));
}

// ---- Clips ----

TEST_F(HeroTest, ClipTablesOfBothSkins) {
    // Outfit 1's order of entries in pack 77: clips 10 to 17 read entries 13 to 20 and clips 18 to
    // 20 read entries 10 to 12; outfit 0 reads entry i of pack 33 for clip i.
    const int skin1[Hero::kUsedClips] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 13,
                                         14, 15, 16, 17, 18, 19, 20, 10, 11, 12};
    profile().play.gameMode = GameMode::Tower;
    for (int skin : {0, 1}) {
        profile().settings.heroSkin = skin;
        auto hero = makeHero();
        ASSERT_EQ(hero->identity().skin, skin);
        for (int i = 0; i < Hero::kUsedClips; ++i) {
            const HeroClip& c = hero->clip(i);
            ASSERT_TRUE(c.animation) << "skin " << skin << " clip " << i;
            EXPECT_EQ(c.animation->id, res::Id(skin ? 77 : 33, skin ? skin1[i] : i))
                << "skin " << skin << " clip " << i;
            // Clip 2 plays at speed 4, clips 8 and 14 at speed 2, all others at 1.
            EXPECT_FLOAT_EQ(c.speed, i == 2 ? 4.0f : (i == 8 || i == 14) ? 2.0f : 1.0f);
        }
        // Entry 21 is past the 21 clips written to each outfit pack, so it has no animation.
        EXPECT_FALSE(hero->clip(21).animation);
    }
}

TEST_F(HeroTest, EffectClipsAndMissingAnimations) {
    auto hero = makeHero();
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(hero->effectClip(i).animation);
        EXPECT_EQ(hero->effectClip(i).animation->id, res::Id(79, i));
    }
    // Entries 8-15 are missing from the pack: playing one leaves the effect node as it was.
    EXPECT_FALSE(hero->effectClip(12).animation);
    // The effect anchor still moves to the hero's position when the clip is missing; only the node
    // gets no child.
    HeroTestAccess::motion(*hero).position = {42, 7};
    hero->playEffectClip(12, true);
    EXPECT_EQ(hero->effectNode()->childCount(), 0);
    EXPECT_EQ(hero->motion().effectAnchor, Vec2<float>(42, 7));
    hero->playEffectClip(3, false);
    EXPECT_GT(hero->effectNode()->childCount(), 0);
}

// Width 20 and height 50 come from the fake layout's target polygon; the body offset undoes the
// anchor x 3 and the feet line at -24.
TEST_F(HeroTest, BodyStandsOnItsFeetAndAnchor) {
    auto hero = makeHero();
    EXPECT_FLOAT_EQ(hero->motion().bodyWidth, 20);
    EXPECT_FLOAT_EQ(hero->motion().bodyOffset.x, -kAnchorX);
    EXPECT_FLOAT_EQ(hero->motion().bodyOffset.y, -kFeetBottom);
    EXPECT_FLOAT_EQ(hero->targetOutline().boundingRect().size.y, 50);
}

// ---- Colour and shadow ----

TEST_F(HeroTest, DamageColourReadsSixAndEightDigits) {
    // Six digits are read as red, green and blue with full alpha; eight digits put alpha first, so
    // 80102030 gives alpha 128 and 16, 32, 48.
    const struct {
        const char* text;
        Rgba colour;
    } cases[] = {{"ff3030", {255, 48, 48, 255}}, {"80102030", {16, 32, 48, 128}}};
    for (const auto& c : cases) {
        loadTuning(std::string("<field name=\"damage_color\">") + c.text + "</field>");
        auto hero = makeHero();
        EXPECT_EQ(hero->vitals().hitFlash.colour, c.colour) << c.text;
    }
}

// With the ground at 10, the shadow stays on the ground: full width 20 at height 0, half width and
// scale at 200 above, hidden at 400 and more; its x sits 3 left of the hero facing 1 and 3 right
// facing 0.
TEST_F(HeroTest, ShadowShrinksAndHidesWithHeight) {
    map.ground = 10;
    auto hero = makeHero({300, 10});
    const struct {
        float y;
        int facing;
        HeroShadow shadow;
    } cases[] = {
        {10, 1, {300 - kAnchorX, 10, 20, 1, 0}},
        {210, 1, {300 - kAnchorX, 10, 10, 0.5f, 0}},
        {210, 0, {300 + kAnchorX, 10, 10, 0.5f, 0}},
        {410, 1, {0, 0, 0, 0, -1}},
        {900, 1, {0, 0, 0, 0, -1}},
    };
    for (const auto& c : cases) {
        HeroTestAccess::motion(*hero).position.y = c.y;
        HeroTestAccess::motion(*hero).facing = c.facing;
        const HeroShadow s = hero->shadowParams();
        EXPECT_EQ(s.hidden, c.shadow.hidden) << c.y;
        EXPECT_FLOAT_EQ(s.x, c.shadow.x) << c.y;
        EXPECT_FLOAT_EQ(s.y, c.shadow.y) << c.y;
        EXPECT_FLOAT_EQ(s.width, c.shadow.width) << c.y;
        EXPECT_FLOAT_EQ(s.scale, c.shadow.scale) << c.y;
    }
}

// The fast length must be within a hundred-thousandth of the exact one, and exactly 0 for the zero
// vector.
TEST(HeroLengthTest, FastLengthIsCloseToTheTrueOne) {
    for (Vec2<float> v : {Vec2<float>(3, 4), Vec2<float>(0.01f, 0), Vec2<float>(-300, 1200)}) {
        const float exact = std::sqrt(v.x * v.x + v.y * v.y);
        EXPECT_NEAR(heroLength(v), exact, exact * 1e-5f);
    }
    EXPECT_EQ(heroLength({0, 0}), 0);
}

// ---- Sounds ----

TEST_F(HeroTest, RunLoopPlaysOnlyWhileRunningInPlayTime) {
    auto hero = makeHero();
    const struct {
        int state;
        float survival;
        bool playing;
    } cases[] = {
        {kHeroRunning, 0.02f, true},     {kHeroRunning, 0.005f, false},
        {kHeroStanding, 0.02f, false},   {kHeroRunToCut, 0.02f, true},
        {kHeroLowSlashEnd, 0.02f, true}, {kHeroSlashing, 0.02f, false},
    };
    for (const auto& c : cases) {
        HeroTestAccess::phase(*hero).survivalTime = c.survival;
        hero->setState(c.state);
        EXPECT_EQ(HeroTestAccess::runLoop(*hero).isPlaying(), c.playing)
            << c.state << " at " << c.survival;
    }
    // Stopping and restarting the loop sounds follows the current running state.
    hero->setState(kHeroRunning);
    hero->stopLoopSounds();
    EXPECT_FALSE(HeroTestAccess::runLoop(*hero).isPlaying());
    hero->restartLoopSounds();
    EXPECT_TRUE(HeroTestAccess::runLoop(*hero).isPlaying());
}

}  // namespace
}  // namespace vosk::test

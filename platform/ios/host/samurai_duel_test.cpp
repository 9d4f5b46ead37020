// The forest's samurai challenges over the built data: the duel from its first wave (kept as a
// PNG in the build folder's level-pictures), a slashed wave that wounds the samurai, an ignored
// one that wounds the hero and the defeat that ends the arena; and the fight the computer-driven
// samurai joins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/app/game_random.h"
#include "game/enemies/actor_types.h"
#include "game/enemies/samurai.h"
#include "game/hero/hero.h"
#include "game/hero/hero_manager.h"
#include "game/maps/built_pool_test_support.h"
#include "platform/ios/host/level_picture_test_support.h"

namespace vosk {
namespace {

namespace fs = std::filesystem;

// The demo challenge table's duel and the fight with the samurai ally.
constexpr int kGhostDuel = 7;
constexpr int kBladeAlly = 8;
constexpr float kFrame = 1.0f / 60;

class SamuraiDuelTest : public test::LevelPictureTest {
  protected:
    SamuraiDuelTest() { seedGameRandom(5); }

    void startChallenge(int index) {
        Profile& p = app->profile();
        p.play.gameMode = GameMode::Challenge;
        p.play.challengeIndex = index;
        play(index, 1);
        ASSERT_NE(pool(), nullptr) << "the challenge's level runs";
    }
    Map* map() {
        auto* game = dynamic_cast<GameView*>(app->viewStack_.top());
        auto* level = game ? dynamic_cast<Level*>(game->level()) : nullptr;
        return level ? test::builtMap(level->map()) : nullptr;
    }
    Samurai* samurai() {
        ActorManager* p = pool();
        for (int i = 0; p && i < p->count(); ++i)
            if (Actor* a = p->actorAt(i); a && a->typeCode() == actor_types::kSamurai)
                return static_cast<Samurai*>(a);
        return nullptr;
    }
    Hero* hero() {
        Map* m = map();
        return m ? m->heroManager()->firstPlayerHero() : nullptr;
    }
    // Frames until the samurai's ghosts of a new wave all wait; false when none come.
    bool untilAWaveStands(int most = 60 * 20) {
        for (int i = 0; i < most; ++i) {
            app->frame(kFrame);
            Samurai* s = samurai();
            if (s && s->countWaitingGhosts() > 0 && s->countWaitingGhosts() == s->countGhosts())
                return true;
        }
        return false;
    }
    // A stroke across each waiting ghost, as the finger draws it.
    void slashEveryGhost() {
        Samurai* s = samurai();
        Hero* h = hero();
        for (const SamuraiGhost& g : s->ghosts()) {
            if (g.state != 1)
                continue;
            const Vec2<float> m = g.position + Vec2<float>(0, 28);
            h->touchBegan(m - Vec2<float>(40, 0), {0, 0}, 0);
            for (int step = 1; step <= 8; ++step)
                h->touchMoved(m + Vec2<float>(-40 + 10.0f * step, 0), {0, 0}, 0);
            h->touchEnded(m + Vec2<float>(40, 0), {0, 0}, 0);
            app->frame(kFrame);
        }
    }
};

TEST_F(SamuraiDuelTest, TheDuelsFirstWaveStandsAndIsKeptAsAPicture) {
    startChallenge(kGhostDuel);
    ASSERT_TRUE(untilAWaveStands());
    ASSERT_NE(hero(), nullptr);
    EXPECT_EQ(hero()->state(), kHeroSamuraiStandOff);
    EXPECT_GE(samurai()->countGhosts(), 2);

    const fs::path folder = fs::path(VOSK_LEVEL_PICTURES);
    fs::create_directories(folder);
    const std::string path = (folder / "samurai-duel.png").string();
    const ScreenImage shown = screen();
    ASSERT_TRUE(writePng(path, shown));
    // The samurai's lacquered red armour stands at the arena's right.
    int armour = 0;
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x) {
            const Rgba c = shown.at(x, y);
            armour += c.r > 110 && c.r < 230 && c.g < 80 && c.b < 80;
        }
    EXPECT_GT(armour, 40) << "see " << path;
}

TEST_F(SamuraiDuelTest, ASlashedWaveWoundsTheSamuraiAndItsDefeatEndsTheArena) {
    startChallenge(kGhostDuel);
    ASSERT_TRUE(untilAWaveStands());
    Samurai* s = samurai();
    const float samuraiHealth = s->health();
    slashEveryGhost();
    int slashed = 0;
    for (const SamuraiGhost& g : s->ghosts())
        slashed += g.state == 2;
    EXPECT_GE(slashed, 1);
    for (int i = 0; i < 60 * 10 && s->action() != Samurai::kDashHome; ++i)
        app->frame(kFrame);
    EXPECT_LT(s->health(), samuraiHealth) << "slashed ghosts wound the samurai";
    ASSERT_NE(hero(), nullptr);
    EXPECT_GT(hero()->vitals().health, 0) << "no ghost was left for the hero";

    // Its last health gone, back in its stance it plays its defeat clip and ends the arena.
    s->takeDamage(s->health());
    for (int i = 0; i < 60 * 20 && hero() && hero()->state() != kHeroArenaCleared; ++i)
        app->frame(kFrame);
    ASSERT_NE(hero(), nullptr);
    EXPECT_EQ(hero()->state(), kHeroArenaCleared);
    EXPECT_EQ(samurai()->action(), Samurai::kDefeated);
}

TEST_F(SamuraiDuelTest, AnIgnoredWaveWoundsTheHero) {
    startChallenge(kGhostDuel);
    ASSERT_TRUE(untilAWaveStands());
    const float before = hero()->vitals().health;
    const float samuraiHealth = samurai()->health();
    float lowest = before;
    for (int i = 0; i < 60 * 10 && hero() && samurai()->action() != Samurai::kDashHome; ++i) {
        app->frame(kFrame);
        if (hero())
            lowest = std::min(lowest, hero()->vitals().health);
    }
    EXPECT_LT(lowest, before) << "unslashed ghosts wound the hero";
    if (samurai()) {
        EXPECT_FLOAT_EQ(samurai()->health(), samuraiHealth);
    }
}

TEST_F(SamuraiDuelTest, TheSamuraiAllyComesInTheTimedWaveAndSlashes) {
    startChallenge(kBladeAlly);
    HeroManager* heroes = map()->heroManager();
    int frames = 0;
    while (heroes->countComputerHeroes() == 0 && frames < 60 * 10) {
        app->frame(kFrame);
        ++frames;
    }
    ASSERT_EQ(heroes->countComputerHeroes(), 1);
    EXPECT_EQ(heroes->samuraiTypeCode(), 32);
    EXPECT_FLOAT_EQ(heroes->samuraiHealthRatio(), 1);
    EXPECT_EQ(pool()->bossTypeCode(), 32) << "the boss queries fall back to it";
    // Within its wait and a pattern it leaves the stand and runs, leaps or slashes.
    bool moved = false;
    for (int i = 0; i < 60 * 8 && !moved; ++i) {
        app->frame(kFrame);
        for (int k = 0; k < 3; ++k) {
            Hero* h = heroes->hero(k);
            moved |= h && h->isComputerDriven() && h->state() != kHeroStanding;
        }
    }
    EXPECT_TRUE(moved);
}

}  // namespace
}  // namespace vosk

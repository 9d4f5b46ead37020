/*
 * Tests the gunslinger and its bullet with records set in code, in an arena from 0 to 1000 with
 * the hero at x 300 and the demo packs installed. The tests cover record choice by difficulty,
 * mode and place, and the clamping of short series. They also cover the entrance while the hero is
 * held, phases and their pauses, hurt, stun and power strikes, and the defeating blow's story
 * event. For the bullet they cover flight, step tests, lodging and leaving. Most waits go through
 * runUntilAction, which steps 1/32 s frames until an action appears.
 */
#include "game/enemies/gunslinger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/app/game_random.h"
#include "game/config/boss_configs.h"
#include "game/config/minor_configs.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/forest_beasts_test_support.h"
#include "game/enemies/gunslinger_bullet.h"
#include "tests/support/log_capture.h"
#include "tools/democontent/gunslinger_content.h"

namespace vosk::test {
namespace {

namespace types = actor_types;

// A power of two, so a frame count times kFrame is an exact float and the hold test can compare 4
// s plus two frames with EXPECT_EQ.
constexpr float kFrame = 1.0f / 32;

// Health 100 and four phases. Phase 0 fires 3-shot series with 0.5 s between shots and 2 s between
// series, which the pause test measures.
GunslingerRecordValues gunslingerValues() {
    GunslingerRecordValues v;
    v.name = "config_gunslinger_test";
    v.healthMax = 100;
    v.speedRunMax = 2;
    v.weight = 200;
    v.slashDamage = 10;
    v.damageTimerMax = 0.25f;
    v.attackDistance = 50;
    v.attackDamage = 10;
    const GunslingerPhase phases[4] = {
        {3, 2.0f, 0.5f}, {2, 1.5f, 0.4f}, {3, 1.0f, 0.3f}, {4, 0.75f, 0.25f}};
    for (int p = 0; p < 4; ++p)
        v.phases[p] = phases[p];
    return v;
}

// Speed 12 and attack distance 10, so flight tests start within 100 of target_. The damage of 7 is
// the push damage the hit test expects.
BodyRecordValues bulletValues() {
    BodyRecordValues v;
    v.name = "config_gunslinger_bullet_test";
    v.healthMax = 1;
    v.speedRunMax = 12;
    v.attackDistance = 10;
    v.attackDamage = 7;
    return v;
}

// The gunslinger's arena (0 to 1000, ground 40) with the hero at x 300, the demo's packs of
// the gunslinger, its bullet and their sounds; the story events the game opens are recorded.
class GunslingerTest : public ForestBeastsFixture {
  protected:
    GunslingerTest() : ForestBeastsFixture(300) {
        install(pack::kGunslingerFolder, pack_);
        install(pack::kGunslingerSoundFolder, sounds_);
        seedGameRandom(11);
    }

    // It does not appear at the position passed here: the hold test finds it at (-1000, 540),
    // which is kStartX and kStartAbove over the ground at 40.
    Gunslinger* addGunslinger(const GunslingerRecordValues& v = gunslingerValues()) {
        return place<Gunslinger>([&] {
            return std::make_unique<Gunslinger>(pool_.get(), &map_, Vec2<float>(300, 40), v);
        });
    }
    GunslingerBullet* addBullet(Vec2<float> at, Vec2<float> direction,
                                const BodyRecordValues& v = bulletValues()) {
        return place<GunslingerBullet>([&] {
            return std::make_unique<GunslingerBullet>(pool_.get(), &map_, at, direction, v);
        });
    }
    // A positive result is the frame count. The stun test expects -1 when the limit passes first.
    int runUntilAction(Gunslinger* g, int action, int limit = 2000) {
        return runUntil([&] { return g->action() == action; }, limit, kFrame);
    }
    // The story events the world posted since the last call, with their values.
    std::vector<std::pair<int, float>> storyEvents() { return world_.takeStoryEvents(); }

    std::vector<uint8_t> pack_ = tools::democontent::gunslingerPack();
    std::vector<uint8_t> sounds_ = tools::democontent::gunslingerSoundsPack();
};

TEST_F(GunslingerTest, RecordsFollowDifficultyTheStairwayOnlyInTheQuestAndTheBulletNever) {
    struct Case {
        int difficulty;
        GameMode mode;
        PlaceId place;
        const char* record;
        const char* bullet;
    };
    // Difficulty 7 still reads the hard record and Challenge on the stairway reads the plain
    // medium one. Stairway records come only in Quest on the stairway, and the bullet's record
    // never depends on the place.
    const Case cases[] = {
        {0, GameMode::Quest, PlaceId::BambooForest, "config_gunslinger_easy",
         "config_gunslinger_bullet_easy"},
        {1, GameMode::Challenge, PlaceId::Stairway, "config_gunslinger_medium",
         "config_gunslinger_bullet_medium"},
        {7, GameMode::Quest, PlaceId::Village, "config_gunslinger_hard",
         "config_gunslinger_bullet_hard"},
        {0, GameMode::Quest, PlaceId::Stairway, "config_gunslinger_easy_stairway",
         "config_gunslinger_bullet_easy"},
        {2, GameMode::Quest, PlaceId::Stairway, "config_gunslinger_hard_stairway",
         "config_gunslinger_bullet_hard"},
    };
    Profile& p = world_.profile();
    for (const Case& c : cases) {
        p.play.difficulty = c.difficulty;
        p.play.gameMode = c.mode;
        map_.setPlace(c.place);
        EXPECT_EQ(gameGunslingerRecord(&map_).name, c.record);
        EXPECT_EQ(gameGunslingerBulletRecord(map_.context()).name, c.bullet);
    }
}

TEST_F(GunslingerTest, ASeriesShorterThanOneShotIsOneWithOneWarning) {
    GunslingerConfig record("config_gunslinger_broken", 100, 1, 1, 0, 10, 0.2f, "FF0000", 50, 5,
                            100);
    record.phase1_bullet_in_series_number.setValue(2.9f);
    record.phase2_bullet_in_series_number.setValue(0);
    record.phase3_bullet_in_series_number.setValue(-3);
    record.phase4_bullet_in_series_number.setValue(1);
    LogCapture log;
    // 2.9 becomes 2, and 0 and -3 both become 1. Two bad phases and a second read still leave a
    // single warning in the log.
    const GunslingerRecordValues v = readGunslingerRecord(record);
    readGunslingerRecord(record);
    EXPECT_EQ(v.phases[0].bulletsInSeries, 2);
    EXPECT_EQ(v.phases[1].bulletsInSeries, 1);
    EXPECT_EQ(v.phases[2].bulletsInSeries, 1);
    EXPECT_EQ(v.phases[3].bulletsInSeries, 1);
    EXPECT_EQ(log.count("WARNING", "config_gunslinger_broken"), 1);
}

// A stroke across its body as it stands at its gun hurts it and sends it jumping away.
TEST_F(GunslingerTest, AStrokeAcrossItsBodyAtItsGunHurtsIt) {
    Gunslinger* g = addGunslinger();
    ASSERT_GT(runUntilAction(g, Gunslinger::kAim), 0);
    const Vec2<float> p = g->position();
    pool_->clearSlashPoints();
    pool_->slashActors({p.x - 150, p.y + 45}, {p.x + 150, p.y + 55}, 1);
    EXPECT_EQ(g->health(), 90);
    ASSERT_GT(runUntilAction(g, Gunslinger::kJumpAway), 0);
}

TEST_F(GunslingerTest, ItHoldsTheHeroDropsInAtTheRightAndItsFirstBulletHurtsNobody) {
    // A bullet that stays where it was fired shows where that is (a file cannot set a speed of
    // 0, so the record is set here).
    const_cast<GunslingerBulletConfig&>(
        world_.configs().choose<GunslingerBulletConfig>(world_.profile().play.difficulty, 0, false))
        .speed_run_max.setValue(0);
    // The constructor replaces any earlier game-over tip with its own hint.
    world_.profile().play.gameOverTip = 3;
    Gunslinger* g = addGunslinger();
    EXPECT_EQ(world_.profile().play.gameOverTip, Gunslinger::kGameOverHint);
    EXPECT_EQ(g->position(), Vec2<float>(-1000, 540));
    EXPECT_EQ(g->state(), Actor::kActive);
    EXPECT_EQ(g->action(), Gunslinger::kJumpAway);
    EXPECT_TRUE(heroes().frozen);
    EXPECT_TRUE(pool_->standsOnSide(actor_types::kGunslinger, ArenaSide::Left));

    // Held, the hero is out of play: the drop waits 4 s.
    const int frames = runUntilAction(g, Gunslinger::kDropIn);
    // 4 s is 128 frames of 1/32 s, and the run takes 130.
    EXPECT_EQ(frames * kFrame, 4.0f + 2 * kFrame) << "the first frame restarts the clock";
    // x 900 is kDropInset inside the right edge at 1000, the side opposite the left one it started
    // on.
    EXPECT_EQ(g->position(), Vec2<float>(900, 500));
    ASSERT_GT(runUntilAction(g, Gunslinger::kLanding), 0);
    EXPECT_EQ(g->position().y, 40);
    EXPECT_TRUE(pool_->standsOnSide(actor_types::kGunslinger, ArenaSide::Right));
    ASSERT_GT(runUntilAction(g, Gunslinger::kShoot), 0);
    EXPECT_EQ(g->shotCount(), 1);
    EXPECT_EQ(g->facing(), 0) << "the hero is to its left";

    heroes().calls.clear();
    played().clear();
    // Between the first shot and the after-shot action, the hero is released with a single
    // unfreeze call.
    ASSERT_GT(runUntilAction(g, Gunslinger::kAfterShot), 0);
    const std::vector<GunslingerBullet*> bullets =
        actorsOfType<GunslingerBullet>(types::kGunslingerBullet);
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_EQ(bullets[0]->damage(), 0) << "made while the hero was held";
    // Its landing x, and the ground at 40 plus kMuzzleHeight 32.
    EXPECT_EQ(bullets[0]->position(), Vec2<float>(900, 72));
    EXPECT_EQ(bullets[0]->facing(), 0) << "fired at the hero, to its left";
    EXPECT_FALSE(heroes().frozen);
    EXPECT_EQ(heroes().calls, std::vector<std::string>{"unfreeze"});
    EXPECT_EQ(playedFrom(130), std::vector<int>{0});
}

TEST_F(GunslingerTest, PhasesAndTheirPausesBetweenShotsAndSeries) {
    struct Case {
        float health;
        int phase;
    };
    // Exactly on a bound is the next phase.
    for (const Case& c :
         {Case{100, 0}, Case{75, 1}, Case{50.5f, 1}, Case{50, 2}, Case{25, 3}, Case{0.5f, 3}}) {
        pool_->clear();
        Gunslinger* g = addGunslinger();
        if (c.health < 100)
            g->takeDamage(100 - c.health);
        EXPECT_EQ(g->phase(), c.phase) << c.health;
    }

    // Phase 1, 3 a series: after a landing the pauses before shots 2, 3 and 4 are between
    // bullets, between bullets and between series.
    pool_->clear();
    heroes().unavailable = false;
    Gunslinger* g = addGunslinger();
    ASSERT_GT(runUntilAction(g, Gunslinger::kShoot), 0);
    std::vector<float> pauses;
    // Each pause runs from entering kAim to the next kShoot. With 3 shots a series, shots 2 and 3
    // follow 0.5 s waits and shot 4 a 2 s wait, each within two frames.
    while (pauses.size() < 3) {
        ASSERT_GT(runUntilAction(g, Gunslinger::kAim), 0);
        float waited = 0;
        const int frames = runUntilAction(g, Gunslinger::kShoot);
        ASSERT_GT(frames, 0);
        waited = frames * kFrame;
        pauses.push_back(waited);
    }
    // The aim's clock starts one frame after entering, and the wait ends past it.
    const GunslingerPhase& ph = g->phaseValues(0);
    EXPECT_NEAR(pauses[0], ph.timeBetweenBullets, 2 * kFrame);
    EXPECT_NEAR(pauses[1], ph.timeBetweenBullets, 2 * kFrame);
    EXPECT_NEAR(pauses[2], ph.timeBetweenSeries, 2 * kFrame);
    EXPECT_EQ(g->shotCount(), 4);
}

TEST_F(GunslingerTest, AHurtAtTheGunSendsItAwayToDropInAtTheOtherSide) {
    // A hurt in any of the three gun actions gives kHurt on the next update, with one cue of index
    // 1 or more. A jump away and a drop-in at the far side follow.
    for (int action : {Gunslinger::kShoot, Gunslinger::kAfterShot, Gunslinger::kAim}) {
        SCOPED_TRACE("action " + std::to_string(action));
        pool_->clear();
        Gunslinger* g = addGunslinger();
        heroes().frozen = false;
        ASSERT_GT(runUntilAction(g, Gunslinger::kLanding), 0);
        ASSERT_GT(runUntilAction(g, action), 0);
        const float health = g->health();
        played().clear();
        EXPECT_TRUE(g->takeDamage(10));
        EXPECT_EQ(g->health(), health - 10);
        pool_->update(kFrame, kFrame);
        EXPECT_EQ(g->action(), Gunslinger::kHurt);
        ASSERT_EQ(playedFrom(130).size(), 1u);
        EXPECT_GE(playedFrom(130)[0], 1);
        ASSERT_GT(runUntilAction(g, Gunslinger::kJumpAway), 0);
        ASSERT_GT(runUntilAction(g, Gunslinger::kDropIn), 0);
        // It stood at 900, right of the centre, so it drops in 100 inside the left edge at 0 and
        // faces right.
        EXPECT_EQ(g->position(), Vec2<float>(100, 500)) << "it stood right of the centre";
        EXPECT_EQ(g->facing(), 1);
    }
}

TEST_F(GunslingerTest, TheStunHoldsItOnlyAtTheGunAndNotesTheEarthPower) {
    Profile& p = world_.profile();
    struct Case {
        int action;
        bool held;
    };
    // Only the gun actions are held: there the stun sets kAim, counts the earth power achievement
    // and stops any shot for 80 frames (2.5 s). Landing and dropping in ignore it.
    for (const Case& c : {Case{Gunslinger::kShoot, true}, Case{Gunslinger::kAfterShot, true},
                          Case{Gunslinger::kAim, true}, Case{Gunslinger::kLanding, false},
                          Case{Gunslinger::kDropIn, false}}) {
        SCOPED_TRACE("action " + std::to_string(c.action));
        pool_->clear();
        p.achievements.useEarthPowerUpOnGunslinger = 0;
        Gunslinger* g = addGunslinger();
        heroes().frozen = false;
        ASSERT_GT(runUntilAction(g, c.action), 0);
        g->applyPowerEffect(3);
        pool_->update(kFrame, kFrame);
        EXPECT_EQ(p.achievements.useEarthPowerUpOnGunslinger, c.held ? 1 : 0);
        if (c.held) {
            EXPECT_EQ(g->action(), Gunslinger::kAim);
            // Held at its aim until the stun ends.
            EXPECT_EQ(runUntilAction(g, Gunslinger::kShoot, 80), -1);
        } else {
            EXPECT_NE(g->action(), Gunslinger::kAim);
        }
    }
}

TEST_F(GunslingerTest, PowerStrikesAndTheDefeatingBlow) {
    // No fire damage while hurt, jumping or dropping in.
    world_.tables().powerPriceCount = 1;
    world_.tables().powerPrices[0][0].value = 2;
    // Landing and aiming take the strike's damage; hurt, jumping away and dropping in keep 100. In
    // no action does the strike start a burn.
    for (int action : {Gunslinger::kHurt, Gunslinger::kJumpAway, Gunslinger::kDropIn,
                       Gunslinger::kLanding, Gunslinger::kAim}) {
        pool_->clear();
        Gunslinger* g = addGunslinger();
        g->setAction(action);
        g->powerStrike(Vec2<float>(300, 40));
        const bool spared = action == Gunslinger::kHurt || action == Gunslinger::kJumpAway ||
                            action == Gunslinger::kDropIn;
        EXPECT_EQ(g->health() == 100, spared) << action;
        EXPECT_LE(g->strikeTimer(), 0) << "it never burns";
    }

    struct Case {
        PlaceId place;
        int event;
    };
    // Each place posts its own story event.
    for (const Case& c : {Case{PlaceId::BambooForest, -9997}, Case{PlaceId::Stairway, -9996}}) {
        pool_->clear();
        map_.setPlace(c.place);
        heroes().countedKills.clear();
        Gunslinger* g = addGunslinger();
        storyEvents();
        // 100 less 60 leaves 40 and counts as a hit. The next 60 would defeat it, so it returns
        // false, restores a fifth of 100 and posts one event. A later defeating blow posts one
        // more, and no kill is ever counted.
        EXPECT_TRUE(g->takeDamage(60));
        EXPECT_TRUE(storyEvents().empty());
        EXPECT_FALSE(g->takeDamage(60));
        EXPECT_FLOAT_EQ(g->health(), 20);
        EXPECT_EQ(storyEvents(), (std::vector<std::pair<int, float>>{{c.event, 18.0f}}));
        EXPECT_FALSE(g->takeDamage(25)) << "and again at the next defeat";
        EXPECT_EQ(storyEvents().size(), 1u);
        EXPECT_TRUE(heroes().countedKills.empty());
    }
}

// The bullet

TEST_F(GunslingerTest, ABulletFliesAlongItsDirectionAtItsSpeed) {
    struct Case {
        Vec2<float> direction;
        int facing;
        Vec2<float> velocity;
    };
    // A {3, 4} direction is the unit {0.6, 0.8} times speed 12. A zero direction flies right at
    // full speed.
    const Case cases[] = {
        {{-1, 0}, 0, {-12, 0}},
        {{3, 4}, 1, {7.2f, 9.6f}},
        {{0, -2}, 1, {0, -12}},
        {{0, 0}, 1, {12, 0}},  // no direction: right
    };
    for (const Case& c : cases) {
        pool_->clear();
        GunslingerBullet* b = addBullet({500, 72}, c.direction);
        EXPECT_EQ(b->facing(), c.facing);
        EXPECT_NEAR(b->velocity().x, c.velocity.x, 0.01f);
        EXPECT_NEAR(b->velocity().y, c.velocity.y, 0.01f);
        EXPECT_EQ(b->typeCode(), types::kGunslingerBullet);
        EXPECT_FALSE(b->takeDamage(100));
        b->applyPowerEffect(3);
        b->powerStrike(Vec2<float>(500, 72));
        const Vec2<float> before = b->position();
        pool_->update(0.03f, 0.03f);
        // One 0.03 s update moves it by one velocity step. Damage, the power effect and the strike
        // all leave its health at 1.
        EXPECT_NEAR(b->position().x, before.x + c.velocity.x, 0.02f);
        EXPECT_EQ(b->health(), 1);
    }
}

TEST_F(GunslingerTest, ABulletTestsItsWholeStepHitsPushesAndLodges) {
    // Far from the hero (beyond 10 reaches): no test.
    GunslingerBullet* far = addBullet({700, 72}, {-1, 0});
    pool_->update(0.03f, 0.03f);
    EXPECT_TRUE(heroes().struck.empty());
    EXPECT_EQ(far->state(), Actor::kActive);

    pool_->clear();
    heroes().hitAnswer = false;
    // At 380, 80 away, all five squares are tested. A step of 12 puts their origins at 367.6,
    // 365.2, 362.8, 360.4 and 358, each square 20 wide at y 62, ten below the bullet's y of 72.
    GunslingerBullet* b = addBullet({380, 72}, {-1, 0});
    pool_->update(0.03f, 0.03f);
    ASSERT_EQ(heroes().struck.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(heroes().struck[static_cast<size_t>(i)].origin.x,
                    380 - 12 * 0.2f * (i + 1) - 10, 0.01f);
    EXPECT_EQ(heroes().struck[0].size, Vec2<float>(20, 20));
    EXPECT_EQ(heroes().struck[0].origin.y, 62);
    EXPECT_EQ(b->action(), GunslingerBullet::kFlying);

    heroes().struck.clear();
    // Once hits are answered, testing stops at the first square, which is also the pushed area.
    // The push carries the -12 horizontal velocity at kPushSpeed 20 with the record's damage of 7.
    heroes().hitAnswer = true;
    played().clear();
    pool_->update(0.03f, 0.03f);
    ASSERT_EQ(heroes().struck.size(), 1u) << "the first square that hits wins";
    ASSERT_EQ(heroes().pushes.size(), 1u);
    EXPECT_EQ(heroes().pushes[0].area, heroes().struck[0]);
    EXPECT_NEAR(heroes().pushes[0].direction.x, -12, 0.01f);
    EXPECT_EQ(heroes().pushes[0].direction.y, 0);
    EXPECT_EQ(heroes().pushes[0].speed, 20);
    EXPECT_EQ(heroes().pushes[0].damage, 7);
    EXPECT_EQ(b->action(), GunslingerBullet::kLodged);
    EXPECT_EQ(playedFrom(130).size(), 1u);
}

TEST_F(GunslingerTest, ALodgedBulletRidesWithTheHeroUntilAnEdgeThenLeaves) {
    // Lodged 20 from the hero, it takes the hero's x of 200 each frame and renews the effect timer
    // with 3 s every time.
    heroes().hitAnswer = true;
    GunslingerBullet* b = addBullet({320, 72}, {-1, 0});
    pool_->update(0.03f, 0.03f);
    ASSERT_EQ(b->action(), GunslingerBullet::kLodged);
    heroes().calls.clear();
    heroes().position = {200, 40};
    pool_->update(0.03f, 0.03f);
    pool_->update(0.03f, 0.03f);
    EXPECT_EQ(b->position().x, 200);
    EXPECT_EQ(heroes().calls, (std::vector<std::string>{"effect timer 3 0", "effect timer 3 0"}));

    // Within 50 of the left edge it flies on, and 50 beyond it, it is gone.
    heroes().position = {40, 40};
    // This frame still pins it to 40, since its previous x of 200 was well inside. From the next
    // frame its x of 40 lies within 50 of the edge, so it is released and flies on.
    pool_->update(0.03f, 0.03f);
    EXPECT_EQ(b->position().x, 40);
    const int frames =
        runUntil([&] { return actorsOfType(types::kGunslingerBullet).empty(); }, 100, 0.03f);
    EXPECT_EQ(frames, 9) << "from 40 at 12 a tick: 28, ..., -44, -56, gone the next frame";
}

// A bullet flying right that lodges in a hero at the left edge flies on inward: it must not
// come back to him and renew his burning each time it passes 50 inside the edge.
TEST_F(GunslingerTest, ABulletFlyingOnFromAnEdgeLetsTheHeroGo) {
    // Lodged at the left edge, it is released on its first riding frame and flies right across the
    // arena. Even as it passes more than 50 inside, no effect timer call may follow.
    heroes().hitAnswer = true;
    heroes().position = {20, 40};
    GunslingerBullet* b = addBullet({10, 72}, {1, 0});
    pool_->update(0.03f, 0.03f);
    ASSERT_EQ(b->action(), GunslingerBullet::kLodged);
    heroes().calls.clear();
    const int frames =
        runUntil([&] { return actorsOfType(types::kGunslingerBullet).empty(); }, 300, 0.03f);
    EXPECT_GT(frames, 0) << "the bullet leaves the arena";
    for (const std::string& call : heroes().calls)
        EXPECT_NE(call.rfind("effect timer", 0), 0u) << call;
}

TEST_F(GunslingerTest, AMissIsGoneOnceFartherFromTheHeroThanTheArenaIsWide) {
    heroes().hitAnswer = false;
    GunslingerBullet* b = addBullet({320, 72}, {1, 0});
    int frames = 0;
    // Moving 12 a frame from 320, its 82nd update puts it at 1304, past 1300. That matches 980 /
    // 12 + 1 in integer division.
    while (b && frames < 200 && !actorsOfType(types::kGunslingerBullet).empty()) {
        ++frames;
        pool_->update(0.03f, 0.03f);
    }
    // It leaves once more than 1000 from the hero at x 300: past x 1300.
    EXPECT_EQ(frames, (1300 - 320) / 12 + 1);
}

}  // namespace
}  // namespace vosk::test

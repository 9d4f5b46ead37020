#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "game/app/game_random.h"
#include "game/enemies/actor.h"
#include "game/enemies/actor_manager.h"
#include "game/hero/hero.h"
#include "game/maps/built_pool_test_support.h"
#include "game/maps/map_data_test_support.h"
#include "game/maps/orb_pool.h"
#include "game/maps/tutorial_test_support.h"

namespace vosk::test {
namespace {

// The player as a script: taps, runs and strokes reach the map's own hero through the map's
// input, on the frames a finger would give them.
// How the player plays: how high over an enemy's feet its strokes cross it (where the orbs
// drop), seconds into an orb lesson before the first stroke at an orb, and frames between
// strokes.
struct PlayStyle {
    float slashHeight = 50;
    float orbDelay = 0;
    int strokeGap = 10;
};

class LessonPlayer {
  public:
    explicit LessonPlayer(TutorialMap& map, PlayStyle style = PlayStyle())
        : map_(map), style_(style) {}

    // The input of one frame, given before the frame's update.
    void act() {
        const int s = map_.tutorialStep();
        const float t = map_.stepTime();
        if (!pending_.empty()) {
            pending_.front()();
            pending_.erase(pending_.begin());
            return;
        }
        if (s == 0 && t > 0.3f)
            tap({400, 100});
        else if (s == 3)
            map_.runTowardTouch({100, 100}, {0, 0}, 0);
        else if (((s == 16 || s == 22) && t > 0.6f) || ((s == 29 || s == 34) && t > 1.1f))
            map_.touchBegan({240, 160}, {0, 0}, 0);
        else if (s == 36 && t > 0.5f)
            map_.powerButtonA();
        else if ((s == 13 || s == 25) && t > style_.orbDelay)
            takeOrb(map_.firstOrb(s == 25));
        else if (s == 10 || s == 19 || s == 39)
            slashAnEnemy();
    }

  private:
    void tap(const Vec2<float>& at) {
        map_.touchBegan(at, {0, 0}, 0);
        pending_.push_back([this, at] { map_.touchEnded(at, {0, 0}, 0); });
    }
    // The hero dashes along a stroke: one from the ground up to the orb takes it there.
    void takeOrb(const Vec2<float>& orb) {
        if (orb.y < 0)
            return;
        stroke({orb.x - 60, 100}, {orb.x, orb.y});
    }
    void stroke(const Vec2<float>& from, const Vec2<float>& to) {
        map_.touchBegan(from, {0, 0}, 0);
        for (int k = 1; k <= 6; ++k) {
            const Vec2<float> at = from + (to - from) * (k / 6.0f);
            pending_.push_back([this, at] { map_.touchMoved(at, {0, 0}, 0); });
        }
        pending_.push_back([this, to] { map_.touchEnded(to, {0, 0}, 0); });
        for (int k = 0; k < style_.strokeGap; ++k)
            pending_.push_back([] {});
    }
    // A stroke across the first crew enemy in play, over eight frames, then a pause.
    void slashAnEnemy() {
        // A player waits for the hero to finish the last stroke's run, leap and slash.
        const Hero* hero = map_.heroManager()->controlledHero();
        if (hero->state() < kHeroRunning || hero->state() > kHeroStanding)
            return;
        ActorManager& pool = *builtPool(map_);
        for (int i = 0; i < pool.count(); ++i) {
            const Actor* a = pool.actorAt(i);
            if (!a || a->state() != Actor::kActive || (a->typeCode() != 4 && a->typeCode() != 8))
                continue;
            const Vec2<float> p = a->position();
            const float h = style_.slashHeight;
            stroke({p.x - 90, p.y + h - 10}, {p.x + 90, p.y + h + 10});
            return;
        }
    }

    TutorialMap& map_;
    PlayStyle style_;
    std::vector<std::function<void()>> pending_;
};

// The game over the whole data folder the build wrote.
class TutorialPlayTest : public MapDataTest {
  protected:
    TutorialPlayTest() {
        profile().upgrades.powerActive[2] = false;
        profile().story.tutorialActive = false;
    }

    // Plays the map with the player's scripted input, reaching the map's own hero through the
    // map's input, until a call is pending; the steps seen, in order.
    std::vector<int> play(TutorialPlace& map, int maxFrames = 12000, unsigned seed = 38,
                          PlayStyle style = PlayStyle()) {
        EXPECT_NE(map.heroManager()->controlledHero(), nullptr);
        posted();              // what the constructor posted
        seedGameRandom(seed);  // the run's own sequence from here on
        LessonPlayer player(map, style);
        std::vector<int> steps{map.tutorialStep()};
        const float dt = 1.0f / 30;
        for (int frame = 0; frame < maxFrames && !anyPosted(); ++frame) {
            player.act();
            map.update(dt);
            if (map.tutorialStep() != steps.back())
                steps.push_back(map.tutorialStep());
        }
        return steps;
    }
};

std::vector<int> range(int from, int to) {
    std::vector<int> out;
    for (int s = from; s <= to; ++s)
        out.push_back(s);
    return out;
}

TEST_F(TutorialPlayTest, BasicCoursePlaysToLevelThree) {
    TutorialPlace map(0, 1);
    EXPECT_TRUE(has(posted(), "Cutscene 86/0"));
    ASSERT_EQ(map.arenaCount(), 2);
    const int xp = profile().upgrades.xp;
    const std::vector<int> steps = play(map);
    std::vector<int> expected = range(0, 5);
    for (int s : range(9, 32))
        expected.push_back(s);
    // 13 → 14 needs an XP orb dropped by a skipper and taken by the hero, 25 → 26 a health
    // orb dropped by a boatswain.
    EXPECT_EQ(steps, expected);
    EXPECT_GT(profile().upgrades.xp, xp) << "the orb's and the kills' XP";
    ASSERT_TRUE(anyPosted());
    EXPECT_TRUE(has(posted(), "StartLevel 3"));
}

// Whichever orbs the enemies drop, wherever they rise to and whenever the player goes for them,
// both orb lessons can be finished.
TEST_F(TutorialPlayTest, OrbLessonsEndOverSeedsAndStrokeTimings) {
    const PlayStyle styles[] = {{50, 0, 10}, {50, 4.0f, 20}, {90, 1.5f, 4}, {110, 0, 10}};
    int finished = 0, runs = 0;
    for (unsigned seed = 1; seed <= 6; ++seed)
        for (const PlayStyle& style : styles) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", slashes " << style.slashHeight
                                            << " up, first orb stroke after " << style.orbDelay
                                            << " s, gap " << style.strokeGap);
            TutorialPlace map(0, 1);
            const std::vector<int> steps = play(map, 12000, seed, style);
            ++runs;
            const bool ended = has(posted(), "StartLevel 3");
            finished += ended ? 1 : 0;
            EXPECT_TRUE(ended) << "stuck in step " << steps.back();
        }
    std::cout << "orb lessons finished in " << finished << " of " << runs << " runs\n";
}

TEST_F(TutorialPlayTest, PowerLessonPlaysToTheGrantLevel) {
    TutorialPlace map(2, 3);
    EXPECT_TRUE(has(posted(), "ChapterPicture 2"));
    const std::vector<int> steps = play(map);
    EXPECT_EQ(steps, range(33, 41));
    ASSERT_TRUE(anyPosted());
    EXPECT_TRUE(has(posted(), "StartLevel 5"));
}

}  // namespace
}  // namespace vosk::test

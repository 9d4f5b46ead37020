#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/app/game_random.h"
#include "game/enemies/actor.h"
#include "game/enemies/actor_manager.h"
#include "game/maps/orb_pool.h"
#include "game/maps/tutorial_test_support.h"

namespace vosk::test {
namespace {

// The player's hero as the lessons need it: it slashes every crew enemy in play in the steps
// where slashes pass, walks to the lesson's orb, and when the map finishes an arena leaves it a
// second later and takes a second to walk into the next.
class LessonHero : public HeroManager {
  public:
    explicit LessonHero(TutorialMap* map) : map_(map) {}

    float healthRatio() override { return 1; }
    Vec2<float> heroPosition() override {
        const int s = map_->tutorialStep();
        if (s == 13 || s == 25) {
            const Vec2<float> orb = map_->firstOrb(s == 25);
            if (orb.y > 0)
                return {orb.x, orb.y - 20};
        }
        return {240, 70};
    }
    bool isHeroInExitState() override { return state_ == kLeaving; }
    bool isHeroUnavailable() override { return state_ != kFighting; }
    bool finishArena() override {
        if (state_ == kFighting) {
            state_ = kFinishing;
            timer_ = 0;
        }
        return true;
    }
    bool enterArena(int) override {
        state_ = kEntering;
        timer_ = 0;
        return true;
    }
    bool addXpOrbs(int n) override {
        xpOrbs += n;
        return true;
    }
    bool addHealthOrbs(int n) override {
        healthOrbs += n;
        return true;
    }
    void updateHeroes(float dt) override {
        timer_ += dt;
        if (state_ == kFinishing && timer_ > 1)
            state_ = kLeaving;
        if (state_ == kEntering && timer_ > 1)
            state_ = kFighting;
        const int s = map_->tutorialStep();
        if (state_ != kFighting || (s != 10 && s != 19 && s != 39))
            return;
        ActorManager& pool = *map_->actorManager();
        for (int i = 0; i < pool.count(); ++i) {
            const Actor* a = pool.actorAt(i);
            if (!a || a->state() != Actor::kActive)
                continue;
            const int code = a->typeCode();
            if (code != 4 && code != 8)
                continue;
            const Vec2<float> p = a->position();
            map_->beginSlash(++slashId_);
            map_->slash({p.x - 150, p.y + 45}, {p.x + 150, p.y + 55}, slashId_);
        }
    }

    int xpOrbs = 0;
    int healthOrbs = 0;

  private:
    enum State { kFighting, kFinishing, kLeaving, kEntering };
    TutorialMap* map_;
    State state_ = kFighting;
    float timer_ = 0;
    int slashId_ = 0;
};

// The whole data folder the build wrote, read as the game reads it at start-up.
class TutorialPlayTest : public TutorialTest {
  protected:
    TutorialPlayTest() {
        for (const auto& entry : std::filesystem::directory_iterator(INKBLADE_DATA_DIR)) {
            const std::filesystem::path& path = entry.path();
            const std::string ext = path.extension().string();
            if (ext.size() < 2)
                continue;
            bundle.writeFile(path.stem().string(), ext.substr(1),
                             builtFile(path.filename().string()));
        }
        app->loadGameData();
        profile().gameMode_ = 0;
        profile().powerActive_[2] = false;
        profile().tutorialActive_ = false;
    }

    // Plays the map with the player's scripted input until a call is pending; the steps seen,
    // in order.
    std::vector<int> play(TutorialPlace& map, int maxFrames = 9000) {
        seedGameRandom(38);  // the map seeds it with the time
        std::vector<int> steps{map.tutorialStep()};
        const float dt = 1.0f / 30;
        for (int frame = 0; frame < maxFrames && !app->callPending(); ++frame) {
            const int s = map.tutorialStep();
            const float t = map.stepTime();
            if (s == 0 && t > 0.3f)
                map.touchEnded({400, 100}, {0, 0}, 0);
            if (s == 3)
                map.runTowardTouch({100, 100}, {0, 0}, 0);
            if (((s == 16 || s == 22) && t > 0.6f) || ((s == 29 || s == 34) && t > 1.1f))
                map.touchBegan({240, 160}, {0, 0}, 0);
            if (s == 36 && t > 0.5f)
                map.powerButtonA();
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
    auto* hero = new LessonHero(&map);
    map.heroManager_.reset(hero);
    ASSERT_EQ(map.arenaCount(), 2);
    const std::vector<int> steps = play(map);
    std::vector<int> expected = range(0, 5);
    for (int s : range(9, 32))
        expected.push_back(s);
    EXPECT_EQ(steps, expected);
    EXPECT_GE(hero->xpOrbs, 1) << "taken in step 13 from a skipper";
    EXPECT_GE(hero->healthOrbs, 1) << "taken in step 25 from a boatswain";
    ASSERT_TRUE(app->callPending());
    EXPECT_TRUE(has(posted(), "Game 3"));
}

TEST_F(TutorialPlayTest, PowerLessonPlaysToTheGrantLevel) {
    TutorialPlace map(2, 3);
    EXPECT_TRUE(has(posted(), "ChapterPicture 2"));
    auto* hero = new LessonHero(&map);
    map.heroManager_.reset(hero);
    const std::vector<int> steps = play(map);
    EXPECT_EQ(steps, range(33, 41));
    ASSERT_TRUE(app->callPending());
    EXPECT_TRUE(has(posted(), "Game 5"));
}

}  // namespace
}  // namespace vosk::test

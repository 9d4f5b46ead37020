// The hangman, its mine and its bullet over the data folder the build writes: their packs and
// records, and a fight in a test map (recording heroes and map, the real pool): a run with two
// groups, a mine going off under the hero, the kill and the cut, the hero free afterwards.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/scene/animation.h"
#include "engine/scene/image_value.h"
#include "game/app/game_random.h"
#include "game/config/pack_numbers.h"
#include "game/enemies/crew_test_support.h"
#include "game/enemies/enemy_data_test_support.h"
#include "game/enemies/hangman.h"
#include "game/enemies/hangman_bullet.h"
#include "game/enemies/hangman_mine.h"
#include "tools/democontent/hangman_content.h"

namespace vosk::test {
namespace {

namespace types = actor_types;
namespace content = tools::democontent;

class HangmanDataTest : public EnemyDataTest {
  protected:
    HangmanDataTest()
        : EnemyDataTest({pack::kHangmanFolder, pack::kHangmanSoundFolder, pack::kEnemySoundFolder,
                         pack::kPicturesFolder},
                        {"hangman"}) {
        world_.profile().play.difficulty = 0;
        makePool();
        forestArena(700);
        seedGameRandom(4);
    }

    // Slashes across the hangman's body once its cooldown has passed; true when it cut.
    bool slash(Hangman* h) {
        pool_->update(0.5f, 0.01f);
        const Vec2<float> at = h->position();
        pool_->clearSlashPoints();
        return pool_->slashActors({at.x - 80, at.y - 60}, {at.x + 80, at.y - 50}, 0);
    }
};

TEST_F(HangmanDataTest, ThePackHoldsEveryClipAsAPictureAndTheShapesTheFiguresNeed) {
    std::set<int> clips;
    for (int i = 0; i < content::kHangmanClips; ++i)
        clips.insert(i);
    clips.insert(content::kFlightClip);
    for (int i = 0; i < content::kFloorClips; ++i)
        clips.insert(content::kFirstFloorClip + i);
    const std::set<int> once = {1, 3, 4, 5, 6};
    for (const int i : clips) {
        SCOPED_TRACE("clip " + std::to_string(i));
        const std::shared_ptr<Animation> a = getAnimation(res::Id(75, static_cast<uint16_t>(i)));
        ASSERT_TRUE(a);
        EXPECT_GT(a->length, 0);
        EXPECT_EQ(a->loop, once.count(i) == 0);
        ASSERT_FALSE(a->tracks.empty());
        EXPECT_GT(a->tracks[0].length(), 0);
        ASSERT_FALSE(a->tracks[0].keys().empty());
        const auto* picture = dynamic_cast<const ImageValue*>(a->tracks[0].keys()[0].value.get());
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->image.texture);
    }

    ASSERT_TRUE(pool_->spawnHangman({-300, 0}));
    auto* h = static_cast<Hangman*>(pool_->actorAt(pool_->lastSpawnIndex()));
    EXPECT_EQ(h->position(), Vec2<float>(220, 310));
    const Rect<float> cut = h->cutOutline().boundingRect();
    EXPECT_FLOAT_EQ(cut.origin.y + cut.size.y, 0) << "the rope's end";
    // It hangs below 310 with its feet above the head of a hero (50 high) on the forest floor.
    const float feet = h->position().y + h->bodyOffset().y + cut.origin.y;
    EXPECT_LT(feet, 310);
    EXPECT_GT(feet, map_.ground + 50 + 40);
    EXPECT_NE(h->rootNode()->findChild(0), nullptr) << "the picture is shown";

    ASSERT_TRUE(pool_->spawnHangmanMine({300, 200}, {2, -10}));
    ASSERT_TRUE(pool_->spawnHangmanBullet({300, 200}, {5, 0}));
    for (const int type : {types::kHangmanMine, types::kHangmanBullet}) {
        auto* p = ofType<SingleBodyEnemy>(type).at(0);
        const Rect<float> outline = p->cutOutline().boundingRect();
        EXPECT_FLOAT_EQ(p->position().y + p->bodyOffset().y + outline.origin.y, 200)
            << "it sits on its position";
        EXPECT_NE(p->rootNode()->findChild(0), nullptr);
    }
}

TEST_F(HangmanDataTest, ARunOfTwoGroupsAMineUnderTheHeroThenTheKillAndTheHeroIsFree) {
    ASSERT_TRUE(pool_->spawnHangman({0, 0}));
    auto* h = static_cast<Hangman*>(pool_->actorAt(pool_->lastSpawnIndex()));
    EXPECT_TRUE(heroes().frozen);
    // Hurt into its second phase during the first run; the next run has two groups.
    while (h->health() > 0.75f * 200)
        slash(h);
    for (int i = 0; i < 3000 && h->mode() == Hangman::kRun; ++i)
        frames(1);
    ASSERT_EQ(h->mode(), Hangman::kWaiting);
    const size_t firstRunMines = ofType(types::kHangmanMine).size();
    EXPECT_GE(firstRunMines, 1u);
    // The hero stays near it until it sets off again.
    heroes().position = {h->position().x - 100, 70};
    for (int i = 0; i < 300 && h->mode() == Hangman::kWaiting; ++i)
        frames(1);
    ASSERT_EQ(h->mode(), Hangman::kRun);
    EXPECT_EQ(h->groupCount(), 2);
    EXPECT_TRUE(heroes().frozen);
    EXPECT_TRUE(ofType(types::kHangmanMine).empty()) << "the seized hero set the old ones off";
    for (int i = 0; i < 3000 && h->mode() == Hangman::kRun; ++i)
        frames(1);
    ASSERT_EQ(h->mode(), Hangman::kWaiting);
    EXPECT_EQ(h->groupsThrown(), 2);
    const std::vector<HangmanMine*> mines = ofType<HangmanMine>(types::kHangmanMine);
    ASSERT_GE(mines.size(), 2u);
    for (const HangmanMine* m : mines) {
        EXPECT_EQ(m->action(), HangmanMine::kLying);
        EXPECT_FLOAT_EQ(m->position().y, 70);
    }

    // Freed, the hero walks onto a mine: it goes off under it.
    heroes().position = {2000, 70};
    frames(20);
    ASSERT_FALSE(heroes().frozen);
    heroes().position = mines[0]->position();
    heroes().hitAnswer = true;
    frames(1);
    heroes().hitAnswer = false;
    ASSERT_FALSE(heroes().pushes.empty());
    EXPECT_FLOAT_EQ(heroes().pushes[0].speed, 40);
    EXPECT_GT(map_.countSpray(1), 0) << "the burst";

    // Cut down; its two pieces hang and fall, the rest of its mines go off, the hero is free.
    heroes().position = {2000, 70};
    int slashes = 0;
    while (!slash(h) && ++slashes < 40) {
    }
    EXPECT_FALSE(heroes().frozen);
    frames(2);
    EXPECT_TRUE(ofType(types::kHangman).empty());
    EXPECT_EQ(ofType(types::kHangman + 1).size(), 2u);
    EXPECT_TRUE(ofType(types::kHangmanMine).empty());
    EXPECT_EQ(heroes().countedKills, std::vector<int>{types::kHangman});
}

}  // namespace
}  // namespace vosk::test

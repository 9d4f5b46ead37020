#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/maps/later_places_test_support.h"
#include "game/maps/slashing_hero_test_support.h"

namespace vosk::test {
namespace {

// The game over the whole data folder the build wrote, in the quest.
class LaterPlacesPlayTest : public PlacesTest {
  protected:
    LaterPlacesPlayTest() {
        loadWholeDataFolder();
        profile().gameMode_ = GameMode::Quest;
    }

    int firstEntryOf(int group) {
        const ArenaTable& t = app->arenaTables_[app->modeSlot()];
        for (int i = 0; i < t.entryCount; ++i)
            if (t.entries[i].group == group)
                return i;
        return -1;
    }

    // Frames until a call matching until is made; every call made on the way.
    std::vector<std::string> playUntil(Map& place, const std::string& until, int maxFrames) {
        std::vector<std::string> made;
        for (int frame = 0; frame < maxFrames; ++frame) {
            place.update(1.0f / 30);
            if (!app->callPending())
                continue;
            for (const std::string& call : calls()) {
                made.push_back(call);
                if (call.rfind(until, 0) == 0)
                    return made;
            }
        }
        ADD_FAILURE() << "no " << until << " after " << maxFrames << " frames";
        return made;
    }
};

TEST_F(LaterPlacesPlayTest, AVillageLevelPlaysToItsClosingCutscene) {
    const int first = firstEntryOf(2);
    ASSERT_GT(first, 0);
    Village place(first, 1);
    EXPECT_EQ(calls(), std::vector<std::string>{"Cutscene 89/0 then 89/1, level -1"});
    auto* hero = new SlashingHero(&place);
    place.heroManager_.reset(hero);
    ASSERT_EQ(place.arenaCount(), 15);
    const std::vector<std::string> made = playUntil(place, "Cutscene 89/4", 12000);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.back(), "Cutscene 89/4 then -1/-1, level " + std::to_string(first + 15))
        << "the port's first level follows";
    EXPECT_EQ(made.front(), "ChapterSummary") << "the chapter's end on its last arena";
    EXPECT_EQ(hero->finished, 15);
    EXPECT_GE(hero->kills.size(), 30u);
    for (int type : hero->kills)
        EXPECT_TRUE(isCrew(type)) << type;
}

TEST_F(LaterPlacesPlayTest, APortLevelPlaysToItsNextLevel) {
    const int first = firstEntryOf(3);
    ASSERT_GT(first, 0);
    Port place(first, 1);
    EXPECT_EQ(profile().achievementCompleteQuestVillage_, 1);
    calls();
    auto* hero = new SlashingHero(&place);
    place.heroManager_.reset(hero);
    ASSERT_EQ(place.arenaCount(), 13);
    std::vector<std::string> made = playUntil(place, "ChapterSummary", 12000);
    // Its third arena opens cutscene 92, its boss arena the second part.
    EXPECT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0], "Cutscene 92/0 then -1/-1, level -1");
    EXPECT_EQ(made[1], "Cutscene 92/1 then -1/-1, level -1");
    // Then the level after the port's last entry reaches the App.
    profile().achievementCompleteQuestPort_ = 0;
    for (int frame = 0; frame < 90 && !app->callPending(); ++frame)
        place.update(1.0f / 30);
    ASSERT_TRUE(app->callPending());
    EXPECT_EQ(profile().achievementCompleteQuestPort_, 1);
    EXPECT_EQ(profile().currentLevel_, first + 13);
    EXPECT_EQ(hero->finished, 13);
    calls();
}

}  // namespace
}  // namespace vosk::test

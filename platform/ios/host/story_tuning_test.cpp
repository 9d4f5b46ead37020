// Every story level against the scripted newcomer, from a saved run that stands at the level
// with the XP the levels before it pay and the upgrades a player buys with it (LIFE and STAMINA
// as soon as affordable). Five seeds a level: on EASY the newcomer clears at least four, on HARD
// the levels past the forest beat it at least twice. Each level prints its table; pick levels
// or places with ctest's -R (for instance "forest" or "village_18"), and fewer seeds with
// VOSK_TUNING_SEEDS to look for the hard levels quickly; VOSK_TUNING_FIRST_SEED and
// VOSK_TUNING_TRACE play a lost seed again and tell what it met.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/config.h"
#include "game/app/arena_table_reader.h"
#include "game/app/csv_reader.h"
#include "game/app/game_random.h"
#include "game/app/game_records.h"
#include "game/frontend/quest_menu_view.h"
#include "game/maps/arena_records.h"
#include "platform/ios/host/newcomer_test_support.h"

namespace vosk {
namespace test {
namespace {

// Easy 0, hard 2, as the profile stores them.
constexpr int kEasy = 0;
constexpr int kHard = 2;

// The config names of the row groups, in the table's order.
const char* const kGroupKinds[kRowGroups] = {
    "skipper", "boatswain",  "brute",   "captain", "swordsman", "chief",        "burning_stick",
    "gorilla", "gunslinger", "phantom", "hangman", "samurai",   "little_monkey"};

struct StoryLevel {
    int level = 0;
    int place = 0;
    std::string name;
};

void PrintTo(const StoryLevel& l, std::ostream* out) {
    *out << l.name;
}

const char* placeName(int place) {
    static const char* const names[] = {"tutorial", "forest", "village",  "port",   "ship",
                                        "dungeon",  "cargo",  "stairway", "sakura", "sakura_boss"};
    return place >= 0 && place < 10 ? names[place] : "place";
}

// The story table the build wrote, as the game reads it.
std::unique_ptr<ArenaTable> builtStory() {
    auto table = std::make_unique<ArenaTable>();
    std::ifstream in(fs::path(VOSK_GAME_PROGRAM).parent_path() / "data" / "story_easy.csv");
    CsvReader csv(in, "story_easy.csv");
    readArenaTable(ArenaVariant::Story, csv, *table, processRandom());
    return table;
}

// Every level that holds waves, past the tutorial. A place's marker entries hold none: the
// hold's second arena is played as the level after the samurai's duel reaches it.
std::vector<StoryLevel> storyLevels() {
    const std::unique_ptr<ArenaTable> story = builtStory();
    std::vector<StoryLevel> levels;
    for (int i = 0; i < std::min(story->entryCount, ArenaTable::kEntries); ++i) {
        const ArenaEntry& e = story->entries[i];
        if (e.number <= 0 || e.group == kPlaceTutorial)
            continue;
        char name[48];
        std::snprintf(name, sizeof name, "%s_%02d", placeName(e.group), i);
        levels.push_back({i, e.group, name});
    }
    return levels;
}

std::vector<StoryLevel> levelsPastTheForest() {
    std::vector<StoryLevel> levels;
    for (const StoryLevel& l : storyLevels())
        if (l.place != kPlaceBambooForest)
            levels.push_back(l);
    return levels;
}

// The enemies a wave row brings: those at its start and those its intervals add before their
// end (the wave's duration when the group names none).
int enemiesOf(const float* row, int group) {
    const float* g = row + 2 + group * 5;
    int n = static_cast<int>(g[0]);
    const float interval = g[1], per = g[2], from = g[3];
    const float until = g[4] > 0 ? g[4] : row[1];
    if (interval > 0 && per > 0 && until > from)
        n += static_cast<int>(per) * static_cast<int>((until - from) / interval);
    return n;
}

float configValue(const std::string& config, const char* field) {
    Config* c = ConfigRegistry::instance().find(config);
    ConfigFieldBase* f = c ? c->findField(field) : nullptr;
    return f ? std::stof(config_detail::valueText(*f)) : 0.0f;
}

// The seeds a level plays: VOSK_TUNING_SEEDS of them (five when unset) from
// VOSK_TUNING_FIRST_SEED (1 when unset). A lost seed is played again alone, traced, with the
// first set to it and the count to 1.
struct TuningSeeds {
    unsigned first = 1;
    unsigned count = 5;
    // Names the variable whose value is refused, and its range; empty when both hold.
    std::string error;

    unsigned last() const { return first + count - 1; }
};

constexpr unsigned long kMostTuningSeeds = 100;
constexpr unsigned long kLastFirstTuningSeed = 1000000;

// The whole number from 1 to `most` that `text` spells in decimal digits alone, else 0.
unsigned long tuningNumber(const std::string& text, unsigned long most) {
    if (text.empty())
        return 0;
    unsigned long n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return 0;
        n = n * 10 + static_cast<unsigned long>(c - '0');
        if (n > most)
            return 0;
    }
    return n;
}

// The seeds the variables' values (null when unset) name.
TuningSeeds tuningSeedsFrom(const char* count, const char* first) {
    TuningSeeds seeds;
    auto readOne = [&seeds](const char* name, const char* text, unsigned long most,
                            const char* what, unsigned& value) {
        if (!text)
            return;
        const unsigned long n = tuningNumber(text, most);
        if (n > 0) {
            value = static_cast<unsigned>(n);
            return;
        }
        if (!seeds.error.empty())
            seeds.error += "\n";
        seeds.error += std::string(name) + "=\"" + text + "\" is refused: it takes " + what +
                       ", a whole number from 1 to " + std::to_string(most) + ".";
    };
    readOne("VOSK_TUNING_SEEDS", count, kMostTuningSeeds, "the number of seeds a level plays",
            seeds.count);
    readOne("VOSK_TUNING_FIRST_SEED", first, kLastFirstTuningSeed, "the first seed played",
            seeds.first);
    return seeds;
}

TuningSeeds tuningSeeds() {
    return tuningSeedsFrom(std::getenv("VOSK_TUNING_SEEDS"), std::getenv("VOSK_TUNING_FIRST_SEED"));
}

// The share of five a goal names, of the seeds played: four of five is four fifths, rounded up.
int ofSeeds(int ofFive, size_t seeds) {
    return static_cast<int>((static_cast<size_t>(ofFive) * seeds + 4) / 5);
}

class StoryTuning : public NewcomerTest {
  protected:
    // The XP the story's levels before this one pay at the difficulty: every enemy of their
    // waves killed, with a slash's XP each. Orbs, combos and a captain's summons are left out,
    // so a player usually has a little more.
    int xpBefore(int level, int difficulty) {
        static const char* const suffix[] = {"_easy", "_medium", "_hard"};
        const std::unique_ptr<ArenaTable> story = builtStory();
        const float perSlash = configValue("config_hero", "xp_per_slash");
        float xp = 0;
        for (int i = 0; i < level; ++i) {
            const int number = story->entries[i].number;
            for (int r = 0; r < story->rowCount && number > 0; ++r) {
                const float* row = story->rows[r];
                if (static_cast<int>(row[0]) != number)
                    continue;
                for (int g = 0; g < kRowGroups; ++g) {
                    const int n = enemiesOf(row, g);
                    if (n > 0)
                        xp += static_cast<float>(n) *
                              (configValue(
                                   std::string("config_") + kGroupKinds[g] + suffix[difficulty],
                                   "xp_kill") +
                               perSlash);
                }
            }
        }
        return static_cast<int>(xp);
    }

    // The run stands at the level: the XP before it, spent in the DOJO by a player's rule, then
    // QUEST and CONTINUE from the main menu. False when the level did not come.
    bool continueAt(unsigned seed, const StoryLevel& level, int difficulty, std::string& bought) {
        start(seed);
        if (HasFatalFailure())
            return false;
        if (!await<MainMenuView>()) {
            ADD_FAILURE() << "main menu";
            return false;
        }
        Profile& p = game().profile();
        p.upgrades.xp = xpBefore(level.level, difficulty);
        const int xp = p.upgrades.xp;
        // LIFE and STAMINA whenever one is affordable, LIFE first.
        for (;;) {
            const int life = p.upgrades.healthLevel, stamina = p.upgrades.staminaLevel;
            p.buyHealthLevel();
            p.buyStaminaLevel();
            if (life == p.upgrades.healthLevel && stamina == p.upgrades.staminaLevel)
                break;
        }
        bought = std::to_string(xp) + " XP, LIFE " + std::to_string(p.upgrades.healthLevel) +
                 ", STAMINA " + std::to_string(p.upgrades.staminaLevel);
        // The story's power lesson follows the forest's first arena and opens the rest of the
        // forest (the level of the lesson's return opens it itself).
        if (level.level > p.powers.unlockLevel)
            p.upgrades.powerActive[2] = true;
        p.story.activeDifficulty = difficulty;
        p.story.activeLevel = level.level;
        p.story.activeLevelMax = level.level;
        p.story.globalLevelMax = level.level;
        p.commitProgress();
        frames(10);
        tapButton(2);  // QUEST
        if (!await<QuestMenuView>()) {
            ADD_FAILURE() << "no quest menu";
            return false;
        }
        tapButton(4);  // CONTINUE
        const bool came = runUntil(
            [&] {
                if (dynamic_cast<ChapterPictureView*>(top())) {
                    if (!game().callPending() && !delegate_->scriptedInput().busy())
                        tapButton(3);  // DONE
                    return false;
                }
                return map() && gameView()->levelNumber() == level.level && !game().callPending();
            },
            1200);
        if (!came)
            ADD_FAILURE() << "level " << level.level << " did not come";
        return came;
    }

    std::vector<LevelRun> playSeeds(const StoryLevel& level, int difficulty,
                                    const TuningSeeds& seeds) {
        const char* name = difficulty == kEasy ? "EASY" : "HARD";
        std::vector<LevelRun> runs;
        for (unsigned seed = seeds.first; seed <= seeds.last(); ++seed) {
            LevelRun run;
            std::string bought;
            if (continueAt(seed, level, difficulty, bought)) {
                if (seed == seeds.first)
                    std::printf("%s level %d (%s), %s\n", name, level.level, level.name.c_str(),
                                bought.c_str());
                const int kills = game().profile().play.killCount;
                playLevel(level.level, run);
                run.kills = game().profile().play.killCount - kills;
            }
            runs.push_back(run);
            std::printf(
                "  %s %-12s seed %u: %-10s %5.1f s, %3d strokes, %3d kills, lowest health %3.0f, "
                "at most %2d on screen\n",
                name, level.name.c_str(), seed, nameOf(run.outcome),
                static_cast<double>(run.seconds), run.strokes, run.kills,
                static_cast<double>(run.lowestHealth), run.mostOnScreen);
            std::fflush(stdout);
            if (HasFatalFailure())
                break;
        }
        std::printf("%s %s: %d of %zu cleared, %d lost\n", name, level.name.c_str(),
                    count(runs, Outcome::Cleared), runs.size(), count(runs, Outcome::Lost));
        return runs;
    }
};

// The short run the suite keeps, one seed each: the first level of the forest and of the
// village, and the forest's level of the heavier kinds.
constexpr int kPlaceVillage = 2;

std::vector<StoryLevel> placeOpenings() {
    const std::vector<StoryLevel> all = storyLevels();
    std::vector<StoryLevel> levels;
    for (size_t i = 0; i < all.size(); ++i) {
        const int place = all[i].place;
        const bool first = i == 0 || all[i - 1].place != place;
        const bool parted = place == kPlaceBambooForest && i > 0 && all[i - 1].place == place &&
                            (i == 1 || all[i - 2].place != place);
        if ((place == kPlaceBambooForest || place == kPlaceVillage) && (first || parted))
            levels.push_back(all[i]);
    }
    return levels;
}

class StoryLevelTest : public StoryTuning, public ::testing::WithParamInterface<StoryLevel> {};
class LaterStoryLevelTest : public StoryTuning, public ::testing::WithParamInterface<StoryLevel> {};
class PlaceOpeningTest : public StoryTuning, public ::testing::WithParamInterface<StoryLevel> {};

TEST_P(StoryLevelTest, OnEasyANewcomerClearsIt) {
    const TuningSeeds seeds = tuningSeeds();
    ASSERT_TRUE(seeds.error.empty()) << seeds.error;
    const std::vector<LevelRun> runs = playSeeds(GetParam(), kEasy, seeds);
    EXPECT_GE(count(runs, Outcome::Cleared), ofSeeds(4, runs.size()));
}

TEST_P(LaterStoryLevelTest, OnHardItStillChallenges) {
    const TuningSeeds seeds = tuningSeeds();
    ASSERT_TRUE(seeds.error.empty()) << seeds.error;
    const std::vector<LevelRun> runs = playSeeds(GetParam(), kHard, seeds);
    EXPECT_GE(count(runs, Outcome::Lost), ofSeeds(2, runs.size()));
}

TEST_P(PlaceOpeningTest, OnEasyANewcomerClearsItsFirstSeed) {
    TuningSeeds seeds = tuningSeeds();
    ASSERT_TRUE(seeds.error.empty()) << seeds.error;
    seeds.count = 1;
    const std::vector<LevelRun> runs = playSeeds(GetParam(), kEasy, seeds);
    EXPECT_EQ(count(runs, Outcome::Cleared), 1);
}

TEST(TuningSeedsTest, ReadsHowManySeedsFromWhichFirst) {
    struct Case {
        const char* count;
        const char* first;
        unsigned wantFirst;
        unsigned wantLast;
    };
    const Case cases[] = {
        {nullptr, nullptr, 1, 5},
        {"10", nullptr, 1, 10},
        {nullptr, "3", 3, 7},
        // A lost seed alone; a first past the count plays seeds 6 to 10, not 1 to 5 again.
        {"1", "14", 14, 14},
        {"5", "6", 6, 10},
        // Both at the top of their range, and past seed 100.
        {"100", "1000000", 1000000, 1000099},
        {"007", "101", 101, 107},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.count ? c.count : "(unset)") + ", " +
                     (c.first ? c.first : "(unset)"));
        const TuningSeeds seeds = tuningSeedsFrom(c.count, c.first);
        EXPECT_EQ(seeds.error, "");
        EXPECT_EQ(seeds.first, c.wantFirst);
        EXPECT_EQ(seeds.last(), c.wantLast);
    }
}

TEST(TuningSeedsTest, RefusesAValueOutOfItsRangeNamingTheVariableAndTheRange) {
    struct Case {
        const char* count;
        const char* first;
    };
    const char* const bad[] = {"0",  "-3", "five", "5x",         "",
                               " 5", "+5", "1e3",  "4294967301", "99999999999999999999999"};
    std::vector<Case> cases;
    for (const char* text : bad) {
        cases.push_back({text, nullptr});
        cases.push_back({nullptr, text});
    }
    cases.push_back({"101", nullptr});
    cases.push_back({nullptr, "1000001"});
    for (const Case& c : cases) {
        const bool ofCount = c.count != nullptr;
        const std::string value = ofCount ? c.count : c.first;
        const std::string named = ofCount ? "VOSK_TUNING_SEEDS" : "VOSK_TUNING_FIRST_SEED";
        SCOPED_TRACE(named + "=" + value);
        const TuningSeeds seeds = tuningSeedsFrom(c.count, c.first);
        EXPECT_NE(seeds.error.find(named + "=\"" + value + "\""), std::string::npos) << seeds.error;
        EXPECT_NE(seeds.error.find(ofCount ? "from 1 to 100." : "from 1 to 1000000."),
                  std::string::npos)
            << seeds.error;
    }
    // Both wrong: both named.
    const TuningSeeds both = tuningSeedsFrom("0", "x");
    EXPECT_NE(both.error.find("VOSK_TUNING_SEEDS=\"0\""), std::string::npos) << both.error;
    EXPECT_NE(both.error.find("VOSK_TUNING_FIRST_SEED=\"x\""), std::string::npos) << both.error;
}

std::string levelName(const ::testing::TestParamInfo<StoryLevel>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Story, StoryLevelTest, ::testing::ValuesIn(storyLevels()), levelName);
INSTANTIATE_TEST_SUITE_P(Story, LaterStoryLevelTest, ::testing::ValuesIn(levelsPastTheForest()),
                         levelName);
INSTANTIATE_TEST_SUITE_P(Short, PlaceOpeningTest, ::testing::ValuesIn(placeOpenings()), levelName);

}  // namespace
}  // namespace test
}  // namespace vosk

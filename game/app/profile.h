#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "game/app/game_mode.h"
#include "game/app/progress_reports.h"

class TiXmlDocument;
class TiXmlElement;

namespace vosk {

struct ChallengeRecord;
struct GameTables;
struct TwoPlayerState;

// The stored result of one challenge.
struct ChallengeResult {
    float highscore = 0;  // best value, -1 none
    int rank = 0;         // best rank 0 to 2, -1 none
    bool locked = false;  // true until unlocked
};

// A short message the in-game screen shows for a while.
struct TimedMessage {
    std::string text;
    float time = 0;  // seconds left
};

// Sound, screen and prompt choices, and the news desk's control sum.
struct ProfileSettings {
    float version = 0;  // of the save file
    float musicVolume = 0;
    float soundVolume = 0;
    int hudLayout = 0;
    int heroSkin = 0;
    int controlSum = 0;
    float rateTimer = 0;
    float lastRatedVersion = 0;
};

// What the upgrade screen buys with XP. The profile keeps two: the working block that play
// and the upgrade screen change, and the saved block the save file holds.
struct Upgrades {
    static constexpr int kPowerSlots = 6;

    int xp = 0;
    int healthLevel = 0;
    int staminaLevel = 0;
    int powerLevel[kPowerSlots] = {};
    // Set when the slot's introduction picture is first shown, or for slot 2 by the
    // bamboo-forest map.
    bool powerActive[kPowerSlots] = {};
};

// The two powers chosen for play and every slot's charge per player.
struct PowerSlots {
    static constexpr int kSlots = Upgrades::kPowerSlots;
    static constexpr int kPlayers = 2;

    int first = 0;
    int second = 0;
    float charge[kSlots][kPlayers] = {};
    float chargeMax[kSlots][kPlayers] = {};
    // The story level from which the power introductions start.
    int unlockLevel = 0;
};

// Where the player is in the story mode, its checkpoint and its tutorial.
struct StoryProgress {
    int activeLevel = 0;
    int activeLevelMax = 0;
    int globalLevelMax = 0;
    int activeDifficulty = 0;
    float checkpointHealth = 0;
    float checkpointPowerLevel = 0;
    int chapterStartXp = 0;
    float chapterTime = 0;
    int firstCaptain = 0;
    bool resumeCheckpoint = false;
    bool tutorialActive = false;
    int tutorialStep = 0;
};

// The best scores of the modes with a single high score.
struct Bests {
    float tower = 0;
    float waves = 0;
    float hardcore = 0;
    float coop = 0;
    float competitive[3] = {};  // the 120, 300 and 600 second matches
};

// The stored challenge results and the last challenge's outcome.
struct ChallengeProgress {
    static constexpr int kSlots = 100;

    int slots = 0;  // results the save file holds
    ChallengeResult results[kSlots] = {};
    bool unlocked = false;  // a challenge past story level 0 has been unlocked
    float lastResult = 0;
    int lastRank = 0;
};

// The tower run under way.
struct TowerRun {
    int xp = 0;
    int score = 0;
    float healthRatio = 0;
    bool heroDown = false;
    // At a tower floor's end, after the heal: the hero's health and stamina ratios.
    float healthAfter = 0;
    float staminaRatio = 0;
};

// The two-player game: match, skins, shared upgrade levels and the partner's revive request.
struct TwoPlayerRecord {
    float matchTime = 0;
    int firstPlayerKills = 0;
    int secondPlayerKills = 0;
    int firstPlayerSkin = 0;
    int secondPlayerSkin = 0;
    int healthLevel = 0;
    int staminaLevel = 0;
    bool reviveRequest = false;
};

// Achievement counters; each saved one is saved under its own name. The slash and fire kill
// counts only live through one slash or one fire power.
struct AchievementCounters {
    int zombieKilledInQuestModeNumber = 0;
    int zombieKilledNumber = 0;
    int completeQuestBambooForest = 0;
    int completeQuestVillage = 0;
    int completeQuestPort = 0;
    int completeQuestShipCargo = 0;
    int completeQuestStairway = 0;
    int completeQuestEasy = 0;
    int completeQuestMedium = 0;
    int completeQuestHard = 0;
    int survive1MinuteInHardcoreMode = 0;
    int survive3MinuteInHardcoreMode = 0;
    int survive5MinuteInHardcoreMode = 0;
    int survive1MinuteWithoutWoundInHardcoreMode = 0;
    int survive2MinuteWithoutWoundInHardcoreMode = 0;
    int usePowerUpNumber = 0;
    int dieInLevelOneInFirstWave = 0;
    int watchCredits = 0;
    int killFinalBossInLessThan90Seconds = 0;
    int useEarthPowerUpOnGunslinger = 0;
    int kill5ZombiesWith1Slash = 0;
    int kill10ZombiesWith1Slash = 0;
    int kill20ZombiesWith1Slash = 0;
    int kill15ZombiesWithFirePowerUp = 0;
    int multiplayerReviveNumber = 0;
    int multiplayerWinNumber = 0;
    int killSamuraiInSayonaraChallenge = 0;
    int zombiesKilledWithFirePowerUpGlobal = 0;
    int slashKills = 0;
    int fireKills = 0;
};

// What was last reported to the social-gaming service, so a change is reported once.
struct ReportCache {
    static constexpr int kAchievements = 44;

    int kills = 0;
    float percent[kAchievements] = {};
};

// The game being played: its mode and level, the level's counters, and the picks and
// messages that only last while it runs. Nothing here is saved.
struct CurrentPlay {
    GameMode gameMode = GameMode::Quest;
    int challengeIndex = 0;  // the challenge in mode 4, the two-player variant in modes 6 to 9
    int difficulty = 0;      // 0 easy, 1 medium, 2 hard
    int level = 0;
    float survivalTime = 0;
    int killCount = 0;
    int xp = 0;
    bool levelOver = false;
    int fireKills = 0;
    int bruteKills = 0;
    int monkeyKills = 0;
    int chiefKills = 0;
    int gameOverTip = 0;
    int lastWavesPick = 0;
    int lastHardcorePick = 0;
    int lastMultiplayerPick = 0;
    // What a waves run carries from one level to the next.
    int carriedKillCount = 0;
    float carriedHealth = 0;
    std::vector<TimedMessage> messages;  // oldest first
};

// Everything the game remembers about the player, one instance owned by the game application
// object. Plain records by owner, without virtual operations: levels, maps, heroes, enemies and
// screens read and write their fields directly. Progress exists twice: the saved block is what
// the save file holds, the working block what play and the upgrade screen change.
//
// Power slots 0 to 5: 0 FIRE, 1 WATER, 2 EARTH, 3 WIND, 4 FURY, 5 unused by any power.
// Game modes: 0 quest, 1 tower, 2 waves, 3 hardcore, 4 challenge, 5 two-player co-operative,
// 6 two-player level, 7, 8, 9 two-player competitive.
class Profile {
  public:
    static constexpr int kPowerSlots = Upgrades::kPowerSlots;
    static constexpr int kPlayers = PowerSlots::kPlayers;
    static constexpr int kAchievements = ReportCache::kAchievements;
    static constexpr int kChallengeSlots = ChallengeProgress::kSlots;

    // Every field starts at zero; then the save file is loaded.
    Profile();
    // A new player's profile that never reads nor writes the save file (a world built apart
    // from the game: tools and tests).
    struct NewPlayer {};
    explicit Profile(NewPlayer);
    ~Profile();

    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // The game's tables (prices, challenges) and two-player state that the profile's rules read;
    // the game application hands over its own. Without them (a world built apart, a tool) there
    // are no prices and no challenge table, and no match is played.
    void useGame(const GameTables* tables, const TwoPlayerState* twoPlayer);

    // Writes the save file, then reports achievements and the kill leaderboard (reportHook).
    // The file's bytes are built under the profile's lock and handed to the file system's one
    // atomic writer in call order, so saves may come from any thread.
    void save();

    // Working block -> saved block; the power selections return to 0 and 1.
    void commitProgress();
    // Saved block -> working block.
    void revertProgress();

    // Unlocks every locked challenge of the game's table whose story level the story's
    // highest level reached is at most one short of; one past story level 0 also raises
    // challenges.unlocked.
    void unlockChallengesByStory();
    // The same over records[0 .. count - 1].
    void unlockChallengesByStory(const ChallengeRecord* records, int count);

    // Power charges, per slot and player. In a two-player game the heroes share one charge:
    // entry [0][0], whatever slot and player are asked for.
    float powerChargeMax(int slot, int player) const;
    // Charge / maximum; 0 while the maximum is not set.
    float powerChargeFraction(int slot, int player) const;
    // Fills all six slots of the player together, each up to its maximum.
    void addPowerCharge(float amount, int player);
    // Every slot of the player: charge 0, maximum the hero's power_value_max.
    void resetPowerCharges(int player);
    // Empties a slot after its power fired; counts a power use outside two-player games.
    void usePowerCharge(int slot, int player);

    // Buy the next level with working XP. 1: bought, more levels follow; 0: nothing to buy,
    // or the last level bought; -1: too little XP (a power answers 0 for that too).
    int buyHealthLevel();
    int buyStaminaLevel();
    int buyPowerLevel(int slot);
    // The XP the next level of the working block costs; 0 past the last level.
    int healthLevelCost() const;
    int staminaLevelCost() const;
    int powerLevelCost(int slot) const;

    // XP earned in play: in quest mode to the working XP; in tower mode to the two run counters;
    // else none. True when a quest addition crossed 500 with nothing bought and no tutorial: the
    // moment for the upgrade hint, which the caller reports (the profile opens no screen).
    [[nodiscard]] bool addXp(int amount);

    // Timed messages; i counts from the newest (0). A missing one reads "" and 0.
    void pushMessage(const std::string& text, float time);
    std::string messageText(int i) const;
    // Half the time left.
    float messageAlpha(int i) const;
    // Counts every message down; once none has time left, removes them all together.
    void tickMessages(float dt);
    void clearMessages();

    // The save file's name in the documents folder.
    static constexpr const char* kFileName = "tavorin.xml";

    // Runs after every save, on the saving thread and outside the profile's lock, with the
    // achievement and leaderboard reports that save decided on: what changed since the last
    // report, chosen and marked reported in the report cache under the lock, so two threads
    // saving at once never send one change twice. The game application sends them through the
    // bridge; while the hook is empty nothing is decided and the cache stays as it is.
    std::function<void(const std::vector<ProgressReport>&)> reportHook;

    ProfileSettings settings;
    Upgrades upgrades;       // working block
    Upgrades savedUpgrades;  // saved block
    PowerSlots powers;
    StoryProgress story;
    Bests bests;
    ChallengeProgress challenges;
    TowerRun tower;
    TwoPlayerRecord twoPlayer;
    AchievementCounters achievements;
    ReportCache reports;
    CurrentPlay play;

  private:
    // Reads the save file, completing missing values with their defaults, and rewrites it;
    // without fromFile, fills a new document with the defaults and keeps no file.
    void load(bool fromFile = true);
    // The file's contents, or a fresh document when there is no usable file.
    void parseFile();
    // Renames the unusable file whole to a name no earlier one has, so that nothing is lost;
    // when it cannot be moved, saving stays off for this run so it is not written over.
    void moveAside(const std::string& problem);
    void startDocument();
    // Fills the profile from the document, completing and correcting the document.
    void readDocument();
    // The profile's values into the document: the root's values, the power elements and the
    // first challengeCount challenge elements.
    void writeKnownValues(int challengeCount);
    // Hands the document to the file system's writer. Call with fileMutex_ held. A document
    // whose text would not read back (parts kept from a damaged file) is first replaced by
    // one of the profile's own values.
    void writeDocument();

    // A match is running: the heroes share one power charge.
    bool twoPlayerGame() const;

    const GameTables* tables_ = nullptr;
    const TwoPlayerState* twoPlayer_ = nullptr;
    // The document of the save file, kept from the load and updated by every save, so saving
    // never reads the file back. Guarded, with the path, by fileMutex_.
    std::unique_ptr<TiXmlDocument> document_;
    std::string path_;
    std::mutex fileMutex_;
};

}  // namespace vosk

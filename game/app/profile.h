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

// Everything the game remembers about the player, one instance owned by the game application
// object. A plain record without virtual operations: levels, maps, heroes, enemies and screens
// read and write its fields directly. Progress exists twice: the saved block is what the save
// file holds, the working block what play and the upgrade screen change.
//
// Power slots 0 to 5: 0 FIRE, 1 WATER, 2 EARTH, 3 WIND, 4 FURY, 5 unused by any power.
// Game modes: 0 quest, 1 tower, 2 waves, 3 hardcore, 4 challenge, 5 two-player co-operative,
// 6 two-player level, 7, 8, 9 two-player competitive.
class Profile {
  public:
    static constexpr int kPowerSlots = 6;
    static constexpr int kPlayers = 2;
    static constexpr int kAchievements = 44;
    static constexpr int kChallengeSlots = 100;

    // Every field starts at zero; then the save file is loaded.
    Profile();
    // A new player's profile that never reads nor writes the save file (a world built apart
    // from the game: tools and tests).
    struct NewPlayer {};
    explicit Profile(NewPlayer);
    ~Profile();

    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // Writes the save file, then reports achievements and the kill leaderboard (reportHook_).
    // The file's bytes are built under the profile's lock and handed to the file system's one
    // atomic writer in call order, so saves may come from any thread.
    void save();

    // Working block -> saved block; the power selections return to 0 and 1.
    void commitProgress();
    // Saved block -> working block.
    void revertProgress();

    // Unlocks every locked challenge of the game's table whose story level the story's
    // highest level reached is at most one short of; one past story level 0 also raises
    // challengeUnlocked_.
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

    // XP earned in play: in quest mode to the working XP (crossing 500 with nothing bought and
    // no tutorial posts the upgrade hint); in tower mode to the two run counters; else none.
    void addXp(int amount);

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
    std::function<void(const std::vector<ProgressReport>&)> reportHook_;

    float version_ = 0;
    float musicVolume_ = 0;
    float soundVolume_ = 0;
    int firstPower_ = 0;
    int secondPower_ = 0;
    int hudLayout_ = 0;
    float powerCharge_[kPowerSlots][kPlayers] = {};
    float powerChargeMax_[kPowerSlots][kPlayers] = {};
    // Saved block.
    int savedXp_ = 0;
    int savedHealthLevel_ = 0;
    int savedStaminaLevel_ = 0;
    int savedPowerLevel_[kPowerSlots] = {};
    bool savedPowerActive_[kPowerSlots] = {};
    // Working block.
    int xp_ = 0;
    int healthLevel_ = 0;
    int staminaLevel_ = 0;
    int powerLevel_[kPowerSlots] = {};
    // Set when the slot's introduction picture is first shown, or for slot 2 by the
    // bamboo-forest map.
    bool powerActive_[kPowerSlots] = {};
    int storyActiveLevel_ = 0;
    int storyActiveLevelMax_ = 0;
    int playerStoryGlobalLevelMax_ = 0;
    int difficulty_ = 0;  // 0 easy, 1 medium, 2 hard
    int storyActiveDifficulty_ = 0;
    int challengeIndex_ = 0;  // the challenge in mode 4, the two-player variant in modes 6 to 9
    GameMode gameMode_ = GameMode::Quest;
    float challengeResult_ = 0;
    int challengeRank_ = 0;
    int controlSum_ = 0;
    int reportedKills_ = 0;
    float reportedPercent_[kAchievements] = {};
    float towerHighscore_ = 0;
    float wavesHighscore_ = 0;
    float hardcoreHighscore_ = 0;
    int challengeSlots_ = 0;
    ChallengeResult challengeResults_[kChallengeSlots] = {};
    float coopHighscore_ = 0;
    float competitiveHighscore_[3] = {};
    int currentLevel_ = 0;
    float levelSurvivalTime_ = 0;
    int levelKillCount_ = 0;
    int runXp_ = 0;
    int towerRunXp_ = 0;
    int towerScore_ = 0;
    float towerHealthRatio_ = 0;
    bool towerHeroDown_ = false;
    // At a tower floor's end, after the heal: the hero's health and stamina ratios.
    float towerHealthAfter_ = 0;
    float towerStaminaRatio_ = 0;
    float playerCheckpointStoryHealth_ = 0;
    float playerCheckpointStoryPowerLevel_ = 0;
    // Achievement counters; each is saved under its own name.
    int achievementZombieKilledInQuestModeNumber_ = 0;
    int achievementZombieKilledNumber_ = 0;
    int achievementCompleteQuestBambooForest_ = 0;
    int achievementCompleteQuestVillage_ = 0;
    int achievementCompleteQuestPort_ = 0;
    int achievementCompleteQuestShipCargo_ = 0;
    int achievementCompleteQuestStairway_ = 0;
    int achievementCompleteQuestEasy_ = 0;
    int achievementCompleteQuestMedium_ = 0;
    int achievementCompleteQuestHard_ = 0;
    int achievementSurvive1MinuteInHardcoreMode_ = 0;
    int achievementSurvive3MinuteInHardcoreMode_ = 0;
    int achievementSurvive5MinuteInHardcoreMode_ = 0;
    int achievementSurvive1MinuteWithoutWoundInHardcoreMode_ = 0;
    int achievementSurvive2MinuteWithoutWoundInHardcoreMode_ = 0;
    int achievementUsePowerUpNumber_ = 0;
    int achievementDieInLevelOneInFirstWave_ = 0;
    int achievementWatchCredits_ = 0;
    int achievementKillFinalBossInLessThan90Seconds_ = 0;
    int achievementUseEarthPowerUpOnGunslinger_ = 0;
    int achievementKill5ZombiesWith1Slash_ = 0;
    int achievementKill10ZombiesWith1Slash_ = 0;
    int achievementKill20ZombiesWith1Slash_ = 0;
    int achievementKill15ZombiesWithFirePowerUp_ = 0;
    int achievementMultiplayerReviveNumber_ = 0;
    int achievementMultiplayerWinNumber_ = 0;
    int achievementKillSamuraiInSayonaraChallenge_ = 0;
    int slashKillCount_ = 0;
    int powerFireKillCount_ = 0;
    bool reviveRequest_ = false;
    int chapterStartXp_ = 0;
    float chapterTime_ = 0;
    std::vector<TimedMessage> messages_;  // oldest first
    int powerUnlockLevel_ = 0;
    bool tutorialActive_ = false;
    int tutorialStep_ = 0;
    int levelFireKills_ = 0;
    int levelBruteKills_ = 0;
    int levelMonkeyKills_ = 0;
    int levelChiefKills_ = 0;
    int storyModeFirstCaptain_ = 0;
    int gameOverTip_ = 0;
    bool challengeUnlocked_ = false;
    bool levelOver_ = false;
    float matchTime_ = 0;
    int firstPlayerKills_ = 0;
    int secondPlayerKills_ = 0;
    bool resumeCheckpoint_ = false;
    int heroSkinType_ = 0;
    int firstPlayerSkin_ = 0;
    int secondPlayerSkin_ = 0;
    int multiplayerHealthLevel_ = 0;
    int multiplayerStaminaLevel_ = 0;
    int carriedKillCount_ = 0;
    float carriedHealth_ = 0;
    int zombiesKilledWithFirePowerUpGlobal_ = 0;
    int lastWavesPick_ = 0;
    int lastHardcorePick_ = 0;
    int lastMultiplayerPick_ = 0;
    float rateTimer_ = 0;
    float lastRatedVersion_ = 0;

  private:
    struct SavedValue;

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
    // The saved values of the root in file order: before the power elements, between them and
    // the challenge elements, after those.
    std::vector<SavedValue> leadingValues();
    std::vector<SavedValue> middleValues();
    std::vector<SavedValue> trailingValues();
    void readValues(TiXmlElement& root, const std::vector<SavedValue>& values);
    void writeValues(TiXmlElement& root, const std::vector<SavedValue>& values);
    void readChallenge(TiXmlElement& element, int n);
    void writeChallenge(TiXmlElement& element, int n);
    // The profile's values into the document: the root's values, the power elements and the
    // first challengeCount challenge elements.
    void writeKnownValues(int challengeCount);
    // Hands the document to the file system's writer. Call with fileMutex_ held. A document
    // whose text would not read back (parts kept from a damaged file) is first replaced by
    // one of the profile's own values.
    void writeDocument();

    // The attribute's text as an integer; a missing or malformed one is set to fallback.
    static int readIntAttribute(TiXmlElement& element, const char* name, int fallback);
    static float readFloatAttribute(TiXmlElement& element, const char* name, float fallback);
    // The first child element of that name, appended when there is none.
    static TiXmlElement& childElement(TiXmlElement& root, const std::string& name);

    // The document of the save file, kept from the load and updated by every save, so saving
    // never reads the file back. Guarded, with the path, by fileMutex_.
    std::unique_ptr<TiXmlDocument> document_;
    std::string path_;
    std::mutex fileMutex_;
};

}  // namespace vosk

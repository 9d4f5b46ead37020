#pragma once

#include <string>
#include <vector>

namespace vosk {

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
    ~Profile();

    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // Writes the save file, then reports achievements and the kill leaderboard.
    void save();
    // Unlocks the challenges that the story progress allows.
    void unlockChallengesByStory();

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
    int gameMode_ = 0;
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
    // Reads the save file, completing missing values with their defaults, and rewrites it.
    void load();
};

}  // namespace vosk

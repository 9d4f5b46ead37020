#pragma once

namespace vosk {

// The enemy kinds that have configuration records, one per record type.
enum class RecordKind {
    kSkipper,
    kBoatswain,
    kBrute,
    kCaptain,
    kChief,
    kSwordsman,
    kGorilla,
    kBurningStick,
    kGunslinger,
    kGunslingerBullet,
    kPhantom,
    kLittleMonkey,
    kHangman,
    kHangmanBullet,
    kHangmanMine,
    kSamurai,
};

// Positions of the instances within a record type.
enum RecordInstance {
    kEasyRecord = 0,
    kMediumRecord = 1,
    kHardRecord = 2,
    // The gorilla, gunslinger, phantom and hangman have three more, for the stairway map.
    kEasyStairwayRecord = 3,
    kMediumStairwayRecord = 4,
    kHardStairwayRecord = 5,
};

// The profile's game mode that plays the story.
constexpr int kQuestGameMode = 0;

// True for the four bosses that have stairway instances.
bool hasStairwayRecords(RecordKind kind);

// The instance an enemy of this kind takes: the difficulty picks easy (0), medium (1) or hard
// (any other value); the bosses with stairway records take the stairway one of that difficulty
// in quest mode on the stairway map. Projectiles and the samurai never do.
RecordInstance chooseRecord(RecordKind kind, int difficulty, int gameMode, bool stairwayMap);

}  // namespace vosk

#pragma once

#include <cstdint>

#include "game/config/hero_config.h"

namespace vosk {

struct AchievementCounters;
class GameRandom;
class Profile;

// The places by map type: the identifier is the type's number (0 to 9).
enum class PlaceId : uint8_t {
    Tutorial,
    BambooForest,
    Village,
    Port,
    Ship,
    ShipDungeon,
    ShipCargo,
    Stairway,
    Sakura,
    SakuraVariant,
    // A stand-in map of the tests: no place's rules apply.
    None
};

// How an enemy picks its look in a place: always one, either of two at random (one draw), or
// any of count (one draw, times step).
struct LookPick {
    enum Way : uint8_t { One, EitherOf, AnyOf };
    Way way;
    int8_t a;  // One: the look; EitherOf: the first; AnyOf: the count
    int8_t b;  // EitherOf: the second; AnyOf: the step between looks
};

// Draws a look by its pick from the random source.
int pickLook(const LookPick& pick, GameRandom& random);

// How a samurai fight ends where it is fought.
enum class SamuraiEnding : uint8_t {
    NextLevel,   // the level after the arena
    HoldScene,   // the ship's hold: its closing cutscene
    StoryEvent,  // the grove: the story event of the defeat
};

// What differs by place, one row per place: what the enemies and effects there look like, how
// the hero and the samurai fight there, and what the place records and how it ends.
struct Place {
    PlaceId id;

    // ---- Looks ----
    LookPick skipper;
    LookPick boatswain;
    LookPick brute;
    int8_t burningStick;
    // Blossom petals fall over the arena.
    bool petals;

    // ---- Rules ----
    // The tutorial's lessons: no story progress, gentle enemies, a short earth power, the hero
    // never out of reach and the gesture waiting for its figure.
    bool lessons;
    // The enemies take the stairway's records and story events.
    bool stairway;
    // The heroes fly in, and story panels on the hint take the touches until they are closed.
    bool heroesFlyIn;
    // The power buttons may start a gesture.
    bool powerGestures;
    // The samurai fights with the hold's ghost numbers.
    bool holdSamurai;
    SamuraiEnding samuraiEnding;
    // The hero's orb values in quest mode (none: 0).
    ConfigField<float> HeroConfig::*orbHealth;
    ConfigField<float> HeroConfig::*orbXp;

    // ---- Records and endings ----
    // The chapter summary shown on its last arena (0 none).
    int8_t chapter;
    // The quest achievement reaching the place completes, and the one leaving it completes.
    int AchievementCounters::*completesOnEntry;
    int AchievementCounters::*completesOnLeaving;
    // Leaving completes it only past the level that grants the third power.
    bool completesPastPower;

    // The row of a place.
    static const Place& of(PlaceId id);
};

}  // namespace vosk

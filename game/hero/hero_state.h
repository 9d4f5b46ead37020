#pragma once

namespace vosk {

// The hero's states. The numbers travel in the two-player world state and are read by the hero
// manager, the samurai duel and the level, so they never change.
enum HeroState : int {
    kHeroWalkIn = 0,
    kHeroStopWalkIn = 1,
    kHeroArenaCleared = 2,
    kHeroLeaveArena = 3,
    kHeroRunning = 4,
    kHeroBraking = 5,
    kHeroStanding = 6,
    kHeroDown = 7,
    kHeroRunToStroke = 8,
    kHeroBrakeBeforeLeap = 9,
    kHeroLeap = 10,
    kHeroSlashStart = 11,
    kHeroSlashing = 12,
    kHeroFallAfterSlash = 13,
    kHeroLeapToCut = 14,
    kHeroRunToCut = 15,
    kHeroLowSlashEnd = 16,
    kHeroDropForGesture = 17,
    kHeroLandForGesture = 18,
    kHeroGestureBegin = 19,
    kHeroGesture = 20,
    kHeroPowerDone = 21,
    kHeroKnockedBack = 25,
    kHeroRecovering = 26,
    kHeroKnockedDownDead = 27,
    kHeroPushed = 28,
    kHeroPushedThroughAir = 29,
    kHeroPushedFar = 30,
    kHeroPushedFarThroughAir = 31,
    kHeroSlammed = 32,
    kHeroFallFromEdge = 33,
    kHeroGettingUp = 34,
    kHeroLyingDead = 35,
    kHeroSamuraiStandOff = 36,
    kHeroSamuraiDash = 37,
    kHeroSamuraiWait = 38,
    kHeroSamuraiPass = 39,
    kHeroSamuraiReturn = 40,
    kHeroFlyIn = 41,
    kHeroLanded = 42,
    kHeroStateCount = 43,
};

// Walking in, leaving an arena and the fly-in: the hero is not in play.
constexpr bool isOutOfPlay(int state) {
    return (state >= kHeroWalkIn && state <= kHeroLeaveArena) || state == kHeroFlyIn ||
           state == kHeroLanded;
}

// Running to, leaping to, slashing along a stroke or making a power gesture: a new stroke does
// not start a run.
constexpr bool isBusy(int state) {
    return state >= kHeroRunToStroke && state <= 24;
}

// Power codes.
enum HeroPower : int {
    kPowerNone = 0,
    kPowerWind = 1,
    kPowerFury = 2,
    kPowerWater = 3,
    kPowerEarth = 4,
    kPowerFire = 5,
};

// Hero ids and own slash ids.
constexpr int kFirstPlayerHeroId = 100;
constexpr int kSecondPlayerHeroId = 101;

}  // namespace vosk

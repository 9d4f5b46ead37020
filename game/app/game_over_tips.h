#pragma once

// The game-over dialog's second line is one of the message pack's texts {110, n}; these are
// every n the game sets, so the built data can be checked to hold a text for each.
namespace vosk::game_over_tips {

// A level and each new arena draw one of four general tips.
constexpr int kFirstGeneral = 32;
constexpr int kGeneralCount = 4;
// The enemy whose blow defeats the hero sets its own.
constexpr int kGuardedFront = 36;  // a chief's blow or a swordsman's strike
constexpr int kGorilla = 38;
constexpr int kGunslinger = 39;
constexpr int kPhantom = 40;
constexpr int kHangman = 41;
// The samurai's two alternate from one duel to the next.
constexpr int kSamuraiA = 42;
constexpr int kSamuraiB = 43;

constexpr int kAll[] = {kFirstGeneral, kFirstGeneral + 1, kFirstGeneral + 2, kFirstGeneral + 3,
                        kGuardedFront, kGorilla,          kGunslinger,       kPhantom,
                        kHangman,      kSamuraiA,         kSamuraiB};
static_assert(kGeneralCount == 4, "kAll lists each general tip");

}  // namespace vosk::game_over_tips

#pragma once

// Type codes of the actors and the groups the pool's rules use. Enemy kinds have even codes; the
// cut part of a kind has the kind's code plus 1.
namespace vosk::actor_types {

constexpr int kGorilla = 2;
constexpr int kSkipper = 4;
constexpr int kBrute = 6;
constexpr int kBoatswain = 8;
constexpr int kCaptain = 10;
constexpr int kChief = 12;
constexpr int kSwordsman = 14;
constexpr int kBurningStick = 16;
constexpr int kGunslinger = 18;
constexpr int kGunslingerBullet = 20;
constexpr int kPhantom = 22;
constexpr int kLittleMonkey = 24;
constexpr int kHangman = 26;
constexpr int kHangmanBullet = 28;
constexpr int kHangmanMine = 30;
constexpr int kSamurai = 32;

// Codes 0 to kCodeCount - 1 have a draw layer; no other code is read from a table.
constexpr int kCodeCount = 34;

// Draw layer of each code; -1 is never drawn. A cut part shares its kind's layer.
constexpr int kLayerOfType[kCodeCount] = {-1, -1, 3, 3, 0, 0, 1, 1, 0, 0, 1, 1, 2, 2, 2, 2, 2,
                                          2,  3,  3, 2, 2, 3, 3, 2, 2, 3, 3, 2, 2, 2, 2, 3, 3};

constexpr bool inTable(int code) {
    return code >= 0 && code < kCodeCount;
}
constexpr int layerOf(int code) {
    return inTable(code) ? kLayerOfType[code] : -1;
}
constexpr bool isEven(int code) {
    return code % 2 == 0;
}
// Any enemy, projectile or mine (not a cut part).
constexpr bool isEnemy(int code) {
    return isEven(code);
}
// The sixteen kinds the pool constructs by code.
constexpr bool isKind(int code) {
    return isEven(code) && code >= kGorilla && code <= kSamurai;
}
constexpr bool isCrewOrParted(int code) {
    return isEven(code) && code >= kSkipper && code <= kSwordsman;
}
// Projectiles and the mine, which take an aim point.
constexpr bool isProjectile(int code) {
    return code == kGunslingerBullet || code == kHangmanBullet || code == kHangmanMine;
}
constexpr bool isBoss(int code) {
    return code == kGorilla || code == kGunslinger || code == kPhantom || code == kHangman ||
           code == kSamurai;
}
// Enemies that keep a wave going: not the bullets, not the mine.
constexpr bool isLiveEnemy(int code) {
    return isKind(code) && !isProjectile(code);
}
// Enemies an off-screen arrow points at.
constexpr bool showsIndicator(int code) {
    return (isCrewOrParted(code)) || code == kLittleMonkey;
}
// Enemies whose blow is remembered as the one that defeated the hero.
constexpr bool canBeKiller(int code) {
    return isCrewOrParted(code);
}
// What the host writes a world-state record for, and so all the guest takes: every kind but
// the mine (cut parts, with odd codes, write none).
constexpr bool writesWorldState(int code) {
    return isKind(code) && code != kHangmanMine;
}
constexpr bool isCutPart(int code) {
    return code % 2 != 0 && code > 2 && code < kCodeCount;
}
// Cut enemies a player is credited with in a two-player game.
constexpr bool countsAsPlayerKill(int code) {
    return isKind(code) && code != kGunslingerBullet;
}

}  // namespace vosk::actor_types

#pragma once

#include "game/hero/hero_state.h"

namespace vosk {

// One of the five powers as every part of the game names it: the gesture that fires it, the
// hero's power code, the profile slot that holds its level, charge and price table, the hero's
// timer that runs while it lasts, and the caption of the upgrade screen. The hero and the
// upgrade screen both read this table, so the slot the player pays for is the slot the power
// reads.
struct PowerSlot {
    int gestureCode;
    int powerCode;
    int profileSlot;
    int timer;  // index into Hero::powerTimers_; -1: the power has no timer
    const char* label;
};

constexpr int kGestureCodeCount = 5;

// By gesture code, which is also the order of the jutsu on the upgrade screen.
inline constexpr PowerSlot kPowerSlotTable[kGestureCodeCount] = {
    {0, kPowerFire, 0, -1, "FIREJUTSU"}, {1, kPowerWater, 1, 2, "WATERJUTSU"},
    {2, kPowerWind, 3, 0, "WINDJUTSU"},  {3, kPowerEarth, 2, 3, "EARTHJUTSU"},
    {4, kPowerFury, 4, 1, "FURYJUTSU"},
};

// The power a gesture code fires; null outside 0 to 4.
constexpr const PowerSlot* powerOfGesture(int gestureCode) {
    return gestureCode >= 0 && gestureCode < kGestureCodeCount ? &kPowerSlotTable[gestureCode]
                                                               : nullptr;
}

// The entry of a power code; null for none (0) and anything outside 1 to 5.
constexpr const PowerSlot* powerSlotOf(int powerCode) {
    for (const PowerSlot& p : kPowerSlotTable)
        if (p.powerCode == powerCode)
            return &p;
    return nullptr;
}

}  // namespace vosk

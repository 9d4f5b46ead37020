#pragma once

#include "game/hero/hero_state.h"

namespace vosk {

// One of the five powers as every part of the game names it: the gesture that fires it, the
// hero's power code, the profile slot that holds its level, charge and price table, the hero's
// timer that runs while it lasts, the caption of the upgrade screen, and the profile's active
// flag that unlocks it. The hero and the upgrade screen both read this table, so the slot the
// player pays for is the slot the power reads, and the power figure the story unlocks is the
// jutsu the upgrade screen opens.
struct PowerSlot {
    int gestureCode;
    int powerCode;
    int profileSlot;
    int timer;  // index into the hero's power timers; -1: the power has no timer
    const char* label;
    // The flag the power figures read; the chapter picture of the same number sets it.
    int activeFlag;
};

constexpr int kGestureCodeCount = 5;

// By gesture code, which is also the order of the jutsu on the upgrade screen.
inline constexpr PowerSlot kPowerSlotTable[kGestureCodeCount] = {
    {0, kPowerFire, 0, -1, "FIREJUTSU", 0}, {1, kPowerWater, 1, 2, "WATERJUTSU", 3},
    {2, kPowerWind, 3, 0, "WINDJUTSU", 2},  {3, kPowerEarth, 2, 3, "EARTHJUTSU", 1},
    {4, kPowerFury, 4, 1, "FURYJUTSU", 4},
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

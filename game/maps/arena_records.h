#pragma once

#include <cstdint>

namespace vosk {

// One arena of a place, left to right in the map's arena list.
struct ArenaRecord {
    float left = 0;
    float right = 0;  // left + the width of its layer
    int layerIndex = 0;
    // 1: a transit arena (no waves of its own; the scroll limits open over both neighbours).
    int transitFlag = 0;
    // Row of the mode's arena-table entry list whose waves belong to this arena.
    int entryIndex = 0;
};

// A place where the arena being started spawns enemies: a quad of its layer in world x and
// layer y; share is the running sum of the widths up to this area over the total width.
struct SpawnArea {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    float share = 0;
};

// What a wave does with one enemy type code.
struct WaveEntry {
    int startCount = 0;
    float interval = -1.0f;  // <= 0: no timed spawns
    int countPerInterval = 0;
    float startTime = 0;
    float endTime = 0;  // 0: no end
    float timer = 0;
};

// One wave of the script, the in-memory form of an arena-table or challenge-table row.
struct WaveRecord {
    static constexpr int kTypeCodes = 34;

    float duration = -1.0f;  // < 0 skipped, 0 until no enemy is left, > 0 seconds
    uint8_t loop = 0;
    WaveEntry entries[kTypeCodes] = {};
    // Multiplies the enemies' health-orb chance. Value-initialised: resetting the waves keeps it,
    // and challenge waves never set it.
    float orbFactor = 0;
};

}  // namespace vosk

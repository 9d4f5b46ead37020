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

// The type codes of a table row's enemy groups, in row order; challenge rows hold the first
// kChallengeRowGroups of them.
constexpr int kRowGroups = 13;
constexpr int kChallengeRowGroups = 12;
constexpr int kRowGroupCodes[kRowGroups] = {4, 8, 6, 10, 14, 12, 16, 2, 18, 22, 26, 32, 24};
// Float of a row holding the orb factor (arena rows), after the duration and the groups.
constexpr int kRowOrbFactor = 2 + kRowGroups * 5;

// A table row as a wave: the duration and the groups' {start count, interval, count per
// interval, start time, end time} into the entries of their type codes. Counts are clamped to
// 0..100 before they are truncated (NaN gives 0); a NaN duration skips the wave. The loop flag,
// the orb factor and the other entries are left as they were.
void waveFromRow(const float* row, int groups, WaveRecord& wave);

}  // namespace vosk

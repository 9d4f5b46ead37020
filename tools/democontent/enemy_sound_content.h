#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/config/pack_numbers.h"

namespace vosk::tools::democontent {

// Pack 120: the sounds every enemy and cut part shares, short 16-bit PCM WAVE files: six
// slash hits, then six landings of cut parts.
constexpr int kEnemyHitSounds = pack::kFirstLandingSound - pack::kFirstEnemyHitSound;
constexpr int kEnemyLandingSounds = 6;
constexpr int kEnemySoundRate = 22050;

// The WAVE file of sound i (0-11), mono at kEnemySoundRate.
std::vector<uint8_t> enemySound(int i);
std::vector<uint8_t> enemySoundsPack();
// Writes "120.mp" into folder; false (with a message on stderr) on failure.
bool writeEnemySounds(const std::string& folder);

}  // namespace vosk::tools::democontent

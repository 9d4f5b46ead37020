#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vosk::tools::democontent {

// Pack 120: the sounds every enemy and cut part shares, short 16-bit PCM WAVE files: six
// slash hits (0-5), then six landings of cut parts (6-11).
constexpr int kEnemyHitSounds = 6;
constexpr int kEnemyLandingSounds = 6;
constexpr int kEnemySoundRate = 22050;

// The WAVE file of sound i (0-11), mono at kEnemySoundRate.
std::vector<uint8_t> enemySound(int i);
std::vector<uint8_t> enemySoundsPack();
// Writes "120.mp" into folder; false (with a message on stderr) on failure.
bool writeEnemySounds(const std::string& folder);

}  // namespace vosk::tools::democontent

#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/resource_id.h"
#include "game/config/pack_numbers.h"

namespace vosk::tools::democontent {

class SoundPack;

// The warning a timed two-player game plays as its time runs out: two short high beeps, in
// pack 121 after the buttons' click.
constexpr res::Id kTimeWarningSound(pack::kInterfaceSoundFolder, pack::kTimeWarningSound);
constexpr double kTimeWarningSeconds = 0.3;

std::vector<int16_t> timeWarningSamples();
// The WAVE file of the warning.
std::vector<uint8_t> timeWarningSound();
// Adds the sounds of pack 121 that the level plays.
void addLevelSounds(SoundPack& pack121);

}  // namespace vosk::tools::democontent

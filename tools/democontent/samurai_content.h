#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/resource_id.h"
#include "game/config/pack_numbers.h"

namespace vosk::tools::democontent {

// The samurai's packs, which also dress the player's skin-1 hero: pack 77 (clips 0-20 in skin
// 1's order, body layout {77,21} whose children 1, 2 and 3 are the feet (cut) outline, the
// target outline, which is also every ghost's, and the anchor), the ghost picture {76,27}
// (the lower numbers of pack 76 hold one-texel pictures) and its sounds {133,0}-{133,4}: three
// cries, then two dash cues.
constexpr res::Id kGhostPicture(pack::kGhostFolder, 27);
constexpr int kSamuraiSoundCount = 5;
// The samurai's target (and ghost) outline, a little larger than the player's outfit's.
constexpr float kSamuraiTargetWidth = 28;
constexpr float kSamuraiTargetHeight = 56;

std::vector<uint8_t> samuraiPack();
std::vector<uint8_t> ghostPicturePack();
std::vector<uint8_t> samuraiSoundsPack();
// Writes 76.mp, 77.mp and 133.mp into folder.
bool writeSamuraiPacks(const std::string& folder);

}  // namespace vosk::tools::democontent

#pragma once

#include <cstdint>
#include <vector>

namespace vosk::tools::democontent {

class PicturePack;

// The map's effects and orbs. Pack 79 holds the effect clips {79,0}-{79,10} and {79,15} and the
// orb clips {79,11}-{79,14} (floating health, collected health, floating XP, collected XP; the
// collected ones end, the floating ones loop). Pack 65 holds the dust clips {65,7} and {65,8}
// between the gorilla's clips and its figure (forest_beasts_content.h). Their pictures, and the
// particle sprites {78,142} (debris), {78,183}-{78,185}, {78,188} and {78,203} (spray) and
// {78,186}, {78,187} (petals), are in pack 78.
constexpr int kEffectClipsCount = 16;
constexpr int kDustClipsCount = 9;

std::vector<uint8_t> effectClipsPack();
std::vector<uint8_t> dustClipsPack();
void addEffectPictures(PicturePack& pack78);

}  // namespace vosk::tools::democontent

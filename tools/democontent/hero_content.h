#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/rgba.h"
#include "engine/scene/resource_id.h"
#include "game/config/pack_numbers.h"
#include "tools/democontent/demo_content.h"

namespace vosk::tools::democontent {

class PicturePack;
class SoundPack;

// The default outfit of the player's hero: pack 33 holds its clips {33,0}-{33,20} and its body
// layout {33,21}, whose children 1, 2 and 3 are the feet outline, the target outline and the x
// anchor. Its body parts are one white picture, tinted per part, so the game's colour override
// reaches them.
constexpr int kHeroClipCount = 21;
// The target outline's size and where the feet stand in the body's own coordinates.
constexpr float kHeroTargetWidth = 20;
constexpr float kHeroTargetHeight = 50;
constexpr float kHeroFeetY = -24;
// The trail pictures of pack 78.
constexpr res::Id kTrailStamp(pack::kPicturesFolder, pack::kTrailStamp);
constexpr res::Id kTrailSegmentStart(pack::kPicturesFolder, pack::kTrailSegmentStart);
constexpr res::Id kTrailRunEnd(pack::kPicturesFolder, pack::kTrailRunEnd);
// The hero's sounds: pack 119 ({119,0} the run loop) and the orb and no-power sounds of 121.
constexpr int kHeroSoundCount = 24;
// The power sounds, pack 134: 0 landing, 1 earth, 2 fire, 3 the FURY loop, 4 wind, 5 water.
constexpr int kPowerSoundCount = 6;
constexpr uint16_t kPowerLoopSound = 3;

// How a figure drawn as the hero's parts looks: the pack it goes in, the cloth, trousers and
// band colours, a crest on the head, whether its art faces left (skin 1's does), the target
// outline's size and, for each resource 0-20, the clip shape of the hero's entry it holds
// (null: entry order).
struct HeroOutfit {
    uint16_t folder;
    Rgba cloth, clothDark, clothLight, band, trousers;
    bool crest;
    bool facesLeft;
    float targetWidth, targetHeight;
    const int* clipOrder;
};

std::vector<uint8_t> heroPack();
// Clips 0-20, the body layout 21 and the parts' pictures of an outfit.
std::vector<uint8_t> heroPackOf(const HeroOutfit& outfit);
std::vector<uint8_t> heroSoundsPack();
std::vector<uint8_t> powerSoundsPack();
void addHeroPictures(PicturePack& pack78);
void addHeroUiSounds(SoundPack& pack121);

}  // namespace vosk::tools::democontent

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/vec2.h"

namespace vosk::tools::democontent {

class SoundPack;

// The gunslinger and its bullet (pack 67, sounds 130) and the phantom (pack 71, its sounds
// after the little monkey's in 131).
constexpr int kGunslingerClips = 7;
constexpr int kBulletClip = 7;
constexpr int kBulletShape = 8;
constexpr int kGunslingerShape = 9;
constexpr int kPhantomClips = 7;
constexpr int kPhantomShape = 7;
// The phantom's voices and shield chime in the monkey's sound pack.
constexpr int kPhantomFirstSound = 3;

std::vector<Vec2<float>> gunslingerCutOutline();
std::vector<Vec2<float>> phantomCutOutline();

// Clips 0-6 (hurt, jump away, landing, dropping in, shooting, after the shot, aiming), the
// bullet's flight 7, the bullet's shape 8, the gunslinger's shape 9, then the pictures.
std::vector<uint8_t> gunslingerPack();
// Clips 0-6 (idle, summon start, summon one, summon end, hurt, run, dying), the shape at 7.
std::vector<uint8_t> phantomPack();
// The shot and two voices (130).
std::vector<uint8_t> gunslingerSoundsPack();
// A voice at 3 and the shield chime at 5; its second voice, 4, is the bell the port's cutscene
// shares (added with the monkey's sounds).
void addPhantomSounds(SoundPack& pack131);
// Packs 67, 71 and 130.
bool writeGunslingerPacks(const std::string& folder);

}  // namespace vosk::tools::democontent

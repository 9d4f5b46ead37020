#include "engine/sound/theme_player.h"

namespace vosk {

ThemePlayer::ThemePlayer() = default;
ThemePlayer::~ThemePlayer() = default;

void ThemePlayer::setVolume(float volume) { volume_ = volume; }

void ThemePlayer::collect() {}

}  // namespace vosk

#pragma once

#include "engine/core/platform_factory.h"

namespace vosk {

// No movie playback on Linux: play returns at once, as if the movie had ended.
class IPhoneMoviePlayer : public MoviePlayer {
  public:
    void play(const std::string& name, const std::string& extension) override {}
};

MoviePlayer* createIPhoneMoviePlayer();

}  // namespace vosk

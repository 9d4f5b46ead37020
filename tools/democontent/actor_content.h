#pragma once

#include "engine/scene/resource_id.h"
#include "game/config/pack_numbers.h"
#include "tools/democontent/demo_content.h"

namespace vosk::tools::democontent {

class PicturePack;

// The shadow drawn under enemies (and heroes): a soft ellipse, white with the shade in its alpha,
// since the game tints it black.
constexpr res::Id kShadowPicture(pack::kPicturesFolder, pack::kShadowPicture);
constexpr int kShadowWidth = 64;
constexpr int kShadowHeight = 16;

Picture drawShadow();
// Adds the pictures of pack 78 that the actor pool reads.
void addActorPictures(PicturePack& pack78);

}  // namespace vosk::tools::democontent

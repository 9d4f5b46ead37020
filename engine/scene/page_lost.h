#pragma once

#include "engine/scene/image.h"

namespace vosk {

// Whether image is a picture of the packs whose page did not load (missing or damaged).
// Sprites of it draw nothing: an untextured box would stand out as a placeholder.
inline bool pageLost(const Image& image) {
    return !image.texture && image.id != res::Id();
}

}  // namespace vosk

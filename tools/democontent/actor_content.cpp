/*
 * Draws the shadow under the actors one pixel at a time and adds it to pack 78 through the
 * "actors" part registered at static initialisation.
 */
#include "tools/democontent/actor_content.h"

#include <algorithm>
#include <cmath>

#include "tools/democontent/content_parts.h"
#include "tools/democontent/picture_pack.h"

namespace vosk::tools::democontent {

Picture drawShadow() {
    Picture p;
    p.width = kShadowWidth;
    p.height = kShadowHeight;
    p.rgba.resize(static_cast<size_t>(p.width) * p.height * 4);
    const float rx = p.width * 0.5f, ry = p.height * 0.5f;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            // Pixel centres scaled so the ellipse's rim is at distance 1: with width 64, x = 0
            // gives dx = (0.5 − 32) / 32 ≈ −0.98.
            const float dx = (x + 0.5f - rx) / rx, dy = (y + 0.5f - ry) / ry;
            // Darkest in the middle, fading out towards the rim.
            const float d = std::sqrt(dx * dx + dy * dy);
            const float shade = std::clamp(1.0f - d, 0.0f, 1.0f);
            uint8_t* px = p.rgba.data() + (static_cast<size_t>(y) * p.width + x) * 4;
            px[0] = px[1] = px[2] = 255;
            // The square root makes the fade soft near the middle and steep near the rim; alpha
            // peaks near 160 at the centre and is 0 on and outside the ellipse, so the corners
            // stay clear.
            px[3] = static_cast<uint8_t>(std::lround(160.0f * std::sqrt(shade)));
        }
    }
    return p;
}

void addActorPictures(PicturePack& pack78) {
    pack78.add(kShadowPicture.res, drawShadow());
}

const RegisterPart<AddPictures> kActorPicturesPart("actors", &addActorPictures);

}  // namespace vosk::tools::democontent

/*
 * Builds the map's effect clips and the sprites they draw: each ClipShape row becomes one clip
 * whose image grows and fades in three keys, and effectClipsPack writes the rows in kEffectClips
 * order, so a row's index is its number in the effect pack. dustClipsPack fits two more dust clips
 * between the gorilla's clips and its figure, so the order of its calls sets every number there.
 * addEffectPictures draws the 16-pixel sprites for pack 78 from two alpha shapes, white or
 * premultiplied. The two parts register the pictures and the written packs under "effects".
 */
#include "tools/democontent/effect_content.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/key_value.h"
#include "engine/scene/resource_id.h"
#include "game/config/pack_numbers.h"
#include "tools/democontent/content_parts.h"
#include "tools/democontent/forest_beasts_content.h"
#include "tools/democontent/picture_pack.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

namespace {

// The plain soft dot, drawn white so each clip's tint sets its colour; most clips use it.
constexpr uint16_t kDot = 142;
// The spray's pictures: those drawn adding to or inverting the screen take no account of
// alpha, so their colour must fall to black where the dot fades.
constexpr uint16_t kAddedSprayPictures[] = {183, 184, 185, 188};
// Drawn with ordinary blending, so it stays white and relies on alpha alone.
constexpr uint16_t kBlendedSprayPicture = 203;
constexpr uint16_t kPetalPictures[] = {186, 187};
// The side of every sprite in texels, and the size every clip is declared at.
constexpr int kSpriteSize = 16;

// A clip: one picture that grows from `from` to `to` times its size and fades out, tinted.
struct ClipShape {
    float length;
    bool loop;
    uint16_t picture;
    float from, to;
    float r, g, b;
};

// Effect kinds by clip: hits, dust, running dust, sparks, slashes; then the four orbs; then
// {79,15}.
const ClipShape kEffectClips[kEffectClipsCount] = {
    {0.30f, false, kDot, 1.0f, 3.0f, 1.0f, 0.9f, 0.6f},
    {0.40f, false, kDot, 1.5f, 4.0f, 0.8f, 0.8f, 0.7f},
    {0.40f, false, kDot, 1.5f, 4.0f, 0.9f, 0.8f, 0.6f},
    {0.25f, false, kDot, 0.8f, 2.0f, 0.7f, 0.6f, 0.5f},
    {0.25f, false, kDot, 0.8f, 2.0f, 0.6f, 0.5f, 0.4f},
    {0.35f, false, kDot, 1.0f, 3.5f, 1.0f, 0.6f, 0.2f},
    {0.35f, false, kDot, 1.0f, 3.0f, 0.4f, 0.7f, 1.0f},
    {0.50f, false, kDot, 1.0f, 4.0f, 1.0f, 0.3f, 0.2f},
    {0.40f, false, kDot, 1.0f, 3.0f, 1.0f, 1.0f, 1.0f},
    {0.45f, false, 203, 1.0f, 2.5f, 0.2f, 0.2f, 0.2f},
    {0.30f, false, 185, 2.0f, 6.0f, 0.9f, 0.9f, 1.0f},
    {0.60f, true, kDot, 1.2f, 1.4f, 1.0f, 0.2f, 0.2f},
    {0.30f, false, kDot, 1.4f, 3.0f, 1.0f, 0.4f, 0.4f},
    {0.60f, true, kDot, 1.2f, 1.4f, 0.3f, 0.6f, 1.0f},
    {0.30f, false, kDot, 1.4f, 3.0f, 0.5f, 0.8f, 1.0f},
    {0.40f, false, kDot, 1.0f, 3.0f, 0.8f, 1.0f, 0.8f},
};

// One key's image at the origin, scaled evenly by `scale` and tinted with the clip's colour at
// `alpha`.
RecordBuilder keyElement(const ClipShape& clip, float scale, float alpha) {
    RecordBuilder r;
    r.element(ELEMENT_IMAGE, 0, ELEMENT_NO_BLEND)
        .f32s({0, 0, 0, scale, scale})
        .id(res::Id(pack::kPicturesFolder, clip.picture))
        .f32s({clip.r, clip.g, clip.b, alpha});
    return r;
}

// One track, three keys: start, middle, end (faded unless looping).
RecordBuilder clipData(const ClipShape& clip) {
    RecordBuilder r;
    // The clip's length, then one track with three keys.
    r.f32(clip.length).u32(1);
    r.u16(0).u16(1).u32(3);
    const float mid = (clip.from + clip.to) / 2;
    // A one-shot clip runs from `from` through the midpoint to `to` and fades to alpha 0; row 0
    // gives scale 1 at 0 s, 2 at 0.15 s and 3, clear, at 0.30 s. A looping clip goes out to `to`
    // at half time and back to `from`, fully opaque, so it pulses without a jump at the seam: row
    // 11 runs 1.2, 1.4, 1.2.
    r.f32(0).append(keyElement(clip, clip.from, 1));
    r.f32(clip.length / 2).append(keyElement(clip, clip.loop ? clip.to : mid, 1));
    r.f32(clip.length).append(keyElement(clip, clip.loop ? clip.from : clip.to, clip.loop ? 1 : 0));
    return r;
}

void addClip(PackWriter& pack, const ClipShape& clip) {
    pack.addAnimation(kSpriteSize, kSpriteSize, clip.loop, clipData(clip));
}

// A white sprite whose alpha is `alpha` at each texel's centre, mapped to -1..1 across the side:
// for 16 texels, x = 0 gives u = -0.9375 and x = 15 gives 0.9375. Values outside 0..1 are clamped,
// so shapes may overshoot.
Picture shaped(float (*alpha)(float, float)) {
    Picture p{kSpriteSize, kSpriteSize,
              std::vector<uint8_t>(static_cast<size_t>(kSpriteSize) * kSpriteSize * 4, 255)};
    for (int y = 0; y < kSpriteSize; ++y)
        for (int x = 0; x < kSpriteSize; ++x) {
            const float u = (2.0f * x + 1) / kSpriteSize - 1, v = (2.0f * y + 1) / kSpriteSize - 1;
            p.rgba[(static_cast<size_t>(y) * kSpriteSize + x) * 4 + 3] =
                static_cast<uint8_t>(std::clamp(alpha(u, v), 0.0f, 1.0f) * 255);
        }
    return p;
}

// The same shape with its colour scaled by its alpha: black where it is clear.
Picture premultiplied(float (*alpha)(float, float)) {
    Picture p = shaped(alpha);
    for (size_t i = 0; i < p.rgba.size(); i += 4)
        p.rgba[i] = p.rgba[i + 1] = p.rgba[i + 2] = p.rgba[i + 3];
    return p;
}

// 1 at the centre, falling linearly to 0 at radius 1; the corners, about 1.33 out, clamp to clear.
float softDot(float u, float v) {
    return 1.0f - std::sqrt(u * u + v * v);
}

// An ellipse narrowed across u, reaching 0 at u of about ±0.55 and v = ±1; the factor 3 makes it
// fully opaque wherever the bracket is at least a third, leaving only a soft rim.
float petal(float u, float v) {
    return (1.0f - (u * u) / 0.3f - v * v) * 3;
}

}  // namespace

std::vector<uint8_t> effectClipsPack() {
    PackWriter pack;
    for (const ClipShape& clip : kEffectClips)
        addClip(pack, clip);
    return pack.build();
}

std::vector<uint8_t> dustClipsPack() {
    PackWriter pack;
    // The gorilla's seven clips have to go first so that the dust clips land on 7 and 8.
    addGorillaClips(pack);                                              // {65,0} to {65,6}
    addClip(pack, {0.50f, false, kDot, 1.5f, 5.0f, 1.0f, 1.0f, 1.0f});  // {65,7}
    addClip(pack, {0.60f, false, kDot, 2.0f, 6.0f, 1.0f, 1.0f, 1.0f});  // {65,8}
    addGorillaFigure(pack);                                             // {65,9} on
    return pack.build();
}

void addEffectPictures(PicturePack& pack78) {
    pack78.add(kDot, shaped(softDot));
    for (uint16_t res : kAddedSprayPictures)
        pack78.add(res, premultiplied(softDot));
    pack78.add(kBlendedSprayPicture, shaped(softDot));
    for (uint16_t res : kPetalPictures)
        pack78.add(res, shaped(petal));
}

const RegisterPart<AddPictures> kEffectPicturesPart("effects", &addEffectPictures);
const RegisterPart<WriteFiles> kEffectPart("effects", [](const std::string& folder) {
    // The && stops at the first failed write, so the dust pack is not written when the effect pack
    // fails.
    return writePack(packPath(folder, pack::kEffectFolder), effectClipsPack()) &&
           writePack(packPath(folder, pack::kDustFolder), dustClipsPack());
});

}  // namespace vosk::tools::democontent

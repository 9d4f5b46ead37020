#include "tools/democontent/hero_content.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/key_value.h"
#include "game/config/pack_numbers.h"
#include "tools/democontent/content_parts.h"
#include "tools/democontent/picture_pack.h"
#include "tools/democontent/sketch.h"
#include "tools/democontent/sound_pack.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

namespace {

// Samples of a short mono sound, 16-bit, at kSoundRate.
using Samples = std::vector<int16_t>;

constexpr int kRgbaFormat = 1;
constexpr uint32_t kNoTransform = ELEMENT_NO_POSITION | ELEMENT_NO_ROTATION | ELEMENT_NO_SCALE;
constexpr uint32_t kPositionOnly = ELEMENT_NO_ROTATION | ELEMENT_NO_SCALE;
constexpr double kPi = 3.14159265358979;

// One key of a clip: how the figure stands.
struct Pose {
    float swing = 0;   // legs apart, units
    float lean = 0;    // torso and head turn, degrees
    float sword = 20;  // blade turn, degrees
    float crouch = 0;  // body lowered, units
};

struct ClipShape {
    float length;
    bool loop;
    std::vector<Pose> poses;  // spread evenly over the length
};

// The 21 clips in entry order (stand, fidget, run start, run, stop, dash, air, land, spare,
// slash, knocked back, recover, pushed, pushed in the air, slammed, lying, getting up, dead,
// down, gesture, power done).
const ClipShape kClips[kHeroClipCount] = {
    {1.0f, true, {{0, 0, 20, 0}, {0, 0, 26, 1}, {0, 0, 20, 0}}},
    {0.8f, false, {{0, 0, 20, 0}, {0, 0, -60, 0}, {0, 0, 20, 0}}},
    {0.3f, false, {{0, 0, 20, 0}, {4, 10, 30, 1}}},
    {0.4f, true, {{-4, 15, 40, 1}, {4, 15, 40, 0}, {-4, 15, 40, 1}}},
    {0.4f, false, {{2, -10, 30, 2}, {0, 0, 20, 0}}},
    {0.3f, false, {{3, 30, 70, 4}, {3, 30, 70, 4}}},
    {0.5f, true, {{3, 5, 60, -2}, {2, 5, 70, -2}, {3, 5, 60, -2}}},
    {0.3f, false, {{2, 0, 40, 6}, {0, 0, 20, 0}}},
    {0.5f, false, {{0, 0, 20, 0}, {0, 0, 30, 0}}},
    {0.2f, true, {{2, 20, -90, 2}, {2, 20, 90, 2}}},
    {0.5f, false, {{1, -30, 0, 0}, {1, -35, -10, 2}}},
    {0.5f, false, {{1, -30, 0, 2}, {0, 0, 20, 0}}},
    {0.3f, false, {{2, -20, 10, 0}, {2, -25, 0, 0}}},
    {0.4f, true, {{3, -45, 0, 0}, {3, -60, -10, 0}, {3, -45, 0, 0}}},
    {0.3f, false, {{0, -80, 80, 12}, {0, -85, 85, 14}}},
    {1.0f, true, {{0, -90, 90, 16}, {0, -88, 90, 16}, {0, -90, 90, 16}}},
    {0.6f, false, {{0, -90, 90, 16}, {0, 0, 20, 0}}},
    {1.0f, false, {{0, -90, 90, 16}, {0, -90, 90, 16}}},
    {0.5f, false, {{0, -40, 45, 6}, {0, -90, 90, 16}}},
    {0.6f, false, {{0, 0, 0, 0}, {0, 0, 180, 2}}},
    {0.4f, false, {{0, 0, 180, 2}, {0, 0, 20, 0}}},
};

// The parts' pictures, drawn on one page after the body layout.
enum PartPicture { kTorso, kHead, kLeg, kBlade, kPartPictureCount };
constexpr uint16_t kFirstPartPicture = 22;
constexpr uint16_t kPartPage = kFirstPartPicture + kPartPictureCount;

// The figure is drawn this much larger than the units below, up from his feet: his hit target
// stays, his looks stand nearer the crew's height.
constexpr float kFigureScale = 1.3f;
constexpr int kPartPageWidth = 128, kPartPageHeight = 64;
// Each picture's left on the page; all sit on the page's top row.
constexpr int kPartPageX[kPartPictureCount] = {0, 30, 60, 74};

struct Part {
    float x, y;
    PartPicture picture;
    bool followsLean;
    bool isSword;
    bool isLeg;
    float legSide;
};

// From the feet at kHeroFeetY up: legs, the torso, the head; the blade in his hand.
const Part kParts[] = {
    {0, 8, kTorso, true, false, false, 0},      // torso, track 0
    {-2, 30, kHead, true, false, false, 0},     // head, its band's tails behind it
    {-4.5f, -15, kLeg, true, false, true, -1},  // legs
    {4.5f, -15, kLeg, true, false, true, 1},   {10, 6, kBlade, false, true, false, 0},  // blade
};

const Rgba kSkin(228, 184, 146, 255);
const Rgba kEye(20, 18, 22, 255);

// The jacket with its crossed collar, sleeves, sash and hands, lit from the front.
Picture drawTorso(const HeroOutfit& o) {
    const Rgba kGi = o.cloth, kGiDark = o.clothDark, kGiLight = o.clothLight, kBand = o.band;
    Sketch k(20, 30, kFigureScale);
    k.roundRect(0, 4, 6, 20, 2, kGiDark)
        .roundRect(3, 0, 17, 30, 3, kGi)
        .triangle(7, 0, 13, 0, 10, 9, Rgba(22, 22, 28, 255))
        .line(6, 0, 10, 11, 2, kGiLight)
        .line(14, 0, 10, 11, 2, kGiLight)
        .rect(3, 25, 17, 30, kGiDark)
        .roundRect(14, 4, 20, 20, 2, kGi)
        .rect(3, 17, 17, 21, kBand)
        .rect(5, 21, 8, 26, kBand)
        .ellipse(17, 21, 2.6f, 2.6f, kSkin)
        .shade(20, 0, 0.35f, false);
    return k.picture();
}

// The hooded head looking right through its slit, the red band's tails streaming behind.
Picture drawHead(const HeroOutfit& o) {
    const Rgba kGi = o.cloth, kBand = o.band;
    Sketch k(20, 16, kFigureScale);
    k.line(6, 4.5f, 0.8f, 2.2f, 1.6f, kBand)
        .line(6, 5, 1.2f, 8.5f, 1.4f, kBand)
        .ellipse(12, 8.5f, 7.5f, 7.5f, kGi)
        .roundRect(10, 6, 19, 10.5f, 1.5f, kSkin)
        .ellipse(15.5f, 8.2f, 1.3f, 1.1f, kEye)
        .line(13.5f, 6.6f, 17.5f, 6.9f, 0.9f, kEye)
        .rect(5, 3.5f, 19, 5.5f, kBand)
        .shade(4, 20, 0.3f, false)
        .shade(1, 16, 0.25f, true);
    // A helmet over the hood, its gold crest swept forward.
    if (o.crest)
        k.roundRect(5, 0, 19, 4.5f, 1.5f, o.clothDark)
            .line(8, 3, 18, 0.6f, 1.2f, Rgba(226, 190, 80, 255))
            .rect(5, 4, 19, 5.5f, o.band);
    return k.picture();
}

// A trouser leg bound at the shin over a dark sandal pointing right.
Picture drawLeg(const HeroOutfit& o) {
    Sketch k(8, 18, kFigureScale);
    k.roundRect(0.5f, 0, 7.5f, 15.5f, 1.5f, o.trousers)
        .rect(1, 10, 7, 11, Rgba(200, 196, 180, 255))
        .rect(1, 12.5f, 7, 13.5f, Rgba(200, 196, 180, 255))
        .roundRect(0, 15, 8, 18, 1, Rgba(30, 24, 22, 255))
        .shade(0, 8, 0.3f, false);
    return k.picture();
}

// The blade, point up: steel with a bright edge, a gold guard and a wrapped hilt.
Picture drawBlade() {
    const Rgba gold(206, 164, 62, 255);
    Sketch k(5, 40, kFigureScale);
    k.triangle(1.5f, 3, 3.5f, 3, 3.3f, 0, Rgba(232, 236, 242, 255))
        .rect(1.5f, 3, 3.5f, 28, Rgba(186, 194, 206, 255))
        .rect(2.8f, 2, 3.5f, 28, Rgba(248, 250, 252, 255))
        .roundRect(0, 28, 5, 30, 0.8f, gold)
        .rect(1.2f, 30, 3.8f, 39, Rgba(30, 26, 34, 255))
        .rect(1.2f, 32, 3.8f, 33, Rgba(150, 30, 30, 255))
        .rect(1.2f, 35, 3.8f, 36, Rgba(150, 30, 30, 255))
        .rect(1, 39, 4, 40, gold);
    return k.picture();
}

// The picture turned to face left: its columns in reverse order.
Picture mirrored(Picture p) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width / 2; ++x)
            for (int c = 0; c < 4; ++c)
                std::swap(p.rgba[(static_cast<size_t>(y) * p.width + x) * 4 + c],
                          p.rgba[(static_cast<size_t>(y) * p.width + p.width - 1 - x) * 4 + c]);
    return p;
}

Picture drawPart(PartPicture which, const HeroOutfit& o) {
    Picture p;
    switch (which) {
        case kTorso:
            p = drawTorso(o);
            break;
        case kHead:
            p = drawHead(o);
            break;
        case kLeg:
            p = drawLeg(o);
            break;
        default:
            p = drawBlade();
            break;
    }
    return o.facesLeft ? mirrored(p) : p;
}

// A part placed for a pose: its picture at its own size, turned with the torso.
RecordBuilder partElement(const Part& part, const Pose& pose, const HeroOutfit& o) {
    const float px = part.x + (part.isLeg ? part.legSide * pose.swing : 0);
    const float py = part.y;
    float x = px, y = py, rotation = 0;
    if (part.followsLean) {
        const double a = pose.lean * kPi / 180;
        x = static_cast<float>(px * std::cos(a) + py * std::sin(a));
        y = static_cast<float>(-px * std::sin(a) + py * std::cos(a));
        rotation = pose.lean;
    }
    y -= pose.crouch;
    x *= kFigureScale;
    y = kHeroFeetY + (y - kHeroFeetY) * kFigureScale;
    if (part.isSword)
        rotation = pose.sword;
    // Facing left is the mirror image: x and the turns change sign.
    if (o.facesLeft) {
        x = -x;
        rotation = -rotation;
    }
    RecordBuilder r;
    r.element(ELEMENT_IMAGE, 0, ELEMENT_NO_BLEND)
        .f32s({x, y, rotation, 1, 1})
        .id(res::Id(o.folder, static_cast<uint16_t>(kFirstPartPicture + part.picture)))
        .f32s({1, 1, 1, 1});
    return r;
}

RecordBuilder clipData(const ClipShape& clip, const HeroOutfit& o) {
    RecordBuilder r;
    const uint32_t partCount = sizeof kParts / sizeof kParts[0];
    r.f32(clip.length).u32(partCount);
    const size_t keys = clip.poses.size();
    for (const Part& part : kParts) {
        r.u16(0).u16(1).u32(static_cast<uint32_t>(keys));
        for (size_t k = 0; k < keys; ++k) {
            const float time = keys > 1 ? clip.length * static_cast<float>(k) / (keys - 1) : 0;
            r.f32(time).append(partElement(part, clip.poses[k], o));
        }
    }
    return r;
}

void polygonElement(RecordBuilder& r, const std::vector<float>& points, bool placed) {
    r.element(ELEMENT_POLYGON, 0, placed ? kPositionOnly : kNoTransform);
    if (placed)
        r.f32s({0, 0});
    r.f32s({1, 1, 1, 0.25f}).u32(static_cast<uint32_t>(points.size() / 2));
    for (float v : points)
        r.f32(v);
}

// Children 0 (body), 1 (feet), 2 (target, 20 x 50 for the player's outfit), 3 (x anchor at 0).
RecordBuilder bodyLayout(const HeroOutfit& o) {
    const float w = o.targetWidth / 2, bottom = kHeroFeetY, top = kHeroFeetY + o.targetHeight;
    RecordBuilder r;
    r.u32(4);
    polygonElement(r, {-6, bottom, 6, bottom, 6, top - 6, -6, top - 6}, false);
    polygonElement(r, {-8, bottom, 8, bottom, 8, bottom + 4, -8, bottom + 4}, false);
    polygonElement(r, {-w, bottom, w, bottom, w, top, -w, top}, false);
    polygonElement(r, {-1, -1, 1, -1, 0, 1}, true);
    return r;
}

Picture filled(int width, int height, float (*alpha)(float, float)) {
    Picture p{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 255)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Centred coordinates in -1..1.
            const float u = (2.0f * x + 1) / width - 1, v = (2.0f * y + 1) / height - 1;
            const float a = std::clamp(alpha(u, v), 0.0f, 1.0f);
            p.rgba[(static_cast<size_t>(y) * width + x) * 4 + 3] = static_cast<uint8_t>(a * 255);
        }
    return p;
}

// A sound of n samples: a tone from f0 to f1 Hz with a little noise, faded in and out.
Samples tone(size_t n, double f0, double f1, double noise, double level, uint32_t seed) {
    Samples s(n);
    double phase = 0;
    uint32_t state = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        phase += 2 * kPi * (f0 + (f1 - f0) * t) / kSoundRate;
        state = state * 1664525u + 1013904223u;
        const double hiss = (static_cast<double>(state >> 8) / (1u << 24)) * 2 - 1;
        const double envelope = std::min(1.0, t * 20) * std::min(1.0, (1 - t) * 4);
        const double v = ((1 - noise) * std::sin(phase) + noise * hiss) * envelope * level;
        s[i] = static_cast<int16_t>(v * 32767);
    }
    return s;
}

// Two soft steps that start and end in silence, so the loop has no seam.
Samples runLoop() {
    const size_t half = kSoundRate / 5;
    Samples s = tone(half, 90, 60, 0.6, 0.35, 1);
    const Samples second = tone(half, 80, 55, 0.6, 0.3, 2);
    s.insert(s.end(), second.begin(), second.end());
    return s;
}

}  // namespace

const HeroOutfit kPlayerOutfit{pack::kHeroFolder,
                               Rgba(40, 48, 86, 255),
                               Rgba(26, 30, 54, 255),
                               Rgba(78, 90, 140, 255),
                               Rgba(178, 34, 30, 255),
                               Rgba(34, 38, 66, 255),
                               false,
                               false,
                               kHeroTargetWidth,
                               kHeroTargetHeight,
                               nullptr};

std::vector<uint8_t> heroPack() {
    return heroPackOf(kPlayerOutfit);
}

std::vector<uint8_t> heroPackOf(const HeroOutfit& o) {
    PackWriter pack;
    for (int res = 0; res < kHeroClipCount; ++res) {
        const ClipShape& clip = kClips[o.clipOrder ? o.clipOrder[res] : res];
        pack.addAnimation(static_cast<uint16_t>(o.targetWidth),
                          static_cast<uint16_t>(o.targetHeight), clip.loop, clipData(clip, o));
    }
    pack.addComposition(static_cast<uint16_t>(o.targetWidth), static_cast<uint16_t>(o.targetHeight),
                        bodyLayout(o));
    PicturePage page(kPartPageWidth, kPartPageHeight);
    for (int i = 0; i < kPartPictureCount; ++i) {
        const Picture picture = drawPart(static_cast<PartPicture>(i), o);
        page.place(picture, kPartPageX[i], 0);
        pack.addImage(res::Id(o.folder, kPartPage), static_cast<uint16_t>(kPartPageX[i]),
                      static_cast<uint16_t>(page.bottomRow(0, picture.height)),
                      static_cast<uint16_t>(picture.width), static_cast<uint16_t>(picture.height));
    }
    pack.addTexture(kRgbaFormat, kPartPageWidth, kPartPageHeight, page.rgba());
    return pack.build();
}

void addHeroPictures(PicturePack& pack78) {
    pack78.add(kTrailStamp.res,
               filled(16, 16, [](float u, float v) { return 1.2f - std::sqrt(u * u + v * v); }));
    pack78.add(kTrailSegmentStart.res, filled(24, 24, [](float u, float v) {
                   return 1.0f - 2.5f * std::fabs(std::sqrt(u * u + v * v) - 0.6f);
               }));
    pack78.add(kTrailRunEnd.res, filled(16, 16, [](float u, float v) {
                   // A tip pointing along +x.
                   return (1.0f - std::fabs(v) * 2 / (1.2f - u)) * (u < 1 ? 1.0f : 0.0f);
               }));
}

std::vector<uint8_t> heroSoundsPack() {
    SoundPack sounds;
    sounds.add(pack::kHeroRunLoop, pcm16Wave(runLoop(), kSoundRate));
    const size_t short_ = kSoundRate / 5;
    for (uint16_t i = pack::kFirstGestureShout; i < kHeroSoundCount; ++i) {
        // The shouts and cries are voices; the slashes and hits are cuts through the air.
        const bool slash = i >= pack::kFirstSlashSound && i < pack::kPushedCry;
        const double base = slash ? 1400 + 120 * i : 260 + 25 * i;
        sounds.add(i, pcm16Wave(tone(short_, base, slash ? base * 0.4 : base * 0.7,
                                     slash ? 0.7 : 0.15, 0.4, i),
                                kSoundRate));
    }
    return sounds.build();
}

std::vector<uint8_t> powerSoundsPack() {
    SoundPack pack;
    const size_t length = kSoundRate * 2 / 5;
    pack.add(0, pcm16Wave(tone(length, 120, 50, 0.7, 0.5, 20), kSoundRate));       // landing thud
    pack.add(1, pcm16Wave(tone(length * 2, 70, 40, 0.8, 0.5, 21), kSoundRate));    // earth rumble
    pack.add(2, pcm16Wave(tone(length * 2, 300, 90, 0.9, 0.45, 22), kSoundRate));  // fire roar
    // The FURY loop: a pulse that starts and ends in silence, so the loop has no seam.
    pack.add(kPowerLoopSound, pcm16Wave(tone(kSoundRate / 2, 180, 180, 0.2, 0.3, 23), kSoundRate));
    pack.add(4, pcm16Wave(tone(length * 2, 600, 900, 0.85, 0.35, 24), kSoundRate));  // wind
    pack.add(5, pcm16Wave(tone(length, 900, 300, 0.6, 0.4, 25), kSoundRate));        // water
    return pack.build();
}

void addHeroUiSounds(SoundPack& pack121) {
    pack121.add(pack::kOrbSound,
                pcm16Wave(tone(kSoundRate / 12, 880, 1320, 0, 0.35, 5), kSoundRate));
    pack121.add(pack::kNoPowerSound,
                pcm16Wave(tone(kSoundRate / 10, 220, 160, 0.2, 0.35, 6), kSoundRate));
}

const RegisterPart<AddPictures> kHeroPicturesPart("hero", &addHeroPictures);
const RegisterPart<AddSounds> kHeroSoundsPart("hero", &addHeroUiSounds);
const RegisterPart<WriteFiles> kHeroPart("hero", [](const std::string& folder) {
    return writePack(packPath(folder, pack::kHeroFolder), heroPack()) &&
           writePack(packPath(folder, pack::kHeroSoundFolder), heroSoundsPack()) &&
           writePack(packPath(folder, pack::kPowerSoundFolder), powerSoundsPack());
});

}  // namespace vosk::tools::democontent

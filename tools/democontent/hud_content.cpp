#include "tools/democontent/hud_content.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/scene/key_value.h"
#include "game/config/pack_numbers.h"
#include "tools/democontent/chapter_content.h"
#include "tools/democontent/content_parts.h"
#include "tools/democontent/demo_content.h"
#include "tools/democontent/ninjutsu_content.h"
#include "tools/democontent/options_content.h"
#include "tools/democontent/sound_pack.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

const uint8_t kGaugeBarColour[3] = {214, 58, 32};
const uint8_t kGaugeFullColour[3] = {255, 204, 64};
const uint8_t kStarColour[3] = {246, 190, 40};

namespace {

constexpr int kRgbaFormat = 1;
constexpr double kPi = 3.14159265358979;
constexpr uint32_t kPositionOnly = ELEMENT_NO_ROTATION | ELEMENT_NO_SCALE;
constexpr uint32_t kQuadFlags = ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND;
constexpr uint32_t kPlainPicture =
    ELEMENT_NO_ROTATION | ELEMENT_NO_SCALE | ELEMENT_NO_COLOR | ELEMENT_NO_BLEND;
constexpr uint32_t kScaledPicture = ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND;
constexpr uint16_t kIndexedQuad = 1;

// An RGBA page, top row first.
struct Page {
    Page(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
    void put(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    }
    int width;
    int height;
    std::vector<uint8_t> rgba;
};

void fillEmptyLayouts(PackWriter& pack, int count) {
    for (int i = 0; i < count; ++i)
        pack.addComposition(0, 0, RecordBuilder().u32(0));
}

RecordBuilder& quad(RecordBuilder& r, float x, float y, float w, float h, float red, float green,
                    float blue, float alpha, uint16_t indexed = 0) {
    return r.element(ELEMENT_COLOR, indexed, kQuadFlags)
        .f32s({x, y, w, h, red, green, blue, alpha});
}

// Whether (x, y) lies inside a five-pointed star of outer radius big and inner radius small
// centred on (cx, cy), one point up (y grows downward, as in the page).
bool insideStar(double x, double y, double cx, double cy, double big, double small) {
    double px[10], py[10];
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? big : small;
        const double a = i * kPi / 5;
        px[i] = cx + r * std::sin(a);
        py[i] = cy - r * std::cos(a);
    }
    bool inside = false;
    for (int i = 0, j = 9; i < 10; j = i++) {
        if ((py[i] > y) != (py[j] > y) &&
            x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i])
            inside = !inside;
    }
    return inside;
}

}  // namespace

std::vector<uint8_t> gaugePack(int scale) {
    const float s = static_cast<float>(scale);
    PackWriter pack;
    addJutsuCards(pack, scale);
    const res::Id page(pack::kGaugeFolder, kGaugeLayout.res + 1);
    const res::Id bar(pack::kGaugeFolder, kGaugeLayout.res + 2);
    // The plate comes after the full look's pictures and clips.
    const res::Id plate(pack::kGaugeFolder, kGaugeFullLight.res + 1);
    const int side = 48 * scale, plateSide = 56 * scale;

    RecordBuilder layout;
    layout.u32(6);
    layout.element(ELEMENT_IMAGE, 0, kPlainPicture).f32s({0, 0}).id(plate);  // 0 the plate
    layout.element(ELEMENT_IMAGE, 0, kPlainPicture).f32s({0, 0}).id(bar);    // 1 the bar
    quad(layout, -20 * s, 30 * s, 1, 1, 1, 1, 1, 1, kIndexedQuad);           // 2, 3 spare marks
    quad(layout, 20 * s, 30 * s, 1, 1, 1, 1, 1, 1, kIndexedQuad);
    // 4, 5 the full-charge look: a gold ring around the frame and the disc lit from within.
    for (res::Id clip : {kGaugeFullRing, kGaugeFullLight}) {
        layout.element(ELEMENT_ANIMATION, 0, kPositionOnly | ELEMENT_NO_COLOR)
            .f32s({0, 0})
            .id(clip);
    }
    pack.addComposition(static_cast<uint16_t>(64 * scale), static_cast<uint16_t>(64 * scale),
                        layout);

    // One page: the bar in the lowest rows on the left, the plate on the right.
    Page pixels(side + plateSide, plateSide);
    // The bar: a red disc of ink with a lighter rim.
    const double c = (side - 1) / 2.0, radius = side / 2.0 - 1;
    const int barTop = plateSide - side;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(x - c, y - c);
            if (d > radius)
                continue;
            const bool rim = d > radius - 3 * scale;
            pixels.put(x, barTop + y, rim ? 250 : kGaugeBarColour[0],
                       rim ? 150 : kGaugeBarColour[1], rim ? 110 : kGaugeBarColour[2], 255);
        }
    }
    // The plate the bar fills: a hollow of dark lacquer, deeper toward its middle, in an ink
    // ring with a thin gold line inside it, so an empty gauge still reads as a gauge.
    const double pc = (plateSide - 1) / 2.0, outer = plateSide / 2.0 - 0.5;
    for (int y = 0; y < plateSide; ++y) {
        for (int x = 0; x < plateSide; ++x) {
            const double d = std::hypot(x - pc, y - pc);
            if (d > outer)
                continue;
            const double fromEdge = outer - d;
            const auto at = [&](uint8_t r, uint8_t g, uint8_t b) {
                pixels.put(side + x, y, r, g, b, 255);
            };
            if (fromEdge < 3.0 * scale) {
                at(24, 22, 26);
            } else if (fromEdge < 4.0 * scale) {
                at(196, 150, 70);
            } else {
                // Lit from the top left, as the HUD's other pictures are.
                const double t = d / outer;
                const double light = 0.5 * ((pc - x) + (pc - y)) / outer;
                const auto v = [&](double base) {
                    return static_cast<uint8_t>(
                        std::clamp(base * (0.65 + 0.35 * t) + 22 * light, 0.0, 255.0));
                };
                at(v(96), v(34), v(30));
            }
        }
    }
    pack.addTexture(kRgbaFormat, static_cast<uint16_t>(side + plateSide),
                    static_cast<uint16_t>(plateSide), pixels.rgba, Storage::Compressed, true);
    pack.addImage(page, 0, 0, static_cast<uint16_t>(side), static_cast<uint16_t>(side));

    addGaugeFullLook(pack, scale);
    const uint16_t platePicture =
        pack.addImage(page, static_cast<uint16_t>(side), 0, static_cast<uint16_t>(plateSide),
                      static_cast<uint16_t>(plateSide));
    (void)platePicture;
    assert(platePicture == plate.res);
    addJutsuDial(pack, scale);
    return pack.build();
}

void addGaugeFullLook(PackWriter& pack, int scale) {
    const float s = static_cast<float>(scale);
    const res::Id page(pack::kGaugeFolder, kGaugeFullRing.res - 3);
    const int ringSide = 64 * scale, discSide = 48 * scale;

    // One page: the ring on the left, the lit disc on the right.
    Page pixels(ringSide + discSide, ringSide);
    const double rc = (ringSide - 1) / 2.0;
    const double inner = 25.0 * scale, outer = 30.5 * scale, soft = 1.5 * scale;
    for (int y = 0; y < ringSide; ++y) {
        for (int x = 0; x < ringSide; ++x) {
            const double d = std::hypot(x - rc, y - rc);
            const double edge = std::min(d - (inner - soft), (outer + soft) - d) / soft;
            if (edge <= 0)
                continue;
            const double a = std::min(1.0, edge);
            pixels.put(x, y, kGaugeFullColour[0], kGaugeFullColour[1], kGaugeFullColour[2],
                       static_cast<uint8_t>(std::lround(255 * a)));
        }
    }
    // The disc: gold, whiter toward the middle, with a white four-pointed glint at its centre;
    // the same size as the bar, so it lights the bar without hiding the frame.
    // A picture's rows count from the page's bottom, so the disc takes the lowest rows.
    const int discTop = ringSide - discSide;
    const double dc = (discSide - 1) / 2.0, radius = discSide / 2.0 - 1;
    for (int y = 0; y < discSide; ++y) {
        for (int x = 0; x < discSide; ++x) {
            const double dx = std::abs(x - dc), dy = std::abs(y - dc);
            const double d = std::hypot(dx, dy);
            if (d > radius)
                continue;
            const double glint = 0.45 * radius * (1 - std::min(dx, dy) / (0.12 * radius));
            const bool white = std::max(dx, dy) < glint;
            const double t = d / radius;
            const auto mix = [t](uint8_t edgeValue, double middle) {
                return static_cast<uint8_t>(std::lround(middle + (edgeValue - middle) * t));
            };
            if (white)
                pixels.put(ringSide + x, discTop + y, 255, 255, 255, 255);
            else
                pixels.put(ringSide + x, discTop + y, mix(kGaugeFullColour[0], 255),
                           mix(kGaugeFullColour[1], 244), mix(kGaugeFullColour[2], 190), 255);
        }
    }
    pack.addTexture(kRgbaFormat, static_cast<uint16_t>(ringSide + discSide),
                    static_cast<uint16_t>(ringSide), pixels.rgba, Storage::Compressed, true);
    const uint16_t ringPicture =
        pack.addImage(page, 0, 0, static_cast<uint16_t>(ringSide), static_cast<uint16_t>(ringSide));
    const uint16_t discPicture =
        pack.addImage(page, static_cast<uint16_t>(ringSide), 0, static_cast<uint16_t>(discSide),
                      static_cast<uint16_t>(discSide));

    // Both beat once a second. Their first pose is unseen: the gauge holds them there until
    // the charge is full. Then they flash in, the ring swells and settles, the light dims and
    // brightens, and a short dark beat at the loop's end makes the pulse.
    struct Key {
        float time, scale, alpha;
    };
    const auto clip = [&](uint16_t picture, std::initializer_list<Key> keys, int side) {
        RecordBuilder r;
        r.f32(1.0f).u32(1);
        r.u16(0).u16(1).u32(static_cast<uint32_t>(keys.size()));
        for (const Key& k : keys) {
            r.f32(k.time)
                .element(ELEMENT_IMAGE, 0, kScaledPicture)
                .f32s({0, 0, k.scale, k.scale})
                .id(res::Id(pack::kGaugeFolder, picture))
                .f32s({1, 1, 1, k.alpha});
        }
        pack.addAnimation(static_cast<uint16_t>(side), static_cast<uint16_t>(side), true, r);
    };
    clip(ringPicture, {{0, 0.9f, 0}, {0.08f, 1, 1}, {0.5f, 1.08f, 0.85f}, {0.94f, 1, 1}},
         static_cast<int>(64 * s));
    clip(discPicture, {{0, 1, 0}, {0.08f, 1, 0.9f}, {0.5f, 1, 0.6f}, {0.94f, 1, 0.9f}},
         static_cast<int>(48 * s));
}

std::vector<uint8_t> killPanelPack(int scale) {
    PackWriter pack;
    fillEmptyLayouts(pack, kKillPanelLayout.res);
    addKillPanel(pack, scale);
    return pack.build();
}

void addKillPanel(PackWriter& pack, int scale) {
    const float s = static_cast<float>(scale);
    RecordBuilder layout;
    layout.u32(4);
    quad(layout, 0, 0, 120 * s, 36 * s, 24 / 255.0f, 22 / 255.0f, 26 / 255.0f, 0.6f);  // 0 panel
    quad(layout, 0, 0, 2 * s, 28 * s, 236 / 255.0f, 226 / 255.0f, 204 / 255.0f, 1);    // 1 divider
    quad(layout, -30 * s, 0, 40 * s, 24 * s, 1, 1, 1, 1, kIndexedQuad);  // 2 first skin's kills
    quad(layout, 30 * s, 0, 40 * s, 24 * s, 1, 1, 1, 1, kIndexedQuad);   // 3 second skin's kills
    pack.addComposition(static_cast<uint16_t>(120 * scale), static_cast<uint16_t>(36 * scale),
                        layout);
}

std::vector<uint8_t> starPack(int scale) {
    PackWriter pack;
    fillEmptyLayouts(pack, pack::kFirstChapterCard);
    addChapterCards(pack, scale, kStarOutline.res);
    const uint16_t first = kStarOutline.res;
    const res::Id page(pack::kInterfaceFolder, first + 3);
    const res::Id filled(pack::kInterfaceFolder, first + 4);
    const int side = 32 * scale;

    pack.addImage(page, 0, 0, static_cast<uint16_t>(side), static_cast<uint16_t>(side));

    // Appearing: the star grows from a speck in 0.3 s.
    RecordBuilder appear;
    appear.f32(0.3f).u32(1);
    appear.u16(0).u16(1).u32(2);
    appear.f32(0)
        .element(ELEMENT_IMAGE, 0, kScaledPicture)
        .f32s({0, 0, 0.1f, 0.1f})
        .id(filled)
        .f32s({1, 1, 1, 1});
    appear.f32(0.3f)
        .element(ELEMENT_IMAGE, 0, kScaledPicture)
        .f32s({0, 0, 1, 1})
        .id(filled)
        .f32s({1, 1, 1, 1});
    pack.addAnimation(static_cast<uint16_t>(side), static_cast<uint16_t>(side), false, appear);

    // Shining: a slow swell, looped.
    RecordBuilder shine;
    shine.f32(1.0f).u32(1);
    shine.u16(0).u16(1).u32(3);
    for (const auto& [t, k] : {std::pair<float, float>{0, 1}, {0.5f, 1.12f}, {1.0f, 1}}) {
        shine.f32(t)
            .element(ELEMENT_IMAGE, 0, kScaledPicture)
            .f32s({0, 0, k, k})
            .id(filled)
            .f32s({1, 1, 1, 1});
    }
    pack.addAnimation(static_cast<uint16_t>(side), static_cast<uint16_t>(side), true, shine);

    // The page: the outline on the left, the filled star on the right.
    Page pixels(2 * side, side);
    const double c = (side - 1) / 2.0, big = side / 2.0 - 1, small = big * 0.45;
    const double line = 2.5 * scale;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (insideStar(x, y, c, c, big, small)) {
                pixels.put(side + x, y, kStarColour[0], kStarColour[1], kStarColour[2], 255);
                if (!insideStar(x, y, c, c, big - line, small - line * 0.5))
                    pixels.put(x, y, 255, 255, 255, 255);
            }
        }
    }
    pack.addTexture(kRgbaFormat, static_cast<uint16_t>(2 * side), static_cast<uint16_t>(side),
                    pixels.rgba, Storage::Compressed, true);
    pack.addImage(page, static_cast<uint16_t>(side), 0, static_cast<uint16_t>(side),
                  static_cast<uint16_t>(side));
    addExtrasPanel(pack, scale);
    return pack.build();
}

void addHudSounds(SoundPack& pack121) {
    // The gauge is full: two bright rising notes, a tenth of a second in all.
    std::vector<int16_t> full = blip(880.0, 0.04, 40.0, kSoundRate);
    const std::vector<int16_t> second = blip(1320.0, 0.06, 30.0, kSoundRate);
    full.insert(full.end(), second.begin(), second.end());
    pack121.add(kGaugeFullSound.res, pcm16Wave(full, kSoundRate));
    // A checkpoint: a short low gong with its octave.
    std::vector<int16_t> gong = blip(392.0, 0.1, 15.0, kSoundRate);
    const std::vector<int16_t> over = blip(784.0, 0.1, 25.0, kSoundRate);
    for (size_t i = 0; i < gong.size() && i < over.size(); ++i)
        gong[i] = static_cast<int16_t>(std::clamp(gong[i] + over[i] / 2, -32000, 32000));
    pack121.add(kCheckpointSound.res, pcm16Wave(gong, kSoundRate));
}

const RegisterPart<AddSounds> kHudSoundsPart("hud", &addHudSounds);
const RegisterPart<WriteFiles> kHudPart("hud", [](const std::string& folder) {
    return writeBothSizes(folder, pack::kGaugeFolder, &gaugePack) &&
           writeBothSizes(folder, pack::kInterfaceFolder, &starPack);
});

}  // namespace vosk::tools::democontent

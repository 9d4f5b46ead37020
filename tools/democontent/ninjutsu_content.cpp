#include "tools/democontent/ninjutsu_content.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/scene/key_value.h"
#include "game/config/pack_numbers.h"
#include "tools/democontent/content_parts.h"
#include "tools/democontent/game_screen_content.h"
#include "tools/democontent/hud_content.h"
#include "tools/democontent/layout_pack.h"
#include "tools/democontent/words_page.h"

namespace vosk::tools::democontent {

const uint8_t kJutsuCardColours[5][3] = {
    {222, 84, 40}, {52, 118, 206}, {120, 186, 150}, {150, 104, 58}, {136, 52, 150}};

namespace {

constexpr int kRgbaFormat = 1;
constexpr int kAlphaFormat = 4;
constexpr double kPi = 3.14159265358979;
constexpr uint32_t kQuadFlags = ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND;
constexpr uint32_t kScaledPicture = ELEMENT_NO_ROTATION | ELEMENT_NO_COLOR | ELEMENT_NO_BLEND;
constexpr uint16_t kCardEntries = 25;
// The hint's words: a page and one picture per line.
constexpr uint16_t kWordsPage = 16;
constexpr res::Id kHintWords[2] = {{pack::kGaugeFolder, 17}, {pack::kGaugeFolder, 18}};
const char* const kHintLines[2] = {"Your XP can buy upgrades!", "Tap the DOJO sign to spend it."};
constexpr int kWordsPixels = 18;

const Rgba kInk(24, 22, 26, 255);
const Rgba kPanelPaper(246, 240, 226, 255);
const Rgba kGold(246, 206, 96, 255);
const Rgba kVeil(10, 8, 12, 150);

// ---- The cards' pictures ----

// Whether (u, v) in [-1, 1]² (v up) lies on jutsu i's emblem.
bool emblem(int i, double u, double v) {
    switch (i) {
        case 0: {  // a flame: a drop pointing up, a tongue cut out of it
            const double w = 0.55 * std::sqrt(std::max(0.0, (0.75 - v) / 1.5)) *
                             std::max(0.0, 1 - std::pow(std::max(0.0, -v - 0.2) / 0.55, 2));
            const bool outer = v > -0.75 && v < 0.75 && std::fabs(u) < w;
            const bool inner = v > -0.55 && v < 0.15 && std::fabs(u - 0.05) < w * 0.35;
            return outer && !inner;
        }
        case 1:  // three waves
            for (double row : {-0.45, 0.0, 0.45}) {
                if (std::fabs(u) < 0.8 && std::fabs(v - row - 0.12 * std::sin(u * 2 * kPi)) < 0.07)
                    return true;
            }
            return false;
        case 2: {  // a swirl of wind: a spiral arm round the centre
            const double r = std::hypot(u, v);
            const double a = std::atan2(v, u) + kPi;
            const double arm = std::fmod(r * 9 - a * 1.5 + 100 * kPi, 2 * kPi);
            return r < 0.8 && r > 0.08 && arm < 1.1;
        }
        case 3:  // a mountain with a snowy cap drawn by the caller
            return v > -0.6 && v < 0.6 && std::fabs(u) < (0.6 - v) * 0.7;
        default:  // two crossed blades
            return std::fabs(std::fabs(u) - std::fabs(v)) < 0.1 * std::sqrt(2.0) &&
                   std::fabs(u) < 0.7 && std::fabs(v) < 0.7;
    }
}

}  // namespace

bool jutsuEmblem(int i, double u, double v) {
    return emblem(i, u, v);
}

namespace {

// A card face: the jutsu's colour darkening to the edges, a paper disc and the emblem in ink.
std::vector<uint8_t> cardPixels(int i, int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    const uint8_t* c = kJutsuCardColours[i];
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = (x + 0.5) / width * 2 - 1;
            const double v = 1 - (y + 0.5) / height * 2;
            const double shade = 1 - 0.35 * std::max(std::fabs(u), std::fabs(v));
            double r = c[0] * shade, g = c[1] * shade, b = c[2] * shade;
            // The emblem sits on a paper disc in the card's upper part.
            const double eu = u * 1.25, ev = (v - 0.18) * 1.25 * height / width;
            if (std::hypot(eu, ev) < 1.0) {
                r = kPanelPaper.r, g = kPanelPaper.g, b = kPanelPaper.b;
                if (emblem(i, eu, ev)) {
                    const bool cap = i == 3 && ev > 0.25;
                    r = cap ? 255 : c[0] * 0.45, g = cap ? 255 : c[1] * 0.45,
                    b = cap ? 255 : c[2] * 0.45;
                }
            }
            // Five round pips at the foot, this card's lit gold: which of the five it is, at a
            // glance.
            for (int slot = 0; slot < 5; ++slot) {
                const double pu = (u - (-0.56 + 0.28 * slot)) * width / height;
                const double d = std::hypot(pu, v + 0.8) * height / 2;
                const double pip = height / 32.0;
                if (d < pip * (slot == i ? 1.4 : 1.0)) {
                    const bool lit = slot == i;
                    const bool rim = lit && d > pip;
                    r = rim ? c[0] * 0.3 : lit ? kGold.r : c[0] * 0.5;
                    g = rim ? c[1] * 0.3 : lit ? kGold.g : c[1] * 0.5;
                    b = rim ? c[2] * 0.3 : lit ? kGold.b : c[2] * 0.5;
                }
            }
            uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
            p[0] = static_cast<uint8_t>(std::clamp(r, 0.0, 255.0));
            p[1] = static_cast<uint8_t>(std::clamp(g, 0.0, 255.0));
            p[2] = static_cast<uint8_t>(std::clamp(b, 0.0, 255.0));
            p[3] = 255;
        }
    }
    return rgba;
}

int cardOf(uint16_t res) {
    for (int i = 0; i < 5; ++i) {
        if (pack::kJutsuCardLayouts[i] == res)
            return i;
    }
    return -1;
}

// A card: an ink frame, then its picture, both at the normal size whatever the pack's scale.
RecordBuilder cardLayout(uint16_t picture, int scale) {
    RecordBuilder layout;
    layout.u32(2);
    layout.element(ELEMENT_COLOR, 0, kQuadFlags)
        .f32s({0, 0, kJutsuCardWidth + 4, kJutsuCardHeight + 4, kInk.r / 255.0f, kInk.g / 255.0f,
               kInk.b / 255.0f, 1});
    const float s = 1.0f / static_cast<float>(scale);
    layout.element(ELEMENT_IMAGE, 0, kScaledPicture)
        .f32s({0, 0, s, s})
        .id(res::Id(pack::kGaugeFolder, picture));
    return layout;
}

// The hint's words at the normal size: false (and nothing added) when the face is missing.
bool addHintWords(PackWriter& pack) {
    WordsPage page;
    std::string error;
    if (!drawWords({kHintLines[0], kHintLines[1]}, kWordsPixels, page, error)) {
        std::fprintf(stderr, "the upgrade hint has no words: %s\n", error.c_str());
        return false;
    }
    const uint16_t at =
        pack.addTexture(kAlphaFormat, page.width, page.height, page.alpha, Storage::Compressed);
    for (const WordsPage::Line& line : page.lines)
        pack.addImage(res::Id(pack::kGaugeFolder, at), line.x, line.y, line.width, line.height);
    return page.lines.size() == 2;
}

// ---- The level dial ----

// The dial in points: the groove the level's ring runs in, and the ring a little inside it.
constexpr float kDialFace = 50, kDialSide = 48;
constexpr double kGrooveIn = 12.5, kGrooveOut = 22, kRingIn = 13.5, kRingOut = 21;

// How much of a pixel at distance d from the centre lies between radii a and b (all in pixels).
double between(double d, double a, double b) {
    return std::clamp(std::min(d - a, b - d) + 0.5, 0.0, 1.0);
}

Rgba over(Rgba under, Rgba top, double coverage) {
    const auto m = [coverage](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(std::lround(a + (b - a) * coverage));
    };
    return Rgba(m(under.r, top.r), m(under.g, top.g), m(under.b, top.b), 255);
}

}  // namespace

void addJutsuDial(PackWriter& pack83, int scale) {
    const double s = scale;
    const int face = static_cast<int>(kDialFace) * scale,
              side = static_cast<int>(kDialSide) * scale;
    std::vector<uint8_t> rgba(static_cast<size_t>(face + side) * face * 4, 0);
    const auto put = [&](int x, int y, Rgba c) {
        uint8_t* p = rgba.data() + (static_cast<size_t>(y) * (face + side) + x) * 4;
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    };
    // The face: paper, a dark groove ringed in ink with a notch every thirty degrees, so the
    // dial reads as a dial at every level, an ink dot at its heart.
    const Rgba groove(70, 58, 64, 255), notch(104, 90, 96, 255);
    const double fc = face / 2.0;
    for (int y = 0; y < face; ++y) {
        for (int x = 0; x < face; ++x) {
            const double dx = x + 0.5 - fc, dy = y + 0.5 - fc, d = std::hypot(dx, dy);
            Rgba c = kPanelPaper;
            c = over(c, kInk, between(d, (kGrooveIn - 1) * s, (kGrooveOut + 1) * s));
            c = over(c, groove, between(d, kGrooveIn * s, kGrooveOut * s));
            const double turn = std::fmod(std::atan2(dx, -dy) / (2 * kPi) * 12 + 12.5, 1.0) - 0.5;
            const double across = std::fabs(turn) * 2 * kPi / 12 * d;
            c = over(c, notch,
                     between(d, kRingIn * s, kRingOut * s) *
                         std::clamp(0.6 * s - across + 0.5, 0.0, 1.0));
            c = over(c, kInk, between(d, -1, 2.5 * s));
            put(x, y, c);
        }
    }
    // The ring: red ink darker inside and lit along its outer rim; clear elsewhere, so the
    // sector the gauge draws of it is an arc over the groove.
    const double rc = side / 2.0;
    const int top = face - side;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(x + 0.5 - rc, y + 0.5 - rc);
            const double cover = between(d, kRingIn * s, kRingOut * s);
            if (cover <= 0)
                continue;
            const double t = std::clamp((d / s - kRingIn) / (kRingOut - kRingIn), 0.0, 1.0);
            Rgba c = over(Rgba(158, 34, 22, 255), Rgba(232, 86, 46, 255), t);
            c = over(c, Rgba(252, 178, 120, 255), std::clamp((t - 0.72) * 4, 0.0, 1.0));
            c.a = static_cast<uint8_t>(std::lround(255 * cover));
            put(face + x, top + y, c);
        }
    }
    const uint16_t page =
        pack83.addTexture(kRgbaFormat, static_cast<uint16_t>(face + side),
                          static_cast<uint16_t>(face), rgba, Storage::Compressed, true);
    const uint16_t facePicture =
        pack83.addImage(res::Id(pack::kGaugeFolder, page), 0, 0, static_cast<uint16_t>(face),
                        static_cast<uint16_t>(face));
    const uint16_t ringPicture =
        pack83.addImage(res::Id(pack::kGaugeFolder, page), static_cast<uint16_t>(face), 0,
                        static_cast<uint16_t>(side), static_cast<uint16_t>(side));
    (void)facePicture;
    (void)ringPicture;
    assert(facePicture == kJutsuDialFace.res && ringPicture == kJutsuDialRing.res);
}

namespace {

// ---- The panel ----

// The swipe arrows' height: their tops below the bottom of the card that rests at -45
// degrees (0.345 of the ring's 100 points up, 50 high at its size there).
constexpr float kSwipeArrowY = kCardFrontY - 14;
static_assert(kSwipeArrowY + 18.5f + 2 <= kCardFrontY + 34.5f - 25,
              "the left arrow clears the card beside the front one");

// A chevron of stepped bars pointing left (dir -1) or right (dir 1).
void arrow(LayoutBuilder& l, float dir) {
    for (int i = 0; i < 5; ++i) {
        const float off = static_cast<float>(i) * 4;
        l.quad(dir * (8 - off), off, 5, 5, kGold);
        if (i > 0)
            l.quad(dir * (8 - off), -off, 5, 5, kGold);
    }
}

void gaugeGroup(LayoutBuilder& l) {
    l.quad(0, 0, 56, 56, kInk);             // 0 the frame
    l.picture(0, 0, kJutsuDialFace);        // 1 the dial's face and its empty groove
    l.picture(0, 0, kJutsuDialRing);        // 2 the ring the level lights round the groove
    l.animation(0, 0, kGaugePurchaseGlow);  // 3 the purchase glow
}

void buyButton(LayoutBuilder& l, float x, float y) {
    l.group(x, y, [](LayoutBuilder& b) {
        b.buttonFaces();
        b.spot(0, 0, kButtonWidth, kButtonHeight);
        b.quad(0, 0, 20, 5, kGold);
        b.quad(0, 0, 5, 20, kGold);
    });
}

// Cards on the left, the labels and the buy button in the middle, the gauge on the right.
void ninjutsuPanel(LayoutBuilder& l) {
    l.group(180, 42, &gaugeGroup);             // 0 gauge
    l.spot(kCardFrontX, kCardFrontY, 10, 10);  // 1 the cards' front place
    l.spot(115, -22, 140, 18);                 // 2 cost: centred on its left edge
    l.spot(45, 56, 160, 20);                   // 3 name
    l.spot(180, 2, 60, 18);                    // 4 level, from the left edge
    l.spot(62, 16, 168, 36);                   // 5 description, clear of the right chevron
    buyButton(l, 45, -52);                     // 6 buy
    l.spot(0, 0, 440, 150);                    // 7 touch area
    // The arrows stand low beside the front card: the card that rests up and to its left
    // comes down to the left arrow's height.
    l.group(-204, kSwipeArrowY, [](LayoutBuilder& b) { arrow(b, -1); });  // 8
    l.group(-36, kSwipeArrowY, [](LayoutBuilder& b) { arrow(b, 1); });    // 9
}

// The glow after a purchase: a gold square swells round the dial and fades in 0.6 s, then
// nothing until the clip's end at 5 s, where the panel holds it.
void gaugePurchaseGlow(PackWriter& pack, int scale) {
    const float s = static_cast<float>(scale);
    const float side = 60 * s;
    RecordBuilder clip;
    clip.f32(5.0f).u32(1);
    clip.u16(0).u16(1).u32(4);
    const auto glow = [&](float t, float grow, float alpha) {
        clip.f32(t)
            .element(ELEMENT_COLOR, 0, ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND)
            .f32s({0, 0, side * grow, side * grow, kGold.r / 255.0f, kGold.g / 255.0f,
                   kGold.b / 255.0f, alpha});
    };
    glow(0, 0.95f, 0.9f);
    glow(0.2f, 1.15f, 0.6f);
    glow(0.6f, 1.3f, 0);
    glow(5.0f, 1.3f, 0);
    pack.addAnimation(static_cast<uint16_t>(side * 1.3f), static_cast<uint16_t>(side * 1.3f), false,
                      clip);
}

// ---- The hint ----

// Drawn at the same size in both packs: the hint doubles itself on the larger displays.
void upgradeHint(LayoutBuilder& l) {
    const float k = 1.0f / l.scale();
    // The veil covers the tablet's wider screen too (1024 x 768 at twice the size).
    l.quad(0, 0, 520 * k, 400 * k, kVeil);
    // A banner in the middle with the words, between the DOJO's two seals.
    l.quad(-10 * k, 0, 356 * k, 76 * k, kGold);
    l.quad(-10 * k, 0, 350 * k, 70 * k, kInk);
    l.picture(-170 * k, 0, kDojoSealPicture, k);
    l.picture(150 * k, 0, kDojoSealPicture, k);
    l.picture(-10 * k, 13 * k, kHintWords[0]);
    l.picture(-10 * k, -13 * k, kHintWords[1]);
    // A gold frame round the DOJO sign and an arrow up to it from the banner.
    const float dx = kDojoX * k, dy = kDojoY * k;
    for (float side : {-1.0f, 1.0f}) {
        l.quad(dx, dy + side * 24 * k, 52 * k, 4 * k, kGold);
        l.quad(dx + side * 24 * k, dy, 4 * k, 52 * k, kGold);
    }
    // The shaft from the banner's top edge (38) to the head, whose tip stops short of the frame.
    const float head = kDojoY - 39, shaftBottom = 40, shaftTop = head - 2;
    l.quad(dx, (shaftBottom + shaftTop) / 2 * k, 6 * k, (shaftTop - shaftBottom) * k, kGold);
    for (int i = 0; i < 4; ++i)
        l.quad(dx, (head + 3 * static_cast<float>(i)) * k, (22 - 6 * static_cast<float>(i)) * k,
               4 * k, kGold);
}

}  // namespace

void addNinjutsuPanel(LayoutPack& pack5) {
    pack5.add(kNinjutsuPanelLayout.res, &ninjutsuPanel);
    pack5.addClip(kGaugePurchaseGlow.res, &gaugePurchaseGlow);
}

void addJutsuCards(PackWriter& pack83, int scale) {
    const int w = static_cast<int>(kJutsuCardWidth) * scale,
              h = static_cast<int>(kJutsuCardHeight) * scale;
    bool words = false;
    for (uint16_t res = 0; res < kCardEntries; ++res) {
        const int card = cardOf(res);
        const int pictureOf = cardOf(static_cast<uint16_t>(res - 1));
        const int imageOf = res >= 2 ? cardOf(static_cast<uint16_t>(res - 2)) : -1;
        if (card >= 0) {
            pack83.addComposition(static_cast<uint16_t>(w + 4 * scale),
                                  static_cast<uint16_t>(h + 4 * scale),
                                  cardLayout(static_cast<uint16_t>(res + 2), scale));
        } else if (res >= 1 && pictureOf >= 0) {
            pack83.addTexture(kRgbaFormat, static_cast<uint16_t>(w), static_cast<uint16_t>(h),
                              cardPixels(pictureOf, w, h), Storage::Compressed, true);
        } else if (imageOf >= 0) {
            pack83.addImage(res::Id(pack::kGaugeFolder, static_cast<uint16_t>(res - 1)), 0, 0,
                            static_cast<uint16_t>(w), static_cast<uint16_t>(h));
        } else if (res == kWordsPage && (words = addHintWords(pack83))) {
            res = static_cast<uint16_t>(res + 2);  // the page and its two lines
        } else {
            pack83.addComposition(0, 0, RecordBuilder().u32(0));
        }
    }
    (void)words;
}

void addUpgradeHintLayout(LayoutPack& pack3) {
    pack3.add(kUpgradeHintLayout.res, &upgradeHint);
}

std::map<int, std::string> ninjutsuMessages() {
    return {
        {12, std::string(kJutsuWords[kFireWords]) + "."},
        {14, std::string(kJutsuWords[kWaterWords]) + "."},
        {16, std::string(kJutsuWords[kWindWords]) + "."},
        {18, std::string(kJutsuWords[kEarthWords]) + "."},
        {20, std::string(kJutsuWords[kFuryWords]) + "."},
    };
}

const RegisterPart<AddLayouts> kUpgradeHintLayoutPart("upgrade hint", &addUpgradeHintLayout);

}  // namespace vosk::tools::democontent

#include "tools/democontent/game_screen_content.h"

#include <functional>
#include <tuple>

#include "engine/scene/key_value.h"
#include "game/config/pack_numbers.h"
#include "tools/democontent/content_parts.h"
#include "tools/democontent/hud_content.h"
#include "tools/democontent/layout_pack.h"
#include "tools/democontent/ninjutsu_content.h"
#include "tools/democontent/sketch.h"
#include "tools/democontent/tutorial_content.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

const Rgba kHudButtonFace(40, 46, 78, 255);
const Rgba kHudSignMark(236, 226, 204, 255);
const Rgba kFigureColour(250, 200, 40, 255);
const Rgba kBossBarColour(150, 40, 170, 255);

namespace {

constexpr int kRgbaFormat = 1;
constexpr uint32_t kOnlyPosition = ELEMENT_NO_ROTATION | ELEMENT_NO_SCALE;
constexpr uint32_t kTintedPicture = ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND;
constexpr uint32_t kQuadFlags = ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND;
constexpr uint16_t kIndexedQuad = 1;

// The white pictures every layout here tints and stretches: a square and a bar, in points.
constexpr int kSquare = 32;
constexpr int kBarWidth = 64, kBarHeight = 8;

const Rgba kPressedFace(170, 40, 30, 255);
const Rgba kRunFace(30, 110, 80, 255);
const Rgba kInk(24, 22, 26, 255);
const Rgba kArrow(220, 50, 40, 255);
const Rgba kHealth(210, 40, 30, 255);
const Rgba kHealthAlternative(240, 140, 30, 255);
const Rgba kStamina(40, 120, 220, 255);
const Rgba kPortrait(236, 226, 204, 255);

float unit(uint8_t c) {
    return c / 255.0f;
}

// Entries of pack 81 beside the layouts the screen names.
constexpr uint16_t kStaminaGroup = 1;
constexpr uint16_t kStatusGroup = 10;
constexpr uint16_t kHealthGroup = 11;
constexpr uint16_t kBossBarGroup = 12;
constexpr uint16_t kPushButton = 13;
constexpr uint16_t kRunButton = 14;
constexpr uint16_t kDojoButton = 17;
// The bars' centre in the status group: right of the portrait.
constexpr float kBarsX = 66;
// Heights above the screen's centre: the status group (its portrait 40 high), the combo's name
// (its text rises from this line, 14 high), and a boss fight's bar (its portrait 28 high).
constexpr float kStatusY = 128;
constexpr float kComboY = 88;
constexpr float kBossBarY = 68;
static_assert(kComboY + 14 + 4 <= kStatusY - 20 && kBossBarY + 14 + 4 <= kComboY,
              "the combo's name passes between the status group and the boss bar");
constexpr uint16_t kLastLayout = 25;

// The HUD's drawn pictures, in entry order after the white page's two.
enum HudPicture {
    kStaminaFill,
    kHealthFill,
    kHealthAlternativeFill,
    kBarTrough,
    kBarFrame,
    kHeroPortrait,
    kPauseSign,
    kPauseSignPressed,
    kDojoSign,
    kDojoSignPressed,
    kAlternativePortrait,
    kLeftArrow,
    kRightArrow,
    kRunLeftSign,
    kRunLeftSignPressed,
    kRunRightSign,
    kRunRightSignPressed,
    kBossBarTrough,
    kBossBarFill,
    kGorillaPortrait,
    kGunslingerPortrait,
    kPhantomPortrait,
    kHangmanPortrait,
    kSamuraiPortrait,
    kDojoSeal,
    kHudPictureCount
};

// Where each picture lies on the drawn page, in points from its top left, and its size.
struct PictureSpot {
    float x, y, width, height;
};
constexpr float kFillWidth = 96, kFillHeight = 8;
// The boss bar's fill, and the framed groove it lies in, two points larger on every side.
constexpr float kBossFillWidth = 150, kBossFillHeight = 10;
constexpr float kBossPortraitSide = 28;
constexpr PictureSpot kPictureSpots[kHudPictureCount] = {{0, 0, kFillWidth, kFillHeight},
                                                         {0, 10, kFillWidth, kFillHeight},
                                                         {0, 20, kFillWidth, kFillHeight},
                                                         {0, 30, kFillWidth, kFillHeight},
                                                         {0, 40, kFillWidth + 4, 12},
                                                         {104, 0, 40, 40},
                                                         {148, 0, 32, 32},
                                                         {184, 0, 32, 32},
                                                         {148, 32, 32, 32},
                                                         {184, 32, 32, 32},
                                                         {216, 0, 40, 40},
                                                         {0, 64, 24, 32},
                                                         {24, 64, 24, 32},
                                                         {48, 64, 44, 44},
                                                         {92, 64, 44, 44},
                                                         {136, 64, 44, 44},
                                                         {180, 64, 44, 44},
                                                         {0, 112, kBossFillWidth + 4, 14},
                                                         {0, 128, kBossFillWidth, 10},
                                                         {0, 140, 28, 28},
                                                         {28, 140, 28, 28},
                                                         {56, 140, 28, 28},
                                                         {84, 140, 28, 28},
                                                         {112, 140, 28, 28},
                                                         {140, 140, 22, 22}};
constexpr int kSignPageWidth = 256, kSignPageHeight = 256;
// The layouts, the white page and its two pictures, the drawn page, then the drawn pictures.
static_assert(kHeroPortraitPicture.res == kLastLayout + 1 + 3 + 1 + kHeroPortrait,
              "the portrait's number others name");
static_assert(kDojoSealPicture.res == kLastLayout + 1 + 3 + 1 + kDojoSeal,
              "the seal's number the DOJO names");
// The run-right button's layout follows the drawn pictures: the run-left one is entry
// kRunButton, and the panels' numbers leave no other free.
constexpr uint16_t kRunRightButton = kLastLayout + 1 + 3 + 1 + kHudPictureCount;

// One layout's elements, coordinates in points from its centre, times the pack's scale.
class Elements {
  public:
    Elements(uint16_t folder, float scale, res::Id square, res::Id bar)
        : folder_(folder), s_(scale), square_(square), bar_(bar) {}

    // The white square or bar stretched by (sx, sy) and tinted.
    Elements& square(float x, float y, float sx, float sy, Rgba c) {
        return picture(square_, x, y, sx, sy, c);
    }
    Elements& bar(float x, float y, float sx, float sy, Rgba c) {
        return picture(bar_, x, y, sx, sy, c);
    }
    // A drawn picture at its own size: its entry follows the drawn page, which follows the
    // white page's two pictures.
    Elements& drawn(float x, float y, HudPicture which) {
        const res::Id id(folder_, static_cast<uint16_t>(square_.res + 3 + which));
        return picture(id, x, y, 1, 1, Rgba(255, 255, 255, 255));
    }
    // A placeholder: an indexed quad of that size, which draws nothing.
    Elements& spot(float x, float y, float w, float h) {
        r_.element(ELEMENT_COLOR, kIndexedQuad, kQuadFlags)
            .f32s({x * s_, y * s_, w * s_, h * s_, 1, 1, 1, 1});
        ++count_;
        ends_.push_back(r_.size());
        return *this;
    }
    Elements& quad(float x, float y, float w, float h, Rgba c) {
        r_.element(ELEMENT_COLOR, 0, kQuadFlags)
            .f32s({x * s_, y * s_, w * s_, h * s_, unit(c.r), unit(c.g), unit(c.b), unit(c.a)});
        ++count_;
        ends_.push_back(r_.size());
        return *this;
    }
    // Layout res of this pack nested at (x, y).
    Elements& nested(float x, float y, uint16_t res) {
        r_.element(ELEMENT_COMPOSITION, 0, kOnlyPosition)
            .f32s({x * s_, y * s_})
            .id(res::Id(folder_, res))
            .u32(0);
        ++count_;
        ends_.push_back(r_.size());
        return *this;
    }
    RecordBuilder records() const {
        RecordBuilder out;
        out.u32(static_cast<uint32_t>(count_ - dropped_)).bytes(r_.data().data(), kept());
        return out;
    }
    // Leaves the last element out of the records.
    void dropLast() {
        if (count_ > dropped_)
            ++dropped_;
    }

  private:
    // Bytes of the elements kept: each element's end is remembered as it is added.
    size_t kept() const {
        return dropped_ == 0 ? r_.size() : ends_[static_cast<size_t>(count_ - dropped_ - 1)];
    }
    Elements& picture(res::Id id, float x, float y, float sx, float sy, Rgba c) {
        r_.element(ELEMENT_IMAGE, 0, kTintedPicture)
            .f32s({x * s_, y * s_, sx, sy})
            .id(id)
            .f32s({unit(c.r), unit(c.g), unit(c.b), unit(c.a)});
        ++count_;
        ends_.push_back(r_.size());
        return *this;
    }

    uint16_t folder_;
    float s_;
    res::Id square_, bar_;
    int count_ = 0;
    int dropped_ = 0;
    std::vector<size_t> ends_;
    RecordBuilder r_;
};

// A white page holding the square at the bottom left and the bar above it; the two images
// follow the page as its next entries.
void addWhitePage(PackWriter& pack, uint16_t folder, uint16_t page, int scale) {
    const int side = 64 * scale;
    std::vector<uint8_t> pixels(static_cast<size_t>(side) * side * 4, 255);
    pack.addTexture(kRgbaFormat, static_cast<uint16_t>(side), static_cast<uint16_t>(side), pixels,
                    Storage::Compressed);
    pack.addImage(res::Id(folder, page), 0, 0, static_cast<uint16_t>(kSquare * scale),
                  static_cast<uint16_t>(kSquare * scale));
    pack.addImage(res::Id(folder, page), 0, static_cast<uint16_t>((kSquare + 2) * scale),
                  static_cast<uint16_t>(kBarWidth * scale),
                  static_cast<uint16_t>(kBarHeight * scale));
}

const Rgba kPaperRim = kHudSignMark;
const Rgba kSignFace = kHudButtonFace;
const Rgba kSignPressedFace(150, 34, 28, 255);
const Rgba kSeal(178, 34, 30, 255);

// A bar's fill: lit along its top, darker along its bottom.
Picture barFill(int scale, Rgba c) {
    const auto mix = [](Rgba a, float t) {
        const auto m = [t](uint8_t v) {
            return static_cast<uint8_t>(t > 0 ? v + (255 - v) * t : v * (1 + t));
        };
        return Rgba(m(a.r), m(a.g), m(a.b), 255);
    };
    Sketch k(kFillWidth, kFillHeight, scale);
    k.rect(0, 0, kFillWidth, kFillHeight, c)
        .rect(0, 0, kFillWidth, 2, mix(c, 0.45f))
        .rect(0, 6, kFillWidth, kFillHeight, mix(c, -0.35f));
    return k.picture();
}

// The capacity under a bar: a dark groove edged in ink above, below and at its right end. It
// is cropped to the hero's present maximum, so the bar ends where the maximum ends and a full
// bar reads as full; the room left for upgrades shows nothing.
Picture barTrough(int scale) {
    Sketch k(kFillWidth, kFillHeight, scale);
    k.rect(0, 0, kFillWidth, kFillHeight, Rgba(62, 56, 66, 255))
        .rect(0, 0, kFillWidth, 2, kInk)
        .rect(0, kFillHeight - 1.5f, kFillWidth, kFillHeight, kInk)
        .rect(kFillWidth - 2, 0, kFillWidth, kFillHeight, kInk);
    return k.picture();
}

// The ink frame a bar sits in: hollow, two points beyond the fill on every side.
Picture barFrame(int scale) {
    const float w = kFillWidth + 4, h = 12;
    Sketch k(w, h, scale);
    k.rect(0, 0, w, 2, kInk)
        .rect(0, h - 2, w, h, kInk)
        .rect(0, 0, 2, h, kInk)
        .rect(w - 2, 0, w, h, kInk);
    return k.picture();
}

// The boss bar's groove: dark, ringed in ink, lit along its lower edge.
Picture bossBarTrough(int scale) {
    const float w = kBossFillWidth + 4, h = kBossFillHeight + 4;
    Sketch k(w, h, scale);
    k.roundRect(0, 0, w, h, 3, kInk)
        .rect(2, 2, w - 2, h - 2, Rgba(58, 40, 62, 255))
        .rect(2, h - 3.5f, w - 2, h - 2, Rgba(84, 62, 90, 255));
    return k.picture();
}

// The boss's health: a deep violet lit along its top, a brush's grain across it.
Picture bossBarFill(int scale) {
    Sketch k(kBossFillWidth, kBossFillHeight, scale);
    k.rect(0, 0, kBossFillWidth, kBossFillHeight, kBossBarColour)
        .rect(0, 0, kBossFillWidth, 2.5f, Rgba(206, 120, 222, 255))
        .rect(0, 7.5f, kBossFillWidth, kBossFillHeight, Rgba(98, 22, 114, 255));
    for (float x = 9; x < kBossFillWidth; x += 23)
        k.line(x, 4.5f, x + 8, 5.5f, 1, Rgba(176, 80, 196, 255));
    return k.picture();
}

// A boss's face on the same ink-framed plate as the hero's portrait.
Sketch bossPlate(int scale) {
    const float side = kBossPortraitSide;
    Sketch k(side, side, static_cast<float>(scale));
    k.roundRect(0, 0, side, side, 4, kInk)
        .roundRect(1.5f, 1.5f, side - 1.5f, side - 1.5f, 3, Rgba(222, 204, 166, 255))
        .shade(1.5f, side - 1.5f, 0.25f, true);
    return k;
}

// The gorilla: a dark brow over small eyes, a pale muzzle with flared nostrils.
Picture gorillaPortrait(int scale) {
    const Rgba fur(58, 48, 44, 255), face(104, 88, 80, 255), eye(250, 206, 90, 255);
    Sketch k = bossPlate(scale);
    k.ellipse(14, 15, 11.5f, 11, fur)
        .ellipse(14, 17, 8, 7.5f, face)
        .roundRect(5.5f, 9.5f, 22.5f, 13, 2, fur)
        .ellipse(10.5f, 14, 1.6f, 1.2f, eye)
        .ellipse(17.5f, 14, 1.6f, 1.2f, eye)
        .ellipse(14, 20.5f, 5.5f, 3.5f, Rgba(146, 128, 116, 255))
        .ellipse(12.3f, 19.8f, 1, 0.8f, kInk)
        .ellipse(15.7f, 19.8f, 1, 0.8f, kInk)
        .line(11, 23, 17, 23, 1, kInk);
    return k.picture();
}

// The gunslinger: a wide-brimmed hat, a scarf over the mouth, narrowed eyes.
Picture gunslingerPortrait(int scale) {
    const Rgba hat(96, 62, 36, 255), skin(218, 172, 132, 255), scarf(170, 40, 34, 255);
    Sketch k = bossPlate(scale);
    k.roundRect(8, 10, 20, 25, 4, skin)
        .rect(8, 18.5f, 20, 25, scarf)
        .line(8, 18.5f, 20, 18.5f, 1, Rgba(120, 24, 20, 255))
        .line(10, 15, 13, 15.5f, 1.2f, kInk)
        .line(15, 15.5f, 18, 15, 1.2f, kInk)
        .roundRect(3, 9, 25, 11.5f, 1.2f, hat)
        .roundRect(9, 3.5f, 19, 10, 2.5f, hat)
        .rect(9, 7.5f, 19, 9, Rgba(60, 38, 20, 255));
    return k.picture();
}

// The phantom: a pale mask with hollow eyes in a hooded veil of mist.
Picture phantomPortrait(int scale) {
    const Rgba veil(74, 92, 122, 255), mask(236, 238, 244, 255), glow(120, 220, 240, 255);
    Sketch k = bossPlate(scale);
    k.triangle(14, 2.5f, 3, 26, 25, 26, veil)
        .ellipse(14, 15, 6.5f, 8, mask)
        .ellipse(11.3f, 13.5f, 1.8f, 2.4f, kInk)
        .ellipse(16.7f, 13.5f, 1.8f, 2.4f, kInk)
        .ellipse(11.3f, 13.5f, 0.7f, 0.9f, glow)
        .ellipse(16.7f, 13.5f, 0.7f, 0.9f, glow)
        .line(11.5f, 19.5f, 16.5f, 19.5f, 1, Rgba(150, 150, 170, 255))
        .line(10, 21.5f, 18, 21.5f, 0.8f, Rgba(180, 180, 196, 255));
    return k.picture();
}

// The hangman: a sack hood with stitched eyes and the rope's noose below it.
Picture hangmanPortrait(int scale) {
    const Rgba sack(150, 124, 86, 255), rope(196, 160, 96, 255), eye(220, 40, 30, 255);
    Sketch k = bossPlate(scale);
    k.roundRect(7, 4, 21, 21, 6, sack)
        .line(10.5f, 11, 13, 11, 1, kInk)
        .line(15, 11, 17.5f, 11, 1, kInk)
        .ellipse(11.8f, 12.5f, 1.1f, 1.1f, eye)
        .ellipse(16.2f, 12.5f, 1.1f, 1.1f, eye)
        .line(11, 16.5f, 17, 16.5f, 0.9f, Rgba(96, 76, 50, 255))
        .line(9, 21.5f, 19, 21.5f, 2.2f, rope)
        .line(14, 21.5f, 14, 26.5f, 2.2f, rope);
    return k.picture();
}

// The samurai: a horned black helmet, a red face guard, hard eyes.
Picture samuraiPortrait(int scale) {
    const Rgba helmet(34, 32, 40, 255), guard(170, 36, 30, 255), gold(234, 190, 80, 255);
    Sketch k = bossPlate(scale);
    k.roundRect(6, 7, 22, 16, 4, helmet)
        .line(9, 8, 5, 3, 1.6f, gold)
        .line(19, 8, 23, 3, 1.6f, gold)
        .rect(8, 14, 20, 24, Rgba(214, 170, 132, 255))
        .rect(8, 18, 20, 24, guard)
        .line(10, 16, 13, 16.8f, 1.2f, kInk)
        .line(15, 16.8f, 18, 16, 1.2f, kInk)
        .line(10, 21, 18, 21, 0.8f, Rgba(110, 20, 16, 255))
        .rect(4, 12, 8, 20, helmet)
        .rect(20, 12, 24, 20, helmet);
    return k.picture();
}

// A dojo's red seal as a brush stamps it: a rounded square with a worn rim and a gate's
// sign cut in white.
Picture dojoSeal(int scale) {
    const float side = 22;
    const Rgba paper(246, 232, 214, 255);
    Sketch k(side, side, static_cast<float>(scale));
    k.roundRect(0, 0, side, side, 4, kSeal)
        .roundRect(2, 2, side - 2, side - 2, 3, paper)
        .roundRect(3.2f, 3.2f, side - 3.2f, side - 3.2f, 2.4f, kSeal)
        .line(6, 7, 16, 7, 1.6f, paper)
        .line(7.5f, 9.5f, 14.5f, 9.5f, 1.2f, paper)
        .line(8.5f, 9.5f, 8.5f, 16, 1.3f, paper)
        .line(13.5f, 9.5f, 13.5f, 16, 1.3f, paper)
        .line(6.5f, 16, 15.5f, 16, 1.2f, paper)
        .ellipse(4.5f, 17.5f, 1.2f, 1, Rgba(210, 90, 80, 255))
        .ellipse(17, 4.5f, 1, 0.8f, Rgba(210, 90, 80, 255))
        .shade(0, side, 0.18f, true);
    return k.picture();
}

// The hero's face in his hood and headband, on a paper plate framed in ink.
Picture heroPortrait(int scale, Rgba hood, Rgba band) {
    const Rgba skin(228, 184, 146, 255), eye(20, 18, 22, 255);
    const auto darker = [](Rgba c) {
        return Rgba(static_cast<uint8_t>(c.r * 3 / 4), static_cast<uint8_t>(c.g * 3 / 4),
                    static_cast<uint8_t>(c.b * 3 / 4), 255);
    };
    Sketch k(40, 40, scale);
    k.roundRect(0, 0, 40, 40, 5, kInk)
        .roundRect(2, 2, 38, 38, 4, Rgba(222, 204, 166, 255))
        .shade(2, 38, 0.25f, true)
        .roundRect(5, 31, 35, 40, 4, darker(hood))
        .ellipse(20, 21, 14, 15, hood)
        .roundRect(10, 17, 30, 26, 2, skin)
        .rect(10, 24, 30, 26, Rgba(196, 150, 116, 255))
        .line(12, 18.5f, 18, 19.5f, 1.4f, eye)
        .line(22, 19.5f, 28, 18.5f, 1.4f, eye)
        .ellipse(15.5f, 22, 2.2f, 1.5f, eye)
        .ellipse(24.5f, 22, 2.2f, 1.5f, eye)
        .rect(15, 21.2f, 15.9f, 22, Rgba(250, 250, 250, 255))
        .rect(24, 21.2f, 24.9f, 22, Rgba(250, 250, 250, 255))
        .rect(6, 12, 34, 15.5f, band)
        .roundRect(16, 12.4f, 24, 15.2f, 1, Rgba(186, 190, 204, 255))
        .line(33, 13, 38.5f, 9, 2.4f, band)
        .line(33, 14.5f, 38, 19, 2, band)
        .shade(6, 34, 0.3f, false);
    return k.picture();
}

// A round-cornered sign face with a paper rim and a lit top.
Sketch signFace(int scale, bool pressed) {
    const Rgba face = pressed ? kSignPressedFace : kSignFace;
    const auto lit = [](uint8_t v) { return static_cast<uint8_t>(v + (255 - v) / 5); };
    Sketch k(32, 32, scale);
    k.roundRect(0, 0, 32, 32, 6, kPaperRim)
        .roundRect(2, 2, 30, 30, 5, face)
        .roundRect(3, 3, 29, 7, 2, Rgba(lit(face.r), lit(face.g), lit(face.b), 255));
    return k;
}

// Two upright bars: the pause sign.
Picture pauseSign(int scale, bool pressed) {
    Sketch k = signFace(scale, pressed);
    k.roundRect(10, 8, 14.5f, 24, 1, kPaperRim).roundRect(17.5f, 8, 22, 24, 1, kPaperRim);
    return k.picture();
}

// A dojo's gate: two posts under a curved red lintel and a beam.
Picture dojoSign(int scale, bool pressed) {
    Sketch k = signFace(scale, pressed);
    const Rgba lintel = pressed ? kPaperRim : kSeal;
    k.rect(10.5f, 9, 13, 25, kPaperRim)
        .rect(19, 9, 21.5f, 25, kPaperRim)
        .rect(8.5f, 13, 23.5f, 15, kPaperRim)
        .line(6, 8.5f, 16, 9.5f, 2.6f, lintel)
        .line(16, 9.5f, 26, 8.5f, 2.6f, lintel)
        .rect(7, 25, 25, 26.5f, kPaperRim);
    return k.picture();
}

// An arrowhead pointing left (or right when mirrored): an ink rim round a red blade lit along
// its upper edge, drawn as if with one press of the brush.
Picture enemyArrow(int scale, bool right) {
    const float w = 24, h = 32;
    const auto x = [&](float v) { return right ? w - v : v; };
    Sketch k(w, h, static_cast<float>(scale));
    k.triangle(x(1), 16, x(23), 1, x(23), 31, kPaperRim)
        .triangle(x(3.5f), 16, x(21.5f), 3.8f, x(21.5f), 28.2f, kInk)
        .triangle(x(6.5f), 16, x(20), 6.5f, x(20), 25.5f, kArrow)
        .triangle(x(6.5f), 16, x(20), 6.5f, x(20), 12, Rgba(246, 120, 96, 255))
        .line(x(14), 16, x(20), 16, 1.2f, Rgba(150, 24, 20, 255));
    return k.picture();
}

// A run button: a teal sign with a paper arrow, its point to the side the hero runs.
Picture runSign(int scale, bool right, bool pressed) {
    const float side = 44;
    const Rgba face = pressed ? kPressedFace : kRunFace;
    const auto lit = [](uint8_t v) { return static_cast<uint8_t>(v + (255 - v) / 5); };
    const auto x = [&](float v) { return right ? side - v : v; };
    Sketch k(side, side, static_cast<float>(scale));
    k.roundRect(0, 0, side, side, 8, kPaperRim)
        .roundRect(2.5f, 2.5f, side - 2.5f, side - 2.5f, 7, face)
        .roundRect(4, 4, side - 4, 10, 3, Rgba(lit(face.r), lit(face.g), lit(face.b), 255))
        .triangle(x(9), 22, x(22), 10, x(22), 34, kPaperRim)
        .roundRect(x(right ? 34 : 21), 17.5f, x(right ? 21 : 34), 26.5f, 1.5f, kPaperRim)
        .shade(4, side - 4, 0.25f, true);
    return k.picture();
}

Picture drawHudPicture(HudPicture which, int scale) {
    switch (which) {
        case kStaminaFill:
            return barFill(scale, kStamina);
        case kHealthFill:
            return barFill(scale, kHealth);
        case kHealthAlternativeFill:
            return barFill(scale, kHealthAlternative);
        case kBarTrough:
            return barTrough(scale);
        case kBarFrame:
            return barFrame(scale);
        case kHeroPortrait:
            return heroPortrait(scale, Rgba(36, 42, 74, 255), kSeal);
        case kAlternativePortrait:
            return heroPortrait(scale, Rgba(92, 30, 110, 255), Rgba(236, 226, 204, 255));
        case kPauseSign:
        case kPauseSignPressed:
            return pauseSign(scale, which == kPauseSignPressed);
        case kDojoSign:
        case kDojoSignPressed:
            return dojoSign(scale, which == kDojoSignPressed);
        case kLeftArrow:
        case kRightArrow:
            return enemyArrow(scale, which == kRightArrow);
        case kRunLeftSign:
        case kRunLeftSignPressed:
            return runSign(scale, false, which == kRunLeftSignPressed);
        case kRunRightSign:
        case kRunRightSignPressed:
            return runSign(scale, true, which == kRunRightSignPressed);
        case kBossBarTrough:
            return bossBarTrough(scale);
        case kBossBarFill:
            return bossBarFill(scale);
        case kGorillaPortrait:
            return gorillaPortrait(scale);
        case kGunslingerPortrait:
            return gunslingerPortrait(scale);
        case kPhantomPortrait:
            return phantomPortrait(scale);
        case kHangmanPortrait:
            return hangmanPortrait(scale);
        case kSamuraiPortrait:
            return samuraiPortrait(scale);
        case kDojoSeal:
            return dojoSeal(scale);
        default:
            return Picture();
    }
}

// The drawn page as entry `page` and its pictures as the entries after it.
void addDrawnPage(PackWriter& pack, uint16_t folder, uint16_t page, int scale) {
    PicturePage sheet(kSignPageWidth * scale, kSignPageHeight * scale);
    for (int i = 0; i < kHudPictureCount; ++i) {
        const PictureSpot& at = kPictureSpots[i];
        sheet.place(drawHudPicture(static_cast<HudPicture>(i), scale),
                    static_cast<int>(at.x * scale), static_cast<int>(at.y * scale));
    }
    pack.addTexture(kRgbaFormat, static_cast<uint16_t>(sheet.width()),
                    static_cast<uint16_t>(sheet.height()), sheet.rgba(), Storage::Compressed);
    for (const PictureSpot& at : kPictureSpots) {
        const int w = static_cast<int>(at.width * scale), h = static_cast<int>(at.height * scale);
        pack.addImage(res::Id(folder, page), static_cast<uint16_t>(at.x * scale),
                      static_cast<uint16_t>(sheet.bottomRow(static_cast<int>(at.y * scale), h)),
                      static_cast<uint16_t>(w), static_cast<uint16_t>(h));
    }
}

// Where a layout's run buttons sit: 0 both bottom left, 1 both bottom right, 2 one each side.
void runButtons(Elements& e, int layout) {
    const float y = -128;
    const float xs[3][2] = {{-205, -150}, {150, 205}, {-205, 205}};
    e.nested(xs[layout][0], y, kRunButton).nested(xs[layout][1], y, kRunRightButton);
}

void dojoButton(Elements& e) {
    e.drawn(0, 0, kDojoSign).drawn(0, 0, kDojoSignPressed);
}

void normalPanel(Elements& e, int layout) {
    e.nested(kPauseX, kPauseY, kPushButton);
    if (layout < 3) {
        runButtons(e, layout);
        e.spot(0, -140, 120, 16).spot(0, 0, 1, 1);
    } else {
        e.spot(0, -140, 120, 16).spot(0, 0, 1, 1);
    }
    e.nested(kDojoX, kDojoY, kDojoButton);
}

void bossPanel(Elements& e, int layout) {
    e.nested(kPauseX, kPauseY, kPushButton);
    if (layout < 3)
        runButtons(e, layout);
    // Below the status bars and the combo's word, left of the DOJO sign (or the stars): a boss
    // fight keeps them all in sight.
    e.nested(30, kBossBarY, kBossBarGroup);
    e.nested(kDojoX, kDojoY, kDojoButton);
}

void hudRoot(Elements& e) {
    // The counter's number ends at its spot's right edge and "XP" starts at the next spot's
    // left edge, so the two read as one. The slash count stands under a boss fight's bar. A
    // combo's name slides in from the left on a line of its own between the status group and
    // the boss bar, so on its way it crosses neither the portrait nor the bars.
    e.nested(-150, kStatusY, kStatusGroup)
        .spot(70, 140, 100, 20)
        .spot(144, 128, 40, 16)
        .spot(0, 46, 120, 20)
        .spot(0, kComboY, 200, 24)
        .drawn(-222, 0, kLeftArrow)
        .drawn(222, 0, kRightArrow);
}

// The capacity and the fill, both at their own size: a bar is shown by cropping its picture
// and sliding its node, which holds only for an unscaled picture. Only health has an
// alternative fill; any further picture would stand uncropped over the bar.
void barGroup(Elements& e, HudPicture fill) {
    e.drawn(0, 0, kBarTrough).drawn(0, 0, fill);
}

}  // namespace

std::vector<uint8_t> hudLayoutPack(int scale) {
    return hudLayoutPack(scale, HudPackOptions());
}

std::vector<uint8_t> hudLayoutPack(int scale, const HudPackOptions& options) {
    const uint16_t folder = kHudRootLayout.folder;
    const float s = static_cast<float>(scale);
    const uint16_t entries =
        options.entries > 0 && options.entries <= kLastLayout ? options.entries : kLastLayout + 1;
    const uint16_t page = entries;
    const res::Id square(folder, page + 1), bar(folder, page + 2);
    const uint16_t w = static_cast<uint16_t>(480 * scale), h = static_cast<uint16_t>(320 * scale);
    // The panels by number: normal 2, 4, 3, 5 and boss 6, 8, 7, 9 for layouts 0 to 3; the
    // tablet's 16 higher.
    const std::function<void(Elements&)> layouts[] = {
        [](Elements& e) { hudRoot(e); },
        [](Elements& e) { barGroup(e, kStaminaFill); },
        [](Elements& e) { normalPanel(e, 0); },
        [](Elements& e) { normalPanel(e, 2); },
        [](Elements& e) { normalPanel(e, 1); },
        [](Elements& e) { normalPanel(e, 3); },
        [](Elements& e) { bossPanel(e, 0); },
        [](Elements& e) { bossPanel(e, 2); },
        [](Elements& e) { bossPanel(e, 1); },
        [](Elements& e) { bossPanel(e, 3); },
        [](Elements& e) {  // the status group
            e.square(-48, 0, 1.3f, 1.3f, kInk)
                .nested(kBarsX, -9, kStaminaGroup)
                .nested(kBarsX, 9, kHealthGroup)
                .drawn(-6, 0, kHeroPortrait)
                .spot(-48, 0, 1, 1)
                .quad(kBarsX - kFillWidth / 2 - 1, -9, 2, kFillHeight, kInk)
                .quad(kBarsX - kFillWidth / 2 - 1, 9, 2, kFillHeight, kInk);
        },
        [](Elements& e) {
            barGroup(e, kHealthFill);
            e.drawn(0, 0, kHealthAlternativeFill);
        },
        [](Elements& e) {  // the boss bar group: groove, fill, then a portrait per boss
            e.drawn(0, 0, kBossBarTrough).drawn(0, 0, kBossBarFill);
            for (HudPicture face : {kGorillaPortrait, kGunslingerPortrait, kPhantomPortrait,
                                    kHangmanPortrait, kSamuraiPortrait})
                e.drawn(-kBossFillWidth / 2 - kBossPortraitSide / 2 - 2, 0, face);
        },
        [](Elements& e) { e.drawn(0, 0, kPauseSign).drawn(0, 0, kPauseSignPressed); },
        [](Elements& e) { e.drawn(0, 0, kRunLeftSign).drawn(0, 0, kRunLeftSignPressed); },
    };
    PackWriter pack;
    for (uint16_t res = 0; res < entries; ++res) {
        Elements e(folder, s, square, bar);
        if (res == kKillPanelLayout.res) {
            addKillPanel(pack, scale);
            continue;
        }
        if (res < kKillPanelLayout.res)
            layouts[res](e);
        else if (res == kDojoButton)
            dojoButton(e);
        else
            layouts[res - kTabletHudRootLayout.res](e);
        if (res == options.withoutDojo)
            e.dropLast();
        pack.addComposition(w, h, e.records());
    }
    addWhitePage(pack, folder, page, scale);
    addDrawnPage(pack, folder, page + 3, scale);
    Elements runRight(folder, s, square, bar);
    runRight.drawn(0, 0, kRunRightSign).drawn(0, 0, kRunRightSignPressed);
    pack.addComposition(w, h, runRight.records());
    return pack.build();
}

std::vector<uint8_t> portraitPack(int scale) {
    const uint16_t folder = kPortraitLayout.folder;
    const uint16_t page = kPortraitLayout.res + 1;
    const res::Id square(folder, page + 1), bar(folder, page + 2);
    PackWriter pack;
    for (uint16_t res = 0; res < kPortraitLayout.res; ++res)
        pack.addComposition(0, 0, RecordBuilder().u32(0));
    Elements e(folder, static_cast<float>(scale), square, bar);
    // Child 3 is the portrait the screen takes; the others frame it on the card.
    e.square(0, 0, 1.4f, 1.4f, kInk)
        .square(0, 0, 1.2f, 1.2f, kPortrait)
        .bar(0, -20, 0.6f, 1, kInk)
        .drawn(-10, 0, kAlternativePortrait);
    pack.addComposition(static_cast<uint16_t>(64 * scale), static_cast<uint16_t>(64 * scale),
                        e.records());
    addWhitePage(pack, folder, page, scale);
    addDrawnPage(pack, folder, page + 3, scale);
    return pack.build();
}

namespace {

// The jutsu of each figure group of the panel, in the panel's order.
constexpr int kFigureJutsu[5] = {0, 3, 2, 1, 4};
// Pack 84 after the pointer: the figures' page, then per group its unavailable and its
// available scroll.
constexpr uint16_t kFigurePage = kGestureHint.res + 3;

res::Id figurePicture(int group, bool available) {
    return res::Id(kGestureHint.folder,
                   static_cast<uint16_t>(kFigurePage + 1 + 2 * group + (available ? 1 : 0)));
}

}  // namespace

void addGesturePanel(LayoutPack& pack3) {
    pack3.add(kGesturePanelLayout.res, [](LayoutBuilder& b) {
        b.quad(0, 0, 440, 200, Rgba(24, 22, 26, 200));      // 0 the panel
        b.quad(0, 118, 220, 24, Rgba(236, 226, 204, 255));  // 1 the title strip
        for (int g = 0; g < 5; ++g) {
            // Unavailable, available, and the figure itself: the scroll's edges are the
            // strokes the player draws.
            b.picture(kFigureX[g], kFigureY, figurePicture(g, false));
            b.picture(kFigureX[g], kFigureY, figurePicture(g, true));
            b.spot(kFigureX[g], kFigureY, kFigureWidth, kFigureHeight);
        }
    });
}

namespace {

// A hanging scroll as tall as a figure: wooden rods, paper framed by an ink line along the
// edges the stroke follows, and the jutsu's emblem on a disc of its colour. An unavailable
// one is greyed and faded, its frame broken.
Picture figureScroll(int scale, int jutsu, bool available) {
    const float w = kFigureWidth, h = kFigureHeight;
    const uint8_t* c = kJutsuCardColours[jutsu];
    const auto grey = [available](Rgba v) {
        if (available)
            return v;
        const uint8_t m = static_cast<uint8_t>((v.r * 30 + v.g * 59 + v.b * 11) / 100);
        const uint8_t f = static_cast<uint8_t>(m / 2 + 50);
        return Rgba(f, f, f, v.a);
    };
    const Rgba paper = grey(Rgba(240, 230, 206, 255)), wood = grey(Rgba(120, 78, 40, 255));
    const Rgba ink = grey(kInk), colour = grey(Rgba(c[0], c[1], c[2], 255));
    Sketch k(w, h, static_cast<float>(scale));
    k.rect(2, 3, w - 2, h - 3, paper)
        .shade(3, h - 3, 0.18f, true)
        .rect(3.5f, 6, w - 3.5f, 8, ink)
        .rect(3.5f, h - 8, w - 3.5f, h - 6, ink)
        .rect(3.5f, 6, 5.5f, h - 6, ink)
        .rect(w - 5.5f, 6, w - 3.5f, h - 6, ink);
    if (!available)
        k.rect(3.5f, 40, 5.5f, 50, paper).rect(w - 5.5f, 40, w - 3.5f, 50, paper);
    k.roundRect(0, 0, w, 4.5f, 2, wood)
        .roundRect(0, h - 4.5f, w, h, 2, wood)
        .ellipse(w / 2, h * 0.42f, 15, 15, colour)
        .ellipse(w / 2, h * 0.42f, 12.5f, 12.5f, paper)
        .rect(12, h - 22, w - 12, h - 19, colour)
        .rect(15, h - 16, w - 15, h - 14, colour);
    Picture p = k.picture();
    // The emblem, point by point inside the disc, in the jutsu's colour darkened.
    const float cx = w / 2 * static_cast<float>(scale), cy = h * 0.42f * static_cast<float>(scale);
    const float r = 11 * static_cast<float>(scale);
    const Rgba mark =
        grey(Rgba(static_cast<uint8_t>(c[0] * 0.55), static_cast<uint8_t>(c[1] * 0.55),
                  static_cast<uint8_t>(c[2] * 0.55), 255));
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            const double u = (x + 0.5 - cx) / r, v = (cy - y - 0.5) / r;
            if (u * u + v * v >= 1 || !jutsuEmblem(jutsu, u, v))
                continue;
            uint8_t* px = p.rgba.data() + (static_cast<size_t>(y) * p.width + x) * 4;
            px[0] = mark.r, px[1] = mark.g, px[2] = mark.b, px[3] = available ? 255 : 170;
        }
    }
    return p;
}

constexpr float kBrushWidth = 10, kBrushHeight = 34;

// The tutorial's pointer: a brush, its red-inked tip at the bottom, a paper rim so it reads on
// the dark panel and on the lit figure alike.
Picture brushPointer(int scale) {
    const Rgba rim(236, 226, 204, 255), handle(170, 120, 62, 255), knot(120, 80, 40, 255);
    const Rgba ferrule(206, 164, 62, 255), ink(178, 34, 30, 255);
    Sketch k(kBrushWidth, kBrushHeight, static_cast<float>(scale));
    k.roundRect(2, 0, 8, 21, 2, rim)
        .triangle(0, 19, 10, 19, 5, kBrushHeight, rim)
        .roundRect(3, 1, 7, 19, 1.5f, handle)
        .rect(3, 6, 7, 7, knot)
        .rect(3, 12, 7, 13, knot)
        .rect(2.5f, 17, 7.5f, 20, ferrule)
        .triangle(1.5f, 20, 8.5f, 20, 5, kBrushHeight - 1.5f, ink)
        .shade(3, 8, 0.3f, false);
    return k.picture();
}

}  // namespace

std::vector<uint8_t> gestureHintPack(int scale) {
    PackWriter pack;
    for (uint16_t res = 0; res < kGestureHint.res; ++res)
        pack.addComposition(0, 0, RecordBuilder().u32(0));
    // The brush sweeping across the figure from its left to its right, its tip on the line.
    const uint16_t page = kGestureHint.res + 1;
    const res::Id brush(kGestureHint.folder, static_cast<uint16_t>(page + 1));
    constexpr float kLength = 1.2f;
    const float s = static_cast<float>(scale);
    RecordBuilder clip;
    clip.f32(kLength).u32(1);
    clip.u16(0).u16(1).u32(2);
    for (const auto& [t, x] : {std::pair<float, float>{0, -60}, {kLength, 60}}) {
        clip.f32(t)
            .element(ELEMENT_IMAGE, 0, kQuadFlags)
            .f32s({x * s, kBrushHeight / 2 * s, 1, 1})
            .id(brush);
        clip.f32s({1, 1, 1, 1});
    }
    pack.addAnimation(static_cast<uint16_t>(kBrushWidth * s),
                      static_cast<uint16_t>(kBrushHeight * s), false, clip);
    const Picture picture = brushPointer(scale);
    PicturePage sheet(picture.width, picture.height);
    sheet.place(picture, 0, 0);
    pack.addTexture(kRgbaFormat, static_cast<uint16_t>(sheet.width()),
                    static_cast<uint16_t>(sheet.height()), sheet.rgba(), Storage::Compressed);
    pack.addImage(res::Id(kGestureHint.folder, page), 0, 0, static_cast<uint16_t>(picture.width),
                  static_cast<uint16_t>(picture.height));

    // The figures' scrolls side by side, each group's unavailable one, then its available one.
    std::vector<Picture> scrolls;
    for (int g = 0; g < 5; ++g) {
        for (bool available : {false, true})
            scrolls.push_back(figureScroll(scale, kFigureJutsu[g], available));
    }
    const int sw = scrolls[0].width, sh = scrolls[0].height;
    PicturePage figures(sw * static_cast<int>(scrolls.size()), sh);
    for (size_t i = 0; i < scrolls.size(); ++i)
        figures.place(scrolls[i], sw * static_cast<int>(i), 0);
    pack.addTexture(kRgbaFormat, static_cast<uint16_t>(figures.width()),
                    static_cast<uint16_t>(figures.height()), figures.rgba(), Storage::Compressed);
    for (size_t i = 0; i < scrolls.size(); ++i) {
        pack.addImage(res::Id(kGestureHint.folder, kFigurePage),
                      static_cast<uint16_t>(sw * static_cast<int>(i)), 0, static_cast<uint16_t>(sw),
                      static_cast<uint16_t>(sh));
    }
    return pack.build();
}

void addGestureWords(PackWriter& pack, int scale) {
    // The instruction's strip slides in above the panel with its words on it.
    constexpr float kLength = 0.5f, kFromY = 160, kToY = 118, kWidth = 280, kHeight = 24;
    const float s = static_cast<float>(scale);
    const Rgba c(178, 34, 30, 255);
    RecordBuilder clip;
    clip.f32(kLength).u32(2);
    clip.u16(0).u16(1).u32(2);
    for (const auto& [t, y] : {std::pair<float, float>{0, kFromY}, {kLength, kToY}}) {
        clip.f32(t)
            .element(ELEMENT_COLOR, 0, kQuadFlags)
            .f32s({0, y * s, kWidth * s, kHeight * s, unit(c.r), unit(c.g), unit(c.b), unit(c.a)});
    }
    // The words page is drawn at the pack's scale already.
    clip.u16(0).u16(1).u32(2);
    for (const auto& [t, y] : {std::pair<float, float>{0, kFromY}, {kLength, kToY}}) {
        clip.f32(t)
            .element(ELEMENT_IMAGE, 0, kQuadFlags)
            .f32s({0, y * s, 1, 1})
            .id(gestureInstructionWords());
        clip.f32s({1, 1, 1, 1});
    }
    pack.addAnimation(static_cast<uint16_t>(kWidth * s), static_cast<uint16_t>(kHeight * s), false,
                      clip);
}

const RegisterPart<AddLayouts> kGestureLayoutsPart("gesture panel", &addGesturePanel);
// The controls' layouts, the hero portrait card and the power-gesture hint.
const RegisterPart<WriteFiles> kGameScreenPart("game screen", [](const std::string& folder) {
    return writeBothSizes(folder, pack::kHudFolder,
                          [](int scale) { return hudLayoutPack(scale); }) &&
           writeBothSizes(folder, kPortraitLayout.folder, &portraitPack) &&
           writeBothSizes(folder, kGestureHint.folder, &gestureHintPack);
});

}  // namespace vosk::tools::democontent

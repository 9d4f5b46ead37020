#include "tools/democontent/game_screen_content.h"

#include <functional>
#include <tuple>

#include "engine/scene/key_value.h"
#include "tools/democontent/hud_content.h"
#include "tools/democontent/layout_pack.h"
#include "tools/democontent/tutorial_content.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

const Rgba kHudButtonFace(40, 60, 150, 255);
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
const Rgba kCap(60, 60, 70, 255);
const Rgba kPortrait(236, 226, 204, 255);
const Rgba kBossPortraits[5] = {{120, 80, 40, 255},
                                {90, 90, 90, 255},
                                {60, 140, 60, 255},
                                {140, 20, 20, 255},
                                {20, 20, 140, 255}};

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
constexpr uint16_t kSpare = 17;
constexpr uint16_t kLastLayout = 25;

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

// Where a layout's run buttons sit: 0 both bottom left, 1 both bottom right, 2 one each side.
void runButtons(Elements& e, int layout) {
    const float y = -128;
    const float xs[3][2] = {{-205, -150}, {150, 205}, {-205, 205}};
    e.nested(xs[layout][0], y, kRunButton).nested(xs[layout][1], y, kRunButton);
}

void normalPanel(Elements& e, int layout) {
    e.nested(kPauseX, kPauseY, kPushButton);
    if (layout < 3) {
        runButtons(e, layout);
        e.spot(0, -140, 120, 16).spot(0, 0, 1, 1);
    } else {
        e.spot(0, -140, 120, 16).spot(0, 0, 1, 1);
    }
    e.nested(kPauseX - 40, kPauseY, kPushButton);
}

void bossPanel(Elements& e, int layout) {
    e.nested(kPauseX, kPauseY, kPushButton);
    if (layout < 3)
        runButtons(e, layout);
    e.nested(0, 112, kBossBarGroup);
    e.nested(kPauseX - 40, kPauseY, kPushButton);
}

void hudRoot(Elements& e) {
    e.nested(-150, 128, kStatusGroup)
        .spot(70, 140, 100, 20)
        .spot(70, 118, 100, 16)
        .spot(0, 70, 120, 20)
        .spot(0, 100, 200, 24)
        .square(-225, 0, 0.5f, 0.8f, kArrow)
        .square(225, 0, 0.5f, 0.8f, kArrow);
}

void barGroup(Elements& e, Rgba colour, Rgba alternative) {
    e.bar(0, 0, 1.6f, 1.2f, kCap).bar(0, 0, 1.5f, 1, colour).bar(0, 0, 1.5f, 1, alternative);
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
        [](Elements& e) { barGroup(e, kStamina, kStamina); },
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
                .nested(44, -9, kStaminaGroup)
                .nested(44, 9, kHealthGroup)
                .square(-10, 0, 1.1f, 1.1f, kPortrait)
                .spot(-48, 0, 1, 1);
        },
        [](Elements& e) { barGroup(e, kHealth, kHealthAlternative); },
        [](Elements& e) {  // the boss bar group
            e.bar(0, 0, 3.2f, 2.0f, kInk).bar(0, 0, 3.0f, 1.4f, kBossBarColour);
            for (const Rgba& c : kBossPortraits)
                e.square(-115, 0, 0.7f, 0.7f, c);
        },
        [](Elements& e) { e.square(0, 0, 1, 1, kHudButtonFace).square(0, 0, 1, 1, kPressedFace); },
        [](Elements& e) {
            e.square(0, 0, 1.4f, 1.4f, kRunFace).square(0, 0, 1.4f, 1.4f, kPressedFace);
        },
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
        else if (res != kSpare)
            layouts[res - kTabletHudRootLayout.res](e);
        if (res == options.withoutDojo)
            e.dropLast();
        pack.addComposition(w, h, e.records());
    }
    addWhitePage(pack, folder, page, scale);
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
        .square(-10, 0, 1.1f, 1.1f, kFigureColour);
    pack.addComposition(static_cast<uint16_t>(64 * scale), static_cast<uint16_t>(64 * scale),
                        e.records());
    addWhitePage(pack, folder, page, scale);
    return pack.build();
}

void addGesturePanel(LayoutPack& pack3) {
    pack3.add(kGesturePanelLayout.res, [](LayoutBuilder& b) {
        b.quad(0, 0, 440, 200, Rgba(24, 22, 26, 200));      // 0 the panel
        b.quad(0, 118, 220, 24, Rgba(236, 226, 204, 255));  // 1 the title strip
        for (float x : kFigureX) {
            // Unavailable, available, and the figure itself.
            b.quad(x, kFigureY, kFigureWidth, kFigureHeight, Rgba(90, 90, 96, 255));
            b.quad(x, kFigureY, kFigureWidth, kFigureHeight, kFigureColour);
            b.spot(x, kFigureY, kFigureWidth, kFigureHeight);
        }
    });
}

namespace {

// One animation of a quad moving from (x0, y0) to (x1, y1) in length seconds, not looping.
void addMovingQuad(PackWriter& pack, int scale, float length, float x0, float y0, float x1,
                   float y1, float w, float h, Rgba c) {
    const float s = static_cast<float>(scale);
    RecordBuilder clip;
    clip.f32(length).u32(1);
    clip.u16(0).u16(1).u32(2);
    for (const auto& [t, x, y] : {std::tuple<float, float, float>{0, x0, y0}, {length, x1, y1}}) {
        clip.f32(t)
            .element(ELEMENT_COLOR, 0, kQuadFlags)
            .f32s({x * s, y * s, w * s, h * s, unit(c.r), unit(c.g), unit(c.b), unit(c.a)});
    }
    pack.addAnimation(static_cast<uint16_t>(w * s), static_cast<uint16_t>(h * s), false, clip);
}

}  // namespace

std::vector<uint8_t> gestureHintPack(int scale) {
    PackWriter pack;
    for (uint16_t res = 0; res < kGestureHint.res; ++res)
        pack.addComposition(0, 0, RecordBuilder().u32(0));
    // A pointer sweeping across the figure, from its left to its right.
    addMovingQuad(pack, scale, 1.2f, -60, 0, 60, 0, 14, 14, Rgba(255, 255, 255, 230));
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

}  // namespace vosk::tools::democontent

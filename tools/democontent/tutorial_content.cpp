#include "tools/democontent/tutorial_content.h"

#include <algorithm>

#include "engine/core/rgba.h"
#include "engine/scene/key_value.h"

namespace vosk::tools::democontent {

namespace {

constexpr uint32_t kQuadFlags = ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND;
constexpr uint32_t kOnlyPosition = ELEMENT_NO_ROTATION | ELEMENT_NO_SCALE;
constexpr uint16_t kIndexedQuad = 1;
constexpr float kPanelWidth = 300, kPanelHeight = 56;
constexpr float kButtonWidth = 150, kButtonHeight = 34;

float unit(uint8_t c) {
    return c / 255.0f;
}

RecordBuilder& quad(RecordBuilder& r, float x, float y, float w, float h, Rgba c,
                    uint16_t indexed = 0) {
    return r.element(ELEMENT_COLOR, indexed, kQuadFlags)
        .f32s({x, y, w, h, unit(c.r), unit(c.g), unit(c.b), unit(c.a)});
}

// A step clip: the instruction's panel slides up into place and stays; each clip its own hue.
void addStepClip(PackWriter& pack, uint16_t res, int scale) {
    const float s = static_cast<float>(scale);
    const float hue = static_cast<float>(res % 9) / 9.0f;
    const Rgba c(static_cast<uint8_t>(40 + 120 * hue), static_cast<uint8_t>(30 + 40 * hue),
                 static_cast<uint8_t>(110 - 60 * hue), 220);
    RecordBuilder clip;
    clip.f32(kStepClipLength).u32(1);
    clip.u16(0).u16(1).u32(2);
    for (const auto& [t, y] : {std::pair<float, float>{0, 60}, {kStepClipLength, 100}}) {
        clip.f32(t);
        quad(clip, 0, y * s, kPanelWidth * s, kPanelHeight * s, c);
    }
    pack.addAnimation(static_cast<uint16_t>(kPanelWidth * s),
                      static_cast<uint16_t>(kPanelHeight * s), false, clip);
}

// The skip button: its normal face, its pressed face and its touch area.
void addSkipButton(PackWriter& pack, int scale) {
    const float s = static_cast<float>(scale);
    const float w = kButtonWidth * s, h = kButtonHeight * s;
    RecordBuilder r;
    r.u32(3);
    quad(r, 0, 0, w, h, Rgba(52, 46, 56, 255));
    quad(r, 0, 0, w, h, Rgba(120, 28, 24, 255));
    quad(r, 0, 0, w, h, Rgba(255, 255, 255, 255), kIndexedQuad);
    pack.addComposition(static_cast<uint16_t>(w), static_cast<uint16_t>(h), r);
}

// The skip panel: child 0 the caption's place, child 1 the button.
void addSkipPanel(PackWriter& pack, int scale) {
    const float s = static_cast<float>(scale);
    RecordBuilder r;
    r.u32(2);
    quad(r, 0, 0, kButtonWidth * s, kButtonHeight * s, Rgba(255, 255, 255, 255), kIndexedQuad);
    r.element(ELEMENT_COMPOSITION, 0, kOnlyPosition)
        .f32s({0, 0})
        .id(res::Id(109, kSkipButtonRes))
        .u32(0);
    pack.addComposition(static_cast<uint16_t>(kButtonWidth * s),
                        static_cast<uint16_t>(kButtonHeight * s), r);
}

}  // namespace

const std::vector<ForestArena>& tutorialArenas() {
    static const std::vector<ForestArena> arenas = {
        {11, 480, {{300, 120}}},
        {12, 640, {{360, 220}}},
        {13, 640, {{320, 260}}},
    };
    return arenas;
}

const std::vector<uint16_t>& tutorialStepClips() {
    static const std::vector<uint16_t> clips = {9,  10, 11, 12, 15, 16, 17, 18, 21, 22, 23, 24,
                                                25, 26, 27, 28, 31, 32, 33, 34, 35, 36, 39, 40};
    return clips;
}

bool isTutorialStepClip(uint16_t res) {
    const std::vector<uint16_t>& clips = tutorialStepClips();
    return std::find(clips.begin(), clips.end(), res) != clips.end();
}

bool addTutorialEntry(PackWriter& pack, uint16_t res, int scale) {
    if (isTutorialStepClip(res)) {
        addStepClip(pack, res, scale);
        return true;
    }
    if (res == kSkipButtonRes) {
        addSkipButton(pack, scale);
        return true;
    }
    if (res == kSkipPanelRes) {
        addSkipPanel(pack, scale);
        return true;
    }
    return false;
}

}  // namespace vosk::tools::democontent

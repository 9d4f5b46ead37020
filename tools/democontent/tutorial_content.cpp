#include "tools/democontent/tutorial_content.h"

#include <algorithm>
#include <iterator>

#include "engine/core/rgba.h"
#include "engine/scene/key_value.h"
#include "tools/democontent/words_page.h"

namespace vosk::tools::democontent {

namespace {

constexpr uint32_t kQuadFlags = ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND;
constexpr uint32_t kOnlyPosition = ELEMENT_NO_ROTATION | ELEMENT_NO_SCALE;
constexpr uint16_t kIndexedQuad = 1;
constexpr float kPanelWidth = 440, kPanelHeight = 40;
constexpr int kWordsPixelSize = 16;
constexpr int kAlphaFormat = 4;
// A picture tinted white, drawn where the element puts it.
constexpr uint32_t kWordsFlags = ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND;

// What each step clip says, in clip order.
const char* const kStepWords[] = {
    "Welcome! Tap the lower right to begin",       // 9
    "A tap sends the hero running there",          // 10
    "Hold a finger low on the left to run back",   // 11
    "Well done. On to the next clearing",          // 12
    "Draw a stroke through an enemy to slash it",  // 15
    "Every slash cuts them into pieces",           // 16
    "Stroke through the orb to take its XP",       // 17
    "XP taken",                                    // 18
    "Enemies hit back. Touch to go on",            // 21
    "Keep moving and keep slashing",               // 22
    "Here they come: cut them all down",           // 23
    "Well fought!",                                // 24
    "Fallen enemies may leave health. Touch",      // 25
    "Red orbs heal the hero",                      // 26
    "Stroke through the health orb",               // 27
    "Healed",                                      // 28
    "The clearing is won. Touch to go on",         // 31
    "Walk on to the next clearing",                // 32
    "A power grows as you fight. Touch",           // 33
    "Its gauge fills with every cut",              // 34
    "Press the power button when it is full",      // 35
    "Draw its figure to set it free",              // 36
    "Now use the power on the crew",               // 39
    "The lesson is over. Walk on!",                // 40
};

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
// The map draws it with the level, in level units on every screen, so only its words are
// drawn finer (scale texels to the unit) in the high-resolution pack.
void addStepClip(PackWriter& pack, uint16_t res, int scale) {
    const float hue = static_cast<float>(res % 9) / 9.0f;
    const Rgba c(static_cast<uint8_t>(40 + 120 * hue), static_cast<uint8_t>(30 + 40 * hue),
                 static_cast<uint8_t>(110 - 60 * hue), 220);
    const std::vector<uint16_t>& clips = tutorialStepClips();
    const auto index =
        static_cast<uint16_t>(std::find(clips.begin(), clips.end(), res) - clips.begin());
    const res::Id words(109, static_cast<uint16_t>(kStepWordsPageRes + 1 + index));
    const float fine = 1.0f / static_cast<float>(scale);
    // Two tracks: the panel, and its words on top.
    RecordBuilder clip;
    clip.f32(kStepClipLength).u32(2);
    clip.u16(0).u16(1).u32(2);
    for (const auto& [t, y] : {std::pair<float, float>{0, 60}, {kStepClipLength, 100}}) {
        clip.f32(t);
        quad(clip, 0, y, kPanelWidth, kPanelHeight, c);
    }
    clip.u16(0).u16(1).u32(2);
    for (const auto& [t, y] : {std::pair<float, float>{0, 60}, {kStepClipLength, 100}}) {
        clip.f32(t).element(ELEMENT_IMAGE, 0, kWordsFlags).f32s({0, y, fine, fine}).id(words);
        clip.f32s({1, 1, 1, 1});
    }
    pack.addAnimation(static_cast<uint16_t>(kPanelWidth), static_cast<uint16_t>(kPanelHeight),
                      false, clip);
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
        {11, 512, {{300, 120}}},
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

std::string stepClipWords(uint16_t res) {
    const std::vector<uint16_t>& clips = tutorialStepClips();
    const auto at = std::find(clips.begin(), clips.end(), res);
    const auto index = static_cast<size_t>(at - clips.begin());
    return index < std::size(kStepWords) ? std::string(kStepWords[index]) : std::string();
}

bool addTutorialWords(PackWriter& pack, int scale, std::string& error) {
    std::vector<std::string> lines;
    for (uint16_t res : tutorialStepClips())
        lines.push_back(stepClipWords(res));
    WordsPage page;
    if (!drawWords(lines, kWordsPixelSize * scale, page, error))
        return false;
    const uint16_t at =
        pack.addTexture(kAlphaFormat, page.width, page.height, page.alpha, Storage::Compressed);
    if (at != kStepWordsPageRes) {
        error = "the words page would be entry " + std::to_string(at);
        return false;
    }
    for (const WordsPage::Line& line : page.lines)
        pack.addImage(res::Id(109, at), line.x, line.y, line.width, line.height);
    return true;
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

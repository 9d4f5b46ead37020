#include "tools/democontent/tutorial_content.h"

#include <algorithm>
#include <iterator>

#include "engine/core/rgba.h"
#include "engine/scene/key_value.h"
#include "game/config/pack_numbers.h"
#include "tools/democontent/ninjutsu_content.h"
#include "tools/democontent/words_page.h"

namespace vosk::tools::democontent {

namespace {

constexpr uint32_t kQuadFlags = ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND;
constexpr uint32_t kOnlyPosition = ELEMENT_NO_ROTATION | ELEMENT_NO_SCALE;
constexpr uint16_t kIndexedQuad = 1;
// The instruction's panel rises from kPanelFromY to kPanelY above the clip's centre (the
// screen's middle), so it settles below the HUD's top row and leaves its gauges in sight. On
// the tablet the map draws it above the HUD; its short rise keeps it clear of the portrait there
// too.
constexpr float kPanelWidth = kStepPanelWidth, kPanelHeight = 30;
constexpr float kPanelFromY = 74, kPanelY = 80;
constexpr int kWordsPixelSize = 16;
constexpr int kAlphaFormat = 4;
// A picture tinted white, drawn where the element puts it.
constexpr uint32_t kWordsFlags = ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND;

// What each step clip says, in clip order. The picture node keeps a clip's words up until the
// next picture clip, so a lesson's instruction is the clip before it: 16 stays through the XP
// orb lesson and 26 through the health orb lesson, and the words after each lesson open the
// next picture clip (21, 31). The orb pointer's clips (17, 18, 27, 28) stand over the orb with
// a word or two and an arrow.
const char* const kStepWords[] = {
    "Welcome! Tap the ground on the right to begin",  // 9
    "A tap sends the hero running there",             // 10
    "Hold down low on the left to run back",          // 11
    "Well done. On to the next clearing",             // 12
    "Draw a stroke through an enemy to slash it",     // 15
    "Stroke through the XP orb to take it",           // 16
    "XP orb",                                         // 17
    "XP taken",                                       // 18
    "XP counted! Enemies hit back. Tap to go on",     // 21
    "Keep moving and keep slashing",                  // 22
    "Here they come: cut them all down",              // 23
    "Well fought!",                                   // 24
    "Fallen enemies may leave health. Tap to go on",  // 25
    "Stroke through the red orb to heal the hero",    // 26
    "Red orb",                                        // 27
    "Healed",                                         // 28
    "Healed! The clearing is won. Tap to go on",      // 31
    "Walk on to the next clearing",                   // 32
    "A power grows as you fight. Tap to go on",       // 33
    "Its gauge fills with every cut",                 // 34
    "Pinch to use it (mouse: Ctrl + drag out)",       // 35
    "Draw its figure to set it free",                 // 36
    kJutsuWords[kWindWords],                          // 39
    "The lesson is over. Walk on!",                   // 40
};

// The orb pointer's clips: drawn 85 units above the orb, they point down at it.
bool isOrbPointerClip(uint16_t res) {
    return res == 17 || res == 18 || res == 27 || res == 28;
}

constexpr float kButtonWidth = kSkipButtonWidth, kButtonHeight = kSkipButtonHeight;

float unit(uint8_t c) {
    return c / 255.0f;
}

RecordBuilder& quad(RecordBuilder& r, float x, float y, float w, float h, Rgba c,
                    uint16_t indexed = 0) {
    return r.element(ELEMENT_COLOR, indexed, kQuadFlags)
        .f32s({x, y, w, h, unit(c.r), unit(c.g), unit(c.b), unit(c.a)});
}

Rgba clipHue(uint16_t res) {
    const float hue = static_cast<float>(res % 9) / 9.0f;
    return Rgba(static_cast<uint8_t>(40 + 120 * hue), static_cast<uint8_t>(30 + 40 * hue),
                static_cast<uint8_t>(110 - 60 * hue), 220);
}

res::Id wordsOf(uint16_t res) {
    const std::vector<uint16_t>& clips = tutorialStepClips();
    const auto index =
        static_cast<uint16_t>(std::find(clips.begin(), clips.end(), res) - clips.begin());
    return res::Id(pack::kTutorialFolder, static_cast<uint16_t>(pack::kStepWordsPage + 1 + index));
}

// One track of a step clip: the same quad at its two heights, from the clip's start to its end.
void quadTrack(RecordBuilder& clip, float x, float fromY, float toY, float w, float h, Rgba c) {
    clip.u16(0).u16(1).u32(2);
    for (const auto& [t, y] : {std::pair<float, float>{0, fromY}, {kStepClipLength, toY}}) {
        clip.f32(t);
        quad(clip, x, y, w, h, c);
    }
}

// The clip's words (drawn finer, scale texels to the unit, in the high-resolution pack).
void wordsTrack(RecordBuilder& clip, uint16_t res, float x, float fromY, float toY, int scale) {
    const float fine = 1.0f / static_cast<float>(scale);
    clip.u16(0).u16(1).u32(2);
    for (const auto& [t, y] : {std::pair<float, float>{0, fromY}, {kStepClipLength, toY}}) {
        clip.f32(t)
            .element(ELEMENT_IMAGE, 0, kWordsFlags)
            .f32s({x, y, fine, fine})
            .id(wordsOf(res));
        clip.f32s({1, 1, 1, 1});
    }
}

// A step clip: the instruction's panel slides up into place and stays; each clip its own hue.
// The map draws it with the level, in level units on every screen.
void addStepClip(PackWriter& pack, uint16_t res, int scale) {
    RecordBuilder clip;
    clip.f32(kStepClipLength).u32(2);
    quadTrack(clip, 0, kPanelFromY, kPanelY, kPanelWidth, kPanelHeight, clipHue(res));
    wordsTrack(clip, res, 0, kPanelFromY, kPanelY, scale);
    pack.addAnimation(static_cast<uint16_t>(kPanelWidth), static_cast<uint16_t>(kPanelHeight),
                      false, clip);
}

// An orb pointer's clip: an arrow that drops onto the orb and a small tag with a word or two
// beside it. Its node stands 85 units above the orb, which with the orb at its resting height
// is the lower edge of the step's instruction: the arrow and the tag fit below it, the
// arrow's tip just above the orb.
void addOrbPointerClip(PackWriter& pack, uint16_t res, int scale) {
    constexpr float kDrop = 8, kTagX = 58, kTagY = -48, kTagWidth = 92, kTagHeight = 22;
    const Rgba arrow(36, 30, 44, 255);
    struct Piece {
        float y, w, h;
    };
    // The shaft, then the head narrowing to its tip in four steps.
    const Piece pieces[] = {{-40, 6, 20}, {-52, 22, 4}, {-56, 16, 4}, {-60, 10, 4}, {-64, 4, 4}};
    RecordBuilder clip;
    clip.f32(kStepClipLength).u32(static_cast<uint32_t>(std::size(pieces)) + 2);
    for (const Piece& p : pieces)
        quadTrack(clip, 0, p.y + kDrop, p.y, p.w, p.h, arrow);
    quadTrack(clip, kTagX, kTagY + kDrop, kTagY, kTagWidth, kTagHeight, clipHue(res));
    wordsTrack(clip, res, kTagX, kTagY + kDrop, kTagY, scale);
    pack.addAnimation(static_cast<uint16_t>(kTagX * 2 + kTagWidth), 70, false, clip);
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

// The skip panel: child 0 the caption's place, child 1 the button, both at the foot of the
// screen below the panel's centre.
void addSkipPanel(PackWriter& pack, int scale) {
    const float s = static_cast<float>(scale);
    const float x = -kSkipButtonLeft * s,
                y = -(scale == 1 ? kSkipButtonDown : kLargeSkipButtonDown) * s;
    RecordBuilder r;
    r.u32(2);
    quad(r, x, y, kButtonWidth * s, kButtonHeight * s, Rgba(255, 255, 255, 255), kIndexedQuad);
    r.element(ELEMENT_COMPOSITION, 0, kOnlyPosition)
        .f32s({x, y})
        .id(res::Id(pack::kTutorialFolder, pack::kSkipButton))
        .u32(0);
    pack.addComposition(static_cast<uint16_t>(kButtonWidth * s),
                        static_cast<uint16_t>(-y * 2 + kButtonHeight * s), r);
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

std::string gestureInstruction() {
    return "Stroke across the lit figure";
}

res::Id gestureInstructionWords() {
    return res::Id(pack::kTutorialFolder,
                   static_cast<uint16_t>(pack::kStepWordsPage + 1 + tutorialStepClips().size()));
}

bool addTutorialWords(PackWriter& pack, int scale, std::string& error) {
    std::vector<std::string> lines;
    for (uint16_t res : tutorialStepClips())
        lines.push_back(stepClipWords(res));
    lines.push_back(gestureInstruction());
    for (uint16_t tip : wordedHintTips()) {
        const std::vector<std::string> words = hintClipWords(tip);
        lines.insert(lines.end(), words.begin(), words.end());
    }
    WordsPage page;
    if (!drawWords(lines, kWordsPixelSize * scale, page, error))
        return false;
    const uint16_t at =
        pack.addTexture(kAlphaFormat, page.width, page.height, page.alpha, Storage::Compressed);
    if (at != pack::kStepWordsPage) {
        error = "the words page would be entry " + std::to_string(at);
        return false;
    }
    for (const WordsPage::Line& line : page.lines)
        pack.addImage(res::Id(pack::kTutorialFolder, at), line.x, line.y, line.width, line.height);
    return true;
}

bool addTutorialEntry(PackWriter& pack, uint16_t res, int scale) {
    if (isOrbPointerClip(res)) {
        addOrbPointerClip(pack, res, scale);
        return true;
    }
    if (isTutorialStepClip(res)) {
        addStepClip(pack, res, scale);
        return true;
    }
    if (res == pack::kSkipButton) {
        addSkipButton(pack, scale);
        return true;
    }
    if (res == pack::kSkipPanel) {
        addSkipPanel(pack, scale);
        return true;
    }
    return false;
}

}  // namespace vosk::tools::democontent

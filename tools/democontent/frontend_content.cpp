#include "tools/democontent/frontend_content.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "game/config/pack_numbers.h"
#include "tools/democontent/challenge_content.h"
#include "tools/democontent/chapter_content.h"
#include "tools/democontent/content_parts.h"
#include "tools/democontent/demo_content.h"
#include "tools/democontent/game_screen_content.h"
#include "tools/democontent/layout_pack.h"
#include "tools/democontent/ninjutsu_content.h"
#include "tools/democontent/options_content.h"
#include "tools/democontent/sound_pack.h"
#include "tools/democontent/survival_content.h"
#include "tools/democontent/two_player_content.h"
#include "tools/democontent/words_page.h"
#include "tools/fontbaker/font_baker.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

const char* const kFontFace = kGameFontFace;
const uint8_t kMenuPaper[3] = {236, 226, 204};

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int kRate = kSoundRate;
constexpr int kAlphaFormat = 4;

const Rgba kPaper(kMenuPaper[0], kMenuPaper[1], kMenuPaper[2], 255);
const Rgba kInk(24, 22, 26, 255);
const Rgba kSeal(178, 34, 30, 255);
const Rgba kDialogFace(246, 240, 226, 255);
const Rgba kBarCapacity(70, 64, 72, 255);

// A caption placeholder as wide as a button.
void caption(LayoutBuilder& l, float x, float y) {
    l.spot(x, y, kButtonWidth - 10, 20);
}

// A number in [0, 1) from two integers: the same grove every run.
float hashed(int a, int b) {
    uint32_t h = static_cast<uint32_t>(a) * 2654435761u ^ static_cast<uint32_t>(b) * 40503u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xFFFFu) / 65536.0f;
}

// A bamboo stalk from y0 up past the top, with darker rings and a lit left edge.
void stalk(LayoutBuilder& l, float x, float y0, float w, Rgba body, Rgba ring, Rgba light,
           int seed) {
    const float top = kLayoutHeight / 2.0f + 10;
    l.quad(x, (y0 + top) / 2, w, top - y0, body);
    l.quad(x - w * 0.3f, (y0 + top) / 2, std::max(1.0f, w * 0.2f), top - y0, light);
    const float step = 34 + 20 * hashed(seed, 3);
    for (float y = y0 + step; y < top; y += step)
        l.quad(x, y, w + 2, 3, ring);
}

// The menus' backdrop, drawn as the forest is: a pale sky over a misty grove, near stalks
// and the ground.
void grove(LayoutBuilder& l) {
    const float h = kLayoutHeight, w = kLayoutWidth;
    for (int i = 0; i < 8; ++i) {
        const float t = i / 7.0f;
        l.quad(0, h / 2 - 20 - 40 * i, w, 40,
               Rgba(static_cast<uint8_t>(236 - 50 * t), static_cast<uint8_t>(242 - 26 * t),
                    static_cast<uint8_t>(214 - 48 * t), 255));
    }
    for (int i = 0; i < 16; ++i) {
        const float x = -w / 2 + 14 + i * 31 + 12 * hashed(i, 1);
        stalk(l, x, -h / 2 + 40, 5 + 4 * hashed(i, 2), Rgba(176, 206, 160, 255),
              Rgba(150, 186, 138, 255), Rgba(196, 222, 182, 255), i);
    }
    l.quad(0, -h / 2 + 60, w, 40, Rgba(226, 234, 214, 255));  // mist over the far grove
    for (int i = 0; i < 7; ++i) {
        const float x = -w / 2 + 30 + i * 72 + 24 * hashed(i, 5);
        stalk(l, x, -h / 2 + 30, 10 + 8 * hashed(i, 6), Rgba(70, 128, 62, 255),
              Rgba(44, 92, 40, 255), Rgba(112, 168, 96, 255), 100 + i);
    }
    l.quad(0, -h / 2 + 15, w, 30, Rgba(104, 88, 58, 255));  // the ground
    l.quad(0, -h / 2 + 28, w, 6, Rgba(78, 118, 52, 255));
}

void mainMenu(LayoutBuilder& l) {
    l.group(0, 0, &grove);            // 0
    l.quad(0, 104, 300, 44, kPaper);  // 1: the title's paper strip
    l.button(-90, 60);                // 2 QUEST
    caption(l, -90, 60);              // 3
    l.button(-90, 12);                // 4 SURVIVAL
    caption(l, -90, 12);              // 5
    l.button(-90, -36);               // 6 CHALLENGES
    caption(l, -90, -36);             // 7
    l.button(90, 60);                 // 8 MULTIPLAYER
    caption(l, 90, 60);               // 9
    l.button(90, 12);                 // 10 MORE GAMES
    caption(l, 90, 12);               // 11
    extrasPanelSpot(l);               // 12 extras panel
    l.button(90, -36);                // 13 OPTIONS
    caption(l, 90, -36);              // 14
    l.spot(0, 106, 280, 34);          // 15 the title
    l.quad(0, 84, 300, 4, kInk);      // 16: a brush line under it
}

// The grove with a paper column for a menu's title and buttons, brush lines at its ends. The
// column ends above the extras panel's row at the foot of the screen, also as the tablet
// enlarges it.
void papered(LayoutBuilder& l) {
    grove(l);
    l.quad(0, 17, 220, 266, kPaper);
    l.quad(0, 148, 220, 4, kInk);
    l.quad(0, -114, 220, 4, kInk);
}

// The quest menu's buttons are wider than the others: CHAPTER SELECT needs the room.
constexpr float kQuestButtonWidth = 1.16f;

void questMenu(LayoutBuilder& l) {
    l.group(0, 0, &papered);                  // 0
    l.spot(0, 120, 300, 30);                  // 1 title
    l.wideButton(0, 34, kQuestButtonWidth);   // 2 CHAPTER SELECT
    caption(l, 0, 34);                        // 3
    l.wideButton(0, 76, kQuestButtonWidth);   // 4 CONTINUE
    caption(l, 0, 76);                        // 5
    l.wideButton(0, -50, kQuestButtonWidth);  // 6 NEW GAME
    caption(l, 0, -50);                       // 7
    l.wideButton(0, -92, kQuestButtonWidth);  // 8 BACK
    caption(l, 0, -92);                       // 9
    l.wideButton(0, -8, kQuestButtonWidth);   // 10 TUTORIAL
    extrasPanelSpot(l);                       // 11 extras panel
    caption(l, 0, -8);                        // 12
}

void difficultyMenu(LayoutBuilder& l) {
    l.group(0, 0, &papered);  // 0
    l.spot(0, 120, 300, 30);  // 1 title
    l.button(0, 60);          // 2 EASY
    caption(l, 0, 60);        // 3
    l.button(0, 14);          // 4 NORMAL
    caption(l, 0, 14);        // 5
    l.button(0, -32);         // 6 HARD
    caption(l, 0, -32);       // 7
    l.button(0, -92);         // 8 BACK
    caption(l, 0, -92);       // 9
    extrasPanelSpot(l);       // 10 extras panel
}

void dialog(LayoutBuilder& l) {
    l.quad(0, 0, 400, 220, kDialogFace);  // 0
    l.spot(0, 70, 360, 30);               // 1 first line
    // 2 second line: its width is the wrap width; a short message sits at its centre, and the
    // credits take it as their page of whole lines, between the title and the buttons.
    l.spot(0, 2, 340, 104);
    l.button(-90, -70);            // 3 left
    caption(l, -90, -70);          // 4
    l.button(90, -70);             // 5 right
    caption(l, 90, -70);           // 6
    l.quad(0, 107, 400, 6, kInk);  // 7: a brush line along the top, as on the pause menu
}

void pauseMenu(LayoutBuilder& l) {
    // The face ends above the extras panel's row, also as the tablet enlarges it.
    l.quad(0, 22, 300, 236, kDialogFace);  // 0
    l.quad(0, 137, 300, 6, kInk);          // 1: a brush line along the top
    l.button(0, 90);                       // 2 RESUME
    caption(l, 0, 90);                     // 3
    l.button(0, 48);                       // 4 RESTART
    caption(l, 0, 48);                     // 5
    l.button(0, 6);                        // 6 OPTIONS
    caption(l, 0, 6);                      // 7
    l.button(0, -36);                      // 8 QUIT
    caption(l, 0, -36);                    // 9
    l.button(0, -78);                      // 10 DOJO
    caption(l, 0, -78);                    // 11
    extrasPanelSpot(l);                    // 12 extras panel
    // 13 the title: above the top of a question opened over the menu on every display.
    l.spot(0, 122, 260, 20);
}

// A bar node: its capacity picture, its fill and, for health, the picture the screen drops.
void barNode(LayoutBuilder& l, Rgba fill, bool health) {
    l.bar(0, 0, kBarCapacity);
    l.bar(0, 0, fill);
    if (health)
        l.bar(0, 0, kSeal);
}

// The hero's status: a portrait square, the stamina and health bars, the power gauge's place.
void statusGroup(LayoutBuilder& l) {
    l.quad(-100, 0, 40, 40, kInk);                                              // 0
    l.group(0, -12, [](LayoutBuilder& b) { barNode(b, kStaminaBar, false); });  // 1 stamina
    l.group(0, 12, [](LayoutBuilder& b) { barNode(b, kHealthBar, true); });     // 2 health
    l.picture(-100, 0, kHeroPortraitPicture);                                   // 3
    l.spot(100, 0, 40, 40);                                                     // 4 power gauge
}

void levelComplete(LayoutBuilder& l) {
    l.quad(0, 0, 400, 280, kDialogFace);  // 0
    l.spot(0, 110, 360, 30);              // 1 title
    l.spot(-70, 70, 160, 20);             // 2 STYLE POINTS:
    l.spot(70, 70, 100, 20);              // 3
    l.spot(-70, 44, 160, 20);             // 4 BONUS LIFE:
    l.spot(70, 44, 100, 20);              // 5
    l.button(0, -100);                    // 6 proceed
    caption(l, 0, -100);                  // 7
    l.group(0, -20, &statusGroup);        // 8 hero status
}

void chapterSummary(LayoutBuilder& l) {
    l.quad(0, 0, kLayoutWidth, kLayoutHeight, kPaper);  // 0
    l.spot(0, 120, 300, 30);                            // 1 title
    l.spot(-70, 70, 160, 20);                           // 2 TIME:
    l.spot(80, 70, 120, 20);                            // 3
    l.spot(-70, 40, 160, 20);                           // 4 ENEMIES KILLED:
    l.spot(80, 40, 120, 20);                            // 5
    l.spot(0, 0, 360, 20);                              // 6 new challenges
    l.button(-160, -80);                                // 7 MENU
    caption(l, -160, -80);                              // 8
    l.button(0, -80);                                   // 9 DOJO
    caption(l, 0, -80);                                 // 10
    l.button(160, -80);                                 // 11 CONTINUE
    caption(l, 160, -80);                               // 12
    extrasPanelSpot(l);                                 // 13 extras panel
    l.quad(0, 100, 300, 4, kSeal);                      // 14: dropped by the screen
}

std::vector<int16_t> silence(double seconds) {
    return std::vector<int16_t>(static_cast<size_t>(seconds * kRate), 0);
}

// A plucked note added into samples from `start` seconds: a sine with its octave, struck and
// dying away to nothing by its end.
void note(std::vector<int16_t>& samples, double start, double length, double frequency,
          double loudness) {
    const size_t first = static_cast<size_t>(start * kRate);
    const size_t n = static_cast<size_t>(length * kRate);
    for (size_t i = 0; i < n && first + i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double fade = 1.0 - static_cast<double>(i) / n;
        const double envelope = std::min(1.0, t * 200) * fade * fade;
        const double v =
            std::sin(2 * kPi * frequency * t) + 0.3 * std::sin(4 * kPi * frequency * t);
        const double mixed = samples[first + i] + v * envelope * loudness * 12000;
        samples[first + i] = static_cast<int16_t>(std::max(-32000.0, std::min(32000.0, mixed)));
    }
}

bool bake(int pixelSize, int outline, BakedFont& font, std::string& error) {
    BakeOptions options;
    options.fontPath = kFontFace;
    options.pixelSize = pixelSize;
    options.outline = outline;
    return bakeFont(options, font, error);
}

}  // namespace

void menuGrove(LayoutBuilder& l) {
    grove(l);
}

void paperedGrove(LayoutBuilder& l) {
    papered(l);
}

void buttonCaption(LayoutBuilder& l, float x, float y) {
    caption(l, x, y);
}

void extrasPanelSpot(LayoutBuilder& l) {
    l.spot(-200, -138, 60, 40);
}

void addFrontEndLayouts(LayoutPack& pack3) {
    pack3.add(kMainMenuLayout.res, &mainMenu);
    pack3.add(kQuestMenuLayout.res, &questMenu);
    pack3.add(kDifficultyMenuLayout.res, &difficultyMenu);
    pack3.add(kDialogLayout.res, &dialog);
    pack3.add(kPauseMenuLayout.res, &pauseMenu);
    pack3.add(kLevelCompleteLayout.res, &levelComplete);
    pack3.add(kChapterSummaryLayout.res, &chapterSummary);
}

void addFrontEndSounds(SoundPack& pack121) {
    // Game over: three falling notes and a low one.
    std::vector<int16_t> samples = silence(1.2);
    note(samples, 0.0, 0.3, 659.3, 0.8);
    note(samples, 0.22, 0.3, 523.3, 0.8);
    note(samples, 0.44, 0.3, 440.0, 0.8);
    note(samples, 0.66, 0.54, 220.0, 1.0);
    pack121.add(kGameOverSound.res, pcm16Wave(samples, kSoundRate));
    // A chapter's end: four rising notes and a chord.
    samples = silence(1.4);
    note(samples, 0.0, 0.25, 392.0, 0.7);
    note(samples, 0.18, 0.25, 440.0, 0.7);
    note(samples, 0.36, 0.25, 523.3, 0.7);
    note(samples, 0.54, 0.25, 587.3, 0.7);
    for (double f : {392.0, 523.3, 659.3})
        note(samples, 0.72, 0.68, f, 0.5);
    pack121.add(kChapterSummarySound.res, pcm16Wave(samples, kSoundRate));
}

std::vector<uint8_t> messagePack() {
    std::map<int, std::string> texts = {
        {1, "Your story progress, experience and upgrades will be lost."},
        {2, "START A NEW GAME?"},
        {6, "GAME OVER"},
        {7, "The level starts again from its beginning."},
        {8, "RESTART THE LEVEL?"},
        // Both the quit question and the end of a two-player game show 10 over 9.
        {9, "This game ends here and you go back to the menu."},
        {10, "LEAVING THE GAME"},
        {32, "Draw quick strokes through the enemies to slash them."},
        {33,
         "Buy life and stamina upgrades in the dojo. What you buy in a level is yours once "
         "you reach a checkpoint."},
        {34, "Every slash costs stamina: wait a moment for it to come back."},
        {35, "Red orbs heal you: run or leap into them before they drift away."},
        {36, "Swordsmen and chiefs parry from the front: cut them from behind."},
        {38, "The gorilla lands where you are heading: turn while it is in the air."},
        {39, "Leap over the gunslinger's bullets and cut him as soon as he shows."},
        {40, "The phantom cannot be hurt while its monkeys live: cut them first."},
        {41, "Leave the hangman's mines alone and cut his figure below the rope."},
        {42, "Slash every ghost the samurai calls up before he dashes through it."},
        {43, "A ghost left standing wounds you as the samurai dashes past."},
        {44, "SKIP THE TUTORIAL?"},
        {45, "You can play it again from the quest menu."},
        {kMultiplayerHintText.res, kMultiplayerHint},
        {66, "If you enjoy Inkblade, please take a moment to rate it. Thank you!"},
    };
    texts.merge(chapterMessages());
    texts.merge(creditsMessages());
    texts.merge(survivalMessages());
    texts.merge(ninjutsuMessages());
    texts.merge(challengeMessages());
    PackWriter pack;
    const int count = texts.rbegin()->first + 1;
    for (int n = 0; n < count; ++n) {
        const auto it = texts.find(n);
        pack.addText(it != texts.end() ? it->second : std::string());
    }
    return pack.build();
}

std::vector<uint8_t> themePack() {
    // Sixteen beats of a pentatonic tune at 120 beats a minute; every note has died away by
    // the end, so the loop joins without a click.
    constexpr double kBeat = 0.25;
    const double tune[] = {440.0, 523.3, 587.3, 659.3, 587.3, 523.3, 440.0, 392.0,
                           440.0, 587.3, 659.3, 784.0, 659.3, 587.3, 523.3, 440.0};
    std::vector<int16_t> samples = silence(16 * kBeat);
    for (int i = 0; i < 16; ++i) {
        note(samples, i * kBeat, kBeat, tune[i], 0.5);
        if (i % 4 == 0)
            note(samples, i * kBeat, 4 * kBeat - 0.01, tune[i] / 2, 0.35);
    }
    PackWriter pack;
    pack.addFile("wav", pcm16Wave(samples, kSoundRate), Storage::Compressed);
    return pack.build();
}

namespace {

// An outlined font's two layers on one page, the outlines' above the glyphs', so a label's
// outline and glyphs, and neighbouring labels of the font, draw in one batch.
BakedFont onOnePage(BakedFont font) {
    if (font.kind != 1)
        return font;
    font.page.insert(font.page.end(), font.secondPage.begin(), font.secondPage.end());
    font.secondPage.clear();
    for (FontGlyph& g : font.glyphs)
        g.secondY = static_cast<uint16_t>(g.secondY + font.pageHeight);
    font.pageHeight = static_cast<uint16_t>(font.pageHeight * 2);
    return font;
}

}  // namespace

bool fontPack(int scale, std::vector<uint8_t>& out, std::string& error) {
    BakedFont caption, banner, title, small;
    if (!bake(16 * scale, scale, caption, error) || !bake(28 * scale, 2 * scale, banner, error) ||
        !bake(24 * scale, 2 * scale, title, error) || !bake(12 * scale, 0, small, error)) {
        return false;
    }
    // The fonts take their numbers: captions, banners, titles, small texts; their pages
    // follow them, one a font.
    PackWriter pack;
    uint16_t nextPage = 4;
    std::vector<BakedFont> paged;
    const auto addFont = [&](const BakedFont& baked) {
        const BakedFont& font = paged.emplace_back(onOnePage(baked));
        const res::Id page(pack::kFontFolder, nextPage++);
        pack.addFont(font.kind, font.lineHeight, font.ascent,
                     fontData(font.kind, font.glyphs, page, font.kind == 1 ? page : res::Id()),
                     Storage::Compressed);
    };
    paged.reserve(4);
    addFont(caption);
    addFont(banner);
    addFont(title);
    addFont(small);
    for (const BakedFont& font : paged)
        pack.addTexture(kAlphaFormat, font.pageWidth, font.pageHeight, font.page,
                        Storage::Compressed);
    out = pack.build();
    return true;
}

const RegisterPart<AddLayouts> kFrontEndLayoutsPart("front end", &addFrontEndLayouts);
const RegisterPart<AddSounds> kFrontEndSoundsPart("front end", &addFrontEndSounds);
// The fonts, the texts and the menu theme.
const RegisterPart<WriteFiles> kFrontEndPart("front end", [](const std::string& folder) {
    std::string error;
    std::vector<uint8_t> fonts[2];
    if (!fontPack(1, fonts[0], error) || !fontPack(kHighResolutionScale, fonts[1], error)) {
        std::fprintf(stderr, "could not bake the fonts from %s: %s\n", kFontFace, error.c_str());
        return false;
    }
    return writeBothSizes(folder, pack::kFontFolder,
                          [&](int scale) { return fonts[scale == 1 ? 0 : 1]; }) &&
           writeBothSizes(folder, pack::kMessageFolder, [](int) { return messagePack(); }) &&
           writeBothSizes(folder, pack::kMenuThemeFolder, [](int) { return themePack(); });
});

}  // namespace vosk::tools::democontent

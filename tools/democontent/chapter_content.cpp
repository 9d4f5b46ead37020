#include "tools/democontent/chapter_content.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/key_value.h"
#include "game/config/pack_numbers.h"
#include "tools/democontent/content_parts.h"
#include "tools/democontent/demo_content.h"
#include "tools/democontent/frontend_content.h"
#include "tools/democontent/layout_pack.h"
#include "tools/democontent/ninjutsu_content.h"
#include "tools/democontent/sketch.h"
#include "tools/democontent/words_page.h"

namespace vosk::tools::democontent {

namespace {

constexpr int kRgbaFormat = 1;
constexpr uint32_t kOnlyPosition = ELEMENT_NO_ROTATION | ELEMENT_NO_SCALE;
constexpr uint32_t kScaledPicture = ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND;

// A card, in points: a picture of its place above a band with its number.
constexpr float kChapterCardWidth = 210, kChapterCardHeight = 150;
// The card stands this much above the centre of the screen.
constexpr float kCardLift = 25;
// A chapter picture, in points.
constexpr float kPictureWidth = 180, kPictureHeight = 110;
constexpr int kGap = 2;

const Rgba kPaper(236, 226, 204, 255);
const Rgba kInk(24, 22, 26, 255);
const Rgba kSeal(178, 34, 30, 255);
const Rgba kWhite(250, 246, 236, 255);

// Pack 2 from kChapterArtStart: the cards' page, their pictures, the chapter pictures' page,
// their pictures and their clips.
constexpr uint16_t kCardPage = kChapterArtStart;
constexpr uint16_t kFirstCardPicture = kCardPage + 1;
constexpr uint16_t kJutsuPage = kFirstCardPicture + 2 * kChapterCount;
constexpr uint16_t kFirstJutsuPicture = kJutsuPage + 1;
constexpr uint16_t kFirstJutsuClip = kFirstJutsuPicture + kChapterPictureCount;
constexpr uint16_t kChapterArtEnd = kFirstJutsuClip + kChapterPictureCount;

int powerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

// ---- Layouts ----

// Node 0 grows on the tablet: it holds what may grow, the grove and the buttons' band.
void selectBackdrop(LayoutBuilder& l) {
    menuGrove(l);
    l.quad(0, -128, 480, 44, kPaper);
    l.quad(0, -106, 480, 3, kInk);
}

void caption(LayoutBuilder& l, float x, float y) {
    l.spot(x, y, kButtonWidth - 10, 20);
}

void chapterSelect(LayoutBuilder& l) {
    l.group(0, 0, &selectBackdrop);  // 0
    l.spot(0, 136, 300, 30);         // 1 title
    // 2 to 7: the numbers' places; a number sits at half its place's height.
    for (int i = 0; i < kChapterCount; ++i)
        l.spot(60.0f * i - 150, -86, 30, 24);
    l.spot(0, 0, kChapterCardSpacing / 1.2f, 1);  // 8: the cards' spacing, less a fifth
    rowButton(l, kRowButtonX, -128);              // 9 DOJO, 10
    rowButton(l, -kRowButtonX, -128);             // 11 BACK, 12
    rowButton(l, 0, -128);                        // 13 PLAY, 14
    // Paper under the title and the numbers, which keep their places on every display.
    l.quad(0, 136, 320, 34, kPaper);  // 15
    l.quad(0, 119, 320, 3, kInk);     // 16
    l.quad(0, -74, 360, 26, kPaper);  // 17
}

// The ink-washed night behind a picture, and the paper it is shown on.
void pictureBackdrop(LayoutBuilder& l) {
    l.quad(0, 0, kLayoutWidth, kLayoutHeight, Rgba(34, 32, 40, 255));
    l.quad(0, 0, 440, 296, kPaper);
    l.quad(0, 145, 440, 6, kInk);
    l.quad(0, -145, 440, 6, kInk);
}

void chapterPicture(LayoutBuilder& l, int picture) {
    l.group(0, 0, &pictureBackdrop);  // 0
    l.spot(0, 118, 400, 30);          // 1 title
    l.spot(0, -62, 400, 44);          // 2 words, wrapped to this width
    l.button(0, -122);                // 3 DONE
    caption(l, 0, -122);              // 4
    l.animation(
        0, 30,
        res::Id(pack::kInterfaceFolder, static_cast<uint16_t>(kFirstJutsuClip + picture)));  // 5
    l.quad(0, 30, 196, 126, kInk);  // 6: the picture's frame
}

// ---- Cards ----

// The seven strokes of a digit in the box from (x, y), w wide and h high.
void digit(Sketch& s, int n, float x, float y, float w, float h, Rgba c) {
    const float width = 2.6f;
    const float m = y + h / 2, b = y + h, r = x + w;
    // a top, b upper right, c lower right, d bottom, e lower left, f upper left, g middle
    const char* strokes[] = {"", "bc", "abged", "abgcd", "fgbc", "afgcd", "afgedc"};
    for (const char* p = strokes[std::clamp(n, 0, 6)]; *p; ++p) {
        switch (*p) {
            case 'a':
                s.line(x, y, r, y, width, c);
                break;
            case 'b':
                s.line(r, y, r, m, width, c);
                break;
            case 'c':
                s.line(r, m, r, b, width, c);
                break;
            case 'd':
                s.line(x, b, r, b, width, c);
                break;
            case 'e':
                s.line(x, m, x, b, width, c);
                break;
            case 'f':
                s.line(x, y, x, m, width, c);
                break;
            case 'g':
                s.line(x, m, r, m, width, c);
                break;
            default:
                break;
        }
    }
}

// The scene area of a card: x 8 to 202, y 8 to 122.
void bambooScene(Sketch& s) {
    s.rect(8, 8, 202, 122, Rgba(206, 226, 180, 255));
    for (int i = 0; i < 9; ++i) {
        const float x = 18 + i * 22 + (i % 3) * 3;
        const Rgba body = i % 2 ? Rgba(70, 128, 62, 255) : Rgba(112, 168, 96, 255);
        s.line(x, 8, x, 122, 5 + (i % 3), body);
        for (float y = 20 + i % 4 * 6; y < 122; y += 26)
            s.line(x - 4, y, x + 4, y, 2, Rgba(44, 92, 40, 255));
        s.triangle(x, 30 + i * 7, x + 20, 24 + i * 7, x + 18, 30 + i * 7, Rgba(60, 120, 52, 255));
    }
    s.rect(8, 110, 202, 122, Rgba(104, 88, 58, 255));
}

void villageScene(Sketch& s) {
    s.rect(8, 8, 202, 122, Rgba(244, 214, 170, 255));
    s.ellipse(160, 36, 14, 14, Rgba(230, 120, 70, 255));
    s.rect(8, 98, 202, 122, Rgba(120, 100, 70, 255));
    for (int i = 0; i < 4; ++i) {
        const float x = 22 + i * 46, top = 62 + (i % 2) * 8;
        s.rect(x, top, x + 34, 100, Rgba(222, 206, 176, 255));
        s.rect(x + 12, top + 16, x + 22, 100, Rgba(90, 64, 44, 255));
        s.triangle(x - 8, top + 2, x + 17, top - 22, x + 42, top + 2, Rgba(58, 46, 52, 255));
    }
}

void portScene(Sketch& s) {
    s.rect(8, 8, 202, 122, Rgba(200, 222, 236, 255));
    s.rect(8, 74, 202, 122, Rgba(52, 96, 150, 255));
    for (int i = 0; i < 6; ++i)
        s.line(14 + i * 32, 86 + (i % 2) * 14, 34 + i * 32, 86 + (i % 2) * 14, 2, kWhite);
    s.rect(8, 66, 90, 76, Rgba(110, 82, 56, 255));  // the pier
    for (float x : {20.0f, 50.0f, 80.0f})
        s.line(x, 76, x, 104, 4, Rgba(90, 66, 44, 255));
    s.triangle(120, 72, 170, 72, 160, 82, Rgba(90, 60, 40, 255));  // a boat
    s.line(145, 72, 145, 34, 2, kInk);
    s.triangle(146, 36, 146, 68, 172, 68, kWhite);
}

void shipScene(Sketch& s) {
    s.rect(8, 8, 202, 122, Rgba(60, 70, 110, 255));
    s.ellipse(40, 30, 10, 10, Rgba(236, 230, 200, 255));
    s.rect(8, 96, 202, 122, Rgba(30, 52, 90, 255));
    s.triangle(36, 78, 176, 78, 156, 102, Rgba(72, 44, 30, 255));
    s.rect(36, 78, 176, 86, Rgba(72, 44, 30, 255));
    s.line(106, 80, 106, 20, 3, kInk);
    s.rect(80, 26, 132, 66, Rgba(226, 218, 196, 255));
    s.triangle(106, 18, 126, 22, 106, 26, kSeal);
    for (int i = 0; i < 5; ++i)
        s.line(14 + i * 40, 108, 40 + i * 40, 108, 2, Rgba(120, 150, 190, 255));
}

void stairwayScene(Sketch& s) {
    s.rect(8, 8, 202, 122, Rgba(222, 228, 236, 255));
    s.triangle(8, 122, 110, 22, 202, 122, Rgba(120, 126, 140, 255));
    s.triangle(80, 52, 110, 22, 140, 52, kWhite);
    for (int i = 0; i < 8; ++i) {
        const float y = 118 - i * 9, half = 26 - i * 2.4f;
        s.rect(105 - half, y - 4, 105 + half, y, Rgba(170, 160, 150, 255));
    }
    s.line(84, 50, 84, 84, 4, kSeal);
    s.line(126, 50, 126, 84, 4, kSeal);
    s.line(76, 50, 134, 50, 5, kSeal);
    s.line(80, 58, 130, 58, 3, kSeal);
}

void sakuraScene(Sketch& s) {
    s.rect(8, 8, 202, 122, Rgba(250, 232, 236, 255));
    s.rect(8, 104, 202, 122, Rgba(120, 146, 90, 255));
    s.line(104, 120, 96, 60, 8, Rgba(84, 56, 50, 255));
    s.line(98, 70, 64, 44, 4, Rgba(84, 56, 50, 255));
    s.line(100, 66, 140, 40, 4, Rgba(84, 56, 50, 255));
    const float blossoms[][3] = {{60, 40, 22}, {100, 34, 26}, {142, 40, 22},
                                 {78, 58, 18}, {124, 58, 18}, {100, 50, 20}};
    for (const auto& b : blossoms)
        s.ellipse(b[0], b[1], b[2], b[2] * 0.75f, Rgba(238, 150, 180, 255));
    for (int i = 0; i < 12; ++i)
        s.ellipse(20 + i * 15.0f, 80 + (i * 37 % 30), 2.5f, 1.6f, Rgba(236, 140, 170, 255));
}

using Scene = void (*)(Sketch&);
const Scene kScenes[kChapterCount] = {&bambooScene, &villageScene,  &portScene,
                                      &shipScene,   &stairwayScene, &sakuraScene};
const char* const kPlaceNames[kChapterCount] = {"BAMBOO FOREST", "VILLAGE",  "PORT",
                                                "SHIP",          "STAIRWAY", "SAKURA GROVE"};

// Words in the game's face laid into a picture in one colour, their left end at x and their
// middle at y (points from the top left); false when the face cannot be read.
bool writeWords(Picture& picture, const std::string& text, float pointSize, float x, float y,
                Rgba colour, int scale) {
    WordsPage page;
    std::string error;
    if (!drawWords({text}, static_cast<int>(pointSize * scale), page, error) ||
        page.lines.empty()) {
        std::fprintf(stderr, "a chapter card has no words: %s\n", error.c_str());
        return false;
    }
    const WordsPage::Line& line = page.lines.front();
    const int left = static_cast<int>(x * scale);
    const int top = static_cast<int>(y * scale) - line.height / 2;
    for (int row = 0; row < line.height; ++row) {
        // The page's rows count from its bottom, the picture's from its top.
        const int pageRow = line.y + line.height - 1 - row;
        const int py = top + row;
        if (py < 0 || py >= picture.height)
            continue;
        for (int col = 0; col < line.width; ++col) {
            const int px = left + col;
            if (px < 0 || px >= picture.width)
                continue;
            const int a = page.alpha[static_cast<size_t>(pageRow) * page.width + line.x + col];
            uint8_t* out = picture.rgba.data() + (static_cast<size_t>(py) * picture.width + px) * 4;
            const uint8_t c[3] = {colour.r, colour.g, colour.b};
            for (int k = 0; k < 3; ++k)
                out[k] = static_cast<uint8_t>((c[k] * a + out[k] * (255 - a)) / 255);
        }
    }
    return true;
}

Picture drawCard(int chapter, bool locked, int scale) {
    Sketch s(kChapterCardWidth, kChapterCardHeight, static_cast<float>(scale));
    s.roundRect(0, 0, kChapterCardWidth, kChapterCardHeight, 8, kInk);
    s.roundRect(4, 4, kChapterCardWidth - 4, kChapterCardHeight - 4, 5, kPaper);
    kScenes[chapter](s);
    s.rect(8, 121, 202, 123, kInk);
    // The chapter's seal and its number.
    s.rect(12, 125, 34, 145, kSeal);
    digit(s, chapter + 1, 18, 128, 10, 14, kWhite);
    if (locked) {
        // Dimmed under ink, with a padlock in the middle.
        s.rect(4, 4, kChapterCardWidth - 4, kChapterCardHeight - 4, Rgba(20, 18, 24, 170));
        const Rgba metal(196, 184, 150, 255);
        s.line(92, 56, 92, 44, 5, metal);
        s.line(118, 56, 118, 44, 5, metal);
        s.line(92, 44, 98, 36, 5, metal);
        s.line(118, 44, 112, 36, 5, metal);
        s.line(98, 36, 112, 36, 5, metal);
        s.roundRect(82, 54, 128, 90, 5, metal);
        s.ellipse(105, 68, 4, 4, kInk);
        s.line(105, 70, 105, 80, 3, kInk);
    }
    // The place's name on the band beside its seal, greyed on a locked card.
    Picture card = s.picture();
    writeWords(card, kPlaceNames[chapter], 13, 42, 135.5f, locked ? Rgba(120, 112, 104, 255) : kInk,
               scale);
    return card;
}

// ---- Chapter pictures ----

// By picture number: the jutsu each one brings.
void fireMotif(Sketch& s) {
    s.triangle(70, 84, 90, 24, 110, 84, Rgba(214, 58, 32, 255));
    s.triangle(78, 84, 92, 44, 104, 84, Rgba(246, 160, 40, 255));
    s.triangle(86, 84, 92, 62, 98, 84, Rgba(252, 230, 120, 255));
}

void waterMotif(Sketch& s) {
    for (int i = 0; i < 4; ++i) {
        const float y = 40 + i * 12;
        for (int j = 0; j < 3; ++j)
            s.ellipse(70 + j * 20 + (i % 2) * 10, y, 10, 5, Rgba(40, 110, 200, 255));
    }
    s.ellipse(90, 32, 6, 9, Rgba(120, 190, 240, 255));
}

void windMotif(Sketch& s) {
    for (int i = 0; i < 3; ++i) {
        const float y = 36 + i * 18;
        s.line(60, y, 110, y, 3, Rgba(70, 130, 110, 255));
        s.line(110, y, 120, y - 8, 3, Rgba(70, 130, 110, 255));
        s.line(120, y - 8, 112, y - 14, 3, Rgba(70, 130, 110, 255));
    }
}

void earthMotif(Sketch& s) {
    s.triangle(60, 84, 80, 40, 100, 84, Rgba(120, 86, 54, 255));
    s.triangle(84, 84, 104, 30, 124, 84, Rgba(150, 110, 70, 255));
    s.rect(56, 82, 126, 88, Rgba(90, 66, 44, 255));
}

void furyMotif(Sketch& s) {
    s.line(62, 30, 118, 84, 5, kSeal);
    s.line(118, 30, 62, 84, 5, kSeal);
    s.line(90, 24, 90, 90, 4, kInk);
}

// Picture n unlocks the power figure of active flag n: 1 is EARTH's and 3 is WATER's.
const Scene kMotifs[kChapterPictureCount] = {&fireMotif, &earthMotif, &windMotif, &waterMotif,
                                             &furyMotif};

Picture drawJutsu(int picture, int scale) {
    Sketch s(kPictureWidth, kPictureHeight, static_cast<float>(scale));
    s.rect(0, 0, kPictureWidth, kPictureHeight, kPaper);
    s.ellipse(90, 56, 46, 46, kInk);
    s.ellipse(90, 56, 40, 40, kPaper);
    kMotifs[picture](s);
    // The school's seal in the corner, stamped as a brush leaves it: a worn rim round a
    // cross-barred mark cut in the paper's colour.
    s.roundRect(150, 10, 170, 30, 3, kSeal)
        .roundRect(151.6f, 11.6f, 168.4f, 28.4f, 2.4f, kPaper)
        .roundRect(152.6f, 12.6f, 167.4f, 27.4f, 2, kSeal)
        .line(155, 16, 165, 16, 1.3f, kPaper)
        .line(160, 16, 160, 25, 1.3f, kPaper)
        .line(156, 21, 164, 21, 1.1f, kPaper)
        .line(156.5f, 25, 163.5f, 25, 1.1f, kPaper)
        .ellipse(153.5f, 26.5f, 1, 0.8f, Rgba(210, 90, 80, 255));
    return s.picture();
}

// A page of pictures, `columns` to a row from the top left, and their images.
void addPage(PackWriter& pack, uint16_t pageRes, const std::vector<Picture>& pictures,
             int columns) {
    const int w = pictures.front().width + kGap, h = pictures.front().height + kGap;
    const int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    PicturePage page(powerOfTwoAtLeast(columns * w), powerOfTwoAtLeast(rows * h));
    for (size_t i = 0; i < pictures.size(); ++i)
        page.place(pictures[i], static_cast<int>(i % columns) * w,
                   static_cast<int>(i / columns) * h);
    pack.addTexture(kRgbaFormat, static_cast<uint16_t>(page.width()),
                    static_cast<uint16_t>(page.height()), page.rgba(), Storage::Compressed);
    const res::Id pageId(2, pageRes);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const int top = static_cast<int>(i / columns) * h;
        pack.addImage(pageId, static_cast<uint16_t>(static_cast<int>(i % columns) * w),
                      static_cast<uint16_t>(page.bottomRow(top, pictures[i].height)),
                      static_cast<uint16_t>(pictures[i].width),
                      static_cast<uint16_t>(pictures[i].height));
    }
}

// A slow swell of the picture, looped: 1, 1.06, 1 over two seconds.
RecordBuilder swell(res::Id picture) {
    RecordBuilder clip;
    clip.f32(2.0f).u32(1);
    clip.u16(0).u16(1).u32(3);
    for (const auto& [t, k] : {std::pair<float, float>{0, 1}, {1.0f, 1.06f}, {2.0f, 1}}) {
        clip.f32(t)
            .element(ELEMENT_IMAGE, 0, kScaledPicture)
            .f32s({0, 0, k, k})
            .id(picture)
            .f32s({1, 1, 1, 1});
    }
    return clip;
}

}  // namespace

void addChapterLayouts(LayoutPack& pack3) {
    pack3.add(kChapterSelectLayout.res, &chapterSelect);
    for (int i = 0; i < kChapterPictureCount; ++i) {
        // Picture 3 has layout {3,25} and picture 2 {3,26}.
        const int picture = i == 2 ? 3 : i == 3 ? 2 : i;
        pack3.add(static_cast<uint16_t>(pack::kFirstPictureLayout + i),
                  [picture](LayoutBuilder& l) { chapterPicture(l, picture); });
    }
}

void addChapterCards(PackWriter& pack2, int scale, uint16_t end) {
    const float s = static_cast<float>(scale);
    const auto size = [s](float points) { return static_cast<uint16_t>(std::lround(points * s)); };
    for (int i = 0; i < 2 * kChapterCount; ++i) {
        RecordBuilder card;
        card.u32(1)
            .element(ELEMENT_IMAGE, 0, kOnlyPosition | ELEMENT_NO_COLOR | ELEMENT_NO_BLEND)
            .f32s({0, kCardLift * s})
            .id(res::Id(pack::kInterfaceFolder, static_cast<uint16_t>(kFirstCardPicture + i)));
        pack2.addComposition(size(kChapterCardWidth), size(kChapterCardHeight), card);
    }
    std::vector<Picture> cards;
    for (int i = 0; i < kChapterCount; ++i) {
        cards.push_back(drawCard(i, false, scale));
        cards.push_back(drawCard(i, true, scale));
    }
    addPage(pack2, kCardPage, cards, 4);
    std::vector<Picture> pictures;
    for (int i = 0; i < kChapterPictureCount; ++i)
        pictures.push_back(drawJutsu(i, scale));
    addPage(pack2, kJutsuPage, pictures, 2);
    for (int i = 0; i < kChapterPictureCount; ++i) {
        pack2.addAnimation(
            size(kPictureWidth), size(kPictureHeight), true,
            swell(res::Id(pack::kInterfaceFolder, static_cast<uint16_t>(kFirstJutsuPicture + i))));
    }
    for (int i = kChapterArtEnd; i < end; ++i)
        pack2.addComposition(0, 0, RecordBuilder().u32(0));
}

namespace {

// A new jutsu's page: what it does, then how to call it.
std::string jutsuPage(int jutsu) {
    return std::string(kJutsuWords[jutsu]) + ". Draw its figure once the gauge is full.";
}

}  // namespace

std::map<int, std::string> chapterMessages() {
    return {
        {3, "The chapter starts from its first level; your upgrades stay with you."},
        {4, "PLAY THIS CHAPTER?"},
        {46, "WINDJUTSU"},
        {47, jutsuPage(kWindWords)},
        {48, "EARTHJUTSU"},
        {49, jutsuPage(kEarthWords)},
        {50, "FIREJUTSU"},
        {51, jutsuPage(kFireWords)},
        {52, "WATERJUTSU"},
        {53, jutsuPage(kWaterWords)},
        {54, "FURYJUTSU"},
        {55, jutsuPage(kFuryWords)},
    };
}

const RegisterPart<AddLayouts> kChapterLayoutsPart("chapters", &addChapterLayouts);

}  // namespace vosk::tools::democontent

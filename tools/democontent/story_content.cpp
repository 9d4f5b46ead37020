#include "tools/democontent/story_content.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "engine/core/rgba.h"
#include "engine/scene/key_value.h"
#include "game/config/pack_numbers.h"
#include "tools/democontent/content_parts.h"
#include "tools/democontent/demo_content.h"
#include "tools/democontent/layered_art.h"
#include "tools/democontent/options_content.h"
#include "tools/democontent/sketch.h"
#include "tools/democontent/sound_pack.h"
#include "tools/democontent/story_backdrops.h"
#include "tools/democontent/words_page.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kRotatedQuad = ELEMENT_NO_BLEND;
constexpr uint32_t kPlacedClip = ELEMENT_NO_ROTATION | ELEMENT_NO_SCALE | ELEMENT_NO_COLOR;

// One key of a quad: time, centre, rotation in degrees, size, colour.
struct QuadKey {
    float t, x, y, rotation, w, h;
    Rgba c;
};

float unitOf(uint8_t v) {
    return static_cast<float>(v) / 255.0f;
}

Rgba mix(Rgba a, Rgba b, float f) {
    auto m = [f](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::lround(x + (y - x) * f));
    };
    return Rgba(m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a));
}

// Builds an animation track by track; a track's index is its child's key.
class Clip {
  public:
    Clip(float length, float scale) : length_(length), s_(scale) {}

    void quad(const std::vector<QuadKey>& keys, bool indexed = false) {
        tracks_.u16(0).u16(1).u32(static_cast<uint32_t>(keys.size()));
        for (const QuadKey& k : keys) {
            tracks_.f32(k.t)
                .element(ELEMENT_COLOR, indexed ? 1 : 0, kRotatedQuad)
                .f32s({k.x * s_, k.y * s_, k.rotation, k.w * s_, k.h * s_, unitOf(k.c.r),
                       unitOf(k.c.g), unitOf(k.c.b), unitOf(k.c.a)});
        }
        ++count_;
    }
    // A picture moving through keys of {time, x, y, rotation}, at its own size.
    void picture(res::Id id, const std::vector<std::tuple<float, float, float, float>>& keys) {
        tracks_.u16(0).u16(1).u32(static_cast<uint32_t>(keys.size()));
        for (const auto& [t, x, y, rotation] : keys) {
            tracks_.f32(t)
                .element(ELEMENT_IMAGE, 0, kRotatedQuad)
                .f32s({x * s_, y * s_, rotation, 1, 1})
                .id(id)
                .f32s({1, 1, 1, 1});
        }
        ++count_;
    }
    // A still quad for the whole clip.
    void still(float x, float y, float rotation, float w, float h, Rgba c, bool indexed = false) {
        quad({{0, x, y, rotation, w, h, c}}, indexed);
    }
    // A nested animation moving from one point to another.
    void nested(res::Id clip, float x0, float y0, float x1, float y1) {
        nestedPath(clip, {{0, x0, y0}, {length_, x1, y1}});
    }
    // A nested animation along keys of {time, x, y}.
    void nestedPath(res::Id clip, const std::vector<std::tuple<float, float, float>>& keys) {
        tracks_.u16(0).u16(1).u32(static_cast<uint32_t>(keys.size()));
        for (const auto& [t, x, y] : keys)
            tracks_.f32(t)
                .element(ELEMENT_ANIMATION, 0, kPlacedClip)
                .f32s({x * s_, y * s_})
                .id(clip);
        ++count_;
    }
    // A picture at its own size whose alpha follows keys of {time, alpha}.
    void fading(res::Id picture, float x, float y,
                const std::vector<std::pair<float, float>>& keys) {
        tracks_.u16(0).u16(1).u32(static_cast<uint32_t>(keys.size()));
        for (const auto& [t, a] : keys) {
            tracks_.f32(t)
                .element(ELEMENT_IMAGE, 0, ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND)
                .f32s({x * s_, y * s_, 1, 1})
                .id(picture)
                .f32s({1, 1, 1, a});
        }
        ++count_;
    }
    int count() const { return count_; }
    float length() const { return length_; }

    void addTo(PackWriter& pack, bool loop) const {
        RecordBuilder data;
        data.f32(length_).u32(static_cast<uint32_t>(count_)).append(tracks_);
        pack.addAnimation(static_cast<uint16_t>(480 * s_), static_cast<uint16_t>(320 * s_), loop,
                          data);
    }

  private:
    float length_;
    float s_;
    int count_ = 0;
    RecordBuilder tracks_;
};

// The colours of a chapter.
struct Look {
    Rgba skyFrom, skyTo, hills, ground, accent, ink;
    bool lanterns = false;  // lanterns hang in the scene, or leaves drift
};

Look lookOf(uint16_t folder) {
    switch (folder) {
        case pack::kOpeningFolder:  // bamboo forest at dusk
            return {Rgba(214, 196, 150, 255), Rgba(180, 98, 60, 255), Rgba(62, 98, 58, 255),
                    Rgba(34, 48, 30, 255),    Rgba(196, 40, 32, 255), Rgba(18, 18, 22, 255)};
        case pack::kVillageStoryFolder:  // the village under lanterns
            return {Rgba(66, 64, 104, 255),
                    Rgba(34, 30, 64, 255),
                    Rgba(88, 70, 60, 255),
                    Rgba(52, 40, 34, 255),
                    Rgba(236, 164, 60, 255),
                    Rgba(14, 12, 18, 255),
                    true};
        case pack::kPortStoryFolder:  // the port at dawn
            return {Rgba(240, 200, 160, 255), Rgba(150, 190, 214, 255), Rgba(70, 96, 120, 255),
                    Rgba(90, 70, 50, 255),    Rgba(200, 60, 40, 255),   Rgba(20, 22, 30, 255)};
        case pack::kShipStoryFolder:  // the ship on a grey sea
            return {Rgba(150, 164, 176, 255), Rgba(96, 110, 126, 255),  Rgba(52, 70, 92, 255),
                    Rgba(86, 60, 40, 255),    Rgba(214, 196, 150, 255), Rgba(16, 18, 24, 255)};
        case pack::kBelowDeckStoryFolder:  // below deck by lamp light
            return {Rgba(70, 50, 36, 255),
                    Rgba(44, 30, 22, 255),
                    Rgba(96, 70, 46, 255),
                    Rgba(60, 42, 28, 255),
                    Rgba(250, 200, 90, 255),
                    Rgba(14, 10, 8, 255),
                    true};
        case pack::kStairwayStoryFolder:  // the stairway in mist
            return {Rgba(200, 204, 210, 255), Rgba(160, 166, 180, 255), Rgba(120, 110, 110, 255),
                    Rgba(150, 40, 36, 255),   Rgba(190, 30, 30, 255),   Rgba(20, 20, 24, 255)};
        case pack::kEndingStoryFolder:  // the forest at sunrise
            return {Rgba(150, 170, 214, 255), Rgba(252, 214, 170, 255), Rgba(96, 120, 90, 255),
                    Rgba(62, 86, 50, 255),    Rgba(150, 200, 110, 255), Rgba(18, 18, 22, 255)};
        default:  // the sakura by moonlight: petals drift where nothing could hang a lantern
            return {Rgba(60, 40, 80, 255), Rgba(24, 16, 40, 255),    Rgba(70, 50, 80, 255),
                    Rgba(36, 24, 40, 255), Rgba(248, 180, 200, 255), Rgba(10, 8, 14, 255)};
    }
}

// The painted scene, a drifting cloud, a band of mist and the shadow the figures stand in:
// tracks 0 to 3. The scene's ground line is where the figures' feet are.
struct StoryArt {
    res::Id backdrop, cloud, mist;
};

void addBackdrop(Clip& clip, const Look& look, const StoryArt& art) {
    const float l = clip.length();
    // The ink-dark edge past the picture shows only around the tablet's letterbox.
    clip.still(0, 0, 0, 520, 360, look.ink);
    clip.picture(art.backdrop, {{0, 0, 0, 0}, {l, 0, 0, 0}});
    clip.picture(art.cloud, {{0, -150, 110, 0}, {l, -150 + 12 * l, 110, 0}});
    clip.picture(art.mist, {{0, -10, -70, 0}, {l, -10 - 8 * l, -70, 0}});
}

struct CutsceneShape {
    uint16_t folder, part;
    float length;
    int tracks;       // at least one past the highest key a hold keeps moving
    float firstHold;  // when the picture first stops for a tap, 0 for never
};

// A figure walks in over the first two fifths of its clip, and no longer than this.
constexpr float kFigureWalkIn = 2.0f;

// A mover of track index i: a falling leaf or petal, a swinging lantern, or a figure stepping in.
void addMover(Clip& clip, const Look& look, int i, res::Id figure, float firstHold) {
    const float l = clip.length();
    const float fi = static_cast<float>(i);
    // Without lanterns in the scene, leaves drift in their places.
    const int kind = i % 3 == 2 && !look.lanterns ? 1 : i % 3;
    switch (kind) {
        case 1: {  // a leaf spinning down, looping its fall within the clip
            std::vector<QuadKey> keys;
            const float x0 = -200 + std::fmod(fi * 67, 400);
            const int steps = std::max(2, static_cast<int>(l / 0.5f));
            for (int k = 0; k <= steps; ++k) {
                const float f = static_cast<float>(k) / static_cast<float>(steps);
                const float y = 170 - std::fmod(f * l * 90 + fi * 40, 300);
                keys.push_back({f * l, x0 + 30 * std::sin(f * l * 3 + fi), y, f * l * 240, 9, 4,
                                mix(look.accent, Rgba(255, 255, 255, 255), 0.2f)});
            }
            clip.quad(keys);
            break;
        }
        case 2: {  // a lantern swinging on its cord
            const float x = -170 + std::fmod(fi * 83, 340);
            std::vector<QuadKey> keys;
            const int swings = std::max(2, static_cast<int>(l / 0.6f));
            for (int k = 0; k <= swings; ++k)
                keys.push_back({l * static_cast<float>(k) / static_cast<float>(swings), x, 118,
                                k % 2 ? 14.0f : -14.0f, 14, 22, look.accent});
            clip.quad(keys);
            break;
        }
        default: {  // a figure of ink stepping in from the side, then a breath where it stands
            const bool left = (i / 3) % 2 == 0;
            const float stand = (left ? -1 : 1) * (60 + std::fmod(fi * 29, 90));
            const float from = left ? -280 : 280;
            // The picture never holds with a figure half past the screen's edge: one that
            // would not be in its place by the first hold stands there from the start.
            const float in = std::min(l * 0.4f, kFigureWalkIn);
            if (firstHold > 0 && firstHold < in)
                clip.nestedPath(figure, {{0, stand, -108}, {l, stand, -108}});
            else
                clip.nestedPath(figure, {{0, from, -108}, {in, stand, -108}, {l, stand, -108}});
            break;
        }
    }
}

// A cutscene's captions: a line for each stretch that a tap skips over or a hold point stops
// on, each over a dark band at the foot of the picture. A caption that ends just past a hold
// point stays up, fully drawn, for as long as the picture waits there.
struct Caption {
    const char* words;
    float from, to;
};
struct CaptionSet {
    uint16_t folder, part;
    std::vector<Caption> captions;
};

// The story told between the fights: who the hero is, who he fought and what it meant.
const std::vector<CaptionSet>& captionSets() {
    static const std::vector<CaptionSet> sets = {
        {pack::kOpeningFolder,
         pack::kTutorialOpeningPart,
         {{"He is the last ninja of the bamboo forest.", 0.0f, 2.0f},
          {"Raiders from the sea have burned his home.", 2.0f, 3.84f},
          {"Now his blade will drive them out.", 3.84f, 6.0f}}},
        {pack::kOpeningFolder,
         pack::kForestBossPart,
         {{"A roar shakes the bamboo.", 0.0f, 3.5f},
          {"The raiders have loosed their beast.", 3.5f, 4.5f},
          {"Cut it down before it tramples you!", 4.5f, 7.6f}}},
        {pack::kVillageStoryFolder,
         pack::kVillageOpeningPart,
         {{"Smoke rises over the village.", 0.0f, 0.95f},
          {"The raiders got here first.", 0.95f, 3.0f}}},
        {pack::kVillageStoryFolder,
         pack::kVillageArrivalPart,
         {{"A stranger in a long coat waits.", 0.0f, 1.15f},
          {"The raiders' gunslinger.", 1.15f, 3.3f},
          {"He shoots before he speaks.", 3.3f, 4.15f},
          {"Leap his bullets and strike!", 4.15f, 4.7f}}},
        {pack::kVillageStoryFolder,
         pack::kVillageEndPart,
         {{"The gunslinger flees to the port.", 0.0f, 0.45f},
          {"After him, down to the sea!", 0.45f, 1.7f}}},
        {pack::kPortStoryFolder,
         pack::kPortArrivalPart,
         {{"The raiders' ship lies in the harbour.", 0.0f, 1.5f}}},
        {pack::kPortStoryFolder,
         pack::kPortBossPart,
         {{"Cut your way to the gangway!", 0.0f, 3.0f}}},
        {pack::kShipStoryFolder,
         pack::kShipOpeningPart,
         {{"Aboard the raiders' ship.", 0.0f, 0.45f},
          {"Crates bar the deck: cut through!", 0.45f, 1.5f}}},
        {pack::kShipStoryFolder,
         pack::kShipBossPart,
         {{"The hatch to the hold is open.", 0.0f, 0.9f},
          {"The raiders hide below deck.", 0.9f, 2.95f},
          {"Down you go.", 2.95f, 3.4f}}},
        {pack::kBelowDeckStoryFolder,
         pack::kBelowDeckOpeningPart,
         {{"Below deck, lamps swing in the dark.", 0.0f, 0.75f},
          {"Any shadow may hold a blade.", 0.75f, 1.6f}}},
        {pack::kBelowDeckStoryFolder,
         pack::kBelowDeckEndPart,
         {{"A door creaks at the end of the dark.", 0.0f, 0.72f},
          {"Behind it lies the cargo hold.", 0.72f, 1.7f},
          {"The raiders' master waits there.", 1.7f, 2.7f}}},
        {pack::kBelowDeckStoryFolder,
         pack::kCargoEndPart,
         {{"The samurai steps back from the fight.", 0.0f, 0.4f},
          {"A ship's hold is no place for a duel.", 0.4f, 1.65f},
          {"He slips away into the dark.", 1.65f, 2.2f}}},
        {pack::kBelowDeckStoryFolder,
         pack::kCargoLastPart,
         {{"Ashore, he runs for the mountain temple.", 0.0f, 0.65f},
          {"Up a thousand steps.", 0.65f, 1.7f},
          {"Follow him!", 1.7f, 2.3f}}},
        {pack::kStairwayStoryFolder,
         pack::kStairwayOpeningPart,
         {{"A thousand steps to the temple.", 0.0f, 0.25f},
          {"The raiders' beasts guard every one.", 0.25f, 1.4f}}},
        {pack::kSakuraStoryFolder,
         pack::kSakuraOpeningPart,
         {{"Blossoms fall on the temple yard.", 0.0f, 2.2f},
          {"The samurai waits beneath the trees.", 2.2f, 4.5f}}},
        {pack::kSakuraStoryFolder,
         pack::kDuelWonPart,
         {{"Steel flashes beneath the blossoms.", 0.0f, 1.6f},
          {"The samurai's blade breaks in two.", 1.6f, 3.45f},
          {"The duel is won.", 3.45f, 4.0f}}},
        {pack::kSakuraStoryFolder,
         pack::kDuelLostPart,
         {{"Too slow!", 0.0f, 0.5f},
          {"The samurai's blade finds its mark...", 0.5f, 1.3f},
          {"...but he spares you and walks away.", 1.3f, 1.9f}}},
        // The endings: a caption for each hold, two over the long stretch a tap skips, then
        // the end card from the time that tap jumps to until the cutscene's end.
        {pack::kEndingStoryFolder,
         pack::kEndingAfterWinPart,
         {{"The samurai lays down his sword.", 0.0f, 2.7f},
          {"Without him, the raiders sail away.", 2.7f, 5.25f},
          {"The forest, village and port are free.", 5.25f, 5.75f},
          {"The last ninja of the forest goes home.", 5.75f, 6.7f},
          {"Where his home stood, bamboo grows again.", 6.7f, 13.0f},
          {"And the forest remembers its ninja.", 13.0f, 19.9f}}},
        {pack::kEndingStoryFolder,
         pack::kEndingAfterLossPart,
         {{"The samurai sheathes his sword and leaves.", 0.0f, 2.7f},
          {"Without him, the raiders sail away.", 2.7f, 5.25f},
          {"The forest, village and port are free.", 5.25f, 5.75f},
          {"The last ninja of the forest goes home.", 5.75f, 6.7f},
          {"One day he will meet that blade again.", 6.7f, 13.0f},
          {"Until then, the forest is at peace.", 13.0f, 19.9f}}},
    };
    return sets;
}

const CaptionSet* captionsOf(uint16_t folder, uint16_t part) {
    for (const CaptionSet& set : captionSets())
        if (set.folder == folder && set.part == part)
            return &set;
    return nullptr;
}

// A folder's pages of words, in the order they follow its figure and foe pictures: its
// captions, then on the ending's folder the end card's title and its credits.
struct WordsSpec {
    int pixels;
    std::vector<std::string> lines;
};
constexpr int kCaptionPixels = 18;
constexpr int kEndTitlePixels = 44;
constexpr int kEndCreditsPixels = 13;
constexpr float kEndCardFrom = 20.0f;
constexpr const char* kEndTitle = "THE END";

std::vector<WordsSpec> wordPages(uint16_t folder) {
    std::vector<WordsSpec> pages;
    WordsSpec captions{kCaptionPixels, {}};
    for (const CaptionSet& set : captionSets())
        if (set.folder == folder)
            for (const Caption& c : set.captions)
                captions.lines.emplace_back(c.words);
    if (!captions.lines.empty())
        pages.push_back(captions);
    if (folder == pack::kEndingStoryFolder) {
        pages.push_back({kEndTitlePixels, {kEndTitle}});
        WordsSpec credits{kEndCreditsPixels, {}};
        for (const CreditsLine& line : kCreditsLines)
            credits.lines.push_back(std::string(line.role) + "  " + line.names);
        credits.lines.emplace_back(kCreditsThanks);
        pages.push_back(credits);
    }
    return pages;
}

// The picture of line `line` of page `page`, counting from the first page's texture.
res::Id wordsPicture(uint16_t folder, uint16_t firstPage, size_t page, size_t line) {
    const std::vector<WordsSpec> pages = wordPages(folder);
    size_t at = firstPage;
    for (size_t p = 0; p < page; ++p)
        at += 1 + pages[p].lines.size();
    return res::Id(folder, static_cast<uint16_t>(at + 1 + line));
}

// A line's band and words fade in from `from` and out at `to`; both are gone before and after.
void addCaptionLine(Clip& clip, res::Id words, float from, float to) {
    constexpr float kFade = 0.2f, kBandY = -140;
    const float in = from + kFade, out = std::max(in, to - 0.02f);
    const std::vector<std::pair<float, float>> alpha = {
        {0, 0}, {std::max(0.0f, from - 0.01f), 0}, {in, 1}, {out, 1}, {to, 0}};
    std::vector<QuadKey> band;
    for (const auto& [t, a] : alpha)
        band.push_back({t, 0, kBandY, 0, 480, 30, Rgba(8, 6, 10, static_cast<uint8_t>(170 * a))});
    if (clip.length() > to)
        band.push_back({clip.length(), 0, kBandY, 0, 480, 30, Rgba(8, 6, 10, 0)});
    clip.quad(band);
    std::vector<std::pair<float, float>> keys = alpha;
    if (clip.length() > to)
        keys.emplace_back(clip.length(), 0);
    clip.fading(words, 0, kBandY, keys);
}

// The end card: the picture darkens to ink, THE END comes up, then the names; it stays to the
// cutscene's end, and the last hold point keeps it up until a tap.
void addEndCard(Clip& clip, uint16_t folder, uint16_t firstPage) {
    const float l = clip.length(), from = kEndCardFrom;
    clip.quad({{0, 0, 0, 0, 520, 360, Rgba(6, 5, 8, 0)},
               {from, 0, 0, 0, 520, 360, Rgba(6, 5, 8, 0)},
               {from + 0.6f, 0, 0, 0, 520, 360, Rgba(6, 5, 8, 235)},
               {l, 0, 0, 0, 520, 360, Rgba(6, 5, 8, 235)}});
    const float titleIn = from + 0.3f, namesIn = from + 0.8f;
    clip.fading(wordsPicture(folder, firstPage, 1, 0), 0, 70,
                {{0, 0}, {titleIn, 0}, {titleIn + 0.4f, 1}, {l, 1}});
    const size_t names = std::size(kCreditsLines) + 1;
    for (size_t i = 0; i < names; ++i) {
        const float y = 10 - 24 * static_cast<float>(i) - (i + 1 == names ? 14 : 0);
        const float at = namesIn + 0.15f * static_cast<float>(i);
        clip.fading(wordsPicture(folder, firstPage, 2, i), 0, y,
                    {{0, 0}, {at, 0}, {at + 0.4f, 1}, {l, 1}});
    }
}

// A thin red rule under the title, drawn as the hero's scarf is.
void addEndRule(Clip& clip) {
    const float l = clip.length(), at = kEndCardFrom + 0.5f;
    clip.quad({{0, 0, 44, 0, 0, 3, Rgba(190, 30, 30, 0)},
               {at, 0, 44, 0, 0, 3, Rgba(190, 30, 30, 0)},
               {at + 0.5f, 0, 44, 0, 180, 3, Rgba(190, 30, 30, 255)},
               {l, 0, 44, 0, 180, 3, Rgba(190, 30, 30, 255)}});
}

bool addWordPages(PackWriter& pack, uint16_t folder, int scale) {
    for (const WordsSpec& spec : wordPages(folder)) {
        WordsPage page;
        std::string error;
        if (!drawWords(spec.lines, spec.pixels * scale, page, error)) {
            std::fprintf(stderr, "story words of %u: %s\n", folder, error.c_str());
            return false;
        }
        const uint16_t at =
            pack.addTexture(4, page.width, page.height, page.alpha, Storage::Compressed);
        for (const WordsPage::Line& line : page.lines)
            pack.addImage(res::Id(folder, at), line.x, line.y, line.width, line.height);
    }
    return true;
}

uint16_t firstWordsPage(uint16_t folder, res::Id figure);
StoryArt storyArt(uint16_t folder, res::Id figure);

void addCutscene(PackWriter& pack, const CutsceneShape& shape, float scale, res::Id figure) {
    const uint16_t folder = shape.folder, part = shape.part;
    const int tracks = shape.tracks;
    const Look look = lookOf(folder);
    Clip clip(shape.length, scale);
    addBackdrop(clip, look, storyArt(folder, figure));
    while (clip.count() < tracks) {
        if (folder == pack::kRunnerFolder && part == pack::kRunnerPart && clip.count() == 9)
            clip.nested(res::Id(pack::kRunnerFolder, kRunnerClip), -220, -40, 220, -40);
        else
            addMover(clip, look, clip.count(), figure, shape.firstHold);
    }
    const uint16_t firstPage = firstWordsPage(folder, figure);
    if (const CaptionSet* set = captionsOf(folder, part)) {
        size_t line = 0;
        for (const CaptionSet& other : captionSets()) {
            if (&other == set)
                break;
            if (other.folder == folder)
                line += other.captions.size();
        }
        for (const Caption& c : set->captions)
            addCaptionLine(clip, wordsPicture(folder, firstPage, 0, line++), c.from, c.to);
    }
    if (folder == pack::kEndingStoryFolder) {
        addEndCard(clip, folder, firstPage);
        addEndRule(clip);
    }
    clip.addTo(pack, false);
}

// A ninja of ink at rest, breathing, its red scarf and headband moving in the wind; its feet
// at the clip's origin.
void addFigure(PackWriter& pack, uint16_t folder, float scale) {
    const Look look = lookOf(folder);
    constexpr float l = 1.2f;
    Clip clip(l, scale);
    const Rgba ink = look.ink, red(190, 30, 30, 255), steel(210, 214, 220, 255);
    clip.still(-6, 12, 4, 7, 24, ink);  // legs
    clip.still(6, 12, -4, 7, 24, ink);
    clip.quad(
        {{0, 0, 38, 0, 20, 30, ink}, {l / 2, 0, 39, 0, 21, 31, ink}, {l, 0, 38, 0, 20, 30, ink}});
    clip.quad(
        {{0, 1, 60, 0, 14, 14, ink}, {l / 2, 1, 61, 0, 14, 14, ink}, {l, 1, 60, 0, 14, 14, ink}});
    clip.quad(
        {{0, 1, 63, 0, 15, 3, red}, {l / 2, 1, 64, 0, 15, 3, red}, {l, 1, 63, 0, 15, 3, red}});
    clip.quad({{0, -12, 64, 12, 14, 3, red},
               {l / 2, -13, 62, -8, 15, 3, red},
               {l, -12, 64, 12, 14, 3, red}});
    clip.quad(
        {{0, -3, 48, -8, 24, 5, red}, {l / 2, -6, 47, 6, 26, 5, red}, {l, -3, 48, -8, 24, 5, red}});
    clip.still(14, 46, -40, 3, 34, steel);  // the blade over the shoulder
    clip.addTo(pack, true);
}

// The runner inside the cargo hold's end: a lamp flame that flickers on its own.
void addRunner(PackWriter& pack, float scale) {
    Clip clip(0.6f, scale);
    const Rgba flame(250, 200, 90, 255), hot(255, 240, 200, 255);
    clip.quad({{0, 0, 0, 0, 10, 16, flame},
               {0.3f, 0, 2, 8, 12, 20, hot},
               {0.6f, 0, 0, 0, 10, 16, flame}});
    clip.addTo(pack, true);
}

// A story event: the opening shows the foe with one or two guide bars across it (indexed quads
// that stand still), the closing cuts it in two and lets the halves fall.
enum FoeKind { kBandit, kGorilla, kGunslinger, kSamurai, kFoeKinds };

struct EventLook {
    uint16_t folder, opening;
    int bars;
    float openingLength, closingLength;
    FoeKind foe;
};

// The foe's size in points and where the clips put its feet; the closing cuts it at half its
// height.
constexpr float kFoeWidth = 84, kFoeHeight = 150;
constexpr float kFoeFeet = -105;

// A story folder's foe pictures, after its figure clip: a page, then per kind the whole foe,
// its upper half and its lower half.
res::Id foePicture(res::Id figure, FoeKind kind, int part) {
    return res::Id(figure.folder, static_cast<uint16_t>(figure.res + 2 + 3 * kind + part));
}

// The foe of an event, drawn in ink with the chapter's accent: a masked bandit with a blade,
// the gorilla, the gunslinger under his hat, or the samurai in armour with a crested helmet.
Picture drawFoe(FoeKind kind, const Look& look) {
    const float w = kFoeWidth, h = kFoeHeight, m = w / 2;
    const Rgba ink = look.ink, accent = look.accent;
    const Rgba grey(70, 66, 74, 255), steel(214, 218, 226, 255), glint(255, 244, 220, 255);
    const Rgba gold(232, 186, 64, 255), skin(196, 156, 120, 255);
    Sketch k(w, h, 1);
    switch (kind) {
        case kGorilla:
            k.ellipse(m, 86, 36, 42, ink)                // the hunched back and chest
                .line(m - 30, 70, m - 36, 138, 15, ink)  // long arms down to the knuckles
                .line(m + 30, 70, m + 36, 138, 15, ink)
                .roundRect(m - 24, 110, m - 8, h, 5, ink)  // short legs
                .roundRect(m + 8, 110, m + 24, h, 5, ink)
                .ellipse(m, 36, 20, 19, ink)  // the head
                .ellipse(m, 42, 13, 11, Rgba(120, 104, 96, 255))
                .ellipse(m - 6, 36, 3, 2.4f, accent)
                .ellipse(m + 6, 36, 3, 2.4f, accent)
                .line(m - 14, 29, m + 14, 29, 4, ink)  // the heavy brow
                .ellipse(m, 92, 20, 22, Rgba(60, 56, 62, 255));
            break;
        case kGunslinger:
            k.roundRect(m - 22, 52, m + 22, 124, 6, ink)  // the long coat
                .triangle(m - 22, 120, m - 30, h, m - 4, 124, ink)
                .triangle(m + 22, 120, m + 30, h, m + 4, 124, ink)
                .roundRect(m - 12, 120, m - 4, h, 2, grey)
                .roundRect(m + 4, 120, m + 12, h, 2, grey)
                .ellipse(m, 38, 12, 14, skin)          // the face in shadow
                .rect(m - 12, 38, m + 12, 44, accent)  // a scarf over the mouth
                .rect(m - 36, 24, m + 36, 29, ink)     // the hat's brim and crown
                .roundRect(m - 16, 6, m + 16, 27, 5, ink)
                .rect(m - 16, 19, m + 16, 22, accent)
                .line(m + 20, 64, m + 38, 84, 7, ink)  // the arm and the pistol
                .rect(m + 32, 80, m + 42, 86, steel)
                .line(m - 20, 64, m - 28, 104, 7, ink)
                .rect(m - 22, 96, m + 22, 100, Rgba(110, 70, 36, 255));
            break;
        case kSamurai:
            k.roundRect(m - 26, 50, m + 26, 112, 8, accent)  // the armour's plates
                .rect(m - 26, 62, m + 26, 65, ink)
                .rect(m - 26, 76, m + 26, 79, ink)
                .rect(m - 26, 90, m + 26, 93, ink)
                .roundRect(m - 34, 48, m - 18, 70, 4, ink)  // the shoulder guards
                .roundRect(m + 18, 48, m + 34, 70, 4, ink)
                .roundRect(m - 22, 108, m + 22, 124, 4, ink)
                .roundRect(m - 16, 118, m - 4, h, 3, ink)
                .roundRect(m + 4, 118, m + 16, h, 3, ink)
                .ellipse(m, 34, 13, 15, ink)  // the helmet and its mask
                .rect(m - 10, 34, m + 10, 40, Rgba(150, 30, 26, 255))
                .line(m - 5, 31, m - 1, 32, 2, glint)
                .line(m + 1, 32, m + 5, 31, 2, glint)
                .line(m - 3, 20, m - 20, 2, 4, gold)  // the crest's horns
                .line(m + 3, 20, m + 20, 2, 4, gold)
                .line(m + 24, 100, m + 40, 18, 4, steel);  // the drawn blade
            break;
        default: {
            // A masked bandit in an indigo robe: lit folds, wrapped shins, straw sandals, a
            // hood with a slit for the eyes and a blade held low in a gloved hand.
            const Rgba robe(44, 46, 74, 255), fold(64, 68, 104, 255), deep(28, 28, 46, 255);
            const Rgba wrap(196, 186, 160, 255), straw(176, 146, 84, 255);
            const Rgba hood(36, 36, 58, 255), eyes(234, 206, 170, 255);
            k.roundRect(m - 14, 112, m - 3, h - 6, 3, deep)  // the legs, wrapped below the knee
                .roundRect(m + 3, 112, m + 14, h - 6, 3, deep)
                .roundRect(m - 14, 126, m - 3, h - 8, 2, wrap)
                .roundRect(m + 3, 126, m + 14, h - 8, 2, wrap)
                .line(m - 14, 131, m - 3, 129, 1, Rgba(150, 140, 118, 255))
                .line(m + 3, 131, m + 14, 129, 1, Rgba(150, 140, 118, 255))
                .line(m - 14, 138, m - 3, 136, 1, Rgba(150, 140, 118, 255))
                .line(m + 3, 138, m + 14, 136, 1, Rgba(150, 140, 118, 255))
                .roundRect(m - 17, h - 7, m - 1, h, 2, straw)  // the sandals
                .roundRect(m + 1, h - 7, m + 17, h, 2, straw)
                .triangle(m - 22, 118, m - 14, 54, m + 14, 54, robe)  // the robe's skirt
                .triangle(m + 22, 118, m + 14, 54, m - 14, 54, robe)
                .rect(m - 16, 80, m + 16, 118, robe)
                .roundRect(m - 18, 50, m + 18, 96, 8, robe)  // the chest
                .line(m - 2, 54, m - 12, 88, 2.5f, fold)     // the collar's folds
                .line(m + 2, 54, m + 10, 88, 2.5f, deep)
                .line(m - 8, 100, m - 12, 116, 1.5f, fold)
                .line(m + 6, 100, m + 10, 116, 1.5f, deep)
                .rect(m - 18, 88, m + 18, 96, accent)  // the sash and its knot
                .triangle(m - 8, 96, m - 14, 108, m - 4, 104, accent)
                .line(m - 18, 58, m - 26, 98, 8, robe)  // the arms
                .line(m + 18, 58, m + 28, 90, 8, robe)
                .line(m - 18, 58, m - 24, 90, 2, fold)
                .ellipse(m - 26, 100, 4.5f, 4.5f, deep)  // the gloved hands
                .ellipse(m + 29, 92, 4.5f, 4.5f, deep)
                .line(m + 29, 96, m + 31, 84, 3, Rgba(90, 40, 36, 255))  // the grip,
                .line(m + 25, 86, m + 35, 88, 2.5f, gold)                // the guard
                .line(m + 31, 84, m + 41, 38, 3.5f, steel)               // and the blade
                .line(m + 33, 80, m + 41, 42, 1, glint)
                .ellipse(m, 34, 14, 16, hood)  // the hood, its mask and its eyes
                .roundRect(m - 15, 40, m + 15, 52, 5, hood)
                .rect(m - 13, 29, m + 13, 37, eyes)
                .ellipse(m - 6, 33, 2, 1.6f, ink)
                .ellipse(m + 6, 33, 2, 1.6f, ink)
                .line(m - 10, 30, m - 2, 31.5f, 1.4f, ink)  // a scowl
                .line(m + 2, 31.5f, m + 10, 30, 1.4f, ink)
                .rect(m - 14, 24, m + 14, 28, accent)  // the headband and its tails
                .line(m + 12, 26, m + 24, 16, 3, accent)
                .line(m + 12, 27, m + 26, 24, 2.5f, accent)
                .line(m - 10, 20, m - 4, 16, 2, fold);  // the hood's lit crown
            break;
        }
    }
    return k.shade(0, w, 0.25f, false).picture();
}

// The page of a folder's foes (every kind, so the numbers do not depend on the folder's
// events) and the three pictures of each.
void addFoePictures(PackWriter& pack, uint16_t folder, res::Id figure) {
    const Look look = lookOf(folder);
    const int fw = static_cast<int>(kFoeWidth), fh = static_cast<int>(kFoeHeight);
    PicturePage page(fw * kFoeKinds, fh);
    for (int kind = 0; kind < kFoeKinds; ++kind)
        page.place(drawFoe(static_cast<FoeKind>(kind), look), fw * kind, 0);
    pack.addTexture(1, static_cast<uint16_t>(page.width()), static_cast<uint16_t>(page.height()),
                    page.rgba(), Storage::Compressed);
    const res::Id pageId(folder, static_cast<uint16_t>(figure.res + 1));
    for (int kind = 0; kind < kFoeKinds; ++kind) {
        const uint16_t x = static_cast<uint16_t>(fw * kind);
        pack.addImage(pageId, x, 0, static_cast<uint16_t>(fw), static_cast<uint16_t>(fh));
        pack.addImage(pageId, x, static_cast<uint16_t>(fh / 2), static_cast<uint16_t>(fw),
                      static_cast<uint16_t>(fh / 2));
        pack.addImage(pageId, x, 0, static_cast<uint16_t>(fw), static_cast<uint16_t>(fh / 2));
    }
}

constexpr float kBarLength = 240, kBarWidth = 12;
constexpr float kBarAngles[2] = {-18, 24};

// The ground an event stands on: far hills dimmed by the dusk, the ground with a lit lip and
// tufts of grass along it.
void addEventGround(Clip& clip, const Look& look) {
    const Rgba dusk = mix(look.hills, Rgba(0, 0, 0, 255), 0.45f);
    clip.still(-150, -92, 7, 330, 76, dusk);
    clip.still(150, -98, -6, 320, 64, mix(dusk, Rgba(0, 0, 0, 255), 0.2f));
    clip.still(0, -140, 0, 520, 64, look.ground);
    const Rgba lip = mix(look.ground, Rgba(255, 255, 255, 255), 0.18f);
    clip.still(0, -110, 0, 520, 4, lip);
    for (int i = 0; i < 12; ++i) {
        const float x = -230.0f + 42.0f * static_cast<float>(i) + 9.0f * static_cast<float>(i % 3);
        clip.still(x, -105, i % 2 ? 18.0f : -14.0f, 3, 11, lip);
        clip.still(x + 4, -106, i % 2 ? -10.0f : 12.0f, 2.5f, 8, lip);
    }
}

void addEventOpening(PackWriter& pack, const EventLook& e, float scale, res::Id figure) {
    const Look look = lookOf(e.folder);
    const float l = e.openingLength;
    Clip clip(l, scale);
    clip.quad({{0, 0, 0, 0, 520, 360, mix(look.skyFrom, Rgba(0, 0, 0, 255), 0.35f)},
               {l, 0, 0, 0, 520, 360, mix(look.skyTo, Rgba(0, 0, 0, 255), 0.35f)}});
    addEventGround(clip, look);
    // The foe rises into place behind the bars.
    const float stand = kFoeFeet + kFoeHeight / 2;
    clip.picture(foePicture(figure, e.foe, 0),
                 {{0, 0, stand - 150, 0}, {l * 0.5f, 0, stand, 0}, {l, 0, stand, 0}});
    // Each bar to cut: a soft glow, a bright core, and over them the indexed quad that marks
    // the line for the game (it draws nothing itself).
    const float lengths[2] = {kBarLength, kBarLength};
    for (int b = 0; b < e.bars; ++b) {
        clip.quad(
            {{0, 0, -10, kBarAngles[b], lengths[b] + 12, kBarWidth + 10, Rgba(255, 220, 90, 70)},
             {l * 0.5f, 0, -10, kBarAngles[b], lengths[b] + 20, kBarWidth + 16,
              Rgba(255, 220, 90, 110)},
             {l, 0, -10, kBarAngles[b], lengths[b] + 12, kBarWidth + 10, Rgba(255, 220, 90, 70)}});
        clip.still(0, -10, kBarAngles[b], lengths[b], kBarWidth * 0.5f, Rgba(255, 248, 200, 255));
        clip.still(0, -10, kBarAngles[b], lengths[b], kBarWidth, Rgba(255, 236, 120, 255), true);
    }
    clip.addTo(pack, false);
}

void addEventClosing(PackWriter& pack, const EventLook& e, float scale, res::Id figure) {
    const Look look = lookOf(e.folder);
    const float l = e.closingLength;
    Clip clip(l, scale);
    const Rgba dark = mix(look.skyTo, Rgba(0, 0, 0, 255), 0.35f);
    clip.quad({{0, 0, 0, 0, 520, 360, Rgba(255, 250, 240, 255)},
               {l * 0.2f, 0, 0, 0, 520, 360, dark},
               {l, 0, 0, 0, 520, 360, dark}});
    addEventGround(clip, look);
    // The two halves of the foe part along the cut and fall.
    const float upper = kFoeFeet + kFoeHeight * 0.75f, lower = kFoeFeet + kFoeHeight * 0.25f;
    clip.picture(
        foePicture(figure, e.foe, 1),
        {{0, -1, upper, 0}, {l * 0.6f, -60, upper - 45, -50}, {l, -80, kFoeFeet + 10, -90}});
    clip.picture(foePicture(figure, e.foe, 2),
                 {{0, 1, lower, 0}, {l * 0.6f, 50, lower - 25, 35}, {l, 70, kFoeFeet + 4, 80}});
    // The stroke's flash, thinning out.
    clip.quad({{0, 0, -30, kBarAngles[0], 300, 10, Rgba(255, 255, 255, 255)},
               {l * 0.4f, 0, -30, kBarAngles[0], 340, 1, look.accent},
               {l, 0, -30, kBarAngles[0], 340, 0, look.accent}});
    // Drops of ink.
    for (int d = 0; d < 4; ++d) {
        const float dx = -45.0f + 30.0f * static_cast<float>(d);
        clip.quad({{0, dx * 0.2f, -20, 0, 8, 8, look.accent},
                   {l * 0.5f, dx * 1.6f, 20, 45, 8, 8, look.accent},
                   {l, dx * 2.2f, -120, 90, 8, 8, look.accent}});
    }
    clip.addTo(pack, false);
}

constexpr CutsceneShape kCutscenes[] = {
    {pack::kOpeningFolder, pack::kTutorialOpeningPart, 6.0f, 8, 0},
    {pack::kOpeningFolder, pack::kForestBossPart, 7.6f, 8, 6.9f},
    {pack::kVillageStoryFolder, pack::kVillageOpeningPart, 3.0f, 8, 0.875f},
    {pack::kVillageStoryFolder, pack::kVillageArrivalPart, 4.7f, 8, 1.08f},
    {pack::kVillageStoryFolder, pack::kVillageEndPart, 1.7f, 8, 0.35f},
    {pack::kPortStoryFolder, pack::kPortArrivalPart, 1.5f, 8, 0},
    {pack::kPortStoryFolder, pack::kPortBossPart, 3.0f, 8, 0},
    {pack::kShipStoryFolder, pack::kShipOpeningPart, 1.5f, 8, 0.35f},
    {pack::kShipStoryFolder, pack::kShipBossPart, 3.4f, 8, 0},
    {pack::kBelowDeckStoryFolder, pack::kBelowDeckOpeningPart, 1.6f, 8, 0.68f},
    {pack::kBelowDeckStoryFolder, pack::kBelowDeckEndPart, 2.7f, 8, 0.3f},
    {pack::kBelowDeckStoryFolder, pack::kCargoEndPart, 2.2f, 10, 0.32f},
    {pack::kBelowDeckStoryFolder, pack::kCargoLastPart, 2.3f, 9, 0.28f},
    {pack::kStairwayStoryFolder, pack::kStairwayOpeningPart, 1.4f, 8, 0.17f},
    {pack::kSakuraStoryFolder, pack::kSakuraOpeningPart, 4.5f, 8, 0},
    {pack::kSakuraStoryFolder, pack::kDuelWonPart, 4.0f, 14, 3.39f},
    {pack::kSakuraStoryFolder, pack::kDuelLostPart, 1.9f, 9, 0.46f},
    {pack::kEndingStoryFolder, pack::kEndingAfterWinPart, 23.4f, 8, 2.64f},
    {pack::kEndingStoryFolder, pack::kEndingAfterLossPart, 22.6f, 8, 2.64f},
};

// Each event's closing animation is written at the entry after its opening.
constexpr EventLook kEvents[] = {
    {pack::kOpeningFolder, pack::kBanditEventOpening, 1, 1.0f, 1.7f, kBandit},
    {pack::kOpeningFolder, pack::kGorillaEventOpening, 2, 1.0f, 1.0f, kGorilla},
    {pack::kOpeningFolder, pack::kStairwayGorillaEventOpening, 2, 1.0f, 1.0f, kGorilla},
    {pack::kVillageStoryFolder, pack::kGunslingerEventOpening, 2, 0.8f, 2.5f, kGunslinger},
    {pack::kVillageStoryFolder, pack::kStairwayGunslingerEventOpening, 2, 0.8f, 2.5f, kGunslinger},
    {pack::kShipStoryFolder, pack::kCrateEventOpening, 1, 1.0f, 1.0f, kBandit},
    {pack::kSakuraStoryFolder, pack::kDuelEventOpening, 2, 3.3f, 0, kSamurai},
};
static_assert(pack::kBanditEventClosing == pack::kBanditEventOpening + 1 &&
                  pack::kGorillaEventClosing == pack::kGorillaEventOpening + 1 &&
                  pack::kStairwayGorillaEventClosing == pack::kStairwayGorillaEventOpening + 1 &&
                  pack::kGunslingerEventClosing == pack::kGunslingerEventOpening + 1 &&
                  pack::kStairwayGunslingerEventClosing ==
                      pack::kStairwayGunslingerEventOpening + 1 &&
                  pack::kCrateEventClosing == pack::kCrateEventOpening + 1,
              "a closing animation follows its opening");

bool hasEvents(uint16_t folder) {
    return std::any_of(std::begin(kEvents), std::end(kEvents),
                       [folder](const EventLook& e) { return e.folder == folder; });
}

// A folder's entries end with the figure, the foe page and its pictures when the folder has
// events, the page of its painted scene with the scene, its cloud and its mist, then its pages
// of words, each followed by its lines.
uint16_t artPage(uint16_t folder, res::Id figure) {
    const int foes = hasEvents(folder) ? 1 + 3 * kFoeKinds : 0;
    return static_cast<uint16_t>(figure.res + 1 + foes);
}

StoryArt storyArt(uint16_t folder, res::Id figure) {
    const uint16_t page = artPage(folder, figure);
    return {res::Id(folder, static_cast<uint16_t>(page + 1)),
            res::Id(folder, static_cast<uint16_t>(page + 2)),
            res::Id(folder, static_cast<uint16_t>(page + 3))};
}

uint16_t firstWordsPage(uint16_t folder, res::Id figure) {
    return static_cast<uint16_t>(artPage(folder, figure) + 4);
}

void addStoryArt(PackWriter& pack, uint16_t folder) {
    const Picture scene = drawStoryBackdrop(folder), cloud = drawStoryCloud(folder),
                  mist = drawStoryMist(folder);
    PicturePage page(512, 512);
    const int cloudTop = scene.height + 2, mistTop = cloudTop + cloud.height + 2;
    page.place(scene, 0, 0);
    page.place(cloud, 0, cloudTop);
    page.place(mist, 0, mistTop);
    const uint16_t at =
        pack.addTexture(1, static_cast<uint16_t>(page.width()),
                        static_cast<uint16_t>(page.height()), page.rgba(), Storage::Compressed);
    const res::Id pageId(folder, at);
    auto add = [&](const Picture& p, int top) {
        pack.addImage(pageId, 0, static_cast<uint16_t>(page.bottomRow(top, p.height)),
                      static_cast<uint16_t>(p.width), static_cast<uint16_t>(p.height));
    };
    add(scene, 0);
    add(cloud, cloudTop);
    add(mist, mistTop);
}

// ---- Sounds ----

uint32_t nextNoise(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// A looping track of whole bars: a low drone whose cycles fit the loop exactly under plucked
// notes that die away before the loop turns.
std::vector<int16_t> loopTrack(double root, std::initializer_list<int> steps, double noteSeconds) {
    const int notes = static_cast<int>(steps.size());
    const int noteSamples = static_cast<int>(noteSeconds * kSoundRate);
    const int n = notes * noteSamples;
    const double seconds = static_cast<double>(n) / kSoundRate;
    const double drone = std::round(root / 2 * seconds) / seconds;
    std::vector<int16_t> out(static_cast<size_t>(n));
    int note = 0;
    for (int step : steps) {
        const double f = root * std::pow(2.0, step / 12.0);
        for (int i = 0; i < noteSamples; ++i) {
            const double t = static_cast<double>(i) / kSoundRate;
            const double env = std::min(1.0, t / 0.004) * std::exp(-t * 5.0) *
                               std::min(1.0, (noteSamples - i) / (0.01 * kSoundRate));
            const size_t at = static_cast<size_t>(note * noteSamples + i);
            const double tt = static_cast<double>(at) / kSoundRate;
            const double v =
                7000 * env * (std::sin(2 * kPi * f * t) + 0.3 * std::sin(4 * kPi * f * t)) +
                2200 * std::sin(2 * kPi * drone * tt);
            out[at] = static_cast<int16_t>(std::clamp(v, -32000.0, 32000.0));
        }
        ++note;
    }
    return out;
}

// A burst of noise over a falling tone: a cut, a gust, a thud, by its pitch and length.
std::vector<int16_t> hit(double from, double to, double seconds, double noise, uint32_t seed) {
    const int n = static_cast<int>(seconds * kSoundRate);
    std::vector<int16_t> out(static_cast<size_t>(n));
    double phase = 0, low = 0;
    for (int i = 0; i < n; ++i) {
        const double f = static_cast<double>(i) / n;
        const double env = std::min(1.0, i / (0.003 * kSoundRate)) * (1 - f) * (1 - f);
        phase += 2 * kPi * (from + (to - from) * f) / kSoundRate;
        const double r = static_cast<double>(nextNoise(seed) % 2001) / 1000.0 - 1;
        low += (r - low) * 0.25;
        const double v = 11000 * env * ((1 - noise) * std::sin(phase) + noise * low * 2.5);
        out[static_cast<size_t>(i)] = static_cast<int16_t>(std::clamp(v, -32000.0, 32000.0));
    }
    return out;
}

std::vector<uint8_t> wave(const std::vector<int16_t>& samples) {
    return pcm16Wave(samples, kSoundRate);
}

}  // namespace

std::vector<uint8_t> storyPack(uint16_t folder, int scale) {
    const float s = static_cast<float>(scale);
    PackWriter pack;
    std::map<uint16_t, std::function<void()>> entries;
    // The figure clip follows every other entry; the cutscenes name it.
    res::Id figure;
    for (const CutsceneShape& c : kCutscenes) {
        if (c.folder == folder)
            entries[c.part] = [&pack, &figure, c, s] { addCutscene(pack, c, s, figure); };
    }
    for (const EventLook& e : kEvents) {
        if (e.folder != folder)
            continue;
        entries[e.opening] = [&pack, &figure, e, s] { addEventOpening(pack, e, s, figure); };
        if (e.closingLength > 0)
            entries[static_cast<uint16_t>(e.opening + 1)] = [&pack, &figure, e, s] {
                addEventClosing(pack, e, s, figure);
            };
    }
    if (folder == pack::kRunnerFolder)
        entries[kRunnerClip] = [&pack, s] { addRunner(pack, s); };
    figure = res::Id(folder, static_cast<uint16_t>(entries.rbegin()->first + 1));
    entries[figure.res] = [&pack, folder, s] { addFigure(pack, folder, s); };
    if (hasEvents(folder))
        entries[static_cast<uint16_t>(figure.res + 1)] = [&pack, folder, &figure] {
            addFoePictures(pack, folder, figure);
        };
    for (const auto& entry : entries)
        entry.second();
    // The painted scene, then the pages of words and their lines, follow the figure and its
    // foe pictures.
    addStoryArt(pack, folder);
    addWordPages(pack, folder, scale);
    return pack.build();
}

std::vector<uint16_t> storySoundFolders() {
    return {pack::kOpeningTrackFolder,   pack::kVillageTrackFolder,  pack::kShipTrackFolder,
            pack::kBelowDeckTrackFolder, pack::kStairwayTrackFolder, pack::kSakuraTrackFolder,
            pack::kEndingTrackFolder,    pack::kStoryCutFolder};
}

std::vector<uint8_t> storySoundPack(uint16_t folder) {
    SoundPack sounds;
    switch (folder) {
        case pack::kOpeningTrackFolder:  // the forest's theme
            sounds.add(pack::kOpeningTrack, wave(loopTrack(220, {0, 3, 5, 7, 10, 7, 5, 3}, 0.35)));
            break;
        case pack::kVillageTrackFolder:  // the village's theme, a door, a gong
            sounds.add(pack::kVillageTrack, wave(loopTrack(196, {0, 5, 7, 12, 7, 5, 3, 0}, 0.3)));
            sounds.add(pack::kVillageDoorSound, wave(hit(180, 90, 0.25, 0.6, 90)));
            sounds.add(pack::kVillageGongSound, wave(blip(330, 0.9, 3.5, kSoundRate)));
            break;
        case pack::kShipTrackFolder:  // the ship's theme, waves, a splash, a creak
            sounds.add(pack::kShipTrack, wave(loopTrack(174.6, {0, 2, 5, 7, 5, 2, 0, -2}, 0.4)));
            sounds.add(pack::kShipWavesSound, wave(hit(120, 60, 0.6, 0.9, 96)));
            sounds.add(pack::kShipSplashSound, wave(hit(400, 90, 0.4, 0.8, 97)));
            sounds.add(pack::kShipCreakSound, wave(hit(260, 200, 0.3, 0.3, 98)));
            break;
        case pack::kBelowDeckTrackFolder:  // below deck: two themes and a lamp's hiss
            sounds.add(pack::kBelowDeckTrack,
                       wave(loopTrack(146.8, {0, 3, 7, 3, 0, 3, 8, 7}, 0.33)));
            sounds.add(pack::kBelowDeckSecondTrack,
                       wave(loopTrack(164.8, {0, 7, 5, 3, 5, 7, 10, 12}, 0.25)));
            sounds.add(pack::kLampHissSound, wave(hit(2000, 1200, 0.35, 0.95, 99)));
            break;
        case pack::kStairwayTrackFolder:  // the stairway's theme
            sounds.add(pack::kStairwayTrack, wave(loopTrack(261.6, {0, 2, 4, 7, 9, 7, 4, 2}, 0.3)));
            break;
        case pack::kSakuraTrackFolder:  // sakura's theme
            sounds.add(pack::kSakuraTrack,
                       wave(loopTrack(233.1, {0, 5, 7, 10, 12, 10, 7, 5}, 0.32)));
            break;
        case pack::kEndingTrackFolder:  // the last theme and its closing chord
            sounds.add(pack::kEndingTrack,
                       wave(loopTrack(207.7, {0, 3, 7, 10, 7, 3, 0, -5}, 0.38)));
            sounds.add(pack::kEndingChordSound, wave(blip(415.3, 1.4, 2.5, kSoundRate)));
            break;
        case pack::kStoryCutFolder:  // the story's cuts and a draw of the blade
            sounds.add(pack::kStoryCutSound, wave(hit(900, 300, 0.18, 0.8, 135)));
            sounds.add(pack::kBladeDrawSound, wave(hit(2400, 1600, 0.25, 0.6, 136)));
            sounds.add(pack::kHeavyCutSound, wave(hit(600, 200, 0.3, 0.7, 137)));
            break;
        default:
            break;
    }
    return sounds.build();
}

bool writeStoryPacks(const std::string& folder) {
    std::vector<std::pair<int, std::vector<uint8_t>>> packs;
    for (uint16_t f : storySoundFolders())
        packs.emplace_back(f, storySoundPack(f));
    for (uint16_t f : pack::kStoryFolders)
        packs.emplace_back(f, storyPack(f, 1));
    if (!writeNumberedPacks(folder, packs))
        return false;
    for (uint16_t f : pack::kStoryFolders) {
        const std::string path = folder + "/" + std::to_string(f) + "@2x.mp";
        // The larger displays draw the story in their offscreen pass, in points: the same pack.
        const std::vector<uint8_t> bytes = storyPack(f, 1);
        std::FILE* out = std::fopen(path.c_str(), "wb");
        bool ok = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
        if (out && std::fclose(out) != 0)
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

const RegisterPart<WriteFiles> kStoryPart("story", &writeStoryPacks);

}  // namespace vosk::tools::democontent

/*
 * Builds and writes the bamboo forest's packs: scenery layers of colour quads, mist drifters, the
 * hint-clip pack with its words, and two looped themes. hintClipsPack walks every resource number
 * from 0 to the last hint clip, so numbers stay aligned; the gesture words and tutorial entries
 * claim their own numbers, and every other number becomes a panel clip that fades in or out. A
 * clip's lines come from hintClipWords, which goes through tipOf, so a closing shows its tip's
 * words. hintWordsPicture finds those lines' pictures by the tip's index in wordedHintTips, two
 * pictures a tip. writeForestPacks builds both scales of the hint pack before it writes any file.
 */
#include "tools/democontent/forest_content.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/core/rgba.h"
#include "engine/scene/key_value.h"
#include "game/config/pack_numbers.h"
#include "tools/democontent/content_parts.h"
#include "tools/democontent/demo_content.h"
#include "tools/democontent/game_screen_content.h"
#include "tools/democontent/scenery_quads.h"
#include "tools/democontent/tutorial_content.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

namespace {

// The backdrops span the widest playfield, the tablet's.
constexpr int kScreenWidth = 512;
constexpr int kScreenHeight = 320;

// A stalk of bamboo with darker rings, from y0 up to the top of the layer.
void stalk(Quads& q, float x, float y0, float top, float w, Rgba body, Rgba ring, int seed) {
    q.quad(x, y0, w, top - y0, body);
    // Ring spacing depends on the seed, so each stalk gets its own spacing; rings stop 6 short of
    // the top and stick out one unit on each side.
    const float step = 38 + 20 * hashed(seed, 3);
    for (float y = y0 + step; y < top - 6; y += step)
        q.quad(x - 1, y, w + 2, 3, ring);
}

Quads sky() {
    Quads q(kScreenWidth, kScreenHeight);
    // Bands from the pale top down to a greener horizon.
    for (int i = 0; i < 8; ++i) {
        const float t = i / 7.0f;
        // Band i sits at y 320 - 40(i + 1), so band 0 is the top strip (280 to 320) and band 7
        // touches y 0; t runs 0 to 1, taking the colour from (236, 242, 214) down to (186, 216,
        // 166).
        q.quad(0, kScreenHeight - 40.0f * (i + 1), kScreenWidth, 40,
               Rgba(static_cast<uint8_t>(236 - 50 * t), static_cast<uint8_t>(242 - 26 * t),
                    static_cast<uint8_t>(214 - 48 * t), 255));
    }
    return q;
}

Quads distantBamboo() {
    Quads q(kScreenWidth, kScreenHeight);
    for (int i = 0; i < 17; ++i) {
        // 17 faint stalks (alpha 110) at a 30-unit pitch, each shifted by a hashed amount, all
        // starting at y 40 behind the arenas' ground.
        const float x = 12 + i * 30 + 14 * hashed(i, 1);
        stalk(q, x, 40, kScreenHeight, 5 + 4 * hashed(i, 2), Rgba(120, 168, 110, 110),
              Rgba(96, 140, 90, 110), i);
    }
    return q;
}

Quads mist(int width) {
    Quads q(width, 40);
    q.quad(0, 10, width, 16, Rgba(255, 255, 250, 90));
    q.quad(width * 0.15f, 4, width * 0.6f, 28, Rgba(255, 255, 250, 70));
    q.quad(width * 0.4f, 14, width * 0.5f, 22, Rgba(255, 255, 250, 60));
    return q;
}

Quads arenaScenery(const ForestArena& arena) {
    Quads q(arena.width, kForestLayerHeight);
    const float ground = kForestGroundHeight;
    q.quad(0, 0, arena.width, ground, Rgba(104, 88, 58, 255));
    q.quad(0, ground - 7, arena.width, 7, Rgba(78, 118, 52, 255));
    // Stalks every 60 to 100 units, some of them thick.
    int i = 0;
    // i counts the stalks drawn; width and spacing hash (res, i) and (i, res) in swapped order,
    // and the seed res * 100 + i keeps the ring spacing apart between arenas.
    for (float x = 20 + 30 * hashed(arena.res, 0); x < arena.width - 12; ++i) {
        const float w = 8 + 8 * hashed(arena.res, i);
        stalk(q, x, ground - 2, kForestLayerHeight, w, Rgba(70, 128, 62, 255),
              Rgba(44, 92, 40, 255), arena.res * 100 + i);
        x += 60 + 40 * hashed(i, arena.res);
    }
    // The spawn areas go in after all the scenery quads.
    for (const auto& area : arena.spawnAreas)
        q.spawnArea(area.first, area.second, kForestGroundHeight);
    return q;
}

Quads middleTile() {
    Quads q(120, 90);
    q.quad(8, 52, 40, 20, Rgba(58, 100, 48, 200));
    q.quad(56, 58, 56, 18, Rgba(64, 110, 52, 180));
    q.quad(30, 60, 30, 26, Rgba(52, 92, 44, 160));
    return q;
}

Quads frontTile() {
    Quads q(240, 40);
    q.quad(0, 0, 240, 14, Rgba(34, 58, 30, 255));
    for (int i = 0; i < 8; ++i)
        q.quad(6 + i * 30 + 10 * hashed(i, 7), 10, 6, 10 + 22 * hashed(i, 8),
               Rgba(40, 70, 34, 255));
    return q;
}

// A hint clip: a panel that fades in (a tip or panel) or out (a closing or a transition), the
// tip's words on it fading with it.
constexpr float kHintWidth = 200, kHintHeight = 60;
constexpr float kHintLineGap = 22;

RecordBuilder panelKey(float alpha, uint16_t res) {
    // The panel's red tint follows res % 7: for res 44, hue is 2/7 and red is 0.20 + 0.3 * 2/7,
    // about 0.29.
    const float hue = (res % 7) / 7.0f;
    RecordBuilder r;
    r.element(ELEMENT_COLOR, 0, ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND)
        .f32s({0, 0, kHintWidth, kHintHeight, 0.20f + 0.3f * hue, 0.16f, 0.14f, alpha});
    return r;
}

// One line of words, white, drawn finer in the high-resolution pack.
RecordBuilder wordsKey(res::Id picture, float y, float alpha, int scale) {
    // At scale 2 the picture draws at half its size, so the high-resolution words keep the
    // normal-resolution size.
    const float fine = 1.0f / static_cast<float>(scale);
    RecordBuilder r;
    r.element(ELEMENT_IMAGE, 0, ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND)
        .f32s({0, y, fine, fine})
        .id(picture)
        .f32s({1, 1, 1, alpha});
    return r;
}

void addHintClip(PackWriter& pack, uint16_t res, bool closing, int scale) {
    // A closing lasts 0.5 s with the panel fading from 0.85 to 0; a tip lasts 0.6 s, fading from 0
    // to 0.85.
    const float length = closing ? 0.5f : 0.6f;
    const float from = closing ? 0.85f : 0.0f, to = closing ? 0.0f : 0.85f;
    const std::vector<std::string> lines = hintClipWords(res);
    RecordBuilder r;
    // The track count is the panel plus one track per line of words; every track is written the
    // same way, a header and then two keys, one at time 0 and one at the clip's length.
    r.f32(length).u32(static_cast<uint32_t>(1 + lines.size()));
    r.u16(0).u16(1).u32(2);
    r.f32(0).append(panelKey(from, res));
    r.f32(length).append(panelKey(to, res));
    for (size_t line = 0; line < lines.size(); ++line) {
        const res::Id picture = hintWordsPicture(res, static_cast<int>(line));
        const float y = kHintLineGap / 2 - kHintLineGap * static_cast<float>(line);
        r.u16(0).u16(1).u32(2);
        // The words don't fade in steps with the panel: at each end they are either fully shown
        // (alpha 1) or hidden (alpha 0).
        r.f32(0).append(wordsKey(picture, y, from > 0 ? 1.0f : 0.0f, scale));
        r.f32(length).append(wordsKey(picture, y, to > 0 ? 1.0f : 0.0f, scale));
    }
    pack.addAnimation(static_cast<uint16_t>(kHintWidth), static_cast<uint16_t>(kHintHeight), false,
                      r);
}

// The tip a closing fades out.
uint16_t tipOf(uint16_t res) {
    // Worked cases: 3 gives 2, 45 gives 44, 50 gives 49, while 44 and 47 are tips and map to
    // themselves.
    if (res < 8 && res % 2 == 1)  // the story panels' closings
        return res - 1;
    return res == 45 ? 44 : (res >= 48 && res <= 56 && res % 2 == 0) ? res - 1 : res;
}

bool isClosing(uint16_t res) {
    // Transitions 1, 3, 5, 7; closings 45, 48, 50, ..., 56.
    return res < 44 ? res % 2 == 1 : (res == 45 || (res >= 48 && res % 2 == 0));
}

}  // namespace

// Every arena is at least as wide as the tablet's playfield, so a lone arena fills it.
const std::vector<ForestArena>& forestArenas() {
    // forestScenery appends these layers in this order, so they must stay sorted by res to land at
    // {10, 4} to {10, 10}.
    static const std::vector<ForestArena> arenas = {
        {4, 512, {{40, 100}, {140, 300}}},
        {5, 640, {{30, 160}, {250, 120}, {440, 170}}},
        {6, 720, {{40, 250}, {420, 260}}},
        {7, 800, {{60, 200}, {330, 140}, {560, 200}}},
        {8, 960, {{80, 300}, {560, 320}}},
        {9, 560, {{60, 180}, {320, 180}}},
        {10, 960, {{40, 280}, {360, 240}, {660, 260}}},
    };
    return arenas;
}

const std::vector<uint16_t>& hintClips() {
    // Kept ascending: hintClipsPack takes back() as the highest number to build.
    static const std::vector<uint16_t> clips = {0,  1,  2,  3,  4,  5,  6,  7,  44, 45,
                                                47, 48, 49, 50, 51, 52, 53, 54, 55, 56};
    return clips;
}

const std::vector<uint16_t>& wordedHintTips() {
    // Then the cargo hold's four story panels.
    static const std::vector<uint16_t> tips = {44, 47, 49, 51, 53, 55, 0, 2, 4, 6};
    return tips;
}

std::vector<std::string> hintClipWords(uint16_t res) {
    switch (tipOf(res)) {
        case 44:
            return {"The captain calls in", "more: cut him first!"};
        case 47:
            return {"Strike before its", "blow comes down"};
        case 49:
            return {"Keep out of reach", "until it swings"};
        case 51:
            return {"Slash, then dash out", "of its reach"};
        case 53:
            return {"Watch its wind-up,", "then cut it down"};
        case 55:
            return {"Cut them down one", "at a time"};
        case 0:
            return {"The ship's last hold:", "its cargo is guarded"};
        case 2:
            return {"A samurai and his", "crew keep watch"};
        case 4:
            return {"None of them will", "let you pass"};
        case 6:
            return {"Blade ready: cut", "your way through!"};
        default:
            return {};
    }
}

res::Id hintWordsPicture(uint16_t res, int line) {
    const std::vector<uint16_t>& tips = wordedHintTips();
    // A tip missing from the list gives index 10, one past the last tip's pictures, so this is
    // only called for clips that have words. For example, res 48 maps to tip 47 at index 1, which
    // gives pictures gestureInstructionWords().res + 3 and + 4.
    const auto index =
        static_cast<int>(std::find(tips.begin(), tips.end(), tipOf(res)) - tips.begin());
    return res::Id(pack::kTutorialFolder,
                   static_cast<uint16_t>(gestureInstructionWords().res + 1 + 2 * index + line));
}

std::vector<uint8_t> forestScenery() {
    PackWriter pack;
    // addTo appends, so the order of these calls fixes each layer's resource number.
    sky().addTo(pack);            // {10, 0}
    distantBamboo().addTo(pack);  // {10, 1}
    middleTile().addTo(pack);     // {10, 2}
    frontTile().addTo(pack);      // {10, 3}
    for (const ForestArena& arena : forestArenas())
        arenaScenery(arena).addTo(pack);  // {10, 4} to {10, 10}
    for (const ForestArena& arena : tutorialArenas())
        arenaScenery(arena).addTo(pack);  // {10, 11} to {10, 13}
    return pack.build();
}

std::vector<uint8_t> forestDrifters() {
    PackWriter pack;
    // Twelve empty layers pad the pack so the mist layers take numbers 12 to 14.
    for (int i = 0; i < 12; ++i)
        emptyLayer(pack);
    for (int width : {160, 200, 240})
        mist(width).addTo(pack);  // {9, 12} to {9, 14}
    return pack.build();
}

std::vector<uint8_t> hintClipsPack(int scale) {
    PackWriter pack;
    const std::vector<uint16_t>& clips = hintClips();
    // Every number up to the last clip gets exactly one entry, even numbers no hint uses.
    for (uint16_t res = 0; res <= clips.back(); ++res) {
        // The power-gesture overlay's words share the pack, drawn at the pack's scale.
        if (res == kGestureWords.res) {
            addGestureWords(pack, scale);
            continue;
        }
        // So do the tutorial's step clips and its skip panel.
        if (addTutorialEntry(pack, res, scale))
            continue;
        // A linear search over the clip list to see whether any hint plays this number.
        bool used = false;
        for (uint16_t c : clips)
            used = used || c == res;
        // Numbers no hint plays hold a short closing clip.
        addHintClip(pack, res, !used || isClosing(res), scale);
    }
    // The tutorial's instructions and the tips in words follow the last clip.
    std::string error;
    // An empty result here makes writeForestPacks fail before it writes anything.
    if (!addTutorialWords(pack, scale, error)) {
        std::fprintf(stderr, "could not draw the tutorial's words: %s\n", error.c_str());
        return {};
    }
    return pack.build();
}

std::vector<uint8_t> forestThemes() {
    PackWriter pack;
    // A slow loop; the boss theme lower and faster.
    pack.addFile("wav", loopTheme(220, 0.3), Storage::Compressed);
    pack.addFile("wav", loopTheme(150, 0.2), Storage::Compressed);
    return pack.build();
}

bool writeForestPacks(const std::string& folder) {
    // Both scales are built first; if either is empty, the && chain stops before any file is
    // written, and the first failed write stops the rest.
    const std::vector<uint8_t> clips = hintClipsPack(1), clips2x = hintClipsPack(2);
    return !clips.empty() && !clips2x.empty() &&
           writeBytes(packPath(folder, pack::kForestSceneryFolder), forestScenery()) &&
           writeBytes(packPath(folder, pack::kForestDrifterFolder), forestDrifters()) &&
           writeBytes(packPath(folder, pack::kTutorialFolder), clips) &&
           writeBytes(packPath(folder, pack::kTutorialFolder, true), clips2x) &&
           writeBytes(packPath(folder, pack::kForestThemeFolder), forestThemes());
}

// Registers the writer under "forest" when the program starts, through a static object.
const RegisterPart<WriteFiles> kForestPart("forest", &writeForestPacks);

}  // namespace vosk::tools::democontent

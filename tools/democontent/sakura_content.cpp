/*
 * Builds the cherry grove's scenery pack out of flat coloured quads, and its theme pack out of two
 * synthesized loops. Each picture is appended to one PackWriter in turn, so its position in the
 * pack is its resource number: the backdrop, then the three tiles, then the arenas. The order of
 * the addTo calls must therefore stay as it is. writeSakuraPacks writes the scenery pack, then the
 * themes, and is registered as the "sakura" part.
 */
#include "tools/democontent/sakura_content.h"

#include "engine/core/rgba.h"
#include "game/config/pack_numbers.h"
#include "tools/democontent/content_parts.h"
#include "tools/democontent/scenery_quads.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

namespace {

constexpr int kScreenWidth = 512;
constexpr int kLayerHeight = 320;
constexpr float kGround = kSakuraGroundHeight;

const Rgba kBark(74, 50, 44, 255);
const Rgba kBlossom(246, 184, 206, 255);
const Rgba kPaleBlossom(252, 216, 228, 255);
const Rgba kDeepBlossom(226, 140, 170, 255);
const Rgba kGrass(110, 140, 84, 255);
const Rgba kPath(196, 172, 140, 255);
const Rgba kLacquer(184, 46, 36, 255);

// A spring evening: pale rose sky, a low sun and a snow-capped cone far away.
Quads backdrop() {
    Quads q(kScreenWidth, kLayerHeight);
    // Ten bands, each 32 apart but 33 high so that neighbours overlap by a row; i = 0 sits at the
    // top (288 to 321) and i = 9 at the bottom (0 to 33), so red rises from 190 to 252 toward the
    // ground.
    for (int i = 0; i < 10; ++i) {
        const float t = i / 9.0f;
        q.quad(0, kLayerHeight - 32.0f * (i + 1), kScreenWidth, 33,
               Rgba(static_cast<uint8_t>(190 + 62 * t), static_cast<uint8_t>(200 + 20 * t),
                    static_cast<uint8_t>(236 - 20 * t), 255));
    }
    q.quad(90, 200, 44, 44, Rgba(255, 236, 200, 255));
    // The cone rises in eight steps, each 18 higher, 16 further right and 32 narrower: step 0
    // spans x 200 to 460 and step 7 spans 312 to 348. Steps 6 and 7 are white, making the cap.
    for (int s = 0; s < 8; ++s)
        q.quad(200 + 16 * s, 60 + 18 * s, 260 - 32 * s, 19,
               s < 6 ? Rgba(150, 140, 176, 255) : Rgba(244, 244, 250, 255));
    return q;
}

// A cherry tree: a trunk, two boughs and a cloud of blossom.
void tree(Quads& q, float x, float ground, float scale, int seed) {
    q.quad(x, ground, 12 * scale, 70 * scale, kBark);
    q.quad(x - 24 * scale, ground + 56 * scale, 30 * scale, 6 * scale, kBark);
    q.quad(x + 8 * scale, ground + 62 * scale, 34 * scale, 6 * scale, kBark);
    // Five blossom clumps sit 25 × scale apart, starting 50 × scale left of the trunk and nudged
    // by hashed offsets. Each clump carries a deeper pink patch over its upper part.
    for (int c = 0; c < 5; ++c) {
        const float cx = x - 50 * scale + 25 * scale * c + 8 * hashed(seed, c);
        const float cy = ground + (60 + 22 * hashed(c, seed)) * scale;
        q.quad(cx, cy, 48 * scale, 34 * scale, c % 2 ? kBlossom : kPaleBlossom);
        q.quad(cx + 10 * scale, cy + 24 * scale, 30 * scale, 18 * scale, kDeepBlossom);
    }
}

// Far hills in a rose haze (drawn at 0.6 of the world's speed).
Quads farHills(int width) {
    Quads q(width, 200);
    for (int h = 0; h < 3; ++h) {
        const float x = width * h / 3.0f - 20;
        for (int s = 0; s < 4; ++s)
            q.quad(x + 14 * s, 60 + 18 * s, width / 2.0f - 28 * s, 20, Rgba(176, 150, 170, 255));
    }
    q.quad(0, 0, width, 62, Rgba(176, 150, 170, 255));
    return q;
}

// A row of small trees (0.8 of the world's speed).
Quads treeRow(int width) {
    Quads q(width, 200);
    q.quad(0, 0, width, 60, Rgba(150, 160, 120, 255));
    // The tile's width doubles as the tree's seed, so the same width always yields the same tree.
    tree(q, width * 0.35f, 50, 0.8f, width);
    return q;
}

// Grass blades and fallen petals in front of the action (1.5 of the world's speed).
Quads frontGrass(int width) {
    Quads q(width, 36);
    // One blade per 10 texels, so the 128-wide tile gets 12 blades.
    for (int b = 0; b < width / 10; ++b) {
        const float x = b * 10 + 6 * hashed(b, width);
        q.quad(x, 0, 3, 8 + 16 * hashed(width, b), kGrass);
    }
    for (int p = 0; p < 5; ++p)
        q.quad(width * hashed(p, 7), 2 + 6 * hashed(7, p), 5, 3, kPaleBlossom);
    return q;
}

// An arena: a path through the grass, trees along it, lanterns; the boss's arena a shrine.
Quads arenaScenery(const ForestArena& a, int kind) {
    Quads q(a.width, kLayerHeight);
    // kind is the arena's position in sakuraArenas, so 1 is the boss's picture {31, 5}. It gets a
    // hall with a four-step roof and a lacquered gate of two posts and a beam, instead of trees.
    if (kind == 1) {
        const float x = a.width / 2.0f - 90;
        q.quad(x, kGround, 180, 80, Rgba(210, 190, 160, 255));
        q.quad(x + 70, kGround, 40, 54, kBark);
        for (int s = 0; s < 4; ++s)
            q.quad(x - 20 + 12 * s, kGround + 80 + 10 * s, 220 - 24 * s, 11, Rgba(60, 56, 70, 255));
        q.quad(40, kGround, 10, 120, kLacquer);
        q.quad(a.width - 50.0f, kGround, 10, 120, kLacquer);
        q.quad(30, kGround + 120, a.width - 60.0f, 10, kLacquer);
    } else {
        // The spacing between trees varies with hashed(a.res, x), and no trunk starts within 40 of
        // the right edge.
        for (float x = 60 + 40 * hashed(a.res, 1); x < a.width - 40;
             x += 170 + 80 * hashed(a.res, int(x)))
            tree(q, x, kGround, 1.2f + 0.3f * hashed(int(x), a.res), a.res + int(x));
    }
    q.quad(0, 0, a.width, kGround, kGrass);
    q.quad(0, kGround - 8, a.width, 8, Rgba(132, 164, 98, 255));
    // The path band (y 20 to 46) lies inside the grass, which is kGround (70) high.
    q.quad(0, 20, a.width, 26, kPath);
    // One petal per 16 texels, so a 640-wide arena gets 40.
    for (int p = 0; p < a.width / 16; ++p)
        q.quad(p * 16 + 10 * hashed(p, a.res), 8 + 50 * hashed(a.res, p), 5, 3, kPaleBlossom);
    for (const auto& area : a.spawnAreas)
        q.spawnArea(area.first, area.second, kGround);
    return q;
}

}  // namespace

const std::vector<int>& sakuraTileWidths() {
    static const std::vector<int> widths = {256, 192, 128};
    return widths;
}

const std::vector<ForestArena>& sakuraArenas() {
    // Each entry's res must equal its position in the scenery pack, after the backdrop and the
    // three tiles, that is 4, 5 and 6.
    static const std::vector<ForestArena> arenas = {
        {4, 640, {{60, 220}, {360, 220}}},
        {5, 600, {{80, 170}, {330, 170}}},
        {6, 720, {{40, 220}, {290, 180}, {500, 180}}},
    };
    return arenas;
}

std::vector<uint8_t> sakuraScenery() {
    PackWriter pack;
    backdrop().addTo(pack);  // {31, 0}
    const std::vector<int>& widths = sakuraTileWidths();
    farHills(widths[0]).addTo(pack);    // {31, 1}
    treeRow(widths[1]).addTo(pack);     // {31, 2}
    frontGrass(widths[2]).addTo(pack);  // {31, 3}
    // The counter starts at 0, so that arenaScenery receives 1 for the boss's arena.
    int kind = 0;
    for (const ForestArena& a : sakuraArenas())  // {31, 4} to {31, 6}
        arenaScenery(a, kind++).addTo(pack);
    return pack.build();
}

std::vector<uint8_t> sakuraThemes() {
    PackWriter pack;
    // A gentle koto-like tune; the boss's darker and driving.
    pack.addFile("wav", loopTheme(196, 0.38), Storage::Compressed);
    pack.addFile("wav", loopTheme(98, 0.15), Storage::Compressed);
    return pack.build();
}

// The && stops at the first failed write, so the themes are not written if the scenery write
// fails.
bool writeSakuraPacks(const std::string& folder) {
    return writeBytes(packPath(folder, pack::kSakuraSceneryFolder), sakuraScenery()) &&
           writeBytes(packPath(folder, pack::kSakuraThemeFolder), sakuraThemes());
}

const RegisterPart<WriteFiles> kSakuraPart("sakura", &writeSakuraPacks);

}  // namespace vosk::tools::democontent

#include "tools/democontent/ship_content.h"

#include <algorithm>

#include "engine/core/rgba.h"
#include "game/config/pack_numbers.h"
#include "tools/democontent/content_parts.h"
#include "tools/democontent/scenery_quads.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

namespace {

constexpr int kScreenWidth = 512;
constexpr int kLayerHeight = 320;
constexpr float kDeck = kShipGroundHeight;
constexpr float kHorizon = 130;

const Rgba kPlank(150, 104, 62, 255);
const Rgba kDarkPlank(96, 64, 38, 255);
const Rgba kHull(70, 44, 30, 255);
const Rgba kRope(200, 176, 124, 255);
const Rgba kSail(236, 228, 206, 255);
const Rgba kCrate(168, 120, 66, 255);
const Rgba kIron(50, 52, 60, 255);
const Rgba kLantern(255, 200, 96, 255);

// Evening over open sea: bands of sky warming to the horizon, the sea darkening toward the hull.
Quads backdrop() {
    Quads q(kScreenWidth, kLayerHeight);
    for (int i = 0; i < 7; ++i) {
        const float t = i / 6.0f;
        q.quad(0, kLayerHeight - 28.0f * (i + 1), kScreenWidth, 29,
               Rgba(static_cast<uint8_t>(120 + 120 * t), static_cast<uint8_t>(130 + 60 * t),
                    static_cast<uint8_t>(190 - 40 * t), 255));
    }
    q.quad(0, kHorizon, kScreenWidth, 4, Rgba(250, 206, 150, 255));
    for (int i = 0; i < 5; ++i)
        q.quad(0, kHorizon - 26.0f * (i + 1), kScreenWidth, 27,
               Rgba(static_cast<uint8_t>(48 - 6 * i), static_cast<uint8_t>(86 - 10 * i),
                    static_cast<uint8_t>(130 - 12 * i), 255));
    q.quad(380, kHorizon + 60, 44, 44, Rgba(255, 226, 170, 255));
    for (int i = 0; i < 16; ++i)
        q.quad(16 + 31 * i + 8 * hashed(i, 5), 20 + 100 * hashed(i, 6), 16, 2,
               Rgba(230, 190, 150, 255));
    return q;
}

// The bulwark behind the fighters: a rail on balusters, under the actors.
Quads middleTile() {
    Quads q(kShipTileWidth, 140);
    q.quad(0, kDeck - 4, kShipTileWidth, 8, kHull);
    for (int i = 0; i < 4; ++i)
        q.quad(8 + 32.0f * i, kDeck + 4, 8, 34, kDarkPlank);
    q.quad(0, kDeck + 38, kShipTileWidth, 8, kPlank);
    q.quad(0, kDeck + 46, kShipTileWidth, 3, kDarkPlank);
    return q;
}

// Over the heroes: the gunwale's edge along the bottom with a coil of rope and a cleat.
Quads frontTile() {
    Quads q(kShipTileWidth, 40);
    q.quad(0, 0, kShipTileWidth, 16, kHull);
    q.quad(0, 16, kShipTileWidth, 5, kDarkPlank);
    q.quad(40, 21, 30, 8, kRope);
    q.quad(46, 29, 18, 5, kRope);
    q.quad(100, 21, 16, 6, kIron);
    return q;
}

void crate(Quads& q, float x, float size) {
    q.quad(x, kDeck, size, size, kCrate);
}

// A deck: planks, a mast with its sail and rigging, the hatch, barrels and a lantern.
Quads arenaBack(const ShipArena& kind, int index) {
    const ForestArena& a = kind.back;
    Quads q(a.width, kLayerHeight);
    const int seed = a.res;
    // The first deck's crates come first and seventeenth, so a story event can take them.
    const bool crates = index == 0;
    if (crates)
        crate(q, a.width * 0.12f, 34);  // element 0
    q.quad(0, 0, a.width, kDeck, kPlank);
    q.quad(0, kDeck - 6, a.width, 6, Rgba(176, 126, 78, 255));
    for (int b = 1; b < 5; ++b)
        q.quad(0, kDeck - 6 - 16.0f * b, a.width, 2, kDarkPlank);
    for (float x = 40; x < a.width; x += 110)
        q.quad(x, 0, 4, kDeck - 6, kDarkPlank);
    if (crates) {
        // Lashings of the stack, then the second crate as element 17.
        crate(q, a.width * 0.12f + 36, 26);
        for (int i = 0; q.count() < kShipCrateKeys[1]; ++i)
            q.quad(a.width * 0.12f + 4 + 9.0f * (i % 3), kDeck + 14 + 8.0f * (i / 3), 26, 2, kRope);
        crate(q, a.width * 0.62f, 38);
    }
    // A mast in the middle of each 400 units, its yard and a furled or full sail.
    for (float x = 180 + 60 * hashed(seed, 1); x < a.width - 40; x += 400) {
        q.quad(x, kDeck, 12, kLayerHeight - kDeck, kHull);
        q.quad(x - 90, kDeck + 180, 192, 6, kHull);
        q.quad(x - 80, kDeck + 100, 172, 78, kSail);
        q.quad(x - 80, kDeck + 100, 172, 4, Rgba(210, 200, 176, 255));
        q.quad(x - 120, kDeck, 3, 190, kRope);
        q.quad(x + 130, kDeck, 3, 190, kRope);
    }
    // A hatch and barrels along the deck, a lantern on a post.
    q.quad(a.width * 0.55f, kDeck - 2, 70, 6, kIron);
    for (int b = 0; b < 2; ++b)
        q.quad(a.width - 70 - 30.0f * b - 20 * hashed(seed, b), kDeck, 22, 30,
               Rgba(120, 78, 44, 255));
    q.quad(24, kDeck, 6, 90, kHull);
    q.quad(18, kDeck + 90, 18, 16, kLantern);
    // The sticks arena: a ring of rope between posts; the boss's: a raised quarterdeck.
    if (index == 5) {
        for (float x = 40; x < a.width - 30; x += 72)
            q.quad(x, kDeck - 4, 8, 58, kHull);
        q.quad(36, kDeck + 46, a.width - 72, 4, kRope);
    }
    if (index == 2)
        q.quad(a.width - 200, kDeck + 60, 200, 14, kDarkPlank);
    for (const auto& area : a.spawnAreas)
        q.spawnArea(area.first, area.second, kDeck);
    return q;
}

// Railings' posts at the deck's edges and a low coil of rope.
Quads arenaFront(const ShipArena& kind) {
    const ForestArena& a = kind.back;
    Quads q(a.width, 120);
    q.quad(0, 0, 16, kDeck + 10, kHull);
    q.quad(a.width - 16, 0, 16, kDeck + 10, kHull);
    q.quad(a.width * (0.3f + 0.3f * hashed(a.res, 11)), 0, 40, 18, kRope);
    return q;
}

// The dungeon: dark timbers, iron bars and chains; lantern light on the floor.
Quads dungeonBack(const ShipArena& kind, int index) {
    const ForestArena& a = kind.back;
    const float ground = kShipDungeonGroundHeight;
    Quads q(a.width, kLayerHeight);
    q.quad(0, 0, a.width, kLayerHeight, Rgba(40, 32, 30, 255));
    for (float y = ground; y < kLayerHeight; y += 36)
        q.quad(0, y, a.width, 3, Rgba(28, 22, 20, 255));
    for (float x = 60; x < a.width; x += 150) {
        q.quad(x, ground, 18, kLayerHeight - ground, Rgba(64, 46, 34, 255));
        q.quad(x - 40, kLayerHeight - 30, 98, 14, Rgba(64, 46, 34, 255));
        q.quad(x + 30, ground + 150, 12, 12, kLantern);
    }
    // Cells behind bars along the wall.
    for (float x = 100 + 40 * hashed(a.res, 2); x < a.width - 120; x += 260)
        for (int b = 0; b < 6; ++b)
            q.quad(x + 14.0f * b, ground, 4, 120, kIron);
    q.quad(0, 0, a.width, ground, Rgba(86, 66, 50, 255));
    q.quad(0, ground - 5, a.width, 5, Rgba(110, 86, 62, 255));
    if (index == 2)  // the sticks' ring
        for (float x = 30; x < a.width - 20; x += 64)
            q.quad(x, ground - 4, 8, 50, Rgba(112, 150, 80, 255));
    for (const auto& area : a.spawnAreas)
        q.spawnArea(area.first, area.second, ground);
    return q;
}

// Pillars and hanging chains close to the eye; wider than the back, as they move faster.
Quads dungeonFront(const ShipArena& kind) {
    const ForestArena& a = kind.back;
    const int width = static_cast<int>(a.width * 1.3f);
    Quads q(width, kLayerHeight);
    for (float x = 120 + 80 * hashed(a.res, 4); x < width; x += 340) {
        q.quad(x, 0, 30, kLayerHeight, Rgba(30, 22, 18, 255));
        q.quad(x + 80, 200, 4, 120, kIron);
    }
    return q;
}

// The cargo hold: stacked crates and sacks under the deck's beams.
Quads cargoBack(const ShipArena& kind) {
    const ForestArena& a = kind.back;
    const float ground = kShipCargoGroundHeight;
    Quads q(a.width, kLayerHeight);
    q.quad(0, 0, a.width, kLayerHeight, Rgba(70, 52, 38, 255));
    for (float x = 0; x < a.width; x += 120)
        q.quad(x, kLayerHeight - 26, 20, 26, Rgba(48, 34, 24, 255));
    q.quad(0, kLayerHeight - 36, a.width, 10, Rgba(48, 34, 24, 255));
    for (float x = 30 + 40 * hashed(a.res, 1); x < a.width - 60; x += 190) {
        const int high = 1 + static_cast<int>(3 * hashed(a.res, int(x)));
        for (int c = 0; c < high; ++c)
            q.quad(x, ground + 44.0f * c, 42, 42, c % 2 ? kCrate : Rgba(150, 104, 56, 255));
        q.quad(x + 50, ground, 30, 22, Rgba(190, 170, 120, 255));
    }
    q.quad(0, 0, a.width, ground, Rgba(120, 86, 54, 255));
    q.quad(0, ground - 5, a.width, 5, Rgba(150, 110, 70, 255));
    q.quad(a.width / 2 - 40, kLayerHeight - 36, 80, 36, Rgba(200, 180, 140, 255));
    for (const auto& area : a.spawnAreas)
        q.spawnArea(area.first, area.second, ground);
    return q;
}

Quads cargoFront(const ShipArena& kind) {
    const ForestArena& a = kind.back;
    Quads q(a.width, 100);
    q.quad(0, 0, 22, 100, Rgba(48, 34, 24, 255));
    q.quad(a.width - 22, 0, 22, 100, Rgba(48, 34, 24, 255));
    q.quad(a.width * 0.4f, 0, 46, 20, Rgba(190, 170, 120, 255));
    return q;
}

}  // namespace

// The deck's backs {19, 3}, {19, 5}, {19, 7}, {19, 9}, {19, 11}, {19, 13}, each followed by its
// front. The arenas together stay within 49 tile widths, so the tile rows cover the story's deck.
const std::vector<ShipArena>& shipArenas() {
    static const std::vector<ShipArena> arenas = {
        {{3, 560, {{40, 180}, {330, 190}}}, 4},   {{5, 640, {{60, 200}, {380, 200}}}, 6},
        {{7, 720, {{60, 240}, {400, 260}}}, 8},   {{9, 512, {{60, 160}, {300, 150}}}, 10},
        {{11, 640, {{50, 220}, {360, 220}}}, 12}, {{13, 512, {{70, 150}, {290, 150}}}, 14},
    };
    return arenas;
}

// {22, 0} the hold, {22, 2} the survival arena, {22, 4} the sticks', each with its front.
const std::vector<ShipArena>& shipDungeonArenas() {
    static const std::vector<ShipArena> arenas = {
        {{0, 640, {{50, 220}, {360, 220}}}, 1},
        {{2, 720, {{60, 250}, {400, 260}}}, 3},
        {{4, 512, {{70, 150}, {290, 150}}}, 5},
    };
    return arenas;
}

const ShipArena& shipCargoArena() {
    static const ShipArena arena = {{0, 640, {{40, 220}, {360, 230}}}, 1};
    return arena;
}

std::vector<uint8_t> shipDeck() {
    PackWriter pack;
    backdrop().addTo(pack);    // {19, 0}
    frontTile().addTo(pack);   // {19, 1}
    middleTile().addTo(pack);  // {19, 2}
    int index = 0;
    for (const ShipArena& kind : shipArenas()) {
        arenaBack(kind, index++).addTo(pack);
        arenaFront(kind).addTo(pack);
    }
    return pack.build();
}

std::vector<uint8_t> shipDungeon() {
    PackWriter pack;
    int index = 0;
    for (const ShipArena& kind : shipDungeonArenas()) {
        dungeonBack(kind, index++).addTo(pack);
        dungeonFront(kind).addTo(pack);
    }
    return pack.build();
}

std::vector<uint8_t> shipCargo() {
    PackWriter pack;
    cargoBack(shipCargoArena()).addTo(pack);   // {25, 0}
    cargoFront(shipCargoArena()).addTo(pack);  // {25, 1}
    return pack.build();
}

bool writeShipPacks(const std::string& folder) {
    PackWriter deckThemes, belowThemes;
    // A rolling sea song on deck, and a tense low loop below; each with its boss's faster one.
    deckThemes.addFile("wav", loopTheme(196, 0.35), Storage::Compressed);
    deckThemes.addFile("wav", loopTheme(131, 0.18), Storage::Compressed);
    belowThemes.addFile("wav", loopTheme(110, 0.45), Storage::Compressed);
    belowThemes.addFile("wav", loopTheme(98, 0.2), Storage::Compressed);
    return writeBytes(packPath(folder, pack::kShipDeckFolder), shipDeck()) &&
           writeBytes(packPath(folder, pack::kShipDungeonFolder), shipDungeon()) &&
           writeBytes(packPath(folder, pack::kShipCargoFolder), shipCargo()) &&
           writeBytes(packPath(folder, pack::kShipDeckThemeFolder), deckThemes.build()) &&
           writeBytes(packPath(folder, pack::kBelowDeckThemeFolder), belowThemes.build());
}

const RegisterPart<WriteFiles> kShipPart("ship", &writeShipPacks);

}  // namespace vosk::tools::democontent

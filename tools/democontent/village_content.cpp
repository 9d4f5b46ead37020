#include "tools/democontent/village_content.h"

#include "engine/core/rgba.h"
#include "game/config/pack_numbers.h"
#include "tools/democontent/content_parts.h"
#include "tools/democontent/scenery_quads.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

namespace {

constexpr int kLayerHeight = 320;
constexpr float kGround = kVillageGroundHeight;

const Rgba kTimber(92, 62, 40, 255);
const Rgba kDarkTimber(58, 38, 26, 255);
const Rgba kPlaster(226, 208, 170, 255);
const Rgba kThatch(150, 112, 58, 255);
const Rgba kDarkThatch(118, 84, 42, 255);
const Rgba kLamp(255, 196, 96, 255);

// An evening sky from a pale gold top down to a warm haze, and far hills.
void sky(Quads& q, int width, uint16_t seed) {
    for (int i = 0; i < 8; ++i) {
        const float t = i / 7.0f;
        q.quad(0, kLayerHeight - 32.0f * (i + 1), width, 33,
               Rgba(static_cast<uint8_t>(250 - 10 * t), static_cast<uint8_t>(236 - 36 * t),
                    static_cast<uint8_t>(196 - 50 * t), 255));
    }
    for (float x = -40 + 60 * hashed(seed, 1); x < width; x += 120 + 60 * hashed(seed, int(x))) {
        const float h = 30 + 40 * hashed(seed, int(x) + 7);
        for (int s = 0; s < 4; ++s)
            q.quad(x + 16 * s, kGround + 40, 200 - 32 * s, h * (s + 1) / 4,
                   Rgba(168, 150, 120, 255));
    }
}

// A house: plastered walls in a timber frame, a window lit from inside and a thatched roof
// stepping in to its ridge.
void house(Quads& q, float x, float w, float h, int seed) {
    const float base = kGround - 4;
    q.quad(x, base, w, h, kPlaster);
    q.quad(x, base, 5, h, kTimber);
    q.quad(x + w - 5, base, 5, h, kTimber);
    q.quad(x, base + h - 5, w, 5, kTimber);
    q.quad(x, base + h * 0.45f, w, 4, kTimber);
    const float door = x + w * (0.2f + 0.4f * hashed(seed, 2));
    q.quad(door, base, 18, 34, kDarkTimber);
    const float window = door > x + w / 2 ? x + 14 : x + w - 38;
    q.quad(window, base + h * 0.55f, 24, 18, kDarkTimber);
    q.quad(window + 3, base + h * 0.55f + 3, 18, 12, kLamp);
    const int steps = 6;
    for (int s = 0; s < steps; ++s) {
        const float inset = s * (w * 0.5f + 8) / steps;
        q.quad(x - 8 + inset, base + h + s * 9, w + 16 - 2 * inset, 10,
               s % 2 ? kThatch : kDarkThatch);
    }
}

Quads arenaScenery(const ForestArena& arena, int kind) {
    Quads q(arena.width, kLayerHeight);
    sky(q, arena.width, arena.res);
    // Houses along the street, larger in the boss's square.
    int i = 0;
    for (float x = 20 + 40 * hashed(arena.res, 0); x < arena.width - 120; ++i) {
        const float w = 110 + 50 * hashed(arena.res, i + 10) + (kind == 7 ? 30 : 0);
        if (x + w > arena.width - 10)
            break;
        house(q, x, w, 70 + 30 * hashed(arena.res, i + 20), arena.res * 10 + i);
        x += w + 40 + 80 * hashed(i, arena.res);
    }
    // The beaten street with its lighter ruts.
    q.quad(0, 0, arena.width, kGround, Rgba(150, 118, 78, 255));
    q.quad(0, kGround - 6, arena.width, 6, Rgba(174, 142, 96, 255));
    for (int r = 0; r < arena.width / 60; ++r)
        q.quad(r * 60 + 30 * hashed(r, arena.res), 18 + 30 * hashed(arena.res, r), 24, 3,
               Rgba(128, 98, 62, 255));
    // The sticks arena: a ring of posts around its floor.
    if (kind == 4) {
        for (float x = 16; x < arena.width; x += 62)
            q.quad(x, kGround - 10, 8, 48, kTimber);
        q.quad(0, kGround + 28, arena.width, 4, kDarkTimber);
    }
    // Lanterns on poles between the houses.
    for (float x = 90 + 50 * hashed(arena.res, 99); x < arena.width - 20; x += 230) {
        q.quad(x, kGround - 4, 4, 96, kDarkTimber);
        q.quad(x - 6, kGround + 86, 16, 14, kLamp);
    }
    for (const auto& area : arena.spawnAreas)
        q.spawnArea(area.first, area.second, kGround);
    return q;
}

// The front pieces stand nearer than the street, their tops about the ground line so that
// they hide no more than the fighters' feet: a barrel, a stretch of fence, a hay cart and a
// bush.
Quads frontPiece(int picture) {
    const int w = villageFrontWidths()[static_cast<size_t>(picture)];
    Quads q(w, 140);
    const Rgba dark(52, 34, 22, 255);
    const Rgba darker(36, 24, 16, 255);
    const float g = kGround - 36;
    switch (picture) {
        case 0:
            q.quad(6, g, w - 12, 40, dark);
            for (int b = 0; b < 3; ++b)
                q.quad(4, g + 6 + 12 * b, w - 8, 3, darker);
            break;
        case 1:
            for (float x = 4; x < w - 4; x += 32)
                q.quad(x, g, 8, 42, dark);
            q.quad(0, g + 12, w, 5, darker);
            q.quad(0, g + 30, w, 5, darker);
            break;
        case 2:
            q.quad(10, g + 14, w - 30, 10, dark);
            q.quad(14, g + 24, w - 40, 18, Rgba(120, 92, 40, 255));
            q.quad(20, g, 22, 22, darker);
            q.quad(w - 56, g, 22, 22, darker);
            q.quad(w - 22, g + 16, 22, 4, dark);
            break;
        default:
            q.quad(10, g, w - 20, 30, Rgba(42, 66, 34, 255));
            q.quad(30, g + 16, w - 60, 24, Rgba(50, 78, 40, 255));
            q.quad(w * 0.3f, g + 30, 6, 8, Rgba(220, 96, 80, 255));
            q.quad(w * 0.6f, g + 34, 6, 6, Rgba(236, 200, 90, 255));
            break;
    }
    return q;
}

}  // namespace

const std::vector<int>& villageFrontWidths() {
    static const std::vector<int> widths = {60, 100, 140, 160};
    return widths;
}

// In resource order: codes 1, 2, 3, 4, the boss's 1000, the sticks' 50, 51, the transit
// arenas' and the survival arena's 90. The sticks arena is the tablet's playfield wide: the
// camera stands still in it.
const std::vector<ForestArena>& villageArenas() {
    static const std::vector<ForestArena> arenas = {
        {4, 640, {{40, 200}, {380, 220}}},
        {5, 720, {{30, 180}, {260, 160}, {500, 180}}},
        {6, 800, {{60, 240}, {480, 260}}},
        {7, 640, {{40, 160}, {300, 140}, {480, 120}}},
        {8, 960, {{80, 320}, {560, 320}}},
        {9, 512, {{40, 160}, {300, 160}}},
        {10, 720, {{50, 260}, {420, 240}}},
        {11, 560, {{60, 180}, {320, 180}}},
        {12, 800, {{40, 220}, {300, 200}, {560, 200}}},
    };
    return arenas;
}

std::vector<uint8_t> villageScenery() {
    PackWriter pack;
    for (int picture = 0; picture < 4; ++picture)
        frontPiece(picture).addTo(pack);  // {13, 0} to {13, 3}
    // The map's layer of each picture, for the kind drawn.
    const int kinds[] = {0, 1, 2, 3, 7, 4, 5, 8, 6};
    int i = 0;
    for (const ForestArena& arena : villageArenas())
        arenaScenery(arena, kinds[i++]).addTo(pack);  // {13, 4} to {13, 12}
    return pack.build();
}

std::vector<uint8_t> villageThemes() {
    PackWriter pack;
    // A lilting street tune; the boss's lower and quicker.
    pack.addFile("wav", loopTheme(196, 0.25), Storage::Compressed);
    pack.addFile("wav", loopTheme(140, 0.2), Storage::Compressed);
    return pack.build();
}

bool writeVillagePacks(const std::string& folder) {
    return writeBytes(packPath(folder, pack::kVillageSceneryFolder), villageScenery()) &&
           writeBytes(packPath(folder, pack::kVillageThemeFolder), villageThemes());
}

const RegisterPart<WriteFiles> kVillagePart("village", &writeVillagePacks);

}  // namespace vosk::tools::democontent

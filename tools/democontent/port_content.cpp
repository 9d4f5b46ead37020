#include "tools/democontent/port_content.h"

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
constexpr float kGround = kPortGroundHeight;
constexpr float kHorizon = 150;

const Rgba kPlank(120, 90, 60, 255);
const Rgba kDarkPlank(84, 60, 40, 255);
const Rgba kRope(196, 170, 120, 255);
const Rgba kCrate(150, 110, 64, 255);
const Rgba kIron(54, 58, 66, 255);

Quads backdrop() {
    Quads q(kScreenWidth, kLayerHeight);
    // A clear sky over the sea, the sea darker toward the quay.
    for (int i = 0; i < 6; ++i) {
        const float t = i / 5.0f;
        q.quad(0, kLayerHeight - 29.0f * (i + 1), kScreenWidth, 30,
               Rgba(static_cast<uint8_t>(150 + 70 * t), static_cast<uint8_t>(196 + 40 * t),
                    static_cast<uint8_t>(236 + 10 * t), 255));
    }
    for (int i = 0; i < 5; ++i)
        q.quad(0, kHorizon - 30.0f * (i + 1), kScreenWidth, 31,
               Rgba(static_cast<uint8_t>(70 - 8 * i), static_cast<uint8_t>(130 - 12 * i),
                    static_cast<uint8_t>(176 - 14 * i), 255));
    return q;
}

// The far shore, a lighthouse and two sails on the horizon, glints on the water.
Quads farShore() {
    Quads q(kScreenWidth, kLayerHeight);
    for (int s = 0; s < 4; ++s)
        q.quad(260 + 20 * s, kHorizon, 252 - 40 * s, 14 + 12 * s, Rgba(112, 136, 128, 255));
    q.quad(0, kHorizon, 140, 10, Rgba(112, 136, 128, 255));
    q.quad(420, kHorizon + 50, 12, 44, Rgba(236, 232, 220, 255));
    q.quad(418, kHorizon + 92, 16, 8, Rgba(196, 60, 48, 255));
    for (const float x : {96.0f, 212.0f}) {
        q.quad(x, kHorizon - 4, 34, 6, Rgba(80, 60, 44, 255));
        q.quad(x + 14, kHorizon + 2, 3, 30, Rgba(80, 60, 44, 255));
        q.quad(x + 4, kHorizon + 8, 22, 20, Rgba(240, 236, 224, 255));
    }
    for (int i = 0; i < 14; ++i)
        q.quad(20 + 36 * i + 10 * hashed(i, 3), 80 + 60 * hashed(i, 4), 14, 2,
               Rgba(200, 226, 240, 255));
    return q;
}

Quads cloud(int width) {
    Quads q(width, 50);
    q.quad(0, 6, width, 16, Rgba(250, 252, 255, 255));
    q.quad(width * 0.15f, 14, width * 0.5f, 22, Rgba(250, 252, 255, 255));
    q.quad(width * 0.45f, 18, width * 0.4f, 26, Rgba(244, 248, 255, 255));
    q.quad(width * 0.1f, 4, width * 0.8f, 4, Rgba(214, 226, 240, 255));
    return q;
}

void crateStack(Quads& q, float x, float ground, int count, int seed) {
    for (int c = 0; c < count; ++c) {
        const float s = 26 + 10 * hashed(seed, c);
        const float cx = x + 6 * hashed(c, seed);
        q.quad(cx, ground + c * 28, s, s, kCrate);
        q.quad(cx, ground + c * 28 + s / 2 - 2, s, 4, kDarkPlank);
    }
}

// The quay's boards, a warehouse, masts of the ships moored behind and cargo on the boards.
Quads arenaBack(const PortArena& kind, int index) {
    const ForestArena& a = kind.back;
    Quads q(a.width, kLayerHeight);
    const int seed = a.res;
    // Masts and furled sails of the ships behind the quay.
    for (float x = 60 + 80 * hashed(seed, 1); x < a.width - 30; x += 260 + 90 * hashed(seed, 2)) {
        q.quad(x - 50, kGround, 120, 20, Rgba(70, 50, 36, 255));
        q.quad(x, kGround + 20, 6, 190, Rgba(82, 60, 40, 255));
        q.quad(x - 30, kGround + 150, 66, 6, Rgba(82, 60, 40, 255));
        q.quad(x - 24, kGround + 118, 54, 30, Rgba(232, 226, 208, 255));
    }
    // A warehouse in the boss's and the survival arenas.
    if (index == 4 || index == 6) {
        const float w = std::min(360.0f, a.width * 0.45f);
        const float x = (a.width - w) / 2;
        q.quad(x, kGround, w, 120, Rgba(150, 84, 64, 255));
        q.quad(x - 10, kGround + 120, w + 20, 14, Rgba(90, 54, 44, 255));
        q.quad(x + w / 2 - 30, kGround, 60, 70, Rgba(64, 44, 34, 255));
    }
    // Boards down to the water, their edge and the piles under them.
    q.quad(0, 0, a.width, kGround, kPlank);
    q.quad(0, kGround - 5, a.width, 5, Rgba(148, 114, 78, 255));
    for (int b = 1; b < 4; ++b)
        q.quad(0, kGround - 5 - 15.0f * b, a.width, 2, kDarkPlank);
    for (float x = 30; x < a.width; x += 90)
        q.quad(x, 0, 10, kGround - 6, kDarkPlank);
    // Cargo and bollards along the quay, clear of the spawn areas' middle.
    crateStack(q, 10 + 30 * hashed(seed, 7), kGround, 2, seed);
    crateStack(q, a.width - 70 - 20 * hashed(seed, 8), kGround, 1 + index % 3, seed + 1);
    for (float x = 140 + 60 * hashed(seed, 9); x < a.width - 100; x += 210)
        q.quad(x, kGround, 14, 18, kIron);
    // The sticks arena: a ring of bamboo posts around its floor.
    if (index == 5) {
        for (float x = 60; x < a.width - 50; x += 56)
            q.quad(x, kGround - 6, 8, 52, Rgba(112, 150, 80, 255));
        q.quad(50, kGround + 40, a.width - 100, 4, kRope);
    }
    for (const auto& area : a.spawnAreas)
        q.spawnArea(area.first, area.second, kGround);
    return q;
}

// Mooring posts with rope at the edges the map moves in, and a low crate or two.
Quads arenaFront(const PortArena& kind) {
    const ForestArena& a = kind.back;
    Quads q(a.width, 140);
    const Rgba post(58, 40, 28, 255);
    auto mooring = [&](float x) {
        q.quad(x - 9, 0, 18, kGround + 34, post);
        q.quad(x - 11, kGround + 34, 22, 6, Rgba(40, 28, 20, 255));
        q.quad(x - 9, kGround + 12, 18, 5, kRope);
    };
    if (kind.leftIn > 0)
        mooring(kind.leftIn);
    if (kind.rightIn > 0)
        mooring(a.width - kind.rightIn);
    q.quad(a.width * (0.3f + 0.3f * hashed(a.res, 11)), 0, 34, 22, kCrate);
    q.quad(a.width * 0.15f, 0, 24, 14, kIron);
    return q;
}

}  // namespace

// Back pictures {16, 2}, {16, 4}, {16, 6}, {16, 8}, {16, 10}, {16, 12}, {16, 13}, {16, 15}:
// codes 1, 2, 3, 4, the boss's, the transit arenas', the survival arena's and the sticks'.
const std::vector<PortArena>& portArenas() {
    static const std::vector<PortArena> arenas = {
        {{2, 640, {{40, 220}, {340, 220}}}, 3, 0, 50},
        {{4, 720, {{70, 200}, {320, 160}, {520, 140}}}, 5, 50, 50},
        {{6, 800, {{80, 260}, {440, 260}}}, 7, 50, 50},
        {{8, 640, {{70, 220}, {360, 240}}}, 9, 50, 0},
        {{10, 960, {{80, 320}, {540, 360}}}, 11, 50, 0},
        {{12, 560, {{60, 180}, {320, 180}}}, 0, 0, 0},
        {{13, 800, {{40, 240}, {320, 200}, {560, 200}}}, 14, 0, 0},
        {{15, 512, {{70, 150}, {290, 150}}}, 16, 50, 50},
    };
    return arenas;
}

const std::vector<int>& portDrifterWidths() {
    static const std::vector<int> widths = {120, 170, 220};
    return widths;
}

std::vector<uint8_t> portDrifters() {
    PackWriter pack;
    for (int i = 0; i < kPortFirstDrifter; ++i)
        emptyLayer(pack);
    for (int width : portDrifterWidths())
        cloud(width).addTo(pack);  // {15, 25} to {15, 27}
    return pack.build();
}

std::vector<uint8_t> portScenery() {
    PackWriter pack;
    backdrop().addTo(pack);  // {16, 0}
    farShore().addTo(pack);  // {16, 1}
    int index = 0;
    for (const PortArena& kind : portArenas()) {
        arenaBack(kind, index++).addTo(pack);
        if (kind.front)
            arenaFront(kind).addTo(pack);
    }
    return pack.build();
}

std::vector<uint8_t> portThemes() {
    PackWriter pack;
    // A slow sea shanty; the boss's low and driving.
    pack.addFile("wav", loopTheme(165, 0.4), Storage::Compressed);
    pack.addFile("wav", loopTheme(125, 0.16), Storage::Compressed);
    return pack.build();
}

bool writePortPacks(const std::string& folder) {
    return writeBytes(packPath(folder, pack::kPortDrifterFolder), portDrifters()) &&
           writeBytes(packPath(folder, pack::kPortSceneryFolder), portScenery()) &&
           writeBytes(packPath(folder, pack::kPortThemeFolder), portThemes());
}

const RegisterPart<WriteFiles> kPortPart("port", &writePortPacks);

}  // namespace vosk::tools::democontent

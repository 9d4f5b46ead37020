/*
 * Builds the stairway's scenery pack and its theme pack from colour quads and synthesized loops.
 * stairwayScenery adds layers in a fixed order: backdrop, distant tile, five landings back then
 * front, the flight's back and front, then the last two landings. A layer's resource number is its
 * position in that order. stairwayStepTop gives the step surface along the flight and is shared by
 * the flight's wall and its railing. writeStairwayPacks writes both packs and is registered under
 * the name "stairway".
 */
#include "tools/democontent/stairway_content.h"

#include <algorithm>
#include <cmath>

#include "engine/core/rgba.h"
#include "game/config/pack_numbers.h"
#include "tools/democontent/content_parts.h"
#include "tools/democontent/scenery_quads.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

namespace {

constexpr int kScreenWidth = 512;
constexpr int kLayerHeight = 320;
constexpr int kDistantWidth = 256;
constexpr float kGround = kStairwayGroundHeight;
constexpr int kSteps = 14;
// Tall enough for the upper landing's level plus 90 units above it.
constexpr int kFlightHeight = static_cast<int>(kGround + kStairwayRise) + 90;

const Rgba kStone(132, 128, 120, 255);
const Rgba kDarkStone(92, 88, 84, 255);
const Rgba kLightStone(168, 162, 150, 255);
const Rgba kMoss(92, 120, 70, 255);
const Rgba kLacquer(184, 46, 36, 255);
const Rgba kDarkLacquer(120, 30, 26, 255);
const Rgba kTimber(70, 48, 34, 255);
const Rgba kLamp(255, 200, 110, 255);

// A dusk sky from violet to amber, a pale moon and two far peaks.
Quads backdrop() {
    Quads q(kScreenWidth, kLayerHeight);
    // Ten bands of 33 stacked down from the top, each overlapping the next by 1. t runs from 0 at
    // the top band to 1 at the lowest, whose bottom is at y 0.
    for (int i = 0; i < 10; ++i) {
        const float t = i / 9.0f;
        q.quad(0, kLayerHeight - 32.0f * (i + 1), kScreenWidth, 33,
               Rgba(static_cast<uint8_t>(70 + 170 * t), static_cast<uint8_t>(60 + 110 * t),
                    static_cast<uint8_t>(120 - 10 * t), 255));
    }
    // Two overlapping quads give the moon a rounded look.
    q.quad(380, 230, 34, 34, Rgba(250, 240, 210, 255));
    q.quad(376, 236, 42, 22, Rgba(250, 240, 210, 255));
    for (const float x : {40.0f, 250.0f}) {
        // Each peak has six courses, each 22 higher, 36 narrower and 18 further right, so all
        // share a centre at x + 110. The pale cap is centred there too.
        for (int s = 0; s < 6; ++s)
            q.quad(x + 18 * s, 40 + 22 * s, 220 - 36 * s, 24, Rgba(96, 80, 110, 255));
        q.quad(x + 92, 40 + 22 * 6, 36, 10, Rgba(230, 226, 236, 255));
    }
    return q;
}

// Misty cliffs with pines clinging to them, repeating every 256 units.
Quads distantTile() {
    Quads q(kDistantWidth, kLayerHeight);
    const Rgba rock(84, 76, 98, 255);
    const Rgba pine(48, 62, 58, 255);
    for (int c = 0; c < 3; ++c) {
        // Fixed hash seeds give three cliffs about 84 apart, with the same offsets and heights on
        // every run.
        const float x = 10 + 84 * c + 20 * hashed(c, 40);
        const float h = 120 + 80 * hashed(c, 41);
        q.quad(x, 0, 56, h, rock);
        q.quad(x + 8, h, 40, 16, rock);
        q.quad(x + 20, h + 10, 24, 8, pine);
        q.quad(x + 14, h + 4, 36, 8, pine);
    }
    // Alpha 140 leaves the mist band translucent over the cliffs.
    q.quad(0, 60, kDistantWidth, 14, Rgba(200, 170, 180, 140));
    return q;
}

void lantern(Quads& q, float x) {
    q.quad(x, kGround, 18, 10, kDarkStone);
    q.quad(x + 5, kGround + 10, 8, 26, kStone);
    q.quad(x - 2, kGround + 36, 22, 18, kStone);
    q.quad(x + 3, kGround + 40, 12, 10, kLamp);
    q.quad(x - 6, kGround + 54, 30, 6, kDarkStone);
}

void torii(Quads& q, float x, float w) {
    q.quad(x, kGround, 12, 150, kLacquer);
    q.quad(x + w - 12, kGround, 12, 150, kLacquer);
    // The top beam reaches 14 past each post.
    q.quad(x - 14, kGround + 150, w + 28, 12, kDarkLacquer);
    q.quad(x - 6, kGround + 120, w + 12, 8, kLacquer);
    q.quad(x + w / 2 - 8, kGround + 128, 16, 22, kDarkLacquer);
}

// A shrine hall with a stepped roof.
void hall(Quads& q, float x, float w) {
    q.quad(x, kGround, w, 90, Rgba(196, 176, 140, 255));
    // Posts every quarter of the width, starting at the hall's left edge.
    for (float px = x; px < x + w; px += w / 4)
        q.quad(px, kGround, 8, 90, kTimber);
    q.quad(x + w / 2 - 20, kGround, 40, 56, kTimber);
    // Five roof tiers, each 10 higher, 10 further in and 20 narrower, so they stay centred. Their
    // shades alternate.
    for (int s = 0; s < 5; ++s)
        q.quad(x - 24 + 10 * s, kGround + 90 + 10 * s, w + 48 - 20 * s, 11,
               s % 2 ? Rgba(60, 64, 72, 255) : Rgba(44, 48, 56, 255));
}

// A landing: paving over the temple's wall, lanterns, a gate or a hall by its kind.
Quads landingBack(const ForestArena& a, int kind) {
    Quads q(a.width, kLayerHeight);
    const int seed = a.res;
    // kind is the landing's index in stairwayLandings: 4 and 5 (the hangman's and survival
    // landings) get a hall, the rest a gate.
    if (kind == 4 || kind == 5) {
        hall(q, a.width * 0.3f, a.width * 0.4f);
    } else {
        torii(q, a.width * (0.35f + 0.1f * hashed(seed, 1)), 150);
    }
    // The step from one lantern to the next uses one hashed value per landing, so lanterns are
    // evenly spaced within a landing, 170 to 230 apart.
    for (float x = 30 + 40 * hashed(seed, 2); x < a.width - 40; x += 170 + 60 * hashed(seed, 3))
        lantern(q, x);
    // The wall under the paving, its blocks staggered.
    q.quad(0, 0, a.width, kGround, kStone);
    // Three courses 20 apart. Vertical joints every 80 are shifted by 40 on odd rows, which
    // staggers the blocks.
    for (int row = 0; row < 3; ++row) {
        q.quad(0, 20.0f * row + 14, a.width, 2, kDarkStone);
        for (float x = 40.0f * (row % 2); x < a.width; x += 80)
            q.quad(x, 20.0f * row, 2, 14, kDarkStone);
    }
    q.quad(0, kGround - 6, a.width, 6, kLightStone);
    // One moss tuft per whole 90 units of width: 560 gives 6.
    for (int m = 0; m < a.width / 90; ++m)
        q.quad(m * 90 + 40 * hashed(m, seed), kGround - 10, 30, 4, kMoss);
    // The sticks' landing: bamboo posts around the floor, a rope between them.
    if (kind == 6) {
        for (float x = 30; x < a.width - 20; x += 58)
            q.quad(x, kGround - 6, 8, 56, Rgba(112, 150, 80, 255));
        q.quad(24, kGround + 44, a.width - 48, 4, Rgba(196, 170, 120, 255));
    }
    // Each spawn area becomes an indexed quad standing on the ground line, added after the visible
    // quads.
    for (const auto& area : a.spawnAreas)
        q.spawnArea(area.first, area.second, kGround);
    return q;
}

// Low stone posts at the landing's edges and a tuft of moss.
Quads landingFront(const ForestArena& a) {
    Quads q(a.width, 60);
    for (const float x : {6.0f, a.width - 24.0f}) {
        q.quad(x, 0, 18, kGround - 20, kDarkStone);
        q.quad(x - 2, kGround - 20, 22, 6, kStone);
    }
    q.quad(a.width * (0.2f + 0.5f * hashed(a.res, 9)), 0, 40, 10, kMoss);
    return q;
}

// The flight: stone steps rising from the landing's level to the next one, on a wall.
Quads flightBack() {
    Quads q(kStairwayFlightWidth, kFlightHeight);
    const float w = kStairwayFlightWidth;
    // The wall stays at the landing's level until the climb starts.
    q.quad(0, 0, kStairwayClimbStart, kGround, kStone);
    q.quad(0, kGround - 6, kStairwayClimbStart, 6, kLightStone);
    // The climbing span split into 14 equal treads.
    const float run = (w - kStairwayClimbStart - kStairwayClimbEnd) / kSteps;
    for (int s = 0; s < kSteps; ++s) {
        const float x = kStairwayClimbStart + run * s;
        // Each step's height is sampled at its middle. Step 0 sits at 0.5/14 of the span, so its
        // top is kGround plus 1/28 of the rise.
        const float top = stairwayStepTop(x + run / 2);
        // One unit wider than the run so neighbouring steps overlap with no seam.
        q.quad(x, 0, run + 1, top, s % 2 ? kStone : Rgba(124, 120, 114, 255));
        q.quad(x, top - 5, run + 1, 5, kLightStone);
    }
    const float end = w - kStairwayClimbEnd;
    // Past the climb's end the wall holds the upper landing's level.
    q.quad(end, 0, kStairwayClimbEnd, kGround + kStairwayRise, kStone);
    q.quad(end, kGround + kStairwayRise - 6, kStairwayClimbEnd, 6, kLightStone);
    // Joints of the wall and moss in its cracks.
    for (int b = 0; b < 12; ++b)
        q.quad(40 + 55 * b, 20 + 30 * hashed(b, 12), 2, 16, kDarkStone);
    for (int m = 0; m < 6; ++m)
        q.quad(100 + 100 * m, 10 + 20 * hashed(m, 13), 26, 5, kMoss);
    lantern(q, 40);
    return q;
}

// A red railing following the steps: a post every second step and the rail between.
Quads flightFront() {
    Quads q(kStairwayFlightWidth, kFlightHeight);
    const float run = (kStairwayFlightWidth - kStairwayClimbStart - kStairwayClimbEnd) / kSteps;
    // Posts on odd step indices from -1 to 15, nine in all. The ones before the climb and past it
    // get the clamped ground and top levels.
    for (int s = -1; s <= kSteps + 1; s += 2) {
        const float x = kStairwayClimbStart + run * s;
        const float top = stairwayStepTop(x);
        q.quad(x, top - 12, 6, 40, kLacquer);
    }
    // The rail is laid in 29 half-step pieces, each 24 above the step surface at its left end.
    for (int s = 0; s <= kSteps * 2; ++s) {
        const float x = kStairwayClimbStart + run * s / 2.0f;
        q.quad(x, stairwayStepTop(x) + 24, run / 2 + 1, 5, kDarkLacquer);
    }
    return q;
}

}  // namespace

// Each landing's first number is the position its back takes in stairwayScenery (its front follows
// at the next number), and it also seeds the landing's hashes. Spawn areas are pairs of left x and
// width.
const std::vector<ForestArena>& stairwayLandings() {
    static const std::vector<ForestArena> landings = {
        {2, 560, {{60, 200}, {320, 180}}},               // code 1
        {4, 640, {{70, 220}, {380, 200}}},               // code 2
        {6, 600, {{50, 200}, {340, 200}}},               // code 3
        {8, 680, {{60, 220}, {400, 220}}},               // codes 4 and 5
        {10, 720, {{80, 240}, {420, 240}}},              // code 60, the hangman's
        {14, 720, {{40, 220}, {280, 180}, {500, 180}}},  // code 90, survival
        {16, 512, {{70, 150}, {290, 150}}},              // code 50, the sticks
    };
    return landings;
}

// Linear between climb start and climb end, and clamped outside: ground level before the climb,
// ground plus the rise after it, and half the rise at the middle.
float stairwayStepTop(float x) {
    const float span = kStairwayFlightWidth - kStairwayClimbStart - kStairwayClimbEnd;
    const float t = std::clamp((x - kStairwayClimbStart) / span, 0.0f, 1.0f);
    return kGround + kStairwayRise * t;
}

std::vector<uint8_t> stairwayScenery() {
    PackWriter pack;
    backdrop().addTo(pack);     // {28, 0}
    distantTile().addTo(pack);  // {28, 1}
    const std::vector<ForestArena>& landings = stairwayLandings();
    // The order fixes the numbers: these five backs take 2, 4, 6, 8 and 10.
    for (int i = 0; i < 5; ++i) {  // {28, 2} to {28, 11}
        landingBack(landings[i], i).addTo(pack);
        landingFront(landings[i]).addTo(pack);
    }
    flightBack().addTo(pack);      // {28, 12}
    flightFront().addTo(pack);     // {28, 13}
    // The last two landings come after the flight so their backs take 14 and 16, matching their
    // listed numbers.
    for (int i = 5; i < 7; ++i) {  // {28, 14} to {28, 17}
        landingBack(landings[i], i).addTo(pack);
        landingFront(landings[i]).addTo(pack);
    }
    return pack.build();
}

std::vector<uint8_t> stairwayThemes() {
    PackWriter pack;
    // A slow climb in a low key; the boss's quicker.
    pack.addFile("wav", loopTheme(147, 0.42), Storage::Compressed);
    // Entry 1 is the boss's faster loop.
    pack.addFile("wav", loopTheme(110, 0.17), Storage::Compressed);
    return pack.build();
}

bool writeStairwayPacks(const std::string& folder) {
    // && stops at the first failed write, so the theme pack is not written if the scenery pack
    // fails.
    return writeBytes(packPath(folder, pack::kStairwaySceneryFolder), stairwayScenery()) &&
           writeBytes(packPath(folder, pack::kStairwayThemeFolder), stairwayThemes());
}

const RegisterPart<WriteFiles> kStairwayPart("stairway", &writeStairwayPacks);

}  // namespace vosk::tools::democontent

/*
 * Paints the story's cutscene backdrops and the cloud and mist pictures that drift over them, each
 * on a Sketch. Small painters (gradients, glowing discs, hills, bamboo, houses, lanterns, ships,
 * crates, cherry trees) are combined by one scene function per story folder. drawStoryBackdrop
 * picks the scene by folder, and airOf gives the cloud and mist their tint. Shapes are laid in
 * call order, so each scene paints from the far sky to the near ground. All scatter comes from the
 * noise hash, so each picture comes out the same on every run.
 */
#include "tools/democontent/story_backdrops.h"

#include <algorithm>
#include <cmath>

#include "engine/core/rgba.h"
#include "game/config/pack_numbers.h"
#include "tools/democontent/sketch.h"

namespace vosk::tools::democontent {

namespace {

// Short names for the backdrop's size and ground line from the header; every scene below draws in
// these units.
constexpr float W = kBackdropWidth, H = kBackdropHeight, kGround = kBackdropGround;

// Mixes each channel, alpha included, linearly from a to b and rounds the result; f is clamped to
// [0, 1]. For example 0 to 255 at f 0.5 gives 127.5, which rounds to 128, and any f above 1 gives
// b.
Rgba blend(Rgba a, Rgba b, float f) {
    auto m = [f](uint8_t x, uint8_t y) {
        return static_cast<uint8_t>(std::lround(x + (y - x) * std::clamp(f, 0.0f, 1.0f)));
    };
    return Rgba(m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a));
}

// Keeps the colour and clamps the alpha into 0..255, so 300 becomes 255 and -5 becomes 0.
Rgba withAlpha(Rgba c, int a) {
    return Rgba(c.r, c.g, c.b, static_cast<uint8_t>(std::clamp(a, 0, 255)));
}

// A small repeatable noise in [0, 1) for the scatter of stars, leaves and petals.
float noise(int i, int seed) {
    // Multiplies the index and the seed by fixed constants, combines them with xor, then mixes the
    // bits with shifts and a multiply. Only the low 16 bits are kept, so the result is at most
    // 65535/65536, below 1. A given (i, seed) always gives the same value; callers offset i (i +
    // 500, i + 900) to draw separate values for one item.
    uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(seed) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffff) / 65536.0f;
}

// Bands from `top` at y0 to `bottom` at y1.
void gradient(Sketch& k, float y0, float y1, Rgba top, Rgba bottom) {
    // Each of the 48 bands is (y1 - y0) / 48 tall and reaches 0.5 further down, so it overlaps the
    // next and no seam shows. Band i takes colour i / 47, so the first band is exactly `top` and
    // the last exactly `bottom`.
    constexpr int kBands = 48;
    const float step = (y1 - y0) / kBands;
    for (int i = 0; i < kBands; ++i)
        k.rect(0, y0 + step * i, W, y0 + step * (i + 1) + 0.5f,
               blend(top, bottom, static_cast<float>(i) / (kBands - 1)));
}

// A disc with a soft halo around it.
void glowDisc(Sketch& k, float cx, float cy, float r, Rgba disc, Rgba halo) {
    // Six halo rings, the largest first, from 3.1r down to 1.35r, each at alpha 26. Their overlaps
    // build up toward the centre, and the solid disc is drawn over them. For r 24 the outer ring's
    // radius is 74.4.
    for (int ring = 6; ring >= 1; --ring) {
        const float rr = r * (1 + 0.35f * static_cast<float>(ring));
        k.ellipse(cx, cy, rr, rr, withAlpha(halo, 26));
    }
    k.ellipse(cx, cy, r, r, disc);
}

// A range of rounded hills whose tops wander about baseY.
void hills(Sketch& k, float baseY, float height, float width, int seed, Rgba c) {
    // Places humps every 0.55 width from half a width left of the picture to past its right edge.
    // Each hump is 1.2 widths across, so neighbours overlap. Each top lies between 0.55 and 1.0 of
    // `height`, seeded by the hump's x. The rect below fills from baseY to the picture's foot in
    // the same colour.
    for (float x = -width / 2; x < W + width; x += width * 0.55f) {
        const float h = height * (0.55f + 0.45f * noise(static_cast<int>(x), seed));
        k.ellipse(x, baseY, width * 0.6f, h, c);
    }
    k.rect(0, baseY, W, H, c);
}

// A stalk of bamboo from the ground to above the picture, with its rings and a few leaves.
void bamboo(Sketch& k, float x, float width, float lean, Rgba body, Rgba ring, Rgba leaf,
            int seed) {
    // The stalk runs from 6 below the ground line to 10 above the picture, so neither end shows.
    // `at` follows the lean linearly: x at the bottom, x + lean at the top.
    const float top = -10, bottom = kGround + 6;
    k.line(x, bottom, x + lean, top, width, body);
    // The first ring sits 30 to 50 above the bottom. The spacing is 44 to 52, fixed per stalk
    // because it depends only on the seed. Roughly 45% of the rings get a pair of leaves, on a
    // side picked by a second noise value.
    for (float y = bottom - 30 - 20 * noise(seed, 3); y > top; y -= 44 + 8 * noise(seed, 4)) {
        const float at = x + lean * (bottom - y) / (bottom - top);
        k.line(at - width * 0.55f, y, at + width * 0.55f, y, 2.2f, ring);
        if (noise(static_cast<int>(y), seed) < 0.45f) {
            const float side = noise(static_cast<int>(y) + 7, seed) < 0.5f ? -1.0f : 1.0f;
            k.triangle(at, y, at + side * (26 + 10 * noise(seed, 5)), y - 10, at + side * 6, y + 3,
                       leaf);
            k.triangle(at, y + 2, at + side * 20, y + 12, at + side * 4, y + 5, leaf);
        }
    }
}

// Grass along the ground line.
void grass(Sketch& k, Rgba c, int seed) {
    // 140 blades scattered across the width, each 5 to 14 tall, rooted 2 below the ground line,
    // with its tip swayed up to 1.5 either way.
    for (int i = 0; i < 140; ++i) {
        const float x = W * noise(i, seed);
        const float h = 5 + 9 * noise(i + 500, seed);
        k.line(x, kGround + 2, x + 3 * (noise(i + 900, seed) - 0.5f), kGround - h, 1.6f, c);
    }
}

// A house of the village: wall, a roof with turned-up eaves, a door and lit or dark windows.
void house(Sketch& k, float x, float w, float h, Rgba wall, Rgba roof, Rgba light, bool lit,
           bool burned) {
    // The roof overhangs the wall by 14 on each side and rises 0.38 of the width, with an eave
    // ellipse at each end. The door fills the middle fifth of the width and the lower 55% of the
    // height.
    const float base = kGround;
    k.rect(x, base - h, x + w, base, wall);
    k.rect(x, base - h, x + w, base - h + 4, blend(wall, roof, 0.5f));
    k.triangle(x - 14, base - h + 2, x + w + 14, base - h + 2, x + w / 2, base - h - w * 0.38f,
               roof);
    k.ellipse(x - 12, base - h + 1, 6, 3, roof);
    k.ellipse(x + w + 12, base - h + 1, 6, 3, roof);
    k.rect(x + w * 0.4f, base - h * 0.55f, x + w * 0.6f, base, blend(roof, wall, 0.3f));
    const Rgba window = lit ? light : blend(roof, wall, 0.2f);
    k.rect(x + w * 0.12f, base - h * 0.7f, x + w * 0.3f, base - h * 0.45f, window);
    k.rect(x + w * 0.7f, base - h * 0.7f, x + w * 0.88f, base - h * 0.45f, window);
    // The glows centre on the windows: 0.21 and 0.79 are the midpoints of the 0.12–0.3 and
    // 0.7–0.88 spans.
    if (lit)
        for (float wx : {x + w * 0.21f, x + w * 0.79f})
            k.ellipse(wx, base - h * 0.57f, 16, 12, withAlpha(light, 40));
    if (burned) {
        // A charred hole in the roof and smoke rising from it.
        k.triangle(x + w * 0.35f, base - h - 2, x + w * 0.75f, base - h - 2, x + w * 0.55f,
                   base - h - w * 0.3f, Rgba(20, 16, 18, 255));
        // Nine smoke puffs grow, climb 16 each and drift right as they sway. Their alpha falls
        // from 90 to 26 at i 8.
        for (int i = 0; i < 9; ++i) {
            const float f = static_cast<float>(i);
            k.ellipse(x + w * 0.55f + 9 * std::sin(f * 1.3f) + f * 4, base - h - w * 0.3f - f * 16,
                      9 + f * 2.2f, 7 + f * 1.6f,
                      Rgba(120, 116, 124, static_cast<uint8_t>(90 - f * 8)));
        }
    }
}

// A lantern hanging from its cord, with its glow.
void lantern(Sketch& k, float x, float y, Rgba c) {
    // The cord runs from 22 to 9 above the body's centre. Then come a faint glow of radius 22 and
    // the body, capped by a dark band top and bottom.
    k.line(x, y - 22, x, y - 9, 1.2f, Rgba(20, 16, 18, 255));
    k.ellipse(x, y, 22, 22, withAlpha(c, 36));
    k.ellipse(x, y, 8, 10, c);
    k.rect(x - 5, y - 11, x + 5, y - 9, Rgba(30, 20, 16, 255));
    k.rect(x - 5, y + 9, x + 5, y + 11, Rgba(30, 20, 16, 255));
}

// A sailing ship in profile: hull, masts, sails and a flag; x is its middle, y its waterline.
void ship(Sketch& k, float x, float y, float s, Rgba hull, Rgba sail, Rgba flag) {
    // Bow triangle, hull 140s long and 24s deep, and a raised stern. Three masts stand at -40, 10
    // and 55 times s, each 120s tall with two sails, and the flag flies from the middle mast. At s
    // 0.16 the whole ship is about 30 across.
    k.triangle(x - 90 * s, y - 24 * s, x - 70 * s, y, x - 70 * s, y - 24 * s, hull);
    k.rect(x - 70 * s, y - 24 * s, x + 70 * s, y, hull);
    k.triangle(x + 70 * s, y - 24 * s, x + 70 * s, y, x + 100 * s, y - 30 * s, hull);
    k.rect(x - 70 * s, y - 14 * s, x + 70 * s, y - 11 * s, blend(hull, sail, 0.3f));
    for (float m : {-40.0f, 10.0f, 55.0f}) {
        const float mx = x + m * s, top = y - 120 * s;
        k.line(mx, y - 22 * s, mx, top, 3 * s, hull);
        k.roundRect(mx - 28 * s, top + 14 * s, mx + 28 * s, top + 52 * s, 4 * s, sail);
        k.roundRect(mx - 32 * s, top + 58 * s, mx + 32 * s, top + 92 * s, 4 * s,
                    blend(sail, hull, 0.12f));
        k.line(mx - 30 * s, top + 14 * s, mx + 30 * s, top + 14 * s, 2 * s, hull);
        k.line(mx - 34 * s, top + 58 * s, mx + 34 * s, top + 58 * s, 2 * s, hull);
    }
    k.triangle(x + 10 * s, y - 122 * s, x + 34 * s, y - 116 * s, x + 10 * s, y - 110 * s, flag);
    k.line(x - 40 * s, y - 118 * s, x - 96 * s, y - 26 * s, 1 * s, hull);
    k.line(x + 55 * s, y - 118 * s, x + 100 * s, y - 30 * s, 1 * s, hull);
}

// A crate with its boards and a cross brace.
void crate(Sketch& k, float x, float y, float s, Rgba wood) {
    // (x, y) is the crate's bottom-left corner and s its side. The frame is 3 thick in the wood
    // blended 45% toward black, with a brace from lower left to upper right.
    const Rgba dark = blend(wood, Rgba(0, 0, 0, 255), 0.45f);
    k.rect(x, y - s, x + s, y, wood);
    k.rect(x, y - s, x + s, y - s + 3, dark);
    k.rect(x, y - 3, x + s, y, dark);
    k.rect(x, y - s, x + 3, y, dark);
    k.rect(x + s - 3, y - s, x + s, y, dark);
    k.line(x + 3, y - 3, x + s - 3, y - s + 3, 3, dark);
}

// A cherry tree: a dark trunk, its boughs and clouds of blossom.
void cherryTree(Sketch& k, float x, float s, Rgba bark, Rgba blossom, int seed) {
    // u spreads the 46 blossom clusters over 190s of width, and the fabs(u) term lowers the outer
    // ones so the crown is domed. Clusters with a larger v sit higher and are up to 25% whiter.
    const float base = kGround + 4;
    k.line(x, base, x + 6 * s, base - 110 * s, 14 * s, bark);
    k.line(x + 4 * s, base - 80 * s, x - 60 * s, base - 140 * s, 8 * s, bark);
    k.line(x + 5 * s, base - 100 * s, x + 70 * s, base - 150 * s, 7 * s, bark);
    for (int i = 0; i < 46; ++i) {
        const float u = noise(i, seed) - 0.5f, v = noise(i + 99, seed);
        const float cx = x + u * 190 * s, cy = base - 130 * s - v * 70 * s + std::fabs(u) * 50 * s;
        const float r = (14 + 14 * noise(i + 7, seed)) * s;
        k.ellipse(cx, cy, r, r * 0.8f, blend(blossom, Rgba(255, 255, 255, 255), 0.25f * v));
    }
}

// Painted far to near: the sky, the low sun, two hill ranges, the pale far bamboo, the burned hut,
// the ground, and last the near bamboo in front of everything.
void forestDusk(Sketch& k) {
    gradient(k, 0, kGround, Rgba(120, 66, 84, 255), Rgba(244, 176, 102, 255));
    glowDisc(k, 330, 176, 24, Rgba(255, 222, 150, 255), Rgba(255, 200, 120, 255));
    hills(k, 214, 40, 120, 1, Rgba(116, 92, 96, 255));
    hills(k, 232, 28, 90, 2, Rgba(78, 78, 70, 255));
    // The far bamboo, thin and pale in the dusk light.
    for (int i = 0; i < 16; ++i)
        bamboo(k, 14 + 30.0f * i + 8 * noise(i, 11), 4, 6 * (noise(i, 12) - 0.5f),
               Rgba(92, 108, 80, 200), Rgba(70, 84, 62, 200), Rgba(86, 112, 72, 180), i);
    // The hero's home: a burned hut, its posts charred and its roof fallen in.
    const Rgba char1(30, 24, 24, 255), char2(52, 40, 36, 255);
    // Sketch calls return the sketch, so shapes can be chained.
    k.rect(300, 222, 306, kGround, char1).rect(380, 230, 386, kGround, char1);
    k.rect(340, 214, 345, kGround, char2);
    k.triangle(290, 226, 350, 196, 360, 214, char1).triangle(352, 216, 398, 232, 392, 222, char2);
    k.line(300, 250, 392, 262, 5, char1);
    // Ten smoke puffs over the hut, their alpha falling from 80 to 17.
    for (int i = 0; i < 10; ++i) {
        const float f = static_cast<float>(i);
        k.ellipse(344 + 12 * std::sin(f * 0.9f) + f * 3, 200 - f * 18, 8 + 2.4f * f, 6 + 1.8f * f,
                  Rgba(90, 80, 84, static_cast<uint8_t>(80 - f * 7)));
    }
    // The ground and the near bamboo framing the picture.
    k.rect(0, kGround, W, H, Rgba(40, 50, 32, 255));
    k.rect(0, kGround, W, kGround + 3, Rgba(62, 74, 44, 255));
    grass(k, Rgba(58, 78, 44, 255), 13);
    // Two near stalks at each side, alternately 13 and 11 wide. The left pair leans right by 4 and
    // the right pair left by 5, so they frame the scene.
    const float nearX[] = {18, 52, 426, 458};
    for (int i = 0; i < 4; ++i)
        bamboo(k, nearX[i], 13 - 2.0f * (i % 2), i < 2 ? 4.0f : -5.0f, Rgba(46, 92, 44, 255),
               Rgba(24, 52, 26, 255), Rgba(54, 110, 50, 255), 40 + i);
}

void villageNight(Sketch& k) {
    gradient(k, 0, kGround, Rgba(20, 18, 44, 255), Rgba(74, 66, 108, 255));
    for (int i = 0; i < 60; ++i) {
        const float r = 0.6f + 0.9f * noise(i, 22);
        k.ellipse(W * noise(i, 20), 150 * noise(i, 21), r, r, Rgba(240, 236, 220, 220));
    }
    // A thin moon: a disc with the sky's colour laid over most of it.
    glowDisc(k, 96, 62, 16, Rgba(246, 240, 214, 255), Rgba(200, 200, 240, 255));
    // A disc near the sky's colour, set 7 right and 5 up of the moon, covers all of it but a thin
    // crescent at its lower left.
    k.ellipse(103, 57, 15, 15, Rgba(28, 26, 56, 255));
    hills(k, 200, 46, 140, 3, Rgba(44, 40, 70, 255));
    const Rgba wall(96, 76, 62, 255), roof(36, 28, 30, 255), light(246, 176, 70, 255);
    house(k, 40, 96, 70, wall, roof, light, true, false);
    // The middle house is darker, unlit and burned.
    house(k, 176, 110, 84, blend(wall, roof, 0.15f), roof, light, false, true);
    house(k, 330, 100, 74, wall, roof, light, true, false);
    k.rect(0, kGround, W, H, Rgba(62, 48, 40, 255));
    k.rect(0, kGround, W, kGround + 3, Rgba(86, 66, 52, 255));
    for (int i = 0; i < 18; ++i)
        k.ellipse(W * noise(i, 24), kGround + 12 + 40 * noise(i, 25), 6 + 6 * noise(i, 26), 2,
                  Rgba(48, 36, 30, 255));
    // The cord falls 12 across the picture, and each lantern is set 0.03 lower per unit of x so it
    // hangs near the cord.
    k.line(0, 46, W, 58, 1.2f, Rgba(16, 12, 16, 255));
    for (float x : {70.0f, 160.0f, 300.0f, 410.0f})
        lantern(k, x, 72 + (x - 70) * 0.03f, light);
}

void portDawn(Sketch& k) {
    // The sky ends at the horizon 196 and the sun's centre sits on it. The sea fills from the
    // horizon down to the ground line.
    gradient(k, 0, 196, Rgba(120, 170, 206, 255), Rgba(250, 206, 166, 255));
    glowDisc(k, 120, 196, 30, Rgba(255, 226, 170, 255), Rgba(255, 210, 150, 255));
    gradient(k, 196, kGround, Rgba(92, 130, 160, 255), Rgba(46, 76, 106, 255));
    for (int i = 0; i < 40; ++i) {
        const float y = 200 + 66 * noise(i, 31);
        const float x = W * noise(i, 32), w = 10 + 26 * noise(i, 33);
        // Streak alpha grows with depth: 70 at y 200 and 136 at y 266, so nearer streaks are
        // brighter.
        k.line(x, y, x + w, y, 1.4f, Rgba(200, 220, 236, static_cast<uint8_t>(70 + y - 200)));
    }
    k.rect(96, 198, 144, 201, Rgba(255, 230, 190, 160));
    ship(k, 320, 226, 0.9f, Rgba(44, 30, 26, 255), Rgba(226, 214, 190, 255),
         Rgba(190, 30, 30, 255));
    // The pier in front: planks on posts.
    const Rgba plank(112, 84, 58, 255), seam(70, 50, 34, 255);
    // Planks cover everything below the ground line. Posts every 96 from x 20 stand 30 tall, with
    // a rail across them 26 above the ground.
    k.rect(0, kGround, W, H, plank);
    for (float y = kGround + 10; y < H; y += 12)
        k.line(0, y, W, y, 1.5f, seam);
    for (float x = 20; x < W; x += 96)
        k.rect(x, kGround - 30, x + 10, kGround, Rgba(86, 62, 42, 255));
    k.line(0, kGround - 26, W, kGround - 26, 3, Rgba(86, 62, 42, 255));
}

void shipDeck(Sketch& k) {
    // Sky down to 190 and sea from 190 to 236. The rail at 226–234 then covers the sea's lower
    // edge, and its posts reach down to the deck.
    gradient(k, 0, 190, Rgba(112, 124, 138, 255), Rgba(176, 184, 190, 255));
    for (int i = 0; i < 5; ++i)
        k.ellipse(60 + 95.0f * i, 40 + 24 * noise(i, 41), 60, 16, Rgba(200, 204, 210, 120));
    gradient(k, 190, 236, Rgba(70, 88, 106, 255), Rgba(44, 58, 74, 255));
    for (int i = 0; i < 30; ++i)
        k.line(W * noise(i, 42), 194 + 40 * noise(i, 43), W * noise(i, 42) + 14,
               194 + 40 * noise(i, 43), 1.3f, Rgba(220, 228, 236, 120));
    // The rail and the deck.
    const Rgba wood(122, 88, 56, 255), dark(72, 50, 32, 255);
    k.rect(0, 226, W, 234, dark);
    for (float x = 10; x < W; x += 34)
        k.rect(x, 234, x + 5, kGround, dark);
    k.rect(0, kGround - 4, W, H, wood);
    for (float y = kGround + 6; y < H; y += 10)
        k.line(0, y, W, y, 1.3f, dark);
    // The mast with its sail and rigging.
    k.line(120, kGround, 120, -10, 10, Rgba(80, 56, 36, 255));
    k.roundRect(60, 40, 180, 150, 6, Rgba(220, 208, 182, 255));
    k.line(58, 40, 182, 40, 4, Rgba(80, 56, 36, 255));
    for (float x : {20.0f, 230.0f})
        k.line(120, 20, x, 226, 1.4f, Rgba(40, 30, 24, 255));
    crate(k, 330, kGround, 40, Rgba(150, 112, 64, 255));
    crate(k, 372, kGround, 34, Rgba(136, 100, 58, 255));
    // This crate rests on the first one, whose side of 40 puts its top at kGround - 40.
    crate(k, 346, kGround - 40, 30, Rgba(160, 120, 70, 255));
}

void belowDeck(Sketch& k) {
    // Sixteen 30-wide planks cover exactly the 480 width, alternating in shade. The 17 seams
    // include both edges.
    const Rgba a(78, 56, 38, 255), b(66, 46, 32, 255), seam(34, 24, 16, 255);
    for (int i = 0; i < 16; ++i)
        k.rect(30.0f * i, 0, 30.0f * i + 30, kGround, i % 2 ? a : b);
    for (int i = 0; i <= 16; ++i)
        k.line(30.0f * i, 0, 30.0f * i, kGround, 1.5f, seam);
    // Beams across the ceiling and a rib down each side.
    for (float y : {18.0f, 70.0f})
        k.rect(0, y, W, y + 16, Rgba(48, 34, 22, 255));
    for (float x : {60.0f, 420.0f})
        k.rect(x - 9, 0, x + 9, kGround, Rgba(48, 34, 22, 255));
    // Lamps and their warm light.
    for (float x : {150.0f, 330.0f}) {
        k.line(x, 86, x, 104, 1.5f, seam);
        // Each lamp's glow is eight rings from 112 x 94 down to 28 x 24, each at alpha 16, centred
        // on the lamp's body.
        for (int ring = 8; ring >= 1; --ring)
            k.ellipse(x, 118, 16.0f + 12.0f * ring, 14.0f + 10.0f * ring, Rgba(255, 190, 90, 16));
        k.roundRect(x - 8, 104, x + 8, 128, 3, Rgba(250, 210, 120, 255));
        k.rect(x - 9, 102, x + 9, 106, seam).rect(x - 9, 126, x + 9, 130, seam);
    }
    // Barrels and crates of the raiders' plunder.
    const Rgba barrel(112, 74, 40, 255), hoop(46, 36, 30, 255);
    for (float x : {96.0f, 134.0f}) {
        k.roundRect(x - 17, kGround - 46, x + 17, kGround, 8, barrel);
        k.rect(x - 17, kGround - 38, x + 17, kGround - 35, hoop);
        k.rect(x - 17, kGround - 11, x + 17, kGround - 8, hoop);
    }
    crate(k, 350, kGround, 44, Rgba(128, 94, 56, 255));
    crate(k, 394, kGround, 36, Rgba(116, 86, 52, 255));
    k.rect(0, kGround, W, H, Rgba(58, 40, 26, 255));
    for (float y = kGround + 8; y < H; y += 11)
        k.line(0, y, W, y, 1.3f, seam);
}

void stairwayMist(Sketch& k) {
    gradient(k, 0, 220, Rgba(176, 182, 196, 255), Rgba(226, 226, 228, 255));
    // The snow cap shares the peak's apex at (330, 40).
    k.triangle(180, 210, 330, 40, 480, 210, Rgba(150, 150, 162, 255));
    k.triangle(298, 78, 330, 40, 364, 80, Rgba(240, 240, 244, 255));
    hills(k, 210, 30, 110, 5, Rgba(128, 132, 140, 255));
    // The steps rise to the temple gate, narrowing as they climb.
    const Rgba stone(150, 146, 148, 255), edge(110, 106, 110, 255);
    // Fourteen steps climb from the ground line to y 108 as f goes from 0 to 1. The half-width
    // shrinks from 120 to 36 and the height from 12 to 5. The top step spans 204 to 276, so the
    // gate's posts at 212–268 stand on it.
    for (int i = 0; i < 14; ++i) {
        const float f = static_cast<float>(i) / 13;
        const float y = kGround - f * 160, half = 120 - f * 84, h = 12 - f * 7;
        k.rect(240 - half, y - h, 240 + half, y, stone);
        k.rect(240 - half, y - 2, 240 + half, y, edge);
    }
    // The gate at the top, red as the hero's scarf.
    const Rgba red(190, 40, 34, 255), dark(60, 30, 30, 255);
    k.rect(212, 56, 218, 112, red).rect(262, 56, 268, 112, red);
    k.rect(200, 52, 280, 58, dark).rect(206, 64, 274, 68, red);
    // Stone lanterns beside the steps.
    for (float x : {92.0f, 388.0f}) {
        k.rect(x - 5, kGround - 44, x + 5, kGround, edge);
        k.rect(x - 14, kGround - 60, x + 14, kGround - 44, stone);
        k.rect(x - 7, kGround - 56, x + 7, kGround - 48, Rgba(250, 214, 140, 255));
        k.triangle(x - 20, kGround - 60, x + 20, kGround - 60, x, kGround - 74, edge);
    }
    k.rect(0, kGround, W, H, Rgba(120, 116, 112, 255));
    // The mist is drawn last, over everything: three 16-tall bands at y 150, 186 and 222, each at
    // alpha 60.
    for (int band = 0; band < 3; ++band)
        k.rect(0, 150 + 36.0f * band, W, 166 + 36.0f * band, Rgba(236, 236, 240, 60));
}

void sakuraMoon(Sketch& k) {
    gradient(k, 0, kGround, Rgba(20, 14, 38, 255), Rgba(70, 48, 90, 255));
    for (int i = 0; i < 40; ++i)
        k.ellipse(W * noise(i, 60), 120 * noise(i, 61), 0.9f, 0.9f, Rgba(250, 240, 250, 200));
    glowDisc(k, 360, 70, 30, Rgba(250, 244, 226, 255), Rgba(220, 200, 240, 255));
    hills(k, 214, 34, 130, 6, Rgba(52, 36, 64, 255));
    // The temple's roof behind the grove.
    const Rgba roof(30, 20, 34, 255);
    // The temple's wall and roof sit behind the hills' tops, between the two cherry trees.
    k.rect(196, 168, 284, 214, Rgba(44, 30, 46, 255));
    k.triangle(170, 172, 310, 172, 240, 138, roof);
    k.ellipse(172, 171, 10, 4, roof).ellipse(308, 171, 10, 4, roof);
    const Rgba bark(36, 24, 30, 255), blossom(242, 170, 196, 255);
    cherryTree(k, 70, 1.0f, bark, blossom, 62);
    cherryTree(k, 420, 0.9f, bark, blossom, 63);
    k.rect(0, kGround, W, H, Rgba(40, 28, 44, 255));
    grass(k, Rgba(62, 46, 70, 255), 64);
    // Fifty fallen petals scattered over the ground below the grass line.
    for (int i = 0; i < 50; ++i)
        k.ellipse(W * noise(i, 65), kGround + 6 + 46 * noise(i, 66), 2.2f, 1.3f,
                  withAlpha(blossom, 220));
}

void endingSunrise(Sketch& k) {
    gradient(k, 0, 200, Rgba(150, 170, 214, 255), Rgba(252, 214, 170, 255));
    glowDisc(k, 250, 198, 34, Rgba(255, 236, 190, 255), Rgba(255, 220, 160, 255));
    gradient(k, 198, 226, Rgba(190, 170, 170, 255), Rgba(120, 130, 156, 255));
    // The raiders' sails, small on the sea as they leave for good.
    for (int i = 0; i < 3; ++i)
        ship(k, 330 + 44.0f * i, 214 - 2.0f * i, 0.16f - 0.02f * i, Rgba(60, 50, 60, 255),
             Rgba(210, 196, 190, 255), Rgba(150, 40, 40, 255));
    hills(k, 232, 24, 110, 7, Rgba(96, 120, 90, 255));
    // Young bamboo where the hut stood, and the old stalks around it.
    for (int i = 0; i < 9; ++i)
        bamboo(k, 150 + 22.0f * i + 6 * noise(i, 71), 3 + noise(i, 72) * 2,
               3 * (noise(i, 73) - 0.5f), Rgba(140, 190, 110, 255), Rgba(96, 140, 80, 255),
               Rgba(150, 200, 110, 255), 70 + i);
    k.rect(0, kGround, W, H, Rgba(62, 86, 50, 255));
    k.rect(0, kGround, W, kGround + 3, Rgba(96, 124, 66, 255));
    grass(k, Rgba(98, 132, 70, 255), 74);
    const float nearX[] = {20, 56, 424, 460};
    for (int i = 0; i < 4; ++i)
        bamboo(k, nearX[i], 13 - 2.0f * (i % 2), i < 2 ? 4.0f : -5.0f, Rgba(60, 110, 54, 255),
               Rgba(34, 66, 32, 255), Rgba(76, 136, 64, 255), 80 + i);
}

// The tint for the cloud and mist pictures. The port, ship, stairway and ending folders, and any
// folder not listed, get the near-white default.
Rgba airOf(uint16_t folder) {
    switch (folder) {
        case pack::kOpeningFolder:
            return Rgba(255, 214, 190, 255);
        case pack::kVillageStoryFolder:
            return Rgba(150, 150, 190, 255);
        case pack::kBelowDeckStoryFolder:
            return Rgba(255, 196, 120, 255);
        case pack::kSakuraStoryFolder:
            return Rgba(214, 180, 230, 255);
        default:
            return Rgba(246, 246, 250, 255);
    }
}

}  // namespace

// Any folder not named in the switch gets the moonlit cherry grove, including the sakura folder,
// which has no case of its own.
Picture drawStoryBackdrop(uint16_t folder) {
    Sketch k(W, H, 1);
    switch (folder) {
        case pack::kOpeningFolder:
            forestDusk(k);
            break;
        case pack::kVillageStoryFolder:
            villageNight(k);
            break;
        case pack::kPortStoryFolder:
            portDawn(k);
            break;
        case pack::kShipStoryFolder:
            shipDeck(k);
            break;
        case pack::kBelowDeckStoryFolder:
            belowDeck(k);
            break;
        case pack::kStairwayStoryFolder:
            stairwayMist(k);
            break;
        case pack::kEndingStoryFolder:
            endingSunrise(k);
            break;
        default:
            sakuraMoon(k);
            break;
    }
    return k.picture();
}

Picture drawStoryCloud(uint16_t folder) {
    // Nine puffs with centres between x 30 and 170 and y 25 to 35, each at alpha 40 in the
    // folder's tint.
    Sketch k(200, 60, 1);
    const Rgba air = airOf(folder);
    for (int i = 0; i < 9; ++i) {
        const float x = 30 + 140 * noise(i, 90), y = 30 + 10 * (noise(i, 91) - 0.5f);
        k.ellipse(x, y, 26 + 12 * noise(i, 92), 12 + 8 * noise(i, 93), withAlpha(air, 40));
    }
    return k.picture();
}

Picture drawStoryMist(uint16_t folder) {
    // Fourteen ellipses 36 apart across the 480 width, each 50 wide to either side so they merge
    // into one band, at alpha 22.
    Sketch k(480, 50, 1);
    const Rgba air = airOf(folder);
    for (int i = 0; i < 14; ++i)
        k.ellipse(36.0f * i + 10 * noise(i, 95), 25, 50, 14 + 6 * noise(i, 96), withAlpha(air, 22));
    return k.picture();
}

}  // namespace vosk::tools::democontent

#include "tools/democontent/hangman_content.h"

#include <algorithm>
#include <cmath>

#include "game/config/pack_numbers.h"
#include "tools/democontent/content_parts.h"
#include "tools/democontent/demo_content.h"
#include "tools/democontent/layered_art.h"
#include "tools/democontent/sketch.h"
#include "tools/democontent/sound_pack.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

namespace {

constexpr int kRgbaFormat = 1;
constexpr double kPi = 3.14159265358979323846;

// The hangman's picture: the rope from the top down to its hands, then the figure. The rope's
// end lies kRopeLength below the picture's top, so the picture's centre sits this high in the
// figure frame.
constexpr float kHangmanWidth = 60, kRopeLength = 150, kFigureHeight = 120;
constexpr float kHangmanHeight = kRopeLength + kFigureHeight;
constexpr Vec2<float> kHangmanAt(0, kRopeLength - kHangmanHeight / 2);
// The mine, in flight and lying armed, stands on its position.
constexpr float kMineSize = 20;
constexpr Vec2<float> kMineAt(0, kMineSize / 2);
// The page: the hangman at the left, the two mines beside it, a clear column between.
constexpr int kPageWidth = 128, kPageHeight = 512;
constexpr int kHangmanPageX = 1, kMinePageX = 70, kLyingMinePageX = 96;
constexpr int kPageTop = 1;

const Rgba kCloth(38, 34, 44, 255);
const Rgba kClothShade(24, 22, 30, 255);
const Rgba kSash(150, 30, 28, 255);
const Rgba kSkin(200, 160, 128, 255);
const Rgba kRope(150, 118, 70, 255);
const Rgba kRopeShade(110, 84, 48, 255);
const Rgba kSack(120, 96, 60, 255);
const Rgba kIron(40, 40, 46, 255);
const Rgba kIronLight(110, 110, 124, 255);
const Rgba kSpark(255, 200, 60, 255);
const Rgba kEye(240, 230, 200, 255);

// Drawn facing left, as all art is: the hood's eye slit and the sack of mines on the left.
Picture drawHangman() {
    Sketch k(kHangmanWidth, kHangmanHeight, 1);
    const float cx = kHangmanWidth / 2, hands = kRopeLength;
    // The rope, twisted, and the knot the hands grip.
    k.line(cx, 0, cx, hands + 4, 4, kRope);
    for (float y = 6; y < hands; y += 10)
        k.line(cx - 2, y, cx + 2, y + 5, 1.5f, kRopeShade);
    k.ellipse(cx, hands - 2, 5, 4, kRopeShade);
    // Arms up to the rope, hands around it.
    k.line(cx - 12, hands + 34, cx - 3, hands + 4, 7, kCloth);
    k.line(cx + 12, hands + 34, cx + 3, hands + 4, 7, kClothShade);
    k.ellipse(cx - 3, hands + 3, 4, 4, kSkin);
    k.ellipse(cx + 3, hands + 5, 4, 4, kSkin);
    // A hooded head between the arms.
    k.ellipse(cx, hands + 24, 10, 12, kCloth);
    k.rect(cx - 9, hands + 21, cx - 1, hands + 25, kEye);
    k.ellipse(cx + 3, hands + 10, 6, 4, kClothShade);
    // The body, shaded on the far side, with a sash.
    k.roundRect(cx - 15, hands + 34, cx + 15, hands + 78, 5, kCloth);
    k.rect(cx + 2, hands + 36, cx + 14, hands + 76, kClothShade);
    k.rect(cx - 15, hands + 62, cx + 15, hands + 68, kSash);
    // The sack of mines at its hip, a mine showing.
    k.roundRect(cx - 24, hands + 56, cx - 9, hands + 80, 4, kSack);
    k.ellipse(cx - 17, hands + 58, 5, 5, kIron);
    // Legs hanging, feet pointing down and left.
    k.line(cx - 6, hands + 76, cx - 8, hands + 112, 8, kCloth);
    k.line(cx + 6, hands + 76, cx + 6, hands + 112, 8, kClothShade);
    k.roundRect(cx - 16, hands + 110, cx - 2, hands + 118, 2, kClothShade);
    k.roundRect(cx - 2, hands + 110, cx + 12, hands + 118, 2, kClothShade);
    return k.picture();
}

// A round iron mine with a short fuse; lit, it shows its spark.
Picture drawMine(bool lit) {
    Sketch k(kMineSize, kMineSize, 1);
    const float c = kMineSize / 2;
    k.ellipse(c, c + 2, 8, 7.5f, kIron);
    k.ellipse(c - 3, c - 1, 2.5f, 2, kIronLight);
    k.rect(c - 2, 1, c + 2, 5, kIronLight);
    k.line(c, 3, c + 4, 0.5f, 1.5f, kRope);
    if (lit)
        k.ellipse(c + 5, 1.5f, 2.5f, 1.5f, kSpark);
    return k.picture();
}

// The hangman's clips: each poses the picture by keys over its length.
struct Motion {
    float length;
    bool loop;
    std::vector<PoseKey> keys;
};

const Motion kHangmanMotions[kHangmanClips] = {
    // Idle: a slow sway on the rope.
    {1.6f, true, {{0, 0, 0}, {0, 0, 3}, {0, 0, 0}, {0, 0, -3}, {0, 0, 0}}},
    // Setting off: a swing back before the walk.
    {0.3f, false, {{0, 0, 0}, {0, 0, 8}}},
    // Walking along the rail: the body swings.
    {0.8f, true, {{0, 0, 8}, {0, 1, -6}, {0, 0, 8}}},
    // Stopping: the swing settles.
    {0.3f, false, {{0, 0, 8}, {0, 0, -4}, {0, 0, 0}}},
    // Taking a mine from the sack: the body curls.
    {0.35f, false, {{0, 0, 0}, {0, 3, -10}}},
    // The throw: a swing forward and back.
    {0.3f, false, {{0, 3, -10}, {0, 0, 14}, {0, 0, 0}}},
    // Recovering.
    {0.4f, false, {{0, 0, 0}, {0, 0, -5}, {0, 0, 0}}},
};

// The flight spins the mine; on the floor each of the five ticks at its own pace.
const Motion kFlight{0.4f, true, {{0, 0, 0}, {0, 0, 180}, {0, 0, 360}}};

Motion floorMotion(int i) {
    const float length = 0.5f + 0.1f * static_cast<float>(i);
    const float tick = i % 2 == 0 ? 4.0f : -4.0f;
    return {length, true, {{0, 0, 0}, {0, 0, tick}, {0, 0, 0}, {0, 0, -tick}, {0, 0, 0}}};
}

RecordBuilder shapeLayout(const std::vector<Vec2<float>>& cut,
                          const std::vector<Vec2<float>>& hit) {
    const std::vector<Vec2<float>> speck = {{0, 0}, {0, 1}, {1, 0}};
    RecordBuilder r;
    r.u32(4);
    outlineElement(r, {0, 0}, speck);
    outlineElement(r, {0, 0}, cut);
    outlineElement(r, {0, 0}, hit);
    outlineElement(r, {0, 0}, speck);
    return r;
}

// A creak of the rope: a rough tone that bends up.
std::vector<int16_t> creak(double pitch, double seconds) {
    const int n = static_cast<int>(seconds * kSoundRate);
    std::vector<int16_t> s(static_cast<size_t>(n));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        phase += 2 * kPi * pitch * (1.0 + 0.6 * t) / kSoundRate;
        const double saw = 2 * (phase / (2 * kPi) - std::floor(phase / (2 * kPi))) - 1;
        const double v = saw * std::min(1.0, t * 20) * (1 - t) * 0.35;
        s[static_cast<size_t>(i)] = static_cast<int16_t>(v * 32767);
    }
    return s;
}

// A thud or a blast: noise under a falling tone, decaying at its rate.
std::vector<int16_t> boom(double pitch, double seconds, double noise, uint32_t seed) {
    const int n = static_cast<int>(seconds * kSoundRate);
    std::vector<int16_t> s(static_cast<size_t>(n));
    double phase = 0;
    uint32_t state = seed;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        phase += 2 * kPi * pitch * (1.0 - 0.6 * t) / kSoundRate;
        state = state * 1664525u + 1013904223u;
        const double hiss = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
        const double v = ((1 - noise) * std::sin(phase) + noise * hiss) * std::min(1.0, t * 200) *
                         std::pow(1 - t, 3) * 0.8;
        s[static_cast<size_t>(i)] = static_cast<int16_t>(v * 32767);
    }
    return s;
}

}  // namespace

std::vector<Vec2<float>> hangmanCutOutline() {
    return {{-6, 0},    {6, 0},    {17, -35}, {15, -80}, {14, kHangmanFeetY}, {-16, kHangmanFeetY},
            {-24, -80}, {-17, -35}};
}

std::vector<Vec2<float>> hangmanHitOutline() {
    return {{-26, kHangmanFeetY - 2}, {-26, 0}, {22, 0}, {22, kHangmanFeetY - 2}};
}

std::vector<Vec2<float>> mineOutline() {
    return {{-8, 0}, {-8, 16}, {8, 16}, {8, 0}};
}

std::vector<uint8_t> hangmanPack() {
    const uint16_t figure = kFirstFloorClip + kFloorClips;
    const auto mine = static_cast<uint16_t>(figure + 1);
    const auto lyingMine = static_cast<uint16_t>(mine + 1);
    const auto page = static_cast<uint16_t>(lyingMine + 1);
    const auto w = static_cast<uint16_t>(kHangmanWidth);
    const auto h = static_cast<uint16_t>(kHangmanHeight);
    PackWriter pack;
    for (const Motion& m : kHangmanMotions)
        pack.addAnimation(w, h, m.loop,
                          poseClip(m.length, m.keys, pack::kHangmanFolder, figure, kHangmanAt));
    pack.addAnimation(20, 20, true,
                      poseClip(kFlight.length, kFlight.keys, pack::kHangmanFolder, mine, kMineAt));
    pack.addComposition(20, 20, shapeLayout(mineOutline(), mineOutline()));
    pack.addComposition(w, h, shapeLayout(hangmanCutOutline(), hangmanHitOutline()));
    for (int i = 0; i < kFloorClips; ++i) {
        const Motion m = floorMotion(i);
        pack.addAnimation(20, 20, true,
                          poseClip(m.length, m.keys, pack::kHangmanFolder, lyingMine, kMineAt));
    }
    PicturePage sheet(kPageWidth, kPageHeight);
    const Picture hangman = drawHangman();
    const Picture flying = drawMine(false);
    const Picture lying = drawMine(true);
    sheet.place(hangman, kHangmanPageX, kPageTop);
    sheet.place(flying, kMinePageX, kPageTop);
    sheet.place(lying, kLyingMinePageX, kPageTop);
    const auto add = [&](const Picture& p, int x) {
        pack.addImage(res::Id(pack::kHangmanFolder, page), static_cast<uint16_t>(x),
                      static_cast<uint16_t>(sheet.bottomRow(kPageTop, p.height)),
                      static_cast<uint16_t>(p.width), static_cast<uint16_t>(p.height));
    };
    add(hangman, kHangmanPageX);
    add(flying, kMinePageX);
    add(lying, kLyingMinePageX);
    pack.addTexture(kRgbaFormat, kPageWidth, kPageHeight, sheet.rgba(), Storage::Compressed);
    return pack.build();
}

std::vector<uint8_t> hangmanSoundsPack() {
    SoundPack pack;
    pack.add(0, pcm16Wave(creak(110, 0.35), kSoundRate));
    pack.add(1, pcm16Wave(creak(130, 0.3), kSoundRate));
    pack.add(2, pcm16Wave(creak(95, 0.4), kSoundRate));
    pack.add(3, pcm16Wave(boom(120, 0.2, 0.3, 7), kSoundRate));
    pack.add(4, pcm16Wave(boom(70, 0.7, 0.8, 11), kSoundRate));
    return pack.build();
}

bool writeHangmanPacks(const std::string& folder) {
    return writeNumberedPacks(folder, {{pack::kHangmanFolder, hangmanPack()},
                                       {pack::kHangmanSoundFolder, hangmanSoundsPack()}});
}

const RegisterPart<WriteFiles> kHangmanPart("hangman", &writeHangmanPacks);

}  // namespace vosk::tools::democontent

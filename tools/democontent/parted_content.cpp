/*
 * Builds the picture and sound packs of three kinds of figure made of three layered pictures
 * (legs, body, arm) and writes them to the data folder. Each look of a kind gets its own pack:
 * pose animations for the kind's clip table, a figure layout on the first look only, three images
 * cut from one page, and the page texture last. The entry numbers of the images and the page
 * follow from the clip count and whether the figure is present. The kind's sounds go into one more
 * pack, written with its looks.
 */
#include "tools/democontent/parted_content.h"

#include <algorithm>
#include <cmath>

#include "game/config/pack_numbers.h"
#include "tools/democontent/content_parts.h"
#include "tools/democontent/demo_content.h"
#include "tools/democontent/layered_art.h"
#include "tools/democontent/sound_pack.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

// The fourth value equals the length of the kind's clip table (18, 11 and 18), and the last equals
// the number of sounds partedSoundsPack adds for the kind (2, 4 and 4). The brute's 3 matches the
// three brute entries of lookOf.
const PartedKindContent kBruteContent{"brute", pack::kBruteFolder,      3,
                                      18,      pack::kBruteSoundFolder, 2};
const PartedKindContent kSwordsmanContent{"swordsman", pack::kSwordsmanFolder,      1,
                                          11,          pack::kSwordsmanSoundFolder, 4};
const PartedKindContent kCaptainContent{"captain", pack::kCaptainFolder,      1,
                                        18,        pack::kCaptainSoundFolder, 4};

namespace {

constexpr int kRgbaFormat = 1;
constexpr double kPi = 3.14159265358979323846;

// The three pictures and where each layer shows it, in the figure's frame.
constexpr int kLegsWidth = 36, kLegsHeight = 58;
constexpr int kBodyWidth = 56, kBodyHeight = 64;
constexpr int kArmWidth = 56, kArmHeight = 24;
// Raises the legs by half their height above the feet line, so the bottom of the picture rests on
// it.
constexpr Vec2<float> kLegsAt(0, kPartedFeetY + kLegsHeight / 2.0f);
constexpr Vec2<float> kBodyAt(0, 28);
constexpr Vec2<float> kArmAt(-10, 14);
// A clear row below and above every picture: filtering at its edges never reaches the next
// row over (the page repeats).
constexpr int kPageWidth = 256, kPageHeight = 128, kPageRow = 1;
// Legs take columns 1 to 36, the body 40 to 95 and the arm 100 to 155. All start on row 1, leaving
// clear columns between them.
constexpr int kLegsPageX = 1, kBodyPageX = 40, kArmPageX = 100;

enum Role { Stand, Start, Walk, Stop, WindUp, FollowThrough, Display, Guard, Lunge };
// partedPack shows layer A with the body picture, B with the legs and C with the arm.
enum Layer { A, B, C };

struct Clip {
    Role role;
    Layer layer;
};

// Every clip uses a layer whose keys in motionOf are not empty. WindUp, FollowThrough and Display
// appear only on A and C, and Lunge only on B.
const Clip kBruteClips[] = {
    {Start, B}, {Walk, B},   {Stop, B},          {Stand, B},         {Start, A},   {Walk, A},
    {Stop, A},  {WindUp, A}, {FollowThrough, A}, {Stand, A},         {Display, A}, {Start, C},
    {Walk, C},  {Stop, C},   {WindUp, C},        {FollowThrough, C}, {Stand, C},   {Display, C}};
const Clip kSwordsmanClips[] = {{Walk, B},  {Stand, B}, {WindUp, A}, {Walk, A},
                                {Stand, A}, {Guard, A}, {WindUp, C}, {Walk, C},
                                {Stand, C}, {Guard, C}, {Lunge, B}};
const Clip kCaptainClips[] = {
    {Start, B}, {Walk, B},  {Stop, B},   {Stand, B},         {Start, A},         {Walk, A},
    {Stop, A},  {Stand, A}, {WindUp, A}, {FollowThrough, A}, {Display, A},       {Start, C},
    {Walk, C},  {Stop, C},  {Stand, C},  {WindUp, C},        {FollowThrough, C}, {Display, C}};

// A role's length, whether it loops, and its keys on each layer: every layer of a role lasts
// equally long, so an action's three clips keep step.
struct Motion {
    float length;
    bool loop;
    std::vector<PoseKey> a, b, c;
};

// Each key has three numbers, given to poseClip as they are. Looping roles end on their first key,
// so the loop joins without a jump.
Motion motionOf(Role role) {
    switch (role) {
        case Stand:
            return {1.0f,
                    true,
                    {{0, 0, 0}, {0, -1, 1}, {0, 0, 0}},
                    {{0, 0, 0}, {0, 0, 0}},
                    {{0, 0, 0}, {0, -1, 2}, {0, 0, 0}}};
        case Start:
            return {0.3f,
                    false,
                    {{0, 0, 0}, {-1, -1, -4}},
                    {{0, 0, 0}, {0, 0, -4}},
                    {{0, 0, 0}, {-1, -1, -6}}};
        case Walk:
            return {0.7f,
                    true,
                    {{-1, -1, -4}, {-1, -3, -6}, {-1, -1, -4}},
                    {{0, 0, -6}, {0, 1, 6}, {0, 0, -6}},
                    {{-1, -1, -8}, {-1, -3, 4}, {-1, -1, -8}}};
        case Stop:
            return {0.3f,
                    false,
                    {{-1, -1, -4}, {0, 0, 0}},
                    {{0, 0, -4}, {0, 0, 0}},
                    {{-1, -1, -6}, {0, 0, 0}}};
        case WindUp:
            return {0.5f, false, {{0, 0, 0}, {4, 1, 18}}, {}, {{0, 0, 0}, {6, 10, 60}}};
        case FollowThrough:
            return {0.4f, false, {{-6, -2, -20}, {0, 0, 0}}, {}, {{-10, -8, -50}, {0, 0, 0}}};
        case Display:
            return {0.9f,
                    false,
                    {{0, 0, 0}, {0, 4, -8}, {0, 0, 8}, {0, 0, 0}},
                    {},
                    {{0, 0, 0}, {4, 16, 80}, {4, 16, 70}, {0, 0, 0}}};
        case Guard:
            return {0.8f,
                    false,
                    {{0, 0, 0}, {2, 0, 6}, {0, 0, 0}},
                    {},
                    {{0, 0, 0}, {2, 14, 80}, {0, 0, 0}}};
        case Lunge:
            return {0.2f, true, {}, {{-2, 0, -10}, {0, -2, -4}, {-2, 0, -10}}, {}};
    }
    // Reached only for a value outside Role; it gives a still one-second loop.
    return {1.0f, true, {{0, 0, 0}}, {{0, 0, 0}}, {{0, 0, 0}}};
}

// Colours: cloth, a lighter trim, a darker shade and the weapon's metal.
struct Look {
    uint8_t cloth[3];
    uint8_t trim[3];
    uint8_t shade[3];
    uint8_t metal[3];
};

// Kinds are told apart by their first folder alone. Only the brute has several looks, picked by
// look modulo 3.
Look lookOf(const PartedKindContent& kind, int look) {
    static const Look brute[] = {{{92, 60, 40}, {170, 130, 70}, {60, 38, 26}, {90, 90, 96}},
                                 {{60, 70, 96}, {190, 180, 150}, {38, 44, 64}, {110, 86, 60}},
                                 {{80, 40, 40}, {200, 150, 60}, {52, 24, 24}, {70, 70, 76}}};
    static const Look swordsman{{40, 44, 70}, {190, 190, 200}, {24, 26, 44}, {200, 205, 215}};
    static const Look captain{{30, 50, 90}, {220, 180, 60}, {18, 30, 58}, {180, 160, 90}};
    if (kind.firstFolder == kBruteContent.firstFolder)
        return brute[look % 3];
    return kind.firstFolder == kSwordsmanContent.firstFolder ? swordsman : captain;
}

// Wide-set legs, the feet pointing left (the art faces left) on the bottom row, shaded on the
// far side.
Canvas drawLegs(const Look& look) {
    static const uint8_t boots[3] = {28, 24, 22};
    Canvas c(kLegsWidth, kLegsHeight);
    // The cloth covers the near leg and the shade the far one. Trim makes a band at one end, and
    // boots fill the last eight rows of each leg.
    c.fill(5, 0, 16, kLegsHeight - 8, look.cloth);
    c.fill(20, 0, 31, kLegsHeight - 8, look.shade);
    c.fill(4, 0, 32, 8, look.trim);
    c.fill(1, kLegsHeight - 8, 16, kLegsHeight, boots);
    c.fill(18, kLegsHeight - 8, 32, kLegsHeight, boots);
    return c;
}

// Shoulders, a belt, the near arm and a head with its headgear, looking left.
Canvas drawBody(const PartedKindContent& kind, const Look& look) {
    static const uint8_t skin[3] = {214, 172, 136};
    static const uint8_t skinShade[3] = {170, 128, 98};
    static const uint8_t eye[3] = {20, 20, 20};
    static const uint8_t hair[3] = {26, 22, 20};
    const bool brute = kind.firstFolder == kBruteContent.firstFolder;
    const bool captain = kind.firstFolder == kCaptainContent.firstFolder;
    Canvas c(kBodyWidth, kBodyHeight);
    // The brute's body is set in by 6 instead of 10, so it is wider, and its head disc is larger
    // (10.5 against 9).
    const int w = brute ? 6 : 10;
    c.fill(w, 22, kBodyWidth - w, kBodyHeight, look.cloth);
    c.fill(kBodyWidth / 2, 22, kBodyWidth - w, kBodyHeight, look.shade);
    c.fill(w, kBodyHeight - 10, kBodyWidth - w, kBodyHeight - 5, look.trim);
    c.fill(w - 4, 24, w + 4, 46, look.cloth);
    c.fill(w - 4, 46, w + 4, 52, skin);
    c.disc(26, 12, brute ? 10.5f : 9, skin);
    c.fill(26, 4, 36, 22, skinShade);
    c.fill(19, 10, 22, 13, eye);
    // Only the headgear differs by kind: a trimmed cap with a shoulder mark for the captain, and
    // hair of two different shapes for the brute and the swordsman.
    if (captain) {
        c.fill(12, 0, 42, 4, look.cloth);
        c.fill(16, 0, 38, 2, look.trim);
        c.fill(w, 26, w + 8, 30, look.trim);
    } else if (brute) {
        c.fill(18, 0, 34, 4, hair);
        c.fill(16, 18, 36, 22, hair);
    } else {
        c.fill(20, 0, 34, 4, hair);
        c.fill(30, 0, 34, 10, hair);
    }
    return c;
}

// The far arm with the weapon, held forward (left): a club, a sword or a short baton.
Canvas drawArm(const PartedKindContent& kind, const Look& look) {
    static const uint8_t skin[3] = {190, 150, 118};
    static const uint8_t grip[3] = {60, 40, 26};
    Canvas c(kArmWidth, kArmHeight);
    c.fill(30, 8, kArmWidth - 4, 16, look.shade);
    c.fill(24, 8, 30, 16, skin);
    c.fill(20, 6, 26, 18, grip);
    // The weapon is chosen by kind: a broad trimmed block, a long thin blade with a crossguard, or
    // a short bar.
    if (kind.firstFolder == kBruteContent.firstFolder) {
        c.fill(2, 4, 20, 20, look.metal);
        c.fill(2, 4, 20, 7, look.trim);
    } else if (kind.firstFolder == kSwordsmanContent.firstFolder) {
        c.fill(0, 10, 20, 14, look.metal);
        c.fill(18, 4, 21, 20, look.trim);
    } else {
        c.fill(6, 9, 20, 15, look.metal);
    }
    return c;
}

// Children 0-2 mark the layers' places; 3 the cut outline, 4 the hit outline, 5 the anchor.
RecordBuilder figureLayout() {
    // A three-point triangle with one-point sides, used to mark a single place.
    const std::vector<Vec2<float>> speck = {{0, 0}, {0, 1}, {1, 0}};
    RecordBuilder r;
    // The element count must equal the six outlineElement calls below.
    r.u32(6);
    outlineElement(r, kBodyAt, speck);
    outlineElement(r, kLegsAt, speck);
    outlineElement(r, kArmAt, speck);
    outlineElement(r, {0, 0}, partedCutOutline());
    outlineElement(r, {0, 0}, partedHitOutline());
    outlineElement(r, {2, 0}, speck);
    return r;
}

const Clip* clipsOf(const PartedKindContent& kind) {
    if (kind.firstFolder == kBruteContent.firstFolder)
        return kBruteClips;
    return kind.firstFolder == kSwordsmanContent.firstFolder ? kSwordsmanClips : kCaptainClips;
}

// A low tone that rises and falls: a grunt or a call.
std::vector<int16_t> tone(double pitch, double seconds, int pulses) {
    const int n = static_cast<int>(seconds * kSoundRate);
    std::vector<int16_t> s(static_cast<size_t>(n));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        phase += 2 * kPi * pitch * (1.0 + 0.2 * std::sin(2 * kPi * 2 * t)) / kSoundRate;
        const double pulse = 0.5 - 0.5 * std::cos(2 * kPi * pulses * t);
        const double v = (std::sin(phase) + 0.3 * std::sin(3 * phase)) * std::min(1.0, t * 30) *
                         (1 - t) * pulse * 0.5;
        s[static_cast<size_t>(i)] = static_cast<int16_t>(v * 32767);
    }
    return s;
}

// A swish or a clang: a sweeping tone with some noise.
std::vector<int16_t> swish(double from, double to, double seconds, double noise) {
    const int n = static_cast<int>(seconds * kSoundRate);
    std::vector<int16_t> s(static_cast<size_t>(n));
    double phase = 0;
    uint32_t state = 4242;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        // The frequency slides linearly from from to to over the sound.
        phase += 2 * kPi * (from + (to - from) * t) / kSoundRate;
        // A linear congruential generator with a fixed seed, so every build gets the same hiss.
        // The top 24 bits divided by 2^23, minus 1, give a value in [-1, 1).
        state = state * 1664525u + 1013904223u;
        const double hiss = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
        // noise mixes sine and hiss, and (1 - t)² fades it out. Peaks reach at most 0.6 of full
        // scale.
        const double v = ((1 - noise) * std::sin(phase) + noise * hiss) * std::min(1.0, t * 25) *
                         std::pow(1 - t, 2) * 0.6;
        s[static_cast<size_t>(i)] = static_cast<int16_t>(v * 32767);
    }
    return s;
}

}  // namespace

std::vector<Vec2<float>> partedCutOutline() {
    // A fourteen-point silhouette from y -60 to 60, with a notch up to y -28 between the feet.
    return {{-16, -60}, {-5, -60}, {0, -28}, {5, -60}, {16, -60}, {20, 4},   {30, 24},
            {24, 34},   {14, 44},  {8, 60},  {-8, 60}, {-14, 44}, {-32, 22}, {-20, 4}};
}

std::vector<Vec2<float>> partedHitOutline() {
    // A 52 by 120 rectangle around the figure, wider than the cut outline.
    return {{-26, -60}, {-26, 60}, {26, 60}, {26, -60}};
}

std::vector<uint8_t> partedPack(const PartedKindContent& kind, int look) {
    // Looks are two folder numbers apart: the brute's looks sit at firstFolder, +2 and +4.
    const auto folder = static_cast<uint16_t>(kind.firstFolder + 2 * look);
    const bool hasFigure = look == 0;
    // For the brute's first look the clips take entries 0 to 17, the figure 18, then legs 19, body
    // 20, arm 21 and page 22. Later looks have no figure, so everything from the legs on moves
    // down by one. The images must be added in legs, body, arm order to land on these numbers.
    const auto legs = static_cast<uint16_t>(kind.clipCount + (hasFigure ? 1 : 0));
    const auto body = static_cast<uint16_t>(legs + 1);
    const auto arm = static_cast<uint16_t>(body + 1);
    const auto page = static_cast<uint16_t>(arm + 1);
    PackWriter pack;
    const Clip* clips = clipsOf(kind);
    for (int i = 0; i < kind.clipCount; ++i) {
        const Motion m = motionOf(clips[i].role);
        const Layer l = clips[i].layer;
        const std::vector<PoseKey>& keys = l == A ? m.a : l == B ? m.b : m.c;
        // Each clip is sized to cover body width and the height of legs and body together: 56 by
        // 122.
        pack.addAnimation(kBodyWidth, kLegsHeight + kBodyHeight, m.loop,
                          poseClip(m.length, keys, folder,
                                   l == A   ? body
                                   : l == B ? legs
                                            : arm,
                                   l == A   ? kBodyAt
                                   : l == B ? kLegsAt
                                            : kArmAt));
    }
    if (hasFigure)
        pack.addComposition(64, 120, figureLayout());
    pack.addImage(res::Id(folder, page), kLegsPageX, kPageRow, kLegsWidth, kLegsHeight);
    pack.addImage(res::Id(folder, page), kBodyPageX, kPageRow, kBodyWidth, kBodyHeight);
    pack.addImage(res::Id(folder, page), kArmPageX, kPageRow, kArmWidth, kArmHeight);
    const Look l = lookOf(kind, look);
    std::vector<uint8_t> pixels(static_cast<size_t>(kPageWidth) * kPageHeight * 4, 0);
    placeOnPage(pixels, kPageWidth, drawLegs(l), kLegsPageX, kPageRow);
    placeOnPage(pixels, kPageWidth, drawBody(kind, l), kBodyPageX, kPageRow);
    placeOnPage(pixels, kPageWidth, drawArm(kind, l), kArmPageX, kPageRow);
    // The texture comes last so that its entry number is page.
    pack.addTexture(kRgbaFormat, kPageWidth, kPageHeight, pixels, Storage::Compressed);
    return pack.build();
}

std::vector<uint8_t> partedSoundsPack(const PartedKindContent& kind) {
    SoundPack pack;
    if (kind.firstFolder == kBruteContent.firstFolder) {
        pack.add(0, pcm16Wave(tone(90, 0.5, 3), kSoundRate));
        pack.add(1, pcm16Wave(swish(400, 90, 0.3, 0.4), kSoundRate));
    } else if (kind.firstFolder == kSwordsmanContent.firstFolder) {
        pack.add(0, pcm16Wave(swish(1400, 1200, 0.15, 0.2), kSoundRate));
        pack.add(1, pcm16Wave(swish(1200, 300, 0.2, 0.4), kSoundRate));
        pack.add(2, pcm16Wave(swish(2200, 1800, 0.2, 0.5), kSoundRate));
        pack.add(3, pcm16Wave(swish(600, 200, 0.25, 0.6), kSoundRate));
    } else {
        pack.add(0, pcm16Wave(tone(150, 0.3, 2), kSoundRate));
        pack.add(1, pcm16Wave(tone(170, 0.3, 3), kSoundRate));
        pack.add(2, pcm16Wave(swish(500, 150, 0.25, 0.4), kSoundRate));
        pack.add(3, pcm16Wave(tone(220, 0.6, 4), kSoundRate));
    }
    return pack.build();
}

bool writePartedPacks(const std::string& folder) {
    // Each kind's looks and sounds are written together. A failed write stops the loop, and the
    // packs of earlier kinds stay written.
    for (const PartedKindContent* kind : {&kBruteContent, &kSwordsmanContent, &kCaptainContent}) {
        std::vector<std::pair<int, std::vector<uint8_t>>> packs;
        for (int look = 0; look < kind->looks; ++look)
            packs.emplace_back(kind->firstFolder + 2 * look, partedPack(*kind, look));
        packs.emplace_back(kind->soundFolder, partedSoundsPack(*kind));
        if (!writeNumberedPacks(folder, packs))
            return false;
    }
    return true;
}

const RegisterPart<WriteFiles> kPartedPart("parted", &writePartedPacks);

}  // namespace vosk::tools::democontent

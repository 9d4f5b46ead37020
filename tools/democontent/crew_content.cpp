/*
 * Builds each crew kind's packs: per look, an animation pack of clips, a body layout (look 0 only)
 * and two picture entries, plus one sound pack of synthesised voices and swishes. A kind's clip
 * table names each entry's role and layer; motionOf gives that role's keys, and poseClip binds
 * them to the legs picture (back layer) or the torso picture (front layer) of the same folder.
 * Every picture entry of every kind points into one shared texture page, drawn by sharedPagePixels
 * and stored only in the skipper's look 0 pack. crewPack, crewPageRow and sharedPagePixels must
 * therefore agree on kPageKinds and the page's column and row offsets. writeCrewPacks is
 * registered as the "crew" WriteFiles part.
 */
#include "tools/democontent/crew_content.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "game/config/pack_numbers.h"
#include "tools/democontent/content_parts.h"
#include "tools/democontent/demo_content.h"
#include "tools/democontent/layered_art.h"
#include "tools/democontent/sound_pack.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

// Fields in order: name, first clip folder, looks, clip count, sound folder, sound count.
// clipCount must equal the length of the kind's table in clipsOf, because crewPack reads exactly
// that many entries.
const CrewKindContent kSkipperContent{"skipper", pack::kSkipperFolder,      4,
                                      11,        pack::kSkipperSoundFolder, 4};
const CrewKindContent kBoatswainContent{"boatswain", pack::kBoatswainFolder,      4,
                                        10,          pack::kBoatswainSoundFolder, 4};
// The chief's single look is what makes drawTorso give it a hat (looks == 1), and its soundCount
// of 5 is what adds the shove sound.
const CrewKindContent kChiefContent{"chief", pack::kChiefFolder, 1, 11, pack::kChiefSoundFolder, 5};

namespace {

constexpr int kRgbaFormat = 1;
constexpr double kPi = 3.14159265358979323846;

// The two pictures and where each layer shows it, in the body's frame.
constexpr int kLegsWidth = 30, kLegsHeight = 56;
constexpr int kTorsoWidth = 50, kTorsoHeight = 58;
// Centres the legs so their bottom row lands on the feet: -55 + 56 / 2 = -27.
constexpr Vec2<float> kLegsAt(0, kCrewFeetY + kLegsHeight / 2.0f);
constexpr Vec2<float> kTorsoAt(0, 26);
// Their places on the texture page (x from the left, y from the bottom row).
constexpr int kPageWidth = 128, kPageHeight = 64;
// Within a look's 128-texel column the legs take x 1 to 31 and the torso 40 to 90, so neighbouring
// pictures never touch.
constexpr int kLegsPageX = 1, kTorsoPageX = 40;

// Role picks the keys in motionOf; Layer picks both the picture (Back the legs, Front the torso)
// and which key list of the Motion is used.
enum Role { Stand, Start, Walk, Stop, WindUp, FollowThrough, Taunt, Shove };
enum Layer { Back, Front };

struct Clip {
    Role role;
    Layer layer;
};

// Array position is the clip's entry number in the pack, so reordering renumbers the clips.
const Clip kSkipperClips[] = {{Stand, Back},          {Start, Back},  {Walk, Back},
                              {Stop, Back},           {Stand, Front}, {WindUp, Front},
                              {FollowThrough, Front}, {Taunt, Front}, {Start, Front},
                              {Walk, Front},          {Stop, Front}};
const Clip kBoatswainClips[] = {
    {Start, Back}, {Walk, Back},  {Stop, Back},   {Stand, Back},   {Start, Front},
    {Walk, Front}, {Stop, Front}, {Stand, Front}, {WindUp, Front}, {FollowThrough, Front}};
const Clip kChiefClips[] = {{Start, Back},          {Walk, Back},   {Stop, Back},  {Stand, Back},
                            {Start, Front},         {Walk, Front},  {Stop, Front}, {WindUp, Front},
                            {FollowThrough, Front}, {Stand, Front}, {Shove, Front}};

// front and back are separate key lists for the torso and the legs; the attack roles leave back
// empty.
struct Motion {
    float length;
    bool loop;
    std::vector<PoseKey> front;
    std::vector<PoseKey> back;
};

// A role's keys. The back and front of an action last equally long; the attacks are the
// front's alone.
Motion motionOf(Role role) {
    switch (role) {
        case Stand:
            return {1.0f, true, {{0, 0, 0}, {0, -1, 1}, {0, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}};
        case Start:
            return {0.3f, false, {{0, 0, 0}, {-1, -1, -4}}, {{0, 0, 0}, {0, 0, -4}}};
        case Walk:
            return {0.6f,
                    true,
                    {{-1, -1, -4}, {-1, -3, -6}, {-1, -1, -4}},
                    {{0, 0, -6}, {0, 1, 6}, {0, 0, -6}}};
        case Stop:
            return {0.3f, false, {{-1, -1, -4}, {0, 0, 0}}, {{0, 0, -4}, {0, 0, 0}}};
        case WindUp:
            return {0.45f, false, {{0, 0, 0}, {3, 0, 25}}, {}};
        case FollowThrough:
            return {0.35f, false, {{-5, -1, -35}, {0, 0, 0}}, {}};
        case Taunt:
            return {0.9f, false, {{0, 0, 0}, {0, 4, -10}, {0, 0, 10}, {0, 4, -10}, {0, 0, 0}}, {}};
        case Shove:
            return {0.5f, false, {{0, 0, 0}, {-8, 0, -15}, {0, 0, 0}}, {}};
    }
    // Reached only for a value outside the Role enumerators.
    return {1.0f, true, {{0, 0, 0}}, {}};
}

// Colours of a look: cloth, sash and skin.
struct Look {
    uint8_t cloth[3];
    uint8_t sash[3];
};

// Chooses the table by comparing first folders; look % 4 wraps, so look 5 gets index 1. Any kind
// other than the skipper and the boatswain gets the chief's single look, whatever look is asked
// for.
Look lookOf(const CrewKindContent& kind, int look) {
    static const Look skipper[] = {{{120, 84, 52}, {200, 170, 60}},
                                   {{52, 74, 130}, {220, 220, 220}},
                                   {{70, 110, 60}, {160, 40, 40}},
                                   {{100, 100, 104}, {60, 60, 60}}};
    static const Look boatswain[] = {{{60, 60, 70}, {200, 60, 40}},
                                     {{140, 110, 70}, {40, 80, 160}},
                                     {{40, 90, 100}, {230, 200, 80}},
                                     {{110, 50, 50}, {240, 240, 240}}};
    static const Look chief{{150, 30, 30}, {230, 190, 40}};
    if (kind.firstFolder == kSkipperContent.firstFolder)
        return skipper[look % 4];
    if (kind.firstFolder == kBoatswainContent.firstFolder)
        return boatswain[look % 4];
    return chief;
}

// Two legs apart with feet pointing left (the art faces left), the feet on the bottom row.
Canvas drawLegs(const Look& look) {
    static const uint8_t boots[3] = {30, 26, 24};
    Canvas c(kLegsWidth, kLegsHeight);
    c.fill(4, 0, 13, kLegsHeight - 8, look.cloth);
    c.fill(17, 0, 26, kLegsHeight - 8, look.cloth);
    c.fill(3, kLegsHeight - 10, 27, kLegsHeight, look.cloth);
    // The boots are filled after the cloth over the same bottom rows, so they cover the trouser
    // ends.
    c.fill(1, kLegsHeight - 8, 13, kLegsHeight, boots);
    c.fill(15, kLegsHeight - 8, 26, kLegsHeight, boots);
    return c;
}

// A body with arms, a sash and a head, looking left.
Canvas drawTorso(const Look& look, bool chief) {
    static const uint8_t skin[3] = {222, 184, 150};
    static const uint8_t eye[3] = {20, 20, 20};
    static const uint8_t hat[3] = {40, 30, 30};
    Canvas c(kTorsoWidth, kTorsoHeight);
    c.fill(12, 18, 38, kTorsoHeight, look.cloth);
    c.fill(2, 22, 12, 30, look.cloth);
    c.fill(38, 22, 48, 30, look.cloth);
    c.fill(0, 22, 4, 30, skin);
    c.fill(12, 40, 38, 45, look.sash);
    c.disc(24, 10, 9, skin);
    c.fill(18, 8, 21, 11, eye);
    // For the chief the top band becomes the hat, and a wider brim is added below it.
    c.fill(14, 0, 34, 3, chief ? hat : look.sash);
    if (chief)
        c.fill(10, 2, 38, 5, hat);
    return c;
}

// Children 0 and 1 mark the layers' places; 2 the cut outline, 3 the hit outline, 4 the
// anchor.
RecordBuilder bodyLayout() {
    // A three-point outline that only marks a position.
    const std::vector<Vec2<float>> speck = {{0, 0}, {0, 1}, {1, 0}};
    RecordBuilder r;
    // The child count written first must match the five outlineElement calls below.
    r.u32(5);
    outlineElement(r, kLegsAt, speck);
    outlineElement(r, kTorsoAt, speck);
    outlineElement(r, {0, 0}, crewCutOutline());
    outlineElement(r, {0, 0}, crewHitOutline());
    outlineElement(r, {kCrewAnchorX, 0}, speck);
    return r;
}

const Clip* clipsOf(const CrewKindContent& kind) {
    if (kind.firstFolder == kSkipperContent.firstFolder)
        return kSkipperClips;
    if (kind.firstFolder == kBoatswainContent.firstFolder)
        return kBoatswainClips;
    return kChiefClips;
}

// A short voice: a few grunting pulses on a low tone, a little different for each.
std::vector<int16_t> voice(double pitch, double seconds, int pulses) {
    // n samples cover the clip; t runs from 0 to just under 1 across it. The pitch wobbles by ±15%
    // three times per clip, and pulse rises and falls pulses times. The envelope reaches full
    // within the first 1/30 of the clip, then fades linearly to zero. |v| stays under (1 + 0.35) ×
    // 0.5 = 0.675, so the int16 cast cannot overflow.
    const int n = static_cast<int>(seconds * kSoundRate);
    std::vector<int16_t> s(static_cast<size_t>(n));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        phase += 2 * kPi * pitch * (1.0 + 0.15 * std::sin(2 * kPi * 3 * t)) / kSoundRate;
        const double pulse = 0.5 - 0.5 * std::cos(2 * kPi * pulses * t);
        const double envelope = std::min(1.0, t * 30) * (1 - t) * pulse;
        const double v = (std::sin(phase) + 0.35 * std::sin(2 * phase)) * envelope * 0.5;
        s[static_cast<size_t>(i)] = static_cast<int16_t>(v * 32767);
    }
    return s;
}

// A swish: a tone sweeping down with a little roughness.
std::vector<int16_t> swish(double from, double to, double seconds) {
    const int n = static_cast<int>(seconds * kSoundRate);
    std::vector<int16_t> s(static_cast<size_t>(n));
    double phase = 0;
    // A fixed seed gives the same hiss on every run.
    uint32_t state = 12345;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        phase += 2 * kPi * (from + (to - from) * t) / kSoundRate;
        state = state * 1664525u + 1013904223u;
        // state >> 8 keeps 24 bits; dividing by 2^23 and subtracting 1 maps them to [-1, 1).
        const double hiss = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
        // The attack takes 1/25 of the clip; the squared decay makes the tail fall off faster than
        // the voice's fade. |v| stays at most (0.6 + 0.4) × 0.6.
        const double envelope = std::min(1.0, t * 25) * std::pow(1 - t, 2);
        const double v = (0.6 * std::sin(phase) + 0.4 * hiss) * envelope * 0.6;
        s[static_cast<size_t>(i)] = static_cast<int16_t>(v * 32767);
    }
    return s;
}

}  // namespace

// It spans x -25 to 25 and y -55 to 55, i.e. 50 × 110, matching the body composition's size.
std::vector<Vec2<float>> crewCutOutline() {
    // Feet apart (concave between them), a waist, arms out and a head.
    return {{-14, -55}, {-5, -55}, {0, -25}, {5, -55}, {14, -55}, {16, 5},   {25, 25},
            {20, 32},   {12, 42},  {7, 55},  {-7, 55}, {-12, 42}, {-25, 27}, {-16, 5}};
}

std::vector<Vec2<float>> crewHitOutline() {
    // A 44 × 110 box sharing the cut outline's height.
    return {{-22, -55}, {-22, 55}, {22, 55}, {22, -55}};
}

namespace {

// Every look of every crew kind shares one texture page, kept in the skipper's first pack: a
// row of kPageHeight texels per kind and a column of kPageWidth per look, so crew enemies and
// their cut pieces of any kind and look side by side draw in one batch.
const CrewKindContent* const kPageKinds[] = {&kSkipperContent, &kBoatswainContent, &kChiefContent};

// Smallest power of two not below size: 384 gives 512, and any size of 1 or less gives 1.
int powerOfTwoFrom(int size) {
    int p = 1;
    while (p < size)
        p *= 2;
    return p;
}

// With four looks at most: 128 × 4 = 512, already a power of two.
int sharedPageWidth() {
    int looks = 1;
    for (const CrewKindContent* kind : kPageKinds)
        looks = std::max(looks, kind->looks);
    return powerOfTwoFrom(kPageWidth * looks);
}

// Three kinds × 64 = 192, rounded up to 256.
int sharedPageHeight() {
    return powerOfTwoFrom(kPageHeight * static_cast<int>(std::size(kPageKinds)));
}

bool holdsSharedPage(const CrewKindContent& kind, int look) {
    return kind.firstFolder == kSkipperContent.firstFolder && look == 0;
}

// The buffer starts zeroed, so texels no picture covers stay fully transparent.
std::vector<uint8_t> sharedPagePixels() {
    const int width = sharedPageWidth();
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * sharedPageHeight() * 4, 0);
    for (const CrewKindContent* kind : kPageKinds) {
        const int row = crewPageRow(*kind);
        for (int i = 0; i < kind->looks; ++i) {
            const Look l = lookOf(*kind, i);
            placeOnPage(pixels, width, drawLegs(l), kPageWidth * i + kLegsPageX, row);
            placeOnPage(pixels, width, drawTorso(l, kind->looks == 1), kPageWidth * i + kTorsoPageX,
                        row);
        }
    }
    return pixels;
}

}  // namespace

// Redraws the whole page on each call.
CrewPage crewPage() {
    return {sharedPageWidth(), sharedPageHeight(), sharedPagePixels()};
}

// The kind's index in kPageKinds times 64: the boatswain gets 64 and the chief 128. A kind not in
// the list falls back to 0, the skipper's row.
int crewPageRow(const CrewKindContent& kind) {
    for (size_t row = 0; row < std::size(kPageKinds); ++row) {
        if (kPageKinds[row]->firstFolder == kind.firstFolder)
            return static_cast<int>(row) * kPageHeight;
    }
    return 0;
}

// Looks sit two folders apart, so look 2 uses firstFolder + 4.
std::vector<uint8_t> crewPack(const CrewKindContent& kind, int look) {
    const auto folder = static_cast<uint16_t>(kind.firstFolder + 2 * look);
    const bool hasBody = look == 0;
    // Clips, the body, then the legs and the torso pictures and, in the skipper's look 0, the
    // shared page.
    const auto legs = static_cast<uint16_t>(kind.clipCount + (hasBody ? 1 : 0));
    // In the skipper's look 0, clips take entries 0 to 10, the body 11, the legs 12 and the torso
    // 13, which leaves the page at 14. Other looks have no body, so their legs sit at clipCount.
    const auto torso = static_cast<uint16_t>(legs + 1);
    // Every kind's and look's pictures reference this one id, which is only valid while the
    // skipper's look 0 keeps its body, legs, torso and page in that order.
    const res::Id page(kSkipperContent.firstFolder,
                       static_cast<uint16_t>(kSkipperContent.clipCount + 3));
    PackWriter pack;
    const Clip* clips = clipsOf(kind);
    for (int i = 0; i < kind.clipCount; ++i) {
        const Motion m = motionOf(clips[i].role);
        const bool back = clips[i].layer == Back;
        // Each frame is as wide as the torso and as tall as both pictures stacked: 50 × 114.
        pack.addAnimation(kTorsoWidth, kLegsHeight + kTorsoHeight, m.loop,
                          poseClip(m.length, back ? m.back : m.front, folder, back ? legs : torso,
                                   back ? kLegsAt : kTorsoAt));
    }
    if (hasBody)
        pack.addComposition(50, 110, bodyLayout());
    const int column = kPageWidth * look;
    const auto row = static_cast<uint16_t>(crewPageRow(kind));
    pack.addImage(page, static_cast<uint16_t>(column + kLegsPageX), row, kLegsWidth, kLegsHeight);
    pack.addImage(page, static_cast<uint16_t>(column + kTorsoPageX), row, kTorsoWidth,
                  kTorsoHeight);
    // The page is added last so its entry number is clipCount + 3.
    if (holdsSharedPage(kind, look))
        pack.addTexture(kRgbaFormat, sharedPageWidth(), sharedPageHeight(), sharedPagePixels(),
                        Storage::Compressed);
    return pack.build();
}

std::vector<uint8_t> crewSoundsPack(const CrewKindContent& kind) {
    SoundPack pack;
    // Base pitch per kind; any kind other than the skipper and the boatswain takes 100.
    const double pitch = kind.firstFolder == kSkipperContent.firstFolder     ? 180
                         : kind.firstFolder == kBoatswainContent.firstFolder ? 130
                                                                             : 100;
    // Voice i is pitch × (1 + 0.12 i), lasts 0.25 + 0.05 i and has 2 + i pulses. For example, the
    // boatswain's voice 2 is 161.2 for 0.35 with 4 pulses.
    for (int i = 0; i < 3; ++i)
        pack.add(static_cast<uint16_t>(i),
                 pcm16Wave(voice(pitch * (1 + 0.12 * i), 0.25 + 0.05 * i, 2 + i), kSoundRate));
    pack.add(3, pcm16Wave(swish(900, 250, 0.2), kSoundRate));
    // Among the three kinds, only the chief's soundCount exceeds 4.
    if (kind.soundCount > 4)
        pack.add(4, pcm16Wave(swish(300, 80, 0.3), kSoundRate));
    return pack.build();
}

// Each kind's looks and its sound pack are written as one numbered batch. The first failing batch
// stops the run, and batches already written stay on disk.
bool writeCrewPacks(const std::string& folder) {
    for (const CrewKindContent* kind : {&kSkipperContent, &kBoatswainContent, &kChiefContent}) {
        std::vector<std::pair<int, std::vector<uint8_t>>> packs;
        for (int look = 0; look < kind->looks; ++look)
            packs.emplace_back(kind->firstFolder + 2 * look, crewPack(*kind, look));
        packs.emplace_back(kind->soundFolder, crewSoundsPack(*kind));
        if (!writeNumberedPacks(folder, packs))
            return false;
    }
    return true;
}

// Runs with the other WriteFiles parts in name order, not link order.
const RegisterPart<WriteFiles> kCrewPart("crew", &writeCrewPacks);

}  // namespace vosk::tools::democontent

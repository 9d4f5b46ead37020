#include "tools/democontent/forest_beasts_content.h"

#include <algorithm>
#include <cmath>

#include "game/config/pack_numbers.h"
#include "tools/democontent/body_art.h"
#include "tools/democontent/content_parts.h"
#include "tools/democontent/demo_content.h"
#include "tools/democontent/gunslinger_content.h"
#include "tools/democontent/layered_art.h"
#include "tools/democontent/sketch.h"
#include "tools/democontent/sound_pack.h"

namespace vosk::tools::democontent {

namespace {

constexpr int kRgbaFormat = 1;
constexpr double kPi = 3.14159265358979323846;

}  // namespace

RecordBuilder bodyShapeLayout(const std::vector<Vec2<float>>& cut,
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

std::vector<Vec2<float>> outlineBox(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

// Adds the pictures side by side on one page after the entries so far: the first picture's
// entry is the next one, the page follows them.
void addPicturePage(PackWriter& pack, uint16_t folder, uint16_t first,
                    const std::vector<Picture>& pictures, int pageWidth, int pageHeight) {
    PicturePage page(pageWidth, pageHeight);
    const auto pageId = static_cast<uint16_t>(first + pictures.size());
    int x = 1;
    for (const Picture& p : pictures) {
        page.place(p, x, 1);
        pack.addImage(res::Id(folder, pageId), static_cast<uint16_t>(x),
                      static_cast<uint16_t>(page.bottomRow(1, p.height)),
                      static_cast<uint16_t>(p.width), static_cast<uint16_t>(p.height));
        x += p.width + 2;
    }
    pack.addTexture(kRgbaFormat, static_cast<uint16_t>(pageWidth),
                    static_cast<uint16_t>(pageHeight), page.rgba(), Storage::Compressed);
}

void addPoseClips(PackWriter& pack, const std::vector<Motion>& motions, uint16_t folder,
                  uint16_t firstPicture, Vec2<float> size, Vec2<float> at) {
    for (const Motion& m : motions)
        pack.addAnimation(static_cast<uint16_t>(size.x), static_cast<uint16_t>(size.y), m.loop,
                          poseClip(m.length, m.keys, folder,
                                   static_cast<uint16_t>(firstPicture + m.picture), at));
}

std::vector<int16_t> synthSound(double seconds, uint32_t seed,
                                double (*sample)(double t, double phase, double hiss)) {
    const int n = static_cast<int>(seconds * kSoundRate);
    std::vector<int16_t> s(static_cast<size_t>(n));
    uint32_t state = seed;
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        state = state * 1664525u + 1013904223u;
        const double hiss = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
        phase += 2 * kPi / kSoundRate;
        const double v = std::clamp(sample(t, phase, hiss), -1.0, 1.0);
        s[static_cast<size_t>(i)] = static_cast<int16_t>(v * 32767 * 0.7);
    }
    return s;
}

namespace {

// The burning stick: a bundle of sticks bound with rope, seen end on, so that it rolls like a
// wheel. The village's is of bamboo, the forest's of branches.
constexpr float kStickSize = 32;
struct StickLook {
    Rgba bark, core, rope;
};
const StickLook kStickLooks[2] = {
    {Rgba(150, 170, 70, 255), Rgba(210, 220, 150, 255), Rgba(120, 90, 50, 255)},
    {Rgba(96, 66, 40, 255), Rgba(170, 130, 84, 255), Rgba(70, 60, 48, 255)},
};
const Rgba kGlow(255, 150, 30, 255);
const Rgba kEmber(255, 220, 90, 255);
const Rgba kChar(40, 32, 28, 255);
const Rgba kAsh(110, 104, 98, 255);

// 0 unlit, 1 burning, 2 broken into charred ends.
Picture drawStick(const StickLook& look, int stage) {
    Sketch k(kStickSize, kStickSize, 1);
    const float c = kStickSize / 2;
    if (stage == 2) {
        k.ellipse(c - 7, c + 9, 7, 5, kChar).ellipse(c + 6, c + 10, 6, 4, kChar);
        k.ellipse(c - 7, c + 8, 3, 2, kGlow).ellipse(c, c + 13, 9, 2, kAsh);
        return k.picture();
    }
    k.ellipse(c, c, 15, 15, look.rope);
    // Seven sticks: one in the middle, six around it.
    for (int i = 0; i < 7; ++i) {
        const double a = i * kPi / 3;
        const float x = i == 6 ? c : c + 9 * static_cast<float>(std::cos(a));
        const float y = i == 6 ? c : c + 9 * static_cast<float>(std::sin(a));
        k.ellipse(x, y, 5.5f, 5.5f, look.bark);
        k.ellipse(x, y, 3.5f, 3.5f, stage == 1 ? kGlow : look.core);
        if (stage == 1 && i % 2 == 0)
            k.ellipse(x - 1, y - 1, 1.5f, 1.5f, kEmber);
    }
    // The rope across, so the roll shows.
    k.line(c - 14, c - 3, c + 14, c + 3, 2, look.rope);
    return k.picture();
}

const std::vector<Motion> kStickMotions = {
    // Lighting: it trembles as the fire takes.
    {0.6f, false, 0, {{0, 0, 0}, {0, 0, 6}, {0, 0, -6}, {0, 0, 4}, {0, 0, 0}}},
    // Rolling, toward the left as drawn: a turn every 0.8 s.
    {0.8f, true, 1, {{0, 0, 0}, {0, 0, -120}, {0, 0, -240}, {0, 0, -360}}},
    // Breaking: the charred ends settle.
    {0.7f, false, 2, {{0, 4, 0}, {0, 0, 0}, {0, -2, 0}}},
};

// The little monkey, drawn facing left: brown fur, a pale face, a long curled tail.
constexpr float kMonkeyWidth = 40, kMonkeyHeight = 44;
const Rgba kFur(120, 78, 44, 255);
const Rgba kFurShade(90, 56, 32, 255);
const Rgba kFace(226, 186, 150, 255);
const Rgba kEye(30, 20, 16, 255);
const Rgba kHurt(230, 60, 50, 255);

// 0 standing, 1 leaping (arms forward), 2 hurt (eyes shut).
Picture drawMonkey(int pose) {
    Sketch k(kMonkeyWidth, kMonkeyHeight, 1);
    // The tail curls up behind it (right, as it faces left).
    k.line(28, 34, 36, 26, 3, kFurShade).line(36, 26, 34, 16, 3, kFurShade);
    k.ellipse(31, 15, 3, 3, kFurShade);
    // Legs and body.
    k.line(16, 34, 13, 43, 5, kFurShade).line(25, 34, 27, 43, 5, kFurShade);
    k.ellipse(20, 28, 10, 10, kFur);
    // Arms: down, or reaching forward in a leap.
    if (pose == 1)
        k.line(14, 24, 2, 18, 4, kFur).line(22, 24, 6, 22, 4, kFurShade);
    else
        k.line(12, 24, 8, 36, 4, kFur).line(26, 24, 30, 34, 4, kFurShade);
    // The head with its ears and face.
    k.ellipse(16, 12, 9, 9, kFur).ellipse(7, 9, 3, 3, kFace).ellipse(24, 8, 3, 3, kFace);
    k.ellipse(13, 14, 6, 5, kFace);
    if (pose == 2) {
        k.line(9, 12, 12, 12, 1.5f, kEye).line(15, 12, 18, 12, 1.5f, kEye);
        k.ellipse(13, 17, 2, 1.5f, kHurt);
    } else {
        k.ellipse(10.5f, 12, 1.5f, 1.5f, kEye).ellipse(16, 12, 1.5f, 1.5f, kEye);
        k.line(10, 17, 15, 17, 1, kFurShade);
    }
    return k.picture();
}

const std::vector<Motion> kMonkeyMotions = {
    // Walk: a bob and a sway.
    {0.5f, true, 0, {{0, 0, 0}, {0, 2, -5}, {0, 0, 0}, {0, 2, 5}, {0, 0, 0}}},
    // Idle (not played): a slow look around.
    {1.2f, true, 0, {{0, 0, 0}, {0, 0, 4}, {0, 0, 0}}},
    // Falling: the limbs flail.
    {0.4f, true, 1, {{0, 0, -8}, {0, 0, 8}, {0, 0, -8}}},
    // Landing: a squat and up.
    {0.25f, false, 0, {{0, -3, 0}, {0, 0, 0}}},
    // Leap: arms out, leaning into it.
    {0.5f, false, 1, {{0, 0, 0}, {0, 2, -25}, {0, 0, -15}}},
    // Bounced back: knocked over backwards.
    {0.4f, false, 2, {{0, 0, 0}, {0, 0, 30}, {0, 0, 15}}},
    // Recover: back on its feet.
    {0.4f, false, 0, {{0, 0, 15}, {0, 0, 0}}},
    // Die: it topples and sinks.
    {0.8f, false, 2, {{0, 0, 0}, {0, 0, 45}, {0, -10, 90}}},
};

// The gorilla, drawn facing left: a black-grey hulk with a silver back and long arms.
constexpr float kGorillaWidth = 120, kGorillaHeight = 110;
const Rgba kHide(46, 44, 48, 255);
const Rgba kHideShade(30, 28, 32, 255);
const Rgba kSilver(150, 150, 156, 255);
const Rgba kSkin(86, 70, 66, 255);
const Rgba kGorillaEye(250, 200, 60, 255);
const Rgba kMouth(150, 40, 40, 255);

// 0 standing on its knuckles, 1 arms raised (roar, leap), 2 crouched (landing, stunned).
Picture drawGorilla(int pose) {
    Sketch k(kGorillaWidth, kGorillaHeight, 1);
    const float sink = pose == 2 ? 12 : 0;
    // Legs.
    k.roundRect(58, 78 + sink / 2, 76, 108, 6, kHideShade)
        .roundRect(80, 78 + sink / 2, 98, 108, 6, kHide);
    // The body, its silver back toward the right.
    k.ellipse(70, 58 + sink, 34, 28, kHide);
    k.ellipse(82, 50 + sink, 18, 14, kSilver);
    // Arms: knuckles on the ground, raised over the head, or braced wide.
    if (pose == 1) {
        k.line(52, 44, 34, 8, 14, kHide).line(84, 40, 100, 6, 14, kHideShade);
        k.ellipse(34, 8, 8, 7, kSkin).ellipse(100, 6, 8, 7, kSkin);
    } else {
        const float reach = pose == 2 ? 14 : 20;
        k.line(50, 46 + sink, reach, 100, 14, kHide).line(88, 48 + sink, 104, 100, 14, kHideShade);
        k.ellipse(reach, 102, 9, 6, kSkin).ellipse(104, 102, 9, 6, kSkin);
    }
    // The head with its brow, eyes and mouth, on the left.
    const float hy = 30 + sink;
    k.ellipse(40, hy, 18, 17, kHide).ellipse(36, hy + 6, 12, 9, kSkin);
    k.rect(24, hy - 8, 52, hy - 4, kHideShade);
    k.ellipse(31, hy - 2, 2.5f, 2, kGorillaEye).ellipse(42, hy - 2, 2.5f, 2, kGorillaEye);
    if (pose == 1)
        k.ellipse(34, hy + 9, 6, 5, kMouth);
    else
        k.line(30, hy + 9, 40, hy + 9, 1.5f, kHideShade);
    return k.picture();
}

const std::vector<Motion> kGorillaMotions = {
    // Roar: arms up, shaking.
    {0.9f, false, 1, {{0, 0, 0}, {0, 2, -3}, {0, 0, 3}, {0, 2, -3}, {0, 0, 0}}},
    // Leap up: stretched out.
    {0.5f, false, 1, {{0, 0, 0}, {0, 10, 0}}},
    // Drop: arms raised for the blow.
    {0.5f, false, 1, {{0, 6, 0}, {0, 0, -4}}},
    // Landing: crouched from the impact.
    {0.5f, false, 2, {{0, -6, 0}, {0, 0, 0}, {0, 0, 0}}},
    // Recover: it rises.
    {0.7f, false, 0, {{0, -3, 0}, {0, 0, 0}}},
    // Taunt: beating its chest.
    {0.9f, false, 1, {{0, 0, 0}, {0, 3, 4}, {0, 0, -4}, {0, 3, 4}, {0, 0, 0}}},
    // Stunned: swaying, crouched.
    {0.6f, true, 2, {{0, 0, -5}, {0, 0, 5}, {0, 0, -5}}},
};

constexpr uint16_t kGorillaFirstPicture = kGorillaShape + 1;

// Sounds: a crackle of fire, a whoosh, a grunt, a roar, a thud and a chatter.
double crackle(double t, double phase, double hiss) {
    const double pops = std::sin(phase * 37) > 0.97 ? 1.0 : 0.25;
    return hiss * pops * std::min(1.0, t * 30) * (1 - t);
}

double whoosh(double t, double, double hiss) {
    return hiss * std::sin(kPi * t) * 0.6;
}

double grunt(double t, double phase, double hiss) {
    return (std::sin(phase * 110) * 0.7 + hiss * 0.2) * std::sin(kPi * t);
}

double roar(double t, double phase, double hiss) {
    const double f = 90 + 30 * std::sin(phase * 6);
    const double saw = std::fmod(phase * f / (2 * kPi), 1.0) * 2 - 1;
    return (saw * 0.6 + hiss * 0.4) * std::min(1.0, t * 8) * (1 - t);
}

double roarLow(double t, double phase, double hiss) {
    return roar(t, phase * 0.8, hiss);
}

double thud(double t, double phase, double hiss) {
    return (std::sin(phase * 60 * (1 - 0.5 * t)) * 0.8 + hiss * 0.3) * std::pow(1 - t, 3);
}

double chatter(double t, double phase, double) {
    const double chirp = std::sin(phase * (1400 + 600 * std::sin(phase * 18)));
    return chirp * (std::sin(phase * 40) > 0 ? 1.0 : 0.0) * (1 - t);
}

double chatterHigh(double t, double phase, double hiss) {
    return chatter(t, phase * 1.25, hiss);
}

double chatterShort(double t, double phase, double hiss) {
    return chatter(t, phase * 0.9, hiss) * (t < 0.6 ? 1 : 0);
}

}  // namespace

std::vector<Vec2<float>> stickCutOutline() {
    const float r = kStickSize / 2;
    std::vector<Vec2<float>> points;
    for (int i = 0; i < 8; ++i) {
        const double a = kPi / 8 + i * kPi / 4;
        points.push_back(
            {static_cast<float>(-r * std::cos(a)), static_cast<float>(r + r * std::sin(a))});
    }
    return points;
}

std::vector<Vec2<float>> monkeyCutOutline() {
    return {{-8, 0}, {-12, 10}, {-16, 28}, {-14, 40}, {-4, 44},
            {6, 40}, {12, 30},  {16, 14},  {10, 0}};
}

std::vector<Vec2<float>> gorillaCutOutline() {
    return {{-50, 0}, {-54, 30}, {-40, 70}, {-30, 92}, {-12, 96},
            {10, 90}, {34, 78},  {50, 52},  {46, 20},  {38, 0}};
}

std::vector<uint8_t> stickPack(int look) {
    const uint16_t folder = look == 0 ? pack::kVillageStickFolder : pack::kForestStickFolder;
    const auto firstPicture = static_cast<uint16_t>(kStickShape + 1);
    PackWriter pack;
    addPoseClips(pack, kStickMotions, folder, firstPicture, {kStickSize, kStickSize},
                 {0, kStickSize / 2});
    const float r = kStickSize / 2;
    pack.addComposition(32, 32, bodyShapeLayout(stickCutOutline(), outlineBox(-r, 0, r, 2 * r)));
    const StickLook& colours = kStickLooks[look == 0 ? 0 : 1];
    addPicturePage(pack, folder, firstPicture,
                   {drawStick(colours, 0), drawStick(colours, 1), drawStick(colours, 2)}, 128, 64);
    return pack.build();
}

std::vector<uint8_t> monkeyPack() {
    const auto firstPicture = static_cast<uint16_t>(kMonkeyShape + 1);
    PackWriter pack;
    addPoseClips(pack, kMonkeyMotions, pack::kMonkeyFolder, firstPicture,
                 {kMonkeyWidth, kMonkeyHeight}, {0, kMonkeyHeight / 2});
    pack.addComposition(40, 44, bodyShapeLayout(monkeyCutOutline(), outlineBox(-16, 0, 16, 40)));
    addPicturePage(pack, pack::kMonkeyFolder, firstPicture,
                   {drawMonkey(0), drawMonkey(1), drawMonkey(2)}, 128, 64);
    return pack.build();
}

void addGorillaClips(PackWriter& pack65) {
    addPoseClips(pack65, kGorillaMotions, pack::kGorillaFolder, kGorillaFirstPicture,
                 {kGorillaWidth, kGorillaHeight}, {0, kGorillaHeight / 2});
}

void addGorillaFigure(PackWriter& pack65) {
    pack65.addComposition(120, 110,
                          bodyShapeLayout(gorillaCutOutline(), outlineBox(-50, 0, 50, 100)));
    addPicturePage(pack65, pack::kGorillaFolder, kGorillaFirstPicture,
                   {drawGorilla(0), drawGorilla(1), drawGorilla(2)}, 512, 128);
}

std::vector<uint8_t> stickSoundsPack() {
    SoundPack pack;
    pack.add(0, pcm16Wave(synthSound(0.5, 3, crackle), kSoundRate));
    pack.add(1, pcm16Wave(synthSound(0.6, 5, crackle), kSoundRate));
    return pack.build();
}

std::vector<uint8_t> gorillaSoundsPack() {
    SoundPack pack;
    pack.add(0, pcm16Wave(synthSound(0.35, 7, whoosh), kSoundRate));
    pack.add(1, pcm16Wave(synthSound(0.3, 9, grunt), kSoundRate));
    pack.add(2, pcm16Wave(synthSound(0.9, 11, roar), kSoundRate));
    pack.add(3, pcm16Wave(synthSound(1.0, 13, roarLow), kSoundRate));
    pack.add(4, pcm16Wave(synthSound(0.5, 17, thud), kSoundRate));
    return pack.build();
}

std::vector<uint8_t> monkeySoundsPack() {
    SoundPack pack;
    pack.add(0, pcm16Wave(synthSound(0.3, 19, chatter), kSoundRate));
    pack.add(1, pcm16Wave(synthSound(0.25, 23, chatterHigh), kSoundRate));
    pack.add(2, pcm16Wave(synthSound(0.35, 29, chatterShort), kSoundRate));
    // The port cutscene's bell shares this folder; it is also the phantom's second voice.
    pack.add(pack::kPortBellSound, pcm16Wave(blip(880, 0.8, 4, kSoundRate), kSoundRate));
    addPhantomSounds(pack);
    return pack.build();
}

bool writeForestBeastPacks(const std::string& folder) {
    return writeNumberedPacks(folder, {{pack::kVillageStickFolder, stickPack(0)},
                                       {pack::kForestStickFolder, stickPack(1)},
                                       {pack::kMonkeyFolder, monkeyPack()},
                                       {pack::kStickSoundFolder, stickSoundsPack()},
                                       {pack::kGorillaSoundFolder, gorillaSoundsPack()},
                                       {pack::kMonkeySoundFolder, monkeySoundsPack()}});
}

const RegisterPart<WriteFiles> kForestBeastsPart("forest beasts", &writeForestBeastPacks);

}  // namespace vosk::tools::democontent

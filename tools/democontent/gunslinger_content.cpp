#include "tools/democontent/gunslinger_content.h"

#include <cmath>

#include "game/config/pack_numbers.h"
#include "tools/democontent/body_art.h"
#include "tools/democontent/content_parts.h"
#include "tools/democontent/demo_content.h"
#include "tools/democontent/forest_beasts_content.h"
#include "tools/democontent/layered_art.h"
#include "tools/democontent/sketch.h"
#include "tools/democontent/sound_pack.h"

namespace vosk::tools::democontent {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The gunslinger, drawn facing left: a long dark coat, a wide hat, a red scarf and a pistol.
constexpr float kGunWidth = 80, kGunHeight = 100;
const Rgba kCoat(70, 52, 40, 255);
const Rgba kCoatShade(50, 36, 28, 255);
const Rgba kHat(40, 30, 24, 255);
const Rgba kSkinTone(220, 176, 136, 255);
const Rgba kScarf(180, 40, 36, 255);
const Rgba kSteel(150, 156, 166, 255);
const Rgba kBoot(30, 24, 20, 255);
const Rgba kFlash(255, 230, 120, 255);
const Rgba kEyes(20, 16, 14, 255);

// 0 standing, gun lowered; 1 aiming; 2 firing (a flash at the muzzle); 3 hurt, thrown back;
// 4 crouched to leap or land.
Picture drawGunslinger(int pose) {
    Sketch k(kGunWidth, kGunHeight, 1);
    const float sink = pose == 4 ? 12 : 0;
    const float lean = pose == 3 ? 6 : 0;
    // Boots and legs.
    k.line(38, 70 + sink / 2, 34 - sink / 2, 96, 7, kCoatShade);
    k.line(48, 70 + sink / 2, 52 + sink / 2, 96, 7, kCoat);
    k.roundRect(26 - sink / 2, 92, 40 - sink / 2, 99, 2, kBoot);
    k.roundRect(46 + sink / 2, 92, 60 + sink / 2, 99, 2, kBoot);
    // The coat, flaring below the waist.
    k.triangle(30 + lean, 40 + sink, 58 + lean, 40 + sink, 64, 82 + sink / 2, kCoat);
    k.triangle(30 + lean, 40 + sink, 64, 82 + sink / 2, 24, 82 + sink / 2, kCoat);
    k.roundRect(32 + lean, 34 + sink, 56 + lean, 62 + sink, 5, kCoat);
    k.rect(33 + lean, 56 + sink, 55 + lean, 59 + sink, kBoot);
    // The far arm, and the near one with the pistol.
    k.line(52 + lean, 40 + sink, 58 + lean, 60 + sink, 5, kCoatShade);
    if (pose == 1 || pose == 2) {
        k.line(36 + lean, 40 + sink, 14, 44 + sink, 5, kCoat);
        k.ellipse(13, 44 + sink, 3, 3, kSkinTone);
        k.rect(2, 41 + sink, 14, 44 + sink, kSteel);
        if (pose == 2)
            k.ellipse(0, 42 + sink, 4, 4, kFlash);
    } else {
        k.line(36 + lean, 40 + sink, 30 + lean, 60 + sink, 5, kCoat);
        k.rect(27 + lean, 60 + sink, 31 + lean, 70 + sink, kSteel);
    }
    // Head, scarf and hat.
    const float hx = 42 + lean * 1.5f, hy = 24 + sink;
    k.ellipse(hx, hy, 8, 9, kSkinTone);
    k.ellipse(hx - 3, hy - 1, 1.2f, 1.2f, kEyes);
    k.roundRect(hx - 9, hy + 6, hx + 8, hy + 11, 2, kScarf);
    k.line(hx + 6, hy + 9, hx + 14, hy + 16, 3, kScarf);
    k.ellipse(hx, hy - 8, 18, 3.5f, kHat);
    k.roundRect(hx - 9, hy - 20, hx + 9, hy - 7, 3, kHat);
    if (pose == 3)
        k.line(hx - 6, hy + 3, hx - 1, hy + 3, 1.5f, kEyes);
    return k.picture();
}

// The bullet, drawn flying left, with a streak behind it.
constexpr float kBulletWidth = 24, kBulletHeight = 8;
Picture drawBullet() {
    Sketch k(kBulletWidth, kBulletHeight, 1);
    k.line(8, 4, 23, 4, 2, Rgba(255, 220, 150, 140));
    k.ellipse(6, 4, 5, 3, Rgba(200, 170, 80, 255));
    k.ellipse(5, 3, 2, 1, Rgba(255, 240, 200, 255));
    return k.picture();
}

const std::vector<Motion> kGunslingerMotions = {
    // Hurt: thrown back, then steadied.
    {0.5f, false, 3, {{0, 0, 0}, {4, 0, 10}, {2, 0, 6}}},
    // Jump away: crouched, springing up.
    {0.5f, false, 4, {{0, -4, 0}, {0, 6, 0}}},
    // Landing: crouched from the impact, then up.
    {0.4f, false, 4, {{0, -4, 0}, {0, 0, 0}}},
    // Dropping in: coat flapping.
    {0.6f, false, 4, {{0, 0, -4}, {0, 0, 4}, {0, 0, 0}}},
    // Shooting: the draw and the shot.
    {0.35f, false, 1, {{0, 0, 0}, {0, 0, -2}}},
    // After the shot: the flash and the recoil.
    {0.4f, false, 2, {{0, 0, 0}, {2, 1, 5}, {0, 0, 0}}},
    // Aiming: gun levelled, steady.
    {0.5f, false, 1, {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}},
};
const Motion kBulletMotion = {0.2f, true, 0, {{0, 0, 0}, {0, 0.5f, 0}, {0, 0, 0}}};

constexpr uint16_t kGunslingerFirstPicture = kGunslingerShape + 1;
constexpr int kGunslingerPictures = 5;

// The phantom, drawn facing left: a pale, hooded shape in a flowing robe with a mask, floating
// over a wisp.
constexpr float kPhantomWidth = 80, kPhantomHeight = 110;
const Rgba kRobe(214, 220, 236, 255);
const Rgba kRobeShade(160, 168, 196, 255);
const Rgba kHood(90, 96, 130, 255);
const Rgba kMask(246, 246, 240, 255);
const Rgba kMaskMark(170, 30, 40, 255);
const Rgba kWisp(190, 200, 240, 160);

// 0 floating, 1 arms raised (summoning), 2 hurt, 3 running (leaning), 4 fading (dying).
Picture drawPhantom(int pose) {
    Sketch k(kPhantomWidth, kPhantomHeight, 1);
    const float lean = pose == 3 ? -8 : 0;
    const Rgba robe = pose == 4 ? Rgba(214, 220, 236, 130) : kRobe;
    // The wisp it floats on.
    k.ellipse(40, 100, 18, 6, kWisp).ellipse(46, 106, 10, 3, kWisp);
    // The robe.
    k.triangle(40 + lean, 26, 14, 98, 66, 98, robe);
    k.triangle(24, 98, 32, 90, 40, 100, kRobeShade).triangle(44, 100, 52, 90, 60, 98, kRobeShade);
    // Arms: raised, clutching, trailing or hanging.
    if (pose == 1) {
        k.line(32 + lean, 44, 12, 20, 6, robe).line(50 + lean, 44, 66, 18, 6, kRobeShade);
        k.ellipse(12, 18, 4, 4, kWisp).ellipse(66, 16, 4, 4, kWisp);
    } else if (pose == 2) {
        k.line(32, 44, 24, 30, 6, robe).line(50, 44, 46, 30, 6, kRobeShade);
    } else {
        k.line(32 + lean, 44, 22 + lean, 66, 6, robe).line(50 + lean, 44, 60, 64, 6, kRobeShade);
    }
    // The hood and the mask.
    const float hx = 40 + lean, hy = 22;
    k.ellipse(hx, hy, 15, 17, kHood);
    k.ellipse(hx - 3, hy + 2, 9, 11, kMask);
    k.line(hx - 8, hy - 2, hx - 4, hy, 1.5f, kMaskMark)
        .line(hx + 2, hy, hx + 1, hy - 3, 1.5f, kMaskMark);
    if (pose == 2)
        k.line(hx - 6, hy + 8, hx, hy + 8, 1.5f, kMaskMark);
    else
        k.ellipse(hx - 3, hy + 8, 2.5f, 1.5f, kEyes);
    return k.picture();
}

const std::vector<Motion> kPhantomMotions = {
    // Idle: floating up and down.
    {1.2f, true, 0, {{0, 0, 0}, {0, 4, 0}, {0, 0, 0}}},
    // Summon start: it rises and spreads its arms.
    {0.6f, false, 1, {{0, 0, 0}, {0, 6, 0}, {0, 8, 0}}},
    // Summon one: a sway that ends, awaited for each monkey.
    {0.5f, false, 1, {{0, 8, 0}, {0, 8, -6}, {0, 8, 6}, {0, 8, 0}}},
    // Summon end: it settles.
    {0.4f, false, 0, {{0, 8, 0}, {0, 0, 0}}},
    // Hurt: it recoils.
    {0.5f, false, 2, {{0, 0, 0}, {4, 0, 12}, {0, 0, 0}}},
    // Run: gliding with a lean.
    {0.6f, true, 3, {{0, 0, 0}, {0, 3, 0}, {0, 0, 0}}},
    // Dying: it rises and fades away.
    {1.2f, false, 4, {{0, 0, 0}, {0, 10, 8}, {0, 20, -8}}},
};
constexpr uint16_t kPhantomFirstPicture = kPhantomShape + 1;

double bang(double t, double phase, double hiss) {
    return (hiss * 0.9 + std::sin(phase * 80) * 0.4) * std::pow(1 - t, 6);
}
double shout(double t, double phase, double hiss) {
    const double f = 180 - 60 * t;
    return (std::sin(phase * f) * 0.7 + hiss * 0.15) * std::sin(kPi * t);
}
double shoutLow(double t, double phase, double hiss) {
    return shout(t, phase * 0.8, hiss);
}
double moan(double t, double phase, double hiss) {
    const double f = 220 + 40 * std::sin(phase * 3);
    return (std::sin(phase * f) * 0.6 + hiss * 0.1) * std::sin(kPi * t);
}
double chime(double t, double phase, double) {
    return (std::sin(phase * 1320) * 0.5 + std::sin(phase * 1980) * 0.3) * std::pow(1 - t, 2);
}

}  // namespace

std::vector<Vec2<float>> gunslingerCutOutline() {
    return {{-20, 0}, {-22, 30}, {-16, 60}, {-14, 84}, {-4, 92},
            {8, 88},  {16, 60},  {22, 30},  {18, 0}};
}

std::vector<Vec2<float>> phantomCutOutline() {
    return {{-24, 0}, {-28, 40}, {-18, 80}, {-6, 98}, {8, 96}, {20, 78}, {28, 40}, {24, 0}};
}

std::vector<uint8_t> gunslingerPack() {
    PackWriter pack;
    addPoseClips(pack, kGunslingerMotions, pack::kGunslingerFolder, kGunslingerFirstPicture,
                 {kGunWidth, kGunHeight}, {0, kGunHeight / 2});
    // The bullet's picture follows the gunslinger's.
    addPoseClips(pack, {kBulletMotion}, pack::kGunslingerFolder,
                 static_cast<uint16_t>(kGunslingerFirstPicture + kGunslingerPictures),
                 {kBulletWidth, kBulletHeight}, {0, kBulletHeight / 2});
    pack.addComposition(24, 8, bodyShapeLayout(outlineBox(-8, 0, 8, 8), outlineBox(-6, 1, 6, 7)));
    pack.addComposition(80, 100,
                        bodyShapeLayout(gunslingerCutOutline(), outlineBox(-20, 0, 20, 90)));
    std::vector<Picture> pictures;
    for (int pose = 0; pose < kGunslingerPictures; ++pose)
        pictures.push_back(drawGunslinger(pose));
    pictures.push_back(drawBullet());
    addPicturePage(pack, pack::kGunslingerFolder, kGunslingerFirstPicture, pictures, 512, 128);
    return pack.build();
}

std::vector<uint8_t> phantomPack() {
    PackWriter pack;
    addPoseClips(pack, kPhantomMotions, pack::kPhantomFolder, kPhantomFirstPicture,
                 {kPhantomWidth, kPhantomHeight}, {0, kPhantomHeight / 2});
    pack.addComposition(80, 110, bodyShapeLayout(phantomCutOutline(), outlineBox(-24, 0, 24, 96)));
    std::vector<Picture> pictures;
    for (int pose = 0; pose < 5; ++pose)
        pictures.push_back(drawPhantom(pose));
    addPicturePage(pack, pack::kPhantomFolder, kPhantomFirstPicture, pictures, 512, 128);
    return pack.build();
}

std::vector<uint8_t> gunslingerSoundsPack() {
    SoundPack pack;
    pack.add(0, pcm16Wave(synthSound(0.3, 31, bang), kSoundRate));
    pack.add(1, pcm16Wave(synthSound(0.35, 37, shout), kSoundRate));
    pack.add(2, pcm16Wave(synthSound(0.4, 41, shoutLow), kSoundRate));
    return pack.build();
}

void addPhantomSounds(SoundPack& pack131) {
    pack131.add(kPhantomFirstSound, pcm16Wave(synthSound(0.8, 43, moan), kSoundRate));
    pack131.add(kPhantomFirstSound + 2, pcm16Wave(synthSound(0.5, 53, chime), kSoundRate));
}

bool writeGunslingerPacks(const std::string& folder) {
    return writeNumberedPacks(folder, {{pack::kGunslingerFolder, gunslingerPack()},
                                       {pack::kPhantomFolder, phantomPack()},
                                       {pack::kGunslingerSoundFolder, gunslingerSoundsPack()}});
}

const RegisterPart<WriteFiles> kGunslingerPart("gunslinger", &writeGunslingerPacks);

}  // namespace vosk::tools::democontent

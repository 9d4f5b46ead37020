#include "tools/democontent/options_content.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "tools/democontent/content_parts.h"
#include "tools/democontent/demo_content.h"
#include "tools/democontent/frontend_content.h"
#include "tools/democontent/layout_pack.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

const char* const kMusicTracks[2] = {"bamboo_wind.wav", "river_lanterns.wav"};

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int kRgbaFormat = 1;

const Rgba kPaper(kMenuPaper[0], kMenuPaper[1], kMenuPaper[2], 255);
const Rgba kInk(24, 22, 26, 255);
const Rgba kSeal(178, 34, 30, 255);
const Rgba kTrack(70, 64, 72, 255);
const Rgba kIconFace(52, 46, 56, 255);
const Rgba kIconPressed(120, 28, 24, 255);

// The screen behind the options: the menus' grove under a sheet of paper with brush lines.
void optionsBackdrop(LayoutBuilder& l) {
    menuGrove(l);
    l.quad(0, 0, 440, 300, kPaper);
    l.quad(0, 148, 440, 4, kInk);
    l.quad(0, -148, 440, 4, kInk);
    l.quad(0, 40, 380, 2, kTrack);  // between the volumes and the controls
}

// A volume slider: its groove, the fill (child 1) and the touch area (child 2), as wide as
// the fill so the finger's place is the volume.
void slider(LayoutBuilder& l) {
    l.quad(0, 0, kBarWidth + 6, kBarHeight + 6, kTrack);  // 0
    l.bar(0, 0, kSeal);                                   // 1
    l.spot(0, 0, kBarWidth, 30);                          // 2
}

void options(LayoutBuilder& l) {
    l.group(0, 0, &optionsBackdrop);  // 0
    l.spot(0, 126, 300, 30);          // 1 OPTIONS
    l.spot(-110, 92, 180, 20);        // 2 SFX VOLUME
    l.group(-110, 64, &slider);       // 3
    l.spot(110, 92, 180, 20);         // 4 MUSIC VOLUME
    l.group(110, 64, &slider);        // 5
    l.spot(0, 22, 200, 20);           // 6 CONTROLS
    l.button(-80, -10);               // 7 LEFT
    buttonCaption(l, -80, -10);       // 8
    l.button(80, -10);                // 9 CENTER
    buttonCaption(l, 80, -10);        // 10
    l.button(-80, -50);               // 11 RIGHT
    buttonCaption(l, -80, -50);       // 12
    l.button(-80, -112);              // 13 DONE
    buttonCaption(l, -80, -112);      // 14
    l.button(80, -112);               // 15 CREDITS
    buttonCaption(l, 80, -112);       // 16
    l.button(80, -50);                // 17 OFF
    buttonCaption(l, 80, -50);        // 18
}

// The panel's icons, in the order of its layout keys 1 to 5: dashboard, achievements, toggle,
// leaderboard, music. u and v run from -1 to 1 across the icon, v up.
bool glyph(int icon, double u, double v) {
    switch (icon) {
        case 0: {  // the player: a head over shoulders
            const double hu = u, hv = v - 0.28;
            if (hu * hu + hv * hv < 0.22 * 0.22)
                return true;
            const double bv = v + 0.45;
            return v < -0.05 && v > -0.45 && u * u + bv * bv < 0.45 * 0.45;
        }
        case 1:  // a cup on a stem and a base
            return (std::fabs(u) < 0.36 && v > 0.0 && v < 0.45 &&
                    std::fabs(u) < 0.36 - 0.3 * (0.45 - v)) ||
                   (std::fabs(u) < 0.08 && v > -0.3 && v <= 0.0) ||
                   (std::fabs(u) < 0.3 && v > -0.46 && v <= -0.3);
        case 2:  // an arrow pointing left
            return u > -0.42 && u < 0.36 && std::fabs(v) < (u + 0.42) * 0.75;
        case 3:  // three bars of a ranking
            return (u > -0.46 && u < -0.18 && v > -0.45 && v < 0.05) ||
                   (u > -0.13 && u < 0.13 && v > -0.45 && v < 0.42) ||
                   (u > 0.18 && u < 0.46 && v > -0.45 && v < -0.12);
        default: {  // a note: head, stem and flag
            const double nu = (u + 0.1) / 0.24, nv = (v + 0.36) / 0.17;
            return nu * nu + nv * nv < 1 || (u > 0.06 && u < 0.16 && v > -0.36 && v < 0.5) ||
                   (u >= 0.16 && u < 0.42 && v > 0.5 - (u - 0.16) * 0.9 - 0.14 &&
                    v < 0.5 - (u - 0.16) * 0.9);
        }
    }
}

constexpr int kIcons = 5;

int powerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

// Every icon twice (normal, pressed) side by side, in one row per state; top row first.
std::vector<uint8_t> iconPage(int side, int pageWidth, int pageHeight) {
    std::vector<uint8_t> pixels(static_cast<size_t>(pageWidth) * pageHeight * 4, 0);
    const double c = (side - 1) / 2.0, radius = side / 2.0 - 0.5, rim = side / 16.0;
    for (int state = 0; state < 2; ++state) {
        const Rgba face = state == 0 ? kIconFace : kIconPressed;
        for (int icon = 0; icon < kIcons; ++icon) {
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    const double dx = x - c, dy = c - y;
                    const double r = std::sqrt(dx * dx + dy * dy);
                    if (r > radius)
                        continue;
                    const bool mark = r > radius - rim || glyph(icon, dx / radius, dy / radius);
                    const Rgba p = mark ? kPaper : face;
                    uint8_t* out =
                        pixels.data() +
                        (static_cast<size_t>(state * side + y) * pageWidth + icon * side + x) * 4;
                    out[0] = p.r, out[1] = p.g, out[2] = p.b, out[3] = 255;
                }
            }
        }
    }
    return pixels;
}

// A plucked string: a sine with its octave, struck and fading away by its end.
void pluck(std::vector<int16_t>& samples, double start, double length, double frequency,
           double loudness) {
    const size_t first = static_cast<size_t>(start * kSoundRate);
    const size_t n = static_cast<size_t>(length * kSoundRate);
    for (size_t i = 0; i < n && first + i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / kSoundRate;
        const double fade = 1.0 - static_cast<double>(i) / n;
        const double envelope = std::min(1.0, t * 150) * fade * fade;
        const double v =
            std::sin(2 * kPi * frequency * t) + 0.25 * std::sin(6 * kPi * frequency * t);
        const double mixed = samples[first + i] + v * envelope * loudness * 11000;
        samples[first + i] = static_cast<int16_t>(std::max(-32000.0, std::min(32000.0, mixed)));
    }
}

}  // namespace

void addOptionsLayout(LayoutPack& pack3) {
    pack3.add(kOptionsLayout.res, &options);
}

void addExtrasPanel(PackWriter& pack, int scale) {
    while (pack.entryCount() < kExtrasPanelLayout.res)
        pack.addComposition(0, 0, RecordBuilder().u32(0));
    const int side = 32 * scale;
    const uint16_t first = kExtrasPanelLayout.res;
    const res::Id page(kExtrasPanelLayout.folder, first + 1);
    const auto picture = [&](int icon, int state) {
        return res::Id(kExtrasPanelLayout.folder,
                       static_cast<uint16_t>(first + 2 + 2 * icon + state));
    };
    LayoutBuilder::Shared shared;
    shared.folder = kExtrasPanelLayout.folder;
    shared.firstNested = first + 2 + 2 * kIcons;
    LayoutBuilder panel(shared, static_cast<float>(scale));
    // Key 0 marks the panel's place; keys 1 to 5 are the buttons, music first in the row and
    // the toggle last, so the slid panel keeps the toggle in sight.
    panel.spot(80, 0, 200, 40);
    const float x[kIcons] = {38, 76, 156, 114, 0};
    for (int icon = 0; icon < kIcons; ++icon) {
        panel.group(x[icon], 0, [&, icon](LayoutBuilder& b) {
            b.picture(0, 0, picture(icon, 0)).picture(0, 0, picture(icon, 1));
        });
    }
    const uint16_t screenW = static_cast<uint16_t>(kLayoutWidth * scale);
    const uint16_t screenH = static_cast<uint16_t>(kLayoutHeight * scale);
    pack.addComposition(screenW, screenH, panel.records());
    const int pageWidth = powerOfTwoAtLeast(kIcons * side),
              pageHeight = powerOfTwoAtLeast(2 * side);
    pack.addTexture(kRgbaFormat, static_cast<uint16_t>(pageWidth),
                    static_cast<uint16_t>(pageHeight), iconPage(side, pageWidth, pageHeight),
                    Storage::Compressed, true);
    // Rows count from the page's bottom: the normal row is the top one.
    for (int icon = 0; icon < kIcons; ++icon) {
        for (int state = 0; state < 2; ++state) {
            pack.addImage(page, static_cast<uint16_t>(icon * side),
                          static_cast<uint16_t>(pageHeight - (state + 1) * side),
                          static_cast<uint16_t>(side), static_cast<uint16_t>(side));
        }
    }
    for (const RecordBuilder& nested : shared.nested)
        pack.addComposition(static_cast<uint16_t>(side), static_cast<uint16_t>(side), nested);
}

std::string creditsText() {
    std::string text = "INKBLADE\n";
    for (const CreditsLine& line : kCreditsLines)
        text += std::string("\n") + line.role + "\n" + line.names + "\n";
    return text + "\n" + kCreditsThanks;
}

std::map<int, std::string> creditsMessages() {
    return {
        {kCreditsTitle.res, "CREDITS"},
        {kCreditsText.res, creditsText()},
    };
}

std::vector<uint8_t> musicTrack(int index) {
    // Two short pieces of the player's own music, each a whole number of bars whose notes die
    // away before the end, so the loop joins cleanly.
    static const double kWind[] = {293.7, 349.2, 392.0, 440.0, 392.0, 349.2, 293.7, 261.6};
    static const double kLanterns[] = {523.3, 493.9, 440.0, 392.0, 440.0, 329.6, 392.0, 349.2};
    const double* tune = index == 0 ? kWind : kLanterns;
    const double beat = index == 0 ? 0.5 : 0.375;
    const int beats = 16;
    std::vector<int16_t> samples(static_cast<size_t>(beats * beat * kSoundRate), 0);
    for (int i = 0; i < beats; ++i) {
        pluck(samples, i * beat, beat * 0.95, tune[i % 8], 0.45);
        if (i % 4 == 0)
            pluck(samples, i * beat, 4 * beat - 0.02, tune[(i / 4) % 8] / 2, 0.35);
    }
    return pcm16Wave(samples, kSoundRate);
}

bool writeMusicFolder(const std::string& dataFolder) {
    const std::filesystem::path folder = std::filesystem::path(dataFolder) / kMusicFolder;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (int i = 0; i < 2; ++i) {
        const std::vector<uint8_t> bytes = musicTrack(i);
        std::ofstream out(folder / kMusicTracks[i], std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            return false;
    }
    return true;
}

const RegisterPart<AddLayouts> kOptionsLayoutsPart("options", &addOptionsLayout);
const RegisterPart<WriteFiles> kMusicPart("music", &writeMusicFolder);

}  // namespace vosk::tools::democontent

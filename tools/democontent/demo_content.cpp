#include "tools/democontent/demo_content.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "game/config/pack_numbers.h"
#include "tools/democontent/content_parts.h"
#include "tools/democontent/frontend_content.h"
#include "tools/democontent/layout_pack.h"
#include "tools/democontent/picture_pack.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kRgbaFormat = 1;

const Rgba kPaper(236, 226, 204, 255);
const Rgba kInk(24, 22, 26, 255);
const Rgba kSeal(178, 34, 30, 255);

// A hash of integer coordinates in [0, 1): the grain of paper and brush, the same every run.
float grain(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFu) / 65536.0f;
}

float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Smooth 0 -> 1 as d goes from edge + width down to edge - width.
float inside(float d, float edge, float width) {
    return clamp01((edge - d) / width * 0.5f + 0.5f);
}

class Canvas {
  public:
    Canvas(int w, int h) {
        picture_.width = w;
        picture_.height = h;
        picture_.rgba.resize(static_cast<size_t>(w) * h * 4);
    }

    void fill(float (*shade)(int x, int y, Rgba& out, const void* state), const void* state) {
        for (int y = 0; y < picture_.height; ++y) {
            for (int x = 0; x < picture_.width; ++x) {
                Rgba c;
                shade(x, y, c, state);
                put(x, y, c);
            }
        }
    }
    // Lays colour over the pixel with coverage a.
    void blend(int x, int y, const Rgba& c, float a) {
        if (a <= 0)
            return;
        uint8_t* p = pixel(x, y);
        auto mix = [a](uint8_t under, uint8_t over) {
            return static_cast<uint8_t>(std::lround(under + (over - under) * clamp01(a)));
        };
        p[0] = mix(p[0], c.r);
        p[1] = mix(p[1], c.g);
        p[2] = mix(p[2], c.b);
    }
    void put(int x, int y, const Rgba& c) {
        uint8_t* p = pixel(x, y);
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
    int width() const { return picture_.width; }
    int height() const { return picture_.height; }
    Picture take() { return std::move(picture_); }

  private:
    uint8_t* pixel(int x, int y) {
        return picture_.rgba.data() + (static_cast<size_t>(y) * picture_.width + x) * 4;
    }
    Picture picture_;
};

// Every stroke takes a scale: lengths are in card pixels and grow with it, so a larger scale
// draws the same picture with finer detail. The finest speckle stays one pixel.
void paper(Canvas& c, const Rgba& base, int scale, uint32_t seed) {
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            // Fibres run across the sheet: coarse streaks plus a fine speckle.
            const float fibre =
                grain(x / (7 * scale), y / scale, seed) * 0.6f + grain(x, y, seed + 1) * 0.4f;
            const int d = static_cast<int>((fibre - 0.5f) * 10);
            auto ch = [d](uint8_t v) {
                return static_cast<uint8_t>(std::max(0, std::min(255, v + d)));
            };
            c.put(x, y, Rgba(ch(base.r), ch(base.g), ch(base.b), 255));
        }
    }
}

// A ring painted in one sweep: thick where the brush lands, thinning and breaking up into dry
// streaks towards the lift, with a gap between the two ends.
void ensoRing(Canvas& c, float cx, float cy, float radius, float thickness, const Rgba& ink,
              int scale, uint32_t seed) {
    const float start = 0.35f * kPi;  // where the brush lands, counter-clockwise from the right
    const float sweep = 1.82f * kPi;
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            const float dx = x - cx, dy = cy - y;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (std::fabs(r - radius) > thickness * 1.6f)
                continue;
            float along = std::atan2(dy, dx) - start;
            while (along < 0)
                along += 2 * kPi;
            const float t = along / sweep;  // 0 at the landing, 1 at the lift
            if (t > 1)
                continue;
            const float width = thickness * (1.15f - 0.75f * t) * (0.9f + 0.1f * std::sin(t * 9));
            float a = inside(std::fabs(r - radius - thickness * 0.15f * std::sin(t * 5)), width,
                             2.0f * scale);
            // Dry brush: bristle streaks that open up as the ink runs out.
            const int bristle = static_cast<int>((r - radius + thickness * 2) * 0.8f / scale);
            const float dry = grain(bristle, 0, seed) + grain(x, y, seed + 7) * 0.25f;
            if (dry < t * 0.9f - 0.15f)
                a *= 0.15f;
            c.blend(x, y, ink, a);
        }
    }
}

// A straight cut of the brush from (x0, y0) to (x1, y1), widest a third of the way along.
void slash(Canvas& c, float x0, float y0, float x1, float y1, float thickness, const Rgba& ink,
           int scale, uint32_t seed) {
    const float lx = x1 - x0, ly = y1 - y0;
    const float len2 = lx * lx + ly * ly;
    for (int y = 0; y < c.height(); ++y) {
        for (int x = 0; x < c.width(); ++x) {
            const float t = ((x - x0) * lx + (y - y0) * ly) / len2;
            if (t < 0 || t > 1)
                continue;
            const float px = x0 + t * lx - x, py = y0 + t * ly - y;
            const float d = std::sqrt(px * px + py * py);
            const float width = thickness * std::sin(kPi * std::pow(t, 0.6f));
            float a = inside(d, width, 1.5f * scale);
            if (grain(static_cast<int>(d / scale), static_cast<int>(t * 40), seed) < t * 0.5f)
                a *= 0.3f;
            c.blend(x, y, ink, a);
        }
    }
}

void seal(Canvas& c, int x0, int y0, int size, const Rgba& red, int scale, uint32_t seed) {
    for (int y = y0; y < y0 + size; ++y) {
        for (int x = x0; x < x0 + size; ++x) {
            // Worn stamp: a few specks of paper show through; a frame and a cross of blank
            // lines suggest the carved characters.
            const int u = x - x0, v = y - y0;
            const int across = v - size / 2, down = u - size / 2;
            const bool carved =
                u > size / 5 && u < size - size / 5 &&
                ((across >= 0 && across < 2 * scale) || (down >= 0 && down < scale));
            if (carved || grain(x / scale, y / scale, seed) < 0.03f)
                continue;
            c.blend(x, y, red, 0.95f);
        }
    }
}

}  // namespace

// The ring is centred at (0.42, 0.47) with radius 0.3 of the height; the ink landmark lies on
// its left side, where the brush is still full.
const Landmark kTitlePaper{0.08f, 0.12f, kPaper, 16};
const Landmark kTitleInk{0.42f - 0.30f * kCardHeight / kCardWidth, 0.47f, kInk, 40};
// The seal is centred at (0.85, 0.80); its landmark sits clear of the carved lines.
const Landmark kTitleSeal{0.85f - 8.0f / kCardWidth, 0.80f - 8.0f / kCardHeight, kSeal, 30};

Rgba Picture::at(int x, int y) const {
    const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    return Rgba(p[0], p[1], p[2], p[3]);
}

Rgba sampleLandmark(const std::vector<uint8_t>& rgba, int width, int height, const Landmark& l) {
    const int cx = static_cast<int>(l.x * width), cy = static_cast<int>(l.y * height);
    int sum[3] = {0, 0, 0}, n = 0;
    for (int y = std::max(0, cy - 2); y <= std::min(height - 1, cy + 2); ++y) {
        for (int x = std::max(0, cx - 2); x <= std::min(width - 1, cx + 2); ++x) {
            const uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
            sum[0] += p[0], sum[1] += p[1], sum[2] += p[2], ++n;
        }
    }
    if (n == 0)
        return Rgba();
    return Rgba(static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n),
                static_cast<uint8_t>(sum[2] / n), 255);
}

Picture drawTitleCard(int scale) {
    const float w = kCardWidth * scale, h = kCardHeight * scale;
    Canvas c(kCardWidth * scale, kCardHeight * scale);
    paper(c, kPaper, scale, 11);
    const float cx = 0.42f * w, cy = 0.47f * h;
    const float radius = 0.30f * h;
    ensoRing(c, cx, cy, radius, 15.0f * scale, kInk, scale, 12);
    slash(c, cx - radius * 1.3f, cy + radius * 0.9f, cx + radius * 1.6f, cy - radius * 1.0f,
          7.0f * scale, kInk, scale, 13);
    const int size = 34 * scale;
    seal(c, static_cast<int>(0.85f * w) - size / 2, static_cast<int>(0.80f * h) - size / 2, size,
         kSeal, scale, 14);
    return c.take();
}

Picture drawSecondCard(int scale) {
    // Night: ink-washed sheet, a pale moon and one red cut across it.
    const float w = kCardWidth * scale, h = kCardHeight * scale;
    Canvas c(kCardWidth * scale, kCardHeight * scale);
    paper(c, Rgba(40, 38, 46, 255), scale, 21);
    ensoRing(c, 0.66f * w, 0.40f * h, 0.22f * h, 22.0f * scale, Rgba(222, 214, 190, 255), scale,
             22);
    slash(c, 0.12f * w, 0.78f * h, 0.92f * w, 0.22f * h, 6.0f * scale, kSeal, scale, 23);
    return c.take();
}

std::string engineConfig() {
    return "<?xml version=\"1.0\"?>\n"
           "<conf>\n"
           "  <config name=\"fps\">\n"
           "    <field name=\"limit\">60</field>\n"
           "  </config>\n"
           "</conf>\n";
}

std::vector<uint8_t> openingPack(int scale) {
    const int width = kCardWidth * scale, height = kCardHeight * scale;
    const int pageSize = kPageSize * scale;
    PackWriter pack;
    // Entries 0 and 1 are the pictures, so their ids are {1, 0} and {1, 1}; the pages follow.
    const res::Id firstPage(kTitleCard.folder, 2);
    const res::Id secondPage(kTitleCard.folder, 3);
    // The picture sits at the bottom left of its page; the page's rows start at the bottom.
    pack.addImage(firstPage, 0, 0, width, height);
    pack.addImage(secondPage, 0, 0, width, height);
    for (const Picture& card : {drawTitleCard(scale), drawSecondCard(scale)}) {
        std::vector<uint8_t> page(static_cast<size_t>(pageSize) * pageSize * 4, 0);
        for (int y = 0; y < card.height; ++y) {
            // Page row 0 is the bottom one.
            const int row = card.height - 1 - y;
            std::copy_n(card.rgba.data() + static_cast<size_t>(y) * card.width * 4,
                        static_cast<size_t>(card.width) * 4,
                        page.data() + static_cast<size_t>(row) * pageSize * 4);
        }
        pack.addTexture(kRgbaFormat, pageSize, pageSize, page, Storage::Compressed);
    }
    return pack.build();
}

bool writeFile(const std::string& path, const std::string& bytes) {
    // Written in place, a pack would also change every "@2x" name linked to it.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool writePack(const std::string& path, const std::vector<uint8_t>& pack) {
    return writeFile(path, std::string(pack.begin(), pack.end()));
}

bool writeBothSizes(const std::string& folder, uint16_t number,
                    const std::function<std::vector<uint8_t>(int scale)>& make) {
    return writePack(packPath(folder, number), make(1)) &&
           writePack(packPath(folder, number, true), make(kHighResolutionScale));
}

std::string packPath(const std::string& folder, uint16_t number, bool large) {
    return folder + "/" + std::to_string(number) + (large ? "@2x.mp" : ".mp");
}

std::vector<uint8_t> picturesPack() {
    PicturePack pack78;
    for (const auto& part : partsByName<AddPictures>())
        part.run(pack78);
    return pack78.build(pack::kPicturesFolder);
}

std::vector<uint8_t> layoutsPack(int scale) {
    LayoutPack pack3;
    for (const auto& part : partsByName<AddLayouts>())
        part.run(pack3);
    return pack3.build(pack::kLayoutFolder, scale);
}

namespace {

bool isPlainPack(const std::filesystem::path& file) {
    const std::string stem = file.stem().string();
    return file.extension() == ".mp" && !stem.empty() &&
           std::all_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool writeHighDisplayCopies(const std::string& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> plain;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && isPlainPack(entry.path()))
            plain.push_back(entry.path());
    }
    if (error) {
        std::fprintf(stderr, "could not list %s: %s\n", folder.c_str(), error.message().c_str());
        return false;
    }
    std::sort(plain.begin(), plain.end());
    for (const std::filesystem::path& file : plain) {
        std::filesystem::path high = file;
        high.replace_filename(file.stem().string() + "@2x.mp");
        if (std::filesystem::exists(high))
            continue;
        // A link costs no bytes; where the folder cannot hold one (another device, a file
        // system without links) a copy does the same.
        std::filesystem::create_hard_link(file, high, error);
        if (error && !std::filesystem::copy_file(file, high, error)) {
            std::fprintf(stderr, "could not write %s: %s\n", high.string().c_str(),
                         error.message().c_str());
            return false;
        }
    }
    return true;
}

bool writeDataFolder(const std::string& folder) {
    // Copies left by an earlier run would go stale: every "@2x" pack is written afresh.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() > 6 &&
            name.compare(name.size() - 6, 6, "@2x.mp") == 0)
            std::filesystem::remove(entry.path(), error);
    }
    for (const auto& part : partsByName<WriteFiles>()) {
        if (!part.run(folder))
            return false;
    }
    return writeHighDisplayCopies(folder);
}

namespace {

// The parts every other part adds to, and the engine's own files.
const RegisterPart<WriteFiles> kSharedPacksPart("shared packs", [](const std::string& folder) {
    return writePack(packPath(folder, pack::kPicturesFolder), picturesPack()) &&
           writeBothSizes(folder, pack::kLayoutFolder, &layoutsPack) &&
           writeBothSizes(folder, kButtonClick.folder, [](int) { return interfaceSoundPack(); });
});
const RegisterPart<WriteFiles> kEnginePart("engine", [](const std::string& folder) {
    return writeFile(folder + "/conf.xml", engineConfig()) &&
           writePack(packPath(folder, pack::kTitleCardFolder), openingPack(1)) &&
           writePack(packPath(folder, pack::kTitleCardFolder, true),
                     openingPack(kHighResolutionScale));
});

}  // namespace

}  // namespace vosk::tools::democontent

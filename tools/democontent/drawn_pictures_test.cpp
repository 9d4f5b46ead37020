#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/rgba.h"
#include "engine/scene/folder.h"
#include "engine/scene/manager.h"
#include "engine/scene/pack_entry.h"
#include "tests/support/temp_dir.h"
#include "tools/democontent/ninjutsu_content.h"

namespace vosk::tools::democontent {
namespace {

// One pack the build wrote, opened on its own.
class BuiltPack {
  public:
    BuiltPack(const std::string& name, uint16_t folder) : folder_(folder) {
        bytes_ = test::readFileBytes(std::string(VOSK_BUILT_DATA_DIR) + "/" + name + ".mp");
        manager_.installFolder(std::make_unique<res::Folder>(folder, bytes_.data(), bytes_.size()));
    }

    // The texels of a picture, top row first.
    std::vector<Rgba> picture(uint16_t res) {
        const res::PackEntry& e = manager_.entry(res::Id(folder_, res));
        const res::Id page(e.imageTextureFolder(), e.imageTextureRes());
        const int pageWidth = manager_.entry(page).width();
        const SharedBuffer texels = manager_.data(page);
        std::vector<Rgba> out;
        for (int row = e.imageHeight() - 1; row >= 0; --row) {
            for (int x = 0; x < e.imageWidth(); ++x) {
                const uint8_t* p =
                    texels.begin() + ((e.imageY() + row) * pageWidth + e.imageX() + x) * 4;
                out.emplace_back(p[0], p[1], p[2], p[3]);
            }
        }
        return out;
    }
    int width(uint16_t res) { return manager_.entry(res::Id(folder_, res)).imageWidth(); }

  private:
    uint16_t folder_;
    std::vector<uint8_t> bytes_;
    res::Manager manager_;
};

// The opaque texels' distinct colours (in steps of 16) and mean brightness.
struct Look {
    int opaque = 0;
    int colours = 0;
    int brightness = 0;
};

Look lookOf(const std::vector<Rgba>& texels) {
    std::set<int> colours;
    Look look;
    long sum = 0;
    for (const Rgba& t : texels) {
        if (t.a < 200)
            continue;
        ++look.opaque;
        colours.insert((t.r / 16) << 8 | (t.g / 16) << 4 | t.b / 16);
        sum += (t.r + t.g + t.b) / 3;
    }
    look.colours = static_cast<int>(colours.size());
    look.brightness = look.opaque ? static_cast<int>(sum / look.opaque) : 0;
    return look;
}

// The HUD's portraits and signs, the hero's parts and the tutorial's pointer are drawn pictures:
// mostly opaque and of several colours, not a tinted square; the hero's clothes are dark enough to
// stand out against the pale forest.
TEST(DrawnPicturesTest, PortraitsSignsAndTheHeroAreDrawnNotBlank) {
    struct Case {
        const char* pack;
        uint16_t folder, res;
        int minColours;
        int maxBrightness;
    };
    // Pack 81's drawn pictures follow its 26 layouts, the white page and its two pictures, and
    // the drawn page; the hero's parts follow his 21 clips and his body.
    const Case cases[] = {
        {"81", 81, 35, 12, 255},  // the hero portrait
        {"81", 81, 36, 3, 255},   // the pause sign
        {"81", 81, 38, 4, 255},   // the dojo sign
        {"80", 80, 42, 12, 255},  // the alternative portrait on the card's pack
        {"33", 33, 22, 6, 110},   // the torso
        {"33", 33, 23, 5, 150},   // the head
        {"33", 33, 24, 3, 110},   // a leg
        {"33", 33, 25, 4, 255},   // the blade
        {"84", 84, 99, 5, 255},   // the tutorial's brush, after its clip and page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "{" << c.folder << ", " << c.res << "}");
        BuiltPack pack(c.pack, c.folder);
        const std::vector<Rgba> texels = pack.picture(c.res);
        ASSERT_FALSE(texels.empty());
        const Look look = lookOf(texels);
        EXPECT_GT(look.opaque, static_cast<int>(texels.size()) / 3);
        EXPECT_GE(look.colours, c.minColours);
        EXPECT_LE(look.brightness, c.maxBrightness);
    }
    BuiltPack hud("81", 81);
    EXPECT_NE(hud.picture(36), hud.picture(38));  // pause and dojo differ
}

// The spray drawn adding to or inverting the screen ignores alpha: its dots are black where
// clear, or each would show as a square.
TEST(DrawnPicturesTest, AddedSprayDotsAreBlackWhereClear) {
    BuiltPack pack("78", 78);
    for (uint16_t res : {183, 184, 185, 188}) {
        SCOPED_TRACE(res);
        const std::vector<Rgba> texels = pack.picture(res);
        const int w = pack.width(res);
        ASSERT_GT(w, 4);
        const Rgba corner = texels.front(), middle = texels[texels.size() / 2 + w / 2];
        EXPECT_EQ(corner.r + corner.g + corner.b, 0);
        EXPECT_GT(middle.r, 150);
        for (const Rgba& t : texels)
            EXPECT_LE(t.r, t.a);
    }
}

// The NINJUTSU tab's level dial reads as a dial at its lowest level too, where the gauge shows
// a tenth of its ring: an empty groove runs all the way round the face, and the ring it lights
// is an arc (clear in its middle and corners), not a disc that shows as a lone wedge.
TEST(DrawnPicturesTest, TheJutsuLevelDialIsAGrooveAndARing) {
    BuiltPack pack("83", 83);
    const auto at = [&](uint16_t res, double radius, double degrees) {
        const std::vector<Rgba> texels = pack.picture(res);
        const int side = pack.width(res);
        const double c = side / 2.0, a = degrees * 3.14159265358979 / 180;
        const int x = static_cast<int>(c + radius * side * std::sin(a));
        const int y = static_cast<int>(c - radius * side * std::cos(a));
        return texels[static_cast<size_t>(y) * side + x];
    };
    // Points halfway across the groove and the ring (a third of their picture's side out).
    for (int degrees = 15; degrees < 360; degrees += 30) {
        SCOPED_TRACE(degrees);
        const Rgba groove = at(kJutsuDialFace.res, 0.35, degrees);
        EXPECT_LT(groove.r + groove.g + groove.b, 3 * 120) << "the groove is dark";
        EXPECT_EQ(at(kJutsuDialRing.res, 0.36, degrees).a, 255);
    }
    const Rgba paper = at(kJutsuDialFace.res, 0.17, 45);
    EXPECT_GT(paper.r + paper.g + paper.b, 3 * 200) << "paper inside the groove";
    EXPECT_EQ(at(kJutsuDialRing.res, 0, 0).a, 0);
    EXPECT_EQ(at(kJutsuDialRing.res, 0.49, 45).a, 0);
}

}  // namespace
}  // namespace vosk::tools::democontent

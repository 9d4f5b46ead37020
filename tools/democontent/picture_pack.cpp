#include "tools/democontent/picture_pack.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

namespace {

constexpr int kRgbaFormat = 1;
// Space left between pictures on the page, so that filtering never bleeds one into the next.
constexpr int kGap = 1;

int powerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

struct Placed {
    int x = 0;
    int y = 0;  // from the page's bottom row
};

}  // namespace

void PicturePack::add(uint16_t res, Picture picture) {
    pictures_[res] = std::move(picture);
}

std::vector<uint8_t> PicturePack::build(uint16_t folder) const {
    // The one-texel stand-in is an opaque white texel at the page's bottom left corner.
    const int widest =
        std::accumulate(pictures_.begin(), pictures_.end(), 1,
                        [](int w, const auto& p) { return std::max(w, p.second.width); });
    const int pageWidth = powerOfTwoAtLeast(std::max(widest, 256));
    // Shelves from the bottom, left to right, each as high as its tallest picture.
    std::map<uint16_t, Placed> placed;
    int x = 1 + kGap, y = 0, shelf = 1;
    for (const auto& [res, picture] : pictures_) {
        if (x + picture.width > pageWidth) {
            x = 0;
            y += shelf + kGap;
            shelf = 0;
        }
        placed[res] = Placed{x, y};
        x += picture.width + kGap;
        shelf = std::max(shelf, picture.height);
    }
    const int pageHeight = powerOfTwoAtLeast(y + shelf);

    std::vector<uint8_t> page(static_cast<size_t>(pageWidth) * pageHeight * 4, 0);
    std::fill_n(page.begin(), 4, uint8_t{255});
    for (const auto& [res, picture] : pictures_) {
        const Placed at = placed[res];
        for (int row = 0; row < picture.height; ++row) {
            // The picture's top row lands in its highest page row.
            const int pageRow = at.y + picture.height - 1 - row;
            std::copy_n(picture.rgba.data() + static_cast<size_t>(row) * picture.width * 4,
                        static_cast<size_t>(picture.width) * 4,
                        page.data() + (static_cast<size_t>(pageRow) * pageWidth + at.x) * 4);
        }
    }

    PackWriter pack;
    const uint16_t last = pictures_.empty() ? 0 : pictures_.rbegin()->first;
    const res::Id pageId(folder, static_cast<uint16_t>(pictures_.empty() ? 0 : last + 1));
    for (int res = 0; res <= last && !pictures_.empty(); ++res) {
        const auto found = pictures_.find(static_cast<uint16_t>(res));
        if (found == pictures_.end()) {
            pack.addImage(pageId, 0, 0, 1, 1);
            continue;
        }
        const Placed at = placed[found->first];
        pack.addImage(pageId, static_cast<uint16_t>(at.x), static_cast<uint16_t>(at.y),
                      static_cast<uint16_t>(found->second.width),
                      static_cast<uint16_t>(found->second.height));
    }
    pack.addTexture(kRgbaFormat, static_cast<uint16_t>(pageWidth),
                    static_cast<uint16_t>(pageHeight), page, Storage::Compressed);
    return pack.build();
}

}  // namespace vosk::tools::democontent

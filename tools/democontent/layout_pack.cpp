/*
 * Builds the screen-layout packs: LayoutPack keeps layouts, clips and declared sizes by resource
 * number, and build() turns them into one pack at a given scale. Each layout callback fills a
 * LayoutBuilder that writes element records and counts them, and records() prefixes that count.
 * The builders share one Shared block: it holds the numbers of the button, its two faces and the
 * bar picture, and it collects the nested layouts that group() makes. build() writes the numbered
 * layouts and clips first, then the button page, its two pictures, the button composition, the bar
 * page and picture, and last the nested layouts, whose numbers follow from that order.
 */
#include "tools/democontent/layout_pack.h"

#include <algorithm>

#include "engine/scene/key_value.h"

namespace vosk::tools::democontent {

namespace {

constexpr int kRgbaFormat = 1;
constexpr uint32_t kOnlyPosition = ELEMENT_NO_ROTATION | ELEMENT_NO_SCALE;
constexpr uint16_t kIndexedQuad = 1;

const Rgba kButtonFace(52, 46, 56, 255);
const Rgba kButtonPressedFace(120, 28, 24, 255);
const Rgba kButtonRim(236, 226, 204, 255);

// Smallest power of two not below n; 1 for n <= 1, and 150 gives 256.
int powerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n)
        p *= 2;
    return p;
}

// Maps a colour byte to 0..1, so 255 becomes 1.0.
float unit(uint8_t c) {
    return c / 255.0f;
}

// One button picture into the page at row `bottom` (rows counted from the page's bottom):
// a face with a light rim and cut corners.
void drawButton(std::vector<uint8_t>& page, int pageWidth, int bottom, int scale, Rgba face) {
    const int w = kButtonWidth * scale, h = kButtonHeight * scale;
    const int rim = 2 * scale, corner = 5 * scale;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Distance to the nearest edge picks the rim; dx + dy, the diagonal distance, cuts the
            // corners. At scale 1 (rim 2, corner 5), pixel (3,1) has sum 4, so it stays clear, and
            // (4,2) has sum 6 < 7, so it is rim.
            const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            const int dx = std::min(x, w - 1 - x), dy = std::min(y, h - 1 - y);
            uint8_t* p = page.data() + (static_cast<size_t>(bottom + y) * pageWidth + x) * 4;
            if (dx + dy < corner)
                continue;  // transparent corner
            const Rgba c = edge < rim || dx + dy < corner + rim ? kButtonRim : face;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        }
    }
}

}  // namespace

LayoutBuilder& LayoutBuilder::quad(float x, float y, float width, float height, Rgba colour) {
    elements_.element(ELEMENT_COLOR, 0, ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND)
        .f32s({x * scale_, y * scale_, width * scale_, height * scale_, unit(colour.r),
               unit(colour.g), unit(colour.b), unit(colour.a)});
    // count_ must match the elements written, because records() writes it ahead of them.
    ++count_;
    return *this;
}

LayoutBuilder& LayoutBuilder::spot(float x, float y, float width, float height) {
    // Like quad, but with variant kIndexedQuad and opaque white.
    elements_.element(ELEMENT_COLOR, kIndexedQuad, ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND)
        .f32s({x * scale_, y * scale_, width * scale_, height * scale_, 1, 1, 1, 1});
    ++count_;
    return *this;
}

LayoutBuilder& LayoutBuilder::button(float x, float y) {
    elements_.element(ELEMENT_COMPOSITION, 0, kOnlyPosition)
        .f32s({x * scale_, y * scale_})
        .id(shared_->button)
        .u32(0);
    ++count_;
    return *this;
}

LayoutBuilder& LayoutBuilder::wideButton(float x, float y, float widthScale) {
    return group(x, y, [this, widthScale](LayoutBuilder& b) {
        for (res::Id face : {shared_->buttonFace, shared_->pressedFace}) {
            // The faces are scaled by widthScale alone, not by scale_: the scale factors act on
            // pictures already drawn at the pack's scale.
            b.elements_.element(ELEMENT_IMAGE, 0, ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND)
                .f32s({0, 0, widthScale, 1})
                .id(face)
                .f32s({1, 1, 1, 1});
            ++b.count_;
        }
        // The touch area: the button takes its size from it.
        b.spot(0, 0, kButtonWidth * widthScale, kButtonHeight);
    });
}

LayoutBuilder& LayoutBuilder::buttonFaces() {
    // Normal face first, then pressed, matching the children of the shared button composition.
    return picture(0, 0, shared_->buttonFace).picture(0, 0, shared_->pressedFace);
}

LayoutBuilder& LayoutBuilder::bar(float x, float y, Rgba colour) {
    elements_.element(ELEMENT_IMAGE, 0, kOnlyPosition | ELEMENT_NO_BLEND)
        .f32s({x * scale_, y * scale_})
        .id(shared_->barPicture)
        .f32s({unit(colour.r), unit(colour.g), unit(colour.b), unit(colour.a)});
    ++count_;
    return *this;
}

LayoutBuilder& LayoutBuilder::picture(float x, float y, res::Id id) {
    elements_.element(ELEMENT_IMAGE, 0, kOnlyPosition | ELEMENT_NO_BLEND)
        .f32s({x * scale_, y * scale_})
        .id(id)
        .f32s({1, 1, 1, 1});
    ++count_;
    return *this;
}

LayoutBuilder& LayoutBuilder::picture(float x, float y, res::Id id, float size) {
    elements_.element(ELEMENT_IMAGE, 0, ELEMENT_NO_ROTATION | ELEMENT_NO_BLEND)
        .f32s({x * scale_, y * scale_, size, size})
        .id(id)
        .f32s({1, 1, 1, 1});
    ++count_;
    return *this;
}

LayoutBuilder& LayoutBuilder::animation(float x, float y, res::Id clip) {
    elements_.element(ELEMENT_ANIMATION, 0, kOnlyPosition | ELEMENT_NO_COLOR)
        .f32s({x * scale_, y * scale_})
        .id(clip);
    ++count_;
    return *this;
}

LayoutBuilder& LayoutBuilder::group(float x, float y,
                                    const std::function<void(LayoutBuilder&)>& inner) {
    // The nested builder shares Shared and the scale. inner runs first, so any groups inside it
    // take their numbers before this one.
    LayoutBuilder nested(*shared_, scale_);
    inner(nested);
    shared_->nested.push_back(nested.records());
    // Number of the layout just pushed. The first group of a pack gets firstNested, which is count
    // + 6.
    const int res = shared_->firstNested + static_cast<int>(shared_->nested.size()) - 1;
    elements_.element(ELEMENT_COMPOSITION, 0, kOnlyPosition)
        .f32s({x * scale_, y * scale_})
        .id(res::Id(shared_->folder, static_cast<uint16_t>(res)))
        .u32(0);
    ++count_;
    return *this;
}

RecordBuilder LayoutBuilder::records() const {
    RecordBuilder r;
    r.u32(static_cast<uint32_t>(count_)).append(elements_);
    return r;
}

void LayoutPack::add(uint16_t res, Layout layout) {
    // A map assignment, so a repeated number replaces the layout; a size set earlier for it stays.
    layouts_[res] = std::move(layout);
}

void LayoutPack::add(uint16_t res, Layout layout, float width, float height) {
    add(res, std::move(layout));
    sizes_[res] = {width, height};
}

void LayoutPack::addClip(uint16_t res, Clip clip) {
    clips_[res] = std::move(clip);
}

std::vector<uint8_t> LayoutPack::build(uint16_t folder, int scale) const {
    // -1 when empty, so a pack with neither layouts nor clips has count 0 and its shared pieces
    // start at number 0.
    const int lastLayout = layouts_.empty() ? -1 : layouts_.rbegin()->first;
    const int lastClip = clips_.empty() ? -1 : clips_.rbegin()->first;
    const int count = std::max(lastLayout, lastClip) + 1;
    // The shared pieces follow the layouts: the page, the two pictures, the button, the bar's
    // page and picture, then the nested layouts.
    const auto at = [&](int i) { return res::Id(folder, static_cast<uint16_t>(count + i)); };
    const res::Id page = at(0), normal = at(1), pressed = at(2), button = at(3);
    const res::Id barPage = at(4), barPicture = at(5);
    const uint16_t width = static_cast<uint16_t>(kLayoutWidth * scale);
    const uint16_t height = static_cast<uint16_t>(kLayoutHeight * scale);
    LayoutBuilder::Shared shared;
    shared.folder = folder;
    shared.button = button;
    shared.buttonFace = normal;
    shared.pressedFace = pressed;
    shared.barPicture = barPicture;
    shared.firstNested = count + 6;

    PackWriter pack;
    for (int res = 0; res < count; ++res) {
        const auto clip = clips_.find(static_cast<uint16_t>(res));
        // A clip takes precedence over a layout at the same number.
        if (clip != clips_.end()) {
            clip->second(pack, scale);
            continue;
        }
        LayoutBuilder layout(shared, static_cast<float>(scale));
        const auto it = layouts_.find(static_cast<uint16_t>(res));
        // A number with no layout still gets an empty composition, so the numbering has no gaps.
        if (it != layouts_.end())
            it->second(layout);
        const auto size = sizes_.find(static_cast<uint16_t>(res));
        if (size == sizes_.end()) {
            pack.addComposition(width, height, layout.records());
        } else {
            // Declared sizes are in points, so they are scaled and then truncated by the cast.
            pack.addComposition(static_cast<uint16_t>(size->second.first * scale),
                                static_cast<uint16_t>(size->second.second * scale),
                                layout.records());
        }
    }

    // The gap between the two faces stays 2 pixels at every scale.
    const int w = kButtonWidth * scale, h = kButtonHeight * scale, gap = 2;
    // At scale 1, 150 x 34 faces give a 256 x 128 page (2*34+2 = 70 rounds up to 128); at scale 2
    // the page is 512 x 256.
    const int pageWidth = powerOfTwoAtLeast(w), pageHeight = powerOfTwoAtLeast(2 * h + gap);
    std::vector<uint8_t> pixels(static_cast<size_t>(pageWidth) * pageHeight * 4, 0);
    drawButton(pixels, pageWidth, 0, scale, kButtonFace);
    // The pressed face sits above the normal one, past the gap, matching the second image's row h
    // + gap.
    drawButton(pixels, pageWidth, h + gap, scale, kButtonPressedFace);
    pack.addTexture(kRgbaFormat, static_cast<uint16_t>(pageWidth),
                    static_cast<uint16_t>(pageHeight), pixels, Storage::Compressed);
    pack.addImage(page, 0, 0, static_cast<uint16_t>(w), static_cast<uint16_t>(h));
    pack.addImage(page, 0, static_cast<uint16_t>(h + gap), static_cast<uint16_t>(w),
                  static_cast<uint16_t>(h));
    RecordBuilder pictures;
    // Two children: the normal face is child 0 and the pressed face is child 1.
    pictures.u32(2);
    for (res::Id picture : {normal, pressed}) {
        pictures.element(ELEMENT_IMAGE, 0, kOnlyPosition | ELEMENT_NO_COLOR | ELEMENT_NO_BLEND)
            .f32s({0, 0})
            .id(picture);
    }
    pack.addComposition(static_cast<uint16_t>(w), static_cast<uint16_t>(h), pictures);

    // The bar: a white picture the layouts tint.
    const int barWidth = kBarWidth * scale, barHeight = kBarHeight * scale;
    const int barPageWidth = powerOfTwoAtLeast(barWidth);
    const int barPageHeight = powerOfTwoAtLeast(barHeight);
    // Every pixel is opaque white, so the layouts' colour alone decides the bar's tint; at scale 1
    // the page is 128 x 16.
    std::vector<uint8_t> white(static_cast<size_t>(barPageWidth) * barPageHeight * 4, 255);
    pack.addTexture(kRgbaFormat, static_cast<uint16_t>(barPageWidth),
                    static_cast<uint16_t>(barPageHeight), white, Storage::Compressed);
    pack.addImage(barPage, 0, 0, static_cast<uint16_t>(barWidth), static_cast<uint16_t>(barHeight));
    // Nested layouts come last and take the full screen size, matching the numbers group() handed
    // out from firstNested.
    for (const RecordBuilder& nested : shared.nested)
        pack.addComposition(width, height, nested);
    return pack.build();
}

}  // namespace vosk::tools::democontent

/*
 * Turns a texture page plus a packed texel rectangle into a picture value, and puts that picture
 * on scene nodes as sprites. res::Manager::loadImage packs the loader's four 16-bit fields into
 * two ints. The Image constructor unpacks them again into texels and a display size. apply and
 * makePlacedSprite both go through placedContext, which rebuilds the sprite's render context so
 * that unit 0 samples with the placement's filter.
 */
#include "engine/scene/image.h"

#include "engine/render/engine.h"
#include "engine/render/texture_sampling.h"
#include "engine/scene/manager.h"
#include "engine/scene/node.h"
#include "engine/scene/sprite_drawable.h"

namespace vosk {

// width and height come from the same halves as texels.w and texels.h, but through int16_t. For
// example, size 0x0040 | 0xFFFF << 16 gives width 64 and height -1, while texels.h stays 0xFFFF.
Image::Image(std::shared_ptr<vre::Texture> t, int position, int size)
    : width(static_cast<int16_t>(size & 0xFFFF)),
      height(static_cast<int16_t>((size >> 16) & 0xFFFF)),
      texture(std::move(t)) {
    texels.x = static_cast<uint16_t>(position & 0xFFFF);
    texels.y = static_cast<uint16_t>((position >> 16) & 0xFFFF);
    texels.w = static_cast<uint16_t>(size & 0xFFFF);
    texels.h = static_cast<uint16_t>((size >> 16) & 0xFFFF);
}

// Delegates to the copy constructor with the value that the singleton manager returns, so the id
// and shared texture come from loadImage.
Image::Image(res::Id resId) : Image(res::Manager::instance().loadImage(resId, true)) {}

void Image::apply(Node& node, const Placement& placement) const {
    // The tint is opaque white, so the sprite shows the texels unchanged. The context description
    // is the image's own default, before placedContext changes its sampling.
    node.addChild(std::make_unique<Node>(makePlacedSprite(
        *this, Rgba(255, 255, 255, 255), SpriteDrawable::makeContextDesc(*this), placement)));
}

// desc is taken by value, so changing unit 0 here leaves the caller's description untouched.
vre::Context* placedContext(vre::ContextDesc desc, const Placement& placement) {
    // When unit 0 has no sampling, desc goes to the engine unchanged.
    if (const vre::TextureSampling* old = desc.units[0].getSampling()) {
        // The placement's filter is passed for both filter arguments. Each clamp flag of the old
        // sampling is carried over as 1 or 0.
        desc.units[0].setSampling(vre::TextureSampling::get(
            placement.filter, placement.filter, old->clampsS() ? 1 : 0, old->clampsT() ? 1 : 0));
    }
    return vre::Engine::current()->getContext(desc);
}

std::unique_ptr<SpriteDrawable> makePlacedSprite(const Image& image, const Rgba& color,
                                                 vre::ContextDesc desc,
                                                 const Placement& placement) {
    vre::Context* context = placedContext(std::move(desc), placement);
    auto sprite = std::make_unique<SpriteDrawable>(image, color, context);
    // Any non-zero nearest counts as true.
    sprite->nearest = placement.nearest != 0;
    return sprite;
}

namespace res {

Image Manager::loadImage(Id id, bool load) {
    ImageSource source = loadImageSource(id, load);
    // low fills bits 0 to 15 and high fills bits 16 to 31, the same layout the Image constructor
    // takes apart. For example, x 2 and y 1 pack to 0x00010002.
    auto pack = [](uint16_t low, uint16_t high) {
        return static_cast<int>(static_cast<uint32_t>(low) | static_cast<uint32_t>(high) << 16);
    };
    Image image(std::move(source.texture), pack(source.x, source.y),
                pack(source.width, source.height));
    // The constructor leaves the default id, so the id is set afterwards. It is set even when the
    // entry gave no texture.
    image.id = id;
    return image;
}

}  // namespace res
}  // namespace vosk

#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/node_content.h"
#include "engine/scene/resource_id.h"

namespace vosk {

class SpriteDrawable;
struct Rgba;

namespace vre {
class Context;
class ContextDesc;
class Texture;
}  // namespace vre

// Where a picture lies in its texture page, in texels.
struct TexelRect {
    uint16_t x = 0;
    uint16_t y = 0;
    uint16_t w = 0;
    uint16_t h = 0;
};

// A picture: a rectangle of texels in a texture page, with its display size. A value, copied
// freely; every copy shares the texture page.
class Image : public NodeContent {
  public:
    // No texture, zero size.
    Image() = default;
    // The loader's form: texel x and y are the low and high halves of position, w and h those
    // of size; the display size is w and h read as signed 16-bit numbers.
    Image(std::shared_ptr<vre::Texture> texture, int position, int size);
    // A copy of the IMAGE resource of that id (loading it when needed).
    explicit Image(res::Id id);

    // Adds one child that shows the picture centred on node.
    void apply(Node& node, const Placement& placement) const override;

    float width = 0;
    float height = 0;
    std::shared_ptr<vre::Texture> texture;
    TexelRect texels;
    res::Id id;
};

// The context of desc (a sprite description of a picture) with unit 0 sampling by the
// placement's filter, keeping the texture's clamping.
vre::Context* placedContext(vre::ContextDesc desc, const Placement& placement);

// The sprite of a picture put on screen by a placement, with the context of desc (a sprite
// description of the image) but unit 0 sampling with the placement's filter, keeping the
// texture's clamping; the corners snap when the placement asks for nearest.
std::unique_ptr<SpriteDrawable> makePlacedSprite(const Image& image, const Rgba& color,
                                                 vre::ContextDesc desc, const Placement& placement);

}  // namespace vosk

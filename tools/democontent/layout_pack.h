#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/rgba.h"
#include "engine/scene/resource_id.h"
#include "tools/packwriter/pack_writer.h"

namespace vosk::tools::democontent {

// The screen layouts' pack size, in points of the normal screen.
constexpr int kLayoutWidth = 480;
constexpr int kLayoutHeight = 320;
// A button's pictures, in points of the normal screen.
constexpr int kButtonWidth = 150;
constexpr int kButtonHeight = 34;
// The bars' picture, in points of the normal screen.
constexpr int kBarWidth = 120;
constexpr int kBarHeight = 10;

// The elements of one screen layout; each element's key is its position in the layout.
// Coordinates are points of the normal screen from the layout's centre, y up; the builder
// multiplies them by the pack's scale.
class LayoutBuilder {
  public:
    // The pieces every layout of a pack may use: the button and the white bar picture, and the
    // nested layouts made so far (kept from the number `firstNested` of the folder on).
    struct Shared {
        uint16_t folder = 0;
        res::Id button;
        res::Id buttonFace, pressedFace;
        res::Id barPicture;
        int firstNested = 0;
        std::vector<RecordBuilder> nested;
    };

    LayoutBuilder(Shared& shared, float scale) : shared_(&shared), scale_(scale) {}
    // The pack's scale, for a layout drawn at the same size in both packs.
    float scale() const { return scale_; }

    // A solid colour quad of that size centred at (x, y).
    LayoutBuilder& quad(float x, float y, float width, float height, Rgba colour);
    // A placeholder: a quad that draws nothing. A text placed there wraps to its width.
    LayoutBuilder& spot(float x, float y, float width, float height);
    // A button centred at (x, y): a nested layout with its normal picture as child 0 and its
    // pressed picture as child 1.
    LayoutBuilder& button(float x, float y);
    // The same button stretched across, with a touch area as wide, for a column whose
    // captions need the room.
    LayoutBuilder& wideButton(float x, float y, float widthScale);
    // A button's two pictures at the centre (normal, then pressed), for a button layout of
    // its own that adds marks after them.
    LayoutBuilder& buttonFaces();
    // The bar picture (kBarWidth x kBarHeight points) in that colour, centred at (x, y).
    LayoutBuilder& bar(float x, float y, Rgba colour);
    // A picture of any pack at its own size, centred at (x, y).
    LayoutBuilder& picture(float x, float y, res::Id id);
    // The same drawn at `size` times its own size, for a picture of a scaled pack in a layout
    // drawn at the same size in both packs (1 / scale()).
    LayoutBuilder& picture(float x, float y, res::Id id, float size);
    // An animation of the same pack placed at (x, y), played from its start.
    LayoutBuilder& animation(float x, float y, res::Id clip);
    // A nested layout at (x, y), its elements made by `inner`.
    LayoutBuilder& group(float x, float y, const std::function<void(LayoutBuilder&)>& inner);

    int count() const { return count_; }
    // The element count, then the elements.
    RecordBuilder records() const;

  private:
    Shared* shared_;
    float scale_;
    int count_ = 0;
    RecordBuilder elements_;
};

// A pack of screen layouts at fixed resource numbers, with the pictures they share after the
// last layout. A number below the highest that no layout takes gets an empty layout.
class LayoutPack {
  public:
    using Layout = std::function<void(LayoutBuilder&)>;
    // Adds one animation entry to the pack at a scale.
    using Clip = std::function<void(PackWriter&, int scale)>;

    // A second layout for the same number replaces the first.
    void add(uint16_t res, Layout layout);
    // The same with a declared size of its own (points of the normal screen) in place of the
    // screen's, for a layout that is one piece of a screen, such as a list's row.
    void add(uint16_t res, Layout layout, float width, float height);
    // An animation the layouts play, at a number of its own among the layouts'.
    void addClip(uint16_t res, Clip clip);
    bool has(uint16_t res) const { return layouts_.count(res) != 0; }
    // The pack as folder `folder`, drawn at a scale (2 for the "@2x" pack).
    std::vector<uint8_t> build(uint16_t folder, int scale) const;

  private:
    std::map<uint16_t, Layout> layouts_;
    std::map<uint16_t, std::pair<float, float>> sizes_;
    std::map<uint16_t, Clip> clips_;
};

}  // namespace vosk::tools::democontent

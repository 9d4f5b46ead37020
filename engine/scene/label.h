#pragma once

#include <memory>

#include "engine/scene/text_drawable.h"

namespace vosk {

// The text of the HUD and menus: a text drawable whose glyphs shade from bottomColor at their
// lower edge to color at their upper edge. It answers as a text drawable.
class Label : public TextDrawable {
  public:
    Label(std::shared_ptr<Font> font, const RenderOptions& options);

    Rgba bottomColor;

    void emit(const Transform& t) override { emitShaded(t, bottomColor); }
};

}  // namespace vosk

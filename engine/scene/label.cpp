/*
 * Makes a label whose bottom colour starts equal to its top colour.
 */
#include "engine/scene/label.h"

namespace vosk {

Label::Label(std::shared_ptr<Font> font, const RenderOptions& options)
    : TextDrawable(std::move(font), options), bottomColor(color) {}

}  // namespace vosk

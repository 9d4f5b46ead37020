#include "engine/scene/pack_entry.h"

#include "engine/render/pixel_format.h"

namespace vosk::res {

const char* typeName(unsigned type) {
    static const char* const names[kEntryTypeCount] = {
        "FILE", "USTRING", "IMAGE", "TEXTURE", "COMPOSITION", "ANIMATION", "FONT"};
    return type < kEntryTypeCount ? names[type] : nullptr;
}

// Sizes come from the render engine's pixel formats, so the check and the upload agree.
int texturePixelBytes(int formatCode) {
    return vre::PixelFormat::get(formatCode)->bytesPerPixel;
}

uint64_t textureDataSize(unsigned width, unsigned height, int formatCode) {
    return vre::PixelFormat::get(formatCode)->dataSize(width, height);
}

}  // namespace vosk::res

#include "engine/scene/pack_entry.h"

namespace vosk::res {

const char* typeName(unsigned type) {
    static const char* const names[kEntryTypeCount] = {
        "FILE", "USTRING", "IMAGE", "TEXTURE", "COMPOSITION", "ANIMATION", "FONT"};
    return type < kEntryTypeCount ? names[type] : nullptr;
}

int texturePixelBytes(int formatCode) {
    static const int sizes[7] = {3, 4, 2, 2, 1, 1, 2};
    return formatCode >= 0 && formatCode < 7 ? sizes[formatCode] : 4;
}

uint64_t textureDataSize(unsigned width, unsigned height, int formatCode) {
    if (width == 0 || height == 0) {
        return 0;
    }
    // The upload reads padded rows, but nothing after the last row's pixels.
    const uint64_t row = static_cast<uint64_t>(width) * texturePixelBytes(formatCode);
    const uint64_t stride = (row + 3) & ~uint64_t{3};
    return stride * (height - 1) + row;
}

}  // namespace vosk::res

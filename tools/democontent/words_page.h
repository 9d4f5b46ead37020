#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vosk::tools::democontent {

// The face every baked font and every picture of words is drawn with.
constexpr const char* kGameFontFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Lines of words drawn with the game's face into one 8-bit alpha page (texture format 4, row 0
// at the bottom, sides powers of two), one line below the other; each line is a picture of its
// own, tinted by whatever draws it.
struct WordsPage {
    struct Line {
        uint16_t x = 0, y = 0, width = 0, height = 0;
    };
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<uint8_t> alpha;
    std::vector<Line> lines;
};

// False with a reason when the face cannot be read or a line is wider than 2048 texels.
bool drawWords(const std::vector<std::string>& lines, int pixelSize, WordsPage& out,
               std::string& error);

}  // namespace vosk::tools::democontent

// Bakes a bitmap font pack from a TrueType face:
//   vosk-fontbaker [--size N] [--outline N] [--chars TEXT] [--folder N] [--page-width N]
//                  <face.ttf> <out.mp>
// The pack holds the page texture(s) and then the FONT entry, whose index is printed.
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/fontbaker/font_baker.h"

namespace {

// Exit code 2 marks bad usage, apart from 1 for a bake or write failure.
int usage() {
    std::cerr << "usage: vosk-fontbaker [--size N] [--outline N] [--chars TEXT] [--folder N]"
                 " [--page-width N] <face.ttf> <out.mp>\n";
    return 2;
}

// Accepts only a whole decimal number from 0 to 65535. Empty text, trailing characters such as
// "12px" and negative values are refused. The upper bound lets --folder be cast to uint16_t
// without wrapping.
bool number(const char* text, int& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < 0 || v > 65535) {
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    vosk::tools::BakeOptions options;
    int folder = 0;
    std::string chars;
    std::string outPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given as the last argument has no value. It fails every option branch and is
        // then refused by the "--" check below.
        const bool hasValue = i + 1 < argc;
        if (arg == "--size" && hasValue) {
            if (!number(argv[++i], options.pixelSize))
                return usage();
        } else if (arg == "--outline" && hasValue) {
            if (!number(argv[++i], options.outline))
                return usage();
        } else if (arg == "--folder" && hasValue) {
            if (!number(argv[++i], folder))
                return usage();
        } else if (arg == "--page-width" && hasValue) {
            if (!number(argv[++i], options.pageWidth))
                return usage();
        } else if (arg == "--chars" && hasValue) {
            chars = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            return usage();
        } else if (options.fontPath.empty()) {
            options.fontPath = arg;
        } else if (outPath.empty()) {
            outPath = arg;
        } else {
            return usage();
        }
    }
    if (options.fontPath.empty() || outPath.empty()) {
        return usage();
    }
    // Without --chars the codes stay empty, so the baker falls back to printable ASCII.
    if (!chars.empty()) {
        options.codes = vosk::tools::codesOf(chars);
    }
    vosk::tools::BakedFont font;
    std::string error;
    if (!vosk::tools::bakeFont(options, font, error)) {
        std::cerr << "vosk-fontbaker: " << error << "\n";
        return 1;
    }
    vosk::tools::PackWriter pack;
    // The folder number goes to addBakedFont along with the pack.
    const uint16_t res = vosk::tools::addBakedFont(pack, static_cast<uint16_t>(folder), font);
    if (!pack.write(outPath)) {
        std::cerr << "vosk-fontbaker: cannot write " << outPath << "\n";
        return 1;
    }
    std::cout << outPath << ": FONT at res " << res << ", " << font.glyphs.size()
              << " glyphs, line height " << font.lineHeight << ", page " << font.pageWidth << " x "
              << font.pageHeight << "\n";
    return 0;
}

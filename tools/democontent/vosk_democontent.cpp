// Writes the game's data folder: vosk-democontent <folder>.
#include <cstdio>
#include <filesystem>

#include "tools/democontent/demo_content.h"

// Exit code 2 marks wrong usage and 1 a failed write.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    std::error_code error;
    // The error_code overload does not throw, and its result is not checked, so a folder that
    // cannot be made is left to the writing step.
    std::filesystem::create_directories(argv[1], error);
    return vosk::tools::democontent::writeDataFolder(argv[1]) ? 0 : 1;
}
